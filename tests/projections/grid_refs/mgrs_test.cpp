#include "projections/grid_refs/mgrs.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/tm.h"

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
      // The band decides the 2 000 km cycle of the row by the northings it covers in the zone.
      {"X at 84 N on the central meridian", "32XNU0000028093", 32500000, 9328093},
      {"X at 80.17 N", "32XNQ0000000560", 32500000, 8900560},
      {"lowest square of W, 64 N, even zone", "32WNR0000097014", 32500000, 7097014},
      {"lowest square of W, 64 N, odd zone", "31WEL0000097014", 31500000, 7097014},
      {"lowest square of X, below 72 N on the central meridian", "33XWV0000090000", 33500000, 7990000},
      // 64 N lies 3.5 km higher at the zone's edge than on the central meridian: V reaches
      // into the square from 7 100 km there.
      {"highest square of V", "32VLS0000000000", 32300000, 7100000},
      {"southern band D, mirrored like the northern W", "32DNR0000097014", 32500000, -7097014},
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
      {"X ends at 84 N", "32XNV1234", -1, 15},
      {"W ends below 8 000 km", "32WNF1234", -1, 15},
      // Rows A to E of an even zone begin 500 km below the equator in the first cycle: they lie
      // outside band N (and outside M, mirrored) in every cycle.
      {"an even zone's row A in band N", "32NNA1234", -1, 15},
      {"an even zone's row E in band N", "32NNE1234", -1, 15},
      {"an even zone's row E in band M", "32MNE1234", -1, 15},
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

TEST(Melutm, PositionsBeyondThe32BitRange) {
  // A reference of 2^31 + 11 characters: 32UNU1234, zero bytes (untouched pages of an anonymous
  // mapping, so that nothing is really allocated) and a digit in the last position. Counted
  // with the pointer width, its last non-blank position lies beyond 2^31 and its digit groups
  // are far longer than ten characters (16); a count in 32 bits would wrap below zero and find
  // no zone (11).
  if (sizeof(palvek_len) < 8) GTEST_SKIP() << "a 32-bit host cannot hand over such a text";
  const std::size_t n = (std::size_t{1} << 31) + 11;
  void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) GTEST_SKIP() << "no address space for the text";
  char* text = static_cast<char*>(p);
  std::memcpy(text, "32UNU1234", 9);
  text[n - 1] = '5';
  Utm r;
  MELUTM(text, static_cast<palvek_len>(n), &r.easting, &r.northing, &r.ierr);
  munmap(p, n);
  EXPECT_EQ(r.ierr, 16);
  EXPECT_EQ(r.easting, 0);
  EXPECT_EQ(r.northing, 0);
}

TEST(Melutm, SignedDigitGroupsAreTolerated) {
  // A group may carry a leading sign or blanks around it, as an integer field does.
  const Utm r = melutm("32UNU-12 34");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.easting, 32500000 - 1200);
  EXPECT_EQ(r.northing, 4000000 + 1800000 - 500000 + 3400);
}

// The standard reference of a point, formed from its UTM coordinates: band letter from the
// latitude (8 degree bands from the equator, X from 72 to 84 N), the column letter from the
// easting in the zone's set of eight, the row letter from the northing in cycles of 2 000 km
// (shifted by 500 km in even zones), and five digits each of easting and northing.
std::string reference(int32_t zone, double phi, double easting, double northing) {
  const int band = std::min(static_cast<int>(std::floor(phi / 8)), 9);
  const std::string columns = std::string("ABCDEFGHJKLMNPQRSTUVWXYZ").substr(8 * ((zone - 1) % 3), 8);
  const std::string rows = "ABCDEFGHJKLMNPQRSTUV";
  const auto e = static_cast<int64_t>(std::floor(easting));
  const auto n = static_cast<int64_t>(std::floor(northing));
  const int64_t shifted = n + (zone % 2 == 0 ? 500000 : 0);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05lld%05lld", static_cast<long long>(e % 100000),
                static_cast<long long>(n % 100000));
  return std::to_string(zone) + "NPQRSTUVWX"[band] + columns.at(static_cast<size_t>(e / 100000 - 1)) +
         rows.at(static_cast<size_t>(shifted % 2000000 / 100000)) + digits;
}

// Every point of zone 32 from the equator to 84 N, every 0.01 degree, on the central meridian
// and on both edges of the zone (where the parallels lie highest): its standard reference
// reads back to its UTM coordinates, to the metre the reference keeps.
TEST(Melutm, EveryNorthernPointOfAZoneReadsBack) {
  namespace tm = palvek_test::tmerc;
  const int32_t nr = 6, grs80 = 4, utm = 2, in_zone = 3;
  tm::define_system(nr, grs80, utm);
  for (const double lam : {9.0, 6.0, 12.0}) {
    for (int i = 0; i <= 8400; ++i) {
      const double phi = i / 100.0;
      const tm::Grid g = tm::geggko(nr, phi, lam, 32, in_zone);
      ASSERT_EQ(g.ierr, 0);
      const std::string ref = reference(32, phi, g.rw - 32e6, g.hw);
      SCOPED_TRACE(testing::Message() << phi << " " << lam << " " << ref);
      const Utm r = melutm(ref);
      ASSERT_EQ(r.ierr, 0);
      EXPECT_LT(std::fabs(r.easting - g.rw), 1.0);
      EXPECT_LT(std::fabs(r.northing - g.hw), 1.0);
    }
  }
}

}  // namespace
