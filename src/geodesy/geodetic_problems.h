#pragma once
// The direct and inverse geodetic problems on the ellipsoid of a transverse Mercator system.
//
// Bessel's method: the ellipsoid is mapped onto an auxiliary sphere through the reduced
// latitude beta (tan beta = (1 - f) tan phi, as a series in the third flattening
// n = (a - b)/(a + b) to n^3), the spherical triangle of pole, first and second point is solved
// with Napier's analogies, and distance and longitude are carried between sphere and ellipsoid
// by series in epsilon, formed like n from e'^2 cos^2 alpha0 (alpha0 the azimuth where the
// geodesic crosses the equator). The direct problem is closed; the inverse iterates the
// longitude difference on the sphere until it moves by less than 1e-12 rad (at most 25
// passes; nearly antipodal lines do not converge). Away from the poles both agree with the
// exact geodesic within about 1e-9 degrees and 0.1 mm; near the poles longitudes and azimuths
// lose digits while positions stay within 0.1 mm.
//
// Latitudes, longitudes and azimuths in degrees, azimuths clockwise from north and returned
// in [-180, 180]; distances in metres along the geodesic.
#include "geodesy/status.h"

namespace palvek::geodesy {

struct DirectSolution {
  int code;     // 0 or kUndefinedSystem; the values are valid on 0 only
  double phi2;  // latitude of the second point
  double lam2;  // longitude of the second point, not normalised
  double az21;  // azimuth at the second point towards the first
};

// From point 1 (phi1, lam1), the azimuth az12 and the distance s on system nr.
DirectSolution GEOHA1(int nr, double phi1, double lam1, double az12, double s);

struct InverseSolution {
  int code;     // 0, kUndefinedSystem or kNoConvergence; the values are valid on 0 only
  double az12;  // azimuth at point 1 towards point 2
  double az21;  // azimuth at point 2 towards point 1
  double s;     // distance
};

InverseSolution GEOHA2(int nr, double phi1, double lam1, double phi2, double lam2);

}  // namespace palvek::geodesy
