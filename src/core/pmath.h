#pragma once
// Deterministic elementary functions.
//
// Every function here is built from IEEE-754 basic operations (+ - * /, sqrt) and exact bit
// manipulations only, so the x86-64 build and the i386 SSE2 build give the same bits for
// the same argument; the platform libm does not (its i386 transcendental functions use x87
// code and differ in the last bits). Accuracy, from the error analysis in pmath.cpp and
// dense comparisons with a reference:
//   sin, cos, exp, log, atan, atan2       below 1 ulp (about 0.5 ulp + small kernel errors)
//   tan, asin, acos                       below 1 ulp
//   pow                                   below 1 ulp while |y * ln x| <= 745
// sin, cos and tan are accurate for every finite argument (large ones are reduced with an
// exact integer product by the bits of 2/pi); their results stay in [-1, 1] resp. finite.
// Edge values follow the usual C conventions: NaN propagates, atan2 keeps the signs of
// zeros and picks the quadrant from both signs, exp overflows to +inf and underflows to 0
// through the subnormals, log(0) = -inf, log(x < 0) = NaN, pow(x, 0) = pow(1, y) = 1, a
// negative base needs an integer exponent (an odd one gives a negative result).
//
// pmath.cpp must be compiled without FMA contraction (-ffp-contract=off), without
// -ffast-math, and on i386 with SSE2 scalar double arithmetic (-msse2 -mfpmath=sse).
#include "core/trig_kernels.h"

namespace palvek::math {

inline constexpr double kPi = 3.141592653589793;        // the double nearest pi
inline constexpr double kHalfPi = 1.5707963267948966;   // kPi / 2 (exact)
inline constexpr double kTwoPi = 6.283185307179586;     // kPi * 2 (exact)
inline constexpr double kRadToDeg = 57.29577951308232;  // the double nearest 180 / pi

double sin(double x);
double cos(double x);
// sin(x) and cos(x) with one argument reduction; the same bits as sin(x) and cos(x).
void sincos(double x, double& s, double& c);
// The same for a latitude, inline for the per-point conversions: an argument with
// |x| <= pi/2 needs no general reduction. Below pi/4 the kernels take x itself; above it
// r = |x| - pi/2, whose head |x| - pi/2_hi is exact (the two lie within a factor 2) and
// whose tail is pi/2_lo, so that sin|x| = cos r and cos|x| = -sin r. Below 1 ulp like
// sincos, and mostly its bits (the reductions differ only in the last bits of r's tail);
// any other argument goes to sincos. Always inlined: a call would pass the results through
// memory on the conversions' critical path.
[[gnu::always_inline]] inline void sincos_latitude(double x, double& s, double& c) {
  const double ax = x < 0.0 ? -x : x;
  if (!(ax <= detail::kPio2Hi) || ax < detail::kTrigTiny) {
    sincos(x, s, c);
    return;
  }
  if (ax <= 0.5 * detail::kPio2Hi) {
    const detail::DD vs = detail::sin_kernel({x, 0.0});
    const detail::DD vc = detail::cos_kernel({x, 0.0});
    s = vs.hi + vs.lo;
    c = vc.hi + vc.lo;
    return;
  }
  const detail::DD r = detail::fast_two_sum(ax - detail::kPio2Hi, -detail::kPio2Lo);
  const detail::DD vs = detail::sin_kernel(r);
  const detail::DD vc = detail::cos_kernel(r);
  const double sin_ax = vc.hi + vc.lo;
  s = x < 0.0 ? -sin_ax : sin_ax;
  c = -(vs.hi + vs.lo);
}
double tan(double x);
double atan(double x);
double atan2(double y, double x);
double asin(double x);
double acos(double x);
double exp(double x);
double log(double x);
double pow(double x, double y);

}  // namespace palvek::math
