/*
 * Arithmetic on BigDecimal limbs in base 10^9: construction from 64 bits, adding and multiplying
 * by small factors with carry propagation, scaling by powers of 2, 5 and 10 built on multiply,
 * digit output and comparison. Growing operations return false once a carry needs a limb beyond
 * kLimbs; the limbs already processed keep their new values.
 */
#include "core/big_decimal.h"

namespace palvek::core {

BigDecimal::BigDecimal(uint64_t v) noexcept {
  while (v != 0) {
    // Example: v = 1234567890123 gives limb 0 = 567890123 and limb 1 = 1234.
    limb_[size_++] = static_cast<uint32_t>(v % kBase);
    v /= kBase;
  }
}

bool BigDecimal::add(uint32_t v) noexcept {
  uint64_t carry = v;
  // Stops as soon as the carry is zero, appending a zero limb when the carry runs past the top.
  for (int i = 0; carry != 0; ++i) {
    if (i == size_) {
      if (size_ == kLimbs) return false;
      limb_[size_++] = 0;
    }
    const uint64_t t = limb_[i] + carry;
    limb_[i] = static_cast<uint32_t>(t % kBase);
    carry = t / kBase;
  }
  return true;
}

bool BigDecimal::push_digit(int digit) noexcept { return multiply(10) && add(static_cast<uint32_t>(digit)); }

bool BigDecimal::multiply(uint32_t f) noexcept {
  uint64_t carry = 0;
  for (int i = 0; i < size_; ++i) {
    // At most (10^9 - 1)(2^32 - 1) plus a carry below 2^32, which fits in 64 bits.
    const uint64_t t = static_cast<uint64_t>(limb_[i]) * f + carry;
    limb_[i] = static_cast<uint32_t>(t % kBase);
    carry = t / kBase;
  }
  while (carry != 0) {
    if (size_ == kLimbs) return false;
    limb_[size_++] = static_cast<uint32_t>(carry % kBase);
    carry /= kBase;
  }
  return true;
}

bool BigDecimal::multiply_pow2(int k) noexcept {
  for (; k >= 29; k -= 29)
    if (!multiply(uint32_t{1} << 29)) return false;
  return k <= 0 || multiply(uint32_t{1} << k);
}

bool BigDecimal::multiply_pow5(int k) noexcept {
  for (; k >= 13; k -= 13)
    if (!multiply(1220703125u)) return false;  // 5^13
  uint32_t f = 1;
  while (k-- > 0) f *= 5;
  return multiply(f);
}

bool BigDecimal::multiply_pow10(int k) noexcept {
  // Zero stays zero without gaining shifted limbs.
  if (k <= 0 || size_ == 0) return true;
  // Whole limbs first, then the rest.
  const int shift = k / 9;
  // k / 9 whole limbs, each 10^9, are shifted in; the rest k % 9 becomes a factor up to 10^8.
  // Example: k = 20 shifts 2 limbs and multiplies by 100.
  if (size_ + shift > kLimbs) return false;
  for (int i = size_ - 1; i >= 0; --i) limb_[i + shift] = limb_[i];
  for (int i = 0; i < shift; ++i) limb_[i] = 0;
  size_ += shift;
  uint32_t f = 1;
  for (int i = 0; i < k % 9; ++i) f *= 10;
  return multiply(f);
}

int BigDecimal::digits(char* out) const noexcept {
  if (size_ == 0) return 0;
  int n = 0;
  char buf[9];
  uint32_t top = limb_[size_ - 1];
  int k = 0;
  while (top != 0) {
    buf[k++] = static_cast<char>('0' + top % 10);
    top /= 10;
  }
  while (k > 0) out[n++] = buf[--k];
  // Lower limbs are padded to exactly nine digits; only the top limb drops leading zeros.
  for (int i = size_ - 2; i >= 0; --i) {
    uint32_t l = limb_[i];
    for (int j = 8; j >= 0; --j) {
      buf[j] = static_cast<char>('0' + l % 10);
      l /= 10;
    }
    for (int j = 0; j < 9; ++j) out[n++] = buf[j];
  }
  return n;
}

int compare(const BigDecimal& a, const BigDecimal& b) noexcept {
  // More limbs means larger, which needs nonzero top limbs.
  if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
  for (int i = a.size_ - 1; i >= 0; --i)
    if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
  return 0;
}

}  // namespace palvek::core
