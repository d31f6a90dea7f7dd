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

#include "projections/tm/series.h"
#include "projections/tm/zones.h"
#include "registry/tm_system.h"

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

struct ConvergenceScale {
  int32_t code;
  bool written;
  double gamma, scale;
};

// The routines are defined here so that the exported routines and the per-point callers of
// the other subsystems can inline them.

namespace detail {

inline bool defined(int nr) { return registry::ISTSYSTEM(nr) == 0; }

inline GeographicPoint not_written(int32_t code) { return {code, false, 0, 0.0, 0.0}; }

// Full coordinates, zone decoded or given, to geographic coordinates.
inline GeographicPoint to_geographic(const System& s, double rw, double hw, bool zone_from_easting, int32_t zone) {
  const FullToRaw raw = GKKABB_to_raw(s, rw, hw, zone_from_easting, zone);
  if (raw.ifehl == kInputOutside) return detail::not_written(kOutsideWindow);
  const RawToGeographic g = GKAGEO(s.e, raw.y, raw.x);
  if (g.ifehl != 0) return detail::not_written(kOutsideWindow);
  return {raw.ifehl == kSpill ? kInputSpill : 0, true, raw.zone, g.phi, GEOABB_longitude(s, g.dlam, g.dlam_near, raw.zone)};
}

}  // namespace detail

// GKOGEG: full coordinates to latitude and longitude, the zone taken from the easting.
inline GeographicPoint GKOGEG(int nr, double rw, double hw) {
  if (!detail::defined(nr)) return detail::not_written(kNotDefined);
  return detail::to_geographic(tm_system(nr), rw, hw, true, 0);
}

// GKGGEG: full coordinates to latitude and longitude, the zone taken from the easting
// (mode -1) or given (mode 0; the given zone's central meridian counts, whatever the
// easting's prefix says).
inline GeographicPoint GKGGEG(int nr, double rw, double hw, int32_t zone, int32_t mode) {
  if (!detail::defined(nr)) return detail::not_written(kNotDefined);
  if (mode != kZoneFromEasting && mode != kZoneGivenInverse) return detail::not_written(kBadMode);
  return detail::to_geographic(tm_system(nr), rw, hw, mode == kZoneFromEasting, zone);
}

// GEGGKO: latitude and longitude to full coordinates, in the zone that contains the point
// (mode 2) or in the given zone (mode 3).
inline GridPoint GEGGKO(int nr, double phi, double lam, int32_t zone, int32_t mode) {
  if (!detail::defined(nr)) return {kNotDefined, false, 0, 0.0, 0.0};
  if (mode != kZoneFromLongitude && mode != kZoneGiven) return {kBadMode, false, 0, 0.0, 0.0};
  const System s = tm_system(nr);
  double dlam;
  if (mode == kZoneFromLongitude) {
    const ZoneOfLongitude z = GEOABB_zone(s, lam);
    if (!z.found) return {kOutsideWindow, false, 0, 0.0, 0.0};
    zone = z.zone;
    dlam = z.dlam;
  } else {
    dlam = GEOABB_difference(s, lam, zone);
  }
  const RawPoint raw = GEOGKA(s.e, phi, dlam);
  const RawToFull full = GKKABB_to_full(s, raw.y, raw.x, zone);
  const int32_t code = full.ifehl == kSpill ? kOutputSpill : full.ifehl == kOutputOutside ? kOutsideWindow : 0;
  return {code, true, zone, full.rw, full.hw};
}

// GKOMER: zone change (modes as above).
inline ZoneChange GKOMER(int nr, double rw, double hw, int32_t zone, int32_t mode) {
  ZoneChange out{0, false, false, zone, 0.0, 0.0};
  if (!detail::defined(nr)) {
    out.code = kNotDefined;
    return out;
  }
  if (mode < kWesternNeighbour || mode > kTargetZoneGiven) {
    out.code = kBadMode;
    return out;
  }
  const System s = tm_system(nr);
  const FullToRaw raw = GKKABB_to_raw(s, rw, hw, true, 0);
  if (raw.ifehl == kInputOutside) {
    out.code = kOutsideWindow;
    return out;
  }
  const int32_t source = raw.zone;
  if (mode == kSourceZoneOnly || (mode == kTargetZoneGiven && zone == source)) {
    // Nothing to convert; a point that stays in its zone keeps its coordinates bit for bit.
    out.zone_written = mode == kSourceZoneOnly;  // a given zone is only read
    out.zone = mode == kSourceZoneOnly ? source : zone;
    out.point_written = mode == kTargetZoneGiven;
    out.rw = rw;
    out.hw = hw;
    return out;
  }

  const RawToGeographic g = GKAGEO(s.e, raw.y, raw.x);
  if (g.ifehl != 0) {
    out.code = kOutsideWindow;
    return out;
  }
  const double lam = GEOABB_longitude(s, g.dlam, g.dlam_near, source);
  int32_t target;
  double dlam;
  if (mode == kContainingZone) {
    const ZoneOfLongitude z = GEOABB_zone(s, lam);
    if (!z.found) {
      out.code = kOutsideWindow;
      return out;
    }
    out.zone_written = true;
    out.point_written = true;
    out.zone = z.zone;
    if (z.zone == source) {
      out.rw = rw;
      out.hw = hw;
      return out;
    }
    target = z.zone;
    dlam = z.dlam;
  } else {
    if (mode == kTargetZoneGiven) {
      target = zone;
    } else {
      // The neighbour of the lowest or highest zone number has no number.
      const double t = static_cast<double>(source) + (mode == kEasternNeighbour ? 1.0 : -1.0);
      if (!zone_number(t, target)) {
        out.code = kOutsideWindow;
        return out;
      }
      out.zone = source;
    }
    out.zone_written = mode != kTargetZoneGiven;
    out.point_written = true;
    dlam = GEOABB_difference(s, lam, target);
  }
  const RawPoint p = GEOGKA(s.e, g.phi, dlam);
  const RawToFull full = GKKABB_to_full(s, p.y, p.x, target);
  out.code = full.ifehl == 0 ? 0 : kOutputSpill;
  out.rw = full.rw;
  out.hw = full.hw;
  return out;
}

// GKOMEM: meridian convergence (degrees) and point scale (with the system's scale factor).
inline ConvergenceScale GKOMEM(int nr, double rw, double hw) {
  if (!detail::defined(nr)) return {kNotDefined, false, 0.0, 0.0};
  const System s = tm_system(nr);
  const FullToRaw raw = GKKABB_to_raw(s, rw, hw, true, 0);
  if (raw.ifehl == kInputOutside) return {kOutsideWindow, false, 0.0, 0.0};
  const ConvergenceAndScale m = GKAMEM(s.e, raw.y, raw.x);
  if (m.ifehl != 0) return {kOutsideWindow, false, 0.0, 0.0};
  return {raw.ifehl == kSpill ? kInputSpill : 0, true, math::kRadToDeg * m.gamma, GKAMAS(s.p, m.k)};
}

}  // namespace palvek::tm
