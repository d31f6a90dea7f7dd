// Polynomial fits whose abscissae lie far from 0 beside their spread (northings, eastings): the
// coefficients of the powers of y are expanded from the fit on reduced abscissae and accepted
// when, evaluated at the samples as TRPPUN does, they stay within the bound the trends page
// states of the least-squares fit (1e-6 of the samples' range of values, at least 32 units of
// roundoff of the largest |value|); refused with 1 only beyond it. The reference is the same
// fit solved independently in binary128 (tests/support/trend_fits.h).
#include <gtest/gtest.h>

#ifdef PALVEK_TEST_QUADMATH

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/trend_fits.h"

namespace {

using palvek_test::trend_fits::largest_difference;
using palvek_test::trend_fits::noisy_curve;
using palvek_test::trend_fits::Reference;
using palvek_test::trend_fits::reference;
using palvek_test::trend_fits::Samples;

// The trends page's bound on the values of the coefficients at the samples.
double carried_bound(const std::vector<double>& u) { return palvek_test::trend_fits::carried_bound(u, 1e-6, 32); }

// kEither: refused, or accepted only within the bound of the binary128 fit.
enum class Expect { kAccepted, kRefused, kEither };

struct Case {
  std::string name;
  Samples samples;
  int32_t m;
  Expect expect;
  std::vector<double> exact = {};  // the exact coefficients where they are known in closed form
};

Samples scaled(Samples s, double factor) {
  for (double& v : s.u) v *= factor;
  return s;
}

// 40 samples at y = 1000 + 100 t, t = i/39, of 4e9 + 0.5 t - 0.3 t^2 plus up to 1 cm of noise
// from the noise sequence of trend_fits.h started at seed: values whose roundoff (an ulp at
// 4e9 is 4.8e-7) is larger than a millionth of their range.
Samples large_values(uint64_t seed) {
  Samples s;
  uint64_t state = seed;
  for (int i = 0; i < 40; ++i) {
    state = state * palvek_test::trend_fits::kNoiseMultiplier + palvek_test::trend_fits::kNoiseIncrement;
    const double r = static_cast<double>(state >> 11) / 9007199254740992.0, t = i / 39.0;
    s.y.push_back(1000 + 100 * t);
    s.u.push_back(4e9 + (0.5 * t - 0.3 * t * t + 0.01 * (2 * r - 1)));
  }
  return s;
}

std::vector<Case> cases() {
  // The trends page's ten samples of a line at 100..109.
  Samples line;
  for (int i = 0; i < 10; ++i) {
    line.y.push_back(100 + i);
    line.u.push_back(1 + 0.5 * i);
  }
  // The same line moved to y = 10100..10109: its exact coefficients (-5049, 0.5, 0, ...) are
  // doubles, whether or not the expansion finds them.
  Samples moved = line;
  for (double& y : moved.y) y += 10000;
  // Twelve equal values at northings: the constant term alone carries them exactly.
  Samples level;
  for (int i = 0; i < 12; ++i) {
    level.y.push_back(5.8e6 + 100 * i);
    level.u.push_back(47.25);
  }
  std::vector<Case> out = {
      {"cubic, northings 5.8e6 over 5 km", noisy_curve(100, 5.8e6, 5.805e6), 4, Expect::kAccepted},
      {"quartic, northings 5.8e6 over 50 km", noisy_curve(100, 5.8e6, 5.85e6), 5, Expect::kAccepted},
      {"quintic, eastings 5e5 over 20 km", noisy_curve(100, 5e5, 5.2e5), 6, Expect::kAccepted},
      {"cubic, full UTM eastings 3.25e7 over 20 km", noisy_curve(100, 3.25e7, 3.252e7), 4, Expect::kAccepted},
      {"M 7, the page's line at 100..109", line, 7, Expect::kAccepted},
      {"quartic, northings 5.8e6 over 5 km", noisy_curve(100, 5.8e6, 5.805e6), 5, Expect::kRefused},
      {"quintic, northings 5.8e6 over 5 km", noisy_curve(100, 5.8e6, 5.805e6), 6, Expect::kRefused},
      // The bound follows the values' unit: the refused quintic and the refused quartic at full
      // eastings with the values scaled are refused as well (their exact coefficients rounded
      // to doubles miss the fit by many times its range there too).
      {"quintic, northings 5.8e6 over 5 km, values x 1e-7", scaled(noisy_curve(100, 5.8e6, 5.805e6), 1e-7), 6,
       Expect::kRefused},
      {"quartic, full UTM eastings over 20 km, values in km", scaled(noisy_curve(100, 3.25e7, 3.252e7), 1e-3), 5,
       Expect::kRefused},
      {"cubic, full UTM eastings over 20 km, values in km", scaled(noisy_curve(100, 3.25e7, 3.252e7), 1e-3), 4,
       Expect::kAccepted},
      {"line moved to 10100..10109, M 8", moved, 8, Expect::kEither},
      {"line moved to 10100..10109, M 10", moved, 10, Expect::kEither},
  };
  // (Their binary128 expansion at M 10 loses its digits to powers of 5.8e6: the coefficients
  // are given.)
  for (int32_t m : {7, 10})
    out.push_back({"equal values at northings, M " + std::to_string(m), level, m, Expect::kAccepted, {47.25}});
  // Values near 4e9 with a range of 0.2: the exact coefficients rounded to doubles carry them
  // to a few units of roundoff; whatever is accepted is within the bound of the exact fit.
  for (uint64_t seed : {1000u, 1096u, 1336u})
    out.push_back({"values near 4e9, seed " + std::to_string(seed), large_values(seed), 7, Expect::kEither});
  return out;
}

TEST(TrendExpansion, FarAbscissaeAcceptedWhereTheCoefficientsCarryTheFit) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<double>& y = c.samples.y;
    const std::vector<double>& u = c.samples.u;
    const int32_t n = static_cast<int32_t>(y.size());
    int32_t m = c.m, ierr = -1;
    double ugs[10], sgs[10], s0 = -7;
    std::fill(ugs, ugs + 10, -7.0);
    std::fill(sgs, sgs + 10, -7.0);
    TRPLOE(&n, y.data(), u.data(), &m, ugs, sgs, &s0, &ierr);
    const Reference ref = reference(y, u, m);
    const double bound = carried_bound(u);
    double nearest[10];
    for (int k = 0; k < m; ++k) {
      nearest[k] = c.exact.empty() ? static_cast<double>(ref.raw[k]) : k < static_cast<int>(c.exact.size()) ? c.exact[k] : 0.0;
    }
    if (c.expect == Expect::kAccepted) {
      // Such coefficients exist: the exact ones rounded to doubles.
      EXPECT_LE(largest_difference(y, m, nearest, ref), bound / 4);
    }
    if (c.expect == Expect::kRefused || (c.expect == Expect::kEither && ierr != 0)) {
      EXPECT_EQ(ierr, 1);
      EXPECT_EQ(s0, -7);
      for (int k = 0; k < 10; ++k) EXPECT_EQ(ugs[k], -7.0);
      // The exact coefficients, each rounded to the nearest double, miss the fit by more than
      // the bound too: the refusal does not come from the expansion's own rounding.
      if (c.expect == Expect::kRefused) {
        EXPECT_GT(largest_difference(y, m, nearest, ref), bound);
      }
      continue;
    }
    ASSERT_EQ(ierr, 0);
    const double d = largest_difference(y, m, ugs, ref);
    EXPECT_LE(d, bound) << "the coefficients miss the fit by " << d;
    // S0 from the residuals of the fit; exact samples leave only rounding.
    EXPECT_NEAR(s0, ref.s0, 1e-9 * ref.s0 + 1e-12);
    // The deviations are the cofactor roots of the coefficients times S0.
    for (int k = 0; k < m; ++k) {
      EXPECT_NEAR(sgs[k], ref.cofactor_roots[k] * s0, 1e-12 * ref.cofactor_roots[k] * s0) << k;
    }
    for (int k = m; k < 10; ++k) EXPECT_EQ(ugs[k], -7.0);
  }
}

}  // namespace

#endif  // PALVEK_TEST_QUADMATH
