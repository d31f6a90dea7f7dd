#include "projections/cassini/cassini.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "palvek.h"
#include "support/cassini.h"
#include "support/degrees.h"

namespace {

using palvek_test::CassiniUser;
using palvek_test::defsysprk;

using palvek_test::kRho;

struct Soldner {
  double y = -1, x = -1;
  int32_t ierr = -1;
};
Soldner gegprk(int32_t nr, double phi, double lam) {
  Soldner r;
  GEGPRK(&nr, &phi, &lam, &r.y, &r.x, &r.ierr);
  return r;
}

struct Geographic {
  double phi = -1, lam = -1;
  int32_t ierr = -1;
};
Geographic prkgeg(int32_t nr, double y, double x) {
  Geographic r;
  PRKGEG(&nr, &y, &x, &r.phi, &r.lam, &r.ierr);
  return r;
}

double dms(int d, int m, double s) { return d + (m + s / 60.0) / 60.0; }

// Bessel ellipsoid and its meridian arc by numerical integration (Simpson), independent of the
// library's series.
constexpr double kA = 6377397.155;
const double kB = kA * 0.9966572268183839;
const double kE2 = 1 - (kB * kB) / (kA * kA);
double meridian_radius(double phi) {
  const double s = std::sin(phi);
  return kA * (1 - kE2) / std::pow(1 - kE2 * s * s, 1.5);
}
double arc_between(double phi1, double phi2) {
  const int n = 2000;
  const double h = (phi2 - phi1) / n;
  double sum = 0;
  for (int i = 0; i <= n; ++i) sum += meridian_radius(phi1 + i * h) * (i == 0 || i == n ? 1 : (i % 2 ? 4 : 2));
  return sum * h / 3;
}

// Snyder's ellipsoidal Cassini series (Map Projections: A Working Manual, eqs. 13-5, 13-6),
// a second source for the forward formulas; it agrees with them to far below a millimetre
// within 100 km of the origin meridian.
void snyder_forward(double phi0, double lam0, double phi, double lam, double& y, double& x) {
  const double p = phi / kRho, l = (lam - lam0) / kRho;
  const double s = std::sin(p), c = std::cos(p);
  const double N = kA / std::sqrt(1 - kE2 * s * s);
  const double T = (s / c) * (s / c), C = kE2 / (1 - kE2) * c * c, A = l * c;
  y = N * (A - T * A * A * A / 6 - (8 - T + 8 * C) * T * std::pow(A, 5) / 120);
  x = arc_between(phi0 / kRho, p) + N * (s / c) * (A * A / 2 + (5 - T + 6 * C) * std::pow(A, 4) / 24);
}

TEST(Cassini, OriginAndOriginMeridian) {
  ASSERT_EQ(defsysprk(1, 88), 0);  // false offsets 40 000 / 10 000, no window
  const double phi0 = dms(52, 25, 7.1338), lam0 = dms(13, 37, 37.9332);
  int32_t one = 1;
  // The stored origin, so that the origin test uses the very same doubles.
  double stored_phi0 = palvek::cassini::cassini_system(one).phi0;
  double stored_lam0 = palvek::cassini::cassini_system(one).lam0;
  ASSERT_NEAR(stored_phi0, phi0, 1e-12);
  ASSERT_NEAR(stored_lam0, lam0, 1e-12);

  const Soldner o = gegprk(1, stored_phi0, stored_lam0);
  EXPECT_EQ(o.ierr, 0);
  EXPECT_EQ(o.y, 40000);
  EXPECT_EQ(o.x, 10000);

  for (double phi : {47.0, 52.0, 55.5, 60.0, -10.0}) {
    SCOPED_TRACE(phi);
    const Soldner m = gegprk(1, phi, stored_lam0);
    EXPECT_EQ(m.ierr, 0);
    EXPECT_EQ(m.y, 40000);
    EXPECT_NEAR(m.x, arc_between(phi0 / kRho, phi / kRho) + 10000, 1e-4);
  }

  const Geographic back = prkgeg(1, 40000, 10000);
  EXPECT_EQ(back.ierr, 0);
  EXPECT_EQ(back.lam, stored_lam0);
  EXPECT_NEAR(back.phi, stored_phi0, 1e-7 / 111000 * 10);  // footpoint tolerance 1e-7 m
}

TEST(Cassini, AgreesWithASecondSeries) {
  ASSERT_EQ(defsysprk(2, 18), 0);
  const double phi0 = palvek::cassini::cassini_system(2).phi0, lam0 = palvek::cassini::cassini_system(2).lam0;
  for (double dphi : {-0.85, -0.3, 0.0, 0.4, 0.85}) {
    for (double dlam : {-1.4, -0.7, 0.2, 1.0, 1.4}) {
      SCOPED_TRACE(testing::Message() << dphi << " " << dlam);
      double y, x;
      snyder_forward(phi0, lam0, phi0 + dphi, lam0 + dlam, y, x);
      const Soldner s = gegprk(2, phi0 + dphi, lam0 + dlam);
      EXPECT_EQ(s.ierr, 0);
      EXPECT_NEAR(s.y, y, 1e-3);
      EXPECT_NEAR(s.x, x, 1e-3);
    }
  }
}

TEST(Cassini, RoundTripOverABuiltInSystem) {
  ASSERT_EQ(defsysprk(3, 33), 0);
  const double phi0 = palvek::cassini::cassini_system(3).phi0, lam0 = palvek::cassini::cassini_system(3).lam0;
  // Grid of Soldner coordinates over the window, including negative y and x (the corners stay
  // a little inside, so that the millimetre of the round trip cannot leave the window).
  for (double y = -99990; y <= 99990; y += 12498.75) {
    for (double x = -99990; x <= 99990; x += 12498.75) {
      SCOPED_TRACE(testing::Message() << y << " " << x);
      const Geographic g = prkgeg(3, y, x);
      ASSERT_EQ(g.ierr, 0);
      EXPECT_EQ(std::signbit(g.lam - lam0), y < 0);
      const Soldner s = gegprk(3, g.phi, g.lam);
      ASSERT_EQ(s.ierr, 0);
      EXPECT_NEAR(s.y, y, 1e-3);
      EXPECT_NEAR(s.x, x, 1e-3);
    }
  }
  // And from geographic coordinates: back within a millimetre on the ground.
  for (double dphi = -0.8; dphi <= 0.8; dphi += 0.2) {
    for (double dlam = -1.3; dlam <= 1.3; dlam += 0.26) {
      const double phi = phi0 + dphi, lam = lam0 + dlam;
      SCOPED_TRACE(testing::Message() << phi << " " << lam);
      const Soldner s = gegprk(3, phi, lam);
      ASSERT_EQ(s.ierr, 0);
      const Geographic g = prkgeg(3, s.y, s.x);
      ASSERT_EQ(g.ierr, 0);
      EXPECT_NEAR((g.phi - phi) / kRho * 6.4e6, 0, 1e-3);
      EXPECT_NEAR((g.lam - lam) / kRho * 6.4e6 * std::cos(phi / kRho), 0, 1e-3);
    }
  }
}

TEST(Cassini, WindowOfTheBuiltInSystems) {
  ASSERT_EQ(defsysprk(4, 18), 0);   // window +-100 000 m
  ASSERT_EQ(defsysprk(5, 88), 0);   // same origin, offsets 40 000 / 10 000, no window
  // A point whose Soldner y is 100 000.01 m: found on the system without window.
  const Geographic p = prkgeg(5, 140000.01, 10000 + 5000);
  ASSERT_EQ(p.ierr, 0);
  const Soldner s = gegprk(4, p.phi, p.lam);
  EXPECT_EQ(s.ierr, 8);  // outside, and the coordinates are given all the same
  EXPECT_NEAR(s.y, 100000.01, 1e-3);
  EXPECT_NEAR(s.x, 5000, 1e-3);

  struct Case {
    const char* name;
    double y, x;
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"y beyond the upper bound", 100000.01, 0, 8},
      {"y below the lower bound", -100000.01, 0, 8},
      {"x beyond the upper bound", 0, 100000.01, 8},
      {"x below the lower bound", 0, -100000.01, 8},
      {"NaN is outside", std::numeric_limits<double>::quiet_NaN(), 0, 8},
      {"on the upper bounds", 100000, 100000, 0},
      {"on the lower bounds", -100000, -100000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Geographic g = prkgeg(4, c.y, c.x);
    EXPECT_EQ(g.ierr, c.ierr);
    if (c.ierr != 0) {
      EXPECT_EQ(g.phi, -1);
      EXPECT_EQ(g.lam, -1);
    }
  }
  // Far outside any built-in window, the system without window still converts.
  EXPECT_EQ(prkgeg(5, 900000, -700000).ierr, 0);
  EXPECT_EQ(gegprk(5, 40, 30).ierr, 0);
}

TEST(Cassini, BoundsOfTheWindowPassBothWays) {
  // The window of the built-in systems, with false offsets that put the origin on the corner
  // (100 000, -100 000): the origin and the points of the origin meridian then lie exactly on
  // the y bound, whatever the series give elsewhere.
  CassiniUser u;
  u.phi0 = 52;
  u.lam0 = 13;
  u.fe = 100000;
  u.fn = -100000;
  u.ymin = -100000;
  u.ymax = 100000;
  u.xmin = -100000;
  u.xmax = 100000;
  ASSERT_EQ(defsysprk(9, -1, u), 0);
  struct Case {
    const char* name;
    double phi, lam;
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"the origin: on both bounds", 52, 13, 0},
      {"on the origin meridian: on the y bound", 52.5, 13, 0},
      {"east of it: beyond the y bound", 52.5, 13.0001, 8},
      {"south of the origin: below the x bound", 51.9, 13, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Soldner s = gegprk(9, c.phi, c.lam);
    EXPECT_EQ(s.ierr, c.ierr);
    if (c.lam == 13) {
      EXPECT_EQ(s.y, 100000);
    }
    if (c.phi == 52) {
      EXPECT_EQ(s.x, -100000);
    }
  }
  const Geographic g = prkgeg(9, 100000, -100000);
  EXPECT_EQ(g.ierr, 0);
  EXPECT_EQ(g.lam, 13);
  EXPECT_NEAR(g.phi, 52, 1e-10);
  palvek_test::clear_cassini_system(9);
}

TEST(Cassini, UserWindowOnOneAxis) {
  CassiniUser u;
  u.phi0 = 50;
  u.lam0 = 10;
  u.fe = 500000;
  u.fn = 0;
  u.ymin = 400000;
  u.ymax = 600000;  // y window only
  u.xmin = 0;
  u.xmax = 1000;  // 1000 m apart: no x window
  ASSERT_EQ(defsysprk(6, -1, u), 0);
  EXPECT_EQ(gegprk(6, 50, 10).ierr, 0);
  EXPECT_EQ(gegprk(6, 20, 10).ierr, 0);  // x far south: no x window
  const Soldner far = gegprk(6, 50, 14);
  EXPECT_EQ(far.ierr, 8);
  EXPECT_GT(far.y, 600000);
  EXPECT_EQ(prkgeg(6, 399999, 0).ierr, 8);
  EXPECT_EQ(prkgeg(6, 400000, -3e6).ierr, 0);
}

TEST(Cassini, NoFootpointLatitude) {
  ASSERT_EQ(defsysprk(7, 88), 0);  // no window
  // Beside the values that are not finite, an x of 1e9 m: a unit in the last place of an arc of
  // that size is 1.2e-7 m, so the 1e-7 m tolerance asks for an exact hit of the arc, and the
  // bounded iteration gives up.
  for (double x : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity(), 1e9}) {
    SCOPED_TRACE(x);
    const Geographic g = prkgeg(7, 40000, x);
    EXPECT_EQ(g.ierr, 8);
    EXPECT_EQ(g.phi, -1);
    EXPECT_EQ(g.lam, -1);
  }
}

TEST(Cassini, PointAtAPole) {
  CassiniUser u;
  u.phi0 = 0;
  u.lam0 = 10;
  ASSERT_EQ(defsysprk(8, -1, u), 0);  // Bessel, no window
  // The arc of the quarter meridian: the footpoint is the pole.
  const Soldner pole = gegprk(8, 90, 10);
  ASSERT_EQ(pole.ierr, 0);
  EXPECT_NEAR(pole.x, 10000855.7644, 1e-3);  // Bessel quadrant
  const Geographic g = prkgeg(8, 0, pole.x);
  EXPECT_EQ(g.ierr, 0);
  EXPECT_NEAR(g.phi, 90, 1e-9);
}

TEST(Cassini, UndefinedSystemsWriteNothing) {
  palvek_test::clear_cassini_system(9);
  for (int32_t nr : {0, 9, 11}) {
    SCOPED_TRACE(nr);
    const Soldner s = gegprk(nr, 52, 13);
    EXPECT_EQ(s.ierr, 1);
    EXPECT_EQ(s.y, -1);
    EXPECT_EQ(s.x, -1);
    const Geographic g = prkgeg(nr, 0, 0);
    EXPECT_EQ(g.ierr, 1);
    EXPECT_EQ(g.phi, -1);
    EXPECT_EQ(g.lam, -1);
  }
}

}  // namespace
