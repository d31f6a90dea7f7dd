#include "geodesy/geodetic_problems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "palvek.h"
#include "support/geodesic.h"
#include "support/geodesy.h"
#include "support/registry.h"

namespace {

namespace gd = palvek::geodesy;
using palvek_test::angle_difference;
using palvek_test::kRho;

constexpr int32_t kBessel = 1, kGrs80 = 4;

using palvek_test::Direct;
using palvek_test::Inverse;
constexpr auto direct = palvek_test::geoha1;
constexpr auto inverse = palvek_test::geoha2;

// Quarter meridian and the meridian arc to 45 degrees, as stated for the two ellipsoids.
constexpr double kBesselQuarterMeridian = 10000855.764;
constexpr double kGrs80QuarterMeridian = 10001965.729;
constexpr double kGrs80ArcTo45 = 4984944.378;

// Systems 1 (Bessel) and 2 (GRS 80); returns the Bessel semi-major axis.
double define_bessel_and_grs80() {
  palvek_test::define_system(1, kBessel);
  palvek_test::define_system(2, kGrs80);
  double a = 0, b = 0;
  palvek_test::semi_axes(1, a, b);
  return a;
}

TEST(GeodeticProblems, InverseKnownLines) {
  const double a = define_bessel_and_grs80();
  struct Case {
    const char* name;
    int32_t nr;
    double phi1, lam1, phi2, lam2;
    double az12, az21, s, tol_s;
  };
  const std::vector<Case> cases = {
      {"identical points", 1, 50, 10, 50, 10, 90, -90, 0, 1e-9},
      {"identical points on the equator", 1, 0, -30, 0, -30, 90, -90, 0, 1e-9},
      // Along the equator the series are exact: the distance is a times the longitude difference
      // (to the iteration's stopping rule, 1e-12 rad or 6 micrometres).
      {"quarter of the equator", 1, 0, 0, 0, 90, 90, -90, a * 3.141592653589793 / 2, 1e-5},
      {"westwards along the equator", 1, 0, 5, 0, -25, -90, 90, a * 30 / kRho, 1e-5},
      {"quarter meridian, Bessel", 1, 0, 10, 90, 10, 0, 180, kBesselQuarterMeridian, 1e-3},
      {"quarter meridian, GRS 80", 2, 0, 10, 90, 10, 0, 180, kGrs80QuarterMeridian, 1e-3},
      {"equator to 45 N, GRS 80", 2, 0, -5, 45, -5, 0, 180, kGrs80ArcTo45, 1e-3},
      {"45 N to 45 S, GRS 80", 2, 45, 20, -45, 20, 180, 0, 2 * kGrs80ArcTo45, 2e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Inverse r = inverse(c.nr, c.phi1, c.lam1, c.phi2, c.lam2);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_NEAR(angle_difference(r.az12, c.az12), 0, 1e-9);
    EXPECT_NEAR(angle_difference(r.az21, c.az21), 0, 1e-9);
    EXPECT_NEAR(r.s, c.s, c.tol_s);
    EXPECT_GE(r.az12, -180);
    EXPECT_LE(r.az12, 180);
    EXPECT_GE(r.az21, -180);
    EXPECT_LE(r.az21, 180);
  }
}

// A longitude difference is taken as it comes, not normalised: -358 degrees acts as 2.
TEST(GeodeticProblems, InverseAcrossTheDateLine) {
  palvek_test::define_system(1, kBessel);
  const Inverse ref = inverse(1, 10, 179, 20, 181);
  ASSERT_EQ(ref.ierr, 0);
  struct Case {
    const char* name;
    double lam1, lam2;
  };
  const std::vector<Case> cases = {
      {"179 to -179", 179, -179},
      {"-181 to -179", -181, -179},
      {"539 to -179", 539, -179},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Inverse r = inverse(1, 10, c.lam1, 20, c.lam2);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.az12, ref.az12, 1e-9);
    EXPECT_NEAR(r.az21, ref.az21, 1e-9);
    EXPECT_NEAR(r.s, ref.s, 1e-6);
  }
  EXPECT_GT(ref.az12, 0);  // north-east, a short line
  EXPECT_LT(ref.s, 1.2e6);
}

// Nearly antipodal points: the longitude iteration swings between two arcs and gives up
// after its passes with code 2, writing nothing else.
TEST(GeodeticProblems, InverseNearlyAntipodalDoesNotConverge) {
  palvek_test::define_system(1, kBessel);
  struct Case {
    const char* name;
    double phi1, lam1, phi2, lam2;
  };
  const std::vector<Case> cases = {
      {"equator, 179.5 degrees apart", 0, 0, 0, 179.5},
      {"30 S to 30 N, 179.8 apart", -30, 0, 30, 179.8},
      {"10 N to 10 S, 179.9 apart", 10, 0, -10, 179.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Inverse r = inverse(1, c.phi1, c.lam1, c.phi2, c.lam2);
    EXPECT_EQ(r.ierr, gd::kNoConvergence);
    EXPECT_EQ(r.az12, -11);
    EXPECT_EQ(r.az21, -22);
    EXPECT_EQ(r.s, -33);
  }
  // A little farther from antipodal the same line converges.
  EXPECT_EQ(inverse(1, 0, 0, 0, 179).ierr, 0);
}

TEST(GeodeticProblems, DirectKnownLines) {
  const double a = define_bessel_and_grs80();
  struct Case {
    const char* name;
    int32_t nr;
    double phi1, lam1, az12, s;
    double phi2, lam2, az21, tol;  // tol in degrees for the position
  };
  const std::vector<Case> cases = {
      {"east along the equator across 180 (not normalised)", 1, 0, 179.5, 90, a / kRho, 0, 180.5, -90, 1e-11},
      {"west along the equator", 1, 0, -10, -90, a * 3.141592653589793 / 2, 0, -100, 90, 1e-11},
      // 1 mm of the stated arc is 1e-8 degrees of latitude.
      {"north along a meridian to 45 N", 2, 0, 15, 0, kGrs80ArcTo45, 45, 15, 180, 1e-8},
      {"south along a meridian from 45 N to 45 S", 2, 45, 7, 180, 2 * kGrs80ArcTo45, -45, 7, 0, 2e-8},
      {"north to the pole", 1, 0, 15, 0, kBesselQuarterMeridian, 90, 15, 180, 1e-8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Direct d = direct(c.nr, c.phi1, c.lam1, c.az12, c.s);
    ASSERT_EQ(d.ierr, 0);
    EXPECT_NEAR(d.phi2, c.phi2, c.tol);
    if (std::fabs(c.phi2) < 90) {
      EXPECT_NEAR(d.lam2, c.lam2, c.tol);
      EXPECT_NEAR(angle_difference(d.az21, c.az21), 0, 1e-9);
    }
  }
}

// With no distance the second point is the first, through the reduced-latitude series there
// and back, and the azimuth back is the azimuth forward reversed.
TEST(GeodeticProblems, DirectWithZeroDistance) {
  palvek_test::define_system(1, kBessel);
  for (double phi : {-60.0, -0.5, 0.0, 45.0, 89.0}) {
    for (double az : {0.0, 90.0, 270.0, -135.0, 180.0, 359.0, 12.5}) {
      SCOPED_TRACE(testing::Message() << phi << " " << az);
      const Direct d = direct(1, phi, 8.25, az, 0);
      ASSERT_EQ(d.ierr, 0);
      EXPECT_NEAR(d.phi2, phi, 1e-9);
      EXPECT_NEAR(d.lam2, 8.25, 1e-9);
      EXPECT_NEAR(angle_difference(d.az21, az - 180), 0, 1e-9);
      EXPECT_GE(d.az21, -180);
      EXPECT_LE(d.az21, 180);
    }
  }
}

TEST(GeodeticProblems, DirectAzimuthTakenModulo360) {
  palvek_test::define_system(1, kBessel);
  struct Case {
    const char* name;
    double az, same_as;
  };
  const std::vector<Case> cases = {
      {"270 is -90", 270, -90},
      {"-270 is 90", -270, 90},
      {"400 is 40", 400, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (double s : {1000.0, 250000.0, 5e6}) {
      const Direct x = direct(1, 48, 11, c.az, s);
      const Direct y = direct(1, 48, 11, c.same_as, s);
      EXPECT_NEAR(x.phi2, y.phi2, 1e-9);
      EXPECT_NEAR(angle_difference(x.lam2, y.lam2), 0, 1e-9);
      EXPECT_NEAR(angle_difference(x.az21, y.az21), 0, 1e-9);
    }
  }
}

// On a sphere n and epsilon vanish and both problems are plain spherical trigonometry.
TEST(GeodeticProblems, SphereIsSphericalTrigonometry) {
  palvek_test::clear_tm_system(3);
  const double R = 6371000;
  palvek_test::define_ellipsoid(3, R, R);
  for (double phi1 : {-50.0, 0.0, 33.0, 80.0}) {
    for (double az : {10.0, 90.0, 155.0, -60.0}) {
      for (double s : {5000.0, 800000.0, 9e6}) {
        SCOPED_TRACE(testing::Message() << phi1 << " " << az << " " << s);
        const double f1 = phi1 / kRho, al = az / kRho, sg = s / R;
        const double f2 = std::asin(std::sin(f1) * std::cos(sg) + std::cos(f1) * std::sin(sg) * std::cos(al));
        const double dl = std::atan2(std::sin(al) * std::sin(sg) * std::cos(f1),
                                     std::cos(sg) - std::sin(f1) * std::sin(f2));
        // Azimuth at point 2 towards point 1.
        const double back =
            std::atan2(-std::sin(dl) * std::cos(f1), std::cos(f2) * std::sin(f1) - std::sin(f2) * std::cos(f1) * std::cos(dl));
        const Direct d = direct(3, phi1, -20, az, s);
        ASSERT_EQ(d.ierr, 0);
        EXPECT_NEAR(d.phi2, f2 * kRho, 1e-11);
        EXPECT_NEAR(angle_difference(d.lam2, -20 + dl * kRho), 0, 1e-11);
        EXPECT_NEAR(angle_difference(d.az21, back * kRho), 0, 1e-10);
        const Inverse r = inverse(3, phi1, -20, d.phi2, d.lam2);
        ASSERT_EQ(r.ierr, 0);
        EXPECT_NEAR(r.s, s, 1e-6);
        EXPECT_NEAR(angle_difference(r.az12, az), 0, 1e-10);
        EXPECT_NEAR(angle_difference(r.az21, d.az21), 0, 1e-10);
      }
    }
  }
}

// Against the exact geodesic integrals (tests/support/geodesic.h). Away from the poles the
// direct problem is good to 1e-9 degrees (about 0.1 mm): the reduced-latitude series, cut after
// n^3, alone give up to 3e-10 degrees. The inverse iteration stops when the spherical
// longitude moves by less than 1e-12 rad, some 6 micrometres on the ground, so its azimuth
// of a short line is correct only to that sideways offset.
TEST(GeodeticProblems, AgreeWithIntegratedGeodesic) {
  for (int32_t iell : {kBessel, kGrs80}) {
    SCOPED_TRACE(iell);
    palvek_test::define_system(4, iell);
    double a = 0, b = 0;
    palvek_test::semi_axes(4, a, b);
    // The reference itself: the quarter meridian ends at the pole.
    if (iell == kBessel) {
      EXPECT_NEAR(palvek_test::direct_geodesic(a, b, 0, 0, 0, kBesselQuarterMeridian).phi2, 90, 1e-8);
    }
    for (double phi1 : {-70.0, -35.0, 0.0, 20.0, 52.0, 70.0}) {
      for (double az : {0.0, 30.0, 90.0, 135.0, -100.0, 180.0}) {
        for (double s : {1.0, 1e3, 1e5, 1e6, 1e7}) {
          const palvek_test::GeodesicEnd want = palvek_test::direct_geodesic(a, b, phi1, 3, az, s);
          if (std::fabs(want.phi2) > 70) continue;
          SCOPED_TRACE(testing::Message() << phi1 << " " << az << " " << s);
          const Direct d = direct(4, phi1, 3, az, s);
          ASSERT_EQ(d.ierr, 0);
          EXPECT_NEAR(d.phi2, want.phi2, 1e-9);
          EXPECT_NEAR(angle_difference(d.lam2, want.lam2), 0, 1e-9);
          EXPECT_NEAR(angle_difference(d.az21, want.az21), 0, 1e-9);

          const Inverse r = inverse(4, phi1, 3, want.phi2, want.lam2);
          ASSERT_EQ(r.ierr, 0);
          EXPECT_NEAR(r.s, s, 1e-4);
          const double az_tol = std::max(2e-9, 1e-5 / s * kRho);
          EXPECT_NEAR(angle_difference(r.az12, az), 0, az_tol);
          EXPECT_NEAR(angle_difference(r.az21, want.az21), 0, az_tol);
        }
      }
    }
  }
}

// The inverse solution fed into the direct problem lands on the second point: within 1e-9
// degrees away from the poles; near them the longitude and azimuth are ill-conditioned
// (about 1e-8 degrees at 85, 2e-6 at 89.99) while the position stays within 0.1 mm and the
// azimuth error is the rotation of the meridian by the longitude error.
TEST(GeodeticProblems, InverseThenDirectReturnsToTheSecondPoint) {
  palvek_test::define_system(5, kBessel);
  double a = 0, b = 0;
  palvek_test::semi_axes(5, a, b);
  const std::vector<double> lats = {-89.99, -89.0, -85.0, -70.0, -52.3, -20.0, -0.1, 0.0, 15.0, 47.5, 70.0,
                                    80.0,   88.0,  89.99};
  for (double phi1 : lats) {
    for (double phi2 : lats) {
      for (double dl : {0.0, 1e-5, 0.5, 3.0, 17.0, 60.0, 120.0, 170.0, -35.0, -100.0}) {
        SCOPED_TRACE(testing::Message() << phi1 << " " << phi2 << " " << dl);
        const double lam1 = 11.5, lam2 = lam1 + dl;
        const Inverse r = inverse(5, phi1, lam1, phi2, lam2);
        ASSERT_EQ(r.ierr, 0);
        const Direct d = direct(5, phi1, lam1, r.az12, r.s);
        ASSERT_EQ(d.ierr, 0);
        const double dphi = d.phi2 - phi2;
        const double dlam = angle_difference(d.lam2, lam2);
        const double daz = angle_difference(d.az21, r.az21);
        const double ground = std::hypot(dphi, dlam * std::cos(phi2 / kRho)) / kRho * a;
        EXPECT_LE(ground, 1e-4);
        if (std::fabs(phi1) <= 70 && std::fabs(phi2) <= 70) {
          EXPECT_NEAR(dphi, 0, 1e-9);
          EXPECT_NEAR(dlam, 0, 1e-9);
          EXPECT_NEAR(daz, 0, 1e-9);
        } else {
          EXPECT_LE(std::fabs(daz), std::fabs(dlam * std::sin(phi2 / kRho)) + 1e-9);
        }
      }
    }
  }
}

// A system whose ellipsoid is not defined is refused before any arithmetic on its zeros, also
// when the other families have filled their own records of the same number.
TEST(GeodeticProblems, UndefinedSystemWritesNothing) {
  palvek_test::clear_tm_system(7);
  palvek_test::define_only_other_families(8);
  for (int32_t nr : {0, 11, -1, 7, 8}) {
    SCOPED_TRACE(nr);
    const Direct d = direct(nr, 50, 10, 45, 1000);
    EXPECT_EQ(d.ierr, gd::kUndefinedSystem);
    EXPECT_EQ(d.phi2, -11);
    EXPECT_EQ(d.lam2, -22);
    EXPECT_EQ(d.az21, -33);
    const Inverse r = inverse(nr, 50, 10, 51, 11);
    EXPECT_EQ(r.ierr, gd::kUndefinedSystem);
    EXPECT_EQ(r.az12, -11);
    EXPECT_EQ(r.az21, -22);
    EXPECT_EQ(r.s, -33);
  }
}

// Success is reported as such: a host that reuses its error variable after a failure reads 0.
TEST(GeodeticProblems, SuccessWritesZero) {
  palvek_test::define_system(1, kBessel);
  int32_t ierr = 0;
  double az12 = 0, az21 = 0, s = 0, phi2 = 0, lam2 = 0;
  const int32_t nr = 1, bad = 0;
  const double p0 = 0, l0 = 0, far = 179.5, p1 = 1, l1 = 1, az = 30, dist = 1e5;
  GEOHA2(&nr, &p0, &l0, &p0, &far, &az12, &az21, &s, &ierr);
  EXPECT_EQ(ierr, gd::kNoConvergence);
  GEOHA2(&nr, &p0, &l0, &p1, &l1, &az12, &az21, &s, &ierr);
  EXPECT_EQ(ierr, 0);
  GEOHA1(&bad, &p0, &l0, &az, &dist, &phi2, &lam2, &az21, &ierr);
  EXPECT_EQ(ierr, gd::kUndefinedSystem);
  GEOHA1(&nr, &p0, &l0, &az, &dist, &phi2, &lam2, &az21, &ierr);
  EXPECT_EQ(ierr, 0);
}

}  // namespace
