#include "text/writefort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "palvek.h"

namespace {

// WRITEFORT into a text of `length` characters with guard characters behind it.
std::string writefort(const std::string& form, double x, palvek_len length) {
  std::string buf(static_cast<std::size_t>(length), '#');
  buf += "!!";
  WRITEFORT(form.data(), static_cast<palvek_len>(form.size()), &x, buf.data(), length);
  EXPECT_EQ(buf.substr(static_cast<std::size_t>(length)), "!!");
  return buf.substr(0, static_cast<std::size_t>(length));
}

// The output without the blanks that fill the record behind it.
std::string written(const std::string& form, double x) {
  std::string s = writefort(form, x, 256);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Writefort, EditDescriptors) {
  struct Case {
    const char* form;
    double x;
    std::string out;
  };
  const std::vector<Case> cases = {
      // Fixed point.
      {"(F10.3)", 12.3456, "    12.346"},
      {"(F8.2,' m')", -1.5, "   -1.50 m"},
      {"(F4.1)", 12345.0, "****"},
      {"(F5.0)", 2.5, "   3."},      // half away from zero
      {"(F6.2)", 0.125, "  0.13"},    // an exact tie goes up
      {"(F6.2)", 1.005, "  1.00"},    // 1.005 lies below the tie in binary
      {"(F3.2)", 0.5, ".50"},         // no room for the zero
      {"(F5.2)", -0.001, "-0.00"},
      {"(F0.3)", 1.5, "1.500"},       // the narrowest field
      {"(F0.1)", -0.25, "-0.3"},
      // Without decimals the zero before the point is the field's only digit: it is written,
      // and a field without room for it is all asterisks.
      {"(F1.0)", 0.3, "*"},
      {"(F1.0)", 0.0, "*"},
      {"(F2.0)", -0.3, "**"},
      {"(SP,F2.0)", 0.3, "**"},
      {"(F2.0)", 0.3, "0."},
      {"(F2.0)", 0.0, "0."},
      {"(F3.0)", -0.3, "-0."},
      {"(SP,F3.0)", 0.3, "+0."},
      {"(F0.0)", 0.3, "0."},
      {"(F0.0)", -0.3, "-0."},
      {"(F2.1)", 0.3, ".3"},          // a decimal is a digit: the zero stays optional
      {"(G5.1)", 0.0, "*****"},       // zero under G: F1.0 and four blanks
      {"(G6.1)", 0.0, "0.    "},
      {"(2PF10.3)", 1.5, "   150.000"},
      {"(-1PF10.3)", 1.5, "     0.150"},
      // Exponent forms.
      {"(E12.4)", 1234.5678, "  0.1235E+04"},
      {"(E12.4)", -1234.5678, " -0.1235E+04"},
      {"(E10.3)", 0.0, " 0.000E+00"},
      {"(E9.3)", 0.000123456, "0.123E-03"},
      {"(E8.3)", 0.5, ".500E+00"},
      {"(E12.4)", 0.99996, "  0.1000E+01"},  // the rounding carries into the exponent
      {"(E12.4)", 1e150, "  0.1000+151"},    // three exponent digits take the letter's place
      {"(E12.4E3)", 1234.5678, " 0.1235E+004"},
      {"(E12.4E2)", 1e150, "************"},
      {"(D12.4)", 1234.5678, "  0.1235D+04"},
      {"(1PE12.4)", 1234.5678, "  1.2346E+03"},
      {"(2PE12.4)", 1234.5678, "  12.346E+02"},
      {"(-2PE12.4)", 1234.5678, "  0.0012E+06"},
      {"(ES12.4)", 1234.5678, "  1.2346E+03"},
      {"(ES12.4)", 0.0, "  0.0000E+00"},
      {"(EN12.4)", 1234.5678, "  1.2346E+03"},
      {"(EN12.4)", 12345.678, " 12.3457E+03"},
      {"(EN12.3)", 999999.6, "   1.000E+06"},  // the carry moves to the next multiple of 3
      {"(EN12.4)", 0.012345, " 12.3450E-03"},
      // G: the fixed form with d significant digits between 0.1 and 10^d.
      {"(G12.4)", 1234.5678, "   1235.    "},
      {"(G12.4)", 0.5, "  0.5000    "},
      {"(G12.4)", 0.099996, "  0.1000    "},  // rounds up to 0.1000
      {"(G12.4)", 0.09999, "  0.9999E-01"},
      {"(G12.4)", 0.01, "  0.1000E-01"},
      {"(G12.4)", 123456.0, "  0.1235E+06"},
      {"(G12.4E3)", 1.5, "  1.500     "},
      {"(G10.3)", 0.0, "  0.00    "},
      {"(1PG12.4)", 123456.0, "  1.2346E+05"},
      {"(1PG12.4)", 1.5, "   1.500    "},
      // Infinity and NaN.
      {"(F10.3)", kInf, "  Infinity"},
      {"(F6.1)", -kInf, "  -Inf"},
      {"(E12.4)", kNaN, "         NaN"},
      {"(F2.1)", kNaN, "**"},
      {"(SP,F9.1)", kInf, "+Infinity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    std::string out = c.out;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    EXPECT_EQ(written(c.form, c.x), out);
  }
}

// A G field is w characters whether the value takes the fixed or the exponent form: the fixed
// form keeps the last n characters (e + 2, or 4) blank for the missing exponent, and when the
// value does not fit the w - n characters left, every one of the w characters is an asterisk,
// the reserved blanks included. The record is read whole here, trailing blanks and all.
TEST(Writefort, GValueThatDoesNotFitFillsItsWholeField) {
  struct Case {
    const char* form;
    double x;
    palvek_len length;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"(G6.3)", 4.0316, 6, "******"},              // 4.03 needs 4 of the 2 fixed places
      {"('<',G5.4,'>')", 3.1649, 7, "<*****>"},     // 3.165 needs 5 of 1
      {"(G10.6E3)", 0.0, 10, "**********"},         // .00000 needs 6 of 5
      {"(G3.1)", 0.5, 3, "***"},                    // no fixed place at all
      {"('x=',G6.3,' m',F4.1)", 4.0316, 12, "x=****** m  "},
      {"(2X,SP,G8.3)", 12.5, 10, "  ********"},     // +12.5 needs 5 of 4
      // Fields that fit keep the reserved blanks.
      {"(G8.3)", 4.0316, 8, "4.03    "},
      {"('<',G9.4,'>')", 3.1649, 11, "<3.165    >"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(writefort(c.form, c.x, c.length), c.out);
  }
}

TEST(Writefort, ListsAroundTheValue) {
  struct Case {
    const char* form;
    double x;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"(2X,'a''b',F5.1)", 1.5, "  a'b  1.5"},
      {"(\"say \"\"x\"\"\",F4.1)", 1.5, "say \"x\" 1.5"},
      {"(SP,F8.2,SS,' ok')", 1.5, "   +1.50 ok"},
      {"(F5.1,' m',F5.1,' never')", 1.5, "  1.5 m"},         // stops at the next data descriptor
      {"(F5.1,:,' not written')", 1.5, "  1.5"},             // the colon ends the output
      {"(F5.1:' not written')", 1.5, "  1.5"},
      {"(2('<',F5.1,'>'))", 1.5, "<  1.5><"},                // the second pass stops at F5.1
      {"(3('-'),F4.1,2('+'))", 1.5, "--- 1.5++"},
      {"(2(2('ab')),F4.1)", 1.5, "abababab 1.5"},
      {"(3F6.1)", 1.5, "   1.5"},
      {"(1P2E12.4)", 1234.5678, "  1.2346E+03"},
      {"( f 1 0 . 3 )", 1.5, "     1.500"},                // blanks and case do not matter
      {"(F5.1) and what follows", 1.5, "  1.5"},
      {"  (BN,BZ,S,F5.1)", 1.5, "  1.5"},
      {"(3X)(F5.1)", 1.5, ""},                              // no data descriptor in the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(written(c.form, c.x), c.out);
  }
}

TEST(Writefort, FormatsThatCannotBeReadGiveBlanks) {
  const std::vector<std::string> forms = {
      "",           "F10.3",      "(F10.3",        "(I5)",        "(A)",          "(F10.3,/)",
      "(T5,F5.1)",  "('abc')",    "()",            "(F10)",       "(2'a',F5.1)",  "(F5.1,)",
      "(,F5.1)",    "(0F5.1)",    "(0X,F5.1)",     "(X,F5.1)",    "(5PE10.2)",    "(E10.0)",
      "(G10.0)",    "(F5.1 F5.1)", "('abc,F5.1)",  "(F5.1E2)",    "(D10.3E2)",    "(E0.3)",
      "(2())",      "(SPF5.1)",   "(1P'a',F5.1)",  "(F99999999999.2)", "(-F5.1)",  "(RN,F5.1)",
  };
  for (const std::string& f : forms) {
    SCOPED_TRACE("form " + f);
    EXPECT_EQ(writefort(f, 1.5, 20), std::string(20, ' '));
  }
  // The format is read only as far as its hidden length.
  double x = 1.5;
  std::string out(10, '#');
  WRITEFORT("(F10.3)", 4, &x, out.data(), 10);
  EXPECT_EQ(out, std::string(10, ' '));
}

TEST(Writefort, TextLengthsAndTheRecord) {
  // Shorter than the field: its first characters.
  EXPECT_EQ(writefort("(F10.3)", 1.5, 5), "     ");
  EXPECT_EQ(writefort("(F10.3)", 12345.678, 8), " 12345.6");
  EXPECT_EQ(writefort("(F10.3)", 1.5, 0), "");
  // Longer than the field: blanks behind it.
  EXPECT_EQ(writefort("(F10.3)", 1.5, 12), "     1.500  ");
  // Longer than the record: blanks beyond its 256 characters.
  EXPECT_EQ(writefort("(F10.3)", 1.5, 300), "     1.500" + std::string(290, ' '));
  // Output beyond the record is dropped.
  EXPECT_EQ(writefort("(250X,F10.3)", 1.5, 260), std::string(250, ' ') + "     1" + std::string(4, ' '));
  EXPECT_EQ(writefort("(240X,F20.15)", 1.0 / 3.0, 256), std::string(240, ' ') + "   0.33333333333");
  // Huge counts cost nothing: the parts that cannot show are not formed.
  EXPECT_EQ(writefort("(2000000000(2000000000('ab')),F5.1)", 1.5, 4), "abab");
  EXPECT_EQ(writefort("(F2000000000.1000000000)", 1.5, 4), "    ");
  EXPECT_EQ(writefort("(E2000000000.1000000000)", 1.5, 4), "    ");
  EXPECT_EQ(writefort("(E2147483647.1E2147483640)", 1.5, 12), "  0.2E+00000");
  EXPECT_EQ(writefort("(1000000000('x'),2147483647X,F5.1)", 1.5, 3), "xxx");
}

}  // namespace
