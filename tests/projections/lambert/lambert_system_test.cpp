#include "projections/lambert/lambert_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#ifdef PALVEK_TEST_QUADMATH
#include <quadmath.h>
#endif

#include "palvek.h"
#include "support/lambert.h"
#include "support/degrees.h"

namespace {

namespace lac = palvek::lambert;
namespace t = palvek_test::lambert;

TEST(LambertSystem, BuiltInConstants) {
  // Published cone constants of the grids, to the digits given for them; code 2 (Belgian
  // 1972 parallels, origin moved off the pole) is checked by its apex northing only.
  struct Case {
    const char* name;
    int32_t iproj;
    double n, K, Ys;
    double a;  // semi-major axis of the grid's ellipsoid
  };
  const double nan = std::nan("");
  const std::vector<Case> cases = {
      {"ETRS89 Europe", 1, 0.7753815999, 11157488.57, 7701418.870, 6378137},
      {"Belgian 1972", 2, nan, nan, 5400088.436, 6378388},
      {"Lambert I", 3, 0.7604059656, 11603796.98, 5657616.674, 6378249.2},
      {"Lambert II", 4, 0.7289686274, 11745793.39, 6199695.768, 6378249.2},
      {"Lambert II extended", 5, 0.7289686274, 11745793.39, 8199695.768, 6378249.2},
      {"Lambert III", 6, 0.6959127966, 11947992.52, 6791905.085, 6378249.2},
      {"Lambert IV", 7, 0.6712679322, 12136281.99, 7239161.542, 6378249.2},
      {"Lambert-93", 8, 0.7256077651, 11754255.43, 12655612.05, 6378137},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(t::define_builtin(3, c.iproj), 0);
    const lac::LambertProjection& p = lac::lambert_projection(3);
    if (!std::isnan(c.n)) {
      EXPECT_NEAR(p.n, c.n, 0.5e-10);
      EXPECT_NEAR(p.K, c.K, 0.5e-2);
    }
    EXPECT_NEAR(p.Ys, c.Ys, c.iproj == 8 ? 0.5e-2 : 0.5e-3);
    EXPECT_EQ(lac::lambert_ellipsoid(3).a, c.a);
    EXPECT_EQ(p.easting.min, 0);  // built-in grids have no window
    EXPECT_EQ(p.easting.max, 0);
    EXPECT_EQ(p.northing.min, 0);
    EXPECT_EQ(p.northing.max, 0);
    const int32_t nr = 3;
    EXPECT_EQ(ISTSYSLAC(&nr), 0);
  }
}

TEST(LambertSystem, LambertIIExtendedIsLambertIIShiftedNorth) {
  ASSERT_EQ(t::define_builtin(1, 4), 0);
  ASSERT_EQ(t::define_builtin(2, 5), 0);
  const lac::LambertProjection &ii = lac::lambert_projection(1), &ext = lac::lambert_projection(2);
  EXPECT_EQ(ii.n, ext.n);
  EXPECT_EQ(ii.K, ext.K);
  EXPECT_NEAR(ext.Ys - ii.Ys, 2000000, 1e-8);
}

TEST(LambertSystem, BuiltInGridIgnoresTheCallersValues) {
  // The helper above passes null pointers; here every argument holds nonsense, an ellipsoid
  // code of 99 included.
  t::UserCone junk;
  junk.iell = 99;
  junk.a = -1;
  junk.b = 7;
  junk.parallels = 2;
  junk.par[0] = 0;
  junk.par[1] = 0;
  junk.phi0 = 0;
  junk.k0 = -5;
  junk.emin = 1;
  junk.emax = 5000;
  ASSERT_EQ(t::define_user(4, junk, 8), 0);
  const lac::LambertProjection p = lac::lambert_projection(4);
  ASSERT_EQ(t::define_builtin(4, 8), 0);
  const lac::LambertProjection& q = lac::lambert_projection(4);
  EXPECT_EQ(p.n, q.n);
  EXPECT_EQ(p.K, q.K);
  EXPECT_EQ(p.Ys, q.Ys);
  EXPECT_EQ(p.easting.max, 0);
  EXPECT_EQ(lac::lambert_ellipsoid(4).a, 6378137);
}

TEST(LambertSystem, RefusedDefinitionsChangeNothing) {
  ASSERT_EQ(t::define_builtin(1, 1), 0);
  ASSERT_EQ(t::define_builtin(2, 8), 0);
  auto user = [](int32_t nr, std::function<void(t::UserCone&)> change, int32_t iproj = -1) {
    t::UserCone u;
    change(u);
    return t::define_user(nr, u, iproj);
  };
  auto same = [](t::UserCone&) {};
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"NR 0", [&] { return t::define_builtin(0, 1); }, 1},
      {"NR 11", [&] { return user(11, same); }, 1},
      {"NR 0 decides before a bad projection code", [&] { return user(0, same, 9); }, 1},
      {"projection code 0", [&] { return t::define_builtin(1, 0); }, 3},
      {"projection code 9", [&] { return t::define_builtin(2, 9); }, 3},
      {"projection code -2", [&] { return user(1, same, -2); }, 3},
      {"projection code decides before the ellipsoid code",
       [&] { return user(1, [](t::UserCone& u) { u.iell = 99; }, 9); }, 3},
      {"ellipsoid code 0", [&] { return user(1, [](t::UserCone& u) { u.iell = 0; }); }, 2},
      {"ellipsoid code 7", [&] { return user(2, [](t::UserCone& u) { u.iell = 7; }); }, 2},
      {"ellipsoid code 0 on an equatorial cone: the code decides",
       [&] { return user(1, [](t::UserCone& u) { u.iell = 0; u.parallels = 1; u.phi0 = 0; }); }, 2},
      // n = 0: no cone, its radius constant is infinite.
      {"one parallel on the equator",
       [&] { return user(1, [](t::UserCone& u) { u.parallels = 1; u.phi0 = 0; }); }, 3},
      {"parallels symmetric about the equator",
       [&] { return user(2, [](t::UserCone& u) { u.par[0] = -30; u.par[1] = 30; }); }, 3},
      {"one parallel at latitude not a number",
       [&] { return user(1, [](t::UserCone& u) { u.parallels = 1; u.phi0 = std::nan(""); }); }, 3},
      // A caller's ellipsoid without axes has no radii of curvature and so no cone.
      {"caller's ellipsoid a = b = 0, two parallels",
       [&] { return user(1, [](t::UserCone& u) { u.iell = -1; u.a = u.b = 0; }); }, 3},
      {"caller's ellipsoid a = b = 0, one parallel",
       [&] { return user(2, [](t::UserCone& u) { u.iell = -1; u.a = u.b = 0; u.parallels = 1; }); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = t::snapshot();
    EXPECT_EQ(c.call(), c.ierr);
    EXPECT_TRUE(t::snapshot() == before);
  }
  // A refused cone leaves a never-defined system undefined.
  t::clear_system(5);
  t::UserCone u;
  u.parallels = 1;
  u.phi0 = 0;
  EXPECT_EQ(t::define_user(5, u), 3);
  const int32_t five = 5;
  EXPECT_EQ(ISTSYSLAC(&five), 1);
}

// Definitions that the form selection makes the same cone.
TEST(LambertSystem, EquivalentDefinitions) {
  auto cone = [](const t::UserCone& u) {
    EXPECT_EQ(t::define_user(6, u), 0);
    return lac::lambert_projection(6);
  };
  t::UserCone one;
  one.parallels = 1;
  one.phi0 = 47.25;
  one.k0 = 0.9995;
  const lac::LambertProjection reference_one = cone(one);

  struct Case {
    const char* name;
    t::UserCone u;
    t::UserCone reference;
    double tolerance;  // relative, for n, K and Ys
  };
  t::UserCone two, reversed, equal, three, zero_k0, unit_k0, tiny_k0, two_half_k0;
  reversed.par[0] = two.par[1];
  reversed.par[1] = two.par[0];
  equal = one;
  equal.parallels = 2;
  equal.par[0] = equal.par[1] = 20;  // two equal parallels are no pair
  three = one;
  three.parallels = 3;  // any count but 2 is the one-parallel form
  zero_k0 = one;
  zero_k0.k0 = 0;
  unit_k0 = one;
  unit_k0.k0 = 1;
  tiny_k0 = one;
  tiny_k0.k0 = 1e-10;
  two_half_k0 = two;
  two_half_k0.k0 = 0.5;  // a cone true to scale on both standard parallels has no k0
  const std::vector<Case> cases = {
      {"parallels in the reverse order", reversed, two, 4e-16},
      {"two equal parallels", equal, one, 0},
      {"three parallels", three, one, 0},
      {"k0 = 0 means 1", zero_k0, unit_k0, 0},
      {"k0 = 1e-10 means 1", tiny_k0, unit_k0, 0},
      {"k0 has no effect with two parallels", two_half_k0, two, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const lac::LambertProjection want = cone(c.reference);
    const lac::LambertProjection got = cone(c.u);
    EXPECT_NEAR(got.n, want.n, c.tolerance * std::fabs(want.n));
    EXPECT_NEAR(got.K, want.K, c.tolerance * std::fabs(want.K));
    EXPECT_NEAR(got.Ys, want.Ys, c.tolerance * std::fabs(want.Ys));
  }
  // The one-parallel cone touches its standard parallel: n = sin phi0.
  EXPECT_NEAR(reference_one.n, std::sin(47.25 / palvek_test::kRho), 1e-15);
}

// A two-parallel cone on a built-in ellipsoid reads neither the axes nor k0: the host may
// pass null for them. The cone is true to scale on both standard parallels.
TEST(LambertSystem, TwoParallelDefinitionReadsNoAxesAndNoScaleFactor) {
  const t::UserCone u;  // two parallels, 30 and 40, on GRS 80
  ASSERT_EQ(u.parallels, 2);
  int32_t nr = 6, iproj = -1, ierr = -1;
  DEFSYSLAC(&nr, &iproj, &u.iell, nullptr, nullptr, &u.parallels, u.par, &u.lam0, &u.phi0, &u.fe, &u.fn, nullptr,
            &u.emin, &u.emax, &u.nmin, &u.nmax, &ierr);
  ASSERT_EQ(ierr, 0);
  const lac::LambertProjection got = lac::lambert_projection(6);
  EXPECT_EQ(lac::lambert_ellipsoid(6).a, 6378137);
  for (double phi : {u.par[0], u.par[1]}) {
    SCOPED_TRACE(phi);
    const t::Result g = t::to_grid(6, phi, u.lam0 + 2);
    ASSERT_EQ(g.ierr, 0);
    const t::Result k = t::convergence_and_scale(6, g.x, g.y);
    ASSERT_EQ(k.ierr, 0);
    EXPECT_NEAR(k.y, 1.0, 1e-12);
  }
  // The same cone as with every value given.
  ASSERT_EQ(t::define_user(7, u), 0);
  const lac::LambertProjection& want = lac::lambert_projection(7);
  EXPECT_EQ(got.n, want.n);
  EXPECT_EQ(got.K, want.K);
  EXPECT_EQ(got.Ys, want.Ys);
  EXPECT_EQ(got.lam0, want.lam0);
  EXPECT_EQ(got.Xs, want.Xs);
}

// Cone constant of the cone cut by the parallels phi1 and phi2 (degrees) on the ellipsoid with
// axes a and b, from the closed form ln(m2/m1) / ln(U1/U2), m = nu cos phi, evaluated in binary128
// arithmetic: its cancellation costs about 1e-34 / (phi2 - phi1 in radians), below 1e-22
// for parallels 2e-10 degree apart.
#ifdef PALVEK_TEST_QUADMATH
__float128 quad_cone_n(double a, double b, double phi1_deg, double phi2_deg, __float128* K) {
  const __float128 pi = 4 * atanq(1), aq = a, bq = b;
  const __float128 e2 = 1 - (bq * bq) / (aq * aq), e = sqrtq(e2);
  auto m = [&](__float128 phi) { return aq * cosq(phi) / sqrtq(1 - e2 * sinq(phi) * sinq(phi)); };
  auto U = [&](__float128 phi) {
    return tanq(pi / 4 + phi / 2) * powq((1 - e * sinq(phi)) / (1 + e * sinq(phi)), e / 2);
  };
  const __float128 phi1 = phi1_deg * pi / 180, phi2 = phi2_deg * pi / 180;
  const __float128 n = logq(m(phi2) / m(phi1)) / logq(U(phi1) / U(phi2));
  *K = m(phi1) * powq(U(phi1), n) / n;
  return n;
}
#endif

// Cones on two parallels ever closer together: n within 1e-12 of the closed form in binary128,
// K within 1e-12 of it relatively, and n between sin phi1 and sin phi2 (n is a mean of sin phi
// over the parallels between them), so that it runs into the tangent cone's sin phi1. The
// host reads n as the convergence one degree east of the central meridian.
TEST(LambertSystem, CloseParallelsGiveTheConeWithoutCancellation) {
#ifndef PALVEK_TEST_QUADMATH
  GTEST_SKIP() << "no binary128 arithmetic (libquadmath) for the reference cones";
#else
  constexpr int32_t kNr = 6;
  for (double phi : {30.0, 45.0, 60.0, -45.0}) {
    // The tangent cone at phi: one parallel, k0 1.
    t::UserCone tangent;
    tangent.parallels = 1;
    tangent.phi0 = phi;
    ASSERT_EQ(t::define_user(kNr, tangent), 0);
    const t::Result tangent_point = t::to_grid(kNr, phi, tangent.lam0 + 1);
    const double tangent_n = t::convergence_and_scale(kNr, tangent_point.x, tangent_point.y).x;
    EXPECT_NEAR(tangent_n, std::sin(phi / 57.29577951308232), 1e-15);
    for (double apart : {2e-10, 1e-9, 1e-7, 1e-5, 1e-3, 0.05, 0.2}) {
      SCOPED_TRACE(::testing::Message() << "parallels " << phi << " and " << phi << " + " << apart);
      t::UserCone u;
      u.par[0] = phi;
      u.par[1] = phi + apart;
      u.phi0 = phi;
      ASSERT_EQ(t::define_user(kNr, u), 0);
      const palvek::registry::Ellipsoid& ell = lac::lambert_ellipsoid(kNr);
      __float128 want_K;
      const double want_n = static_cast<double>(quad_cone_n(ell.a, ell.b, u.par[0], u.par[1], &want_K));
      const t::Result p = t::to_grid(kNr, phi, u.lam0 + 1);
      const t::Result m = t::convergence_and_scale(kNr, p.x, p.y);
      ASSERT_EQ(m.ierr, 0);
      const double n = m.x;
      EXPECT_NEAR(n, want_n, 1e-12);
      const double K = lac::lambert_projection(kNr).K;
      EXPECT_NEAR(K, static_cast<double>(want_K), 1e-12 * std::fabs(static_cast<double>(want_K)));
      const double s1 = std::sin(u.par[0] / 57.29577951308232), s2 = std::sin(u.par[1] / 57.29577951308232);
      EXPECT_GE(n, std::min(s1, s2) - 1e-15);
      EXPECT_LE(n, std::max(s1, s2) + 1e-15);
      EXPECT_NEAR(n, tangent_n, std::fabs(s2 - s1) + 1e-15);
    }
  }
#endif
}

TEST(LambertSystem, PolarOriginPutsTheApexOnTheFalseNorthing) {
  for (double phi0 : {90.0, -90.0}) {
    SCOPED_TRACE(phi0);
    t::UserCone u;
    u.phi0 = phi0;
    u.fn = 1234.5;
    ASSERT_EQ(t::define_user(7, u), 0);
    EXPECT_EQ(lac::lambert_projection(7).Ys, 1234.5);
  }
}

TEST(LambertSystem, CallersEllipsoidAndWindowAreStored) {
  t::UserCone u;
  u.iell = -1;
  u.a = 6400000;
  u.b = 6380000;
  u.emin = -1000;
  u.emax = 2000;
  u.nmin = 3000;
  u.nmax = 9000;
  ASSERT_EQ(t::define_user(8, u), 0);
  EXPECT_EQ(lac::lambert_ellipsoid(8).a, 6400000);
  EXPECT_EQ(lac::lambert_ellipsoid(8).b, 6380000);
  const lac::LambertProjection& p = lac::lambert_projection(8);
  EXPECT_EQ(p.easting.min, -1000);
  EXPECT_EQ(p.easting.max, 2000);
  EXPECT_EQ(p.northing.min, 3000);
  EXPECT_EQ(p.northing.max, 9000);
  EXPECT_EQ(p.lam0, 10);
  EXPECT_EQ(p.Xs, 500000);
  // The transverse Mercator system of the same number keeps its own ellipsoid record.
  EXPECT_NE(palvek::registry::ellipsoid(7).a, 6400000);
}

TEST(LambertSystem, IsDefined) {
  t::clear_system(9);
  for (int32_t nr : {0, 11, -3, 9}) {
    SCOPED_TRACE(nr);
    EXPECT_EQ(ISTSYSLAC(&nr), 1);
  }
  ASSERT_EQ(t::define_builtin(9, 3), 0);
  const int32_t nine = 9;
  EXPECT_EQ(ISTSYSLAC(&nine), 0);
}

}  // namespace
