#include "projections/stereographic/stereographic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#ifdef PALVEK_TEST_PROJ
#include <proj.h>
#endif

#include "palvek.h"
#include "support/stereographic.h"
#include "support/degrees.h"

namespace {

namespace nls = palvek::stereographic;
namespace t = palvek_test::stereographic;

using palvek_test::kRho;

// The Amersfoort origin of the Dutch grid in decimal degrees, by the exported degree
// conversion.
struct Origin {
  double phi, lam;
};
Origin amersfoort() {
  Origin o{0, 0};
  int32_t igb = 52, imb = 9, igl = 5, iml = 23, mode = 1, ivb = 1, ivl = 1;
  double sb = 22.178, sl = 15.5;
  GEODIM(&o.phi, &o.lam, &igb, &imb, &sb, &igl, &iml, &sl, &mode, &ivb, &ivl);
  return o;
}

// The systems the tests run on. Ellipsoid code 0 stands for the built-in Dutch grid.
t::UserOrigin dutch_grid() {
  t::UserOrigin u;
  u.iell = 0;
  return u;
}
t::UserOrigin dutch_origin_without_window() {
  const Origin o = amersfoort();
  t::UserOrigin u;
  u.phi0 = o.phi;
  u.lam0 = o.lam;
  u.k0 = 0.9999079;
  return u;
}
t::UserOrigin southern_origin() {
  t::UserOrigin u;
  u.iell = 4;
  u.phi0 = -33.5;
  u.lam0 = 18.5;
  u.k0 = 0.9998;
  return u;
}
t::UserOrigin equatorial_origin(int32_t iell, double lam0) {
  t::UserOrigin u;
  u.iell = iell;
  u.phi0 = 0;
  u.lam0 = lam0;
  u.k0 = 1;
  return u;
}
void define(int32_t nr, const t::UserOrigin& u) {
  ASSERT_EQ(u.iell == 0 ? t::define_builtin(nr) : t::define_user(nr, u), 0);
}

// Point scale by finite differences along the parallel and along the meridian, over radii of
// curvature computed here from the axes. A conformal map has the same scale in both.
struct Scales {
  double parallel, meridian;
};
Scales scales(int32_t nr, double phi, double lam) {
  const double h = 1e-5;
  const palvek::registry::Ellipsoid& ell = nls::stereographic_ellipsoid(nr);
  const double e2 = 1 - (ell.b * ell.b) / (ell.a * ell.a);
  const double s = std::sin(phi / kRho);
  const double w2 = 1 - e2 * s * s;
  const double N = ell.a / std::sqrt(w2), M = ell.a * (1 - e2) / (w2 * std::sqrt(w2));
  const t::Result w = t::to_grid(nr, phi, lam - h), e = t::to_grid(nr, phi, lam + h);
  const t::Result so = t::to_grid(nr, phi - h, lam), no = t::to_grid(nr, phi + h, lam);
  return {std::hypot(e.x - w.x, e.y - w.y) / (N * std::cos(phi / kRho) * 2 * h / kRho),
          std::hypot(no.x - so.x, no.y - so.y) / (M * 2 * h / kRho)};
}

TEST(Stereographic, DutchGridOriginAndBack) {
  ASSERT_EQ(t::define_builtin(1), 0);
  const Origin o = amersfoort();
  EXPECT_NEAR(o.phi, 52.1561605556, 0.5e-10);
  EXPECT_NEAR(o.lam, 5.3876388889, 0.5e-10);
  const t::Result g = t::to_grid(1, o.phi, o.lam);
  EXPECT_EQ(g.ierr, 0);
  EXPECT_NEAR(g.x, 155000, 1e-3);
  EXPECT_NEAR(g.y, 463000, 1e-3);
  // Exactly at the false origin the azimuth is undefined and the origin itself comes back.
  const t::Result back = t::to_geographic(1, 155000, 463000);
  EXPECT_EQ(back.ierr, 0);
  EXPECT_NEAR(back.x, o.phi, 1e-10);
  EXPECT_EQ(back.y, o.lam);
  EXPECT_EQ(nls::stereographic_ellipsoid(1).a, 6377397.155);  // Bessel 1841
  const int32_t one = 1;
  EXPECT_EQ(ISTSYSNLS(&one), 0);
}

// Within 1e-5 m of the false origin the azimuth is not formed from the tiny offsets: the
// point is taken on the origin's meridian, whose longitude comes back exactly, and its
// latitude lies within 1e-5 m (some 1e-10 degree) of the origin's.
TEST(Stereographic, PointsBesideTheFalseOriginLieOnTheOriginMeridian) {
  struct Offset {
    double de, dn;
  };
  const std::vector<Offset> offsets = {{5e-6, 0}, {-5e-6, 0}, {7e-6, -6e-6}, {-3e-6, 9e-6}};
  const std::vector<std::pair<const char*, t::UserOrigin>> systems = {
      {"Dutch grid", dutch_grid()}, {"southern origin", southern_origin()}};
  for (const auto& [name, u] : systems) {
    SCOPED_TRACE(name);
    define(6, u);
    const nls::StereographicProjection& p = nls::stereographic_projection(6);
    const t::Result origin = t::to_geographic(6, p.fe, p.fn);
    ASSERT_EQ(origin.ierr, 0);
    for (const Offset& o : offsets) {
      SCOPED_TRACE(testing::Message() << o.de << " " << o.dn);
      const t::Result g = t::to_geographic(6, p.fe + o.de, p.fn + o.dn);
      ASSERT_EQ(g.ierr, 0);
      EXPECT_EQ(g.y, p.lam0);
      EXPECT_NEAR(g.x, origin.x, 1e-9);
    }
  }
}

TEST(Stereographic, ConformalWithScaleK0AtTheOrigin) {
  struct Case {
    const char* name;
    t::UserOrigin u;  // iell 0 for the built-in grid
    double phi, lam;
    double k;  // expected scale, or NaN where only conformality is checked
  };
  const double nan = std::nan("");
  const Origin o = amersfoort();
  const t::UserOrigin builtin = dutch_grid(), south = southern_origin(), equator = equatorial_origin(2, -60);
  const std::vector<Case> cases = {
      {"Dutch grid at its origin", builtin, o.phi, o.lam, 0.9999079},
      {"Dutch grid in Groningen", builtin, 53.2, 6.6, nan},
      {"Dutch grid in Zeeland", builtin, 51.4, 3.6, nan},
      {"southern origin", south, -33.5, 18.5, 0.9998},
      {"southern origin, 10 degrees away", south, -25, 26, nan},
      {"equatorial origin", equator, 0, -60, 1},
      {"equatorial origin, 20 degrees away", equator, 12, -45, nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    define(2, c.u);
    const Scales k = scales(2, c.phi, c.lam);
    EXPECT_NEAR(k.parallel, k.meridian, 1e-8);
    if (!std::isnan(c.k)) {
      EXPECT_NEAR(k.parallel, c.k, 1e-8);
    }
  }
}

struct Area {
  const char* name;
  t::UserOrigin u;  // iell 0 for the built-in grid
  double phi_min, phi_max, lam_min, lam_max;
};

TEST(Stereographic, RoundTrips) {
  const std::vector<Area> areas = {
      {"Dutch grid", dutch_grid(), 50.5, 53.8, 3, 7.5},
      {"southern origin", southern_origin(), -36, -22, 16, 33},
      {"equatorial origin", equatorial_origin(3, 100), -20, 20, 80, 120},
      // The whole sphere except the point opposite the origin: sphere longitudes beyond 90 deg
      // from the origin come back on their own side.
      {"Dutch origin, far away", dutch_origin_without_window(), -80, 85, -170, 179},
  };
  for (const Area& a : areas) {
    SCOPED_TRACE(a.name);
    define(3, a.u);
    for (int i = 0; i <= 8; ++i) {
      for (int j = 0; j <= 8; ++j) {
        const double phi = a.phi_min + (a.phi_max - a.phi_min) * i / 8;
        const double lam = a.lam_min + (a.lam_max - a.lam_min) * j / 8;
        SCOPED_TRACE(testing::Message() << phi << " " << lam);
        const t::Result g = t::to_grid(3, phi, lam);
        ASSERT_EQ(g.ierr, a.u.iell == 0 && (g.x > 500000 || g.x < -200000 || g.y > 1100000 || g.y < -200000) ? 8 : 0);
        if (g.ierr != 0) continue;
        const t::Result back = t::to_geographic(3, g.x, g.y);
        ASSERT_EQ(back.ierr, 0);
        EXPECT_NEAR(back.x, phi, 1e-9);
        EXPECT_NEAR(back.y, lam, 1e-9);
      }
    }
  }
}

// On a sphere the double projection is the plain stereographic projection: a point at
// spherical distance psi and azimuth alpha from the origin lies 2 R k0 tan(psi/2) from the
// false origin in direction alpha.
TEST(Stereographic, SphereIsThePlainStereographicProjection) {
  t::UserOrigin u;
  u.iell = -1;
  u.a = u.b = 6371000;
  u.phi0 = 40;
  u.lam0 = 10;
  u.k0 = 0.9995;
  u.fe = 1000;
  u.fn = 2000;
  ASSERT_EQ(t::define_user(4, u), 0);
  struct Point {
    double phi, lam;
  };
  for (const Point& p : {Point{40, 10.5}, Point{-10, 60}, Point{10, 160}, Point{-30, -100}, Point{75, -150},
                         Point{-70, 170}, Point{89, 10}, Point{0, -80}}) {
    SCOPED_TRACE(testing::Message() << p.phi << " " << p.lam);
    const double f0 = u.phi0 / kRho, f = p.phi / kRho, dl = (p.lam - u.lam0) / kRho;
    const double psi = std::acos(std::sin(f0) * std::sin(f) + std::cos(f0) * std::cos(f) * std::cos(dl));
    const double alpha = std::atan2(std::sin(dl) * std::cos(f), std::cos(f0) * std::sin(f) - std::sin(f0) * std::cos(f) * std::cos(dl));
    const double rho = 2 * u.a * u.k0 * std::tan(psi / 2);
    const double tol = 1e-6 + 1e-12 * rho;
    const t::Result g = t::to_grid(4, p.phi, p.lam);
    ASSERT_EQ(g.ierr, 0);
    EXPECT_NEAR(g.x, u.fe + rho * std::sin(alpha), tol);
    EXPECT_NEAR(g.y, u.fn + rho * std::cos(alpha), tol);
    const t::Result back = t::to_geographic(4, g.x, g.y);
    EXPECT_NEAR(back.x, p.phi, 1e-9);
    EXPECT_NEAR(back.y, p.lam, 1e-9);
  }
}

// On the origin meridian the sphere latitude of a pole is B0 + psi = +-90 deg, and its sine
// formed from rounded terms falls just beyond +-1 for some origins: a sweep of origins over all
// latitudes and the built-in ellipsoids meets such cases. The latitude comes from the axial
// component against the equatorial one, which stays well conditioned there: the pole comes
// back to the accuracy of the round trip everywhere else.
TEST(Stereographic, PolesComeBackFromEveryOrigin) {
  for (int i = 1; i < 2000; ++i) {
    t::UserOrigin u;
    u.iell = i % 6 + 1;
    u.phi0 = -89 + i * 0.0891;
    u.lam0 = 7;
    u.fe = 1000;
    u.fn = 2000;
    u.k0 = 1;
    SCOPED_TRACE(testing::Message() << u.iell << " " << u.phi0);
    ASSERT_EQ(t::define_user(5, u), 0);
    for (double pole : {90.0, -90.0}) {
      SCOPED_TRACE(pole);
      const t::Result g = t::to_grid(5, pole, u.lam0);
      ASSERT_EQ(g.ierr, 0);
      ASSERT_NEAR(g.x, u.fe, 1e-6);  // on the origin's meridian
      const t::Result back = t::to_geographic(5, g.x, g.y);
      ASSERT_EQ(back.ierr, 0);
      ASSERT_NEAR(back.x, pole, 1e-9);
    }
  }
}

// Next to a pole the round trip holds as well as elsewhere: the latitude within 1e-9 degree, and
// the longitude within the angle that moves the point by 1e-9 degree of arc (the meridians meet
// at the pole, where the longitude has no meaning). Origins: the Dutch one as a caller's system
// without a window, one a tenth of a degree from the north pole and its mirror in the south.
TEST(Stereographic, RoundTripNextToThePoles) {
  t::UserOrigin north = dutch_origin_without_window(), south = north;
  north.phi0 = 89.9;
  south.phi0 = -89.9;
  struct Set {
    const char* name;
    t::UserOrigin u;
  };
  const std::vector<Set> sets = {{"Dutch origin", dutch_origin_without_window()},
                                 {"origin at 89.9 N", north},
                                 {"origin at 89.9 S", south}};
  for (const Set& set : sets) {
    SCOPED_TRACE(set.name);
    define(3, set.u);
    for (double hemisphere : {1.0, -1.0}) {
      for (double gap : {1e-1, 1e-3, 1e-5, 1e-6, 1e-7, 0.0}) {
        const double phi = hemisphere * (90.0 - gap);
        for (double lam : {set.u.lam0, set.u.lam0 + 37.5, set.u.lam0 - 120.0, set.u.lam0 + 179.0}) {
          SCOPED_TRACE(testing::Message() << phi << " " << lam);
          const t::Result g = t::to_grid(3, phi, lam);
          ASSERT_EQ(g.ierr, 0);
          const t::Result back = t::to_geographic(3, g.x, g.y);
          ASSERT_EQ(back.ierr, 0);
          EXPECT_NEAR(back.x, phi, 1e-9);
          if (gap == 0.0) continue;
          const double dlam = std::remainder(back.y - lam, 360.0);
          EXPECT_LE(std::fabs(dlam) * std::cos(phi / kRho), 1e-9);
        }
      }
    }
  }
}

// A definition on the equator takes the limit of n there and gives the same map as an origin
// a hair north of it.
TEST(Stereographic, EquatorialOriginIsTheLimitOfNearbyOrigins) {
  t::UserOrigin on, near;
  on.iell = near.iell = 4;
  on.phi0 = 0;
  near.phi0 = 1e-12;
  on.lam0 = near.lam0 = 30;
  on.k0 = near.k0 = 0.9999;
  on.fe = near.fe = 0;
  on.fn = near.fn = 0;
  ASSERT_EQ(t::define_user(7, on), 0);
  ASSERT_EQ(t::define_user(8, near), 0);
  const double n = nls::stereographic_projection(7).n;
  EXPECT_TRUE(std::isfinite(n));
  EXPECT_NEAR(n, nls::stereographic_projection(8).n, 1e-15);
  struct Point {
    double phi, lam;
  };
  for (const Point& p : {Point{0, 30}, Point{10, 40}, Point{-25, 5}, Point{60, 100}}) {
    SCOPED_TRACE(testing::Message() << p.phi << " " << p.lam);
    const t::Result a = t::to_grid(7, p.phi, p.lam), b = t::to_grid(8, p.phi, p.lam);
    ASSERT_EQ(a.ierr, 0);
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
  }
}

// Origins at the poles. Row of the issue's user: WGS 84 given by its axes with k0 1, and the
// Bessel ellipsoid with k0 0.994 and a false origin.
t::UserOrigin polar_origin(double pole, int32_t iell) {
  t::UserOrigin u;
  u.iell = iell;
  u.phi0 = pole;
  if (iell == -1) {
    u.a = 6378137;
    u.b = 6356752.314245179;
    u.lam0 = 0;
    u.fe = u.fn = 0;
    u.k0 = 1;
  } else {
    u.lam0 = 10;
    u.fe = 2000000;
    u.fn = 2000000;
    u.k0 = 0.994;
  }
  return u;
}

// A south-polar origin: the south-polar stereographic projection, (0, 1119669.152) for 80 S on
// the origin meridian of WGS 84 with k0 1, the origin at the pole and the pole back from it.
TEST(Stereographic, SouthPolarOriginAsTheIssueGivesIt) {
  ASSERT_EQ(t::define_user(2, polar_origin(-90, -1)), 0);
  const int32_t two = 2;
  EXPECT_EQ(ISTSYSNLS(&two), 0);
  const t::Result g = t::to_grid(2, -80, 0);
  EXPECT_EQ(g.ierr, 0);
  EXPECT_NEAR(g.x, 0, 1e-3);
  EXPECT_NEAR(g.y, 1119669.152, 1e-3);
  const t::Result pole = t::to_grid(2, -90, 0);
  EXPECT_EQ(pole.ierr, 0);
  EXPECT_NEAR(pole.x, 0, 1e-6);
  EXPECT_NEAR(pole.y, 0, 1e-6);
  const t::Result back = t::to_geographic(2, 0, 0);
  EXPECT_EQ(back.ierr, 0);
  EXPECT_NEAR(back.x, -90, 1e-9);
}

// The south-polar system is the mirror image of the north-polar one on the same ellipsoid and
// scale: latitudes and northings change sign, to the last bit (with a false northing of 0,
// which adds no rounding of its own).
TEST(Stereographic, SouthPolarSystemMirrorsTheNorthPolarOne) {
  for (const int32_t iell : {-1, 1}) {
    SCOPED_TRACE(iell);
    t::UserOrigin north = polar_origin(90, iell), south = polar_origin(-90, iell);
    north.fn = south.fn = 0;
    ASSERT_EQ(t::define_user(3, north), 0);
    ASSERT_EQ(t::define_user(4, south), 0);
    for (double phi = 40; phi <= 90; phi += 2.5) {
      for (const double lam : {-170.0, -45.0, 0.0, 10.0, 33.3, 180.0}) {
        SCOPED_TRACE(testing::Message() << phi << " " << lam);
        const t::Result n = t::to_grid(3, phi, lam), s = t::to_grid(4, -phi, lam);
        ASSERT_EQ(s.ierr, 0);
        EXPECT_EQ(s.x, n.x);
        EXPECT_EQ(s.y, -n.y);
        const t::Result nb = t::to_geographic(3, n.x, n.y), sb = t::to_geographic(4, s.x, s.y);
        ASSERT_EQ(sb.ierr, 0);
        EXPECT_EQ(sb.x, -nb.x);
        EXPECT_EQ(sb.y, nb.y);
      }
    }
  }
}

// PROJ's polar stereographic projection (variant A: scale k0 at the pole) on the same axes,
// for origins at either pole: within a millimetre, and the round trip within 1e-9 degree (the
// longitude within the angle that moves the point by 1e-9 degree of arc).
TEST(Stereographic, PolarOriginIsPROJsPolarStereographic) {
#ifndef PALVEK_TEST_PROJ
  GTEST_SKIP() << "PROJ was not found when the tests were configured (libproj-dev)";
#else
  PJ_CONTEXT* ctx = proj_context_create();
  for (const int32_t iell : {-1, 1}) {
    for (const double pole : {-90.0, 90.0}) {
      SCOPED_TRACE(testing::Message() << iell << " " << pole);
      const t::UserOrigin u = polar_origin(pole, iell);
      ASSERT_EQ(t::define_user(2, u), 0);
      const palvek::registry::Ellipsoid& ell = nls::stereographic_ellipsoid(2);
      char definition[256];
      std::snprintf(definition, sizeof definition,
                    "+proj=stere +lat_0=%.17g +lon_0=%.17g +k_0=%.17g +x_0=%.17g +y_0=%.17g +a=%.17g +b=%.17g", pole,
                    u.lam0, u.k0, u.fe, u.fn, ell.a, ell.b);
      PJ* stere = proj_create(ctx, definition);
      ASSERT_NE(stere, nullptr) << definition;
      const double side = pole / 90;
      for (double phi = 50; phi <= 90; phi += 2.5) {
        for (const double dlam : {0.0, 30.0, -75.0, 120.0, 180.0, -180.0}) {
          SCOPED_TRACE(testing::Message() << side * phi << " " << dlam);
          const PJ_COORD want =
              proj_trans(stere, PJ_FWD, proj_coord(proj_torad(u.lam0 + dlam), proj_torad(side * phi), 0, 0));
          const t::Result g = t::to_grid(2, side * phi, u.lam0 + dlam);
          ASSERT_EQ(g.ierr, 0);
          EXPECT_NEAR(g.x, want.xy.x, 0.001);
          EXPECT_NEAR(g.y, want.xy.y, 0.001);
          const t::Result back = t::to_geographic(2, g.x, g.y);
          ASSERT_EQ(back.ierr, 0);
          EXPECT_NEAR(back.x, side * phi, 1e-9);
          if (phi == 90) continue;
          const double miss = std::remainder(back.y - (u.lam0 + dlam), 360.0);
          EXPECT_LE(std::fabs(miss) * std::cos(phi / kRho), 1e-9);
        }
      }
      proj_destroy(stere);
    }
  }
  proj_context_destroy(ctx);
#endif
}

TEST(Stereographic, DutchWindow) {
  ASSERT_EQ(t::define_builtin(9), 0);
  ASSERT_EQ(t::define_user(10, dutch_origin_without_window()), 0);

  // Forward: a point east of the window comes back with 8 and its coordinates.
  const t::Result far = t::to_grid(9, 52, 10.6), want = t::to_grid(10, 52, 10.6);
  EXPECT_EQ(want.ierr, 0);
  EXPECT_GT(want.x, 500000);
  EXPECT_EQ(far.ierr, 8);
  EXPECT_EQ(far.x, want.x);
  EXPECT_EQ(far.y, want.y);

  struct Case {
    const char* name;
    double e, n;
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"inside", 155000, 463000, 0},
      {"on the lowest easting", -200000, 463000, 0},
      {"on the highest easting", 500000, 463000, 0},
      {"on the highest northing", 155000, 1100000, 0},
      {"east of it", 500000.5, 463000, 8},
      {"west of it", -200000.5, 463000, 8},
      {"south of it", 155000, -200000.5, 8},
      {"north of it", 155000, 1100000.5, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const t::Result g = t::to_geographic(9, c.e, c.n);
    EXPECT_EQ(g.ierr, c.ierr);
    if (c.ierr != 0) {
      EXPECT_EQ(g.x, t::kUntouched);
      EXPECT_EQ(g.y, t::kUntouched);
    }
  }
  // Without a window nothing fails, however far the point.
  EXPECT_EQ(t::to_grid(10, -60, 120).ierr, 0);
  EXPECT_EQ(t::to_geographic(10, -3e7, 4e7).ierr, 0);
}

TEST(Stereographic, WindowNarrowerThan1000MetresIsNotTested) {
  for (const palvek_test::WindowWidth& c : palvek_test::kWindowWidths) {
    SCOPED_TRACE(c.name);
    t::UserOrigin u;
    u.emax = c.width;
    u.nmax = c.width;
    ASSERT_EQ(t::define_user(1, u), 0);
    EXPECT_EQ(t::to_grid(1, 52, 5).ierr, c.ierr);
    EXPECT_EQ(t::to_geographic(1, 155000, 463000).ierr, c.ierr);
  }
}

TEST(Stereographic, RefusedDefinitionsChangeNothing) {
  ASSERT_EQ(t::define_builtin(1), 0);
  ASSERT_EQ(t::define_user(2, t::UserOrigin{}), 0);
  auto user = [](int32_t nr, std::function<void(t::UserOrigin&)> change, int32_t iproj = -1) {
    t::UserOrigin u;
    change(u);
    return t::define_user(nr, u, iproj);
  };
  auto same = [](t::UserOrigin&) {};
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"NR 0", [&] { return t::define_builtin(0); }, 1},
      {"NR 11", [&] { return user(11, same); }, 1},
      {"NR 0 decides before a bad projection code", [&] { return user(0, same, 5); }, 1},
      {"projection code 0", [&] { return t::define_builtin(1, 0); }, 3},
      {"projection code 2", [&] { return t::define_builtin(2, 2); }, 3},
      {"projection code decides before the ellipsoid code",
       [&] { return user(1, [](t::UserOrigin& u) { u.iell = 99; }, 2); }, 3},
      {"ellipsoid code 0", [&] { return user(1, [](t::UserOrigin& u) { u.iell = 0; }); }, 2},
      {"ellipsoid code 7", [&] { return user(2, [](t::UserOrigin& u) { u.iell = 7; }); }, 2},
      {"ellipsoid code decides before the scale",
       [&] { return user(2, [](t::UserOrigin& u) { u.iell = 7; u.k0 = 0; }); }, 2},
      // A system without a positive scale would be left undefined.
      {"k0 = 0", [&] { return user(1, [](t::UserOrigin& u) { u.k0 = 0; }); }, 3},
      {"k0 < 0", [&] { return user(2, [](t::UserOrigin& u) { u.k0 = -0.9999; }); }, 3},
      {"k0 not a number", [&] { return user(2, [](t::UserOrigin& u) { u.k0 = std::nan(""); }); }, 3},
      // Definitions whose constants cannot be computed: every point would come out NaN.
      {"origin beyond the south pole", [&] { return user(2, [](t::UserOrigin& u) { u.phi0 = -90.5; }); }, 3},
      {"origin beyond the north pole", [&] { return user(2, [](t::UserOrigin& u) { u.phi0 = 95; }); }, 3},
      {"origin not a number", [&] { return user(2, [](t::UserOrigin& u) { u.phi0 = std::nan(""); }); }, 3},
      {"false easting infinite", [&] { return user(2, [](t::UserOrigin& u) { u.fe = HUGE_VAL; }); }, 3},
      {"semi-minor axis longer than the semi-major one",
       [&] { return user(2, [](t::UserOrigin& u) { u.iell = -1; u.a = 6356752; u.b = 6378137; }); }, 3},
      {"axes of 0", [&] { return user(2, [](t::UserOrigin& u) { u.iell = -1; u.a = 0; u.b = 0; }); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = t::snapshot();
    EXPECT_EQ(c.call(), c.ierr);
    EXPECT_TRUE(t::snapshot() == before);
  }
}

TEST(Stereographic, BuiltInGridIgnoresTheCallersValues) {
  t::UserOrigin junk;
  junk.iell = 99;
  junk.k0 = -1;
  junk.phi0 = 0;
  junk.emax = 1;
  ASSERT_EQ(t::define_user(3, junk, 1), 0);
  const nls::StereographicProjection p = nls::stereographic_projection(3);
  ASSERT_EQ(t::define_builtin(3), 0);
  const nls::StereographicProjection& q = nls::stereographic_projection(3);
  EXPECT_EQ(p.two_R0_k0, q.two_R0_k0);
  EXPECT_EQ(p.sin_B0, q.sin_B0);
  EXPECT_EQ(p.easting.max, 500000);
  EXPECT_EQ(p.northing.max, 1100000);
}

// A definition on a built-in ellipsoid reads no axes: the host may pass null for them.
TEST(Stereographic, DefinitionOnABuiltInEllipsoidReadsNoAxes) {
  const t::UserOrigin u = southern_origin();
  int32_t nr = 7, iproj = -1, ierr = -1;
  DEFSYSNLS(&nr, &iproj, &u.iell, nullptr, nullptr, &u.phi0, &u.lam0, &u.fe, &u.fn, &u.k0, &u.emin, &u.emax,
            &u.nmin, &u.nmax, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ISTSYSNLS(&nr), 0);
  EXPECT_EQ(nls::stereographic_ellipsoid(7).a, 6378137);  // GRS 80
  // The origin maps to the false origin, and the system is the one defined with every value.
  const t::Result g = t::to_grid(7, u.phi0, u.lam0);
  ASSERT_EQ(g.ierr, 0);
  EXPECT_NEAR(g.x, u.fe, 1e-6);
  EXPECT_NEAR(g.y, u.fn, 1e-6);
  ASSERT_EQ(t::define_user(8, u), 0);
  const t::Result want = t::to_grid(8, -30, 22);
  const t::Result got = t::to_grid(7, -30, 22);
  EXPECT_EQ(got.ierr, 0);
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
}

TEST(Stereographic, SystemNotDefined) {
  t::clear_system(4);
  for (int32_t nr : {0, 11, 4}) {
    SCOPED_TRACE(nr);
    EXPECT_EQ(ISTSYSNLS(&nr), 1);
    for (const t::Result& r : {t::to_grid(nr, 52, 5), t::to_geographic(nr, 155000, 463000)}) {
      EXPECT_EQ(r.ierr, 1);
      EXPECT_EQ(r.x, t::kUntouched);
      EXPECT_EQ(r.y, t::kUntouched);
    }
  }
  // A caller's ellipsoid of a millimetre is accepted but leaves the system undefined.
  t::UserOrigin tiny;
  tiny.iell = -1;
  tiny.a = tiny.b = 0.0005;
  ASSERT_EQ(t::define_user(4, tiny), 0);
  const int32_t four = 4;
  EXPECT_EQ(ISTSYSNLS(&four), 1);
  EXPECT_EQ(t::to_grid(4, 52, 5).ierr, 1);
}

}  // namespace
