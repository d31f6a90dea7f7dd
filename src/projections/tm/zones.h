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
#include <cstdint>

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

// GEOABB, zone side to geographic side: the longitude (degrees, in [-180, 180)) of a
// longitude difference dlam to the central meridian of the zone.
double GEOABB_longitude(const System& s, double dlam, int32_t zone);

// GEOABB, geographic side to zone side with the zone given: the longitude difference of lam
// to the central meridian of the zone, normalised into [-180, 180).
double GEOABB_difference(const System& s, double lam, int32_t zone);

// GEOABB, geographic side to zone side with the zone taken from the longitude: the zone whose
// central meridian is nearest (halves away from zero) and the difference to it.
struct ZoneOfLongitude {
  bool found;  // false: the zone number cannot be formed
  int32_t zone;
  double dlam;
};
ZoneOfLongitude GEOABB_zone(const System& s, double lam);

// GKKABB, full to raw. With zone_from_easting the zone is decoded from RW (floor of RW/Z, so
// that negative eastings of zones below 1 decode as well); otherwise `zone` is the given one.
struct FullToRaw {
  int32_t ifehl;  // 0, kSpill, kInputOutside (nothing else meaningful)
  int32_t zone;
  double y, x;
};
FullToRaw GKKABB_to_raw(const System& s, double rw, double hw, bool zone_from_easting, int32_t zone);

// GKKABB, raw to full in the given zone, with the window test on the result.
struct RawToFull {
  int32_t ifehl;  // 0, kSpill, kOutputOutside (RW and HW computed in every case)
  double rw, hw;
};
RawToFull GKKABB_to_full(const System& s, double y, double x, int32_t zone);

// A real value with an integral value as a zone number, when it is finite and fits.
bool zone_number(double v, int32_t& zone);
// The floor of a real value as a zone number, when it is finite and fits.
bool zone_floor(double v, int32_t& zone);

}  // namespace palvek::tm
