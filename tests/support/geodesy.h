#pragma once
// Test support for the geocentric conversions and the geodetic problems: systems defined the
// way a host defines them, and the closed forms of ellipsoid geometry the tests compare with.
#include <gtest/gtest.h>

#include <cmath>

#include "palvek.h"
#include "support/registry.h"
#include "support/degrees.h"

namespace palvek_test {

// Transverse Mercator system nr on built-in ellipsoid iell (Gauss-Krueger zones).
inline void define_system(int32_t nr, int32_t iell) {
  const int32_t iabb = 1;
  int32_t ierr = -1;
  DEFSYSTEM(&nr, &iell, &iabb, &ierr);
  ASSERT_EQ(ierr, 0);
}

// Only the ellipsoid of system nr (1..3), with the caller's semi-axes.
inline void define_ellipsoid(int32_t nr, double a, double b) {
  const int32_t iell = -1;
  int32_t ierr = -1;
  DEFELL(&nr, &iell, &a, &b, &ierr);
  ASSERT_EQ(ierr, 0);
}

inline void semi_axes(int32_t nr, double& a, double& b) {
  int32_t ierr = -1;
  GIBELLPAR(&nr, &a, &b, &ierr);
  ASSERT_EQ(ierr, 0);
}

// System nr with no ellipsoid of its own while the Lambert, Cassini-Soldner and stereographic
// families have filled their records of the same number.
inline void define_only_other_families(int nr) {
  namespace reg = palvek::registry;
  clear_tm_system(nr);
  reg::ELLPAR(reg::kLambertRecords + nr - 1, 1, 0, 0);
  reg::ELLPAR(reg::kCassiniRecords + nr - 1, 2, 0, 0);
  reg::ELLPAR(reg::kStereographicRecords + nr - 1, 4, 0, 0);
}

// The geodetic problems as a host calls them; outputs a call leaves unwritten keep the markers.
inline constexpr double kProblemUnwritten[3] = {-11, -22, -33};

struct Direct {
  double phi2 = kProblemUnwritten[0], lam2 = kProblemUnwritten[1], az21 = kProblemUnwritten[2];
  int32_t ierr = -1;
};
inline Direct geoha1(int32_t nr, double phi1, double lam1, double az12, double s) {
  Direct d;
  GEOHA1(&nr, &phi1, &lam1, &az12, &s, &d.phi2, &d.lam2, &d.az21, &d.ierr);
  return d;
}

struct Inverse {
  double az12 = kProblemUnwritten[0], az21 = kProblemUnwritten[1], s = kProblemUnwritten[2];
  int32_t ierr = -1;
};
inline Inverse geoha2(int32_t nr, double phi1, double lam1, double phi2, double lam2) {
  Inverse r;
  GEOHA2(&nr, &phi1, &lam1, &phi2, &lam2, &r.az12, &r.az21, &r.s, &r.ierr);
  return r;
}

// Difference of two angles in degrees, brought into [-180, 180].
inline double angle_difference(double x, double y) { return std::remainder(x - y, 360.0); }

}  // namespace palvek_test
