/*
 * Exercises the trend fits through their C entry points (a line in y, a plane in x and y, a
 * polynomial in y of m terms) and through the namespaced four-term linear fit, together with the
 * routines that evaluate a fit at a point. Each call writes into an Outputs whose slots all start
 * at a sentinel, so a test can tell which coefficients, deviations and S0 a routine wrote and
 * which it left alone. Expected figures are worked out inline from closed forms or from the
 * unscaled normal equations. For the plane, the kernel's own accumulation is also replayed, to
 * confirm that a case is the one it claims to be.
 */
#include "transform/trend.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "adjust/kernel.h"
#include "palvek.h"

namespace {

namespace tr = palvek::trend;
// Sentinel written into every output slot before a call. It is not a value any of these fits
// produces, so finding it after a call means the routine never wrote that slot.
constexpr double kUntouched = -12345.0;

// Ten slots cover the largest polynomial fit accepted here (ten terms). Fits with fewer terms must
// leave the higher slots at the sentinel.
struct Outputs {
  std::array<double, 10> tc, sd;
  double s0 = kUntouched;
  int32_t ierr = -1;
  Outputs() {
    tc.fill(kUntouched);
    sd.fill(kUntouched);
  }
  // True only when every tc and sd slot and s0 still hold the sentinel; ierr is not examined,
  // since refusals are expected to write it.
  bool untouched() const {
    for (std::size_t i = 0; i < tc.size(); ++i)
      if (tc[i] != kUntouched || sd[i] != kUntouched) return false;
    return s0 == kUntouched;
  }
};

Outputs line(const std::vector<double>& y, const std::vector<double>& u) {
  Outputs o;
  // The point count is taken from u alone, so the coordinate vectors must have at least as many
  // elements.
  const int32_t n = static_cast<int32_t>(u.size());
  TRGLOE(&n, y.data(), u.data(), o.tc.data(), o.sd.data(), &o.s0, &o.ierr);
  return o;
}

Outputs plane(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& u) {
  Outputs o;
  const int32_t n = static_cast<int32_t>(u.size());
  TRSLOE(&n, x.data(), y.data(), u.data(), o.tc.data(), o.sd.data(), &o.s0, &o.ierr);
  return o;
}

// m is the number of polynomial terms, passed by pointer like the count.
Outputs polynomial(const std::vector<double>& y, const std::vector<double>& u, int32_t m) {
  Outputs o;
  const int32_t n = static_cast<int32_t>(u.size());
  TRPLOE(&n, y.data(), u.data(), &m, o.tc.data(), o.sd.data(), &o.s0, &o.ierr);
  return o;
}

double plane_at(const Outputs& o, double x, double y) {
  double v = 0;
  // TRSPUN reads only the first three coefficients: constant, x term, y term.
  TRSPUN(&x, &y, &v, o.tc.data());
  return v;
}

// Inverse of a symmetric 3 x 3 matrix by cofactors, for the reference fits below.
std::array<std::array<double, 3>, 3> inverse3(const std::array<std::array<double, 3>, 3>& a) {
  // Cofactors are stored transposed (c[j][i]), so c becomes the adjugate. The cyclic indices (i+1,
  // i+2) give each 3 x 3 cofactor its sign without an explicit (-1)^(i+j); for example, i = 0, j =
  // 1 yields a[1][2]a[2][0] - a[1][0]a[2][2].
  std::array<std::array<double, 3>, 3> c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      c[j][i] = a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];
    }
  // Expansion along row 0, using the adjugate's column 0. A singular matrix divides by zero, so
  // callers pass only full-rank normal matrices.
  const double det = a[0][0] * c[0][0] + a[0][1] * c[1][0] + a[0][2] * c[2][0];
  for (auto& row : c)
    for (double& v : row) v /= det;
  return c;
}

TEST(TrendPlane, ThreePointsAreExact) {
  // u = 5 + 2x - y through three points.
  const Outputs o = plane({0, 10, 0}, {0, 0, 10}, {5, 25, -5});
  ASSERT_EQ(o.ierr, 0);
  EXPECT_NEAR(o.tc[0], 5.0, 1e-9);
  EXPECT_NEAR(o.tc[1], 2.0, 1e-12);
  EXPECT_NEAR(o.tc[2], -1.0, 1e-12);
  EXPECT_EQ(o.s0, 0.0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(o.sd[k], 0.0);
  // The plane writes only three coefficients.
  EXPECT_EQ(o.tc[3], kUntouched);
}

TEST(TrendPlane, RedundantFitMatchesUnscaledNormalEquations) {
  // The same fit by the unscaled normal equations A'A a = A'u, inverted by cofactors:
  // coefficients, s0 = sqrt(v'v / (N - 3)) and the deviations s0 sqrt(Q(k, k)).
  const std::vector<double> x = {0, 4, 1, 7, 3, 5}, y = {0, 1, 6, 2, 3, 8}, u = {2.1, 9.8, -0.3, 17.2, 5.5, 3.9};
  // n accumulates A'A and r accumulates A'u, one design row {1, x, y} per point.
  std::array<std::array<double, 3>, 3> n{};
  std::array<double, 3> r{};
  for (std::size_t i = 0; i < u.size(); ++i) {
    const std::array<double, 3> a = {1, x[i], y[i]};
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) n[j][k] += a[j] * a[k];
      r[j] += a[j] * u[i];
    }
  }
  const auto q = inverse3(n);
  std::array<double, 3> c{};
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k) c[j] += q[j][k] * r[k];
  double vtv = 0;
  for (std::size_t i = 0; i < u.size(); ++i) vtv += std::pow(c[0] + c[1] * x[i] + c[2] * y[i] - u[i], 2);
  // Six points minus three unknowns leaves three degrees of freedom.
  const double s0 = std::sqrt(vtv / 3);

  const Outputs o = plane(x, y, u);
  ASSERT_EQ(o.ierr, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(o.tc[k], c[k], 1e-9) << k;
    EXPECT_NEAR(o.sd[k], s0 * std::sqrt(q[k][k]), 1e-9) << k;
  }
  EXPECT_NEAR(o.s0, s0, 1e-9);
  // Guards the case itself: the residuals are large, so the deviations are tested well away from
  // zero.
  EXPECT_GT(o.s0, 1.0);
}

TEST(TrendPlane, RecoversCoefficientsInGaussKruegerCoordinates) {
  // Points spread over 20 km around (3 500 000, 5 800 000) with values from a known plane.
  const double a0 = -1234.5, a1 = 2.5e-4, a2 = -1.25e-4;
  std::vector<double> x, y, u;
  // Twenty points on a 5 x 4 grid about 20 km wide. The 37 and -23 offsets shear the grid so that
  // no two points share an x or a y.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) {
      x.push_back(3490000.0 + 5000.0 * i + 37.0 * j);
      y.push_back(5790000.0 + 6000.0 * j - 23.0 * i);
      u.push_back(a0 + a1 * x.back() + a2 * y.back());
    }
  const Outputs o = plane(x, y, u);
  ASSERT_EQ(o.ierr, 0);
  // The slopes must come out to 1e-11 although the coordinates are about 3.5e6 and 5.8e6; the
  // constant absorbs a0 of -1234.5, so it is held only to 1e-4.
  EXPECT_NEAR(o.tc[1], a1, 1e-11);
  EXPECT_NEAR(o.tc[2], a2, 1e-11);
  EXPECT_NEAR(o.tc[0], a0, 1e-4);
  for (std::size_t i = 0; i < u.size(); ++i) EXPECT_NEAR(plane_at(o, x[i], y[i]), u[i], 1e-6) << i;
  // s0 is not checked here: v'Pv = L'PL - AUA'x cancels terms of about 1e7 in these
  // coordinates, so an exact fit leaves a rounding remainder in it.
}

TEST(TrendPlane, ExactFitWithRoundingBelowZeroGivesZeroDeviation) {
  // Four points exactly on a plane whose v'Pv comes out a rounding error below zero: the
  // root takes max(v, 0), so s0 is 0 and not NaN.
  std::vector<double> x, y, u;
  // The modular sequences give (3.5, 1.8), (6.3, 2.7), (1.4, 3.6) and (4.2, 4.5); u lies exactly
  // on the plane through them.
  for (int i = 0; i < 4; ++i) {
    x.push_back(((i * 37 + 5) % 11) * 0.7);
    y.push_back(((i * 53 + 15) % 13) * 0.9);
    u.push_back(0.1 + 0.3 * x.back() - 0.7 * y.back());
  }
  {
    // The kernel's own figure for these points, to show the case is what it claims.
    std::array<double, 6> xmn{};
    std::array<double, 3> aua{}, aul{};
    // Six cells of the packed symmetric 3 x 3 normal matrix for three unknowns, filled row by row
    // with the same rows and weights the plane fit builds.
    palvek::adjust::L2INIT(6, 3, xmn, aua);
    for (int i = 0; i < 4; ++i) {
      const tr::TrendRow r = tr::TRSFGK(x[i], y[i], u[i]);
      palvek::adjust::L2NORA(std::span(r.kkf).first(3), std::span(r.fki).first(3), 1.0, r.w, xmn, aua);
    }
    const palvek::adjust::Solution s = palvek::adjust::L2LOES(xmn, aua, aul);
    ASSERT_EQ(s.ierr, 0);
    // Checks the premise: the kernel's v'Pv is negative by rounding, so taking a plain square root
    // would give NaN.
    ASSERT_LT(s.vtpv, 0.0);
  }
  const Outputs o = plane(x, y, u);
  ASSERT_EQ(o.ierr, 0);
  EXPECT_EQ(o.s0, 0.0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(o.sd[k], 0.0);
}

TEST(TrendFits, RefusedFitsWriteOnlyTheCode) {
  struct Case {
    std::string name;
    std::function<Outputs()> fit;
    int32_t ierr;
  };
  // Each step adds 17.31 to x and subtracts 0.7 times that from y, so all nine points lie on one
  // line far from the origin.
  std::vector<double> gx, gy, gu;
  for (int i = 0; i < 9; ++i) {
    gx.push_back(3512345.678 + 17.31 * i);
    gy.push_back(5712345.678 - 0.7 * 17.31 * i);
    gu.push_back(0.5 * i + 3);
  }
  const std::vector<Case> cases = {
      {"line through one point", [] { return line({3}, {4}); }, 1},
      {"line through one abscissa", [] { return line({3, 3, 3}, {4, 5, 6}); }, 1},
      {"plane through two points", [] { return plane({0, 1}, {0, 1}, {1, 2}); }, 1},
      {"plane through collinear points", [] { return plane({0, 1, 2, 3}, {0, 2, 4, 6}, {1, 2, 0, 4}); }, 1},
      // In metre coordinates rounding leaves the last pivot far above 1e-14: the kernel's
      // test relative to the diagonal still refuses it.
      {"plane through collinear points in Gauss-Krueger coordinates", [&] { return plane(gx, gy, gu); }, 1},
      {"polynomial of 11 terms", [] { return polynomial({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, std::vector<double>(12, 1), 11); }, 2},
      {"polynomial with more terms than points", [] { return polynomial({0, 1, 2}, {1, 1, 1}, 4); }, 2},
      {"polynomial on two abscissae", [] { return polynomial({1, 2, 1, 2}, {1, 2, 3, 4}, 3); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outputs o = c.fit();
    EXPECT_EQ(o.ierr, c.ierr);
    // A refusal must leave every coefficient, deviation and S0 slot at the sentinel, not zero or
    // partial results.
    EXPECT_TRUE(o.untouched());
  }
}

TEST(TrendFits, TooManyPolynomialTermsLeavesTheKernelAlone) {
  // The stamp changes whenever the adjustment kernel is used. Comparing it before and after shows
  // that the ierr 2 check happens before any kernel work.
  const uint32_t stamp = palvek::adjust::kernel_stamp();
  EXPECT_EQ(polynomial({1, 2}, {1, 2}, 3).ierr, 2);
  EXPECT_EQ(palvek::adjust::kernel_stamp(), stamp);
  // Two terms on two points are accepted, and this call does change the stamp, so the unchanged
  // stamp above is meaningful.
  EXPECT_EQ(polynomial({1, 2}, {1, 2}, 2).ierr, 0);
  EXPECT_NE(palvek::adjust::kernel_stamp(), stamp);
}

TEST(TrendFits, NoPointsGiveZeroCoefficients) {
  // Zero and negative counts are both treated as no points: zero coefficients, zero deviations,
  // ierr 0. A single double stands in for every array, since nothing is read from it.
  for (int32_t n : {0, -3}) {
    SCOPED_TRACE(n);
    const double unused = 99;
    Outputs o;
    TRGLOE(&n, &unused, &unused, o.tc.data(), o.sd.data(), &o.s0, &o.ierr);
    EXPECT_EQ(o.ierr, 0);
    EXPECT_EQ(o.s0, 0.0);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(o.tc[k], 0.0);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(o.sd[k], 0.0);
    // The line fit writes only its two coefficients, even here.
    EXPECT_EQ(o.tc[2], kUntouched);

    Outputs p;
    TRSLOE(&n, &unused, &unused, &unused, p.tc.data(), p.sd.data(), &p.s0, &p.ierr);
    EXPECT_EQ(p.ierr, 0);
    EXPECT_EQ(p.s0, 0.0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(p.tc[k], 0.0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(p.sd[k], 0.0);
    EXPECT_EQ(p.tc[3], kUntouched);

    const tr::LinearFit f = tr::TRKLOE({}, {}, {}, {});
    EXPECT_EQ(f.ierr, 0);
    EXPECT_EQ(f.tc, (std::array<double, 4>{}));
    EXPECT_EQ(f.sd, (std::array<double, 4>{}));
  }
}

TEST(TrendLine, TwoPointsExactAndRegressionInClosedForm) {
  // Through (1,10) and (3,4): the slope is -6/2 = -3 and the intercept is 10 + 3 = 13.
  Outputs o = line({1, 3}, {10, 4});
  ASSERT_EQ(o.ierr, 0);
  EXPECT_NEAR(o.tc[0], 13.0, 1e-9);
  EXPECT_NEAR(o.tc[1], -3.0, 1e-12);
  EXPECT_EQ(o.s0, 0.0);
  EXPECT_EQ(o.sd[0], 0.0);
  EXPECT_EQ(o.sd[1], 0.0);

  // Simple regression: b = Sxy/Sxx, a = mean(u) - b mean(y), s0^2 = sum v^2/(n - 2),
  // sd(b) = s0/sqrt(Sxx), sd(a) = s0 sqrt(1/n + mean(y)^2/Sxx).
  const std::vector<double> y = {0.5, 1.5, 2.0, 4.0, 6.5}, u = {1.2, 2.9, 3.1, 7.4, 11.0};
  const double n = 5;
  double my = 0, mu = 0;
  for (int i = 0; i < 5; ++i) {
    my += y[i] / n;
    mu += u[i] / n;
  }
  double sxx = 0, sxy = 0;
  for (int i = 0; i < 5; ++i) {
    sxx += (y[i] - my) * (y[i] - my);
    sxy += (y[i] - my) * (u[i] - mu);
  }
  const double b = sxy / sxx, a = mu - b * my;
  double vv = 0;
  for (int i = 0; i < 5; ++i) vv += std::pow(a + b * y[i] - u[i], 2);
  // Five points minus two unknowns leaves three degrees of freedom.
  const double s0 = std::sqrt(vv / 3);
  o = line(y, u);
  ASSERT_EQ(o.ierr, 0);
  EXPECT_NEAR(o.tc[0], a, 1e-9);
  EXPECT_NEAR(o.tc[1], b, 1e-12);
  EXPECT_NEAR(o.s0, s0, 1e-10);
  EXPECT_NEAR(o.sd[1], s0 / std::sqrt(sxx), 1e-10);
  EXPECT_NEAR(o.sd[0], s0 * std::sqrt(1 / n + my * my / sxx), 1e-9);

  double v = 0;
  const double at = 3.0;
  TRGPUN(&at, &v, o.tc.data());
  // Exact equality: the evaluation must compute tc[0] + tc[1]*y with no other rounding.
  EXPECT_EQ(v, o.tc[0] + o.tc[1] * 3.0);
}

TEST(TrendPolynomial, InterpolatesWithAsManyTermsAsPoints) {
  // u = 1 - 2y + 0.5y^2 + 0.25y^3 at four abscissae: recovered exactly enough, s0 = 0.
  const std::vector<double> c = {1, -2, 0.5, 0.25};
  const std::vector<double> y = {-1, 0, 1.5, 3};
  std::vector<double> u;
  for (double t : y) u.push_back(c[0] + c[1] * t + c[2] * t * t + c[3] * t * t * t);
  // Four terms on four distinct abscissae interpolate, so s0 and the deviations must be exactly
  // zero and slot 4 untouched.
  const Outputs o = polynomial(y, u, 4);
  ASSERT_EQ(o.ierr, 0);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(o.tc[k], c[k], 1e-12) << k;
  EXPECT_EQ(o.s0, 0.0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(o.sd[k], 0.0);
  EXPECT_EQ(o.tc[4], kUntouched);
  const int32_t m = 4;
  for (std::size_t i = 0; i < y.size(); ++i) {
    double v = 0;
    TRPPUN(&y[i], &v, &m, o.tc.data());
    EXPECT_NEAR(v, u[i], 1e-12);
  }
}

TEST(TrendPolynomial, RecoversTenCoefficients) {
  // Twenty abscissae in [-1, 1] with values of a known polynomial of degree 9.
  const std::vector<double> c = {0.5, -1, 2, 0.25, -0.75, 1.5, -0.5, 0.125, 1, -0.25};
  std::vector<double> y, u;
  for (int i = 0; i < 20; ++i) {
    // Equally spaced from -1 to 1 inclusive (i = 19 gives t = 1), keeping the powers up to t^9
    // within 1.
    const double t = -1 + 2.0 * i / 19;
    double v = 0, p = 1;
    for (double ck : c) {
      v += ck * p;
      p *= t;
    }
    y.push_back(t);
    u.push_back(v);
  }
  const Outputs o = polynomial(y, u, 10);
  ASSERT_EQ(o.ierr, 0);
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(o.tc[k], c[k], 1e-9) << k;
  for (std::size_t i = 0; i < y.size(); ++i) {
    double v = 0;
    const int32_t m = 10;
    TRPPUN(&y[i], &v, &m, o.tc.data());
    EXPECT_NEAR(v, u[i], 1e-9) << i;
  }
}

TEST(TrendPolynomial, TwoTermsAgreeWithTheLine) {
  const std::vector<double> y = {0.5, 1.5, 2.0, 4.0, 6.5}, u = {1.2, 2.9, 3.1, 7.4, 11.0};
  // Same data as the closed-form regression above. A two-term polynomial is the same model as the
  // line, so all figures must agree.
  const Outputs l = line(y, u), p = polynomial(y, u, 2);
  ASSERT_EQ(l.ierr, 0);
  ASSERT_EQ(p.ierr, 0);
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(p.tc[k], l.tc[k], 1e-9);
    EXPECT_NEAR(p.sd[k], l.sd[k], 1e-9);
  }
  EXPECT_NEAR(p.s0, l.s0, 1e-12);
}

TEST(TrendEvaluation, ConstantsAndEmptyPolynomial) {
  const std::array<double, 3> tc = {7.25, 0, 0};
  // With zero slopes the value is exactly 7.25, even at coordinates of about 1e9.
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {3500000, 5800000}, {-1, 1e9}}) {
    double v = 0;
    TRSPUN(&x, &y, &v, tc.data());
    EXPECT_EQ(v, 7.25);
  }
  const std::array<double, 3> ugs = {4.5, 2, 3};
  struct Case {
    std::string name;
    int32_t m;
    double y, value;
  };
  for (const Case& c : std::vector<Case>{{"one term at 0", 1, 0.0, 4.5},
                                         {"one term elsewhere", 1, -3.0, 4.5},
                                         {"three terms at 0", 3, 0.0, 4.5},
                                         {"three terms at 2", 3, 2.0, 4.5 + 4 + 12},
                                         {"no terms", 0, 2.0, 0.0},
                                         {"negative count", -2, 2.0, 0.0}}) {
    SCOPED_TRACE(c.name);
    double v = -1;
    TRPPUN(&c.y, &v, &c.m, ugs.data());
    EXPECT_EQ(v, c.value);
  }
}

TEST(TrendLinearFunction, ExactWithFourPointsAndRecoveredFromMore) {
  // u = 3 + 0.5x - 2y + 0.25z.
  auto value = [](double x, double y, double z) { return 3 + 0.5 * x - 2 * y + 0.25 * z; };
  // The origin and the three unit points fix the four coefficients exactly; each unit point
  // differs from u(0) by one coefficient.
  std::vector<double> x = {0, 1, 0, 0}, y = {0, 0, 1, 0}, z = {0, 0, 0, 1}, u;
  for (int i = 0; i < 4; ++i) u.push_back(value(x[i], y[i], z[i]));
  tr::LinearFit f = tr::TRKLOE(x, y, z, u);
  ASSERT_EQ(f.ierr, 0);
  EXPECT_EQ(f.s0, 0.0);
  EXPECT_EQ(f.sd, (std::array<double, 4>{}));
  const std::array<double, 4> expected = {3, 0.5, -2, 0.25};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(f.tc[k], expected[k], 1e-9) << k;

  // The z values of 60 to 300 make the z column dominate, yet seven exact points must still return
  // the same coefficients.
  x = {10, -4, 7, 2, 5, 8, -1}, y = {3, 8, -2, 6, 0, 4, 1}, z = {100, 250, 175, 90, 300, 120, 60};
  u.clear();
  for (std::size_t i = 0; i < x.size(); ++i) u.push_back(value(x[i], y[i], z[i]));
  f = tr::TRKLOE(x, y, z, u);
  ASSERT_EQ(f.ierr, 0);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(f.tc[k], expected[k], 1e-9) << k;
  EXPECT_NEAR(tr::TRKPUN(2, 3, 4, f.tc), value(2, 3, 4), 1e-9);
  EXPECT_LT(f.s0, 1e-9);

  // Three points are too few; four in one plane of (x, y, z) are singular.
  using V = std::vector<double>;
  EXPECT_EQ(tr::TRKLOE(V{0, 1, 0}, V{0, 0, 1}, V{0, 0, 0}, V{1, 2, 3}).ierr, 1);
  // With z constant at 5, the z column is five times the constant column, so the normal matrix is
  // singular.
  EXPECT_EQ(tr::TRKLOE(V{0, 1, 0, 1}, V{0, 0, 1, 1}, V{5, 5, 5, 5}, V{1, 2, 3, 4}).ierr, 1);
}

}  // namespace
