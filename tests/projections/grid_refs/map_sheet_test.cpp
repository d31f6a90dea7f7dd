/*
 * Checks the conversion between geographic positions, given in minutes of arc, and four-character
 * map sheet numbers, in both directions. bl2tk25 writes a sheet number into a host text and checks
 * that nothing behind the handed-over length is touched; tk252bl reads a sheet number back to its
 * south-west corner. A position without a sheet shows as four dots, and a text that is not a sheet
 * number gives -99. A sweep over the whole area checks that every number leads back to the corner
 * of the 6 by 10 minute cell holding the point.
 */
#include "projections/grid_refs/map_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "palvek.h"

namespace {

// The sheet number written into a text of `length` characters with guard characters behind.
std::string bl2tk25(double phi, double lam, palvek_len length = 6) {
  // The '#' fill makes positions the routine leaves alone visible in the result, as the "##" tails
  // of six-character texts show.
  std::string buf(static_cast<std::size_t>(length), '#');
  buf += "!!";
  BL2TK25(&phi, &lam, buf.data(), length);
  // Failing here, inside the helper, reports a write past the host's length at the call that made
  // it.
  EXPECT_EQ(buf.substr(static_cast<std::size_t>(length)), "!!");
  return buf.substr(0, static_cast<std::size_t>(length));
}

struct Corner {
  // The start values of 1 are neither a corner nor -99, so an output that is never written fails
  // the comparison.
  double phi = 1, lam = 1;
};
Corner tk252bl(const std::string& tk, palvek_len length = -1) {
  Corner c;
  // A negative length stands for the whole string, so callers can hand over a shorter hidden
  // length on purpose.
  TK252BL(tk.data(), length < 0 ? static_cast<palvek_len>(tk.size()) : length, &c.phi, &c.lam);
  return c;
}

TEST(MapSheet, Numbers) {
  struct Case {
    const char* name;
    double phi, lam;
    std::string text;  // of six characters: the last two stay as they were
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {"south-west corner of the area", 2760, 340, "9900##"},
      {"north-east corner of the main strip", 3359.9, 1239.9, "0089##"},
      {"a sheet in the middle", 3100.5, 575, "4323##"},
      {"western strip: one row lower", 3100.5, 335, "4299##"},
      {"western strip, western edge", 2760, 240, "9890##"},
      {"northernmost row of the western strip has no number", 3355, 300, "....##"},
      {"latitude 56 degrees", 3360, 600, "....##"},
      {"longitude 20 deg 40'", 3000, 1240, "....##"},
      {"west of the western strip", 3000, 239.99, "....##"},
      {"south of the area", 2759.99, 600, "....##"},
      {"NaN", nan, 600, "....##"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bl2tk25(c.phi, c.lam), c.text);
  }
}

TEST(MapSheet, Corners) {
  struct Case {
    const char* name;
    std::string tk;
    double phi, lam;
  };
  // Rows count 6 minutes down from 3354 and columns 10 minutes east from 340: "1234567" reads only
  // "1234", row 12 giving 3354 - 72 = 3282 and column 34 giving 340 + 340 = 680.
  const std::vector<Case> cases = {
      {"north-west sheet", "0000", 3354, 340},
      {"south-east sheet", "9989", 2760, 1230},
      {"a leading blank counts against the four columns", " 123", 3348, 570},
      {"only four characters are read", "1234567", 3282, 680},
      {"western strip", "4299", 3096, 330},
      {"plus sign", "+123", 3348, 570},
      {"two words", "12 4", -99, -99},
      {"a letter", "12a4", -99, -99},
      {"a real number", "12.5", -99, -99},
      {"a sign behind the digits", "12- ", -99, -99},
      {"a sign alone", "-   ", -99, -99},
      {"blank", "    ", -99, -99},
      {"negative: row 0, negative column", "-5", 3354, -99},
      {"minus a hundred: column 0", "-100", -99, 340},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Corner r = tk252bl(c.tk);
    EXPECT_EQ(r.phi, c.phi);
    EXPECT_EQ(r.lam, c.lam);
  }
}

TEST(MapSheet, EveryNumberLeadsBackToItsSouthWestCorner) {
  // Main and western strip: the corner is 6 floor(phi/6), 10 floor(lam/10).
  for (double phi = 2760.25; phi < 3360; phi += 3.5) {
    for (double lam = 240.5; lam < 1240; lam += 7.25) {
      const std::string tk = bl2tk25(phi, lam, 4);
      if (tk == "....") {
        // Only the northernmost row of the western strip, from 3354 and west of 340, has no
        // number.
        EXPECT_TRUE(lam < 340 && phi >= 3354) << phi << " " << lam;
        continue;
      }
      SCOPED_TRACE(tk);
      const Corner c = tk252bl(tk);
      EXPECT_EQ(c.phi, 6 * std::floor(phi / 6));
      EXPECT_EQ(c.lam, 10 * std::floor(lam / 10));
    }
  }
}

TEST(MapSheet, TextsShorterThanFourCharacters) {
  // Only the characters the host handed over are written.
  EXPECT_EQ(bl2tk25(3100.5, 575, 2), "43");
  EXPECT_EQ(bl2tk25(3100.5, 575, 0), "");
  // Missing characters read as blanks: "12" alone is sheet 0012.
  const Corner c = tk252bl("1234", 2);
  EXPECT_EQ(c.phi, 3354);
  EXPECT_EQ(c.lam, 460);
  const Corner none = tk252bl("1234", 0);
  EXPECT_EQ(none.phi, -99);
  EXPECT_EQ(none.lam, -99);
}

}  // namespace
