// What the pages say about input at the edges: values that are not numbers, latitudes beyond the
// poles, axes of 0, an empty edge list, and the convergence test on translations only. Each
// case is the call the page describes, made as a host makes it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "palvek.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kKept = -4242.5;  // an output that the call must not write
constexpr int32_t kNr = 7;

void define_grs80_utm(int32_t nr) {
  int32_t grs80 = 4, utm = 2, ierr = -1;
  DEFSYSTEM(&nr, &grs80, &utm, &ierr);
  ASSERT_EQ(ierr, 0);
}

// GEGGEZ, GEZGEG and GEOHA1 pass a NaN through with IERR 0; GEOHA2 reports it as 2 and writes
// nothing.
TEST(DocsEdgeInputs, GeodesyTakesNaNWithoutACode) {
  define_grs80_utm(kNr);
  const int32_t nr = kNr;
  const double phi = 50, lam = 10, h = 100, az = 30, s = 1000;
  struct Case {
    const char* name;
    double a, b, c;
  };
  for (const Case& c : {Case{"latitude", kNaN, lam, h}, Case{"longitude", phi, kNaN, h}, Case{"height", phi, lam, kNaN}}) {
    SCOPED_TRACE(std::string("GEGGEZ, ") + c.name);
    double x = kKept, y = kKept, z = kKept;
    int32_t ierr = -1;
    GEGGEZ(&nr, &c.a, &c.b, &c.c, &x, &y, &z, &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(std::isnan(x) || std::isnan(y) || std::isnan(z));
  }
  {
    double x = kNaN, y = 7e5, z = 4.9e6, p = kKept, l = kKept, hh = kKept;
    int32_t ierr = -1;
    GEZGEG(&nr, &x, &y, &z, &p, &l, &hh, &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(std::isnan(p) && std::isnan(l) && std::isnan(hh));
  }
  for (const Case& c : {Case{"latitude", kNaN, az, s}, Case{"azimuth", phi, kNaN, s}, Case{"distance", phi, az, kNaN}}) {
    SCOPED_TRACE(std::string("GEOHA1, ") + c.name);
    double p2 = kKept, l2 = kKept, az21 = kKept;
    int32_t ierr = -1;
    GEOHA1(&nr, &c.a, &lam, &c.b, &c.c, &p2, &l2, &az21, &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(std::isnan(p2) && std::isnan(l2) && std::isnan(az21));
  }
  for (const Case& c : {Case{"latitude 1", kNaN, lam, 51}, Case{"longitude 2", phi, lam, kNaN}}) {
    SCOPED_TRACE(std::string("GEOHA2, ") + c.name);
    const double lam2 = std::isnan(c.c) ? kNaN : 11, phi2 = std::isnan(c.c) ? 51 : c.c;
    double az12 = kKept, az21 = kKept, dist = kKept;
    int32_t ierr = -1;
    GEOHA2(&nr, &c.a, &c.b, &phi2, &lam2, &az12, &az21, &dist, &ierr);
    EXPECT_EQ(ierr, 2);
    EXPECT_EQ(az12, kKept);
    EXPECT_EQ(az21, kKept);
    EXPECT_EQ(dist, kKept);
  }
}

// Beyond the poles: a northing beyond the quarter meridian, 0 without a window, 8 on the
// built-in window; GKOGEG refuses it.
TEST(DocsEdgeInputs, LatitudeBeyondThePoles) {
  int32_t nr = kNr, bessel = 1, zoned = -1, ierr = -1;
  double none = 0, l0 = 3, phi0 = 0, zb = 3, kz = 1000000, fe = 500000, fn = 0, m = 1;
  DEFSYSENH(&nr, &bessel, &zoned, &none, &none, &l0, &phi0, &zb, &kz, &fe, &fn, &m, &m, &none, &none, &none, &none,
            &ierr);
  ASSERT_EQ(ierr, 0);
  const double lam = 10;
  auto north = [&](double phi, int32_t& code) {
    int32_t zone = 0, of_the_longitude = 2;
    double rw = kKept, hw = kKept;
    GEGGKO(&nr, &phi, &lam, &zone, &rw, &hw, &of_the_longitude, &code);
    return hw;
  };
  int32_t code = -1;
  const double pole = north(90, code);  // the quarter meridian, from the library's own pole
  ASSERT_EQ(code, 0);
  for (double phi : {95.0, 120.0, -95.0}) {
    SCOPED_TRACE(phi);
    int32_t zone = 0, of_the_longitude = 2, back = -1;
    double rw = kKept, hw = kKept, p = kKept, l = kKept;
    GEGGKO(&nr, &phi, &lam, &zone, &rw, &hw, &of_the_longitude, &code);
    EXPECT_EQ(code, 0);
    EXPECT_GT(std::fabs(hw), pole);
    GKOGEG(&nr, &rw, &hw, &p, &l, &back);
    EXPECT_EQ(back, 8);
    EXPECT_EQ(p, kKept);
  }
  int32_t gauss_krueger = 1;
  DEFSYSTEM(&nr, &bessel, &gauss_krueger, &ierr);
  double rw = kKept, hw = kKept, phi = 95;
  int32_t zone = 0, of_the_longitude = 2;
  GEGGKO(&nr, &phi, &lam, &zone, &rw, &hw, &of_the_longitude, &code);
  EXPECT_EQ(code, 8);
  EXPECT_NE(hw, kKept);
}

// A semi-major axis of 0 is taken with IERR 0 and leaves the system undefined.
TEST(DocsEdgeInputs, AxesOfZeroLeaveTheSystemUndefined) {
  struct Case {
    const char* name;
    double a, b;
  };
  for (const Case& c : {Case{"both axes 0", 0, 0}, Case{"A 0", 0, 6356752.314}}) {
    SCOPED_TRACE(c.name);
    define_grs80_utm(kNr);
    int32_t nr = kNr, own = -1, zoned = -1, ierr = -1;
    double l0 = 3, phi0 = 0, zb = 3, kz = 1000000, fe = 500000, fn = 0, m = 1, none = 0;
    DEFSYSENH(&nr, &own, &zoned, &c.a, &c.b, &l0, &phi0, &zb, &kz, &fe, &fn, &m, &m, &none, &none, &none, &none, &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ISTSYSTEM(&nr), 1);
    double a = kKept, b = kKept, phi = 50, lam = 9, rw = kKept, hw = kKept;
    GIBELLPAR(&nr, &a, &b, &ierr);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, c.b);  // the axes as passed
    int32_t zone = 0, mode = 2;
    GEGGKO(&nr, &phi, &lam, &zone, &rw, &hw, &mode, &ierr);
    EXPECT_EQ(ierr, 1);
  }
  // DEFELL, on a system defined before.
  int32_t three = 3, own = -1, ierr = -1;
  define_grs80_utm(three);
  ASSERT_EQ(ISTSYSTEM(&three), 0);
  double zero = 0;
  DEFELL(&three, &own, &zero, &zero, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ISTSYSTEM(&three), 1);
}

// NNEIRAUS with no edges returns 0 before it looks at WINK; with edges, a WINK outside
// 100..200 gives 5.
TEST(DocsEdgeInputs, TrimmingWithoutEdges) {
  int32_t kti[1] = {0}, ktj[1] = {0}, ktl[1] = {0}, ktr[1] = {0};
  double sth[1] = {0}, ath[1] = {0}, bth[1] = {0};
  struct Case {
    int32_t nth;
    double wink;
    int32_t ierr;
  };
  for (const Case& c : {Case{0, 50, 0}, Case{-3, 50, 0}, Case{0, 250, 0}, Case{1, 50, 5}}) {
    SCOPED_TRACE("NTH " + std::to_string(c.nth) + ", WINK " + std::to_string(c.wink));
    int32_t ierr = -1;
    NNEIRAUS(&c.nth, kti, ktj, ktl, ktr, sth, ath, bth, &c.wink, &ierr);
    EXPECT_EQ(ierr, c.ierr);
  }
}

// NaN at the set-ups: the transformation and the multiquadric take a value that is not a
// number with IERR 0 and give results that are not numbers; a coordinate that is not a number
// leaves the multiquadric's distance matrix singular (3); the natural-neighbour build takes it
// with 0.
TEST(DocsEdgeInputs, SetUpsTakeNaN) {
  {
    int32_t similarity = 4, none = 0, ierr = -1;
    TR2INI(&similarity, &none, nullptr, nullptr, nullptr, &ierr);
    ASSERT_EQ(ierr, 0);
    const double x[] = {0, 1000, 1000, 0}, y[] = {0, 0, 1000, 1000}, p = 1;
    for (int k = 0; k < 4; ++k) {
      const double xt = x[k] + 10, yt = y[k] + 5;
      TR2AVA(&x[k], &y[k], &xt, &yt, &p, &p, &ierr);
      ASSERT_EQ(ierr, 0);
    }
    TR2AVA(&kNaN, &y[0], &x[0], &y[0], &p, &p, &ierr);
    EXPECT_EQ(ierr, 0);
    int32_t kps[6], fg, ising;
    double dpk[6], wpk[6], fpk[6], wpz[6], vtpv, s0;
    TR2LOE(kps, dpk, wpk, fpk, wpz, &vtpv, &s0, &fg, &ierr, &ising);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(std::isnan(wpk[0]));
  }
  {
    const int32_t n = 4;
    const double ys[] = {0, 1, 0, 1}, xs[] = {0, 0, 1, 1}, with_nan[] = {1, 2, 3, kNaN};
    double usk[7];
    float hmx[16];
    int32_t ierr = -1;
    MQ2IN1(&n, ys, xs, with_nan, usk, hmx, &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(std::isnan(usk[0]));
    const double xs_nan[] = {0, 0, 1, kNaN}, u[] = {1, 2, 3, 4};
    MQ2IN1(&n, ys, xs_nan, u, usk, hmx, &ierr);
    EXPECT_EQ(ierr, 3);
  }
  {
    const int32_t n = 5, nthmax = 40;
    const double ys[] = {0, 1, 0, 1, 0.5}, xs[] = {0, 0, 1, 1, kNaN};
    int32_t kst[5], nth = -1, kti[40], ktj[40], ierr = -1, ndup = -1;
    double sth[40], ath[40], bth[40];
    NATNAEIN(&n, ys, xs, kst, &nthmax, &nth, kti, ktj, sth, ath, bth, &ierr, &ndup);
    EXPECT_EQ(ierr, 0);
  }
}

// TR2PAR with IKRIT 1 on six points of a 1 km square turned by 90 degrees stops with IERR 0 and
// a rotation far from the one IKRIT 0 finds, which is the true quarter turn.
TEST(DocsEdgeInputs, ConvergenceOnTranslationsOnlyCanStopEarly) {
  const double xs[] = {0, 1000, 1000, 0, 500, 500}, ys[] = {0, 0, 1000, 1000, 0, 1000};
  double xz[6], yz[6];
  for (int k = 0; k < 6; ++k) {
    xz[k] = -ys[k];  // the square turned a quarter turn
    yz[k] = xs[k];
  }
  const int32_t similarity = 4, np = 6;
  const double p = 1, tol = 0.001;
  auto solve = [&](int32_t ikrit, double rotation[2], double& scale) {
    int32_t kps[6], fg, ierr = -1;
    double wpk[6], fpk[6], vtpv, s0;
    TR2PAR(&similarity, &np, xs, ys, xz, yz, &p, &ikrit, &tol, kps, wpk, fpk, &vtpv, &s0, &fg, &ierr);
    rotation[0] = wpk[2];
    rotation[1] = wpk[3];
    scale = wpk[4];
    return ierr;
  };
  double full[2], early[2], full_scale, early_scale;
  ASSERT_EQ(solve(0, full, full_scale), 0);
  EXPECT_NEAR(std::fabs(full[0]), M_PI / 2, 1e-9);
  EXPECT_NEAR(full_scale, 1, 1e-9);
  ASSERT_EQ(solve(1, early, early_scale), 0);
  EXPECT_GT(std::fabs(early[0] - full[0]), 0.1);
  EXPECT_GT(std::fabs(early_scale - 1), 0.1);
}

}  // namespace
