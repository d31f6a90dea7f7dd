// Polynomial fits whose abscissae lie far from 0 beside their spread (northings, eastings): the
// coefficients of the powers of y are expanded from the fit on reduced abscissae and accepted
// when, evaluated at the samples as TRPPUN does, they stay within the bound the trends page
// states of the least-squares fit (1e-6 of the samples' range of values, at least 1e-6 m);
// refused with 1 only beyond it. The reference is the same fit solved independently in
// binary128 (tests/support/trend_fits.h).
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
double carried_bound(const std::vector<double>& u) { return palvek_test::trend_fits::carried_bound(u, 1e-6, 1e-6); }

struct Case {
  std::string name;
  Samples samples;
  int32_t m;
  bool accepted;
};

std::vector<Case> cases() {
  // The trends page's ten samples of a line at 100..109.
  Samples line;
  for (int i = 0; i < 10; ++i) {
    line.y.push_back(100 + i);
    line.u.push_back(1 + 0.5 * i);
  }
  return {
      {"cubic, northings 5.8e6 over 5 km", noisy_curve(100, 5.8e6, 5.805e6), 4, true},
      {"quartic, northings 5.8e6 over 50 km", noisy_curve(100, 5.8e6, 5.85e6), 5, true},
      {"quintic, eastings 5e5 over 20 km", noisy_curve(100, 5e5, 5.2e5), 6, true},
      {"cubic, full UTM eastings 3.25e7 over 20 km", noisy_curve(100, 3.25e7, 3.252e7), 4, true},
      {"M 7, the page's line at 100..109", line, 7, true},
      {"quartic, northings 5.8e6 over 5 km", noisy_curve(100, 5.8e6, 5.805e6), 5, false},
      {"quintic, northings 5.8e6 over 5 km", noisy_curve(100, 5.8e6, 5.805e6), 6, false},
  };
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
    if (!c.accepted) {
      EXPECT_EQ(ierr, 1);
      EXPECT_EQ(s0, -7);
      for (int k = 0; k < 10; ++k) EXPECT_EQ(ugs[k], -7.0);
      // The exact coefficients, each rounded to the nearest double, miss the fit by more than
      // the bound too: the refusal does not come from the expansion's own rounding.
      double nearest[10];
      for (int k = 0; k < m; ++k) nearest[k] = static_cast<double>(ref.raw[k]);
      EXPECT_GT(largest_difference(y, m, nearest, ref), bound);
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
