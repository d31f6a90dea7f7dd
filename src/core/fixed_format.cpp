/*
 * Expands a double exactly into decimal digits, rounds that digit string half away from zero, and
 * lays numbers out as right-aligned fixed-point or integer fields. exact_decimal reads the bit
 * pattern as m 2^e and lets BigDecimal produce the digits, and round_decimals trims them.
 * FixedField rounds once when it is built. Its at() then derives each character from the width and
 * the index alone, so a caller checks fits or min_width, picks a width and asks for characters
 * 0..width-1.
 */
#include "core/fixed_format.h"

#include "core/big_decimal.h"

#include <bit>
#include <cmath>

namespace palvek::core {

void Decimal::normalise() noexcept {
  int first = 0;
  while (first < count && digits[static_cast<std::size_t>(first)] == '0') ++first;
  if (first == count) {
    count = 0;
    exponent = 0;
    return;
  }
  // Shifting digits left lowers the exponent by the same count: "0012" with exponent 4 (0.0012e4 =
  // 12) becomes "12" with exponent 2.
  if (first > 0) {
    for (int i = first; i < count; ++i) digits[static_cast<std::size_t>(i - first)] = digits[static_cast<std::size_t>(i)];
    count -= first;
    exponent -= first;
  }
  while (count > 0 && digits[static_cast<std::size_t>(count - 1)] == '0') --count;
}

Decimal exact_decimal(double v) noexcept {
  Decimal x;
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int e;  // |v| = m 2^e
  // Subnormal: no implicit leading bit, and the exponent stays at its minimum.
  if (biased == 0) {
    e = -1074;
  } else {
    m |= uint64_t{1} << 52;
    // 1075 is the bias 1023 plus the 52 fraction bits; 1.0 has biased 1023, so m = 2^52 and e =
    // -52.
    e = biased - 1075;
  }
  if (m == 0) return x;
  // m 2^e, or m 5^-e 10^e for negative e: at most 767 digits, well within the capacity.
  BigDecimal n(m);
  int shift = 0;  // |v| = n 10^-shift
  if (e >= 0) {
    n.multiply_pow2(e);
  } else {
    // m 2^-k equals m 5^k 10^-k, so the digits come from multiplying by 5^k and the point moves k
    // places.
    shift = -e;
    n.multiply_pow5(-e);
  }
  x.count = n.digits(x.digits.data());
  // n has count digits, so n 10^-shift = 0.d1...dcount times 10^(count - shift).
  x.exponent = static_cast<int64_t>(x.count) - shift;
  x.normalise();
  return x;
}

void round_significant(Decimal& x, int64_t keep) noexcept {
  // Nothing lies beyond keep, so there is nothing to round.
  if (x.count == 0 || keep >= x.count) return;
  if (keep < 0) {
    x.count = 0;
    x.exponent = 0;
    return;
  }
  // Only the first dropped digit decides: "1251" with keep 2 sees '5' and becomes "13".
  const bool up = x.digits[static_cast<std::size_t>(keep)] >= '5';
  x.count = static_cast<int>(keep);
  if (up) {
    int i = x.count - 1;
    while (i >= 0 && x.digits[static_cast<std::size_t>(i)] == '9') {
      x.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++x.digits[static_cast<std::size_t>(i)];
    } else {
      // All kept digits were 9 (or none was kept): the value becomes 10^exponent.
      x.digits[0] = '1';
      x.count = 1;
      ++x.exponent;
    }
  }
  x.normalise();
}

FixedField::FixedField(Decimal magnitude, int64_t decimals, char sign_char, bool digit_required) noexcept
    : x_(magnitude), decimals_(decimals), int_digits_(0), sign_(sign_char), zero_required_(false) {
  round_decimals(x_, decimals_);
  // The exponent counts the digits before the point once it is positive: 12.5 has exponent 2.
  int_digits_ = (!x_.is_zero() && x_.exponent > 0) ? x_.exponent : 0;
  zero_required_ = digit_required && int_digits_ == 0 && decimals_ == 0;
}

FixedField::FixedField(double v, int64_t decimals, bool plus_sign) noexcept
    : FixedField(exact_decimal(v), decimals, std::signbit(v) && v != 0 ? '-' : (plus_sign ? '+' : 0)) {}

char FixedField::at(int64_t width, int64_t i) const noexcept {
  const int64_t needed = min_width();
  if (needed > width) return '*';
  // The zero before the point is added only below 1, only when it is not compulsory, and only with
  // a spare column.
  const bool optional_zero = int_digits_ == 0 && !zero_required_ && needed < width;
  const bool zero = zero_required_ || optional_zero;
  // Width 6 with 0.25 at 2 decimals and no sign: needed 3, optional zero, so lead 2 gives "
  // 0.25".
  const int64_t lead = width - needed - (optional_zero ? 1 : 0);  // blanks in front
  if (i < lead) return ' ';
  i -= lead;
  if (sign_ != 0) {
    if (i == 0) return sign_;
    --i;
  }
  if (zero) {
    if (i == 0) return '0';
    --i;
  }
  if (i < int_digits_) return x_.place(int_digits_ - 1 - i);
  i -= int_digits_;
  if (i == 0) return '.';
  // After the point, character i has place value 10^-i.
  return x_.place(-i);
}

IntegerField::IntegerField(int64_t v) noexcept : negative_(v < 0) {
  // The magnitude in unsigned arithmetic, so that the most negative value has one too.
  uint64_t mag = negative_ ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  std::array<char, 20> reversed{};
  do {
    // Digits come out least significant first and are reversed below; the do-while writes "0" for
    // zero.
    reversed[static_cast<std::size_t>(count_++)] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  for (int i = 0; i < count_; ++i) digits_[static_cast<std::size_t>(i)] = reversed[static_cast<std::size_t>(count_ - 1 - i)];
}

char IntegerField::at(int64_t width, int64_t i) const noexcept {
  const int64_t needed = min_width();
  if (needed > width) return '*';
  const int64_t lead = width - needed;
  if (i < lead) return ' ';
  i -= lead;
  if (negative_) {
    if (i == 0) return '-';
    --i;
  }
  return digits_[static_cast<std::size_t>(i)];
}

}  // namespace palvek::core
