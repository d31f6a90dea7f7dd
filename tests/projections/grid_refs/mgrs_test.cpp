#include "projections/grid_refs/mgrs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palvek.h"

namespace {

struct Utm {
  double easting = -1, northing = -1;
  int32_t ierr = -1;
};

Utm melutm(const std::string& ref, palvek_len length = -1) {
  Utm r;
  const palvek_len n = length < 0 ? static_cast<palvek_len>(ref.size()) : length;
  MELUTM(ref.data(), n, &r.easting, &r.northing, &r.ierr);
  return r;
}

TEST(Melutm, References) {
  struct Case {
    const char* name;
    std::string ref;
    double easting, northing;
  };
  const std::vector<Case> cases = {
      {"equator, odd zone", "31NAA6602100000", 31166021, 0},
      {"even zone: the rows shift by 500 km", "32UNU0000033000", 32500000, 5333000},
      {"a column of the third set", "33UUP0500000500", 33305000, 5300500},
      {"four digits a coordinate: tens of metres", "32UNU12345678", 32512340, 5356780},
      {"southern band: mirrored, negative northing", "34HBH1234", 34212000, -4234000},
      // UTM 18N 323371 4306519: a reference whose UTM coordinates are published with it.
      {"a published reference", "18SUJ2337106519", 18323371, 4306519},
      {"one digit a coordinate: tens of kilometres", "32UNU13", 32510000, 5330000},
      {"trailing blanks are ignored", "32UNU0000033000     ", 32500000, 5333000},
      {"ten digits a coordinate: fractions of a metre", "32UNU12345678901234567890", 32512345.6789,
       5312345.6789},
      {"zone with a leading zero", "032UNU0000033000", 32500000, 5333000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Utm r = melutm(c.ref);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.easting, c.easting, 1e-6);
    EXPECT_NEAR(r.northing, c.northing, 1e-6);
  }
}

TEST(Melutm, ErrorsLeaveZeros) {
  struct Case {
    const char* name;
    std::string ref;
    palvek_len length;  // -1: the whole text
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"empty", "", -1, 11},
      {"blank", "     ", -1, 11},
      {"digits only", "32123", -1, 11},
      {"leading blank", " 32UNU1234", -1, 11},
      {"leading letter", "U32NU1234", -1, 11},
      {"zone 0", "0UNU1234", -1, 12},
      {"zone 61", "61UNU1234", -1, 12},
      {"zone beyond 32 bits", "99999999999UNU1234", -1, 12},
      {"lower-case band", "32unu1234", -1, 13},
      {"band I is no band", "32INU1234", -1, 13},
      {"blank as band", "32 NU1234", -1, 13},
      {"column of another zone's set", "32UAU1234", -1, 14},
      {"text ends after the band", "32U", -1, 14},
      {"row letter I", "32UNI1234", -1, 15},
      {"text ends after the column", "32UN", -1, 15},
      {"no cycle puts the square into the band", "31NAV1234", -1, 15},
      {"seven digits", "32UNU1234567", -1, 16},
      {"no digits", "32UNU", -1, 16},
      {"letter among the digits", "32UNU12a4", -1, 16},
      {"sign behind the digits", "32UNU1-34", -1, 16},
      {"eleven digits a coordinate", "32UNU1234567890112345678901", -1, 16},
      // The hidden length cuts the reference; what lies beyond it counts as blanks.
      {"only 32UNU within the text", "32UNU0000033000", 5, 16},
      {"only 32UN within the text", "32UNU0000033000", 4, 15},
      {"only 32U within the text", "32UNU0000033000", 3, 14},
      {"nothing within the text", "32UNU0000033000", 0, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Utm r = melutm(c.ref, c.length);
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_EQ(r.easting, 0);
    EXPECT_EQ(r.northing, 0);
  }
}

TEST(Melutm, SignedDigitGroupsAreTolerated) {
  // A group may carry a leading sign or blanks around it, as an integer field does.
  const Utm r = melutm("32UNU-12 34");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.easting, 32500000 - 1200);
  EXPECT_EQ(r.northing, 4000000 + 1800000 - 500000 + 3400);
}

}  // namespace
