// The trend fits against an independent least-squares solve of the same problem as posed
// (tests/support/least_squares.h): every fit either refuses with 1 or gives the coefficients,
// S0 and standard deviations of that solve within a few per cent, reproduces exact samples to
// rounding, and its values at the samples are the solve's fitted values. The cases put the
// abscissae, and nearly collinear points, far from the origin, where the normal equations of
// the coordinates as given lose their digits.
#include <gtest/gtest.h>

#ifdef PALVEK_TEST_LAPACK

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/least_squares.h"

namespace {

enum class Family { kLine, kPlane, kPolynomial };

struct Case {
  std::string name;
  Family family;
  std::vector<double> x, y, u;
  int32_t m = 0;          // coefficients
  bool exact = false;     // u lies exactly on the fitted function
  bool accept = false;    // the fit must not be refused
};

struct Result {
  int32_t ierr = -1;
  std::vector<double> tc, sd;
  double s0 = 0;
};

Case named(const std::string& name, Family family) {
  Case c;
  c.name = name;
  c.family = family;
  return c;
}

Result run(const Case& c) {
  const int32_t n = static_cast<int32_t>(c.u.size());
  Result r;
  r.tc.assign(10, 0.0);
  r.sd.assign(10, 0.0);
  int32_t m = c.m;
  switch (c.family) {
    case Family::kLine: TRGLOE(&n, c.y.data(), c.u.data(), r.tc.data(), r.sd.data(), &r.s0, &r.ierr); break;
    case Family::kPlane: TRSLOE(&n, c.x.data(), c.y.data(), c.u.data(), r.tc.data(), r.sd.data(), &r.s0, &r.ierr); break;
    case Family::kPolynomial: TRPLOE(&n, c.y.data(), c.u.data(), &m, r.tc.data(), r.sd.data(), &r.s0, &r.ierr); break;
  }
  return r;
}

// The fitted function at sample i, through the exported evaluation routines.
double value(const Case& c, const Result& r, std::size_t i) {
  double v = 0;
  double x = c.x.empty() ? 0.0 : c.x[i], y = c.y[i];
  int32_t m = c.m;
  switch (c.family) {
    case Family::kLine: TRGPUN(&y, &v, r.tc.data()); break;
    case Family::kPlane: TRSPUN(&x, &y, &v, r.tc.data()); break;
    case Family::kPolynomial: TRPPUN(&y, &v, &m, r.tc.data()); break;
  }
  return v;
}

// The design matrix as posed: 1, y (line); 1, x, y (plane); 1, y, ..., y^(M-1) (polynomial).
std::vector<std::vector<double>> columns(const Case& c) {
  std::vector<std::vector<double>> a;
  const std::size_t n = c.u.size();
  a.emplace_back(n, 1.0);
  if (c.family == Family::kPlane) a.push_back(c.x);
  if (c.family != Family::kPolynomial) {
    a.push_back(c.y);
    return a;
  }
  for (int32_t k = 1; k < c.m; ++k) {
    std::vector<double> p(n);
    for (std::size_t i = 0; i < n; ++i) p[i] = a.back()[i] * c.y[i];
    a.push_back(p);
  }
  return a;
}

// Noise of about a millimetre, the same pattern in every case.
double noise(std::size_t i) {
  static const double pattern[] = {1, -1, -1, 1, 0.5, -1, 1, -0.5, -1, 1, -1, 0.5};
  return 0.001 * pattern[i % 12];
}

std::vector<Case> cases() {
  std::vector<Case> out;
  // Ten samples at y = 100..109 of u = 2 + 0.5 y, exact and with noise.
  for (bool noisy : {false, true}) {
    for (int32_t m : {4, 5}) {
      Case c = named(std::string(noisy ? "noisy" : "exact") + " line at 100..109, M " + std::to_string(m),
                     Family::kPolynomial);
      for (int i = 0; i < 10; ++i) {
        c.y.push_back(100 + i);
        c.u.push_back(2 + 0.5 * (100 + i) + (noisy ? noise(i) : 0.0));
      }
      c.m = m;
      c.exact = !noisy;
      c.accept = true;
      out.push_back(c);
    }
  }
  // Five points one millimetre off a line 3 km long.
  out.push_back({"plane, one point 1 mm off the line", Family::kPlane, {0, 1000, 2000, 3000, 1500},
                 {0, 500, 1000.001, 1500, 750}, {1, 2, 3, 4.1, 2.45}, 3, false, true});

  // Polynomials of 2 to 10 coefficients on twelve abscissae at offsets 0 to 1e6 spread over 1
  // to 1000: a straight line exactly, and a curve with noise.
  for (double offset : {0.0, 100.0, 1e4, 1e6}) {
    for (double spread : {1.0, 10.0, 100.0, 1000.0}) {
      for (int32_t m = 2; m <= 10; ++m) {
        for (bool noisy : {false, true}) {
          Case c = named("polynomial M " + std::to_string(m) + " at " + std::to_string(offset) + " over " +
                             std::to_string(spread) + (noisy ? ", curve with noise" : ", exact line"),
                         Family::kPolynomial);
          for (int i = 0; i < 12; ++i) {
            const double t = spread * i / 11;
            c.y.push_back(offset + t);
            c.u.push_back(noisy ? 2 + 0.5 * t / spread + 0.3 * (t / spread) * (t / spread) + noise(i)
                                : 2 + 0.5 * (offset + t));
          }
          c.m = m;
          c.exact = !noisy;
          c.accept = offset == 0;
          out.push_back(c);
        }
      }
    }
  }

  // Planes over nine points along a 1 km line, the middle one 1 mm, 1 cm or 1 m off it, in
  // local and in projected coordinates.
  const double ce = std::cos(0.6), sn = std::sin(0.6);
  for (const auto& [e0, n0] : {std::pair{0.0, 0.0}, std::pair{3.5e6, 5.8e6}, std::pair{3.25e7, 5.8e6}}) {
    for (double off : {0.001, 0.01, 1.0}) {
      for (bool noisy : {false, true}) {
        Case c = named("plane at " + std::to_string(e0) + ", " + std::to_string(n0) + ", middle point " +
                           std::to_string(off) + " m off the line" + (noisy ? ", with noise" : ", exact"),
                       Family::kPlane);
        for (int i = 0; i < 9; ++i) {
          const double s = 125.0 * i, d = i == 4 ? off : 0.0;
          const double e = s * ce - d * sn, nn = s * sn + d * ce;
          c.x.push_back(e0 + e);
          c.y.push_back(n0 + nn);
          c.u.push_back(40 + 1e-3 * e - 2e-3 * nn + (noisy ? noise(i) : 0.0));
        }
        c.m = 3;
        c.exact = !noisy;
        c.accept = off >= 0.01;
        out.push_back(c);
      }
    }
  }

  // Straight lines over seven abscissae 1 cm to 1 km wide, at offsets up to a full easting.
  for (double offset : {0.0, 1e4, 1e6, 3.25e7}) {
    for (double spread : {0.01, 1.0, 1000.0}) {
      for (bool noisy : {false, true}) {
        Case c = named("line at " + std::to_string(offset) + " over " + std::to_string(spread) +
                           (noisy ? ", with noise" : ", exact"),
                       Family::kLine);
        for (int i = 0; i < 7; ++i) {
          const double t = spread * i / 6;
          c.y.push_back(offset + t);
          c.u.push_back(3 - 0.25 * t / spread + (noisy ? noise(i) : 0.0));
        }
        c.m = 2;
        c.exact = !noisy;
        c.accept = true;
        out.push_back(c);
      }
    }
  }
  return out;
}

TEST(TrendReference, EveryFitIsTheLeastSquaresSolutionOrRefused) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Result r = run(c);
    if (!c.accept && r.ierr == 1) continue;
    ASSERT_EQ(r.ierr, 0);
    const palvek_test::LeastSquares ref = palvek_test::least_squares(columns(c), c.u);
    ASSERT_EQ(ref.info, 0);
    const std::size_t n = c.u.size(), m = static_cast<std::size_t>(c.m);
    double largest = 0;
    for (double v : c.u) largest = std::max(largest, std::fabs(v));
    // What a change of the samples by 1e-9 of their size moves a coefficient (the resolution of
    // the problem as posed), widened by the reference's own rounding, its condition times the
    // unit roundoff. S0 formed from a sum of squares resolves 1e-5 of the samples' norm.
    const double eps = std::numeric_limits<double>::epsilon();
    const double rounding = (1e-9 + 4 * ref.condition * eps) * ref.sample_norm;
    const double s0_floor = 1e-5 * ref.sample_norm / std::sqrt(static_cast<double>(std::max<std::size_t>(n - m, 1)));
    for (std::size_t k = 0; k < m; ++k) {
      const double sd_ref = ref.cofactor_roots[k] * ref.s0;
      EXPECT_NEAR(r.tc[k], ref.coefficients[k],
                  0.03 * std::fabs(ref.coefficients[k]) + 0.03 * sd_ref + ref.cofactor_roots[k] * rounding)
          << "coefficient " << k;
      EXPECT_NEAR(r.sd[k], sd_ref, 0.03 * sd_ref + ref.cofactor_roots[k] * s0_floor) << "deviation " << k;
    }
    EXPECT_NEAR(r.s0, ref.s0, 0.03 * ref.s0 + s0_floor);
    // The values at the samples, to the rounding of the evaluation itself (a few units of the
    // terms it adds up) besides that of the values.
    const std::vector<std::vector<double>> basis = columns(c);
    for (std::size_t i = 0; i < n; ++i) {
      double terms = 0;
      for (std::size_t k = 0; k < m; ++k) terms += std::fabs(r.tc[k] * basis[k][i]);
      const double v = value(c, r, i), evaluation = 16 * eps * terms;
      EXPECT_NEAR(v, ref.fitted[i], 0.03 * ref.s0 + 1e-9 * largest + evaluation + rounding) << "sample " << i;
      if (c.exact) {
        EXPECT_NEAR(v, c.u[i], 1e-9 * largest + evaluation) << "sample " << i;
      }
    }
  }
}

// The figures of an independent solve of the fits above whose points lie nearly on one line:
// slopes 16.67 and -33.33 with deviations 33 and 67, S0 0.058, where the normal equations of
// the coordinates as given report a perfect fit.
TEST(TrendReference, NearlyCollinearPlaneHasItsDeviations) {
  const std::vector<double> x = {0, 1000, 2000, 3000, 1500}, y = {0, 500, 1000.001, 1500, 750},
                            u = {1, 2, 3, 4.1, 2.45};
  const int32_t n = 5;
  double tc[3], sd[3], s0 = 0;
  int32_t ierr = -1;
  TRSLOE(&n, x.data(), y.data(), u.data(), tc, sd, &s0, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(tc[1], 50.0 / 3, 0.01);
  EXPECT_NEAR(tc[2], -100.0 / 3, 0.01);
  EXPECT_NEAR(sd[0], 0.047, 0.002);
  EXPECT_NEAR(sd[1], 33, 1);
  EXPECT_NEAR(sd[2], 67, 1);
  EXPECT_NEAR(s0, 0.058, 0.001);
}

}  // namespace

#endif  // PALVEK_TEST_LAPACK
