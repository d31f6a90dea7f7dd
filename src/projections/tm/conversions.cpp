/*
 * Exported transverse Mercator conversions for systems 1..10: each call checks that the system is
 * defined, copies it once and runs GKKABB_to_raw and the footpoint series GKAGEO to reach
 * geographic coordinates, or the forward series GEOGKA and GKKABB_to_full to reach full ones.
 * GKOMER chains both directions through the geographic longitude to move a point between zones.
 * Zone-helper results become the exported codes: a spilled input gives 5, a spilled output 6, and
 * a point outside the window 8. The `written` flags tell the caller which outputs to hand on.
 */
#include "projections/tm/conversions.h"

#include "projections/tm/series.h"
#include "projections/tm/zones.h"
#include "registry/tm_system.h"

namespace palvek::tm {

namespace {

// Degrees per radian.
constexpr double kRho = 57.29577951308232;

bool defined(int nr) { return registry::ISTSYSTEM(nr) == 0; }

// Only the code counts; the zone and coordinates are zero and are not to be handed on.
GeographicPoint not_written(int32_t code) { return {code, false, 0, 0.0, 0.0}; }

// Full coordinates, zone decoded or given, to geographic coordinates.
GeographicPoint to_geographic(const System& s, double rw, double hw, bool zone_from_easting, int32_t zone) {
  const FullToRaw raw = GKKABB_to_raw(s, rw, hw, zone_from_easting, zone);
  if (raw.ifehl == kInputOutside) return not_written(kOutsideWindow);
  const RawToGeographic g = GKAGEO(s.e, raw.y, raw.x);
  if (g.ifehl != 0) return not_written(kOutsideWindow);
  return {raw.ifehl == kSpill ? kInputSpill : 0, true, raw.zone, g.phi, GEOABB_longitude(s, g.dlam, raw.zone)};
}

}  // namespace

GeographicPoint GKOGEG(int nr, double rw, double hw) {
  if (!defined(nr)) return not_written(kNotDefined);
  return to_geographic(tm_system(nr), rw, hw, true, 0);
}

GeographicPoint GKGGEG(int nr, double rw, double hw, int32_t zone, int32_t mode) {
  if (!defined(nr)) return not_written(kNotDefined);
  if (mode != kZoneFromEasting && mode != kZoneGivenInverse) return not_written(kBadMode);
  return to_geographic(tm_system(nr), rw, hw, mode == kZoneFromEasting, zone);
}

GridPoint GEGGKO(int nr, double phi, double lam, int32_t zone, int32_t mode) {
  if (!defined(nr)) return {kNotDefined, false, 0, 0.0, 0.0};
  if (mode != kZoneFromLongitude && mode != kZoneGiven) return {kBadMode, false, 0, 0.0, 0.0};
  const System s = tm_system(nr);
  double dlam;
  // Mode 2 takes the zone and its longitude difference from the longitude itself; mode 3 measures
  // the difference from the given zone's meridian, even when the point lies far from it.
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
  // A spill takes precedence; outside the window, the point is still written with code 8.
  const int32_t code = full.ifehl == kSpill ? kOutputSpill : full.ifehl == kOutputOutside ? kOutsideWindow : 0;
  return {code, true, zone, full.rw, full.hw};
}

ZoneChange GKOMER(int nr, double rw, double hw, int32_t zone, int32_t mode) {
  // out.zone starts as the caller's zone, so an early return hands it back unchanged.
  ZoneChange out{0, false, false, zone, 0.0, 0.0};
  if (!defined(nr)) {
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
  // Mode 0 reports only the source zone, with no point; mode 3 into the source zone returns the
  // point, and the given zone is left as it came.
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
  const double lam = GEOABB_longitude(s, g.dlam, source);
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
    // The containing zone is the source, so the input is copied and not recomputed.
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
  // Any nonzero result of the forward step, an output outside the window included, becomes code 6.
  out.code = full.ifehl == 0 ? 0 : kOutputSpill;
  out.rw = full.rw;
  out.hw = full.hw;
  return out;
}

ConvergenceScale GKOMEM(int nr, double rw, double hw) {
  if (!defined(nr)) return {kNotDefined, false, 0.0, 0.0};
  const System s = tm_system(nr);
  const FullToRaw raw = GKKABB_to_raw(s, rw, hw, true, 0);
  if (raw.ifehl == kInputOutside) return {kOutsideWindow, false, 0.0, 0.0};
  const ConvergenceAndScale m = GKAMEM(s.e, raw.y, raw.x);
  if (m.ifehl != 0) return {kOutsideWindow, false, 0.0, 0.0};
  // gamma comes back in radians; GKAMAS applies the system's scale factor to the point scale k.
  return {raw.ifehl == kSpill ? kInputSpill : 0, true, kRho * m.gamma, GKAMAS(s.p, m.k)};
}

}  // namespace palvek::tm
