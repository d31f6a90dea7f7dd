#include "projections/cassini/soldner_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "palvek.h"

namespace {

// A host's text buffer: `length` characters handed over, with guard characters behind them
// that the routine must never touch.
struct HostText {
  std::string buf;
  palvek_len length;
  HostText(const std::string& content, palvek_len len) : buf(content), length(len) {
    buf.resize(static_cast<std::size_t>(len), ' ');
    buf += "####";
  }
  std::string text() const { return buf.substr(0, static_cast<std::size_t>(length)); }
  bool guard_intact() const { return buf.substr(static_cast<std::size_t>(length)) == "####"; }
};

struct Call {
  double y, x;
  int32_t ierr = -1;
};

Call write(HostText& cy, HostText& cx, double y, double x, int32_t ndec, int32_t mode = 0) {
  Call c{y, x};
  PRKDEK(&mode, cy.buf.data(), cy.length, cx.buf.data(), cx.length, &c.y, &c.x, &ndec, &c.ierr);
  return c;
}

Call read(HostText& cy, HostText& cx, double y0 = -7, double x0 = -7, int32_t mode = 1) {
  Call c{y0, x0};
  const int32_t ndec = 3;
  PRKDEK(&mode, cy.buf.data(), cy.length, cx.buf.data(), cx.length, &c.y, &c.x, &ndec, &c.ierr);
  return c;
}

std::string padded(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

TEST(SoldnerText, WrittenForms) {
  struct Case {
    const char* name;
    double v;
    int32_t ndec;
    std::string text;  // of a 16-character text
  };
  const std::vector<Case> cases = {
      {"positive", 1234.567, 3, "1234.567"},
      {"negative: complement to 10^5 behind the X", -1234.567, 3, "X98765.433"},
      {"six integer digits: complement to 10^6", -123456.789, 3, "X876543.211"},
      {"small complement right-aligned", -99999.5, 3, "X    0.500"},
      {"zero", 0.0, 3, "0.000"},
      {"negative below 1e-21 is zero", -1e-30, 3, "0.000"},
      {"negative that rounds to zero is zero", -0.0004, 3, "0.000"},
      {"negative half unit rounds away from zero", -0.5, 0, "X99999."},
      {"complement of the rounded value, which has six digits", -99999.9996, 3, "X900000.000"},
      {"the rounding gains a digit, and so does the field", 999.9996, 3, "1000.000"},
      {"below one with its zero", 0.5, 3, "0.500"},
      {"below 0.1 without zero", 0.05, 3, ".050"},
      {"no decimals: the point stays", 1234.6, 0, "1235."},
      {"a power of ten", 1000.0, 2, "1000.00"},
      {"nine decimals", 12.5, 9, "12.500000000"},
      {"positive value far below the last decimal", 1e-12, 3, "0.000"},
      // Below 0.01 as written the integer positions n go negative and the field of
      // W = d + n + 1 characters has no room for the point and the decimals.
      {"positive value below 0.01: n = -1, W = 3", 0.004, 3, "***"},
      {"positive value of 0.005: n = -1, W = 3", 0.005, 3, "***"},
      {"positive value below 0.001: n = -2, W = 7", 0.0004, 8, "*******"},
      // A value that rounds to zero is written as zero.
      {"positive value below 0.01 without decimals", 0.004, 0, "0."},
      {"positive value below 0.001 with one decimal", 0.0004, 1, "0.0"},
      {"positive value below 0.001 with three decimals", 0.0004, 3, "0.000"},
      {"positive value below a half unit without decimals", 0.05, 0, "0."},
      // From 0.01 as written the field holds the value: 0.0095 rounds to .01.
      {"0.0095 with two decimals", 0.0095, 2, ".01"},
      {"0.01 with three decimals", 0.01, 3, ".010"},
      {"0.099 with three decimals", 0.099, 3, ".099"},
      {"0.0996 with three decimals rounds to 0.1", 0.0996, 3, "0.100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostText cy("................", 16), cx("................", 16);
    const Call r = write(cy, cx, c.v, 1.0, c.ndec);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(cy.text(), padded(c.text, 16));
    EXPECT_TRUE(cy.guard_intact());
  }
}

TEST(SoldnerText, IntegerPositionsOfTheValueAsWritten) {
  // n counts the positions of the value rounded to the decimals, by its decimal exponent: a
  // double a unit below or above a power of ten gets the field of the value it is written as.
  // (The rounded logarithm would count 0.01, whose double lies just above 0.01 but whose log10
  // rounds to exactly -2, one position short, and 999.9999999999994 one short of its rounding.)
  struct Case {
    const char* name;
    double v;
    std::string text;  // with three decimals, in a 16-character text
  };
  const std::vector<Case> cases = {
      {"one unit below 1000", 999.9999999999999, "1000.000"},
      {"six units below 1000", 999.9999999999994, "1000.000"},
      {"1000", 1000.0, "1000.000"},
      {"one unit below -100000: the complement of 100000 to 10^6", -99999.99999999999, "X900000.000"},
      {"thirteen units below -100000", -99999.99999999988, "X900000.000"},
      {"0.1 as a double, just above 0.1", 0.1, "0.100"},
      {"one unit below 0.1", 0.09999999999999999, "0.100"},
      {"one unit above 0.1", 0.10000000000000002, "0.100"},
      {"0.01 as a double, just above 0.01", 0.01, ".010"},
      {"one unit below 0.01", 0.009999999999999998, ".010"},
      {"one unit above 0.01", 0.010000000000000002, ".010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostText cy("................", 16), cx("................", 16);
    const Call r = write(cy, cx, c.v, 1.0, 3);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(cy.text(), padded(c.text, 16));
    EXPECT_TRUE(cy.guard_intact());
  }
}

TEST(SoldnerText, ValuesFromOneHundredthUpAreWrittenAndReadBack) {
  // 0.01, 0.1, 1 and their neighbours, in either sign, with 0 to 4 decimals: written into a
  // text exactly as long as the field, read back within half a unit of the last decimal.
  for (double base : {0.01, 0.1, 1.0, 10.0, 100000.0}) {
    for (double m : {std::nextafter(base, 0.0), base, std::nextafter(base, 2 * base)}) {
      for (double v : {m, -m}) {
        for (int32_t ndec = 0; ndec <= 4; ++ndec) {
          SCOPED_TRACE(testing::Message() << std::hexfloat << v << std::defaultfloat << " with " << ndec << " decimals");
          HostText wide("", 40), cx("", 40);
          ASSERT_EQ(write(wide, cx, v, 0.0, ndec).ierr, 0);
          const std::string text = wide.text().substr(0, wide.text().find_last_not_of(' ') + 1);
          EXPECT_EQ(text.find('*'), std::string::npos) << text;
          // The text is its field: it fits a text of its own length and not one shorter.
          HostText exact("", static_cast<palvek_len>(text.size())), shorter("", static_cast<palvek_len>(text.size() - 1));
          HostText cx2("", 40), cx3("", 40);
          EXPECT_EQ(write(exact, cx2, v, 0.0, ndec).ierr, 0);
          EXPECT_EQ(exact.text(), text);
          EXPECT_EQ(write(shorter, cx3, v, 0.0, ndec).ierr, 2);
          const Call r = read(wide, cx);
          ASSERT_EQ(r.ierr, 0) << text;
          EXPECT_NEAR(r.y, v, 0.5 * std::pow(10.0, -ndec) * (1 + 1e-9)) << text;
        }
      }
    }
  }
}

TEST(SoldnerText, BothTextsAndReadingBack) {
  HostText cy("", 12), cx("", 12);
  Call w = write(cy, cx, 1234.567, -1234.567, 3);
  ASSERT_EQ(w.ierr, 0);
  EXPECT_EQ(cy.text(), "1234.567    ");
  EXPECT_EQ(cx.text(), "X98765.433  ");
  EXPECT_EQ(w.y, 1234.567);  // the values are not changed by writing
  EXPECT_EQ(w.x, -1234.567);
  const Call r = read(cy, cx);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_NEAR(r.y, 1234.567, 1e-9);
  EXPECT_NEAR(r.x, -1234.567, 1e-9);
}

TEST(SoldnerText, RoundTripWithinHalfALastDecimal) {
  const std::vector<double> magnitudes = {0, 1e-22, 0.0004, 0.0006, 0.7, 3.25, 99999.4, 99999.9999, 123456.789,
                                          5432109.8765};
  for (int32_t ndec : {0, 1, 3, 5, 9}) {
    for (double m : magnitudes) {
      for (double v : {m, -m}) {
        SCOPED_TRACE(testing::Message() << v << " with " << ndec << " decimals");
        HostText cy("", 40), cx("", 40);
        ASSERT_EQ(write(cy, cx, v, 0.0, ndec).ierr, 0);
        const double unit = std::pow(10.0, -ndec);
        const double rounded = std::round(v / unit) * unit;  // these values lie off the halves
        if (rounded > 0 && rounded < 0.01) {
          // A positive value below 0.01 as written, 10^(e-1) <= rounded < 10^e (e <= -1): its
          // n = e + 1 positions give W = d + n + 1, no room for the point and the decimals, so W
          // asterisks. (A value that rounds to zero is written as zero and reads back.)
          const int e = static_cast<int>(std::floor(std::log10(rounded))) + 1;
          EXPECT_EQ(cy.text(), padded(std::string(static_cast<std::size_t>(ndec + e + 2), '*'), 40));
          continue;
        }
        EXPECT_EQ(cy.text().find('*'), std::string::npos);
        const Call r = read(cy, cx);
        ASSERT_EQ(r.ierr, 0);
        EXPECT_NEAR(r.y, v, 0.5 * unit * (1 + 1e-9) + 1e-9) << cy.text();
      }
    }
  }
}

TEST(SoldnerText, WriteFailures) {
  struct Case {
    const char* name;
    double y, x;
    palvek_len ylen, xlen;
    int32_t ndec;
    bool y_written;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {"y text one short of the field", 1234.567, 1.0, 7, 12, 3, false},
      {"x text one short: y stays written", 1234.567, -1234.567, 12, 9, 3, true},
      {"ten decimals", 1.0, 1.0, 20, 20, 10, false},
      {"negative decimals", 1.0, 1.0, 20, 20, -1, false},
      {"field above 99 characters", 1e98, 1.0, 200, 20, 3, false},
      {"NaN", nan, 1.0, 20, 20, 3, false},
      {"infinity in x", 1.0, -inf, 20, 20, 3, true},
      {"empty texts", 1.0, 1.0, 0, 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostText cy("old y", c.ylen), cx("old x", c.xlen);
    const HostText y0 = cy, x0 = cx;
    const Call r = write(cy, cx, c.y, c.x, c.ndec);
    EXPECT_EQ(r.ierr, 2);
    if (c.y_written) {
      EXPECT_NE(cy.text(), y0.text());
    } else {
      EXPECT_EQ(cy.buf, y0.buf);
    }
    EXPECT_EQ(cx.buf, x0.buf);
  }
  // Exactly as long as the field is enough.
  HostText cy("", 8), cx("", 10);
  EXPECT_EQ(write(cy, cx, 1234.567, -1234.567, 3).ierr, 0);
  EXPECT_EQ(cy.text(), "1234.567");
  EXPECT_EQ(cx.text(), "X98765.433");
  EXPECT_TRUE(cy.guard_intact());
  EXPECT_TRUE(cx.guard_intact());
}

TEST(SoldnerText, ReadForms) {
  struct Case {
    const char* name;
    std::string text;
    double value;
  };
  const std::vector<Case> cases = {
      {"decimal comma", "1234,567", 1234.567},
      {"lower-case x and decimal comma", "x98765,433", -1234.567},
      {"X without a point", "X98765", 98765.0 - 100000.0},
      {"a plain negative number", "-1234.567", -1234.567},
      {"leading blanks", "   42.5", 42.5},
      {"following words are ignored", "12 abc", 12.0},
      {"exponent", "1.5D3", 1500.0},
      {"X and blanks before the complement", "X    0.500", -99999.5},
      {"blank text is zero", "", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostText cy(c.text, 20), cx("7", 20);
    const Call r = read(cy, cx);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.y, c.value, 1e-9);
    EXPECT_EQ(r.x, 7.0);
    EXPECT_EQ(cy.text(), padded(c.text, 20));  // reading never changes the texts
  }
}

TEST(SoldnerText, ReadFailures) {
  struct Case {
    const char* name;
    std::string y, x;
    double y_after, x_after;
  };
  const std::vector<Case> cases = {
      {"point and comma", "1.234,5", "1", -7, -7},
      {"letters", "abc", "1", -7, -7},
      {"the marker X alone", "X", "1", -7, -7},
      {"the marker X with blanks behind it", "  x   ", "1", -7, -7},
      {"x fails after y was read", "12.5", "1..2", 12.5, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostText cy(c.y, 20), cx(c.x, 20);
    const Call r = read(cy, cx);
    EXPECT_EQ(r.ierr, 1);
    EXPECT_EQ(r.y, c.y_after);
    EXPECT_EQ(r.x, c.x_after);
  }
}

TEST(SoldnerText, ReadingDoesNotLookAtTheDecimals) {
  // The number of decimals is not used when reading, so a host may pass null for it.
  HostText cy("1234,567", 12), cx("X98765.433", 12);
  const int32_t mode = 1;
  double y = -7, x = -7;
  int32_t ierr = -1;
  PRKDEK(&mode, cy.buf.data(), cy.length, cx.buf.data(), cx.length, &y, &x, nullptr, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(y, 1234.567, 1e-9);
  EXPECT_NEAR(x, -1234.567, 1e-9);
}

TEST(SoldnerText, ReadsAtMostEightyCharactersAndNoMoreThanTheText) {
  // 79 blanks and then the digits 12: only the 1 lies within the first 80 characters.
  HostText cy(std::string(79, ' ') + "12", 81), cx("", 5);
  Call r = read(cy, cx);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.y, 1.0);
  EXPECT_EQ(r.x, 0.0);  // blank x
  // A text shorter than its content: the hidden length cuts it.
  HostText sy("98765.4321", 4), sx("X98765.433", 6);
  r = read(sy, sx);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.y, 9876.0);
  EXPECT_EQ(r.x, 98765.0 - 100000.0);
  // Mode 5 reads as well; mode -3 writes.
  HostText ty("2,5", 3), tx("-1", 2);
  r = read(ty, tx, 0, 0, 5);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.y, 2.5);
  EXPECT_EQ(r.x, -1.0);
  HostText wy("", 8), wx("", 8);
  EXPECT_EQ(write(wy, wx, 2.5, 1.0, 1, -3).ierr, 0);
  EXPECT_EQ(wy.text(), "2.5     ");
}

}  // namespace
