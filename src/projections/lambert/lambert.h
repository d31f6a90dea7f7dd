#pragma once
// Lambert conformal conic conversions on the systems of lambert_system.h: geographic to grid,
// grid to geographic, and the meridian convergence and point scale factor at a grid point.
//
// Each routine takes the system index NR - 1 and the ellipsoid record index NR + 9 of a
// defined system. Angles in degrees, grid coordinates in metres. The longitude difference
// from the central meridian is used as given, not brought into +-180 degrees.
//
// Cones with n < 0 have their apex at the south pole and a negative radius constant; the
// inverse takes the angle about the apex with the sign of n, so that they come back as they
// went in.
#include "projections/lambert/lambert_system.h"

namespace palvek::lambert {

inline constexpr int kNotDefined = 1;
inline constexpr int kOutsideWindow = 8;

struct GridPoint {
  int code;       // 0 or kOutsideWindow
  bool computed;  // easting and northing hold a point (also with kOutsideWindow)
  double easting, northing;
};

struct GeographicPoint {
  int code;  // 0, or kOutsideWindow with nothing computed
  double phi, lam;
};

struct ConvergenceAndScale {
  int code;      // 0, or kOutsideWindow with nothing computed
  double gamma;  // meridian convergence (degrees), the apex angle n (lam - lam0)
  double k;      // point scale factor
};

// Geographic to grid. A point outside the window comes with its coordinates and
// kOutsideWindow; the pole opposite the apex (latitude -90 on a northern cone, 90 on a
// southern one) lies at infinity and gives kOutsideWindow with nothing computed; the pole on
// the apex's side (90 on a northern cone, -90 on a southern one) is the apex (Xs, Ys) at every
// longitude.
GridPoint GEOLAC(int isys, int irec, double phi, double lam);

// Grid to geographic; a point outside the window gives kOutsideWindow with nothing computed.
GeographicPoint LACGEO(int isys, int irec, double easting, double northing);

// Convergence and scale at a grid point; outside the window kOutsideWindow, nothing computed.
ConvergenceAndScale LACMMA(int isys, int irec, double easting, double northing);

}  // namespace palvek::lambert
