#include "core/number_reader.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "core/big_decimal.h"

namespace palvek::core {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Decimal numbers whose value is D 10^E; beyond these bounds on E + (digits of D) the value
// overflows a double, or lies below half the smallest subnormal and reads as zero.
constexpr int kOverflowExponent = 310;
constexpr int kZeroExponent = -345;
constexpr int kExponentCap = 100000;  // larger written exponents are clamped

constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A positive finite double as m 2^e with an integer m.
struct Binary {
  uint64_t m;
  int e;
};
Binary binary(double z) {
  const uint64_t bits = std::bit_cast<uint64_t>(z);
  const int biased = static_cast<int>(bits >> 52);
  const uint64_t frac = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0) return {frac, -1074};
  return {frac | (uint64_t{1} << 52), biased - 1075};
}

// The first power of two beyond the largest finite value of a double, and of a float: what an
// infinite neighbour stands for when a midpoint is formed.
constexpr Binary kBeyondDouble{uint64_t{1} << 53, 971};
constexpr Binary kBeyondFloat{uint64_t{1} << 53, 128 - 53};

// Sign of D 10^E - (a + b)/2 for neighbouring values 0 <= a < b of a binary format (b may be
// infinity, taken as `beyond`), computed exactly.
int compare_with_midpoint(const BigDecimal& D, int E, double a, double b, Binary beyond = kBeyondDouble) {
  const Binary y = std::isinf(b) ? beyond : binary(b);
  // Zero takes the exponent of its neighbour. Then the exponents of two neighbours differ by
  // at most one (where the spacing doubles), so aligning the significands (at most 2^53) shifts
  // by 0 or 1 bit and their sum stays below 2^55.
  const Binary x = a == 0 ? Binary{0, y.e} : binary(a);
  const int e = x.e < y.e ? x.e : y.e;
  const uint64_t M = (x.m << (x.e - e)) + (y.m << (y.e - e));  // midpoint = M 2^(e-1)
  const int F = e - 1;
  BigDecimal left = D, right(M);
  if (E >= 0) {
    left.multiply_pow10(E);
  } else {
    right.multiply_pow10(-E);
  }
  if (F >= 0) {
    right.multiply_pow2(F);
  } else {
    left.multiply_pow2(-F);
  }
  return compare(left, right);
}

// From an estimate z a few units of the last place off, the value of type T (double or float)
// nearest D 10^E, ties to even; infinity when it rounds beyond the largest finite value.
template <typename T>
T walk_to_nearest(const BigDecimal& D, int E, T z, Binary beyond) {
  auto odd = [](T v) {  // last bit of the significand
    if constexpr (std::is_same_v<T, float>) {
      return (std::bit_cast<uint32_t>(v) & 1) != 0;
    } else {
      return (binary(v).m & 1) != 0;
    }
  };
  for (int step = 0; step < 200; ++step) {
    const T up = std::nextafter(z, std::numeric_limits<T>::infinity());
    const int cu = compare_with_midpoint(D, E, z, up, beyond);
    if (cu > 0 || (cu == 0 && odd(z))) {
      z = up;
      if (std::isinf(z)) return z;
      continue;
    }
    const T down = std::nextafter(z, T{0});
    if (down == 0) {
      // Below z lies only zero: the midpoint is half the smallest subnormal.
      const int c0 = compare_with_midpoint(D, E, 0.0, z, beyond);
      return c0 > 0 ? z : T{0};
    }
    const int cd = compare_with_midpoint(D, E, down, z, beyond);
    if (cd < 0 || (cd == 0 && odd(z))) {
      z = down;
      continue;
    }
    break;
  }
  return z;
}

// The double nearest D 10^E (ties to even), D > 0 with `digits` digits and E + digits within
// the bounds above; infinity when it rounds beyond the largest double.
double nearest_double(const BigDecimal& D, uint64_t leading, int leading_digits, int digits, int E) {
  // Estimate from the leading 19 digits, a few units of the last place off.
  double z = static_cast<double>(leading);
  int k = E + (digits - leading_digits);
  for (; k > 22; k -= 22) z *= 1e22;
  for (; k < -22; k += 22) z /= 1e22;
  z = k >= 0 ? z * kExactPowers[k] : z / kExactPowers[-k];
  if (std::isinf(z)) z = 1.7976931348623157e308;
  if (z == 0) z = 4.9406564584124654e-324;

  return walk_to_nearest(D, E, z, kBeyondDouble);
}

// The float nearest D 10^E (ties to even), found directly from the decimal value (rounding
// through the nearest double first could round twice); infinity beyond the largest float.
float nearest_float(const BigDecimal& D, uint64_t leading, int leading_digits, int digits, int E) {
  float z = static_cast<float>(nearest_double(D, leading, leading_digits, digits, E));
  if (std::isinf(z)) z = 3.40282347e38f;
  if (z == 0) z = 1.40129846e-45f;
  return walk_to_nearest(D, E, z, kBeyondFloat);
}

// Bounds of E + (digits of D) for floats, as those above for doubles.
constexpr int kFloatOverflowExponent = 40;
constexpr int kFloatZeroExponent = -46;

// A number word taken apart: value (-1)^negative D 10^E.
struct Decimal {
  BigDecimal D;
  uint64_t leading = 0;
  int leading_digits = 0, digits = 0, E = 0;
  bool negative = false;
};

// Parses the word s[i..end) into d. With implied decimals, a mantissa without a point has its
// last `decimals` digits after the point, also when an exponent follows. With sign_exponent,
// an exponent may also be introduced by its sign alone (1.5+3). The mantissa needs a digit.
bool parse_word(const char* s, std::ptrdiff_t i, std::ptrdiff_t end, int decimals, bool sign_exponent, Decimal& d) {
  if (end == i || end - i > kLongestNumberWord) return false;
  std::ptrdiff_t j = i;
  if (s[j] == '+' || s[j] == '-') d.negative = s[j++] == '-';

  int mantissa_digits = 0;
  bool point = false;
  for (; j < end; ++j) {
    const char c = s[j];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!is_digit(c)) break;
    ++mantissa_digits;
    if (point) --d.E;
    if (d.digits == 0 && c == '0') continue;  // leading zeros
    d.D.push_digit(c - '0');
    ++d.digits;
    if (d.leading_digits < 19) {
      d.leading = d.leading * 10 + static_cast<uint64_t>(c - '0');
      ++d.leading_digits;
    }
  }
  if (mantissa_digits == 0) return false;
  if (!point) d.E -= decimals;

  if (j < end) {
    const char c = s[j];
    const bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
    if (!letter && !(sign_exponent && (c == '+' || c == '-'))) return false;
    if (letter) ++j;
    bool negative_exponent = false;
    if (j < end && (s[j] == '+' || s[j] == '-')) negative_exponent = s[j++] == '-';
    if (j == end) return false;
    int x = 0;
    for (; j < end; ++j) {
      if (!is_digit(s[j])) return false;
      if (x < kExponentCap) x = x * 10 + (s[j] - '0');
    }
    d.E += negative_exponent ? -x : x;
  }
  return true;
}

// Up to 15 digits with at most 22 decimals: D and 10^-E are exact doubles, so one division
// gives the correctly rounded quotient.
bool exact_quotient(const Decimal& d, double& q) {
  if (d.digits == 0 || d.digits > 15 || d.E > 0 || d.E < -22) return false;
  q = static_cast<double>(d.leading) / kExactPowers[-d.E];
  return true;
}

// The correctly rounded float from the correctly rounded double q, unless q landed exactly on
// the midpoint between two floats (then the decimal may lie on either side of it). Midpoints
// of floats are doubles, so a q off the midpoint lies on the same side as the decimal.
bool float_from_double(double q, float& f) {
  f = static_cast<float>(q);
  const double back = f;
  if (q == back) return true;
  const float other = std::nextafter(f, q > back ? HUGE_VALF : -HUGE_VALF);
  if (std::isinf(other)) return false;
  return q != (back + static_cast<double>(other)) / 2;
}

// d rounded once to T (double or float); false beyond the range of T.
template <typename T>
bool to_value(const Decimal& d, T& value) {
  T v = 0;
  double q;
  if constexpr (std::is_same_v<T, float>) {
    if (exact_quotient(d, q) && float_from_double(q, v)) {
      value = d.negative ? -v : v;
      return true;
    }
    v = 0;
  } else if (exact_quotient(d, q)) {
    value = d.negative ? -q : q;
    return true;
  }
  constexpr bool single = std::is_same_v<T, float>;
  if (d.digits > 0) {
    if (d.E + d.digits > (single ? kFloatOverflowExponent : kOverflowExponent)) return false;
    if (d.E + d.digits >= (single ? kFloatZeroExponent : kZeroExponent)) {
      if constexpr (single) {
        v = nearest_float(d.D, d.leading, d.leading_digits, d.digits, d.E);
      } else {
        v = nearest_double(d.D, d.leading, d.leading_digits, d.digits, d.E);
      }
    }
    if (std::isinf(v)) return false;
  }
  value = d.negative ? -v : v;
  return true;
}

// Columns [first, end) of the first word of s[0..n).
void first_word(const char* s, std::ptrdiff_t n, std::ptrdiff_t& first, std::ptrdiff_t& end) {
  first = 0;
  while (first < n && s[first] == ' ') ++first;
  end = first;
  while (end < n && s[end] != ' ') ++end;
}

// Columns [first, end) of the only word of s[0..n); false when the field holds no word or more
// than one.
bool only_word(const char* s, std::ptrdiff_t n, std::ptrdiff_t& first, std::ptrdiff_t& end) {
  first_word(s, n, first, end);
  if (first == end) return false;
  for (std::ptrdiff_t j = end; j < n; ++j)
    if (s[j] != ' ') return false;
  return true;
}

template <typename T>
bool read_real(const char* s, std::ptrdiff_t first, std::ptrdiff_t end, int decimals, T& value) {
  Decimal d;
  if (!parse_word(s, first, end, decimals, true, d)) return false;
  return to_value(d, value);
}

bool read_integer(const char* s, std::ptrdiff_t first, std::ptrdiff_t end, int32_t& value) {
  std::ptrdiff_t j = first;
  bool negative = false;
  if (j < end && (s[j] == '+' || s[j] == '-')) negative = s[j++] == '-';
  if (j == end) return false;
  int64_t v = 0;
  for (; j < end; ++j) {
    if (!is_digit(s[j])) return false;
    v = v * 10 + (s[j] - '0');
    if (v > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

bool read_number_word(const char* s, std::ptrdiff_t n, int decimals, double& value) noexcept {
  std::ptrdiff_t first, end;
  first_word(s, n, first, end);
  return read_real(s, first, end, decimals, value);
}

bool read_number_word(const char* s, std::ptrdiff_t n, int decimals, float& value) noexcept {
  std::ptrdiff_t first, end;
  first_word(s, n, first, end);
  return read_real(s, first, end, decimals, value);
}

bool read_integer_word(const char* s, std::ptrdiff_t n, int32_t& value) noexcept {
  std::ptrdiff_t first, end;
  first_word(s, n, first, end);
  return read_integer(s, first, end, value);
}

bool read_number_field(const char* s, std::ptrdiff_t n, int decimals, double& value) noexcept {
  std::ptrdiff_t first, end;
  return only_word(s, n, first, end) && read_real(s, first, end, decimals, value);
}

bool read_number_field(const char* s, std::ptrdiff_t n, int decimals, float& value) noexcept {
  std::ptrdiff_t first, end;
  return only_word(s, n, first, end) && read_real(s, first, end, decimals, value);
}

bool read_integer_field(const char* s, std::ptrdiff_t n, int32_t& value) noexcept {
  std::ptrdiff_t first, end;
  return only_word(s, n, first, end) && read_integer(s, first, end, value);
}

bool read_real_word(const char* s, std::ptrdiff_t n, double& value) noexcept {
  std::ptrdiff_t first, end;
  first_word(s, n, first, end);
  Decimal d;
  return parse_word(s, first, end, 0, false, d) && to_value(d, value);
}

double power_of_ten(int k) noexcept {
  if (k >= 0 && k <= 22) return kExactPowers[k];
  if (k > kOverflowExponent) return HUGE_VAL;
  if (k < kZeroExponent) return 0.0;
  return nearest_double(BigDecimal(1), 1, 1, 1, k);
}

}  // namespace palvek::core
