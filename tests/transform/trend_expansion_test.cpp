// Polynomial fits whose abscissae lie far from 0 beside their spread (northings, eastings): the
// coefficients of the powers of y are expanded from the fit on reduced abscissae and accepted
// when, evaluated at the samples as TRPPUN does, they stay within the bound the trends page
// states of the least-squares fit (1e-6 of the samples' range of values, at least 1e-6 m);
// refused with 1 only beyond it. The reference is the same fit solved independently in
// binary128 (about 34 digits): the normal equations of the reduced abscissae, whose condition
// is small enough here that they keep over 25 digits.
#include <gtest/gtest.h>

#ifdef PALVEK_TEST_QUADMATH

#include <quadmath.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/trend_fits.h"

namespace {

using palvek_test::trend_fits::noisy_curve;
using palvek_test::trend_fits::Samples;
using Quad = __float128;

// The trends page's bound on the values of the coefficients at the samples.
double carried_bound(const std::vector<double>& u) {
  const auto [lo, hi] = std::minmax_element(u.begin(), u.end());
  return std::max(1e-6 * (*hi - *lo), 1e-6);
}

// The least-squares polynomial of m coefficients in binary128: its values at the samples, S0,
// and the cofactor roots sqrt(Q(k, k)) of the coefficients of the powers of y.
struct Reference {
  std::vector<Quad> fitted, raw;  // values at the samples; coefficients of the powers of y
  std::vector<double> cofactor_roots;
  double s0 = 0;
};

Reference reference(const std::vector<double>& y, const std::vector<double>& u, int m) {
  const std::size_t n = y.size(), k = static_cast<std::size_t>(m);
  const auto [lo, hi] = std::minmax_element(y.begin(), y.end());
  const Quad c = (static_cast<Quad>(*lo) + *hi) / 2, h = (static_cast<Quad>(*hi) - *lo) / 2;
  std::vector<std::vector<Quad>> a(n, std::vector<Quad>(k));
  for (std::size_t i = 0; i < n; ++i) {
    const Quad t = (y[i] - c) / h;
    Quad p = 1;
    for (std::size_t j = 0; j < k; ++j, p *= t) a[i][j] = p;
  }
  // Normal equations [N | A'u | I], reduced by Gauss-Jordan: b and N^-1 (the cofactors of b).
  std::vector<std::vector<Quad>> g(k, std::vector<Quad>(2 * k + 1, 0));
  for (std::size_t r = 0; r < k; ++r) {
    for (std::size_t s = 0; s < k; ++s)
      for (std::size_t i = 0; i < n; ++i) g[r][s] += a[i][r] * a[i][s];
    for (std::size_t i = 0; i < n; ++i) g[r][k] += a[i][r] * u[i];
    g[r][k + 1 + r] = 1;
  }
  for (std::size_t p = 0; p < k; ++p) {
    const Quad pivot = g[p][p];
    for (Quad& e : g[p]) e /= pivot;
    for (std::size_t r = 0; r < k; ++r) {
      if (r == p) continue;
      const Quad f = g[r][p];
      for (std::size_t s = 0; s < 2 * k + 1; ++s) g[r][s] -= f * g[p][s];
    }
  }
  Reference ref;
  Quad vv = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Quad v = 0;
    for (std::size_t j = 0; j < k; ++j) v += a[i][j] * g[j][k];
    ref.fitted.push_back(v);
    vv += (u[i] - v) * (u[i] - v);
  }
  ref.s0 = n > k ? static_cast<double>(sqrtq(vv / (n - k))) : 0.0;
  // T: t^j = ((y - c)/h)^j = sum_l C(j, l) (-c)^(j - l) y^l / h^j; raw = T b, Q = T N^-1 T'.
  std::vector<std::vector<Quad>> t(k, std::vector<Quad>(k, 0));
  t[0][0] = 1;
  for (std::size_t j = 1; j < k; ++j)
    for (std::size_t l = 0; l <= j; ++l) t[l][j] = ((l > 0 ? t[l - 1][j - 1] : 0) - c * t[l][j - 1]) / h;
  for (std::size_t l = 0; l < k; ++l) {
    Quad coefficient = 0, q = 0;
    for (std::size_t j = 0; j < k; ++j) {
      coefficient += t[l][j] * g[j][k];
      for (std::size_t s = 0; s < k; ++s) q += t[l][j] * g[j][k + 1 + s] * t[l][s];
    }
    ref.raw.push_back(coefficient);
    ref.cofactor_roots.push_back(static_cast<double>(sqrtq(q)));
  }
  return ref;
}

double evaluate(double y, int32_t m, const double* ugs) {
  double v = 0;
  TRPPUN(&y, &v, &m, ugs);
  return v;
}

// Largest difference at the samples between coefficients evaluated by TRPPUN and the
// reference fit.
double largest_difference(const std::vector<double>& y, int32_t m, const double* ugs, const Reference& ref) {
  double d = 0;
  for (std::size_t i = 0; i < y.size(); ++i)
    d = std::max(d, static_cast<double>(fabsq(evaluate(y[i], m, ugs) - ref.fitted[i])));
  return d;
}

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
