#include "core/number_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <sstream>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "support/number_readers.h"

namespace {

namespace core = palvek::core;
using Reader = palvek_test::NumberReader;
using Target = palvek_test::NumberTarget;

TEST(ReadRealWord, AcceptedAndRefusedWords) {
  struct Case {
    std::string text;
    bool ok;
    double value;
  };
  const std::vector<Case> cases = {
      {"1234.567", true, 1234.567},
      {"   -12", true, -12.0},
      {"+0.5", true, 0.5},
      {"5.", true, 5.0},
      {".25", true, 0.25},
      {"1.5E3", true, 1500.0},
      {"1.5d-3", true, 0.0015},
      {"2D+2", true, 200.0},
      {"7e0", true, 7.0},
      {"12 abc", true, 12.0},
      {"0.1", true, 0.1},
      {"", false, 0},
      {"     ", false, 0},
      {"abc", false, 0},
      {".", false, 0},
      {"-", false, 0},
      {"1.2.3", false, 0},
      {"1,5", false, 0},
      {"1E", false, 0},
      {"1E+", false, 0},
      {"E5", false, 0},
      {"1e5x", false, 0},
      {"12-", false, 0},
      {"1e400", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text '" + c.text + "'");
    double v = -99;
    EXPECT_EQ(core::read_real_word(c.text.data(), static_cast<std::ptrdiff_t>(c.text.size()), v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : -99);
  }
}

TEST(ReadRealWord, OnlyTheGivenLengthIsRead) {
  const char s[] = "12345";
  double v = 0;
  ASSERT_TRUE(core::read_real_word(s, 3, v));
  EXPECT_EQ(v, 123.0);
}

TEST(ReadRealWord, CorrectlyRoundedAtTheHardCases) {
  struct Case {
    std::string text;
    bool ok;
    double value;
  };
  const std::vector<Case> cases = {
      {"9007199254740993", true, 9007199254740992.0},  // tie between 2^53 and 2^53 + 2: even
      {"9007199254740995", true, 9007199254740996.0},  // tie: even is the upper one
      {"9007199254740993.0000000000000000000001", true, 9007199254740994.0},  // just above the tie
      {"1e23", true, 1e23},
      {"2.2250738585072011e-308", true, 2.2250738585072011e-308},
      {"2.2250738585072012e-308", true, 2.2250738585072014e-308},
      {"1.7976931348623157e308", true, 1.7976931348623157e308},
      {"1.7976931348623158e308", true, 1.7976931348623157e308},
      {"1.7976931348623159e308", false, 0},  // beyond half an ulp above the largest double
      {"4.9406564584124654e-324", true, 4.9406564584124654e-324},
      {"2.4703282292062328e-324", true, 4.9406564584124654e-324},  // above half the smallest subnormal
      {"2.4703282292062327e-324", true, 0.0},                      // below it
      {"1e-400", true, 0.0},
      {"0.000000000000000000000000000000000000000000000001e48", true, 1.0},
      {"-0", true, -0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text '" + c.text + "'");
    double v = -99;
    EXPECT_EQ(core::read_real_word(c.text.data(), static_cast<std::ptrdiff_t>(c.text.size()), v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST(ReadRealWord, AgreesWithTheCLibraryBitForBit) {
  // The C library's strtod rounds correctly too; compare over random digit strings of every
  // length up to 30 digits and exponents across the whole range.
  std::mt19937_64 rng(20241106);
  for (int i = 0; i < 20000; ++i) {
    const int n = 1 + static_cast<int>(rng() % 30);
    std::string s;
    for (int k = 0; k < n; ++k) s += static_cast<char>('0' + rng() % 10);
    if (rng() % 2) s.insert(rng() % (s.size() + 1), ".");
    s += "e" + std::to_string(static_cast<int>(rng() % 680) - 340);
    SCOPED_TRACE(s);
    double v = -99;
    const double expected = std::strtod(s.c_str(), nullptr);
    const bool ok = core::read_real_word(s.data(), static_cast<std::ptrdiff_t>(s.size()), v);
    if (std::isinf(expected)) {
      EXPECT_FALSE(ok);
    } else {
      ASSERT_TRUE(ok);
      ASSERT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(expected));
    }
  }
}

TEST(PowerOfTen, NearestDouble) {
  EXPECT_EQ(core::power_of_ten(0), 1.0);
  EXPECT_EQ(core::power_of_ten(5), 100000.0);
  EXPECT_EQ(core::power_of_ten(22), 1e22);
  EXPECT_EQ(core::power_of_ten(23), 1e23);
  EXPECT_EQ(core::power_of_ten(-3), 0.001);
  EXPECT_EQ(core::power_of_ten(78), 1e78);
}

TEST(ReadNumber, ImpliedDecimalsAndExponents) {
  struct Case {
    std::string text;
    int decimals;
    bool ok;
    double value;
  };
  const std::vector<Case> cases = {
      {"36", 6, true, 36e-6},        // without a point the last six digits are decimals
      {"36.0", 6, true, 36.0},       // a point overrides the implied decimals
      {"  -1234567 ", 6, true, -1.234567},
      {"15E2", 3, true, 1.5},        // also when an exponent follows
      {"15", 0, true, 15.0},
      {"1.5+3", 0, true, 1500.0},    // an exponent introduced by its sign
      {"1.5-3", 0, true, 0.0015},
      {"25-1", 1, true, 0.25},
      {"2d2", 0, true, 200.0},
      {"1E400", 0, false, 0},        // beyond a double
      // Words that the number classifier accepts but that have no value.
      {"E5", 0, false, 0},
      {".E5", 0, false, 0},
      {"+E5", 0, false, 0},
      {"--5", 0, false, 0},
      {"12-", 0, false, 0},
      {"12+", 0, false, 0},
      {"", 0, false, 0},
      {"1.5x", 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto n = static_cast<std::ptrdiff_t>(c.text.size());
    double v = -777;
    EXPECT_EQ(core::read_number_word(c.text.data(), n, c.decimals, v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : -777.0);
    double f = -777;
    EXPECT_EQ(core::read_number_field(c.text.data(), n, c.decimals, f), c.ok);
    EXPECT_EQ(f, c.ok ? c.value : -777.0);
  }
}

TEST(ReadNumber, FieldHoldsExactlyOneWord) {
  double v = 0;
  EXPECT_TRUE(core::read_number_word("12 abc", 6, 0, v));
  EXPECT_EQ(v, 12.0);
  EXPECT_FALSE(core::read_number_field("12 abc", 6, 0, v));
  EXPECT_FALSE(core::read_number_field("1 2", 3, 0, v));
  EXPECT_FALSE(core::read_number_field("    ", 4, 0, v));
  EXPECT_TRUE(core::read_number_field("  7  ", 5, 0, v));
  EXPECT_EQ(v, 7.0);
}

TEST(ReadNumber, FloatsAreRoundedOnceFromTheDecimal) {
  struct Case {
    std::string text;
    bool ok;
    float value;
  };
  // 1 + 2^-24 is the midpoint between the floats 1 and 1 + 2^-23. A decimal just above it
  // rounds to the double 1 + 2^-24, and that tie would then go to the even float 1: rounded
  // directly it must give 1 + 2^-23.
  const float one_up = 1.0f + std::ldexp(1.0f, -23);
  const std::vector<Case> cases = {
      {"1.0000000596046447753906251", true, one_up},
      {"1.0000000596046447753906249", true, 1.0f},
      {"1.000000059604644775390625", true, 1.0f},  // the tie itself goes to the even float
      {"3.4028235E38", true, 3.40282347e38f},      // below the midpoint to 2^128
      {"3.4028236E38", false, 0},                  // beyond the largest float
      {"1E-50", true, 0.0f},
      {"-25", true, -0.000025f},
      {"0.1", true, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    float v = -7.0f;
    const int decimals = c.text == "-25" ? 6 : 0;
    EXPECT_EQ(core::read_number_field(c.text.data(), static_cast<std::ptrdiff_t>(c.text.size()), decimals, v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : -7.0f);
  }
}

// ---- comparison with the C library --------------------------------------------------------
//
// glibc's strtod and strtof round correctly, directly to their type, so they are an exact
// reference for the correctly rounded value of a decimal. The words below are written in every
// form the readers accept; the reference reads the same value written plainly as digits and an
// exponent, so it never sees the forms themselves.

// The decimal value (-1)^negative digits 10^q.
struct DecimalValue {
  bool negative = false;
  std::string digits;  // at least one digit
  int q = 0;
};

// The reference value of d: finite, or infinite beyond the range of the type.
template <typename T>
T c_library_value(const DecimalValue& d) {
  const std::string plain = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.q);
  if constexpr (std::is_same_v<T, float>) {
    return std::strtof(plain.c_str(), nullptr);
  } else {
    return std::strtod(plain.c_str(), nullptr);
  }
}

// A word of value d in a form chosen at random among those the reader of t accepts: sign or
// none, leading zeros, a decimal point anywhere or none (then the last t.decimals digits are
// decimals), trailing zeros after a point, and the exponent in any case, with its letter E or
// D or introduced by its sign alone, with or without a sign, with leading zeros, or no exponent
// when it is zero. Empty when the word would be too long.
std::string word_of(const DecimalValue& d, const Target& t, std::mt19937_64& rng) {
  auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
  std::string s = d.digits;
  if (chance(15)) s.insert(0, 1 + rng() % 3, '0');
  std::string mantissa;
  long long x = d.q;  // the exponent to write
  if (chance(60)) {
    const std::size_t f = rng() % (s.size() + 1);  // digits of the value after the point
    const std::size_t point = s.size() - f;
    x += static_cast<long long>(f);
    if (chance(15)) s.append(1 + rng() % 3, '0');  // zeros after them change nothing
    mantissa = s.substr(0, point) + "." + s.substr(point);
  } else {
    mantissa = s;
    x += t.decimals;
  }
  std::string word = d.negative ? "-" : (chance(20) ? "+" : "");
  word += mantissa;
  if (x != 0 || chance(50)) {
    const bool sign_alone = t.reader != Reader::kRealWord && chance(20);
    if (!sign_alone) word += "EeDd"[rng() % 4];
    if (x < 0) {
      word += '-';
    } else if (sign_alone || chance(30)) {
      word += x == 0 && chance(50) ? '-' : '+';  // -0 is an exponent too
    }
    std::string digits = std::to_string(x < 0 ? -x : x);
    if (chance(10)) digits.insert(0, 1 + rng() % (chance(10) ? 30 : 3), '0');
    word += digits;
  }
  if (word.size() > palvek_test::kLongestNumberWord) return {};
  return word;
}

// The text handed to the reader of t: the word, with blanks around it and, for the word readers,
// sometimes more text after it.
std::string text_of(const std::string& word, const Target& t, std::mt19937_64& rng) {
  std::string text = std::string(rng() % 3, ' ') + word + std::string(rng() % 3, ' ');
  if (t.reader != Reader::kField && rng() % 4 == 0) text += " 7 x";
  return text;
}

// Reads text with the reader of t into value (left as it was when the reader refuses). The
// text sits in a buffer of exactly its length, so that a read beyond it is an error under the
// sanitizers.
template <typename T>
bool read_with(const Target& t, const std::string& text, T& value) {
  const std::vector<char> buffer(text.begin(), text.end());
  return palvek_test::read_number(t, buffer.empty() ? nullptr : buffer.data(),
                                  static_cast<std::ptrdiff_t>(buffer.size()), value);
}

template <typename T>
auto bits_of(T v) {
  if constexpr (std::is_same_v<T, float>) {
    return std::bit_cast<uint32_t>(v);
  } else {
    return std::bit_cast<uint64_t>(v);
  }
}

// Reads a word of value d in a random form with the reader of t. A finite reference value must
// come back bit for bit; an infinite one (beyond the range of the type) must be refused with
// value untouched. Returns a description of the disagreement, empty when there is none.
template <typename T>
std::string disagreement(const DecimalValue& d, const Target& t, std::mt19937_64& rng) {
  const std::string word = word_of(d, t, rng);
  if (word.empty()) return {};
  const std::string text = text_of(word, t, rng);
  const T expected = c_library_value<T>(d);
  const T untouched = static_cast<T>(-12345.25);
  T value = untouched;
  const bool ok = read_with(t, text, value);
  const bool should = !std::isinf(expected);
  if (ok == should && bits_of(value) == bits_of(should ? expected : untouched)) return {};
  std::ostringstream out;
  out << std::setprecision(std::numeric_limits<T>::max_digits10) << "'" << text << "' (" << (t.single ? "float" : "double")
      << ", " << t.decimals << " implied decimals, reader " << static_cast<int>(t.reader) << "): "
      << (ok ? "read " : "refused, value ") << value << ", expected "
      << (should ? "" : "a refusal, C library ") << expected;
  return out.str();
}

// The exact decimal expansion of x. glibc's printf prints the exact binary value when asked for
// enough digits; a long double holds every double, every float and their midpoints exactly.
DecimalValue exact_decimal(long double x) {
  DecimalValue d;
  d.negative = std::signbit(x);
  if (x == 0) {
    d.digits = "0";
    return d;
  }
  // x = M 2^k with M < 2^64: an integer of at most 0.302 (k + 64) + 1 digits for k >= 0, else
  // M 5^-k 10^k with at most 19.3 + 0.699 (-k) + 1 significant digits.
  int ex;
  std::frexp(x, &ex);
  const int k = ex - 64;
  const int precision = k >= 0 ? ex * 31 / 100 + 2 : 21 + 7 * -k / 10 + 1;
  std::vector<char> buf(static_cast<std::size_t>(precision) + 32);
  std::snprintf(buf.data(), buf.size(), "%.*Le", precision, std::fabs(x));
  const std::string s = buf.data();
  const std::size_t e = s.find('e');
  d.digits = s.substr(0, 1) + s.substr(2, e - 2);
  d.q = std::atoi(s.c_str() + e + 1) - static_cast<int>(d.digits.size() - 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') {
    d.digits.pop_back();
    ++d.q;
  }
  return d;
}

// d cut to its first n digits (towards zero).
DecimalValue truncated(DecimalValue d, std::size_t n) {
  if (d.digits.size() > n) {
    d.q += static_cast<int>(d.digits.size() - n);
    d.digits.resize(n);
  }
  return d;
}

// d plus one unit of its last digit (away from zero).
DecimalValue one_unit_more(DecimalValue d) {
  std::size_t i = d.digits.size();
  while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
  if (i == 0) {
    d.digits.insert(0, "1");
  } else {
    ++d.digits[i - 1];
  }
  return d;
}

// The midpoint between the positive finite value a of type T and its upper neighbour (2^128 or
// 2^1024 above the largest finite value).
template <typename T>
long double midpoint_above(T a) {
  const T b = std::nextafter(a, std::numeric_limits<T>::infinity());
  const long double upper = std::isinf(b) ? std::ldexp(1.0L, std::numeric_limits<T>::max_exponent) : b;
  return (static_cast<long double>(a) + upper) / 2;
}

// Random values of every magnitude: a decimal of up to 40 digits from below half the smallest
// subnormal to beyond the largest finite value; or decimals close to the midpoint between two
// neighbours (zero and the smallest subnormal, subnormals, normals, the largest finite value
// and infinity), cut at two random lengths, one unit above each cut and, where short enough,
// the midpoint itself; or a value with an exponent far beyond either end.
template <typename T>
std::vector<DecimalValue> random_values(std::mt19937_64& rng) {
  using L = std::numeric_limits<T>;
  const int lowest = L::min_exponent10 - L::digits10 - 10, highest = L::max_exponent10 + 2;
  const bool negative = rng() % 2;
  const int kind = static_cast<int>(rng() % 10);
  std::vector<DecimalValue> values;
  if (kind < 5) {
    DecimalValue d;
    const std::size_t n = 1 + rng() % (rng() % 2 ? 20 : 40);
    for (std::size_t k = 0; k < n; ++k) d.digits += static_cast<char>('0' + rng() % 10);
    if (d.digits[0] == '0' && rng() % 8 != 0) d.digits[0] = '1';
    d.q = lowest + static_cast<int>(rng() % static_cast<uint64_t>(highest - lowest + 1)) - static_cast<int>(n);
    values.push_back(d);
  } else if (kind < 9) {
    // A neighbour pair: its lower value a from random bits, a third of them subnormal, a few
    // at the top of the range and a few at zero.
    using Bits = decltype(bits_of(T{}));
    constexpr int kFraction = L::digits - 1;
    const Bits fraction = static_cast<Bits>(rng()) & ((Bits{1} << kFraction) - 1);
    const int biased_max = 2 * L::max_exponent - 2;
    const int pick = static_cast<int>(rng() % 12);
    const int biased = pick < 4 ? 0 : pick == 4 ? biased_max : pick == 5 ? 1 : 1 + static_cast<int>(rng() % biased_max);
    T a = std::bit_cast<T>(static_cast<Bits>((static_cast<Bits>(biased) << kFraction) | fraction));
    if (pick == 6) a = 0;
    if (pick == 7) a = L::max();
    const DecimalValue mid = exact_decimal(midpoint_above(a));
    for (int cut = 0; cut < 2; ++cut) {
      const DecimalValue below = truncated(mid, 1 + rng() % 45);
      values.push_back(below);
      values.push_back(one_unit_more(below));
    }
    if (mid.digits.size() <= 90) values.push_back(mid);
  } else {
    // Zero or overflow whatever the digits.
    DecimalValue d;
    d.digits = rng() % 16 == 0 ? "0" : std::to_string(1 + rng() % 999);
    const int far = 400 + static_cast<int>(rng() % 1000000000);
    d.q = rng() % 2 ? far : -far;
    values.push_back(d);
  }
  for (DecimalValue& d : values) d.negative = negative;
  return values;
}

// A reader, type and number of implied decimals at random (the plain real word reader reads
// doubles without implied decimals).
Target random_target(bool single, std::mt19937_64& rng) {
  const int decimals[] = {0, 0, 1, 3, 6};
  const auto reader = static_cast<Reader>(rng() % (single ? 2 : 3));
  return {reader, single, reader == Reader::kRealWord ? 0 : decimals[rng() % 5]};
}

TEST(ReadNumber, AgreesWithTheCLibraryInEveryFormAndMagnitude) {
  std::mt19937_64 rng(0x5eed2024);
  int compared = 0, failures = 0;
  for (int i = 0; i < 20000 && failures < 20; ++i) {
    const bool single = rng() % 2;
    const std::vector<DecimalValue> values = single ? random_values<float>(rng) : random_values<double>(rng);
    for (const DecimalValue& d : values) {
      const Target t = random_target(single, rng);
      const std::string problem = single ? disagreement<float>(d, t, rng) : disagreement<double>(d, t, rng);
      ++compared;
      if (!problem.empty()) {
        ++failures;
        ADD_FAILURE() << problem;
      }
    }
  }
  EXPECT_EQ(failures, 0) << "after " << compared << " words";
}

// At each kind of neighbour pair, a decimal just below the midpoint reads as the lower value, one
// just above as the upper value, and the midpoint itself (where it is short enough to write) as
// the one whose significand is even; above the largest finite value the upper neighbour is
// infinity, and the word is refused.
template <typename T>
void check_neighbour_pairs(const std::vector<std::pair<std::string, T>>& lower_values) {
  using L = std::numeric_limits<T>;
  for (const auto& [name, a] : lower_values) {
    const T b = std::nextafter(a, L::infinity());
    const DecimalValue mid = exact_decimal(midpoint_above(a));
    // Cut off at least the last digit, which is not zero: the cut lies below the midpoint, and
    // one unit more in its last digit above it.
    ASSERT_GT(mid.digits.size(), 1u) << name;
    const DecimalValue below = truncated(mid, std::min<std::size_t>(30, mid.digits.size() - 1));
    const DecimalValue above = one_unit_more(below);
    const bool a_even = (bits_of(a) & 1) == 0;
    struct Case {
      std::string what;
      DecimalValue d;
      T expected;
    };
    std::vector<Case> cases = {{"below", below, a}, {"above", above, b}};
    if (mid.digits.size() + 12 <= palvek_test::kLongestNumberWord) cases.push_back({"on", mid, a_even ? a : b});
    for (const Case& c : cases) {
      for (const bool negative : {false, true}) {
        DecimalValue d = c.d;
        d.negative = negative;
        const std::string word = d.digits + "E" + std::to_string(d.q);
        const std::string text = (negative ? "-" : "") + word;
        SCOPED_TRACE(name + ", " + c.what + " the midpoint: " + text);
        T value = 7;
        const bool ok = core::read_number_field(text.data(), static_cast<std::ptrdiff_t>(text.size()), 0, value);
        if (std::isinf(c.expected)) {
          EXPECT_FALSE(ok);
          EXPECT_EQ(value, 7);
        } else {
          EXPECT_TRUE(ok);
          EXPECT_EQ(bits_of(value), bits_of(negative ? -c.expected : c.expected));
        }
      }
    }
  }
}

TEST(ReadNumber, RoundsToTheNearerNeighbourAtEveryKindOfPair) {
  {
    SCOPED_TRACE("float");
    using L = std::numeric_limits<float>;
    check_neighbour_pairs<float>({{"zero and the smallest subnormal", 0.0f},
                                  {"the two smallest subnormals", L::denorm_min()},
                                  {"subnormals", std::bit_cast<float>(0x00123457u)},
                                  {"largest subnormal and smallest normal", std::nextafter(L::min(), 0.0f)},
                                  {"smallest normals", L::min()},
                                  {"below and at a power of two", std::nextafter(1.0f, 0.0f)},
                                  {"normals", 1.0f},
                                  {"largest finite value and infinity", L::max()}});
  }
  {
    SCOPED_TRACE("double");
    using L = std::numeric_limits<double>;
    check_neighbour_pairs<double>({{"zero and the smallest subnormal", 0.0},
                                   {"the two smallest subnormals", L::denorm_min()},
                                   {"subnormals", std::bit_cast<double>(uint64_t{0x000123456789abcdu})},
                                   {"largest subnormal and smallest normal", std::nextafter(L::min(), 0.0)},
                                   {"smallest normals", L::min()},
                                   {"below and at a power of two", std::nextafter(1.0, 0.0)},
                                   {"normals", 1.0},
                                   {"largest finite value and infinity", L::max()}});
  }
}

// Writes seeds of the number reader's fuzz target when PALVEK_SEED_DIR names a folder
// (scripts/test does): the first byte chooses the reader, the type and the implied decimals
// (byte_of_target), the rest is the text.
TEST(NumberReaderSeeds, WriteSeedCorpus) {
  const char* root = std::getenv("PALVEK_SEED_DIR");
  if (root == nullptr) GTEST_SKIP() << "PALVEK_SEED_DIR not set";
  const std::filesystem::path dir = std::filesystem::path(root) / "number_reader";
  std::filesystem::create_directories(dir);
  int count = 0;
  auto write = [&](const Target& t, const std::string& text) {
    std::ofstream(dir / ("seed" + std::to_string(++count)), std::ios::binary)
        << static_cast<char>(palvek_test::byte_of_target(t)) << text;
  };
  for (const char* field : {"0.1E-45", "7.0E-46", "7.006E-46", "1E-40", "-7.0E-46", "7.01E-46", "1.5E-45"})
    write({Reader::kField, true, 6}, field);
  for (const char* word : {"1.5+3", "  -12 abc", "15E2", ".5d-3", "E5", "-0", "1e400", "12-",
                           "340282356779733661637539395458142568448", "2.4703282292062328e-324"})
    for (int reader = 0; reader < 5; ++reader) write(palvek_test::target_of_byte(reader + 5 * 3), word);
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20; ++i) {
    const bool single = rng() % 2;
    const Target t = random_target(single, rng);
    for (const DecimalValue& d : single ? random_values<float>(rng) : random_values<double>(rng)) {
      const std::string word = word_of(d, t, rng);
      if (!word.empty()) write(t, text_of(word, t, rng));
    }
  }
}

TEST(ReadNumber, Integers) {
  struct Case {
    std::string text;
    bool ok;
    int32_t value;
  };
  const std::vector<Case> cases = {
      {"  11 ", true, 11},          {"+5", true, 5},
      {"-2147483648", true, INT32_MIN}, {"2147483647", true, INT32_MAX},
      {"2147483648", false, 0},     {"99999999999999999999", false, 0},
      {"1.0", false, 0},            {"1E3", false, 0},
      {"-", false, 0},              {"", false, 0},
      {"1 2", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t v = -7;
    EXPECT_EQ(core::read_integer_field(c.text.data(), static_cast<std::ptrdiff_t>(c.text.size()), v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : -7);
  }
  int32_t v = 0;
  EXPECT_TRUE(core::read_integer_word("12 x", 4, v));
  EXPECT_EQ(v, 12);
}

}  // namespace
