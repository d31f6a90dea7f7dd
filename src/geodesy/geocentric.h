#pragma once
// Geocentric cartesian coordinates on the ellipsoid of a transverse Mercator system.
//
// X points to the intersection of the equator and the zero meridian, Y to 90 degrees east,
// Z to the north pole (metres); geographic coordinates are latitude and longitude in degrees
// (east positive) and the ellipsoidal height in metres. The forward conversion is the usual
// N-based one; the inverse is a closed formula: a first height from the distance to the
// centre, a tangent of the latitude from it with a second-order eccentricity term, and one
// Newton step of the ellipse equation for the height. It needs no iteration; on the Bessel
// ellipsoid it reproduces heights from -100 km to 1000 km within 0.2 mm and latitudes within
// 5e-10 degrees. Its first height grows poorer towards the centre, so a point whose first
// height lies deeper than 100 km takes its nearest point on the meridian ellipse instead, found
// by bisection: heights within micrometres down to the centre.
#include "geodesy/status.h"
#include "registry/ellipsoid.h"

namespace palvek::geodesy {

struct Geographic {
  double phi;  // latitude (degrees)
  double lam;  // longitude (degrees, east positive)
  double h;    // ellipsoidal height (m)
};

struct Geocentric {
  double X, Y, Z;  // m
};

// Geographic to geocentric on ellipsoid e; has no failure.
Geocentric GEOGEZ(const registry::Ellipsoid& e, const Geographic& g);

// Geocentric to geographic on ellipsoid e. ifehl 1: the point lies within 1 mm of the centre;
// then only g.lam holds a value. On the polar axis (X = Y = 0) the latitude is +-90 by the
// sign of Z, the longitude 0 and the height |Z| - b.
struct GeographicFromGeocentric {
  int ifehl;
  Geographic g;
};
GeographicFromGeocentric GEOGEZ(const registry::Ellipsoid& e, const Geocentric& x);

// Geographic to geocentric on the ellipsoid of transverse Mercator system nr (1..10). Only
// the ellipsoid needs to be defined. The coordinates are valid on code 0 only.
struct GeocentricResult {
  int code;  // 0 or kUndefinedSystem
  Geocentric x;
  bool writes_outputs() const { return code == 0; }
};
GeocentricResult GEGGEZ(int nr, const Geographic& g);

// Geocentric to geographic on the ellipsoid of system nr. Code 0: all three values; code
// kNearCentre: the longitude only; kUndefinedSystem: nothing.
struct GeographicResult {
  int code;
  Geographic g;
  bool writes_position() const { return code == 0; }  // latitude and height
  bool writes_longitude() const { return code == 0 || code == kNearCentre; }
};
GeographicResult GEZGEG(int nr, const Geocentric& x);

}  // namespace palvek::geodesy
