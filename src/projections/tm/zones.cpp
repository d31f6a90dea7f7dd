#include "projections/tm/zones.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/angles.h"

namespace palvek::tm {

namespace reg = palvek::registry;

namespace {
constexpr double kLowestZone = static_cast<double>(std::numeric_limits<int32_t>::min());
constexpr double kBeyondHighestZone = static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0;
}  // namespace

bool zone_number(double v, int32_t& zone) {
  if (!(v >= kLowestZone && v < kBeyondHighestZone)) return false;  // also not finite
  zone = static_cast<int32_t>(v);
  return true;
}

bool zone_floor(double v, int32_t& zone) {
  if (!(v >= kLowestZone && v < kBeyondHighestZone)) return false;
  int32_t n = static_cast<int32_t>(v);  // toward zero
  if (static_cast<double>(n) > v) --n;   // v negative with a fraction; n stays >= the lowest zone
  zone = n;
  return true;
}

namespace {
// (n - 1) w, formed in reals so that no zone number can overflow.
double zone_offset(const reg::TmProjection& p, int32_t zone) { return (static_cast<double>(zone) - 1.0) * p.zone_width; }
}  // namespace

double GEOABB_longitude(const System& s, double dlam, int32_t zone) {
  if (s.kind == reg::kZoned) return norm180(dlam + zone_offset(s.p, zone) + s.p.l0);
  return norm180(dlam + s.p.l0);
}

double GEOABB_difference(const System& s, double lam, int32_t zone) {
  if (s.kind == reg::kZoned) return norm180(lam - zone_offset(s.p, zone) - s.p.l0);
  return norm180(lam - s.p.l0);
}

ZoneOfLongitude GEOABB_zone(const System& s, double lam) {
  if (s.kind != reg::kZoned) return {true, 0, norm180(lam - s.p.l0)};
  const double dlam = norm180(lam);
  int32_t zone;
  if (!zone_number(std::round((dlam - s.p.l0) / s.p.zone_width + 1.0), zone)) return {false, 0, 0.0};
  return {true, zone, dlam - zone_offset(s.p, zone) - s.p.l0};
}

FullToRaw GKKABB_to_raw(const System& s, double rw, double hw, bool zone_from_easting, int32_t zone) {
  const reg::TmProjection& p = s.p;
  if (!p.easting.contains(rw) || !p.northing.contains(hw)) return {kInputOutside, zone, 0.0, 0.0};
  int32_t ifehl = 0;
  double d;
  if (s.kind == reg::kZoned) {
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
  return {ifehl, zone, d / p.scale_east, (hw - p.northing_offset) / p.scale_north};
}

RawToFull GKKABB_to_full(const System& s, double y, double x, int32_t zone) {
  const reg::TmProjection& p = s.p;
  int32_t ifehl = 0;
  double rw;
  if (s.kind == reg::kZoned) {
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
