// Tests of the deterministic elementary functions: accuracy against the C++ library over
// dense deterministic samples, edge values (zeros, infinities, NaN, overflow), and
// identities that break when a reduction, a kernel or a quadrant is wrong.
#include "core/pmath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace pm = palvek::math;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kSamples = 200000;

// Number of representable doubles between a and b (0 for equal values and for -0 vs +0;
// a NaN is at distance 0 from a NaN and at the largest distance from anything else).
uint64_t ulp_distance(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) && std::isnan(b) ? 0 : std::numeric_limits<uint64_t>::max();
  }
  auto key = [](double v) {
    const int64_t i = std::bit_cast<int64_t>(v);
    return i < 0 ? std::numeric_limits<int64_t>::min() - i : i;
  };
  const int64_t ka = key(a);
  const int64_t kb = key(b);
  return ka > kb ? static_cast<uint64_t>(ka) - static_cast<uint64_t>(kb)
                 : static_cast<uint64_t>(kb) - static_cast<uint64_t>(ka);
}

// Same value including the sign of zero; any NaN matches any NaN.
bool same_value(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

std::string hex(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

// splitmix64: the same sequence on every platform.
struct Rng {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }  // [0, 1)
};

// How arguments are drawn. Magnitudes spread over binary exponents are built with ldexp,
// which is exact, so the samples do not depend on any library function.
enum class Draw {
  kUniform,       // uniform in [lo, hi]
  kMagnitude,     // 2^e * [1, 2) with e uniform in [lo, hi), random sign
  kPosMagnitude,  // the same, positive only
  kNearOne,       // 1 +- 2^e * [1, 2) with e uniform in [lo, hi)
  kNearUnit,      // +-(1 - 2^e * [1, 2)) with e uniform in [lo, hi)
};

struct Range {
  const char* name;
  Draw draw;
  double lo;
  double hi;
};

double draw(Rng& rng, const Range& r) {
  switch (r.draw) {
    case Draw::kUniform:
      return r.lo + (r.hi - r.lo) * rng.unit();
    case Draw::kMagnitude:
    case Draw::kPosMagnitude:
    case Draw::kNearOne:
    case Draw::kNearUnit: {
      const int span = static_cast<int>(r.hi - r.lo);
      const int e =
          static_cast<int>(r.lo) + static_cast<int>(rng.next() % static_cast<uint64_t>(span));
      const double mag = std::ldexp(1.0 + rng.unit(), e);
      const bool negative = (rng.next() & 1) != 0;
      switch (r.draw) {
        case Draw::kPosMagnitude:
          return mag;
        case Draw::kNearOne:
          return negative ? 1.0 - mag : 1.0 + mag;
        case Draw::kNearUnit:
          return negative ? mag - 1.0 : 1.0 - mag;
        default:
          return negative ? -mag : mag;
      }
    }
  }
  return 0.0;
}

using Unary = double (*)(double);
using UnaryTruth = long double (*)(long double);

// On x86-64 the long double library functions (64-bit significand) are accurate to about a
// thousandth of a double ulp: close enough to the true value to check errors below 1 ulp.
// Elsewhere long double may be double itself or an emulated x87, so only the comparison
// with the double library is made.
#if defined(__x86_64__)
constexpr bool kTruthReference = true;
#else
constexpr bool kTruthReference = false;
#endif

// Error of got in ulps of the true value (fractional); ulps of subnormals are 2^-1074.
double error_in_ulps(double got, long double truth) {
  if (std::isnan(truth) || std::isnan(got))
    return std::isnan(truth) && std::isnan(got) ? 0.0 : kInf;
  if (std::isinf(truth) || std::isinf(got)) return got == truth ? 0.0 : kInf;
  if (truth == 0.0L) return got == 0.0 ? 0.0 : kInf;
  const int e = std::max(std::ilogb(truth), -1022);
  const long double ulp = std::ldexp(1.0L, e - 52);
  return static_cast<double>(std::fabs(static_cast<long double>(got) - truth) / ulp);
}

// Worst cases over a sample: distance to the double library in ulps and, where a truth
// reference exists, the error in ulps of the true value; with the arguments (one or two).
struct Worst {
  uint64_t library = 0;
  double library_args[2] = {0.0, kNaN};
  double truth = 0.0;
  double truth_args[2] = {0.0, kNaN};

  void add(double got, double library_value, long double truth_value, double a, double b = kNaN) {
    const uint64_t d = ulp_distance(got, library_value);
    if (d > library) {
      library = d;
      library_args[0] = a;
      library_args[1] = b;
    }
    if constexpr (kTruthReference) {
      const double t = error_in_ulps(got, truth_value);
      if (t > truth) {
        truth = t;
        truth_args[0] = a;
        truth_args[1] = b;
      }
    }
  }
  static std::string args(const double (&v)[2]) {
    return std::isnan(v[1]) ? hex(v[0]) : hex(v[0]) + ", " + hex(v[1]);
  }
  void check(uint64_t max_library_ulp) const {
    EXPECT_LE(library, max_library_ulp) << "worst at " << args(library_args);
    if constexpr (kTruthReference) {
      EXPECT_LT(truth, 1.0) << "worst at " << args(truth_args);
    }
  }
};

struct UnaryCase {
  const char* function;
  Unary ours;
  Unary library;
  UnaryTruth truth;
  Range range;
  uint64_t max_library_ulp;
};

}  // namespace

// Every function is below 1 ulp of the true value; against the double library (itself
// within 1 ulp) that allows 2 ulp for the 1-ulp functions and 3 ulp for tan, asin and acos.
// Arguments cover the reduced range, geodetic ranges, the large-argument reduction of
// sin/cos/tan, subnormal results of exp and subnormal arguments of log.
TEST(PmathAccuracy, UnaryFunctions) {
  const Unary lib_sin = [](double x) { return std::sin(x); };
  const Unary lib_cos = [](double x) { return std::cos(x); };
  const Unary lib_tan = [](double x) { return std::tan(x); };
  const Unary lib_atan = [](double x) { return std::atan(x); };
  const Unary lib_asin = [](double x) { return std::asin(x); };
  const Unary lib_acos = [](double x) { return std::acos(x); };
  const Unary lib_exp = [](double x) { return std::exp(x); };
  const Unary lib_log = [](double x) { return std::log(x); };
  const UnaryTruth true_sin = [](long double x) { return std::sin(x); };
  const UnaryTruth true_cos = [](long double x) { return std::cos(x); };
  const UnaryTruth true_tan = [](long double x) { return std::tan(x); };
  const UnaryTruth true_atan = [](long double x) { return std::atan(x); };
  const UnaryTruth true_asin = [](long double x) { return std::asin(x); };
  const UnaryTruth true_acos = [](long double x) { return std::acos(x); };
  const UnaryTruth true_exp = [](long double x) { return std::exp(x); };
  const UnaryTruth true_log = [](long double x) { return std::log(x); };

  const Range trig_ranges[] = {
      {"[-pi/4, pi/4]", Draw::kUniform, -0.7853981633974483, 0.7853981633974483},
      {"[-2pi, 2pi]", Draw::kUniform, -6.283185307179586, 6.283185307179586},
      {"[-1e5, 1e5]", Draw::kUniform, -1e5, 1e5},
      {"|x| in 2^[-40, 17)", Draw::kMagnitude, -40, 17},
      {"|x| in 2^[17, 30)", Draw::kMagnitude, 17, 30},
      {"|x| in 2^[30, 1024)", Draw::kMagnitude, 30, 1024},
  };
  std::vector<UnaryCase> cases;
  for (const Range& r : trig_ranges) {
    cases.push_back({"sin", pm::sin, lib_sin, true_sin, r, 2});
    cases.push_back({"cos", pm::cos, lib_cos, true_cos, r, 2});
    cases.push_back({"tan", pm::tan, lib_tan, true_tan, r, 3});
  }
  // The latitude form: without reduction up to pi/2, through sincos beyond.
  const Unary latitude_sin = [](double x) {
    double s = 0.0, c = 0.0;
    pm::sincos_latitude(x, s, c);
    return s;
  };
  const Unary latitude_cos = [](double x) {
    double s = 0.0, c = 0.0;
    pm::sincos_latitude(x, s, c);
    return c;
  };
  for (const Range& r : {Range{"[-pi/2, pi/2]", Draw::kUniform, -1.5707963267948966, 1.5707963267948966},
                         Range{"|x| in 2^[-40, 1)", Draw::kMagnitude, -40, 1},
                         Range{"[-2pi, 2pi]", Draw::kUniform, -6.283185307179586, 6.283185307179586}}) {
    cases.push_back({"sincos_latitude sine", latitude_sin, lib_sin, true_sin, r, 2});
    cases.push_back({"sincos_latitude cosine", latitude_cos, lib_cos, true_cos, r, 2});
  }
  for (const Range& r : {Range{"[-4, 4]", Draw::kUniform, -4, 4},
                         Range{"|x| in 2^[-1074, 1024)", Draw::kMagnitude, -1074, 1024},
                         Range{"|x| in 2^[-5, 5)", Draw::kMagnitude, -5, 5}}) {
    cases.push_back({"atan", pm::atan, lib_atan, true_atan, r, 2});
  }
  for (const Range& r : {Range{"[-1, 1]", Draw::kUniform, -1, 1},
                         Range{"|x| in 2^[-40, 0)", Draw::kMagnitude, -40, 0},
                         Range{"1 - |x| in 2^[-53, -1)", Draw::kNearUnit, -53, -1}}) {
    cases.push_back({"asin", pm::asin, lib_asin, true_asin, r, 3});
    cases.push_back({"acos", pm::acos, lib_acos, true_acos, r, 3});
  }
  for (const Range& r : {Range{"[-745, 709.7]", Draw::kUniform, -745, 709.7},
                         Range{"[-1, 1]", Draw::kUniform, -1, 1},
                         Range{"|x| in 2^[-60, 0)", Draw::kMagnitude, -60, 0},
                         Range{"subnormal results", Draw::kUniform, -745.13, -708.4}}) {
    cases.push_back({"exp", pm::exp, lib_exp, true_exp, r, 2});
  }
  for (const Range& r : {Range{"x in 2^[-1074, 1024)", Draw::kPosMagnitude, -1074, 1024},
                         Range{"[0.5, 2]", Draw::kUniform, 0.5, 2},
                         Range{"1 +- 2^[-53, -10)", Draw::kNearOne, -53, -10}}) {
    cases.push_back({"log", pm::log, lib_log, true_log, r, 2});
  }

  uint64_t seed = 1;
  for (const UnaryCase& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " over " + c.range.name);
    Rng rng{seed++};
    Worst worst;
    for (int i = 0; i < kSamples; ++i) {
      const double x = draw(rng, c.range);
      const long double truth = kTruthReference ? c.truth(x) : 0.0L;
      worst.add(c.ours(x), c.library(x), truth, x);
    }
    worst.check(c.max_library_ulp);
  }
}

TEST(PmathAccuracy, Atan2) {
  struct PairRange {
    const char* name;
    Range y;
    Range x;
    bool ratio_near_one;  // then x = +-y * (1 +- 2^e * [1, 2)) with e from the x range
  };
  const PairRange ranges[] = {
      {"unit square", {"", Draw::kUniform, -1, 1}, {"", Draw::kUniform, -1, 1}, false},
      {"geodetic magnitudes",
       {"", Draw::kMagnitude, -30, 25},
       {"", Draw::kMagnitude, -30, 25},
       false},
      {"whole exponent range",
       {"", Draw::kMagnitude, -1074, 1024},
       {"", Draw::kMagnitude, -1074, 1024},
       false},
      {"|y/x| near 1", {"", Draw::kMagnitude, -30, 25}, {"", Draw::kNearOne, -53, -3}, true},
  };
  uint64_t seed = 100;
  for (const PairRange& r : ranges) {
    SCOPED_TRACE(r.name);
    Rng rng{seed++};
    Worst worst;
    for (int i = 0; i < kSamples; ++i) {
      const double y = draw(rng, r.y);
      double x = draw(rng, r.x);
      if (r.ratio_near_one) x = (rng.next() & 1 ? -y : y) * x;
      const long double truth = kTruthReference ? std::atan2(static_cast<long double>(y), x) : 0.0L;
      worst.add(pm::atan2(y, x), std::atan2(y, x), truth, y, x);
    }
    worst.check(2);
  }
}

// pow below 1 ulp of the truth (2 ulp from the library) while |y ln x| stays below 700,
// including bases next to 1 with huge exponents (where a plain double log would lose the
// result) and negative bases.
TEST(PmathAccuracy, Pow) {
  struct PowRange {
    const char* name;
    double (*x)(Rng&);
    double (*y)(Rng&, double x);
  };
  const PowRange ranges[] = {
      {"x in [1e-3, 1e3], |y| <= 50",
       [](Rng& r) { return std::ldexp(1.0 + r.unit(), static_cast<int>(r.next() % 20) - 10); },
       [](Rng& r, double) { return (2.0 * r.unit() - 1.0) * 50.0; }},
      {"x in [0.5, 2], |y| <= 1000", [](Rng& r) { return 0.5 + 1.5 * r.unit(); },
       [](Rng& r, double) { return (2.0 * r.unit() - 1.0) * 1000.0; }},
      {"x next to 1, |y| up to 1e12", [](Rng& r) { return 1.0 + (2.0 * r.unit() - 1.0) * 0x1p-30; },
       [](Rng& r, double) { return (2.0 * r.unit() - 1.0) * 1e12; }},
      {"any positive x, |y ln x| <= 700",
       [](Rng& r) { return std::ldexp(1.0 + r.unit(), static_cast<int>(r.next() % 2000) - 1000); },
       [](Rng& r, double x) { return (2.0 * r.unit() - 1.0) * 700.0 / std::fabs(std::log(x)); }},
      {"negative x, integer y", [](Rng& r) { return -(0.25 + 8.0 * r.unit()); },
       [](Rng& r, double) { return static_cast<double>(static_cast<int>(r.next() % 401) - 200); }},
  };
  uint64_t seed = 200;
  for (const PowRange& r : ranges) {
    SCOPED_TRACE(r.name);
    Rng rng{seed++};
    Worst worst;
    for (int i = 0; i < kSamples; ++i) {
      const double x = r.x(rng);
      const double y = r.y(rng, x);
      if (std::fabs(y * std::log(std::fabs(x))) > 700.0) continue;
      const long double truth = kTruthReference ? std::pow(static_cast<long double>(x), y) : 0.0L;
      worst.add(pm::pow(x, y), std::pow(x, y), truth, x, y);
    }
    worst.check(2);
  }
}

TEST(PmathConstants, AreTheNearestDoubles) {
  EXPECT_EQ(pm::kPi, 0x1.921fb54442d18p+1);      // the double nearest pi
  EXPECT_EQ(pm::kHalfPi, 0x1.921fb54442d18p+0);  // pi/2 and 2pi: the same bits scaled
  EXPECT_EQ(pm::kTwoPi, 0x1.921fb54442d18p+2);
  EXPECT_EQ(pm::kRadToDeg, 0x1.ca5dc1a63c1f8p+5);  // the double nearest 180/pi
}

TEST(PmathEdgeValues, FollowCConventions) {
  const double pi = pm::kPi;
  const double half_pi = pm::kHalfPi;
  const double quarter_pi = 0x1.921fb54442d18p-1;        // the double nearest pi/4
  const double three_quarter_pi = 0x1.2d97c7f3321d2p+1;  // the double nearest 3pi/4
  const double min_sub = std::numeric_limits<double>::denorm_min();
  struct Case {
    const char* name;
    double got;
    double want;
  };
  const Case cases[] = {
      {"sin(+0)", pm::sin(0.0), 0.0},
      {"sin(-0)", pm::sin(-0.0), -0.0},
      {"sin(inf)", pm::sin(kInf), kNaN},
      {"sin(-inf)", pm::sin(-kInf), kNaN},
      {"sin(nan)", pm::sin(kNaN), kNaN},
      {"sin(min subnormal)", pm::sin(-min_sub), -min_sub},
      {"cos(+0)", pm::cos(0.0), 1.0},
      {"cos(-0)", pm::cos(-0.0), 1.0},
      {"cos(inf)", pm::cos(kInf), kNaN},
      {"cos(nan)", pm::cos(kNaN), kNaN},
      {"tan(+0)", pm::tan(0.0), 0.0},
      {"tan(-0)", pm::tan(-0.0), -0.0},
      {"tan(-inf)", pm::tan(-kInf), kNaN},
      {"atan(+0)", pm::atan(0.0), 0.0},
      {"atan(-0)", pm::atan(-0.0), -0.0},
      {"atan(inf)", pm::atan(kInf), half_pi},
      {"atan(-inf)", pm::atan(-kInf), -half_pi},
      {"atan(1e300)", pm::atan(1e300), half_pi},
      {"atan(nan)", pm::atan(kNaN), kNaN},
      {"atan2(+0, +0)", pm::atan2(0.0, 0.0), 0.0},
      {"atan2(-0, +0)", pm::atan2(-0.0, 0.0), -0.0},
      {"atan2(+0, -0)", pm::atan2(0.0, -0.0), pi},
      {"atan2(-0, -0)", pm::atan2(-0.0, -0.0), -pi},
      {"atan2(+0, 2)", pm::atan2(0.0, 2.0), 0.0},
      {"atan2(-0, 2)", pm::atan2(-0.0, 2.0), -0.0},
      {"atan2(+0, -2)", pm::atan2(0.0, -2.0), pi},
      {"atan2(-0, -2)", pm::atan2(-0.0, -2.0), -pi},
      {"atan2(3, +0)", pm::atan2(3.0, 0.0), half_pi},
      {"atan2(3, -0)", pm::atan2(3.0, -0.0), half_pi},
      {"atan2(-3, +0)", pm::atan2(-3.0, 0.0), -half_pi},
      {"atan2(-3, -0)", pm::atan2(-3.0, -0.0), -half_pi},
      {"atan2(5, inf)", pm::atan2(5.0, kInf), 0.0},
      {"atan2(-5, inf)", pm::atan2(-5.0, kInf), -0.0},
      {"atan2(5, -inf)", pm::atan2(5.0, -kInf), pi},
      {"atan2(-5, -inf)", pm::atan2(-5.0, -kInf), -pi},
      {"atan2(inf, 7)", pm::atan2(kInf, 7.0), half_pi},
      {"atan2(-inf, -7)", pm::atan2(-kInf, -7.0), -half_pi},
      {"atan2(inf, inf)", pm::atan2(kInf, kInf), quarter_pi},
      {"atan2(-inf, inf)", pm::atan2(-kInf, kInf), -quarter_pi},
      {"atan2(inf, -inf)", pm::atan2(kInf, -kInf), three_quarter_pi},
      {"atan2(-inf, -inf)", pm::atan2(-kInf, -kInf), -three_quarter_pi},
      {"atan2(1, 1)", pm::atan2(1.0, 1.0), quarter_pi},
      {"atan2(-1, -1)", pm::atan2(-1.0, -1.0), -three_quarter_pi},
      {"atan2(nan, 1)", pm::atan2(kNaN, 1.0), kNaN},
      {"atan2(1, nan)", pm::atan2(1.0, kNaN), kNaN},
      {"atan2(1e-300, 1e300)", pm::atan2(1e-300, 1e300), 0.0},
      {"atan2(-1e300, 1e-300)", pm::atan2(-1e300, 1e-300), -half_pi},
      {"atan2(1e-300, -1e300)", pm::atan2(1e-300, -1e300), pi},
      {"asin(+0)", pm::asin(0.0), 0.0},
      {"asin(-0)", pm::asin(-0.0), -0.0},
      {"asin(1)", pm::asin(1.0), half_pi},
      {"asin(-1)", pm::asin(-1.0), -half_pi},
      {"asin(1 + ulp)", pm::asin(std::nextafter(1.0, 2.0)), kNaN},
      {"asin(-inf)", pm::asin(-kInf), kNaN},
      {"asin(nan)", pm::asin(kNaN), kNaN},
      {"acos(1)", pm::acos(1.0), 0.0},
      {"acos(-1)", pm::acos(-1.0), pi},
      {"acos(+0)", pm::acos(0.0), half_pi},
      {"acos(-0)", pm::acos(-0.0), half_pi},
      {"acos(-1 - ulp)", pm::acos(std::nextafter(-1.0, -2.0)), kNaN},
      {"acos(nan)", pm::acos(kNaN), kNaN},
      {"exp(+0)", pm::exp(0.0), 1.0},
      {"exp(-0)", pm::exp(-0.0), 1.0},
      {"exp(inf)", pm::exp(kInf), kInf},
      {"exp(-inf)", pm::exp(-kInf), 0.0},
      {"exp(nan)", pm::exp(kNaN), kNaN},
      {"exp(710)", pm::exp(710.0), kInf},
      {"exp(1e300)", pm::exp(1e300), kInf},
      {"exp(-746)", pm::exp(-746.0), 0.0},
      {"exp(-1e300)", pm::exp(-1e300), 0.0},
      {"exp(-745) = smallest subnormal", pm::exp(-745.0), min_sub},  // e^-745 = 2^-1074.8
      {"log(1)", pm::log(1.0), 0.0},
      {"log(+0)", pm::log(0.0), -kInf},
      {"log(-0)", pm::log(-0.0), -kInf},
      {"log(-1)", pm::log(-1.0), kNaN},
      {"log(-min subnormal)", pm::log(-min_sub), kNaN},
      {"log(-inf)", pm::log(-kInf), kNaN},
      {"log(inf)", pm::log(kInf), kInf},
      {"log(nan)", pm::log(kNaN), kNaN},
      {"pow(2, +0)", pm::pow(2.0, 0.0), 1.0},
      {"pow(nan, -0)", pm::pow(kNaN, -0.0), 1.0},
      {"pow(-inf, 0)", pm::pow(-kInf, 0.0), 1.0},
      {"pow(0, 0)", pm::pow(0.0, 0.0), 1.0},
      {"pow(1, nan)", pm::pow(1.0, kNaN), 1.0},
      {"pow(1, -inf)", pm::pow(1.0, -kInf), 1.0},
      {"pow(1, 3.5)", pm::pow(1.0, 3.5), 1.0},
      {"pow(nan, 1)", pm::pow(kNaN, 1.0), kNaN},
      {"pow(2, nan)", pm::pow(2.0, kNaN), kNaN},
      {"pow(+0, -3)", pm::pow(0.0, -3.0), kInf},
      {"pow(-0, -3)", pm::pow(-0.0, -3.0), -kInf},
      {"pow(-0, -2)", pm::pow(-0.0, -2.0), kInf},
      {"pow(-0, -0.5)", pm::pow(-0.0, -0.5), kInf},
      {"pow(-0, -inf)", pm::pow(-0.0, -kInf), kInf},
      {"pow(+0, 3)", pm::pow(0.0, 3.0), 0.0},
      {"pow(-0, 3)", pm::pow(-0.0, 3.0), -0.0},
      {"pow(-0, 2)", pm::pow(-0.0, 2.0), 0.0},
      {"pow(-0, 0.5)", pm::pow(-0.0, 0.5), 0.0},
      {"pow(-0, inf)", pm::pow(-0.0, kInf), 0.0},
      {"pow(-1, inf)", pm::pow(-1.0, kInf), 1.0},
      {"pow(-1, -inf)", pm::pow(-1.0, -kInf), 1.0},
      {"pow(0.5, -inf)", pm::pow(0.5, -kInf), kInf},
      {"pow(-0.5, -inf)", pm::pow(-0.5, -kInf), kInf},
      {"pow(2, -inf)", pm::pow(2.0, -kInf), 0.0},
      {"pow(0.5, inf)", pm::pow(0.5, kInf), 0.0},
      {"pow(-2, inf)", pm::pow(-2.0, kInf), kInf},
      {"pow(-inf, -3)", pm::pow(-kInf, -3.0), -0.0},
      {"pow(-inf, -2)", pm::pow(-kInf, -2.0), 0.0},
      {"pow(-inf, -0.5)", pm::pow(-kInf, -0.5), 0.0},
      {"pow(-inf, 3)", pm::pow(-kInf, 3.0), -kInf},
      {"pow(-inf, 2)", pm::pow(-kInf, 2.0), kInf},
      {"pow(-inf, 0.5)", pm::pow(-kInf, 0.5), kInf},
      {"pow(inf, -1)", pm::pow(kInf, -1.0), 0.0},
      {"pow(inf, 0.5)", pm::pow(kInf, 0.5), kInf},
      {"pow(-8, 1/3)", pm::pow(-8.0, 1.0 / 3.0), kNaN},
      {"pow(-2, 0.5)", pm::pow(-2.0, 0.5), kNaN},
      {"pow(-2, 3)", pm::pow(-2.0, 3.0), -8.0},
      {"pow(-2, 4)", pm::pow(-2.0, 4.0), 16.0},
      {"pow(-2, -1)", pm::pow(-2.0, -1.0), -0.5},
      {"pow(-2, 2^53 + 2) is even", pm::pow(-1.0, 0x1p53 + 2.0), 1.0},
      {"pow(-1, 2^53 - 1) is odd", pm::pow(-1.0, 0x1p53 - 1.0), -1.0},
      {"pow(2, 1024)", pm::pow(2.0, 1024.0), kInf},
      {"pow(-2, 1025)", pm::pow(-2.0, 1025.0), -kInf},
      {"pow(0.5, -1024)", pm::pow(0.5, -1024.0), kInf},
      {"pow(2, -1074)", pm::pow(2.0, -1074.0), min_sub},
      {"pow(2, -1075) ties to even 0", pm::pow(2.0, -1075.0), 0.0},
      {"pow(-2, -1075)", pm::pow(-2.0, -1075.0), -0.0},
      {"pow(10, 400)", pm::pow(10.0, 400.0), kInf},
      {"pow(10, -400)", pm::pow(10.0, -400.0), 0.0},
      {"pow(1e-300, 1e300)", pm::pow(1e-300, 1e300), 0.0},
      {"pow(1 + 2^-52, 1e300)", pm::pow(1.0 + 0x1p-52, 1e300), kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(same_value(c.got, c.want)) << "got " << hex(c.got) << ", want " << hex(c.want);
  }
}

// Results that are exact doubles come out exactly.
TEST(PmathExactResults, PowOfIntegersAndPowersOfTwo) {
  for (int k = -1074; k <= 1023; ++k) {
    SCOPED_TRACE("2^" + std::to_string(k));
    EXPECT_EQ(pm::pow(2.0, static_cast<double>(k)), std::ldexp(1.0, k));
  }
  double p3 = 1.0;
  double p10 = 1.0;
  for (int k = 0; k <= 33; ++k) {  // 3^33 < 2^53 and 10^22 are exact doubles
    SCOPED_TRACE("k = " + std::to_string(k));
    const double dk = static_cast<double>(k);
    EXPECT_EQ(pm::pow(3.0, dk), p3);
    EXPECT_EQ(pm::pow(-3.0, dk), k % 2 != 0 ? -p3 : p3);
    if (k <= 22) {
      EXPECT_EQ(pm::pow(10.0, dk), p10);
    }
    p3 *= 3.0;
    p10 *= 10.0;
  }
  Rng rng{300};
  for (int i = 0; i < kSamples; ++i) {
    const double x = std::ldexp(1.0 + rng.unit(), static_cast<int>(rng.next() % 200) - 100);
    ASSERT_EQ(pm::pow(x, 1.0), x) << hex(x);
  }
}

// x^n against repeated multiplication, whose own error is below n/2 ulp for n factors;
// x^(1/2) and x^-1 against the correctly rounded sqrt and division.
TEST(PmathIdentities, PowAgainstMultiplicationSqrtAndReciprocal) {
  Rng rng{301};
  for (int n = 2; n <= 8; ++n) {
    SCOPED_TRACE("n = " + std::to_string(n));
    uint64_t worst = 0;
    for (int i = 0; i < kSamples / 8; ++i) {
      const double x = (rng.next() & 1 ? -1.0 : 1.0) * (0.5 + 1.5 * rng.unit());
      double product = x;
      for (int j = 1; j < n; ++j) product *= x;
      const uint64_t d = ulp_distance(pm::pow(x, static_cast<double>(n)), product);
      if (d > worst) worst = d;
    }
    EXPECT_LE(worst, static_cast<uint64_t>(n)) << "x^" << n;
  }
  uint64_t worst_sqrt = 0;
  uint64_t worst_recip = 0;
  for (int i = 0; i < kSamples; ++i) {
    const double x = std::ldexp(1.0 + rng.unit(), static_cast<int>(rng.next() % 2000) - 1000);
    worst_sqrt = std::max(worst_sqrt, ulp_distance(pm::pow(x, 0.5), std::sqrt(x)));
    worst_recip = std::max(worst_recip, ulp_distance(pm::pow(x, -1.0), 1.0 / x));
  }
  EXPECT_LE(worst_sqrt, 1u);
  EXPECT_LE(worst_recip, 1u);
}

// sin and tan are odd, cos even, bit for bit (the reductions round symmetrically); sincos
// gives the bits of sin and cos; sin^2 + cos^2 stays within 2 ulp of 1.
TEST(PmathIdentities, TrigSymmetryAndPythagoras) {
  const Range ranges[] = {
      {"[-2pi, 2pi]", Draw::kUniform, -6.283185307179586, 6.283185307179586},
      {"|x| in 2^[-30, 20)", Draw::kMagnitude, -30, 20},
      {"|x| in 2^[20, 1024)", Draw::kMagnitude, 20, 1024},
  };
  uint64_t seed = 400;
  for (const Range& r : ranges) {
    SCOPED_TRACE(r.name);
    Rng rng{seed++};
    uint64_t worst_pythagoras = 0;
    double worst_x = 0.0;
    for (int i = 0; i < kSamples; ++i) {
      const double x = draw(rng, r);
      const double s = pm::sin(x);
      const double c = pm::cos(x);
      ASSERT_TRUE(same_value(pm::sin(-x), -s)) << hex(x);
      ASSERT_TRUE(same_value(pm::cos(-x), c)) << hex(x);
      ASSERT_TRUE(same_value(pm::tan(-x), -pm::tan(x))) << hex(x);
      double ss = 0.0;
      double cc = 0.0;
      pm::sincos(x, ss, cc);
      ASSERT_TRUE(same_value(ss, s) && same_value(cc, c)) << hex(x);
      ASSERT_TRUE(s >= -1.0 && s <= 1.0 && c >= -1.0 && c <= 1.0) << hex(x);
      const uint64_t d = ulp_distance(s * s + c * c, 1.0);
      if (d > worst_pythagoras) {
        worst_pythagoras = d;
        worst_x = x;
      }
    }
    EXPECT_LE(worst_pythagoras, 2u) << "worst at " << hex(worst_x);
  }
}

// The latitude form at the ends of its two kernels' ranges and at the poles: within 1 ulp of
// sincos, odd and even, the sign of a zero kept, and cos(pi/2) the small positive number it
// is (pi/2 rounded lies below pi/2).
TEST(PmathIdentities, SincosLatitudeAtItsBoundaries) {
  const double quarter = 0.7853981633974483, half = 1.5707963267948966;
  const double args[] = {0.0,
                         0x1p-30,
                         std::nextafter(quarter, 0.0),
                         quarter,
                         std::nextafter(quarter, 1.0),
                         1.0,
                         std::nextafter(half, 0.0),
                         half,
                         std::nextafter(half, 2.0)};
  for (const double a : args) {
    for (const double x : {a, -a}) {
      SCOPED_TRACE(hex(x));
      double s = 0.0, c = 0.0, ref_s = 0.0, ref_c = 0.0;
      pm::sincos_latitude(x, s, c);
      pm::sincos(x, ref_s, ref_c);
      EXPECT_LE(ulp_distance(s, ref_s), 1u);
      EXPECT_LE(ulp_distance(c, ref_c), 1u);
      EXPECT_EQ(std::signbit(s), std::signbit(x));
      double ms = 0.0, mc = 0.0;
      pm::sincos_latitude(-x, ms, mc);
      EXPECT_TRUE(same_value(ms, -s) && same_value(mc, c));
    }
  }
  double s = 0.0, c = 0.0;
  pm::sincos_latitude(half, s, c);
  EXPECT_EQ(s, 1.0);
  EXPECT_NEAR(c, 6.123233995736766e-17, 1e-32);
}

// Quadrants of atan2 from the signs of y and x, atan2(y, x) = atan(y/x) for x > 0 (the
// quotient's rounding costs at most 1 ulp more), and the odd symmetries of atan, asin and
// asin + acos = pi/2.
TEST(PmathIdentities, InverseTrigQuadrantsAndRelations) {
  Rng rng{500};
  const double pi = pm::kPi;
  const double half_pi = pm::kHalfPi;
  for (int i = 0; i < kSamples; ++i) {
    const double ay = std::ldexp(1.0 + rng.unit(), static_cast<int>(rng.next() % 40) - 20);
    const double ax = std::ldexp(1.0 + rng.unit(), static_cast<int>(rng.next() % 40) - 20);
    const double q1 = pm::atan2(ay, ax);
    const double q2 = pm::atan2(ay, -ax);
    const double q3 = pm::atan2(-ay, -ax);
    const double q4 = pm::atan2(-ay, ax);
    ASSERT_TRUE(q1 > 0.0 && q1 < half_pi) << hex(ay) << " " << hex(ax);
    ASSERT_TRUE(q2 > half_pi && q2 <= pi) << hex(ay) << " " << hex(ax);
    ASSERT_TRUE(q3 < -half_pi && q3 >= -pi) << hex(ay) << " " << hex(ax);
    ASSERT_TRUE(q4 < 0.0 && q4 > -half_pi) << hex(ay) << " " << hex(ax);
    ASSERT_TRUE(same_value(q3, -q2) && same_value(q4, -q1)) << hex(ay) << " " << hex(ax);
    ASSERT_LE(ulp_distance(q1, pm::atan(ay / ax)), 2u) << hex(ay) << " " << hex(ax);

    const double t = std::ldexp(1.0 + rng.unit(), static_cast<int>(rng.next() % 80) - 40);
    ASSERT_TRUE(same_value(pm::atan(-t), -pm::atan(t))) << hex(t);
    const double u = rng.unit();
    ASSERT_TRUE(same_value(pm::asin(-u), -pm::asin(u))) << hex(u);
    // asin u + acos u = pi/2: both terms have errors below 1 ulp of values up to pi/2
    const double sum = pm::asin(u) + pm::acos(u);
    // (1 ulp each, one rounding of the sum and of half_pi: 3 * 2^-52)
    ASSERT_LE(std::fabs(sum - half_pi), 0x1.8p-51) << hex(u);
    // acos(-u) = pi - acos(u): 1 ulp of values up to pi, 1 ulp below pi/2, two roundings
    ASSERT_LE(std::fabs(pm::acos(-u) - (pi - pm::acos(u))), 0x1.8p-50) << hex(u);
  }
}

// exp and log undo each other up to the amplification of the first function's rounding:
// log(x) carries up to 1 ulp of |log x| <= 2^-52 |log x|, which exp turns into a relative
// error (about 2 |log x| ulp of x); exp(x) carries 1 ulp relative, which log turns into an
// absolute error of 2^-52.
TEST(PmathIdentities, ExpAndLogInverse) {
  Rng rng{600};
  for (int i = 0; i < kSamples; ++i) {
    const double x = std::ldexp(1.0 + rng.unit(), static_cast<int>(rng.next() % 2040) - 1020);
    const double l = pm::log(x);
    const uint64_t bound = 2 + static_cast<uint64_t>(2.0 * std::fabs(l));
    ASSERT_LE(ulp_distance(pm::exp(l), x), bound) << hex(x);

    const double y = -700.0 + 1400.0 * rng.unit();
    ASSERT_LE(std::fabs(pm::log(pm::exp(y)) - y), 0x1p-52 + std::fabs(y) * 0x1p-51) << hex(y);
  }
  // log of powers of two: k*ln2 from an exact-enough product (k*ln2 with |k| < 2^11 in
  // double has one rounding of 0.5 ulp; ours has under 1 ulp)
  for (int k = -1074; k <= 1023; ++k) {
    const double want = k * 0.6931471805599453;  // the double nearest ln 2
    const double got = pm::log(std::ldexp(1.0, k));
    ASSERT_LE(std::fabs(got - want), std::fabs(want) * 0x1p-51 + 0x1p-60) << k;
  }
}
