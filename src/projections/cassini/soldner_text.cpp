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

// Integer positions of a positive value as the field width counts them: trunc(log10 v) + 1,
// with log10 v the double nearest to the true logarithm. That rounding moves the count away
// from the exact digit count in two narrow bands, which the tables below give as doubles:
// - a value a few units in the last place below 10^k (k >= 1) whose logarithm rounds up to k
//   has k + 1 positions instead of k: kRoundsUpTo[k - 1] is the smallest double whose
//   logarithm rounds to k (10 itself for k = 1, where no double below 10 gets there);
// - a value just above 10^-k (k >= 1) whose logarithm rounds down to -k has -k + 1 positions
//   instead of -k + 2: kRoundsDownTo[k - 1] is the largest double whose logarithm rounds to -k.
// The thresholds were computed with 2000-bit arithmetic (Python's mpmath): 10^(k - h) rounded
// up to a double and 10^(-k + h) rounded down to a double below it, h being half the gap
// between k and the next double toward zero; each was checked by rounding the logarithm of the
// threshold and of its neighbour. No ties can occur, as log10 of a double that is not a power
// of ten is irrational. The tables stop where the count no longer matters: above 10^98 every
// field is wider than 99 characters, and below 10^-11 the field width d + n + 1 stays
// below 1 for every d of 0..9.
constexpr int64_t kRoundsUpCount = 98;
constexpr double kRoundsUpTo[kRoundsUpCount] = {
    0x1.4000000000000p+3, 0x1.8ffffffffffffp+6, 0x1.f3ffffffffffcp+9, 0x1.387fffffffffep+13, 0x1.869fffffffff9p+16,
    0x1.e847ffffffff8p+19, 0x1.312cffffffffbp+23, 0x1.7d783fffffffap+26, 0x1.dcd64ffffffefp+29,
    0x1.2a05f1ffffff6p+33, 0x1.74876e7fffff3p+36, 0x1.d1a94a1fffff0p+39, 0x1.2309ce53ffff6p+43,
    0x1.6bcc41e8ffff3p+46, 0x1.c6bf52633fff0p+49, 0x1.1c37937e07ff6p+53, 0x1.6345785d89fe7p+56,
    0x1.bc16d674ec7e1p+59, 0x1.158e460913cedp+63, 0x1.5af1d78b58c28p+66, 0x1.b1ae4d6e2ef31p+69,
    0x1.0f0cf064dd57fp+73, 0x1.52d02c7e14adfp+76, 0x1.a784379d99d96p+79, 0x1.08b2a2c28027ep+83,
    0x1.4adf4b732031dp+86, 0x1.9d971e4fe83e5p+89, 0x1.027e72f1f126fp+93, 0x1.431e0fae6d70bp+96,
    0x1.93e5939a08ccdp+99, 0x1.f8def8808b000p+102, 0x1.3b8b5b5056e00p+106, 0x1.8a6e32246c964p+109,
    0x1.ed09bead87bbdp+112, 0x1.3426172c74d56p+116, 0x1.812f9cf7920acp+119, 0x1.e17b8435768d7p+122,
    0x1.2ced32a16a186p+126, 0x1.78287f49c49e8p+129, 0x1.d6329f1c35c62p+132, 0x1.25dfa371a19bdp+136,
    0x1.6f578c4e0a02cp+139, 0x1.cb2d6f618c837p+142, 0x1.1efc659cf7d23p+146, 0x1.66bb7f0435c6bp+149,
    0x1.c06a5ec543386p+152, 0x1.18427b3b4a034p+156, 0x1.5e531a0a1c841p+159, 0x1.b5e7e08ca3a51p+162,
    0x1.11b0ec57e6473p+166, 0x1.561d276ddfd8fp+169, 0x1.aba4714957cf3p+172, 0x1.0b46c6cdd6e18p+176,
    0x1.4e1878814c99ep+179, 0x1.a19e96a19fc05p+182, 0x1.05031e2503d84p+186, 0x1.4643e5ae44ce4p+189,
    0x1.97d4df19d601dp+192, 0x1.fdca16e04b824p+195, 0x1.3e9e4e4c2f317p+199, 0x1.8e45e1df3afddp+202,
    0x1.f1d75a5709bd4p+205, 0x1.3726987666164p+209, 0x1.84f03e93ff9bdp+212, 0x1.e62c4e38ff7e7p+215,
    0x1.2fdbb0e39faf0p+219, 0x1.7bd29d1c879acp+222, 0x1.dac74463a9817p+225, 0x1.28bc8abe49f0fp+229,
    0x1.72ebad6ddc6d2p+232, 0x1.cfa698c953887p+235, 0x1.21c81f7dd4354p+239, 0x1.6a3a275d49429p+242,
    0x1.c4c8b1349b934p+245, 0x1.1afd6ec0e13c0p+249, 0x1.61bcca71198b0p+252, 0x1.ba2bfd0d5fedcp+255,
    0x1.145b7e285bf4ap+259, 0x1.59725db272f1cp+262, 0x1.afcef51f0fae3p+265, 0x1.0de1593369ccep+269,
    0x1.5159af8044402p+272, 0x1.a5b01b6055502p+275, 0x1.078e111c35521p+279, 0x1.4971956342a6ap+282,
    0x1.9bcdfabc13504p+285, 0x1.0160bcb58c123p+289, 0x1.41b8ebe2ef16bp+292, 0x1.922726dbaadc6p+295,
    0x1.f6b0f09295937p+298, 0x1.3a2e965b9d7c3p+302, 0x1.88ba3bf284db3p+305, 0x1.eae8caef26120p+308,
    0x1.32d17ed577cb4p+312, 0x1.7f85de8ad5be1p+315, 0x1.df67562d8b2d9p+318, 0x1.2ba095dc76fc8p+322,
    0x1.7688bb5394bbap+325,
};
constexpr int64_t kRoundsDownCount = 11;
constexpr double kRoundsDownTo[kRoundsDownCount] = {
    0x1.999999999999ap-4, 0x1.47ae147ae147cp-7, 0x1.0624dd2f1a9fep-10, 0x1.a36e2eb1c4330p-14, 0x1.4f8b588e368f6p-17,
    0x1.0c6f7a0b5ed92p-20, 0x1.ad7f29abcaf50p-24, 0x1.5798ee2308c40p-27, 0x1.12e0be826d69ep-30,
    0x1.b7cdfd9d7bdcap-34, 0x1.5fd7fe17964a2p-37,
};

// v > 0 finite, magnitude its exact decimal expansion (10^(e-1) <= v < 10^e, e its exponent).
int64_t integer_positions(double v, const core::Decimal& magnitude) {
  const int64_t e = magnitude.exponent;
  if (e >= 1) {
    // log10 v lies in [e - 1, e): e positions, unless it rounds up to e.
    return (e <= kRoundsUpCount && v >= kRoundsUpTo[e - 1]) ? e + 1 : e;
  }
  // log10 v lies strictly between e - 1 and e (no power of ten below 1 is a double) and
  // truncates to e: e + 1 positions (0 or less below 0.1), unless it rounds down to e - 1.
  const int64_t k = 1 - e;
  return (k <= kRoundsDownCount && v <= kRoundsDownTo[k - 1]) ? e : e + 1;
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
    const core::Decimal magnitude = core::exact_decimal(v);
    const int64_t n = integer_positions(std::fabs(v), magnitude);
    if (v > 0) {
      // From about 0.01 down the count goes negative and the field is too narrow for the point
      // and the decimals: it fills with asterisks. Where the width would not even reach one
      // character (values far below the last decimal), the value gets the field of a zero.
      width = d + n + 1 >= 1 ? d + n + 1 : d + 2;
      written = magnitude;
    } else {
      // The complement of the rounded magnitude, so that the text reads back as the value
      // rounded half away from zero; a value that rounds to zero is written as zero.
      core::Decimal rounded = magnitude;
      core::round_decimals(rounded, d);
      if (!rounded.is_zero()) {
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
