#pragma once
// Oblique stereographic conversions on the systems of stereographic_system.h.
//
// Each routine takes the system index NR - 1 and the ellipsoid record index NR + 29 of a
// defined system. Angles in degrees, grid coordinates in metres. The longitude difference
// from the origin is used as given, not brought into +-180 degrees.
#include "projections/stereographic/stereographic_system.h"

namespace palvek::stereographic {

inline constexpr int kNotDefined = 1;
inline constexpr int kOutsideWindow = 8;

struct GridPoint {
  int code;  // 0, or kOutsideWindow with the point computed all the same
  double easting, northing;
};

struct GeographicPoint {
  int code;  // 0, or kOutsideWindow with nothing computed
  double phi, lam;
};

// Geographic to grid.
GridPoint GEONLS(int isys, int irec, double phi, double lam);

// Grid to geographic; the whole sphere comes back, points more than 90 degrees of sphere
// longitude from the origin included.
GeographicPoint NLSGEO(int isys, int irec, double easting, double northing);

}  // namespace palvek::stereographic
