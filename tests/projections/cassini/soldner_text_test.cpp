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
      {"complement of the rounded value", -99999.9996, 3, "X    0.000"},
      {"rounding overflows the field: asterisks", 999.9996, 3, "*******"},
      {"below one with its zero", 0.5, 3, "0.500"},
      {"below 0.1 without zero", 0.05, 3, ".050"},
      {"no decimals: the point stays", 1234.6, 0, "1235."},
      {"a power of ten", 1000.0, 2, "1000.00"},
      {"nine decimals", 12.5, 9, "12.500000000"},
      {"positive value far below the last decimal", 1e-12, 3, "0.000"},
      {"positive value below 0.01", 0.004, 3, "0.004"},
      {"positive value below 0.01 without decimals", 0.004, 0, "0."},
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
        if (cy.text().find('*') != std::string::npos) {
          // Only a value of at least 1 whose rounding gains a digit overflows its field.
          EXPECT_TRUE(v >= 1 && std::floor(std::log10(v)) < std::floor(std::log10(v + 0.5 * unit)));
          continue;
        }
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
