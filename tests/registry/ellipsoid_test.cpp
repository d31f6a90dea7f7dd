/*
 * Checks the ellipsoid records that the TM registry keeps for each system number. Systems are
 * defined through DEFSYSTEM, DEFSYSENH or DEFELL, and each record is then read through
 * reg::tm_ellipsoid, MERBOG, ELLRAD, GEGRAD and GIBELLPAR. The pairings below show that MERBOG and
 * ELLRAD take the record index as the system number minus one: system 2 is read as nell 1, and
 * system 9 as nell 8. The registry is global, so each test first defines or clears the system it
 * reads.
 */
#include "registry/ellipsoid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "palvek.h"
#include "support/registry.h"
#include "support/degrees.h"

namespace {

namespace reg = palvek::registry;
using palvek_test::kRho;
// Pi to double precision, used for the quarter meridian pi/2 and for the spherical conformal
// function.
constexpr double kPi = 3.141592653589793;

// Fatal assertions in a void helper return only from the helper, so a failed definition does not
// stop the calling test.
void define(int32_t nr, int32_t iell) {
  const int32_t iabb = 1;
  int32_t ierr = -1;
  DEFSYSTEM(&nr, &iell, &iabb, &ierr);
  ASSERT_EQ(ierr, 0);
}

// g starts at -1 so that a call which writes nothing can be told apart from one that writes an arc
// of 0.
double arc(int32_t nell, double phi) {
  double g = -1;
  MERBOG(&nell, &phi, &g);
  return g;
}

// Meridian arc by Simpson's rule over the meridian radius M(phi) = c / V^3: an independent
// evaluation of the series.
double integrated_arc(const reg::Ellipsoid& e, double phi) {
  // Simpson's rule needs an even number of intervals; at 90 degrees, h is about 3.9e-4 rad.
  const int n = 4000;
  const double h = phi / n;
  auto M = [&](double t) {
    // v2 is V squared, so c / (v2 * sqrt(v2)) is c / V^3 without a pow call.
    const double v2 = 1.0 + e.ep2 * std::cos(t) * std::cos(t);
    return e.c / (v2 * std::sqrt(v2));
  };
  // The end points have weight 1 and interior points alternate 4 (odd i) and 2 (even i); the sum
  // times h/3 is the integral.
  double s = M(0) + M(phi);
  for (int i = 1; i < n; ++i) s += (i % 2 ? 4.0 : 2.0) * M(i * h);
  return s * h / 3.0;
}

TEST(Ellipsoid, BesselRecordFromStoredFactor) {
  define(1, 1);
  const reg::Ellipsoid& e = reg::tm_ellipsoid(1);
  // a is compared exactly because it is stored; b, c, the eccentricities and the first arc
  // coefficient are derived, so they get tolerances.
  EXPECT_EQ(e.a, 6377397.155);
  EXPECT_NEAR(e.b, 6356078.962821751, 1e-9);
  EXPECT_NEAR(e.c, 6398786.848070608, 1e-9);
  EXPECT_NEAR(e.e2, 0.00667437223069, 5e-15);
  EXPECT_NEAR(e.ep2, 0.00671921879805, 5e-15);
  EXPECT_NEAR(e.arc[0], 0.99499212450797, 5e-15);
  EXPECT_NEAR(arc(0, kPi / 2), 10000855.764, 0.5e-3);
}

TEST(Ellipsoid, Grs80QuarterMeridianAnd45Degrees) {
  define(2, 4);
  EXPECT_NEAR(arc(1, kPi / 2), 10001965.729, 0.5e-3);
  EXPECT_NEAR(arc(1, 45.0 / kRho), 4984944.378, 0.5e-3);
}

// The exact comparison of b requires GIBELLPAR to return the stored semi-minor axis.
TEST(Ellipsoid, Wgs72KeepsItsSemiMinorAxis) {
  define(3, 3);
  double a = 0, b = 0;
  int32_t ierr = -1;
  const int32_t nr = 3;
  GIBELLPAR(&nr, &a, &b, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(a, 6378135.0);
  EXPECT_EQ(b, 6356750.52);
}

// integrated_arc is given |phi| and its sign is restored here, so negative latitudes also test
// that the series arc is odd in phi.
TEST(Ellipsoid, SeriesAgreesWithIntegratedMeridianRadius) {
  for (int32_t iell = 1; iell <= 6; ++iell) {
    SCOPED_TRACE(iell);
    define(4, iell);
    const reg::Ellipsoid& e = reg::tm_ellipsoid(4);
    for (double deg : {-89.0, -45.0, 1.0, 30.0, 52.5, 75.0, 90.0}) {
      SCOPED_TRACE(deg);
      EXPECT_NEAR(arc(3, deg / kRho), (deg < 0 ? -1 : 1) * integrated_arc(e, std::fabs(deg) / kRho), 1e-5);
    }
  }
}

// With a equal to b, both eccentricities vanish and the arc coefficients reduce to 1, 0, ..., 0,
// so the arc is a*phi: 0.7 rad gives 4459700 m.
TEST(Ellipsoid, SphereGivesArcOfCircle) {
  const int32_t nr = 5, iell = -1, iabb = 1;
  const double a = 6371000, zero = 0;
  int32_t ierr = -1;
  DEFSYSENH(&nr, &iell, &iabb, &a, &a, &zero, &zero, &zero, &zero, &zero, &zero, &zero, &zero, &zero, &zero,
            &zero, &zero, &ierr);
  ASSERT_EQ(ierr, 0);
  const reg::Ellipsoid& e = reg::tm_ellipsoid(5);
  EXPECT_EQ(e.e2, 0.0);
  EXPECT_EQ(e.ep2, 0.0);
  EXPECT_EQ(e.arc[0], 1.0);
  for (int k = 1; k < 6; ++k) EXPECT_EQ(e.arc[k], 0.0);
  EXPECT_NEAR(arc(4, 0.7), 6371000 * 0.7, 1e-8);
}

// ELLPAR takes record index 5, which is system 6. Codes outside the built-in range 1..6 must leave
// every byte of the record as it was.
TEST(Ellipsoid, UnknownCodeLeavesRecord) {
  define(6, 2);
  const reg::Ellipsoid before = reg::tm_ellipsoid(6);
  for (int code : {0, 7, -2}) {
    reg::ELLPAR(5, code, 1, 1);
    EXPECT_EQ(std::memcmp(&before, &reg::tm_ellipsoid(6), sizeof before), 0) << code;
  }
}

// ISTELLI answers 0 for a defined ellipsoid and 1 otherwise, including system numbers outside
// 1..10.
TEST(Ellipsoid, IsDefinedFollowsTheRecord) {
  palvek_test::clear_tm_system(7);
  EXPECT_EQ(reg::ISTELLI(7), 1);
  const int32_t nr = 7, iell = 5;
  const double zero = 0;
  int32_t ierr = -1;
  DEFELL(&nr, &iell, &zero, &zero, &ierr);
  EXPECT_EQ(ierr, 1);  // DEFELL takes systems 1..3 only
  EXPECT_EQ(reg::ISTELLI(7), 1);
  define(7, 5);
  EXPECT_EQ(reg::ISTELLI(7), 0);
  EXPECT_EQ(reg::ISTELLI(0), 1);
  EXPECT_EQ(reg::ISTELLI(11), 1);
}

// Out-of-range numbers give ierr 1 and leave the outputs at their sentinels. A cleared system in
// range gives ierr 0 and writes zeros.
TEST(Ellipsoid, AxesAndRadiusOfASystem) {
  palvek_test::clear_tm_system(8);
  struct Case {
    int32_t nr;
    int32_t ierr;
    bool written;
  };
  for (const Case& c : {Case{0, 1, false}, Case{11, 1, false}, Case{8, 0, true}}) {
    SCOPED_TRACE(c.nr);
    double a = -5, b = -6, r = -7;
    int32_t ierr = -1;
    GIBELLPAR(&c.nr, &a, &b, &ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(a, c.written ? 0.0 : -5);
    EXPECT_EQ(b, c.written ? 0.0 : -6);
    const double phi = 50;
    ierr = -1;
    GEGRAD(&c.nr, &phi, &r, &ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(r, c.written ? 0.0 : -7);
  }
}

TEST(Ellipsoid, RadiiAtEquatorAndPole) {
  define(9, 1);
  const reg::Ellipsoid& e = reg::tm_ellipsoid(9);
  const int32_t nell = 8;
  double eta2, m, n, r;
  const double equator = 0, pole = kPi / 2;
  // At the equator, eta2 equals ep2, N equals a, and M equals c/(1+ep2)^1.5, which is b^2/a. At
  // the pole, M, N and the mean radius all equal c.
  ELLRAD(&nell, &equator, &eta2, &m, &n, &r);
  EXPECT_DOUBLE_EQ(eta2, e.ep2);
  EXPECT_NEAR(n, e.a, 1e-8);
  EXPECT_NEAR(m, e.c / std::pow(1 + e.ep2, 1.5), 1e-8);
  EXPECT_NEAR(m, e.b * e.b / e.a, 1e-8);  // meridian radius at the equator is b^2/a
  ELLRAD(&nell, &pole, &eta2, &m, &n, &r);
  EXPECT_NEAR(m, e.c, 1e-8);
  EXPECT_NEAR(n, e.c, 1e-8);
  EXPECT_NEAR(r, e.c, 1e-8);

  const int32_t nr = 9;
  for (double deg : {0.0, 33.3, 50.0, 89.0}) {
    double rg = 0;
    int32_t ierr = -1;
    // GEGRAD takes degrees and ELLRAD takes radians; the same point must give the identical
    // radius.
    GEGRAD(&nr, &deg, &rg, &ierr);
    const double rad = deg / kRho;
    ELLRAD(&nell, &rad, &eta2, &m, &n, &r);
    EXPECT_EQ(rg, r);
    EXPECT_NEAR(r, std::sqrt(m * n), 1e-7);  // Gaussian mean radius
  }
}

TEST(Ellipsoid, RecordIndexOutsideRangeGivesZeros) {
  define(1, 1);
  for (int32_t nell : {-1, 40, 1 << 30}) {
    SCOPED_TRACE(nell);
    double eta2 = 1, m = 1, n = 1, r = 1;
    const double phi = 0.5;
    ELLRAD(&nell, &phi, &eta2, &m, &n, &r);
    EXPECT_EQ(eta2, 0.0);
    EXPECT_EQ(m, 0.0);
    EXPECT_EQ(n, 0.0);
    EXPECT_EQ(r, 0.0);
  }
  // Indices 10 and 39 are accepted by ELLRAD's range but give a zero arc.
  for (int32_t nell : {-1, 10, 39}) EXPECT_EQ(arc(nell, 0.5), 0.0) << nell;  // arcs of TM records only
  EXPECT_EQ(arc(0, 0.0), 0.0);
}

TEST(Ellipsoid, ConformalHelpers) {
  define(2, 4);
  const reg::Ellipsoid& e = reg::tm_ellipsoid(2);
  // ELLRAL returns the first eccentricity, whose square must be e2, and the same N as ELLRAD.
  const auto en = reg::ELLRAL(e, 0.8);
  EXPECT_DOUBLE_EQ(en.e * en.e, e.e2);
  EXPECT_DOUBLE_EQ(en.N, reg::ELLRAD(e, 0.8).N);
  // On the sphere the conformal function is tan(pi/4 + phi/2); it is 1 at the equator and
  // odd in the sense U(-phi) = 1/U(phi).
  EXPECT_NEAR(reg::ALMCEQ(0.6, 0.0), std::tan(kPi / 4 + 0.3), 1e-15);
  EXPECT_DOUBLE_EQ(reg::ALMCEQ(0.0, en.e), 1.0);
  EXPECT_NEAR(reg::ALMCEQ(-0.7, en.e) * reg::ALMCEQ(0.7, en.e), 1.0, 1e-15);
  // ln U is the isometric latitude: its derivative is 1 / ((1 - e^2 sin^2) cos) * (1 - e^2).
  const double phi = 0.9, h = 1e-6;
  // Central difference with h = 1e-6 rad; its truncation error is far below the 1e-8 tolerance.
  const double d = (std::log(reg::ALMCEQ(phi + h, en.e)) - std::log(reg::ALMCEQ(phi - h, en.e))) / (2 * h);
  const double s = std::sin(phi);
  EXPECT_NEAR(d, (1 - e.e2) / ((1 - e.e2 * s * s) * std::cos(phi)), 1e-8);
}

}  // namespace
