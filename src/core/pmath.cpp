// Deterministic elementary functions from IEEE basic operations.
//
// Building blocks: error-free transformations (core/trig_kernels.h) carry the rounding error
// of a sum or a product as a second double, so that the critical step of each function is
// done in double-double and the result is rounded only once at the end. The polynomial kernels are
// weighted least-squares fits on Chebyshev nodes (close to minimax) made with 250-bit
// arithmetic; their coefficients were fixed to double from the lowest degree up, refitting
// the higher ones each time. The error bound quoted for each kernel is that of the double
// coefficients against the exact function, measured on a dense grid.
//
// Argument ranges of the helpers are stated where they matter: two_prod needs
// |a|, |b| < 2^995 so that the splitting cannot overflow.
#include "core/pmath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__FAST_MATH__)
#error "pmath.cpp relies on exact IEEE arithmetic and cannot be built with -ffast-math"
#endif
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "pmath.cpp needs double arithmetic without excess precision (i386: -msse2 -mfpmath=sse)"
#endif
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

namespace palvek::math {
namespace {

using detail::cos_kernel;
using detail::DD;
using detail::fast_two_sum;
using detail::kPio2Hi;
using detail::kPio2Lo;
using detail::kTrigTiny;
using detail::sin_kernel;
using detail::split;
using detail::two_prod;
using detail::two_sqr;
using detail::two_sum;

constexpr double kInf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------------------------------
// Error-free transformations.

// a = hi + lo with hi the leading 26 significant bits of a (truncated) and lo the rest
// (at most 27 bits); no overflow for any finite a. A product of hi or lo by a number of at
// most 26 bits is exact.
inline DD mask_split(double a) {
  double hi = std::bit_cast<double>(std::bit_cast<uint64_t>(a) & 0xFFFFFFFFF8000000ULL);
  return {hi, a - hi};
}

// 2^e for -1022 <= e <= 1023.
inline double pow2i(int e) { return std::bit_cast<double>(static_cast<uint64_t>(e + 1023) << 52); }

// Adding then subtracting 1.5 * 2^52 rounds |v| < 2^51 to the nearest integer (ties to
// even, symmetric in the sign of v).
constexpr double kRoundShifter = 0x1.8p52;

// ---------------------------------------------------------------------------------------
// Argument reduction by pi/2: x = n * pi/2 + r, |r| <= pi/4 (plus a few ulp), returning
// n mod 4 and r as hi + lo.

constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;  // 2/pi
// pi/2 = kPio2C1 + kPio2C2 + kPio2C3 + kPio2C4 + O(2^-159). C1 to C3 have at most 33
// significant bits each, so their products by k are exact for |k| < 2^20.
constexpr double kPio2C1 = 0x1.921fb544p+0;
constexpr double kPio2C2 = 0x1.0b4611a6p-34;
constexpr double kPio2C3 = 0x1.3198a2ep-69;
constexpr double kPio2C4 = 0x1.b839a252049c1p-104;
// pi = kPiHi + kPiLo + O(2^-107).
constexpr double kPiHi = 0x1.921fb54442d18p+1;
constexpr double kPiLo = 0x1.1a62633145c07p-53;

// Bits of 2/pi: word k holds the bits of weight 2^(63 - 32k) down to 2^(32 - 32k), so the
// first two words (weights >= 1) are zero and the bit of weight 2^-i sits at global bit
// index 63 + i counted from the top of word 0.
constexpr uint32_t kTwoOverPiWords[40] = {
    0x00000000, 0x00000000, 0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041,
    0xfe5163ab, 0xdebbc561, 0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c, 0xfe1deb1c, 0xb129a73e,
    0xe88235f5, 0x2ebb4484, 0xe99c7026, 0xb45f7e41, 0x3991d639, 0x835339f4, 0x9c845f8b, 0xbdf9283b,
    0x1ff897ff, 0xde05980f, 0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7, 0x4f463f66, 0x9e5fea2d,
    0x7527bac7, 0xebe5f17b, 0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08, 0x56033046, 0xfc7b6bab,
};

// Reduction of a finite |x| >= 2^20 by an exact integer product (Payne-Hanek).
// x = m * 2^E with m a 53-bit integer. Bits of 2/pi of weight 2^-i with i <= E - 2 add
// multiples of 4 to x * 2/pi and are skipped; the next 192 bits, times m, give x * 2/pi
// mod 4 as a fixed-point number with 2 integer and 190 fraction bits. The bits left out
// below the window contribute less than 2^-137 (in units of pi/2), far below the closest
// approach of any double to a multiple of pi/2 (|r| > 2^-61), so r keeps over 70 correct bits.
int reduce_pio2_large(double x, DD& r) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t m = (bits & 0x000FFFFFFFFFFFFFULL) | 0x0010000000000000ULL;
  const int e = biased - 1075;  // -32 <= e <= 971 here
  const int g0 = 62 + e;        // global index of the bit of weight 2^-(e - 1)
  const int k0 = g0 >> 5;
  const int sh = g0 & 31;
  uint32_t w[6];  // the 192-bit window, least significant word first
  for (int j = 0; j < 6; ++j) {
    const uint32_t a = kTwoOverPiWords[k0 + j];
    const uint32_t b = kTwoOverPiWords[k0 + j + 1];
    w[5 - j] = sh != 0 ? (a << sh) | (b >> (32 - sh)) : a;
  }
  const uint32_t mw[2] = {static_cast<uint32_t>(m), static_cast<uint32_t>(m >> 32)};
  uint32_t p[8] = {};
  for (int j = 0; j < 2; ++j) {
    uint64_t carry = 0;
    for (int i = 0; i < 6; ++i) {
      const uint64_t t = static_cast<uint64_t>(w[i]) * mw[j] + p[i + j] + carry;
      p[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    p[j + 6] = static_cast<uint32_t>(carry);
  }
  // p[0..5]: bit 190 and 191 are the quadrant, bits 0..189 the fraction (p[6], p[7] hold
  // multiples of 4 and are dropped).
  int q = static_cast<int>(p[5] >> 30);
  p[5] &= 0x3FFFFFFFu;
  const bool upper_half = (p[5] & 0x20000000u) != 0;
  if (upper_half) {  // fraction >= 1/2: next quadrant, negative remainder 1 - fraction
    q += 1;
    uint64_t c = 1;
    for (int i = 0; i < 6; ++i) {
      const uint64_t t = static_cast<uint64_t>(~p[i]) + c;
      p[i] = static_cast<uint32_t>(t);
      c = t >> 32;
    }
    p[5] &= 0x3FFFFFFFu;
  }
  int h = 5;
  while (h > 0 && p[h] == 0) --h;
  auto word = [&p](int i) -> uint64_t { return i >= 0 ? p[i] : 0u; };
  uint64_t top = (word(h) << 32) | word(h - 1);
  uint64_t next = (word(h - 2) << 32) | word(h - 3);
  if (top == 0) {  // cannot happen for a double argument; keeps the result defined
    r = {0.0, 0.0};
  } else {
    const int lz = std::countl_zero(top);
    if (lz != 0) {
      top = (top << lz) | (next >> (64 - lz));
      next <<= lz;
    }
    // fraction = (top * 2^64 + next) * 2^s, top normalised: 53 + 43 leading bits as hi + lo
    const int s = 32 * (h - 3) - 190 - lz;
    const double fh = std::ldexp(static_cast<double>(static_cast<int64_t>(top >> 11)), 75 + s);
    const uint64_t rest = ((top & 0x7FF) << 32) | (next >> 32);
    const double fl = std::ldexp(static_cast<double>(static_cast<int64_t>(rest)), 32 + s);
    // r = fraction * pi/2
    DD pr = two_prod(fh, kPio2Hi);
    pr.lo += fh * kPio2Lo + fl * kPio2Hi;
    r = fast_two_sum(pr.hi, pr.lo);
  }
  if (upper_half) r = {-r.hi, -r.lo};
  if (x < 0) {
    r = {-r.hi, -r.lo};
    q = -q;
  }
  return q & 3;
}

// Cody-Waite reduction for |x| < 2^20 (then |k| < 2^20): x - k*C1 is exact, k*C2 and k*C3
// are exact and subtracted with their rounding errors kept; only k*C4 and the sum of the
// two rounding errors are rounded. With the representation error of the four constants
// (k * 2^-159), r = hi + lo is within 2^-105 |r| + 2^-134 of x - k*pi/2, far below an ulp
// of r even for the doubles closest to a multiple of pi/2 (for any double |r| > 2^-61).
inline int reduce_pio2(double x, DD& r) {
  if (std::fabs(x) < 0x1p20) {
    const double kd = (x * kTwoOverPi + kRoundShifter) - kRoundShifter;
    const double t = x - kd * kPio2C1;
    const DD a = two_sum(t, -(kd * kPio2C2));
    const DD b = two_sum(a.hi, -(kd * kPio2C3));
    r = two_sum(b.hi, (a.lo + b.lo) - kd * kPio2C4);
    return static_cast<int>(kd) & 3;
  }
  return reduce_pio2_large(x, r);
}

// ---------------------------------------------------------------------------------------
// Arc tangent kernel: phi = atan(a / b) for 0 <= a <= b, a and b given as hi + lo.
// c = j/8 is the nearest eighth to a/b (j = 0..8), and
//   atan(a/b) = atan(c) + atan(t),  t = (a - c*b) / (b + c*a),  |t| <= 1/16.
// c has at most 3 significant bits, so c times either half of a or b as split by
// mask_split (26 and 27 bits) is exact; t is formed as a double-double quotient.
// atan(t) = t + t*w*A(w), w = t^2, with the fit error of w*A below 2^-62.5 relative. The angle is returned folded with a quadrant constant:
// K + sigma*phi, rounded once from the head K_hi + sigma*(atan(c)_hi + t_hi) and a small tail.

// atan(j/8) = hi + lo, j = 0..8.
constexpr double kAtanHi[9] = {
    0.0,
    0x1.fd5ba9aac2f6ep-4,
    0x1.f5b75f92c80ddp-3,
    0x1.6f61941e4def1p-2,
    0x1.dac670561bb4fp-2,
    0x1.1e00babdefeb4p-1,
    0x1.4978fa3269ee1p-1,
    0x1.700a7c5784634p-1,
    0x1.921fb54442d18p-1,
};
constexpr double kAtanLo[9] = {
    0.0,
    -0x1.cd37686760c17p-59,
    0x1.8ab6e3cf7afbdp-57,
    -0x1.c63aae6f6e918p-56,
    0x1.a2b7f222f65e2p-56,
    -0x1.928df287a668fp-58,
    0x1.2419a87f2a458p-56,
    -0x1.8c34d25aadef6p-56,
    0x1.1a62633145c07p-55,
};
constexpr double kA0 = -0x1.5555555555536p-2;
constexpr double kA1 = 0x1.99999999627e5p-3;
constexpr double kA2 = -0x1.24924827dd280p-3;
constexpr double kA3 = 0x1.c7187c47c7256p-4;
constexpr double kA4 = -0x1.70c0c7fc12a69p-4;

constexpr double kPio4 = 0x1.921fb54442d18p-1;   // pi/4 rounded
constexpr double k3Pio4 = 0x1.2d97c7f3321d2p+1;  // 3pi/4 rounded

// Angle of the point (x, y) with y = yh + yl >= 0 and |x| = xh + xl >= 0, not both zero,
// finite; x_negative tells the sign of x. Returns a value in [0, pi].
double atan2_core(double yh, double yl, double xh, double xl, bool x_negative) {
  // a/b <= 1: the smaller of the two over the larger; then the angle is
  //   (no swap, x >= 0): phi          (swap, x >= 0): pi/2 - phi
  //   (no swap, x < 0):  pi - phi     (swap, x < 0):  pi/2 + phi
  const bool swapped = yh > xh;
  double ah = swapped ? xh : yh;
  double al = swapped ? xl : yl;
  double bh = swapped ? yh : xh;
  double bl = swapped ? yl : xl;
  double kh = 0.0;
  double kl = 0.0;
  double sg = 1.0;
  if (swapped) {
    kh = kPio2Hi;
    kl = kPio2Lo;
    sg = x_negative ? 1.0 : -1.0;
  } else if (x_negative) {
    kh = kPiHi;
    kl = kPiLo;
    sg = -1.0;
  }
  if (ah < bh * 0x1p-60) {
    // atan(u) = u - u^3/3 with u^2/3 below 2^-121: the correctly rounded quotient.
    const double u = (ah + al) / (bh + bl);
    if (kh == 0.0) return u;
    return kh + (kl + sg * u);
  }
  // Keep b in [2^-900, 2^960] so the splits and products below neither overflow nor
  // lose bits to underflow (a >= b*2^-60 here, so scaling cannot underflow a).
  if (bh > 0x1p960) {
    ah *= 0x1p-600;
    al *= 0x1p-600;
    bh *= 0x1p-600;
    bl *= 0x1p-600;
  } else if (bh < 0x1p-900) {
    ah *= 0x1p600;
    al *= 0x1p600;
    bh *= 0x1p600;
    bl *= 0x1p600;
  }
  const double u = ah / bh;
  const int j = static_cast<int>(u * 8.0 + 0.5);
  const double c = j * 0.125;
  const DD bs = mask_split(bh);
  const DD as = mask_split(ah);
  // numerator a - c*b and denominator b + c*a as double-doubles
  const DD n1 = two_sum(ah, -(c * bs.hi));
  const DD num = two_sum(n1.hi, n1.lo + ((al - c * bs.lo) - c * bl));
  const DD d1 = fast_two_sum(bh, c * as.hi);
  const DD den = fast_two_sum(d1.hi, d1.lo + (c * as.lo + (bl + c * al)));
  // t = num / den: a first quotient (within 1.5 ulp) plus the correction from the exact
  // remainder, both by the same reciprocal to save a division.
  const double inv = 1.0 / den.hi;
  const double th = num.hi * inv;
  const DD pq = two_prod(th, den.hi);
  const double tl = ((((num.hi - pq.hi) - pq.lo) + num.lo) - th * den.lo) * inv;
  const double w = th * th;
  const double poly = th * w * (kA0 + w * (kA1 + w * (kA2 + w * (kA3 + w * kA4))));
  const DD s1 = fast_two_sum(kh, sg * kAtanHi[j]);
  const DD s2 = fast_two_sum(s1.hi, sg * th);
  const double tail = (s1.lo + s2.lo) + (kl + sg * (kAtanLo[j] + (tl + poly)));
  return s2.hi + tail;
}

// sqrt(1 - a^2) as hi + lo for 0 <= a < 1, relative error about 2^-100: 1 - a^2 is exact
// as a double-double, and the square root gets one correction step from the exact
// remainder d - h^2.
inline DD sqrt_one_minus_sq(double a) {
  const DD p = two_sqr(a);
  const DD d = fast_two_sum(1.0, -p.hi);
  const double dl = d.lo - p.lo;
  const double h = std::sqrt(d.hi);
  const DD q = two_sqr(h);
  const double hl = (((d.hi - q.hi) - q.lo) + dl) / (2.0 * h);
  return {h, hl};
}

// NaN for a domain error, raising the invalid flag (inf - inf or 0/0).
inline double domain_error(double x) { return (x - x) / (x - x); }

// ---------------------------------------------------------------------------------------
// Exponential: x = k*ln2/16 + r, |r| <= ln2/32 (k nearest integer to x*16/ln2),
// exp(x) = 2^(k>>4) * 2^((k&15)/16) * exp(r). ln2/16 as hi + lo, hi with 37
// significant bits so that k*hi is exact (|k| < 2^15), lo rounded: r = hi + lo
// is within 2^-82 of the true reduced argument.

constexpr double kSixteenOverLn2 = 0x1.71547652b82fep+4;
constexpr double kLn2Over16Hi = 0x1.62e42fefa0000p-5;
constexpr double kLn2Over16Lo = 0x1.cf79abc9e3b3ap-44;
// 2^(j/16) = hi + lo, j = 0..15.
constexpr double kExp2Hi[16] = {
    0x1.0000000000000p+0, 0x1.0b5586cf9890fp+0, 0x1.172b83c7d517bp+0, 0x1.2387a6e756238p+0,
    0x1.306fe0a31b715p+0, 0x1.3dea64c123422p+0, 0x1.4bfdad5362a27p+0, 0x1.5ab07dd485429p+0,
    0x1.6a09e667f3bcdp+0, 0x1.7a11473eb0187p+0, 0x1.8ace5422aa0dbp+0, 0x1.9c49182a3f090p+0,
    0x1.ae89f995ad3adp+0, 0x1.c199bdd85529cp+0, 0x1.d5818dcfba487p+0, 0x1.ea4afa2a490dap+0,
};
constexpr double kExp2Lo[16] = {
    0.0,
    0x1.8a62e4adc610bp-54,
    -0x1.19041b9d78a76p-55,
    0x1.9b07eb6c70573p-54,
    0x1.6f46ad23182e4p-55,
    0x1.ada0911f09ebcp-55,
    0x1.d4397afec42e2p-56,
    0x1.6324c054647adp-54,
    -0x1.bdd3413b26456p-54,
    -0x1.41577ee04992fp-55,
    0x1.6e9f156864b27p-54,
    0x1.c7c46b071f2bep-56,
    0x1.7a1cd345dcc81p-54,
    0x1.11065895048ddp-55,
    0x1.2ed02d75b3707p-55,
    -0x1.e9c23179c2893p-54,
};
// exp(r) = 1 + r + r^2*E(r), |r| <= ln2/32: fit error of r^2*E below 2^-66 relative.
constexpr double kE0 = 0x1.0000000000004p-1;
constexpr double kE1 = 0x1.5555555555548p-3;
constexpr double kE2 = 0x1.5555555484f89p-5;
constexpr double kE3 = 0x1.111111121b481p-7;
constexpr double kE4 = 0x1.6c183d9b8a4e6p-10;
constexpr double kE5 = 0x1.a019623f6e875p-13;

// exp(xh + xl) for -746 < xh < 710 and |xl| <= ulp(xh). With T = 2^(j/16) = th + tl:
//   exp = th + [th*r_hi + th*(r^2*E + r_lo*(1 + r_hi)) + tl*(1 + r_hi + r^2*E)],
// the bracket being below 0.023*th, so the once-rounded sum is within about 0.52 ulp.
// Scaling by 2^m is exact unless the result is subnormal, where it rounds once more.
inline double exp_scaled(double xh, double xl) {
  const double kd = (xh * kSixteenOverLn2 + kRoundShifter) - kRoundShifter;
  const int k = static_cast<int>(kd);
  const double t = xh - kd * kLn2Over16Hi;  // exact
  const DD r = two_sum(t, -(kd * kLn2Over16Lo));
  const double rh = r.hi;
  const double rl = r.lo + xl;
  const double e = rh * rh * (kE0 + rh * (kE1 + rh * (kE2 + rh * (kE3 + rh * (kE4 + rh * kE5)))));
  const int j = k & 15;
  const int m = k >> 4;
  const double th = kExp2Hi[j];
  const double tl = kExp2Lo[j];
  const double tail = th * rh + (th * (e + rl * (1.0 + rh)) + tl * ((1.0 + rh) + e));
  const double y = th + tail;
  if (m >= -1022 && m <= 1023) return y * pow2i(m);
  if (m > 0) return (y * pow2i(m - 1)) * 2.0;  // may overflow to +inf
  return (y * pow2i(m + 600)) * 0x1p-600;      // rounds once into the subnormals
}

// ---------------------------------------------------------------------------------------
// Logarithm: x = 2^e * (1 + f) with 1 + f in [sqrt(2)/2, sqrt(2)), f = m - 1 exact.
// With s = f/(2 + f), log(1 + f) = 2 atanh(s) = 2s + (2/3)s^3 + ..., |s| <= 0.1716.

constexpr uint64_t kSqrtHalfBits = 0x3FE6A09E667F3BCDULL;  // bits of sqrt(2)/2
// ln 2 = hi + lo + O(2^-137); hi has 42 significant bits, so e*hi is exact (|e| < 2^11).
constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;
constexpr double kLn2Lo = 0x1.ef35793c76730p-45;
// 2 atanh(s) = 2s + s*w*Q(w), w = s^2: fit error of w*Q below 2^-59.4 relative to 2s.
constexpr double kQ0 = 0x1.5555555555594p-1;
constexpr double kQ1 = 0x1.999999997f73dp-2;
constexpr double kQ2 = 0x1.249249423af78p-2;
constexpr double kQ3 = 0x1.c71c51d6a4740p-3;
constexpr double kQ4 = 0x1.746647fdffceap-3;
constexpr double kQ5 = 0x1.39a0e971ef9a9p-3;
constexpr double kQ6 = 0x1.2f0cdda2299cfp-3;
// 2 atanh(s) = 2s + (2/3)s^3 + s^5*P(w): fit error of s^4*P below 2^-66.2 relative to 2s.
constexpr double kP0 = 0x1.9999999999b45p-2;
constexpr double kP1 = 0x1.2492492455c51p-2;
constexpr double kP2 = 0x1.c71c722fe7e7dp-3;
constexpr double kP3 = 0x1.745ce9203e282p-3;
constexpr double kP4 = 0x1.3b1f0bca8d339p-3;
constexpr double kP5 = 0x1.0f7d44ee41260p-3;
constexpr double kP6 = 0x1.0e595775fc35dp-3;
constexpr double kTwoThirdsHi = 0x1.5555555555555p-1;  // 2/3 = hi + lo + O(2^-108)
constexpr double kTwoThirdsLo = 0x1.5555555555555p-55;

// Splits a positive finite normal-or-subnormal x into e and m = 1 + f in
// [sqrt(2)/2, sqrt(2)): subtracting the bits of sqrt(2)/2 makes the exponent field of the
// difference the wanted e.
inline double log_reduce(double x, int& e) {
  uint64_t ix = std::bit_cast<uint64_t>(x);
  int adjust = 0;
  if (ix < 0x0010000000000000ULL) {  // subnormal: scale into the normal range
    ix = std::bit_cast<uint64_t>(x * 0x1p54);
    adjust = -54;
  }
  const int64_t u = static_cast<int64_t>(ix - kSqrtHalfBits);
  const int64_t ex = u >> 52;  // arithmetic shift: floor
  e = static_cast<int>(ex) + adjust;
  return std::bit_cast<double>(ix - (static_cast<uint64_t>(ex) << 52));
}

// log x as hi + lo with relative error below about 2^-64, for positive finite x.
// 2s and (2/3)s^3 are carried as double-doubles (s itself from a corrected quotient);
// the s^5 term is below 2^-12.5 of the total and needs only double precision.
DD log_dd(double x) {
  int e = 0;
  const double m = log_reduce(x, e);
  const double f = m - 1.0;
  const DD d = fast_two_sum(2.0, f);
  const double sh = f / d.hi;
  const DD p = two_prod(sh, d.hi);
  const double sl = (((f - p.hi) - p.lo) - sh * d.lo) / d.hi;
  DD q = two_sqr(sh);  // s^2
  q.lo += 2.0 * sh * sl;
  DD c = two_prod(sh, q.hi);  // s^3
  c.lo += sh * q.lo + sl * q.hi;
  DD v = two_prod(c.hi, kTwoThirdsHi);  // (2/3) s^3
  v.lo += c.hi * kTwoThirdsLo + c.lo * kTwoThirdsHi;
  const double w = q.hi;
  const double s5 =
      sh * (w * w) * (kP0 + w * (kP1 + w * (kP2 + w * (kP3 + w * (kP4 + w * (kP5 + w * kP6))))));
  const double de = static_cast<double>(e);
  const DD h = fast_two_sum(de * kLn2Hi, 2.0 * sh);
  const DD g = fast_two_sum(h.hi, v.hi);
  const double lo = (h.lo + g.lo) + (((2.0 * sl + v.lo) + s5) + de * kLn2Lo);
  return fast_two_sum(g.hi, lo);
}

// 0: not an integer, 1: odd integer, 2: even integer (every |y| >= 2^53 is even).
inline int integer_class(double y) {
  const uint64_t b = std::bit_cast<uint64_t>(y);
  const int ex = static_cast<int>((b >> 52) & 0x7FF) - 1023;
  if (ex < 0) return y == 0.0 ? 2 : 0;
  if (ex >= 53) return 2;
  const uint64_t mant = (b & 0x000FFFFFFFFFFFFFULL) | 0x0010000000000000ULL;
  const int fraction_bits = 52 - ex;
  if ((mant & ((uint64_t{1} << fraction_bits) - 1)) != 0) return 0;
  return ((mant >> fraction_bits) & 1) != 0 ? 1 : 2;
}

}  // namespace

// ---------------------------------------------------------------------------------------

double sin(double x) {
  if (std::fabs(x) < kTrigTiny) return x;
  if (!std::isfinite(x)) return x - x;
  DD r;
  const int n = reduce_pio2(x, r);
  const DD v = (n & 1) != 0 ? cos_kernel(r) : sin_kernel(r);
  const double y = v.hi + v.lo;
  return (n & 2) != 0 ? -y : y;
}

double cos(double x) {
  if (std::fabs(x) < kTrigTiny) return 1.0;
  if (!std::isfinite(x)) return x - x;
  DD r;
  const int n = reduce_pio2(x, r);
  const DD v = (n & 1) != 0 ? sin_kernel(r) : cos_kernel(r);
  const double y = v.hi + v.lo;
  return ((n + 1) & 2) != 0 ? -y : y;
}

void sincos(double x, double& s, double& c) {
  if (std::fabs(x) < kTrigTiny) {
    s = x;
    c = 1.0;
    return;
  }
  if (!std::isfinite(x)) {
    s = c = x - x;
    return;
  }
  DD r;
  const int n = reduce_pio2(x, r);
  const DD vs = sin_kernel(r);
  const DD vc = cos_kernel(r);
  const double ys = vs.hi + vs.lo;
  const double yc = vc.hi + vc.lo;
  const double sv = (n & 1) != 0 ? yc : ys;
  const double cv = (n & 1) != 0 ? ys : yc;
  s = (n & 2) != 0 ? -sv : sv;
  c = ((n + 1) & 2) != 0 ? -cv : cv;
}

// tan = sin/cos of the reduced argument (-cos/sin in odd quadrants). Both kernels give
// head + tail; a first quotient of the rounded values is corrected with the exact
// remainder of the division and the rounding errors of numerator and denominator, so the
// result is within about 0.7 ulp.
double tan(double x) {
  if (std::fabs(x) < kTrigTiny) return x;
  if (!std::isfinite(x)) return x - x;
  DD r;
  const int n = reduce_pio2(x, r);
  const DD vs = sin_kernel(r);
  const DD vc = cos_kernel(r);
  const DD a = (n & 1) != 0 ? vc : vs;
  const DD b = (n & 1) != 0 ? vs : vc;
  const DD num = fast_two_sum(a.hi, a.lo);
  const DD den = fast_two_sum(b.hi, b.lo);
  const double inv = 1.0 / den.hi;
  const double q = num.hi * inv;  // within 1.5 ulp, corrected below
  const DD p = two_prod(q, den.hi);
  const double y = q + ((((num.hi - p.hi) - p.lo) + num.lo) - q * den.lo) * inv;
  return (n & 1) != 0 ? -y : y;
}

double atan(double x) {
  const double ax = std::fabs(x);
  if (ax < kTrigTiny) return x;  // atan x = x - x^3/3, x^2/3 < 2^-55
  if (!(ax < 0x1p56)) {
    // pi/2 - 1/x rounds to the double nearest pi/2 for |x| >= 2^56.
    if (x != x) return x + x;
    return std::copysign(kPio2Hi, x);
  }
  return std::copysign(atan2_core(ax, 0.0, 1.0, 0.0, false), x);
}

double atan2(double y, double x) {
  if (!(std::isfinite(x) && std::isfinite(y)) || x == 0.0 || y == 0.0) {
    // A NaN argument comes back quieted; with two NaNs the one of y. (x + y would leave
    // the choice to the hardware's operand order.)
    if (y != y) return y + y;
    if (x != x) return x + x;
    if (y == 0.0) return std::signbit(x) ? std::copysign(kPiHi, y) : y;
    if (x == 0.0) return std::copysign(kPio2Hi, y);
    if (std::isinf(y)) {
      if (std::isinf(x)) return std::copysign(x > 0.0 ? kPio4 : k3Pio4, y);
      return std::copysign(kPio2Hi, y);
    }
    // x infinite, y finite and non-zero
    return x > 0.0 ? std::copysign(0.0, y) : std::copysign(kPiHi, y);
  }
  return std::copysign(atan2_core(std::fabs(y), 0.0, std::fabs(x), 0.0, x < 0.0), y);
}

// asin x = atan2(x, sqrt(1 - x^2)) and acos x = atan2(sqrt(1 - x^2), x), with the square
// root as a double-double so that it adds nothing measurable to the error of atan2_core.
double asin(double x) {
  const double ax = std::fabs(x);
  if (!(ax < 1.0)) {
    if (ax == 1.0) return std::copysign(kPio2Hi, x);
    if (x != x) return x + x;
    return domain_error(x);
  }
  if (ax < 0x1p-28) return x;  // asin x = x + x^3/6, x^2/6 < 2^-58
  const DD c = sqrt_one_minus_sq(ax);
  return std::copysign(atan2_core(ax, 0.0, c.hi, c.lo, false), x);
}

double acos(double x) {
  const double ax = std::fabs(x);
  if (!(ax < 1.0)) {
    if (x == 1.0) return 0.0;
    if (x == -1.0) return kPiHi;
    if (x != x) return x + x;
    return domain_error(x);
  }
  const DD c = sqrt_one_minus_sq(ax);
  return atan2_core(c.hi, c.lo, ax, 0.0, x < 0.0);
}

double exp(double x) {
  if (!(std::fabs(x) < 708.0)) {
    if (x != x) return x + x;
    if (x > 710.0) return kInf;
    if (x < -746.0) return 0.0;
  }
  return exp_scaled(x, 0.0);
}

// log x = e*ln2 + log(1 + f) with log(1 + f) = f - f^2/2 + s*(f^2/2 + w*Q(w)), which
// follows from 2 atanh(s) = 2s + s*w*Q(w), 2s = f - s*f and s*f = f^2/2 - s*f^2/2. The large
// terms e*ln2_hi + f - f^2/2 are summed exactly (f^2/2 as an exact square); only the small
// s*(f^2/2 + w*Q), below 0.05 of the result, and the low words are rounded before the
// final addition: within about 0.6 ulp.
double log(double x) {
  const uint64_t ix = std::bit_cast<uint64_t>(x);
  // everything but positive normal finite numbers
  if (ix - 0x0010000000000000ULL >= 0x7FE0000000000000ULL) {
    if (x != x) return x + x;
    if (x == 0.0) return -kInf;
    if (x < 0.0) return domain_error(x);
    if (std::isinf(x)) return x;
    // subnormal: handled by log_reduce
  }
  int e = 0;
  const double m = log_reduce(x, e);
  const double f = m - 1.0;
  const DD hf = [f] {
    DD sq = two_sqr(f);
    return DD{0.5 * sq.hi, 0.5 * sq.lo};
  }();
  const double s = f / (2.0 + f);
  const double w = s * s;
  const double rq = w * (kQ0 + w * (kQ1 + w * (kQ2 + w * (kQ3 + w * (kQ4 + w * (kQ5 + w * kQ6))))));
  const double de = static_cast<double>(e);
  const DD h = fast_two_sum(de * kLn2Hi, f);
  const DD g = fast_two_sum(h.hi, -hf.hi);
  const double tail = ((h.lo + g.lo) - hf.lo) + (s * (hf.hi + rq) + de * kLn2Lo);
  return g.hi + tail;
}

// pow x^y = exp(y * log x) with log x as a double-double (relative error ~2^-64) and the
// product y*log x kept as a double-double, so |y log x| up to 745 costs at most 2^-54.5 in
// the exponent: the result is within about 0.6 ulp.
double pow(double x, double y) {
  if (y == 0.0) return 1.0;  // also for NaN x
  if (x == 1.0) return 1.0;  // also for NaN y
  if (x != x) return x + x;  // with two NaNs the one of x, whatever the operand order
  if (y != y) return y + y;
  const double ax = std::fabs(x);
  const int yclass = integer_class(y);
  if (std::isinf(y)) {
    if (ax == 1.0) return 1.0;  // x = -1
    return (ax > 1.0) == (y > 0.0) ? kInf : 0.0;
  }
  if (x == 0.0) {
    if (y < 0.0) return yclass == 1 ? std::copysign(kInf, x) : kInf;
    return yclass == 1 ? x : 0.0;
  }
  if (std::isinf(x)) {
    const bool negative = x < 0.0 && yclass == 1;
    if (y < 0.0) return negative ? -0.0 : 0.0;
    return negative ? -kInf : kInf;
  }
  double sign = 1.0;
  if (x < 0.0) {
    if (yclass == 0) return domain_error(x);
    if (yclass == 1) sign = -1.0;
  }
  const DD l = log_dd(ax);
  const double zh = y * l.hi;
  if (!(zh <= 709.8)) return sign * kInf;  // exp(709.8) > largest double
  if (!(zh >= -746.0)) return sign * 0.0;  // exp(-746) < half the smallest subnormal
  // |y| < 746 / |log x| < 2^63 here, so two_prod cannot overflow.
  const DD p = two_prod(y, l.hi);
  const DD z = fast_two_sum(p.hi, p.lo + y * l.lo);
  return sign * exp_scaled(z.hi, z.lo);
}

}  // namespace palvek::math
