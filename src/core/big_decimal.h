#pragma once
// Unsigned integers of up to 900 decimal digits in base 10^9, least significant limb first:
// the exact arithmetic behind the decimal expansion of doubles and the correctly rounded
// reading of decimal numbers. Fixed storage, no allocation.
#include <cstdint>

namespace palvek::core {

class BigDecimal {
 public:
  static constexpr uint32_t kBase = 1000000000;
  static constexpr int kLimbs = 100;

  BigDecimal() = default;
  explicit BigDecimal(uint64_t v) noexcept;

  bool is_zero() const { return size_ == 0; }
  int size() const { return size_; }
  uint32_t limb(int i) const { return limb_[i]; }

  // Adds v (v < 2^32). False when the capacity is exceeded.
  bool add(uint32_t v) noexcept;
  // Appends a decimal digit: this = 10 this + digit. False when the capacity is exceeded.
  bool push_digit(int digit) noexcept;
  // Multiplies by f (f < 2^32). False when the capacity is exceeded.
  bool multiply(uint32_t f) noexcept;
  bool multiply_pow2(int k) noexcept;
  bool multiply_pow5(int k) noexcept;
  bool multiply_pow10(int k) noexcept;

  // Writes the decimal digits, most significant first and without leading zeros, to out (room
  // for 9 size() characters); returns their number (0 for zero).
  int digits(char* out) const noexcept;

  // -1, 0 or 1 as a < b, a == b, a > b.
  friend int compare(const BigDecimal& a, const BigDecimal& b) noexcept;

 private:
  uint32_t limb_[kLimbs] = {};
  int size_ = 0;
};

}  // namespace palvek::core
