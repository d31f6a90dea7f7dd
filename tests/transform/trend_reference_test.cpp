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
#include "support/trend_fits.h"

namespace {

using namespace palvek_test::trend_fits;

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
