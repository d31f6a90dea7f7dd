#pragma once
// Longitude normalisation shared by the projections and the degree conversions.
//
// norm180(v) = MOD(v + 1260, 360) - 180 brings v into [-180, 180) and wrap360(v) =
// MOD(v + 1440, 360) into [0, 360), MOD being the remainder with the sign of its first
// operand. Below the offsets (v < -1260, v < -1440) that remainder would be negative and the
// result out of range; there the floor-based remainder is used instead, which is the same
// value wherever the offset form is in range. std::fmod is exact, so both builds agree.
#include <cmath>

namespace palvek {

// Remainder of x by m (m > 0) in [0, m).
inline double floor_mod(double x, double m) {
  double r = std::fmod(x, m);
  if (r < 0) {
    r += m;
    if (r >= m) r = 0;  // a tiny negative remainder rounds up to m
  }
  return r;
}

inline double norm180(double v) { return floor_mod(v + 1260.0, 360.0) - 180.0; }
inline double wrap360(double v) { return floor_mod(v + 1440.0, 360.0); }

}  // namespace palvek
