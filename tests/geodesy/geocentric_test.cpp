#include "geodesy/geocentric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "palvek.h"
#include "support/geodesy.h"
#include "support/registry.h"

namespace {

using palvek_test::angle_difference;
using palvek_test::kRho;

struct Xyz {
  double x, y, z;
};
struct Llh {
  double phi, lam, h;
};

Xyz to_geocentric(int32_t nr, Llh g, int32_t expected_ierr = 0) {
  Xyz c{-1, -2, -3};
  int32_t ierr = -1;
  GEGGEZ(&nr, &g.phi, &g.lam, &g.h, &c.x, &c.y, &c.z, &ierr);
  EXPECT_EQ(ierr, expected_ierr);
  return c;
}

Llh to_geographic(int32_t nr, Xyz c, int32_t expected_ierr = 0) {
  Llh g{-11, -22, -33};
  int32_t ierr = -1;
  GEZGEG(&nr, &c.x, &c.y, &c.z, &g.phi, &g.lam, &g.h, &ierr);
  EXPECT_EQ(ierr, expected_ierr);
  return g;
}

// The three systems the closed-form tests run on: two built-in ellipsoids through a full
// system definition, and a caller's ellipsoid through DEFELL, which defines no projection.
struct Ellipsoid {
  const char* name;
  int32_t nr;
  void (*define)();
};
const std::vector<Ellipsoid>& ellipsoids() {
  static const std::vector<Ellipsoid> all = {
      {"Bessel", 1, [] { palvek_test::define_system(1, 1); }},
      {"GRS 80", 2, [] { palvek_test::define_system(2, 4); }},
      {"caller's ellipsoid, no projection",
       3,
       [] {
         palvek_test::clear_tm_system(3);
         palvek_test::define_ellipsoid(3, 6378000.5, 6356500.25);
         const int32_t nr = 3;
         ASSERT_EQ(ISTSYSTEM(&nr), 1);
       }},
  };
  return all;
}

// Runs body(nr, a, b) on each of them.
template <class Body>
void for_each_ellipsoid(Body body) {
  for (const Ellipsoid& e : ellipsoids()) {
    SCOPED_TRACE(e.name);
    e.define();
    double a = 0, b = 0;
    palvek_test::semi_axes(e.nr, a, b);
    body(e.nr, a, b);
  }
}

TEST(Geocentric, ForwardClosedForms) {
  struct Case {
    const char* name;
    Llh g;
    Xyz (*expected)(double a, double b);
  };
  const std::vector<Case> cases = {
      {"equator, zero meridian", {0, 0, 0}, [](double a, double) { return Xyz{a, 0, 0}; }},
      {"equator, 90 E, 100 m up", {0, 90, 100}, [](double a, double) { return Xyz{0, a + 100, 0}; }},
      {"equator, 180", {0, 180, 0}, [](double a, double) { return Xyz{-a, 0, 0}; }},
      {"equator, 90 W, 50 m down", {0, -90, -50}, [](double a, double) { return Xyz{0, -a + 50, 0}; }},
      {"north pole", {90, 0, 0}, [](double, double b) { return Xyz{0, 0, b}; }},
      {"south pole, 250 m up", {-90, 33, 250}, [](double, double b) { return Xyz{0, 0, -b - 250}; }},
  };
  for_each_ellipsoid([&](int32_t nr, double a, double b) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const Xyz got = to_geocentric(nr, c.g);
      const Xyz want = c.expected(a, b);
      EXPECT_NEAR(got.x, want.x, 1e-9);
      EXPECT_NEAR(got.y, want.y, 1e-9);
      EXPECT_NEAR(got.z, want.z, 1e-9);
    }
  });
}

// The foot point (height 0) lies on the meridian ellipse (p/a)^2 + (Z/b)^2 = 1 with its
// normal (p/a^2, Z/b^2) at the geodetic latitude, and the height is measured along that normal.
TEST(Geocentric, ForwardFootPointOnEllipsoidAndHeightAlongNormal) {
  for_each_ellipsoid([&](int32_t nr, double a, double b) {
    for (double phi = -89.5; phi <= 89.5; phi += 7.3) {
      for (double lam : {-170.0, -20.5, 0.0, 47.0, 135.25}) {
        SCOPED_TRACE(testing::Message() << phi << " " << lam);
        const Xyz foot = to_geocentric(nr, {phi, lam, 0});
        const double p = std::hypot(foot.x, foot.y);
        EXPECT_NEAR((p / a) * (p / a) + (foot.z / b) * (foot.z / b), 1.0, 1e-15);
        EXPECT_NEAR(std::atan2(foot.z / (b * b), p / (a * a)) * kRho, phi, 1e-12);
        EXPECT_NEAR(std::atan2(foot.y, foot.x) * kRho, lam, 1e-12);
        const double h = 1234.5;
        const Xyz up = to_geocentric(nr, {phi, lam, h});
        const double f = phi / kRho, l = lam / kRho;
        EXPECT_NEAR(up.x - foot.x, h * std::cos(f) * std::cos(l), 1e-8);
        EXPECT_NEAR(up.y - foot.y, h * std::cos(f) * std::sin(l), 1e-8);
        EXPECT_NEAR(up.z - foot.z, h * std::sin(f), 1e-8);
      }
    }
  });
}

TEST(Geocentric, InverseKnownPoints) {
  struct Case {
    const char* name;
    Xyz (*point)(double a, double b);
    Llh (*expected)(double a, double b);
  };
  const std::vector<Case> cases = {
      {"equator, 100 m up", [](double a, double) { return Xyz{a + 100, 0, 0}; },
       [](double, double) { return Llh{0, 0, 100}; }},
      {"equator at 90 E, 20 m down", [](double a, double) { return Xyz{0, a - 20, 0}; },
       [](double, double) { return Llh{0, 90, -20}; }},
      {"equator at 180", [](double a, double) { return Xyz{-a, 0, 0}; },
       [](double, double) { return Llh{0, 180, 0}; }},
      // The polar axis: latitude +-90 by the sign of Z, longitude 0, height beyond the pole.
      {"axis above the north pole", [](double, double b) { return Xyz{0, 0, b + 100}; },
       [](double, double) { return Llh{90, 0, 100}; }},
      {"axis below the south pole", [](double, double b) { return Xyz{0, 0, -b - 50}; },
       [](double, double) { return Llh{-90, 0, 50}; }},
      {"axis with X = -0 (not longitude 180)", [](double, double b) { return Xyz{-0.0, 0, b}; },
       [](double, double) { return Llh{90, 0, 0}; }},
      {"axis deep inside the earth", [](double, double) { return Xyz{0, 0, 1000}; },
       [](double, double b) { return Llh{90, 0, 1000 - b}; }},
      {"axis inside, southern half", [](double, double) { return Xyz{0, 0, -0.5}; },
       [](double, double b) { return Llh{-90, 0, 0.5 - b}; }},
      {"1e-150 m off the axis", [](double, double b) { return Xyz{0, 1e-150, b + 10}; },
       [](double, double) { return Llh{90, 90, 10}; }},
  };
  for_each_ellipsoid([&](int32_t nr, double a, double b) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const Llh got = to_geographic(nr, c.point(a, b));
      const Llh want = c.expected(a, b);
      EXPECT_NEAR(got.phi, want.phi, 1e-12);
      EXPECT_NEAR(got.lam, want.lam, 1e-12);
      EXPECT_NEAR(got.h, want.h, 1e-9);
    }
  });
}

// Far below the surface, down to 6300 km (above the meridian's centre of curvature at the
// equator, 6335 km down on Bessel's ellipsoid, so that every point formed there lies nearest to
// its own foot point), the round trip holds as near the surface and better.
TEST(Geocentric, DeepPointsComeBack) {
  palvek_test::define_system(4, 1);
  double worst_h = 0, worst_phi = 0;
  for (double h : {-100001.0, -250000.0, -1e6, -3e6, -5e6, -6e6, -6.3e6}) {
    for (double phi = -90; phi <= 90; phi += 0.75) {
      for (double lam : {-120.0, 0.0, 33.3}) {
        const Llh back = to_geographic(4, to_geocentric(4, {phi, lam, h}));
        worst_h = std::max(worst_h, std::fabs(back.h - h));
        worst_phi = std::max(worst_phi, std::fabs(back.phi - phi));
      }
    }
  }
  EXPECT_LE(worst_h, 1e-6);
  EXPECT_LE(worst_phi, 1e-11);
}

// Nearer the centre a point lies nearest to another point of the ellipsoid than the one it
// was formed from, and that nearest point is what comes back: the point lies on the normal of
// the returned latitude at the returned height, and no point of the meridian ellipse, searched
// by brute force, is nearer than |H|.
TEST(Geocentric, PointsNearTheCentreGetTheirNearestPoint) {
  palvek_test::define_system(4, 1);
  double a = 0, b = 0;
  palvek_test::semi_axes(4, a, b);
  auto nearest_distance = [&](double p, double z) {
    constexpr int kSteps = 100000;
    double best = 1e300;
    for (int k = 0; k <= kSteps; ++k) {
      const double beta = std::numbers::pi * (static_cast<double>(k) / kSteps - 0.5);
      best = std::min(best, std::hypot(p - a * std::cos(beta), z - b * std::sin(beta)));
    }
    return best;
  };
  std::mt19937 rng(43);
  std::uniform_real_distribution<double> unit(-1, 1), decades(-2, 4.8);
  for (int k = 0; k < 200; ++k) {
    const double r = std::pow(10.0, decades(rng));
    double x = unit(rng), y = unit(rng), z = k % 5 == 0 ? 0.0 : unit(rng);
    const double n = std::sqrt(x * x + y * y + z * z);
    const Xyz c{x * r / n, y * r / n, z * r / n};
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
    const Llh g = to_geographic(4, c);
    EXPECT_LT(g.h, 0);
    const Xyz f = to_geocentric(4, g);
    EXPECT_NEAR(std::sqrt((f.x - c.x) * (f.x - c.x) + (f.y - c.y) * (f.y - c.y) + (f.z - c.z) * (f.z - c.z)), 0, 1e-6);
    EXPECT_LE(std::fabs(g.h), nearest_distance(std::hypot(c.x, c.y), c.z) + 1e-6);
  }
  // On the equatorial plane 20 km from the centre two points are nearest, symmetric about the
  // equator; the sign of Z picks one.
  EXPECT_GT(to_geographic(4, {20000, 0, 0.0}).phi, 0);
  EXPECT_LT(to_geographic(4, {20000, 0, -0.0}).phi, 0);
  EXPECT_EQ(to_geographic(4, {20000, 0, 0.0}).h, to_geographic(4, {20000, 0, -0.0}).h);
}

// Within 1 mm of the centre only the longitude is written.
TEST(Geocentric, NearCentreWritesOnlyTheLongitude) {
  palvek_test::define_system(4, 1);
  struct Case {
    const char* name;
    Xyz point;
    double lam;
  };
  const std::vector<Case> cases = {
      {"0.5 mm east and up", {0.0005, 0, 0.0005}, 0},
      {"0.5 mm towards 90 E", {0, 0.0005, 0}, 90},
      {"south-west, below", {-0.0003, -0.0003, -0.0002}, -135},
      {"the centre itself", {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Llh got = to_geographic(4, c.point, palvek::geodesy::kNearCentre);
    EXPECT_EQ(got.phi, -11);
    EXPECT_NEAR(got.lam, c.lam, 1e-12);
    EXPECT_EQ(got.h, -33);
  }
}

TEST(Geocentric, RoundTrip) {
  struct Case {
    const char* name;
    void (*define)(int32_t nr);
    std::vector<double> heights;
    double phi_step;
    double tol_h, tol_phi, tol_lam;  // m, degrees, degrees
  };
  // The closed inverse is exact on a sphere; on an ellipsoid its height carries a truncation
  // error of up to about 0.14 mm around 45 degrees (the method is stated as good to 0.2 mm), and
  // its latitude one of up to about 5e-11 degrees for heights up to 100 km and 3e-10 degrees
  // up to 1000 km.
  const std::vector<double> common = {-1e4, -50, 0, 1, 1e3, 1e5};
  const std::vector<Case> cases = {
      {"Bessel", [](int32_t nr) { palvek_test::define_system(nr, 1); }, common, 0.75, 2e-4, 1e-10, 1e-11},
      {"Hayford", [](int32_t nr) { palvek_test::define_system(nr, 2); }, common, 0.75, 2e-4, 1e-10, 1e-11},
      {"WGS 72", [](int32_t nr) { palvek_test::define_system(nr, 3); }, common, 0.75, 2e-4, 1e-10, 1e-11},
      {"GRS 80", [](int32_t nr) { palvek_test::define_system(nr, 4); }, common, 0.75, 2e-4, 1e-10, 1e-11},
      {"Krassowsky", [](int32_t nr) { palvek_test::define_system(nr, 5); }, common, 0.75, 2e-4, 1e-10, 1e-11},
      {"Clarke 1880", [](int32_t nr) { palvek_test::define_system(nr, 6); }, common, 0.75, 2e-4, 1e-10, 1e-11},
      {"sphere", [](int32_t nr) { palvek_test::define_ellipsoid(nr, 6371000, 6371000); }, common, 0.75, 1e-8, 1e-11,
       1e-11},
      {"Bessel, heights to 1000 km", [](int32_t nr) { palvek_test::define_system(nr, 1); },
       {-50, 2e5, 4e5, 6e5, 8e5, 1e6}, 0.75, 2e-4, 1e-9, 1e-11},
  };
  const int32_t nr = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.define(nr);
    double worst_h = 0, worst_phi = 0, worst_lam = 0;
    for (double phi = -90; phi <= 90; phi += c.phi_step) {
      for (double h : c.heights) {
        for (double lam : {-179.9, -45.0, 0.0, 13.7, 90.0, 180.0}) {
          const Llh back = to_geographic(nr, to_geocentric(nr, {phi, lam, h}));
          worst_h = std::max(worst_h, std::fabs(back.h - h));
          worst_phi = std::max(worst_phi, std::fabs(back.phi - phi));
          worst_lam = std::max(worst_lam, std::fabs(angle_difference(back.lam, lam)));
        }
      }
    }
    EXPECT_LE(worst_h, c.tol_h);
    EXPECT_LE(worst_phi, c.tol_phi);
    EXPECT_LE(worst_lam, c.tol_lam);
  }
}

TEST(Geocentric, LongitudeComesBackInMinus180To180) {
  palvek_test::define_system(5, 4);
  for (double lam : {200.0, 359.0, -190.0, 540.0}) {
    SCOPED_TRACE(lam);
    const Llh back = to_geographic(5, to_geocentric(5, {48, lam, 300}));
    EXPECT_GT(back.lam, -180);
    EXPECT_LE(back.lam, 180);
    EXPECT_NEAR(angle_difference(back.lam, lam), 0, 1e-11);
  }
}

// A system whose ellipsoid is not defined is refused, also when the other families have
// filled their own records of the same number.
TEST(Geocentric, UndefinedSystemWritesNothing) {
  palvek_test::clear_tm_system(7);
  palvek_test::define_only_other_families(8);
  for (int32_t nr : {0, 11, -1, 7, 8}) {
    SCOPED_TRACE(nr);
    const Xyz c = to_geocentric(nr, {50, 10, 100}, palvek::geodesy::kUndefinedSystem);
    EXPECT_EQ(c.x, -1);
    EXPECT_EQ(c.y, -2);
    EXPECT_EQ(c.z, -3);
    const Llh g = to_geographic(nr, {4e6, 1e6, 4.8e6}, palvek::geodesy::kUndefinedSystem);
    EXPECT_EQ(g.phi, -11);
    EXPECT_EQ(g.lam, -22);
    EXPECT_EQ(g.h, -33);
  }
}

}  // namespace
