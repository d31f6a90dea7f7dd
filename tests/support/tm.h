#pragma once
// Test support for the transverse Mercator conversions: definitions of the systems the tests
// use and wrappers that call the exported routines as a host does, with every output set to a
// marker first so that a test can see which outputs a call wrote.
#include <gtest/gtest.h>

#include <cstdint>

#include "palvek.h"
#include "support/degrees.h"

namespace palvek_test::tmerc {

// Value an output holds before the call; a failing call must leave it there.
inline constexpr double kUntouched = -12345.678;
inline constexpr int32_t kUntouchedZone = -777;
using palvek_test::kRho;

inline void define_system(int32_t nr, int32_t iell, int32_t iabb) {
  int32_t ierr = -1;
  DEFSYSTEM(&nr, &iell, &iabb, &ierr);
  ASSERT_EQ(ierr, 0);
}

// The caller's projection, named as DEFSYSENH names its arguments.
struct UserTm {
  int32_t iell = 1;  // Bessel
  int32_t iabb = -1;  // zoned
  double a = 0, b = 0;
  double l0 = 3, phi0 = 0, zb = 3, kz = 1e6, fe = 5e5, fn = 0, mx = 1, my = 1;
  double rmin = 0, rmax = 0, hmin = 0, hmax = 0;  // no window
};

inline void define_user_system(int32_t nr, const UserTm& u) {
  int32_t ierr = -1;
  DEFSYSENH(&nr, &u.iell, &u.iabb, &u.a, &u.b, &u.l0, &u.phi0, &u.zb, &u.kz, &u.fe, &u.fn, &u.mx, &u.my, &u.rmin,
            &u.rmax, &u.hmin, &u.hmax, &ierr);
  ASSERT_EQ(ierr, 0);
}

struct Grid {
  int32_t ierr = -1;
  int32_t zone = kUntouchedZone;
  double rw = kUntouched, hw = kUntouched;
};

struct Geo {
  int32_t ierr = -1;
  int32_t zone = kUntouchedZone;
  double phi = kUntouched, lam = kUntouched;
};

struct Mem {
  int32_t ierr = -1;
  double gamma = kUntouched, scale = kUntouched;
};

inline Grid geggko(int32_t nr, double phi, double lam, int32_t zone, int32_t mode) {
  Grid g;
  g.zone = zone;
  GEGGKO(&nr, &phi, &lam, &g.zone, &g.rw, &g.hw, &mode, &g.ierr);
  return g;
}

inline Geo gkogeg(int32_t nr, double rw, double hw) {
  Geo g;
  GKOGEG(&nr, &rw, &hw, &g.phi, &g.lam, &g.ierr);
  return g;
}

inline Geo gkggeg(int32_t nr, double rw, double hw, int32_t zone, int32_t mode) {
  Geo g;
  g.zone = zone;
  GKGGEG(&nr, &rw, &hw, &g.zone, &g.phi, &g.lam, &mode, &g.ierr);
  return g;
}

inline Grid gkomer(int32_t nr, double rw, double hw, int32_t zone, int32_t mode) {
  Grid g;
  g.zone = zone;
  GKOMER(&nr, &rw, &hw, &g.zone, &g.rw, &g.hw, &mode, &g.ierr);
  return g;
}

inline Mem gkomem(int32_t nr, double rw, double hw) {
  Mem m;
  GKOMEM(&nr, &rw, &hw, &m.gamma, &m.scale, &m.ierr);
  return m;
}

// Difference of two longitudes in degrees, across the date line.
inline double longitude_difference(double a, double b) {
  double d = a - b;
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace palvek_test::tmerc
