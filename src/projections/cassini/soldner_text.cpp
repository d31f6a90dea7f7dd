#include "projections/cassini/soldner_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/fixed_format.h"
#include "core/number_reader.h"

namespace palvek::cassini {

namespace {

constexpr int kMaxDecimals = 9;
constexpr int64_t kMaxField = 99;
constexpr int64_t kMinComplementDigits = 5;

// 10^n - r exactly, r having at most n digits before the point and `decimals` after it
// (0 < r <= 10^n).
core::Decimal complement(const core::Decimal& r, int64_t n, int64_t decimals) {
  core::Decimal c;
  c.count = static_cast<int>(n + decimals);
  c.exponent = n;
  int borrow = 0;
  for (int64_t p = -decimals; p < n; ++p) {
    int digit = -(r.place(p) - '0') - borrow;
    borrow = digit < 0 ? 1 : 0;
    if (digit < 0) digit += 10;
    c.digits[static_cast<std::size_t>(n - 1 - p)] = static_cast<char>('0' + digit);
  }
  c.normalise();
  return c;
}

// Integer positions n of a value written with d decimals, counted from the rounded magnitude r
// (non-zero) as it is written: its digits before the point for r >= 1; 1 for r in [0.1, 1),
// room for the zero in front of the point; 0 for [0.01, 0.1), written without that zero;
// below 0.01 less than 0, a field too narrow for the point and the decimals. This is
// trunc(log10 r) + 1 with the exact logarithm, so that 0.01 (a double just above it, whose
// rounded logarithm is exactly -2) gets its field and a value whose rounding gains a digit
// (999.9996 to 1000.000) gets the wider one.
int64_t integer_positions(const core::Decimal& rounded) {
  const int64_t e = rounded.exponent;  // 10^(e-1) <= r < 10^e
  return e >= 1 ? e : e + 1;
}

}  // namespace

int write_soldner(double v, int decimals, MutableText text) {
  if (decimals < 0 || decimals > kMaxDecimals || !std::isfinite(v)) return kWriteFailed;
  const int64_t d = decimals;

  // Field width W and the magnitude written; a zero field is d + 2 wide ("0." and d zeros).
  int64_t width = d + 2;
  core::Decimal written;
  bool marked = false;
  if (std::fabs(v) >= 1e-21) {
    // The magnitude as written, rounded half away from zero; a value that rounds to zero is
    // written as zero, in either sign.
    core::Decimal rounded = core::exact_decimal(v);
    core::round_decimals(rounded, d);
    if (!rounded.is_zero()) {
      const int64_t n = integer_positions(rounded);
      if (v > 0) {
        // Below 0.01 as written the field has no room for the point and the decimals: it
        // fills with asterisks (n >= 2 - d there, so the field is at least 3 wide).
        width = d + n + 1;
        written = rounded;
      } else {
        // The complement of the rounded magnitude, so that the text reads back as the value
        // rounded half away from zero.
        const int64_t digits = std::max(n, kMinComplementDigits);
        width = d + digits + 2;
        written = complement(rounded, digits, d);
        marked = true;
      }
    }
  }
  if (width > kMaxField || text.length < width) return kWriteFailed;

  const core::FixedField field(written, d, 0);
  for (int64_t i = 0; i < width; ++i) text.put(i, field.at(width, i));
  for (int64_t i = width; i < text.length; ++i) text.put(i, ' ');
  if (marked) text.put(0, 'X');
  return 0;
}

int read_soldner(Text text, double& v) {
  char work[kSoldnerTextLength];
  for (int i = 0; i < kSoldnerTextLength; ++i) work[i] = text.at(i);

  int last = -1, first = -1, point = -1;  // indices from 0
  for (int i = 0; i < kSoldnerTextLength; ++i)
    if (work[i] != ' ') last = i;
  for (int i = 0; i <= last; ++i) {
    if (first < 0 && work[i] != ' ') first = i;
    if (work[i] == ',') work[i] = '.';
    if (work[i] == '.') point = i;
  }
  if (first < 0) {
    v = 0;
    return 0;
  }

  const bool complemented = work[first] == 'X' || work[first] == 'x';
  if (complemented) work[first] = ' ';
  double number;
  if (!core::read_real_word(work, kSoldnerTextLength, number)) return kNotANumber;
  if (complemented) {
    if (point < 0) point = last + 1;
    number = number - core::power_of_ten(point - first - 1);
  }
  v = number;
  return 0;
}

SoldnerTexts PRKDEK(int mode, MutableText cyde, MutableText cxde, double y, double x, int decimals) {
  SoldnerTexts r;
  if (mode <= 0) {
    r.code = write_soldner(y, decimals, cyde);
    if (r.code == 0) r.code = write_soldner(x, decimals, cxde);
    return r;
  }
  r.code = read_soldner(cyde, r.y);
  if (r.code != 0) return r;
  r.y_read = true;
  r.code = read_soldner(cxde, r.x);
  r.x_read = r.code == 0;
  return r;
}

}  // namespace palvek::cassini
