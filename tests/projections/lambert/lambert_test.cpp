#include "projections/lambert/lambert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#ifdef PALVEK_TEST_PROJ
#include <proj.h>
#endif

#include "palvek.h"
#include "support/lambert.h"
#include "support/degrees.h"

namespace {

namespace lac = palvek::lambert;
namespace t = palvek_test::lambert;

using palvek_test::kRho;

// Point scale along the parallel on system NR's own ellipsoid.
double scale_along_parallel(int32_t nr, double phi, double lam) {
  const palvek::registry::Ellipsoid& ell = lac::lambert_ellipsoid(nr);
  return palvek_test::scale_along_parallel(GEGLAC, nr, phi, lam, ell.a, ell.b);
}

TEST(Lambert, OriginsMapToTheFalseOriginAndBack) {
  struct Case {
    const char* name;
    int32_t iproj;
    double phi0, lam0, fe, fn;
  };
  const double paris = 2.337229166666667;
  const std::vector<Case> cases = {
      {"ETRS89 Europe", 1, 52, 10, 4000000, 2800000},
      {"Belgian 1972", 2, 50.79936222222222, 4.367486666666666, 150000.01256, 165372.95628},
      {"Lambert I", 3, 49.5, paris, 600000, 200000},
      {"Lambert II", 4, 46.8, paris, 600000, 200000},
      {"Lambert II extended", 5, 46.8, paris, 600000, 2200000},
      {"Lambert III", 6, 44.1, paris, 600000, 200000},
      {"Lambert IV", 7, 42.165, paris, 234.358, 185861.369},
      {"Lambert-93", 8, 46.5, 3, 700000, 6600000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(t::define_builtin(1, c.iproj), 0);
    const t::Result g = t::to_grid(1, c.phi0, c.lam0);
    EXPECT_EQ(g.ierr, 0);
    EXPECT_NEAR(g.x, c.fe, 1e-3);
    EXPECT_NEAR(g.y, c.fn, 1e-3);
    const t::Result back = t::to_geographic(1, c.fe, c.fn);
    EXPECT_EQ(back.ierr, 0);
    EXPECT_NEAR(back.x, c.phi0, 1e-9);
    EXPECT_NEAR(back.y, c.lam0, 1e-9);
  }
}

struct Area {
  const char* name;
  int32_t iproj;  // built-in grid, or -1 for the cone below
  t::UserCone cone;
  double phi_min, phi_max, lam_min, lam_max;
};

t::UserCone southern_two_parallels() {
  t::UserCone u;
  u.par[0] = -18;
  u.par[1] = -36;
  u.phi0 = -27;
  u.lam0 = 134;
  u.fe = 1000000;
  u.fn = 10000000;
  return u;
}

t::UserCone southern_one_parallel() {
  t::UserCone u;
  u.iell = 2;
  u.parallels = 1;
  u.phi0 = -40;
  u.k0 = 0.9996;
  u.lam0 = -65;
  u.fe = 2000000;
  u.fn = 5000000;
  return u;
}

std::vector<Area> areas() {
  const t::UserCone none;
  return {
      {"ETRS89 Europe", 1, none, 27, 72, -30, 45},
      {"Belgian 1972", 2, none, 49.3, 51.7, 2.3, 6.6},
      {"Lambert I", 3, none, 48, 51.3, -5.5, 8.5},
      {"Lambert II", 4, none, 45.3, 48.2, -5.5, 8.5},
      {"Lambert II extended", 5, none, 41, 51.5, -5.5, 10},
      {"Lambert III", 6, none, 42.6, 45.6, -5.5, 8.5},
      {"Lambert IV", 7, none, 41.3, 43.1, 8.3, 9.7},
      {"Lambert-93", 8, none, 41, 51.5, -5.5, 10},
      {"southern cone, two parallels", -1, southern_two_parallels(), -45, -10, 112, 155},
      {"southern cone, one parallel", -1, southern_one_parallel(), -55, -22, -75, -53},
  };
}

void define(int32_t nr, const Area& a) {
  ASSERT_EQ(a.iproj > 0 ? t::define_builtin(nr, a.iproj) : t::define_user(nr, a.cone), 0);
}

TEST(Lambert, RoundTripsOverEachSystemsArea) {
  for (const Area& a : areas()) {
    SCOPED_TRACE(a.name);
    define(2, a);
    for (int i = 0; i <= 6; ++i) {
      for (int j = 0; j <= 6; ++j) {
        const double phi = a.phi_min + (a.phi_max - a.phi_min) * i / 6;
        const double lam = a.lam_min + (a.lam_max - a.lam_min) * j / 6;
        SCOPED_TRACE(testing::Message() << phi << " " << lam);
        const t::Result g = t::to_grid(2, phi, lam);
        ASSERT_EQ(g.ierr, 0);
        const t::Result back = t::to_geographic(2, g.x, g.y);
        ASSERT_EQ(back.ierr, 0);
        EXPECT_NEAR(back.x, phi, 1e-9);
        EXPECT_NEAR(back.y, lam, 1e-9);
      }
    }
  }
}

// Conformal: the point scale found by a finite difference along the parallel is the one
// LACMEM reports, and the cone's scale is true on its standard parallels and k0 on the
// single one.
TEST(Lambert, ScaleFactor) {
  struct Case {
    const char* name;
    int32_t iproj;
    t::UserCone cone;
    double phi, lam;
    double k;  // expected, or NaN where only the finite difference is known
  };
  const double nan = std::nan("");
  const t::UserCone none;
  const std::vector<Case> cases = {
      {"ETRS89 Europe on 35", 1, none, 35, 10, 1},
      {"ETRS89 Europe on 65", 1, none, 65, -20, 1},
      {"Lambert-93 on 44", 8, none, 44, 3, 1},
      {"Lambert-93 on 49", 8, none, 49, 7, 1},
      {"Lambert I at the origin", 3, none, 49.5, 2.337229166666667, 0.99987734},
      {"Lambert IV at the origin", 7, none, 42.165, 2.337229166666667, 0.99994471},
      {"ETRS89 Europe between the parallels", 1, none, 52, 30, nan},
      {"Lambert III north of its parallel", 6, none, 46, -4, nan},
      {"southern cone on -18", -1, southern_two_parallels(), -18, 120, 1},
      {"southern cone on -36", -1, southern_two_parallels(), -36, 150, 1},
      {"southern cone outside its parallels", -1, southern_two_parallels(), -44, 140, nan},
      {"southern one-parallel cone at the origin", -1, southern_one_parallel(), -40, -65, 0.9996},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.iproj > 0 ? t::define_builtin(3, c.iproj) : t::define_user(3, c.cone), 0);
    const t::Result g = t::to_grid(3, c.phi, c.lam);
    const t::Result m = t::convergence_and_scale(3, g.x, g.y);
    ASSERT_EQ(m.ierr, 0);
    EXPECT_NEAR(m.y, scale_along_parallel(3, c.phi, c.lam), 1e-8);
    if (!std::isnan(c.k)) {
      EXPECT_NEAR(m.y, c.k, 1e-10);
    }
  }
}

// Direction of grid north relative to the meridian, measured on the grid itself (east of the
// central meridian on a northern cone the meridian leans towards the apex, west of grid north).
double grid_convergence(int32_t nr, double phi, double lam) { return palvek_test::grid_convergence(GEGLAC, nr, phi, lam); }

// LACMEM's convergence is the angle between grid north and the meridian, as the grid shows it.
TEST(Lambert, ConvergenceIsTheAngleOfTheMeridianOnTheGrid) {
  t::UserCone one_parallel;  // one standard parallel, 46 N, about 10 E
  one_parallel.parallels = 1;
  one_parallel.phi0 = 46;
  one_parallel.lam0 = 10;
  t::UserCone own_ellipsoid;  // two parallels on the caller's axes (Clarke 1866)
  own_ellipsoid.iell = -1;
  own_ellipsoid.a = 6378206.4;
  own_ellipsoid.b = 6356583.8;
  own_ellipsoid.par[0] = 33;
  own_ellipsoid.par[1] = 45;
  own_ellipsoid.phi0 = 23;
  own_ellipsoid.lam0 = -96;
  struct Point {
    double phi, lam;
  };
  struct Case {
    Area area;
    std::vector<Point> points;  // beside a grid of points over the area
  };
  std::vector<Case> cases;
  for (const Area& a : areas()) cases.push_back({a, {}});
  cases[7].points = {{51, 9}};              // Lambert-93
  cases[0].points = {{40, -5}, {62, 25}};  // ETRS89 Europe
  cases.push_back({{"one parallel, 46 N", -1, one_parallel, 40, 65, -10, 30}, {{60, 20}}});
  cases.push_back({{"caller's ellipsoid", -1, own_ellipsoid, 20, 50, -125, -67}, {}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area.name);
    define(3, c.area);
    std::vector<Point> points = c.points;
    for (int i = 0; i <= 4; ++i) {
      for (int j = 0; j <= 4; ++j) {
        points.push_back({c.area.phi_min + (c.area.phi_max - c.area.phi_min) * i / 4,
                          c.area.lam_min + (c.area.lam_max - c.area.lam_min) * j / 4});
      }
    }
    for (const Point& p : points) {
      SCOPED_TRACE(testing::Message() << p.phi << " " << p.lam);
      const t::Result g = t::to_grid(3, p.phi, p.lam);
      const t::Result m = t::convergence_and_scale(3, g.x, g.y);
      ASSERT_EQ(m.ierr, 0);
      EXPECT_NEAR(m.x, grid_convergence(3, p.phi, p.lam), 1e-7);
    }
  }
}

// The same along a whole meridian, and zero on the central one; values of cones users know.
TEST(Lambert, ConvergenceOfKnownCones) {
  struct Case {
    const char* name;
    int32_t iproj;
    t::UserCone cone;
    double phi, lam, gamma;  // degrees
  };
  t::UserCone one_parallel;
  one_parallel.parallels = 1;
  one_parallel.phi0 = 46;
  one_parallel.lam0 = 10;
  const t::UserCone none;
  const std::vector<Case> cases = {
      {"Lambert-93, 6 deg east", 8, none, 51, 9, 4.35365},
      {"Lambert-93, 6 deg east, further south", 8, none, 42, 9, 4.35365},
      {"Lambert-93, central meridian", 8, none, 49, 3, 0},
      {"ETRS89 Europe, 15 deg west", 1, none, 40, -5, -11.63072},
      {"ETRS89 Europe, 15 deg east", 1, none, 62, 25, 11.63072},
      {"one parallel 46 N, 10 deg east", -1, one_parallel, 60, 20, 7.19340},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.iproj > 0 ? t::define_builtin(4, c.iproj) : t::define_user(4, c.cone), 0);
    const t::Result g = t::to_grid(4, c.phi, c.lam);
    const t::Result m = t::convergence_and_scale(4, g.x, g.y);
    ASSERT_EQ(m.ierr, 0);
    EXPECT_NEAR(m.x, c.gamma, 0.5e-5);
  }
}

// A cone south of the equator is the mirror image of the northern cone with the negated
// parallels: the same eastings, northings reflected about the false northing, and it comes
// back to the longitude it was given.
TEST(Lambert, SouthernConeMirrorsTheNorthernOne) {
  t::UserCone north;
  north.par[0] = 25;
  north.par[1] = 45;
  north.phi0 = 30;
  t::UserCone south = north;
  south.par[0] = -25;
  south.par[1] = -45;
  south.phi0 = -30;
  ASSERT_EQ(t::define_user(5, north), 0);
  ASSERT_EQ(t::define_user(6, south), 0);
  for (double phi : {20.0, 30.0, 47.5, 70.0}) {
    for (double dlam : {-40.0, -3.0, 0.0, 12.5, 60.0}) {
      const double lam = north.lam0 + dlam;
      SCOPED_TRACE(testing::Message() << phi << " " << lam);
      const t::Result n = t::to_grid(5, phi, lam), s = t::to_grid(6, -phi, lam);
      ASSERT_EQ(s.ierr, 0);
      EXPECT_NEAR(s.x, n.x, 1e-6);
      EXPECT_NEAR(s.y - north.fn, -(n.y - north.fn), 1e-6);
      const t::Result back = t::to_geographic(6, s.x, s.y);
      EXPECT_NEAR(back.x, -phi, 1e-9);
      EXPECT_NEAR(back.y, lam, 1e-9);
      const t::Result mn = t::convergence_and_scale(5, n.x, n.y), ms = t::convergence_and_scale(6, s.x, s.y);
      EXPECT_NEAR(ms.y, mn.y, 1e-12);
      EXPECT_NEAR(ms.x, -mn.x, 1e-9);
    }
  }
}

TEST(Lambert, ApexIsThePoleOnTheCentralMeridian) {
  struct Case {
    const char* name;
    t::UserCone cone;
    double pole;
  };
  t::UserCone one;
  one.parallels = 1;
  one.phi0 = 50;
  const std::vector<Case> cases = {
      {"northern two-parallel cone", t::UserCone{}, 90},
      {"northern one-parallel cone", one, 90},
      {"southern two-parallel cone", southern_two_parallels(), -90},
      {"southern one-parallel cone", southern_one_parallel(), -90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(t::define_user(7, c.cone), 0);
    const lac::LambertProjection& p = lac::lambert_projection(7);
    const t::Result back = t::to_geographic(7, p.Xs, p.Ys);
    EXPECT_EQ(back.ierr, 0);
    EXPECT_NEAR(back.x, c.pole, 1e-12);
    EXPECT_EQ(back.y, c.cone.lam0);
    // The pole of the apex projects onto the apex from every longitude.
    const t::Result g = t::to_grid(7, c.pole, c.cone.lam0 + 17);
    EXPECT_EQ(g.ierr, 0);
    EXPECT_EQ(g.x, p.Xs);
    EXPECT_EQ(g.y, p.Ys);
    // The scale of a cone (|n| < 1) is infinite at the apex, the convergence that of the
    // central meridian; towards the apex the scale grows without bound, and it is infinite
    // too where the latitude of a point so close to the apex rounds to the pole.
    const t::Result apex = t::convergence_and_scale(7, p.Xs, p.Ys);
    EXPECT_EQ(apex.ierr, 0);
    EXPECT_EQ(apex.x, 0);
    EXPECT_EQ(apex.y, HUGE_VAL);
    // Along the central meridian towards the apex, away from the far pole.
    const double toward = p.n > 0 ? -1 : 1;
    double previous = 1;
    for (double d : {100000.0, 1000.0, 10.0, 0.1, 0.001, 1e-6, 1e-9}) {
      SCOPED_TRACE(d);
      const t::Result m = t::convergence_and_scale(7, p.Xs, p.Ys + toward * d);
      EXPECT_EQ(m.ierr, 0);
      EXPECT_EQ(m.x, 0);
      EXPECT_GT(m.y, 1);
      if (std::isfinite(m.y)) {
        EXPECT_GT(m.y, previous);
      } else {
        // Infinite only where the latitude has rounded to the pole.
        const t::Result back = t::to_geographic(7, p.Xs, p.Ys + toward * d);
        EXPECT_EQ(std::fabs(back.x), 90);
      }
      EXPECT_GE(m.y, previous);
      previous = m.y;
    }
    EXPECT_EQ(previous, HUGE_VAL);
  }
}

// The pole on the apex's side is the apex, (FE, FN + r0) with r0 the radius of the origin's
// parallel, from every longitude, also on flat cones (small n), where the pole's latitude
// rounded to a double short of pi/2 would leave a radius K U^-n of up to thousands of
// kilometres. r0 in closed form, in extended precision: k0 nu0 / tan phi0 on one parallel,
// K U(phi0)^-n on two with n = ln(m2/m1) / ln(U1/U2), K = m1 U1^n / n, m = nu cos phi. The
// scale there is that of the apex: infinite on a cone, k0 on a polar plane.
TEST(Lambert, PoleOfTheApexIsTheApexAtEveryLongitude) {
  struct Case {
    const char* name;
    int32_t parallels;
    double phi1, phi2, phi0, k0;
  };
  const std::vector<Case> cases = {
      {"one parallel at 12 (n 0.208)", 1, 0, 0, 12, 1},
      {"parallels 0 and 10", 2, 0, 10, 5, 1},
      {"parallels -10 and 40", 2, -10, 40, 15, 1},
      {"one parallel at 20", 1, 0, 0, 20, 1},
      {"one parallel at 45", 1, 0, 0, 45, 1},
      {"one parallel at -12, a southern cone", 1, 0, 0, -12, 1},
      {"one parallel at 90, the polar plane", 1, 0, 0, 90, 0.994},
  };
  const long double a = 6378137, b = 6356752.314245179L;
  const long double e2 = 1 - (b * b) / (a * a), e = std::sqrt(e2);
  const long double pi = 3.141592653589793238462643383279502884L;
  auto rad = [&](double deg) { return deg * pi / 180; };
  auto nu = [&](long double phi) { return a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi)); };
  auto U = [&](long double phi) {
    return std::tan(pi / 4 + phi / 2) * std::pow((1 - e * std::sin(phi)) / (1 + e * std::sin(phi)), e / 2);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t::UserCone u;
    u.iell = -1;
    u.a = static_cast<double>(a);
    u.b = static_cast<double>(b);
    u.parallels = c.parallels;
    u.par[0] = c.phi1;
    u.par[1] = c.phi2;
    u.lam0 = 0;
    u.phi0 = c.phi0;
    u.fe = 0;
    u.fn = 0;
    u.k0 = c.k0;
    ASSERT_EQ(t::define_user(7, u), 0);
    long double r0 = 0;
    if (std::fabs(c.phi0) == 90) {
      r0 = 0;
    } else if (c.parallels == 1) {
      r0 = c.k0 * nu(rad(c.phi0)) / std::tan(rad(c.phi0));
    } else {
      const long double p1 = rad(c.phi1), p2 = rad(c.phi2);
      const long double m1 = nu(p1) * std::cos(p1), m2 = nu(p2) * std::cos(p2);
      const long double n = std::log(m2 / m1) / std::log(U(p1) / U(p2));
      r0 = m1 * std::pow(U(p1), n) / n * std::pow(U(rad(c.phi0)), -n);
    }
    const double pole = c.phi0 < 0 ? -90 : 90;
    const lac::LambertProjection& p = lac::lambert_projection(7);
    for (const double lam : {0.0, 90.0, 180.0, -45.0}) {
      SCOPED_TRACE(lam);
      const t::Result g = t::to_grid(7, pole, lam);
      ASSERT_EQ(g.ierr, 0);
      EXPECT_NEAR(g.x, 0, 1e-6);
      EXPECT_NEAR(g.y, static_cast<double>(r0), 1e-6);
      const t::Result m = t::convergence_and_scale(7, g.x, g.y);
      ASSERT_EQ(m.ierr, 0);
      EXPECT_EQ(m.x, 0);
      EXPECT_EQ(m.y, std::fabs(p.n) == 1 ? c.k0 : HUGE_VAL);
    }
  }
}

// One standard parallel at a pole: the polar stereographic plane with scale k0 at the pole,
// GRS 80, k0 0.994.
t::UserCone polar(double phi0) {
  t::UserCone u;
  u.parallels = 1;
  u.phi0 = phi0;
  u.k0 = 0.994;
  u.lam0 = 10;
  u.fe = 2000000;
  u.fn = 2000000;
  return u;
}

// The plane at a pole is the limit of the tangent cones whose standard parallel approaches
// it: the cone at 89.99999 gives the same point scale to 1e-6 from 60 degrees to the pole,
// and k0 at the pole itself (the apex, where the generic formula is 0 / 0).
TEST(Lambert, OneParallelAtAPoleIsTheLimitOfTheTangentCones) {
  for (double pole : {90.0, -90.0}) {
    SCOPED_TRACE(pole);
    const double side = pole / 90;
    ASSERT_EQ(t::define_user(7, polar(pole)), 0);
    ASSERT_EQ(t::define_user(8, polar(side * 89.99999)), 0);
    for (double phi : {60.0, 70.0, 80.0, 85.0, 89.0, 89.9, 89.999}) {
      for (double dlam : {0.0, 45.0, -135.0, 180.0}) {
        SCOPED_TRACE(testing::Message() << phi << " " << dlam);
        const t::Result g = t::to_grid(7, side * phi, 10 + dlam), near = t::to_grid(8, side * phi, 10 + dlam);
        ASSERT_EQ(g.ierr, 0);
        const t::Result m = t::convergence_and_scale(7, g.x, g.y);
        const t::Result near_m = t::convergence_and_scale(8, near.x, near.y);
        ASSERT_EQ(m.ierr, 0);
        EXPECT_NEAR(m.y, near_m.y, 1e-6);
        // The same point about the apex (the cone's origin, at FN, lies 1.1 m from its apex).
        const lac::LambertProjection& p = lac::lambert_projection(7);
        const lac::LambertProjection& near_p = lac::lambert_projection(8);
        EXPECT_NEAR(g.x - p.Xs, near.x - near_p.Xs, 0.01);
        EXPECT_NEAR(g.y - p.Ys, near.y - near_p.Ys, 0.01);
        // The polar plane turns longitudes into angles about the pole one to one.
        if (dlam != 180.0) {
          EXPECT_NEAR(m.x, side * dlam, 1e-9);
        }
      }
    }
    // 80 degrees from the equator the plane is 1.0016 times the ellipsoid, k0 at the pole.
    const t::Result g80 = t::to_grid(7, side * 80, 10);
    EXPECT_NEAR(t::convergence_and_scale(7, g80.x, g80.y).y, 1.0016, 1e-4);
    const t::Result at_pole = t::to_grid(7, pole, 33);
    EXPECT_NEAR(at_pole.x, 2000000, 1e-6);
    EXPECT_NEAR(at_pole.y, 2000000, 1e-6);
    const t::Result apex = t::convergence_and_scale(7, 2000000, 2000000);
    EXPECT_EQ(apex.ierr, 0);
    EXPECT_NEAR(apex.y, 0.994, 1e-15);
    EXPECT_EQ(apex.x, 0);
    // Near the apex the scale comes from the latitude, within 1e-9 of k0 one metre away.
    const t::Result one_metre = t::convergence_and_scale(7, 2000000, 2000000 - side);
    EXPECT_NEAR(one_metre.y, 0.994, 1e-9);
  }
}

// PROJ's polar stereographic projection (variant A: scale k0 at the pole) on the same axes.
TEST(Lambert, OneParallelAtAPoleIsPROJsPolarStereographic) {
#ifndef PALVEK_TEST_PROJ
  GTEST_SKIP() << "PROJ was not found when the tests were configured (libproj-dev)";
#else
  PJ_CONTEXT* ctx = proj_context_create();
  for (double pole : {90.0, -90.0}) {
    SCOPED_TRACE(pole);
    const t::UserCone u = polar(pole);
    ASSERT_EQ(t::define_user(7, u), 0);
    const palvek::registry::Ellipsoid& ell = lac::lambert_ellipsoid(7);
    char definition[256];
    std::snprintf(definition, sizeof definition,
                  "+proj=stere +lat_0=%.17g +lon_0=%.17g +k_0=%.17g +x_0=%.17g +y_0=%.17g +a=%.17g +b=%.17g",
                  u.phi0, u.lam0, u.k0, u.fe, u.fn, ell.a, ell.b);
    PJ* stere = proj_create(ctx, definition);
    ASSERT_NE(stere, nullptr) << definition;
    const double side = pole / 90;
    for (double phi = 60; phi <= 90; phi += 2.5) {
      for (double dlam : {0.0, 30.0, -75.0, 120.0, 180.0}) {
        SCOPED_TRACE(testing::Message() << side * phi << " " << dlam);
        const PJ_COORD want =
            proj_trans(stere, PJ_FWD, proj_coord(proj_torad(u.lam0 + dlam), proj_torad(side * phi), 0, 0));
        const t::Result g = t::to_grid(7, side * phi, u.lam0 + dlam);
        ASSERT_EQ(g.ierr, 0);
        EXPECT_NEAR(g.x, want.xy.x, 0.001);
        EXPECT_NEAR(g.y, want.xy.y, 0.001);
      }
    }
    proj_destroy(stere);
  }
  proj_context_destroy(ctx);
#endif
}

// LACMEM takes the convergence from the point's angle about the apex, so it is the principal
// value of n (lam - lam0) in (-180, 180]: beyond |lam - lam0| = 180 / |n| it wraps by 360.
TEST(Lambert, ConvergenceIsWithinHalfATurn) {
  t::UserCone u;  // 30 and 40 N: n about 0.58, 180 / n about 311
  ASSERT_EQ(t::define_user(7, u), 0);
  const t::Result one = t::to_grid(7, 50, u.lam0 + 1);
  const double n = t::convergence_and_scale(7, one.x, one.y).x;
  for (double dlam : {100.0, -250.0, 300.0, 305.0, 320.0, -320.0, 500.0}) {
    SCOPED_TRACE(dlam);
    double want = n * dlam;
    if (want > 180) want -= 360;
    if (want <= -180) want += 360;
    const t::Result g = t::to_grid(7, 50, u.lam0 + dlam);
    const t::Result m = t::convergence_and_scale(7, g.x, g.y);
    ASSERT_EQ(m.ierr, 0);
    EXPECT_NEAR(m.x, want, 1e-9);
    EXPECT_GT(m.x, -180);
    EXPECT_LE(m.x, 180);
  }
}

TEST(Lambert, PoleOppositeTheApexIsRefused) {
  struct Case {
    const char* name;
    t::UserCone cone;
    double phi;
  };
  const std::vector<Case> cases = {
      {"northern cone at the south pole", t::UserCone{}, -90},
      {"southern cone at the north pole", southern_two_parallels(), 90},
      {"southern one-parallel cone at the north pole", southern_one_parallel(), 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(t::define_user(8, c.cone), 0);
    const t::Result g = t::to_grid(8, c.phi, c.cone.lam0);
    EXPECT_EQ(g.ierr, 8);
    EXPECT_EQ(g.x, t::kUntouched);
    EXPECT_EQ(g.y, t::kUntouched);
    // A whisker away from it the parallel is a finite circle.
    const t::Result near = t::to_grid(8, c.phi * (1 - 1e-9), c.cone.lam0);
    EXPECT_EQ(near.ierr, 0);
    EXPECT_TRUE(std::isfinite(near.x) && std::isfinite(near.y));
  }
}

TEST(Lambert, LongitudeIsNotReduced) {
  ASSERT_EQ(t::define_builtin(9, 8), 0);
  const t::Result a = t::to_grid(9, 46.5, 3), b = t::to_grid(9, 46.5, 363);
  ASSERT_EQ(b.ierr, 0);
  // 360 deg of longitude turn the point by 360 n deg about the apex: it stays on its parallel
  // but off the central meridian.
  const lac::LambertProjection& p = lac::lambert_projection(9);
  EXPECT_NEAR(std::hypot(b.x - p.Xs, b.y - p.Ys), std::hypot(a.x - p.Xs, a.y - p.Ys), 1e-6);
  EXPECT_GT(std::fabs(b.x - a.x), 1e6);
}

TEST(Lambert, Window) {
  // A user cone like Lambert-93 with a window around its origin.
  t::UserCone u;
  u.par[0] = 44;
  u.par[1] = 49;
  u.phi0 = 46.5;
  u.lam0 = 3;
  u.fe = 700000;
  u.fn = 6600000;
  u.emin = 600000;
  u.emax = 800000;
  u.nmin = 6500000;
  u.nmax = 6700000;
  ASSERT_EQ(t::define_user(10, u), 0);
  t::UserCone open = u;
  open.emin = open.emax = open.nmin = open.nmax = 0;
  ASSERT_EQ(t::define_user(1, open), 0);

  // Forward: outside gives 8 with the coordinates all the same.
  const t::Result far = t::to_grid(10, 49, 7), want = t::to_grid(1, 49, 7);
  EXPECT_EQ(far.ierr, 8);
  EXPECT_EQ(far.x, want.x);
  EXPECT_EQ(far.y, want.y);
  EXPECT_EQ(want.ierr, 0);
  EXPECT_EQ(t::to_grid(10, 46.5, 3).ierr, 0);

  struct Case {
    const char* name;
    double e, n;
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"inside", 700000, 6600000, 0},
      {"on the lowest easting", 600000, 6600000, 0},
      {"on the highest northing", 700000, 6700000, 0},
      {"west of it", 599999.999, 6600000, 8},
      {"east of it", 800000.001, 6600000, 8},
      {"south of it", 700000, 6499999.999, 8},
      {"north of it", 700000, 6700000.001, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const t::Result g = t::to_geographic(10, c.e, c.n);
    const t::Result m = t::convergence_and_scale(10, c.e, c.n);
    EXPECT_EQ(g.ierr, c.ierr);
    EXPECT_EQ(m.ierr, c.ierr);
    if (c.ierr != 0) {
      EXPECT_EQ(g.x, t::kUntouched);
      EXPECT_EQ(g.y, t::kUntouched);
      EXPECT_EQ(m.x, t::kUntouched);
      EXPECT_EQ(m.y, t::kUntouched);
    }
  }
}

TEST(Lambert, WindowNarrowerThan1000MetresIsNotTested) {
  for (const palvek_test::WindowWidth& c : palvek_test::kWindowWidths) {
    SCOPED_TRACE(c.name);
    t::UserCone u;
    u.emin = 0;
    u.emax = c.width;
    u.nmin = 0;
    u.nmax = c.width;
    ASSERT_EQ(t::define_user(2, u), 0);
    EXPECT_EQ(t::to_grid(2, 35, 10).ierr, c.ierr);
    EXPECT_EQ(t::to_geographic(2, 500000, 1000000).ierr, c.ierr);
    EXPECT_EQ(t::convergence_and_scale(2, 500000, 1000000).ierr, c.ierr);
  }
}

TEST(Lambert, SystemNotDefined) {
  t::clear_system(4);
  for (int32_t nr : {0, 11, 4}) {
    SCOPED_TRACE(nr);
    for (const t::Result& r : {t::to_grid(nr, 46.5, 3), t::to_geographic(nr, 700000, 6600000),
                               t::convergence_and_scale(nr, 700000, 6600000)}) {
      EXPECT_EQ(r.ierr, 1);
      EXPECT_EQ(r.x, t::kUntouched);
      EXPECT_EQ(r.y, t::kUntouched);
    }
  }
}

}  // namespace
