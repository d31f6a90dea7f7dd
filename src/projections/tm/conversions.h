#pragma once
// Conversions between full transverse Mercator coordinates of a system (1..10) and geographic
// coordinates, zone changes, and convergence and scale at a point.
//
// The residual distribution and the geoid models call these for every point; each call looks
// up its system once, allocates nothing and runs at most one footpoint iteration and one
// forward series. Angles in degrees (latitude first, longitudes in [-180, 180)), lengths in
// metres (easting first).
//
// Each result says with `written` whether its values are to be handed on; a host's outputs
// keep their values otherwise. The codes:
//   0  success
//   1  system number outside 1..10 or the system not defined
//   4  mode not accepted
//   5  warning, results complete: the given easting lies at or beyond the false easting of
//      its zone, or a zone other than 0 was given to a system with one central meridian
//   6  warning, results complete: the same for the result easting; for a zone change also a
//      result outside the window
//   8  a given point outside the window, a zone number that cannot be formed, or a footpoint
//      latitude beyond a pole (nothing written); for GEGGKO also a result outside the window
//      (written)
#include <cstdint>

namespace palvek::tm {

inline constexpr int32_t kNotDefined = 1;
inline constexpr int32_t kBadMode = 4;
inline constexpr int32_t kInputSpill = 5;
inline constexpr int32_t kOutputSpill = 6;
inline constexpr int32_t kOutsideWindow = 8;

// Modes of GEGGKO.
inline constexpr int32_t kZoneFromLongitude = 2;
inline constexpr int32_t kZoneGiven = 3;
// Modes of GKGGEG.
inline constexpr int32_t kZoneFromEasting = -1;
inline constexpr int32_t kZoneGivenInverse = 0;
// Modes of GKOMER.
inline constexpr int32_t kWesternNeighbour = -1;
inline constexpr int32_t kSourceZoneOnly = 0;
inline constexpr int32_t kEasternNeighbour = 1;
inline constexpr int32_t kContainingZone = 2;
inline constexpr int32_t kTargetZoneGiven = 3;

struct GridPoint {
  int32_t code;
  bool written;  // zone (when taken from the longitude), rw, hw
  int32_t zone;
  double rw, hw;
};

struct GeographicPoint {
  int32_t code;
  bool written;  // zone (when taken from the easting), phi, lam
  int32_t zone;
  double phi, lam;
};

// GKOGEG: full coordinates to latitude and longitude, the zone taken from the easting.
GeographicPoint GKOGEG(int nr, double rw, double hw);

// GEGGKO: latitude and longitude to full coordinates, in the zone that contains the point
// (mode 2) or in the given zone (mode 3).
GridPoint GEGGKO(int nr, double phi, double lam, int32_t zone, int32_t mode);

// GKGGEG: full coordinates to latitude and longitude, the zone taken from the easting
// (mode -1) or given (mode 0; the given zone's central meridian counts, whatever the
// easting's prefix says).
GeographicPoint GKGGEG(int nr, double rw, double hw, int32_t zone, int32_t mode);

// GKOMER: zone change. Mode -1 and 1 to the western or eastern neighbour, 0 only the source
// zone, 2 to the zone that contains the point, 3 to the given zone. `zone` is the source zone
// for modes -1..1, the containing zone for mode 2 and the given one for mode 3; a point that
// stays in its zone is copied unchanged.
struct ZoneChange {
  int32_t code;
  bool zone_written;
  bool point_written;
  int32_t zone;
  double rw, hw;
};
ZoneChange GKOMER(int nr, double rw, double hw, int32_t zone, int32_t mode);

// GKOMEM: meridian convergence (degrees) and point scale (with the system's scale factor).
struct ConvergenceScale {
  int32_t code;
  bool written;
  double gamma, scale;
};
ConvergenceScale GKOMEM(int nr, double rw, double hw);

}  // namespace palvek::tm
