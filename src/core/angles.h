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

// The same for m = 360, exact as well, without the division loop of fmod: for
// 0 <= x < 2^51 an integer k within one of the floor of x / 360 (the product with 1/360,
// less one half, rounded to an integer by adding and removing 1.5 * 2^52) gives x - 360 k
// without rounding (both are multiples of the unit of x's last place, and the difference is
// smaller than 720); a remainder outside [0, 360) is one step of 360 away, which is exact
// again. Other arguments take the general remainder.
//
// mod360_near takes k from x0, a value close to x that is known earlier (a longitude before a
// last tiny correction): a k within one of the floor of x / 360 gives the exact remainder as
// above, so the result is mod360(x) bit for bit, while only a subtraction and the step wait
// for x; where x0 lies too far from x for that, the general remainder is taken.
inline double mod360_near(double x, double x0) {
  constexpr double kLimit = 2251799813685248.0;  // 2^51
  if (!(x0 >= 0.0 && x0 < kLimit && x >= 0.0 && x < kLimit)) return floor_mod(x, 360.0);
  const double k = ((x0 * (1.0 / 360.0) - 0.5) + 6755399441055744.0) - 6755399441055744.0;
  double r = x - 360.0 * k;
  if (r < 0.0)
    r += 360.0;
  else if (r >= 360.0)
    r -= 360.0;
  if (!(r >= 0.0 && r < 360.0)) return floor_mod(x, 360.0);
  return r;
}

inline double mod360(double x) { return mod360_near(x, x); }

inline double norm180(double v) { return mod360(v + 1260.0) - 180.0; }
// norm180(v), with the turns counted from v0, a value close to v known earlier (mod360_near).
inline double norm180_near(double v, double v0) { return mod360_near(v + 1260.0, v0 + 1260.0) - 180.0; }
inline double wrap360(double v) { return mod360(v + 1440.0); }

}  // namespace palvek
