// Reductions to the transverse Mercator plane, against the plane's own geometry: the point
// scale integrated along a line and the curvature of the line's image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "palvek.h"
#include "support/registry.h"
#include "support/tm.h"

namespace {

using namespace palvek_test::tmerc;
using palvek_test::clear_tm_system;

constexpr int32_t kGk = 1;   // Bessel, Gauss-Krueger
constexpr int32_t kUtm = 2;  // GRS 80, UTM
constexpr int32_t kUndefined = 3;

void define_all() {
  define_system(kGk, 1, 1);
  define_system(kUtm, 4, 2);
  clear_tm_system(kUndefined);
}

struct Result {
  int32_t ierr = -1;
  double value = kUntouched;
};

Result gkmred(int32_t nr, double rw, double hw) {
  Result r;
  GKMRED(&nr, &rw, &hw, &r.value, &r.ierr);
  return r;
}
Result gkrred(int32_t nr, double rw1, double hw1, double rw2, double hw2) {
  Result r;
  GKRRED(&nr, &rw1, &hw1, &rw2, &hw2, &r.value, &r.ierr);
  return r;
}
Result gksred(int32_t nr, double rw1, double hw1, double rw2, double hw2, double s) {
  Result r;
  GKSRED(&nr, &rw1, &hw1, &rw2, &hw2, &s, &r.value, &r.ierr);
  return r;
}

// Point scale of the projection at a plane point, from the forward conversion itself: the
// plane length of a piece of meridian of 2e-5 rad through the point over its ellipsoidal
// length M dphi (central differences, good to 1e-11).
double scale(int32_t nr, double rw, double hw) {
  const Geo p = gkggeg(nr, rw, hw, 0, -1);
  EXPECT_EQ(p.ierr, 0);
  const double h = 1e-5 * kRho;
  const Grid n = geggko(nr, p.phi + h, p.lam, p.zone, 3);
  const Grid s = geggko(nr, p.phi - h, p.lam, p.zone, 3);
  const int32_t nell = nr - 1;
  const double rad = p.phi / kRho;
  double eta2, M, N, R;
  ELLRAD(&nell, &rad, &eta2, &M, &N, &R);
  return std::hypot(n.rw - s.rw, n.hw - s.hw) / (M * 2e-5);
}

// Simpson's rule over n (even) intervals of [0, 1].
template <class F>
double simpson(F f, int n = 40) {
  double sum = f(0.0) + f(1.0);
  for (int i = 1; i < n; ++i) sum += (i % 2 ? 4.0 : 2.0) * f(static_cast<double>(i) / n);
  return sum / (3.0 * n);
}

struct Line {
  const char* name;
  int32_t nr;
  double rw1, hw1, rw2, hw2;
};

// Lines of a few kilometres to 30 km, in all directions and on both sides of the meridian.
const std::vector<Line>& lines() {
  static const std::vector<Line> l = {
      {"north, 150 km east", kGk, 3650000, 5500000, 3652000, 5510000},
      {"the same line taken from its other end", kGk, 3652000, 5510000, 3650000, 5500000},
      {"south-west, 180 km west", kGk, 3320000, 5800000, 3300000, 5790000},
      {"east across the meridian", kGk, 3490000, 5600000, 3515000, 5603000},
      {"long, 30 km, far east", kUtm, 32700000, 6200000, 32712000, 6227000},
      {"southern hemisphere", kUtm, 32680000, -3500000, 32660000, -3508000},
  };
  return l;
}

// The image of the geodesic between two points of the plane, from the plane's point scale k
// alone. A conformal map curves the image of a geodesic by kappa = -d(ln k)/dn (n the normal
// to the left of the direction of travel), so the image leaves the chord at an angle
// w'(0) = -(1/L) integral of (L - s) kappa ds and lies w(s) to its left. Its ellipsoidal
// length is the integral of |dl| / k along it. Integrals by the trapezoidal rule on 400 steps;
// the angles stay below 1e-4, so first order in them leaves errors of 1e-12.
struct Image {
  double bearing_offset;  // image bearing minus chord bearing at the first point (radians)
  double length;          // ellipsoidal length (m)
};

Image geodesic_image(const Line& l) {
  const int n = 400;
  const double dE = l.rw2 - l.rw1, dN = l.hw2 - l.hw1, L = std::hypot(dE, dN), ds = L / n;
  const double nE = -dN / L, nN = dE / L, h = 100;
  auto point = [&](int i, double w, double& e, double& north) {
    e = l.rw1 + dE * i / n + w * nE;
    north = l.hw1 + dN * i / n + w * nN;
  };
  std::vector<double> kappa(n + 1);
  for (int i = 0; i <= n; ++i) {
    double e, north;
    point(i, 0, e, north);
    kappa[i] = -(std::log(scale(l.nr, e + h * nE, north + h * nN)) - std::log(scale(l.nr, e - h * nE, north - h * nN))) / (2 * h);
  }
  double moment = 0;  // integral of (L - s) kappa ds
  for (int i = 0; i <= n; ++i) moment += (i == 0 || i == n ? 0.5 : 1.0) * (L - i * ds) * kappa[i] * ds;
  const double slope0 = -moment / L;
  double slope = slope0, w = 0, length = 0;
  for (int i = 0; i <= n; ++i) {
    double e, north;
    point(i, w, e, north);
    length += (i == 0 || i == n ? 0.5 : 1.0) * std::sqrt(1 + slope * slope) / scale(l.nr, e, north) * ds;
    if (i < n) {
      const double next = slope + 0.5 * (kappa[i] + kappa[i + 1]) * ds;
      w += 0.5 * (slope + next) * ds;
      slope = next;
    }
  }
  // The bearing is counted clockwise, the angle w' counter-clockwise.
  return {-slope0, length};
}

// The reductions are series in u = y/R and v = x/R about the line's mean point that leave out
// the eta^2 parts of their highest terms: the distance about eta^2 u^4 (1 + t^2) of the
// length (4e-9 for 30 km at 200 km from the meridian, 0.1 mm), the direction about
// eta^2 u^2 (|du| + |dv|) (3e-9 rad there). The tolerances are those terms, and for the
// reference 1e-11 of the length and 1e-10 rad (its curvature comes from differences of a
// scale good to 1e-11 over 200 m).
TEST(TmReductions, AgreeWithTheGeodesicImage) {
  define_all();
  for (const Line& l : lines()) {
    SCOPED_TRACE(l.name);
    const Image im = geodesic_image(l);
    const double L = std::hypot(l.rw2 - l.rw1, l.hw2 - l.hw1);
    // Mean-point quantities of the tolerances.
    const Geo m = gkggeg(l.nr, (l.rw1 + l.rw2) / 2, (l.hw1 + l.hw2) / 2, 0, -1);
    const int32_t nell = l.nr - 1;
    const double rad = m.phi / kRho;
    double eta2, M, N, R;
    ELLRAD(&nell, &rad, &eta2, &M, &N, &R);
    const double false_easting = std::fmod((l.rw1 + l.rw2) / 2, 1e6);
    const double um = std::fabs(false_easting - 500000) / R, t2 = std::tan(rad) * std::tan(rad);
    const double du = std::fabs(l.rw2 - l.rw1) / R, dv = std::fabs(l.hw2 - l.hw1) / R;

    const Result d = gksred(l.nr, l.rw1, l.hw1, l.rw2, l.hw2, im.length);
    EXPECT_EQ(d.ierr, 0);
    EXPECT_NEAR(im.length + d.value, L, (eta2 * um * um * um * um * (1 + t2) + 1e-11) * L);
    // The direction reduction takes the image's bearing to the chord's.
    const Result r = gkrred(l.nr, l.rw1, l.hw1, l.rw2, l.hw2);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.value, -im.bearing_offset, eta2 * um * um * (du + dv) + 1e-10);
  }
}

TEST(TmReductions, OnTheCentralMeridian) {
  define_all();
  const double S = 12345.678;
  EXPECT_EQ(gkrred(kGk, 3500000, 5500000, 3500000, 5520000).value, 0.0);
  EXPECT_EQ(gksred(kGk, 3500000, 5500000, 3500000, 5520000, S).value, 0.0);
  EXPECT_EQ(gkmred(kGk, 3500000, 5500000).value, 0.0);
  const Result utm = gksred(kUtm, 32500000, 5500000, 32500000, 5520000, S);
  EXPECT_EQ(utm.ierr, 0);
  EXPECT_NEAR(utm.value, -0.0004 * S, 1e-12 * S);
}

TEST(TmReductions, ConvergenceReductionIsTheNegatedConvergence) {
  define_all();
  struct Case {
    double rw, hw;
  };
  for (const Case& c : {Case{3650000, 5500000}, Case{3350000, 5500000}, Case{3650000, -5500000}, Case{3500100, 100}}) {
    SCOPED_TRACE(c.rw);
    const Result r = gkmred(kGk, c.rw, c.hw);
    const Mem m = gkomem(kGk, c.rw, c.hw);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.value, -m.gamma / kRho, 1e-18);
    // East of the meridian in the north the convergence is positive, the reduction negative.
    EXPECT_EQ(r.value < 0, (c.rw > 3500000) == (c.hw > 0));
  }
}

// Each point is taken in the zone its own easting names, with no zone change: a line whose
// second point is written with zone 4's prefix reduces like the same raw coordinates in zone 3.
TEST(TmReductions, PointsInTheirOwnZones) {
  define_all();
  const Result own = gkrred(kGk, 3612345.5, 5500000, 4612345.5, 5510000);
  const Result same_raw = gkrred(kGk, 3612345.5, 5500000, 3612345.5, 5510000);
  EXPECT_EQ(own.ierr, 0);
  EXPECT_EQ(own.value, same_raw.value);
  const Result d = gksred(kGk, 3612345.5, 5500000, 4612345.5, 5510000, 1000);
  EXPECT_EQ(d.value, gksred(kGk, 3612345.5, 5500000, 3612345.5, 5510000, 1000).value);
  // An easting at the false easting's distance from its meridian is no failure here.
  const Result spill = gkmred(kGk, 4000000, 5500000);
  EXPECT_EQ(spill.ierr, 0);
  EXPECT_GT(spill.value, 0);
}

TEST(TmReductions, FailuresLeaveTheResult) {
  define_all();
  const double beyond = 9999000;  // past the quarter meridian of GRS 80, inside UTM's window
  struct Case {
    const char* name;
    int32_t ierr;
    Result r;
  };
  const std::vector<Case> cases = {
      {"GKMRED system 0", 1, gkmred(0, 3500000, 5500000)},
      {"GKMRED undefined", 1, gkmred(kUndefined, 3500000, 5500000)},
      {"GKMRED outside", 8, gkmred(kGk, 3500000, 1.1e7)},
      {"GKMRED beyond the pole", 8, gkmred(kUtm, 32500000, beyond)},
      {"GKRRED system 11", 1, gkrred(11, 3500000, 5500000, 3500000, 5510000)},
      {"GKRRED undefined", 1, gkrred(kUndefined, 3500000, 5500000, 3500000, 5510000)},
      {"GKRRED first point outside", 8, gkrred(kGk, -1, 5500000, 3500000, 5510000)},
      {"GKRRED second point outside", 8, gkrred(kGk, 3500000, 5500000, 3500000, -1.1e7)},
      {"GKRRED mean point beyond the pole", 8, gkrred(kUtm, 32500000, beyond, 32500000, beyond - 100)},
      {"GKSRED system 0", 1, gksred(0, 3500000, 5500000, 3500000, 5510000, 10000)},
      {"GKSRED undefined", 1, gksred(kUndefined, 3500000, 5500000, 3500000, 5510000, 10000)},
      {"GKSRED first point outside", 8, gksred(kGk, 3500000, 1.1e7, 3500000, 5510000, 10000)},
      {"GKSRED second point outside", 8, gksred(kGk, 3500000, 5500000, 1.3e8, 5510000, 10000)},
      {"GKSRED mean point beyond the pole", 8, gksred(kUtm, 32500000, beyond, 32500000, beyond, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.r.ierr, c.ierr);
    EXPECT_EQ(c.r.value, kUntouched);
  }
}

}  // namespace
