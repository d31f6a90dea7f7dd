#pragma once
// Cassini-Soldner projection (Soldner coordinates): y is the distance perpendicular to the
// origin meridian, east positive, x the distance along it from the origin latitude, north
// positive, both plus the system's false offsets.
//
// Forward: series in the longitude difference l to l^4 (Soldner's expansion as used in the
// Prussian cadastre). Inverse: the footpoint latitude on the origin meridian by Newton steps on
// the meridian arc, then the inverse series in m = y/N to m^4. Millimetre agreement of the two
// directions holds within the +-100 km of the built-in systems.
#include <cstdint>

namespace palvek::cassini {

inline constexpr int kUndefinedSystem = 1;
inline constexpr int kOutsideWindow = 8;

// Bound on the Newton steps of the footpoint latitude; the step converges quadratically and
// needs 3 or 4 passes in practice.
inline constexpr int kMaxFootpointPasses = 30;

struct SoldnerResult {
  double y = 0, x = 0;
  int code = 0;
  bool written() const { return code == 0 || code == kOutsideWindow; }
};

struct GeographicResult {
  double phi = 0, lam = 0;
  int code = 0;
  bool written() const { return code == 0; }
};

// Geographic (degrees) to Soldner coordinates on system index isys (NR - 1) with ellipsoid
// record irec. Code 8: the coordinates lie outside the system's window; they are still given.
SoldnerResult GEOPRK(int isys, int irec, double phi, double lam);

// Soldner coordinates to geographic (degrees). Code 8: the given coordinates lie outside the
// window, or the footpoint latitude cannot be found; nothing is given then.
GeographicResult PRKGEO(int isys, int irec, double y, double x);

// The exported conversions: code 1 when system nr is not defined.
SoldnerResult GEGPRK(int nr, double phi, double lam);
GeographicResult PRKGEG(int nr, double y, double x);

}  // namespace palvek::cassini
