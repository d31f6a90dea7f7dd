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

// Seconds (or minutes) this close below 60 belong to the next minute (degree) for the angle
// of magnitude v. A whole minute W arrives as the double nearest to it, within ulp(v)/2, or as
// a host's sum d + m/60 + s/3600 in doubles, within about ulp(v): 3600 ulp(v) seconds at
// most. Forming the seconds adds at most
//   (v - deg) * 60      exact difference, product rounded: ulp(60)/2 minutes = 2.1e-13 s
//   (m - min) * 60      exact difference, product rounded: ulp(60)/2        = 3.6e-15 s
//   - 1.44e-16          rounded:                          ulp(60)/2        = 3.6e-15 s
// so W's seconds come within 3600 ulp(v) + 2.2e-13 s below 60; 7200 ulp(max(v, 1)) covers both
// terms for every v (2.2e-13 s is below 1000 ulp(1)). An angle that close below a whole minute
// comes back on it, with seconds that much below zero (1e-10 s at 180 degrees at most): the same
// angle within the resolution of its double.
double carry_seconds(double v) {
  const double a = v < 1 ? 1.0 : v;
  return 7200.0 * (std::nextafter(a, 2 * a) - a);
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

// Exact reductions: std::fmod is exact, and a remainder moved by 360 is exact too wherever its
// magnitude is at least 180 (Sterbenz); only a small negative remainder brought into [0, 360)
// rounds, to the nearest double of the angle.
double split_latitude(double v) {
  if (v >= -180.0 && v < 180.0) return v;
  double r = std::fmod(v, 360.0);
  if (r >= 180.0)
    r -= 360.0;
  else if (r < -180.0)
    r += 360.0;
  return r;
}

double split_longitude(double v, DegreeMode mode) {
  if (mode != DegreeMode::kToParts360) return split_latitude(v);
  if (v >= 0.0 && v < 360.0) return v;
  double r = std::fmod(v, 360.0);
  if (r < 0) {
    r += 360.0;
    if (r >= 360.0) r = 0;  // a tiny negative remainder rounds up to a full turn
  }
  return r;
}

int32_t split_top(DegreeMode mode) { return mode == DegreeMode::kToParts360 ? 360 : 180; }

double normalised_longitude(double v, DegreeMode mode) {
  return (mode == DegreeMode::kToDecimal360 || mode == DegreeMode::kToParts360) ? wrap360(v) : norm180(v);
}

// Whether a positive angle carried onto the next whole minute or degree (deg whole degrees
// after the carry) stays below the exclusive top of its range: an angle just below 180 or
// 360 is split as given instead of becoming 180 or 360. A negative angle may reach -180.
bool carry_stays_in_range(int32_t sign, int32_t deg, int32_t top) { return sign < 0 || deg < top; }

// v is the normalised angle; for the 0..360 longitude the caller passes it non-negative and
// ignores the sign.
bool dms_parts(double v, DmsParts& out, int32_t top) {
  DmsParts p;
  Split s;
  if (!split_degrees(offset_magnitude(v, p.sign), s)) return false;
  p.deg = s.deg;
  const double min = std::trunc(s.minutes);
  p.min = static_cast<int32_t>(min);
  p.sec = (s.minutes - min) * 60.0 - kSecondsOffset;
  if (p.sec >= 60.0 - carry_seconds(std::fabs(v)) &&
      carry_stays_in_range(p.sign, p.min == 59 ? p.deg + 1 : p.deg, top)) {
    p.sec -= 60.0;  // exact
    if (++p.min == 60) {
      p.min = 0;
      ++p.deg;
    }
  }
  out = p;
  return true;
}

bool dm_parts(double v, DmParts& out, int32_t top) {
  DmParts p;
  Split s;
  if (!split_degrees(offset_magnitude(v, p.sign), s)) return false;
  p.deg = s.deg;
  p.min = s.minutes - kMinutesOffset;
  if (p.min >= 60.0 - carry_seconds(std::fabs(v)) / 60.0 && carry_stays_in_range(p.sign, p.deg + 1, top)) {
    p.min -= 60.0;  // exact
    ++p.deg;
  }
  out = p;
  return true;
}

}  // namespace palvek::text
