/*
 * Tests the exact decimal expansion of doubles and the fixed-width fields built on it.
 * exact_decimal yields a Decimal of significant digits without trailing zeros plus an exponent.
 * round_decimals rounds that Decimal in place to a number of places after the point. FixedField
 * and IntegerField render a value column by column through at(width, i). The expected texts are
 * right-aligned, may drop the zero before the point, and turn into asterisks over the whole width
 * when the value does not fit.
 */
#include "core/fixed_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace core = palvek::core;

// Only the first count characters of digits belong to the value; the rest of the array is ignored.
std::string digits_of(const core::Decimal& x) { return std::string(x.digits.data(), static_cast<std::size_t>(x.count)); }

std::string field(double v, int64_t width, int64_t decimals, bool plus = false) {
  const core::FixedField f(v, decimals, plus);
  std::string s;
  // The text is assembled one column at a time, with i running from 0 at the left to width - 1.
  for (int64_t i = 0; i < width; ++i) s += f.at(width, i);
  return s;
}

TEST(ExactDecimal, KnownExpansions) {
  struct Case {
    const char* name;
    double v;
    std::string digits;  // significant digits, no trailing zeros
    // The value is 0.d1d2... times 10^exponent: 1.0 is "1" with 1, 1234.5 is "12345" with 4, and
    // 0.0009765625 is "9765625" with -3.
    int64_t exponent;
  };
  const std::vector<Case> cases = {
      {"zero", 0.0, "", 0},
      {"one", 1.0, "1", 1},
      {"negative values give their magnitude", -1234.5, "12345", 4},
      // 0.1 is 3602879701896397 / 2^55.
      {"tenth", 0.1, "1000000000000000055511151231257827021181583404541015625", 0},
      {"power of two below one", 0.0009765625, "9765625", -3},
      // The double nearest 1e23 lies below it.
      {"1e23", 1e23, "99999999999999991611392", 23},
      {"2^53 + 2", 9007199254740994.0, "9007199254740994", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const core::Decimal x = core::exact_decimal(c.v);
    EXPECT_EQ(digits_of(x), c.digits);
    // Zero has no digits, so its exponent is left unchecked.
    if (!c.digits.empty()) {
      EXPECT_EQ(x.exponent, c.exponent);
    }
  }
}

TEST(ExactDecimal, ExtremesOfTheRange) {
  // The smallest subnormal 2^-1074 has 751 significant digits, 4.94065645841246544e-324.
  const core::Decimal tiny = core::exact_decimal(std::ldexp(1.0, -1074));
  EXPECT_EQ(tiny.count, 751);
  // The exponent is -323 because 4.94...e-324 is 0.494... times 10^-323.
  EXPECT_EQ(tiny.exponent, -323);
  EXPECT_EQ(digits_of(tiny).substr(0, 18), "494065645841246544");
  EXPECT_EQ(digits_of(tiny).back(), '5');
  // The largest double is an integer of 309 digits, 1.7976931348623157081e308.
  const core::Decimal huge = core::exact_decimal(DBL_MAX);
  EXPECT_EQ(huge.exponent, 309);
  EXPECT_EQ(digits_of(huge).substr(0, 20), "17976931348623157081");
  // The smallest normal number minus one ulp: the largest subnormal, with 767 digits, the most
  // any double has.
  const core::Decimal sub = core::exact_decimal(std::nextafter(DBL_MIN, 0.0));
  EXPECT_EQ(sub.count, 767);
}

TEST(RoundSignificant, HalfAwayFromZeroOnTheExactValue) {
  struct Case {
    const char* name;
    double v;
    // decimals counts the places kept after the point. For example, 999.9996 at 3 rounds to
    // 1000.000, which leaves digits "1" and exponent 4.
    int64_t decimals;
    std::string digits;
    int64_t exponent;
  };
  const std::vector<Case> cases = {
      {"exact tie 0.125 goes up", 0.125, 2, "13", 0},
      {"exact tie 0.375 goes up, not to even", 0.375, 2, "38", 0},
      {"exact tie 2.5 goes up", 2.5, 0, "3", 1},
      {"1.005 lies below the tie in binary", 1.005, 2, "1", 1},
      {"9.995 lies below the tie in binary", 9.995, 2, "999", 1},
      {"0.15 lies below the tie in binary", 0.15, 1, "1", 0},
      {"0.45 lies above the tie in binary", 0.45, 1, "5", 0},
      {"a carry through the nines", 999.9996, 3, "1", 4},
      {"half a unit rounds up to the unit", 0.5, 0, "1", 1},
      {"below half a unit is zero", 0.4999999, 0, "", 0},
      {"far below the kept places is zero", 1e-30, 9, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::Decimal x = core::exact_decimal(c.v);
    core::round_decimals(x, c.decimals);
    EXPECT_EQ(digits_of(x), c.digits);
    if (!c.digits.empty()) {
      EXPECT_EQ(x.exponent, c.exponent);
    }
  }
}

TEST(FixedField, FormattedOutputNotation) {
  struct Case {
    const char* name;
    double v;
    int64_t width, decimals;
    bool plus;
    std::string text;
  };
  // Rounding comes before the width test. 999.9996 at 3 places becomes 1000.000, eight characters,
  // so a width of 7 fills with asterisks.
  const std::vector<Case> cases = {
      {"right-aligned", 12.3456, 10, 3, false, "    12.346"},
      {"zero before the point when there is room", 0.5, 5, 3, false, "0.500"},
      {"no zero before the point without room", 0.05, 4, 3, false, ".050"},
      {"the point also without decimals", 1234.6, 5, 0, false, "1235."},
      {"zero without decimals", 0.0, 2, 0, false, "0."},
      {"negative", -1.5, 8, 2, false, "   -1.50"},
      {"negative below one without room for the zero", -0.25, 4, 2, false, "-.25"},
      {"negative value that rounds to zero keeps its sign", -0.001, 5, 2, false, "-0.00"},
      {"negative zero has no sign", -0.0, 4, 1, false, " 0.0"},
      {"plus sign when asked", 2.0, 6, 2, true, " +2.00"},
      {"too wide after rounding", 999.9996, 7, 3, false, "*******"},
      {"too wide", 12345.0, 4, 1, false, "****"},
      {"exactly wide enough", 12345.0, 7, 1, false, "12345.0"},
      {"many decimals show the exact binary value", 0.1, 22, 20, false, "0.10000000000000000555"},
      {"a large integer", 1e23, 25, 1, false, "99999999999999991611392.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(field(c.v, c.width, c.decimals, c.plus), c.text);
  }
}

TEST(FixedField, WidthsWithoutAndWithTheOptionalZero) {
  // min_width leaves out the optional zero before the point and natural_width includes it. Without
  // such a zero, as for -123.0, both widths are 6.
  const core::FixedField half(0.5, 3, false);
  EXPECT_EQ(half.min_width(), 4);      // .500
  EXPECT_EQ(half.natural_width(), 5);  // 0.500
  const core::FixedField big(-123.0, 1, false);
  EXPECT_EQ(big.min_width(), 6);  // -123.0
  EXPECT_EQ(big.natural_width(), 6);
}

TEST(IntegerField, RightJustifiedWithAsterisksWhenTooWide) {
  struct Case {
    const char* name;
    int64_t v;
    int64_t width;
    std::string text;
  };
  // The magnitude of INT64_MIN is one more than INT64_MAX, so its case is the one that needs all
  // 20 columns for sign and 19 digits.
  const std::vector<Case> cases = {
      {"zero", 0, 3, "  0"},
      {"one digit", 6, 6, "     6"},
      {"exactly wide enough", 999999, 6, "999999"},
      {"one digit too many", 1000000, 6, "******"},
      {"negative", -42, 5, "  -42"},
      {"the sign needs its column", -99999, 5, "*****"},
      {"most negative value", INT64_MIN, 20, "-9223372036854775808"},
      {"largest value", INT64_MAX, 19, "9223372036854775807"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const core::IntegerField f(c.v);
    std::string s;
    // Each column is requested with the case's width, which decides where the right-justified
    // digits start.
    for (int64_t i = 0; i < c.width; ++i) s += f.at(c.width, i);
    EXPECT_EQ(s, c.text);
  }
}

}  // namespace
