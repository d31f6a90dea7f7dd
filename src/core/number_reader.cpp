#include "core/number_reader.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/big_decimal.h"

namespace palvek::core {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Longest word read; a longer one is refused rather than cut.
constexpr std::ptrdiff_t kMaxWord = 100;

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

// Sign of D 10^E - (a + b)/2 for neighbouring positive doubles a < b (b may be infinity, taken
// as 2^1024), computed exactly.
int compare_with_midpoint(const BigDecimal& D, int E, double a, double b) {
  Binary x = binary(a);
  Binary y = std::isinf(b) ? Binary{uint64_t{1} << 53, 971} : binary(b);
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

  // Walk to the correctly rounded neighbour.
  for (int step = 0; step < 200; ++step) {
    const double up = std::nextafter(z, HUGE_VAL);
    const int cu = compare_with_midpoint(D, E, z, up);
    if (cu > 0 || (cu == 0 && (binary(z).m & 1))) {
      z = up;
      if (std::isinf(z)) return z;
      continue;
    }
    const double down = std::nextafter(z, 0.0);
    if (down == 0) {
      // Below z lies only zero: the midpoint is half the smallest subnormal.
      const int c0 = compare_with_midpoint(D, E, 0.0, z);
      return c0 > 0 ? z : 0.0;
    }
    const int cd = compare_with_midpoint(D, E, down, z);
    if (cd < 0 || (cd == 0 && (binary(z).m & 1))) {
      z = down;
      continue;
    }
    break;
  }
  return z;
}

}  // namespace

bool read_real_word(const char* s, std::ptrdiff_t n, double& value) noexcept {
  std::ptrdiff_t i = 0;
  while (i < n && s[i] == ' ') ++i;
  std::ptrdiff_t end = i;
  while (end < n && s[end] != ' ') ++end;
  if (end == i || end - i > kMaxWord) return false;

  std::ptrdiff_t j = i;
  bool negative = false;
  if (s[j] == '+' || s[j] == '-') negative = s[j++] == '-';

  // Mantissa: significant digits into D, the point's place into the decimal exponent.
  BigDecimal D;
  uint64_t leading = 0;
  int leading_digits = 0, digits = 0, mantissa_digits = 0, E = 0;
  bool point = false;
  for (; j < end; ++j) {
    const char c = s[j];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!is_digit(c)) break;
    ++mantissa_digits;
    if (point) --E;
    if (digits == 0 && c == '0') continue;  // leading zeros
    D.push_digit(c - '0');
    ++digits;
    if (leading_digits < 19) {
      leading = leading * 10 + static_cast<uint64_t>(c - '0');
      ++leading_digits;
    }
  }
  if (mantissa_digits == 0) return false;

  if (j < end) {
    const char c = s[j];
    if (c != 'E' && c != 'e' && c != 'D' && c != 'd') return false;
    ++j;
    bool negative_exponent = false;
    if (j < end && (s[j] == '+' || s[j] == '-')) negative_exponent = s[j++] == '-';
    if (j == end) return false;
    int x = 0;
    for (; j < end; ++j) {
      if (!is_digit(s[j])) return false;
      if (x < kExponentCap) x = x * 10 + (s[j] - '0');
    }
    E += negative_exponent ? -x : x;
  }

  double v = 0;
  if (digits > 0) {
    if (E + digits > kOverflowExponent) return false;
    if (E + digits >= kZeroExponent) v = nearest_double(D, leading, leading_digits, digits, E);
    if (std::isinf(v)) return false;
  }
  value = negative ? -v : v;
  return true;
}

double power_of_ten(int k) noexcept {
  if (k >= 0 && k <= 22) return kExactPowers[k];
  if (k > kOverflowExponent) return HUGE_VAL;
  if (k < kZeroExponent) return 0.0;
  return nearest_double(BigDecimal(1), 1, 1, 1, k);
}

}  // namespace palvek::core
