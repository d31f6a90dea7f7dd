#include "core/number_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

namespace core = palvek::core;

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
