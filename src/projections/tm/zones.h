#pragma once
// Zones of a transverse Mercator system and its full coordinates.
//
// Zone n of a zoned system has the central meridian L1 + (n - 1) w (w the zone width); a
// system with one fixed central meridian has the zone number 0. A full easting carries the
// zone number times the zone factor Z in front of the false easting:
//   zoned:          RW = n Z + FE + kE y,   HW = kN x + FN'
//   fixed meridian: RW = FE + kE y,         HW = kN x + FN'
// with (y, x) the raw plane coordinates of projections/tm/series.h and FN' the false northing
// less the meridian arc of the origin latitude.
//
// Zone numbers are 32-bit integers. One that would come from a value that is not finite or
// does not fit (a zone width or zone factor of 0, a coordinate that is not finite or absurdly
// large) cannot be formed: the routines report that instead of converting it.
//
// Every conversion runs these once per point, so they are defined here, where the compiler
// can merge them into the conversion.
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/angles.h"
#include "registry/ellipsoid.h"
#include "registry/tm_system.h"

namespace palvek::tm {

// One transverse Mercator system as the conversions read it: its projection row, kind and
// ellipsoid record, looked up once per call.
struct System {
  const registry::TmProjection& p;
  int kind;  // registry::kZoned or registry::kFixedMeridian
  const registry::Ellipsoid& e;
};
inline System tm_system(int nr) { return {registry::tm_projection(nr), registry::tm_kind(nr), registry::tm_ellipsoid(nr)}; }

// Remarks of GKKABB.
inline constexpr int32_t kSpill = 1;          // easting at or beyond the false easting of its zone
                                              // (fixed meridian: a zone other than 0 given)
inline constexpr int32_t kInputOutside = 2;   // the given RW or HW lies outside its window, or the
                                              // zone of RW cannot be formed; nothing converted
inline constexpr int32_t kOutputOutside = 3;  // the computed RW or HW lies outside its window

namespace detail {
inline constexpr double kLowestZone = static_cast<double>(std::numeric_limits<int32_t>::min());
inline constexpr double kBeyondHighestZone = static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0;

// (n - 1) w, formed in reals so that no zone number can overflow.
inline double zone_offset(const registry::TmProjection& p, int32_t zone) {
  return (static_cast<double>(zone) - 1.0) * p.zone_width;
}
}  // namespace detail

// A real value with an integral value as a zone number, when it is finite and fits.
inline bool zone_number(double v, int32_t& zone) {
  if (!(v >= detail::kLowestZone && v < detail::kBeyondHighestZone)) return false;  // also not finite
  zone = static_cast<int32_t>(v);
  return true;
}

// The floor of a real value as a zone number, when it is finite and fits.
inline bool zone_floor(double v, int32_t& zone) {
  if (!(v >= detail::kLowestZone && v < detail::kBeyondHighestZone)) return false;
  int32_t n = static_cast<int32_t>(v);  // toward zero
  if (static_cast<double>(n) > v) --n;   // v negative with a fraction; n stays >= the lowest zone
  zone = n;
  return true;
}

// GEOABB, zone side to geographic side: the longitude (degrees, in [-180, 180)) of a
// longitude difference dlam to the central meridian of the zone.
//
// dlam_near: a value close to dlam that is known earlier (GKAGEO's longitude difference before
// the footpoint's last step is carried in); it gives the same bits, with less of the
// normalisation waiting for dlam.
inline double GEOABB_longitude(const System& s, double dlam, double dlam_near, int32_t zone) {
  if (s.kind == registry::kZoned) {
    const double offset = detail::zone_offset(s.p, zone);
    return norm180_near(dlam + offset + s.p.l0, dlam_near + offset + s.p.l0);
  }
  return norm180_near(dlam + s.p.l0, dlam_near + s.p.l0);
}
inline double GEOABB_longitude(const System& s, double dlam, int32_t zone) { return GEOABB_longitude(s, dlam, dlam, zone); }

// GEOABB, geographic side to zone side with the zone given: the longitude difference of lam
// to the central meridian of the zone, normalised into [-180, 180).
inline double GEOABB_difference(const System& s, double lam, int32_t zone) {
  if (s.kind == registry::kZoned) return norm180(lam - detail::zone_offset(s.p, zone) - s.p.l0);
  return norm180(lam - s.p.l0);
}

// GEOABB, geographic side to zone side with the zone taken from the longitude: the zone whose
// central meridian is nearest (halves away from zero) and the difference to it.
struct ZoneOfLongitude {
  bool found;  // false: the zone number cannot be formed
  int32_t zone;
  double dlam;
};
inline ZoneOfLongitude GEOABB_zone(const System& s, double lam) {
  if (s.kind != registry::kZoned) return {true, 0, norm180(lam - s.p.l0)};
  const double dlam = norm180(lam);
  int32_t zone;
  if (!zone_number(std::round((dlam - s.p.l0) / s.p.zone_width + 1.0), zone)) return {false, 0, 0.0};
  return {true, zone, dlam - detail::zone_offset(s.p, zone) - s.p.l0};
}

// GKKABB, full to raw. With zone_from_easting the zone is decoded from RW (floor of RW/Z, so
// that negative eastings of zones below 1 decode as well); otherwise `zone` is the given one.
struct FullToRaw {
  int32_t ifehl;  // 0, kSpill, kInputOutside (nothing else meaningful)
  int32_t zone;
  double y, x;
};
inline FullToRaw GKKABB_to_raw(const System& s, double rw, double hw, bool zone_from_easting, int32_t zone) {
  const registry::TmProjection& p = s.p;
  if (!p.easting.contains(rw) || !p.northing.contains(hw)) return {kInputOutside, zone, 0.0, 0.0};
  int32_t ifehl = 0;
  double d;
  if (s.kind == registry::kZoned) {
    // RW = n Z + FE + e: the zone is the floor of RW / Z, which for the usual non-negative
    // eastings is the integer part; e = RW - n Z - FE keeps its sign for every zone.
    if (zone_from_easting && !zone_floor(rw / p.zone_factor, zone)) return {kInputOutside, zone, 0.0, 0.0};
    d = rw - static_cast<double>(zone) * p.zone_factor - p.false_easting;
    if (std::fabs(d) >= p.false_easting) ifehl = kSpill;
  } else {
    if (zone_from_easting)
      zone = 0;
    else if (zone != 0)
      ifehl = kSpill;
    d = rw - p.false_easting;
  }
  // The northing starts the inverse conversion's longest chain (footpoint, arc, series): it
  // is scaled by the reciprocal, which does not wait for HW, instead of a division that
  // would (1/kN differs from the quotient by at most a unit in the last place of x).
  return {ifehl, zone, d / p.scale_east, (hw - p.northing_offset) * (1.0 / p.scale_north)};
}

// GKKABB, raw to full in the given zone, with the window test on the result.
struct RawToFull {
  int32_t ifehl;  // 0, kSpill, kOutputOutside (RW and HW computed in every case)
  double rw, hw;
};
inline RawToFull GKKABB_to_full(const System& s, double y, double x, int32_t zone) {
  const registry::TmProjection& p = s.p;
  int32_t ifehl = 0;
  double rw;
  if (s.kind == registry::kZoned) {
    const double e = y * p.scale_east;
    if (std::fabs(e) >= p.false_easting) ifehl = kSpill;
    rw = e + p.false_easting + static_cast<double>(zone) * p.zone_factor;
  } else {
    if (zone != 0) ifehl = kSpill;
    rw = y * p.scale_east + p.false_easting;
  }
  const double hw = x * p.scale_north + p.northing_offset;
  if (!p.easting.contains(rw) || !p.northing.contains(hw)) ifehl = kOutputOutside;
  return {ifehl, rw, hw};
}

}  // namespace palvek::tm
