#pragma once
// The double-double building blocks of the math layer and its sine and cosine kernels on
// [-pi/4, pi/4], shared by the general functions (pmath.cpp) and the inline sine and cosine
// of a latitude (pmath.h), so that both give the same kernel bits.
//
// Error-free transformations (two_sum, fast_two_sum, and two_prod by Veltkamp splitting,
// since FMA must not be used) carry the rounding error of a sum or a product as a second
// double. They need exact IEEE double arithmetic: no FMA contraction (-ffp-contract=off), no
// -ffast-math, and on i386 SSE2 scalar arithmetic (-msse2 -mfpmath=sse); the project builds
// every file so.

namespace palvek::math::detail {

struct DD {
  double hi;
  double lo;
};

// s + e = a + b exactly, for |a| >= |b| (or a == 0).
inline DD fast_two_sum(double a, double b) {
  double s = a + b;
  double e = (a - s) + b;
  return {s, e};
}

// s + e = a + b exactly, any order of magnitude.
inline DD two_sum(double a, double b) {
  double s = a + b;
  double bb = s - a;
  double e = (a - (s - bb)) + (b - bb);
  return {s, e};
}

// a = hi + lo with hi and lo of at most 26 significant bits (Veltkamp, |a| < 2^995).
inline DD split(double a) {
  constexpr double kSplitter = 0x1p27 + 1.0;
  double t = kSplitter * a;
  double hi = t - (t - a);
  return {hi, a - hi};
}

// p + e = a * b exactly (Dekker), barring underflow of e.
inline DD two_prod(double a, double b) {
  DD x = split(a);
  DD y = split(b);
  double p = a * b;
  double e = ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
  return {p, e};
}

inline DD two_sqr(double a) {
  DD x = split(a);
  double p = a * a;
  double e = ((x.hi * x.hi - p) + 2.0 * x.hi * x.lo) + x.lo * x.lo;
  return {p, e};
}

// pi/2 = kPio2Hi + kPio2Lo + O(2^-108).
constexpr double kPio2Hi = 0x1.921fb54442d18p+0;
constexpr double kPio2Lo = 0x1.1a62633145c07p-54;

// sin(r) = r + r*z*S(z), z = r^2, |r| <= pi/4: fit error of z*S below 2^-57.9 relative.
constexpr double kS0 = -0x1.5555555555548p-3;
constexpr double kS1 = 0x1.111111110f77ep-7;
constexpr double kS2 = -0x1.a01a019bf8225p-13;
constexpr double kS3 = 0x1.71de356509d70p-19;
constexpr double kS4 = -0x1.ae5e597d46e37p-26;
constexpr double kS5 = 0x1.5d8fb7fd338b0p-33;
// cos(r) = 1 - z/2 + z^2*C(z): fit error of z^2*C below 2^-63.8 relative to cos(r).
constexpr double kC0 = 0x1.555555555554ap-5;
constexpr double kC1 = -0x1.6c16c16c14e4bp-10;
constexpr double kC2 = 0x1.a01a019c68c80p-16;
constexpr double kC3 = -0x1.27e4f7d9283ccp-22;
constexpr double kC4 = 0x1.1ee9ccea46572p-29;
constexpr double kC5 = -0x1.8f9f7f0a19c7fp-37;

// p0 + p1 z + ... + p5 z^5 in Estrin's scheme: three independent pairs joined by z^2 and z^4,
// a chain of five roundings instead of Horner's ten. The kernels' polynomials are corrections
// of at most a tenth of the result, so the scheme changes their rounding by far less than an
// ulp of the result.
inline double estrin5(double z, double p0, double p1, double p2, double p3, double p4, double p5) {
  const double z2 = z * z;
  return (p0 + z * p1) + z2 * ((p2 + z * p3) + z2 * (p4 + z * p5));
}

// sin(hi + lo) as head + tail, head = hi: sin(hi) + lo*cos(hi) with cos(hi) ~ 1 - z/2.
// The tail is below 0.08*|hi| and carries a few ulp of its own size, so the rounded
// sum is within about 0.6 ulp.
inline DD sin_kernel(DD r) {
  const double z = r.hi * r.hi;
  const double s = z * estrin5(z, kS0, kS1, kS2, kS3, kS4, kS5);
  return {r.hi, r.hi * s + r.lo * (1.0 - 0.5 * z)};
}

// cos(hi + lo) as head + tail: head = 1 - z/2 rounded, the tail gathers its rounding
// error, the low word of z = hi^2 (exact square), z^2*C(z) and -lo*sin(hi) ~ -lo*hi.
// Result within about 0.65 ulp.
inline DD cos_kernel(DD r) {
  const DD z = two_sqr(r.hi);
  const double hz = 0.5 * z.hi;
  const double w = 1.0 - hz;
  const double zz = z.hi * z.hi;
  const double c = zz * estrin5(z.hi, kC0, kC1, kC2, kC3, kC4, kC5);
  const double tail = (((1.0 - w) - hz) - 0.5 * z.lo) + (c - r.hi * r.lo);
  return {w, tail};
}

// Below 2^-27, sin x = x, tan x = x and cos x = 1 after rounding (x^2/2 < 2^-55).
constexpr double kTrigTiny = 0x1p-27;

}  // namespace palvek::math::detail
