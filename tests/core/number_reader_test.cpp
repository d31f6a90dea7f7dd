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

}  // namespace
