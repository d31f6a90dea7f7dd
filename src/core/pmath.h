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

namespace palvek::math {

inline constexpr double kPi = 3.141592653589793;        // the double nearest pi
inline constexpr double kHalfPi = 1.5707963267948966;   // kPi / 2 (exact)
inline constexpr double kTwoPi = 6.283185307179586;     // kPi * 2 (exact)
inline constexpr double kRadToDeg = 57.29577951308232;  // the double nearest 180 / pi

double sin(double x);
double cos(double x);
// sin(x) and cos(x) with one argument reduction; the same bits as sin(x) and cos(x).
void sincos(double x, double& s, double& c);
double tan(double x);
double atan(double x);
double atan2(double y, double x);
double asin(double x);
double acos(double x);
double exp(double x);
double log(double x);
double pow(double x, double y);

}  // namespace palvek::math
