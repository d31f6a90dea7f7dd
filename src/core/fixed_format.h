#pragma once
// Exact decimal expansion of a double and fixed-point fields built from it.
//
// Every finite double is a dyadic rational m 2^e, so its decimal expansion is finite (at most
// 767 significant digits). Expanding it exactly and rounding the digit string half away from
// zero gives the correctly rounded text at any number of decimals, without printf, without the
// process locale and with the same result in every build. The Soldner coordinate texts and the
// formatted output of single values both write their numbers through these helpers.
#include <array>
#include <cstdint>

namespace palvek::core {

inline constexpr int kMaxDecimalDigits = 800;

// Magnitude of a number as 0.d1 d2 ... dcount times 10^exponent, d1 non-zero; count 0 is zero.
struct Decimal {
  std::array<char, kMaxDecimalDigits> digits{};  // '0'..'9'
  int count = 0;
  int64_t exponent = 0;

  bool is_zero() const { return count == 0; }
  // Significant digit i (from 0); '0' outside the stored digits.
  char at(int64_t i) const { return (i >= 0 && i < count) ? digits[static_cast<std::size_t>(i)] : '0'; }
  // Digit with the place value 10^p.
  char place(int64_t p) const { return at(exponent - 1 - p); }
  // Drops leading and trailing zeros of digits[0..count) and keeps the value.
  void normalise() noexcept;
};

// Exact decimal expansion of |v|; v finite.
Decimal exact_decimal(double v) noexcept;

// Keeps the first `keep` significant digits, rounding half away from zero: the dropped part is
// at least half a unit of the last kept digit exactly when the first dropped digit is 5 or more.
// keep <= 0 keeps nothing: the result is zero or, when the rounding goes up, 10^exponent.
void round_significant(Decimal& x, int64_t keep) noexcept;
// Rounds to `decimals` digits after the decimal point.
inline void round_decimals(Decimal& x, int64_t decimals) noexcept { round_significant(x, x.exponent + decimals); }

// A fixed-point field as formatted output writes it (the F edit descriptor): an optional sign,
// the integer digits, the decimal point (always, also without decimals) and the decimals. A
// value below 1 gets its 0 before the point only when the field has room for it; a value that
// does not fit fills the whole field with asterisks.
//
// Fortran's F editing makes that zero compulsory where the field would otherwise hold no digit
// at all (no decimals and a value that rounds below 1): such a field needs the zero and turns
// into asterisks without room for it. Formatted output asks for that rule (digit_required);
// the Soldner texts keep their own layout without it.
class FixedField {
 public:
  // magnitude is rounded here to `decimals` (>= 0) places; sign_char is '-', '+' or 0.
  FixedField(Decimal magnitude, int64_t decimals, char sign_char, bool digit_required = false) noexcept;
  FixedField(double v, int64_t decimals, bool plus_sign) noexcept;

  // Characters needed without the optional zero (with the zero where it is compulsory).
  int64_t min_width() const {
    return (sign_ != 0 ? 1 : 0) + int_digits_ + (zero_required_ ? 1 : 0) + 1 + decimals_;
  }
  bool fits(int64_t width) const { return min_width() <= width; }
  // Width of the field written without a width of its own (zero included when there is one).
  int64_t natural_width() const { return min_width() + (int_digits_ == 0 && !zero_required_ ? 1 : 0); }
  // Character i (from 0) of the field of `width` characters, right-aligned.
  char at(int64_t width, int64_t i) const noexcept;

 private:
  Decimal x_;
  int64_t decimals_;
  int64_t int_digits_;  // digits before the point; 0 when the rounded value is below 1
  char sign_;
  bool zero_required_;  // the zero before the point is the field's only digit
};

// An integer right-justified in a field of given width, as formatted output writes it (the I
// edit descriptor): a minus sign before negative values, no sign before others; a value that
// does not fit fills the whole field with asterisks.
class IntegerField {
 public:
  explicit IntegerField(int64_t v) noexcept;

  int64_t min_width() const { return (negative_ ? 1 : 0) + count_; }
  bool fits(int64_t width) const { return min_width() <= width; }
  // Character i (from 0) of the field of `width` characters, right-aligned.
  char at(int64_t width, int64_t i) const noexcept;

 private:
  std::array<char, 20> digits_{};  // most significant first
  int count_ = 0;
  bool negative_ = false;
};

}  // namespace palvek::core
