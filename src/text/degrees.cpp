#include "text/degrees.h"

#include <cmath>

#include "core/angles.h"

namespace palvek::text {

namespace {

// Small offsets that keep an angle on a whole minute or second from coming back one unit
// low: the 4e-20 added before splitting grows by 60 and 60 again and is taken off at the end.
constexpr double kSplitOffset = 4e-20;
constexpr double kSecondsOffset = 1.44e-16;
constexpr double kMinutesOffset = 2.4e-18;

// Degrees of a non-negative finite angle below 2^31, as the first split of both notations.
struct Split {
  int32_t deg;
  double minutes;  // (v - deg) * 60
};
bool split_degrees(double v, Split& s) {
  if (!std::isfinite(v) || v >= 2147483648.0) return false;
  const double deg = std::trunc(v);
  s.deg = static_cast<int32_t>(deg);
  s.minutes = (v - deg) * 60.0;
  return true;
}

// Magnitude of v with the split offset added, and its sign flag.
double offset_magnitude(double v, int32_t& sign) {
  sign = v < 0 ? -1 : 1;
  return (v < 0 ? -v : v) + kSplitOffset;
}

}  // namespace

DegreeMode degree_mode(int mode) {
  if (mode <= 1) return DegreeMode::kToDecimal;
  switch (mode) {
    case 2: return DegreeMode::kToParts;
    case 3: return DegreeMode::kToDecimal360;
    case 4: return DegreeMode::kToParts360;
    default: return DegreeMode::kNothing;
  }
}

double dms_value(int32_t deg, int32_t min, double sec, int32_t sign_flag) {
  const bool negative = deg < 0 || (deg == 0 && min < 0) || (deg == 0 && min == 0 && sec < 0) || sign_flag < 0;
  const double s = negative ? -1.0 : 1.0;
  return (std::fabs(static_cast<double>(deg)) + (std::fabs(static_cast<double>(min)) + std::fabs(sec) / 60.0) / 60.0) * s;
}

double dm_value(int32_t deg, double min, int32_t sign_flag) {
  const bool negative = deg < 0 || (deg == 0 && min < 0) || sign_flag < 0;
  const double s = negative ? -1.0 : 1.0;
  return (std::fabs(static_cast<double>(deg)) + std::fabs(min) / 60.0) * s;
}

double normalised_latitude(double v) { return norm180(v); }

double normalised_longitude(double v, DegreeMode mode) {
  return (mode == DegreeMode::kToDecimal360 || mode == DegreeMode::kToParts360) ? wrap360(v) : norm180(v);
}

// v is the normalised angle; for the 0..360 longitude the caller passes it non-negative and
// ignores the sign.
bool dms_parts(double v, DmsParts& out) {
  DmsParts p;
  Split s;
  if (!split_degrees(offset_magnitude(v, p.sign), s)) return false;
  p.deg = s.deg;
  const double min = std::trunc(s.minutes);
  p.min = static_cast<int32_t>(min);
  p.sec = (s.minutes - min) * 60.0 - kSecondsOffset;
  out = p;
  return true;
}

bool dm_parts(double v, DmParts& out) {
  DmParts p;
  Split s;
  if (!split_degrees(offset_magnitude(v, p.sign), s)) return false;
  p.deg = s.deg;
  p.min = s.minutes - kMinutesOffset;
  out = p;
  return true;
}

}  // namespace palvek::text
