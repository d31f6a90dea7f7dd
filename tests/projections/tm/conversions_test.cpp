// The exported transverse Mercator conversions, called as a host calls them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "palvek.h"
#include "projections/tm/series.h"
#include "projections/tm/zones.h"
#include "registry/tm_system.h"
#include "support/registry.h"
#include "support/tm.h"

namespace {

using namespace palvek_test::tmerc;
using palvek_test::clear_tm_system;

// Systems of these tests.
constexpr int32_t kGk = 1;          // Bessel, Gauss-Krueger 3-degree zones
constexpr int32_t kUtm = 2;         // GRS 80, UTM
constexpr int32_t kUtmSouth = 3;    // GRS 80, UTM southern hemisphere
constexpr int32_t kSixFrom3E = 4;   // Hayford, 6-degree zones from 3 degrees E
constexpr int32_t kFixed = 5;       // Krassowsky, one central meridian 10.5 E, origin 48 N
constexpr int32_t kOpen = 6;        // Bessel, 3-degree zones, no window
constexpr int32_t kUndefined = 7;

void define_all() {
  define_system(kGk, 1, 1);
  define_system(kUtm, 4, 2);
  define_system(kUtmSouth, 4, 4);
  define_system(kSixFrom3E, 2, 3);
  UserTm fixed;
  fixed.iell = 5;
  fixed.iabb = -2;
  fixed.l0 = 10.5;
  fixed.phi0 = 48;
  fixed.fe = 100000;
  fixed.fn = 200000;
  fixed.mx = 0.9999;
  fixed.my = 0.9999;
  fixed.rmin = -1e6;
  fixed.rmax = 1e6;
  fixed.hmin = -2e7;
  fixed.hmax = 2e7;
  define_user_system(kFixed, fixed);
  define_user_system(kOpen, UserTm{});
  clear_tm_system(kUndefined);
}

struct System {
  const char* name;
  int32_t nr;
  double central;   // a central meridian of the system
  int32_t zone;     // its zone
  double phi_min, phi_max;
};

const std::vector<System>& systems() {
  static const std::vector<System> s = {
      {"Gauss-Krueger", kGk, 9, 3, -80, 80},
      {"UTM", kUtm, 9, 32, 0, 84},
      {"UTM south", kUtmSouth, -57, 21, -80, 0},
      {"6 degrees from 3 E", kSixFrom3E, 15, 3, -80, 80},
      {"fixed meridian", kFixed, 10.5, 0, -80, 80},
  };
  return s;
}

TEST(TmConversions, RoundTripWithinThreeDegreesOfTheCentralMeridian) {
  define_all();
  double worst = 0;
  for (const System& s : systems()) {
    SCOPED_TRACE(s.name);
    for (double phi = s.phi_min; phi <= s.phi_max; phi += 2.5) {
      for (double dlam = -3; dlam <= 3; dlam += 0.25) {
        const double lam = s.central + dlam;
        const Grid g = geggko(s.nr, phi, lam, s.zone, 3);
        ASSERT_EQ(g.ierr, 0) << phi << " " << dlam;
        const Geo back = gkogeg(s.nr, g.rw, g.hw);
        ASSERT_EQ(back.ierr, 0) << phi << " " << dlam;
        worst = std::max({worst, std::fabs(back.phi - phi), std::fabs(longitude_difference(back.lam, lam))});
        EXPECT_NEAR(back.phi, phi, 1e-9) << phi << " " << dlam;
        EXPECT_NEAR(longitude_difference(back.lam, lam), 0, 1e-9) << phi << " " << dlam;
        // GKGGEG with the zone from the easting is the same conversion, and returns the zone.
        const Geo same = gkggeg(s.nr, g.rw, g.hw, kUntouchedZone, -1);
        EXPECT_EQ(same.ierr, 0);
        EXPECT_EQ(same.zone, s.zone);
        EXPECT_EQ(same.phi, back.phi);
        EXPECT_EQ(same.lam, back.lam);
      }
    }
  }
  std::printf("largest round-trip error: %.3g deg\n", worst);
}

TEST(TmConversions, ZoneFromTheLongitude) {
  define_all();
  struct Case {
    const char* name;
    int32_t nr;
    double lam;
    int32_t zone;     // expected zone
    double central;   // its central meridian
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"3-degree zones: a half rounds away from zero, up", kGk, 10.5, 4, 12, 0},
      {"3-degree zones: a half rounds away from zero, down", kGk, 7.5, 3, 9, 0},
      // Zone -1 has the central meridian -3; its full easting is negative, outside the window
      // 0..120 000 000, which the forward conversion reports with its results.
      {"3-degree zones west of 1.5 W", kGk, -1.5, -1, -3, 8},
      {"UTM at 180 W", kUtm, -180, 1, -177, 0},
      {"UTM at 180 E, the same meridian", kUtm, 180, 1, -177, 0},
      {"UTM zone 60", kUtm, 177, 60, 177, 0},
      {"UTM far east", kUtm, 179.9, 60, 177, 0},
      {"6 degrees from 3 E", kSixFrom3E, 11, 2, 9, 0},
      {"6 degrees from 3 E, a half", kSixFrom3E, 12, 3, 15, 0},
  };
  const double phi = 47.25;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Grid g = geggko(c.nr, phi, c.lam, kUntouchedZone, 2);
    EXPECT_EQ(g.ierr, c.ierr);
    EXPECT_EQ(g.zone, c.zone);
    // The same as the conversion in that zone, and back to the longitude about its meridian.
    const Grid given = geggko(c.nr, phi, c.lam, c.zone, 3);
    EXPECT_EQ(given.ierr, c.ierr);
    EXPECT_EQ(given.rw, g.rw);
    EXPECT_EQ(given.hw, g.hw);
    EXPECT_NE(g.rw, kUntouched);  // written also with 8, a result outside the window
    EXPECT_NE(g.hw, kUntouched);
    const Geo back = gkggeg(c.nr, g.rw, g.hw, c.zone, 0);
    if (c.ierr == 0) {
      EXPECT_EQ(back.ierr, 0);
      EXPECT_NEAR(longitude_difference(back.lam, c.lam), 0, 1e-9);
      // East of the central meridian the easting exceeds the false easting, west below it.
      const double dlam = longitude_difference(c.lam, c.central);
      EXPECT_EQ(g.rw - c.zone * 1e6 > 5e5, dlam > 0);
    }
  }
  // On the central meridian of UTM zone 60 the easting is zone, false easting and nothing more.
  EXPECT_EQ(geggko(kUtm, phi, 177, 0, 2).rw, 60500000.0);
}

// Longitudes are taken modulo 360 before anything else, also far below -1260 degrees.
TEST(TmConversions, LongitudesOfAnyTurn) {
  define_all();
  for (int32_t mode : {2, 3}) {
    SCOPED_TRACE(mode);
    const Grid ref = geggko(kUtm, -33.5, -10.5, 29, mode);
    ASSERT_EQ(ref.ierr, 0);
    for (double lam : {349.5, 709.5, -370.5, -1450.5, -3610.5, -10.5 - 360.0 * 3000}) {
      SCOPED_TRACE(lam);
      const Grid g = geggko(kUtm, -33.5, lam, 29, mode);
      EXPECT_EQ(g.ierr, 0);
      EXPECT_EQ(g.zone, 29);
      EXPECT_EQ(g.rw, ref.rw);
      EXPECT_EQ(g.hw, ref.hw);
    }
  }
}

TEST(TmConversions, PointsOfTheZoneLayout) {
  define_all();
  // On the central meridian of zone 3 (9 E) the easting carries no projected part.
  const Geo on_meridian = gkogeg(kGk, 3500000, 5500000);
  EXPECT_EQ(on_meridian.ierr, 0);
  EXPECT_EQ(on_meridian.lam, 9.0);
  double arc = 0;
  const int32_t nell = kGk - 1;
  const double rad = on_meridian.phi / kRho;
  MERBOG(&nell, &rad, &arc);
  EXPECT_NEAR(arc, 5500000, 1e-6);  // the northing is the meridian arc there

  // The equator at the central meridian.
  const Geo origin = gkogeg(kGk, 3500000, 0);
  EXPECT_EQ(origin.ierr, 0);
  EXPECT_EQ(origin.phi, 0.0);
  EXPECT_EQ(origin.lam, 9.0);

  // An easting of exactly 4 000 000 is read as zone 4, the false easting's distance west of
  // its meridian: a warning with the results. Read as zone 3 instead it lies as far east of 9 E.
  const Geo edge = gkogeg(kGk, 4000000, 5500000);
  EXPECT_EQ(edge.ierr, 5);
  const Geo as_zone4 = gkggeg(kGk, 4000000, 5500000, 4, 0);
  const Geo as_zone3 = gkggeg(kGk, 4000000, 5500000, 3, 0);
  EXPECT_EQ(as_zone3.ierr, 5);
  EXPECT_LT(edge.lam, 12 - 5);
  EXPECT_NEAR(edge.lam - 12, -(as_zone3.lam - 9), 1e-12);
  EXPECT_EQ(edge.phi, as_zone3.phi);
  EXPECT_EQ(as_zone4.ierr, 5);
  EXPECT_EQ(as_zone4.lam, edge.lam);
  EXPECT_EQ(as_zone4.phi, edge.phi);
  // The same easting in GKOMEM: the warning with both results.
  const Mem mem = gkomem(kGk, 4000000, 5500000);
  EXPECT_EQ(mem.ierr, 5);
  EXPECT_LT(mem.gamma, 0);
  EXPECT_GT(mem.scale, 1);
  // Zone 0 given for an easting of zone 3: computed about the meridian 0 (3 - 3), a remark.
  const Geo zone0 = gkggeg(kGk, 3400000, 5500000, 0, 0);
  EXPECT_EQ(zone0.ierr, 5);
  EXPECT_EQ(zone0.zone, 0);
  // Zone 0 given: the longitude is taken about the meridian of zone 0, 3 - 3 = 0 degrees.
  // Points about 540 km (7.5 degrees at 50 N) east and west of that meridian, put into zone 0
  // by GEGGKO (beyond the false easting: its remark 6), carry the prefix 1 and -1; read back
  // as zone 0 they spill (remark 5) and return to their longitude. The round trip closes to
  // 1e-10 degrees at 3 degrees from the meridian and its error grows as the eighth power of
  // the distance, to some 2e-7 degrees here; the meridian of the prefix's zone would put the
  // longitude 3 degrees or more away. West of 0 E the eastings of zone 0 are negative, below
  // the Gauss-Krueger window: there the system without a window serves.
  for (const auto& [nr, lam] : {std::pair{kGk, 7.5}, std::pair{kOpen, -7.5}}) {
    SCOPED_TRACE(lam);
    const Grid g = geggko(nr, 50, lam, 0, 3);
    EXPECT_EQ(g.ierr, 6);
    EXPECT_EQ(std::floor(g.rw / 1e6), lam > 0 ? 1 : -1);
    const Geo back = gkggeg(nr, g.rw, g.hw, 0, 0);
    EXPECT_EQ(back.ierr, 5);
    EXPECT_EQ(back.zone, 0);
    EXPECT_NEAR(back.phi, 50, 1e-6);
    EXPECT_NEAR(back.lam, lam, 1e-6);
  }

  // Symmetry about the central meridian and the equator.
  const Grid ne = geggko(kGk, 52, 10.25, 3, 3), nw = geggko(kGk, 52, 7.75, 3, 3), sw = geggko(kGk, -52, 7.75, 3, 3);
  EXPECT_NEAR(ne.rw - 3500000, 3500000 - nw.rw, 1e-9);
  EXPECT_EQ(nw.hw, -sw.hw);
  EXPECT_EQ(nw.rw, sw.rw);
}

TEST(TmConversions, WindowBoundsAndSwitchedOffAxes) {
  define_all();
  // Easting window from 2 000 000 and northing window from 5 000 000, both 1000 m wide or
  // 1000.5 m wide.
  constexpr int32_t kWindows1000 = 8, kWindows1000_5 = 9;
  for (const auto& [nr, width] : {std::pair{kWindows1000, 1000.0}, std::pair{kWindows1000_5, 1000.5}}) {
    UserTm u;
    u.rmin = 2000000;
    u.rmax = 2000000 + width;
    u.hmin = 5000000;
    u.hmax = 5000000 + width;
    define_user_system(nr, u);
  }
  struct Case {
    const char* name;
    int32_t nr;
    double rw, hw;
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"lowest easting lies inside", kGk, 0, 1000, 5},  // zone 0 at its false easting's distance
      {"below the lowest easting", kGk, -1e-9, 1000, 8},
      {"highest northing lies inside", kGk, 3500000, 10000000, 0},
      {"beyond the highest northing", kGk, 3500000, 10000000.001, 8},
      {"below the lowest northing of the south", kUtmSouth, 21500000, -0.001, 8},
      {"beyond the UTM zone numbers", kUtm, 61000000.5, 1000, 8},
      {"a window of zeros is not tested", kOpen, 3500000, -9000000, 0},
      {"nor for a huge easting", kOpen, 1.5e12 + 500000, 1000, 0},
      // An axis is tested only when its highest value exceeds its lowest by more than 1000 m.
      {"windows of exactly 1000 m are not tested", kWindows1000, 3500000, 0, 0},
      {"an easting window of 1000.5 m is tested", kWindows1000_5, 3500000, 5000500, 8},
      {"a northing window of 1000.5 m is tested", kWindows1000_5, 2000500, 0, 8},
      {"inside both windows of 1000.5 m", kWindows1000_5, 2000500, 5000500, 0},
      {"the limits of windows of 1000.5 m lie inside", kWindows1000_5, 2001000.5, 5000000, 0},
      {"a northing that is not a number lies outside", kGk, 3500000, std::numeric_limits<double>::quiet_NaN(), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Geo g = gkogeg(c.nr, c.rw, c.hw);
    EXPECT_EQ(g.ierr, c.ierr);
    if (c.ierr == 8) {
      EXPECT_EQ(g.phi, kUntouched);
      EXPECT_EQ(g.lam, kUntouched);
    } else {
      EXPECT_NE(g.phi, kUntouched);
    }
  }
}

// Outputs of any of the conversions, for tables that mix them.
struct Outputs {
  int32_t ierr;
  int32_t zone;  // kUntouchedZone for the routines without a zone argument
  double first, second;
};
Outputs of(const Geo& g) { return {g.ierr, g.zone, g.phi, g.lam}; }
Outputs of(const Grid& g) { return {g.ierr, g.zone, g.rw, g.hw}; }
Outputs of(const Mem& m) { return {m.ierr, kUntouchedZone, m.gamma, m.scale}; }

// Every failure of every routine: the code, and no output written, the zone argument included.
TEST(TmConversions, FailuresWriteNothing) {
  define_all();
  UserTm no_zone_width;  // zoned with zone width 0: no longitude lies in a zone
  no_zone_width.zb = 0;
  define_user_system(8, no_zone_width);
  UserTm no_zone_factor;  // zoned with zone factor 0: no easting names a zone
  no_zone_factor.kz = 0;
  define_user_system(9, no_zone_factor);
  constexpr int32_t kNoZoneWidth = 8, kNoZoneFactor = 9;
  constexpr int32_t z = 5;  // the zone argument passed in
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Beyond the quarter meridian (10 001 966 m): UTM's northing scale 0.9996 lets the window
  // reach past it.
  const double beyond = 9999000;

  struct Case {
    const char* name;
    int32_t ierr;
    Outputs out;
  };
  const std::vector<Case> cases = {
      {"GKOGEG system 0", 1, of(gkogeg(0, 3500000, 5500000))},
      {"GKOGEG system 11", 1, of(gkogeg(11, 3500000, 5500000))},
      {"GKOGEG undefined", 1, of(gkogeg(kUndefined, 3500000, 5500000))},
      {"GKOGEG outside", 8, of(gkogeg(kGk, -5, 5500000))},
      {"GKOGEG beyond the north pole", 8, of(gkogeg(kUtm, 32500000, beyond))},
      {"GKOGEG beyond the south pole", 8, of(gkogeg(kUtm, 32400000, -beyond))},
      {"GKOGEG no zone factor", 8, of(gkogeg(kNoZoneFactor, 3500000, 5500000))},
      {"GKOGEG easting not a number", 8, of(gkogeg(kOpen, nan, 5500000))},
      {"GKOGEG northing not a number", 8, of(gkogeg(kOpen, 3500000, nan))},
      {"GKOGEG zone beyond 32 bits", 8, of(gkogeg(kOpen, 3e15, 5500000))},
      {"GKOGEG northing too large to settle", 8, of(gkogeg(kOpen, 3500000, 1e300))},
      {"GKGGEG undefined", 1, of(gkggeg(kUndefined, 3500000, 5500000, z, -1))},
      {"GKGGEG mode 1", 4, of(gkggeg(kGk, 3500000, 5500000, z, 1))},
      {"GKGGEG mode -2", 4, of(gkggeg(kGk, 3500000, 5500000, z, -2))},
      {"GKGGEG outside, zone from the easting", 8, of(gkggeg(kGk, 3500000, -1e7 - 1, z, -1))},
      {"GKGGEG outside, zone given", 8, of(gkggeg(kGk, 1.3e8, 5500000, z, 0))},
      {"GKGGEG beyond the pole", 8, of(gkggeg(kUtm, 32500000, beyond, z, -1))},
      {"GEGGKO system 11", 1, of(geggko(11, 50, 9, z, 2))},
      {"GEGGKO undefined", 1, of(geggko(kUndefined, 50, 9, z, 2))},
      {"GEGGKO mode 1", 4, of(geggko(kGk, 50, 9, z, 1))},
      {"GEGGKO mode 0", 4, of(geggko(kGk, 50, 9, z, 0))},
      {"GEGGKO mode 4", 4, of(geggko(kGk, 50, 9, z, 4))},
      {"GEGGKO no zone width", 8, of(geggko(kNoZoneWidth, 50, 9, z, 2))},
      {"GEGGKO longitude not a number", 8, of(geggko(kGk, 50, nan, z, 2))},
      {"GKOMER undefined", 1, of(gkomer(kUndefined, 3500000, 5500000, z, 1))},
      {"GKOMER mode -2", 4, of(gkomer(kGk, 3500000, 5500000, z, -2))},
      {"GKOMER mode 4", 4, of(gkomer(kGk, 3500000, 5500000, z, 4))},
      {"GKOMER outside, mode -1", 8, of(gkomer(kGk, 3500000, 2e7, z, -1))},
      {"GKOMER outside, mode 0", 8, of(gkomer(kGk, 3500000, 2e7, z, 0))},
      {"GKOMER outside, mode 1", 8, of(gkomer(kGk, -5, 5500000, z, 1))},
      {"GKOMER outside, mode 2", 8, of(gkomer(kGk, 3500000, -2e7, z, 2))},
      {"GKOMER outside, mode 3", 8, of(gkomer(kGk, 3500000, 2e7, z, 3))},
      {"GKOMER beyond the pole, mode 1", 8, of(gkomer(kUtm, 32500000, beyond, z, 1))},
      {"GKOMER beyond the pole, mode 2", 8, of(gkomer(kUtm, 32500000, beyond, z, 2))},
      {"GKOMER beyond the pole, mode 3", 8, of(gkomer(kUtm, 32500000, beyond, z, 3))},
      {"GKOMER no zone above the highest", 8, of(gkomer(kOpen, 2147483647e6 + 500000, 5500000, z, 1))},
      {"GKOMER no zone below the lowest", 8, of(gkomer(kOpen, -2147483648e6 + 500000, 5500000, z, -1))},
      {"GKOMEM undefined", 1, of(gkomem(kUndefined, 3500000, 5500000))},
      {"GKOMEM outside", 8, of(gkomem(kGk, 3500000, -2e7))},
      {"GKOMEM beyond the pole", 8, of(gkomem(kUtm, 32500000, beyond))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.out.ierr, c.ierr);
    const bool has_zone = std::strncmp(c.name, "GKOGEG", 6) != 0 && std::strncmp(c.name, "GKOMEM", 6) != 0;
    EXPECT_EQ(c.out.zone, has_zone ? z : kUntouchedZone);
    EXPECT_EQ(c.out.first, kUntouched);
    EXPECT_EQ(c.out.second, kUntouched);
  }
}

TEST(TmConversions, ZoneChanges) {
  define_all();
  // A given point: where it lies, the zone its easting names and its full coordinates there.
  struct Given {
    double phi, lam;
    int32_t zone;
    Grid grid;
  };
  auto given = [](double phi, double lam, int32_t zone) {
    return Given{phi, lam, zone, geggko(kGk, phi, lam, zone, 3)};
  };
  // P lies 1.4 degrees east of 9 E, inside zone 3; Q 1.6 degrees east, in the overlap that
  // belongs to zone 4 but is given in zone 3.
  const double phi = 50.5;
  const Given p = given(phi, 10.4, 3), q = given(phi, 10.6, 3);
  ASSERT_EQ(p.grid.ierr, 0);
  ASSERT_EQ(q.grid.ierr, 0);
  // W lies 4.5 degrees west of 9 E (some 320 km) in zone 3: 7.5 degrees (some 530 km) west of
  // the meridian of zone 4, beyond its false easting.
  const Given w = given(phi, 4.5, 3);
  ASSERT_EQ(w.grid.ierr, 0);
  // O lies 1.6 degrees west of the meridian of zone 0 (0 degrees), in zone -1 (meridian 3 W),
  // whose full eastings are negative, below the window's lowest easting 0.
  const Given o = given(phi, -1.6, 0);
  ASSERT_EQ(o.grid.ierr, 0);
  ASSERT_GT(o.grid.rw, 0);
  // E has an easting of exactly 4 000 000: zone 4 at the false easting's distance west of its
  // meridian 12 E, a spill on the source side (about 7 degrees west, near 5 E, so in zone 2).
  const Geo e_geo = gkogeg(kGk, 4000000, p.grid.hw);
  ASSERT_EQ(e_geo.ierr, 5);
  const Given e{e_geo.phi, e_geo.lam, 4, {0, kUntouchedZone, 4000000, p.grid.hw}};
  // Each change goes through an inverse and a forward conversion of 1e-10 degrees or better,
  // up to 4.5 degrees from the target meridian: 0.1 mm. (Farther out the direct conversion
  // repeats the same forward series, and for E the same inverse.)
  constexpr double kChange = 1e-4;
  constexpr int32_t kNoTarget = kUntouchedZone;

  struct Case {
    const char* name;
    const Given* point;
    int32_t zone_in, mode;
    int32_t zone_out;   // IZONE after the call
    int32_t target;     // zone of RW2, HW2; kNoTarget when they stay unwritten
    bool copied;        // RW2, HW2 are RW, HW bit for bit
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"mode 0 returns only the source zone", &p, 42, 0, 3, kNoTarget, false, 0},
      {"mode -1: western neighbour, IZONE the source", &p, 42, -1, 3, 2, false, 0},
      {"mode 1: eastern neighbour, IZONE the source", &p, 42, 1, 3, 4, false, 0},
      {"mode 2 on a point of its zone copies it", &p, 42, 2, 3, 3, true, 0},
      {"mode 2 moves a point of the overlap", &q, 42, 2, 4, 4, false, 0},
      {"mode 3 into zone 5", &p, 5, 3, 5, 5, false, 0},
      {"mode 3 into its own zone copies it", &q, 3, 3, 3, 3, true, 0},
      // Remarks of the result side: every output written, code 6.
      {"mode 1: the result beyond the false easting", &w, 42, 1, 3, 4, false, 6},
      {"mode 2: the result outside the window", &o, 42, 2, -1, -1, false, 6},
      // A spill on the source side is no remark of a change.
      {"mode 2 from a spilling source", &e, 42, 2, 2, 2, false, 0},
      {"mode 3 from a spilling source into its own zone copies it", &e, 4, 3, 4, 4, true, 0},
      {"mode 3 from a spilling source into zone 3", &e, 3, 3, 3, 3, false, 0},
      {"mode -1 from a spilling source", &e, 42, -1, 4, 3, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Grid& from = c.point->grid;
    const Grid r = gkomer(kGk, from.rw, from.hw, c.zone_in, c.mode);
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_EQ(r.zone, c.zone_out);
    if (c.target == kNoTarget) {
      EXPECT_EQ(r.rw, kUntouched);
      EXPECT_EQ(r.hw, kUntouched);
    } else if (c.copied) {
      EXPECT_EQ(r.rw, from.rw);
      EXPECT_EQ(r.hw, from.hw);
    } else {
      // Where the point lies in the target zone, converted directly from its latitude and
      // longitude (GEGGKO writes its results with its own remarks 6 and 8 as well).
      const Grid direct = geggko(kGk, c.point->phi, c.point->lam, c.target, 3);
      EXPECT_EQ(direct.ierr == 0, c.ierr == 0);
      EXPECT_NEAR(r.rw, direct.rw, kChange);
      EXPECT_NEAR(r.hw, direct.hw, kChange);
      if (c.ierr == 0 && c.point != &e) {
        // And back into the source zone.
        const Grid back = gkomer(kGk, r.rw, r.hw, c.point->zone, 3);
        EXPECT_EQ(back.ierr, 0);
        EXPECT_NEAR(back.rw, from.rw, kChange);
        EXPECT_NEAR(back.hw, from.hw, kChange);
      }
    }
  }
}

TEST(TmConversions, ZoneChangeWarnings) {
  define_all();
  // Zone 0 of the 3-degree system (central meridian 0): the western neighbour's full eastings
  // are negative, outside the window; the change reports 6 and writes its results.
  const Grid p = geggko(kGk, 48, 0.5, 0, 3);
  ASSERT_EQ(p.ierr, 0);
  const Grid west = gkomer(kGk, p.rw, p.hw, 42, -1);
  EXPECT_EQ(west.ierr, 6);
  EXPECT_EQ(west.zone, 0);
  EXPECT_LT(west.rw, 0);
  EXPECT_NEAR(west.rw, geggko(kGk, 48, 0.5, -1, 3).rw, 1e-4);
  // Three zones east the point lies 8.5 degrees west of the meridian, beyond the false easting.
  const Grid far = gkomer(kGk, p.rw, p.hw, 3, 3);
  EXPECT_EQ(far.ierr, 6);
  EXPECT_EQ(far.zone, 3);
  EXPECT_LT(far.rw, 3000000);
  // An easting at the false easting's distance of its zone's meridian is no remark of a change.
  const Grid edge = gkomer(kGk, 4000000, 5500000, 42, 0);
  EXPECT_EQ(edge.ierr, 0);
  EXPECT_EQ(edge.zone, 4);
}

// On the equator the raw northing is 0 for every longitude difference, whatever the series'
// terms in the longitude difference are (each carries sin(phi)): the full northing is the
// false northing, exactly.
TEST(TmConversions, TheEquatorHasTheFalseNorthing) {
  define_all();
  struct Case {
    const char* name;
    int32_t nr;
    double central;
    int32_t zone;
    double false_northing;
  };
  const std::vector<Case> cases = {
      {"Gauss-Krueger", kGk, 9, 3, 0},
      {"UTM", kUtm, 9, 32, 0},
      {"UTM south", kUtmSouth, -57, 21, 10000000},
      {"no window", kOpen, 9, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (double dlam = -180; dlam < 180; dlam += 7.25) {
      for (double d : {dlam, dlam + 1e-9}) {
        SCOPED_TRACE(d);
        const Grid g = geggko(c.nr, 0, c.central + d, c.zone, 3);
        EXPECT_NE(g.ierr, 1);
        EXPECT_EQ(g.hw, c.false_northing);
      }
    }
  }
}

// A system with one central meridian has the zone number 0; another zone is a remark.
TEST(TmConversions, FixedCentralMeridian) {
  define_all();
  const Grid zone0 = geggko(kFixed, 51, 12.25, 0, 3);
  ASSERT_EQ(zone0.ierr, 0);
  const Grid zone7 = geggko(kFixed, 51, 12.25, 7, 3);
  EXPECT_EQ(zone7.ierr, 6);
  EXPECT_EQ(zone7.zone, 7);
  EXPECT_EQ(zone7.rw, zone0.rw);
  EXPECT_EQ(zone7.hw, zone0.hw);
  const Grid found = geggko(kFixed, 51, 12.25, 42, 2);
  EXPECT_EQ(found.ierr, 0);
  EXPECT_EQ(found.zone, 0);
  EXPECT_EQ(found.rw, zone0.rw);

  // The false origin: 100 000 m east on the meridian; the northing entry is the false northing
  // 200 000 m less the unscaled meridian arc of 48 N, so that with the scale 0.9999 the origin
  // lies 0.0001 times that arc south of the false northing.
  const int32_t nell = kFixed - 1;
  const double phi0 = 48 / kRho;
  double g48 = 0;
  MERBOG(&nell, &phi0, &g48);
  const double hw0 = 200000 - (1 - 0.9999) * g48;
  const Grid origin = geggko(kFixed, 48, 10.5, 0, 3);
  EXPECT_EQ(origin.rw, 100000.0);
  EXPECT_NEAR(origin.hw, hw0, 1e-8);
  const Geo o = gkogeg(kFixed, 100000, hw0);
  EXPECT_NEAR(o.phi, 48, 1e-12);
  EXPECT_EQ(o.lam, 10.5);

  const Geo given = gkggeg(kFixed, zone0.rw, zone0.hw, 3, 0);
  const Geo taken = gkggeg(kFixed, zone0.rw, zone0.hw, 42, -1);
  EXPECT_EQ(given.ierr, 5);
  EXPECT_EQ(taken.ierr, 0);
  EXPECT_EQ(taken.zone, 0);
  EXPECT_EQ(given.phi, taken.phi);
  EXPECT_EQ(given.lam, taken.lam);
  EXPECT_NEAR(taken.lam, 12.25, 1e-9);

  // A zone change has nowhere to go: zone 0 comes back with the point itself.
  const Grid moved = gkomer(kFixed, zone0.rw, zone0.hw, 42, 1);
  EXPECT_EQ(moved.ierr, 6);
  EXPECT_EQ(moved.zone, 0);
  EXPECT_NEAR(moved.rw, zone0.rw, 1e-4);
  EXPECT_NEAR(moved.hw, zone0.hw, 1e-4);
}

// A zoned system without an easting window reaches zones below 1, whose full eastings are
// negative: the zone is the floor of RW / Z and the remainder keeps its sign.
TEST(TmConversions, NegativeEastings) {
  define_all();
  struct Case {
    double lam;
    int32_t zone;
  };
  // Zone n has the central meridian 3 + 3 (n - 1) degrees.
  for (const Case& c : {Case{-1.6, -1}, Case{-0.2, 0}, Case{-4.0, -1}, Case{-7.9, -3}, Case{-179, -60}}) {
    SCOPED_TRACE(c.lam);
    const Grid g = geggko(kOpen, 50, c.lam, kUntouchedZone, 2);
    ASSERT_EQ(g.ierr, 0);
    EXPECT_EQ(g.zone, c.zone);
    const Geo back = gkggeg(kOpen, g.rw, g.hw, kUntouchedZone, -1);
    EXPECT_EQ(back.ierr, 0);
    EXPECT_EQ(back.zone, c.zone);
    EXPECT_NEAR(back.phi, 50, 1e-9);
    EXPECT_NEAR(back.lam, c.lam, 1e-9);
    const Geo given = gkggeg(kOpen, g.rw, g.hw, c.zone, 0);
    EXPECT_EQ(given.ierr, 0);
    EXPECT_EQ(given.lam, back.lam);
    const Grid same = gkomer(kOpen, g.rw, g.hw, kUntouchedZone, 2);
    EXPECT_EQ(same.ierr, 0);
    EXPECT_EQ(same.zone, c.zone);
    EXPECT_EQ(same.rw, g.rw);
  }
}

TEST(TmConversions, ConvergenceAndScaleOnTheCentralMeridian) {
  define_all();
  UserTm southing;  // northing counted southward: its scale factor is stored negative
  southing.mx = -0.9996;
  southing.my = 0.9996;
  define_user_system(8, southing);
  struct Case {
    const char* name;
    int32_t nr;
    double rw, hw;
    double scale;
  };
  const std::vector<Case> cases = {
      {"Gauss-Krueger", kGk, 3500000, 5500000, 1},
      {"UTM", kUtm, 32500000, 5500000, 0.9996},
      {"UTM south", kUtmSouth, 21500000, 4000000, 0.9996},
      {"northing scale stored negative", 8, 3500000, -5500000, 0.9996},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mem m = gkomem(c.nr, c.rw, c.hw);
    EXPECT_EQ(m.ierr, 0);
    EXPECT_EQ(m.gamma, 0.0);
    EXPECT_EQ(m.scale, c.scale);
  }
}

// Convergence and scale against the projection itself: along a short piece of meridian
// through the point, the image's grid bearing is the negated convergence and the ratio of
// its length in the plane to the meridian arc M dphi is the point scale. Central differences
// over 2e-5 rad (130 m) are good to 2e-11 in the scale and 2e-9 degrees in the bearing.
// The two series themselves are shorter than the forward series, in g = y/N: the scale's g^4
// term lacks its parts in eta^2 (together about eta^2 g^4 / 4, 1.3e-8 at 3 degrees from the
// meridian on the equator), the convergence's g^3 term its part in eta^4 (2 eta^4 t g^3 / 3,
// 6e-8 degrees at 30 degrees latitude) and it ends at g^5 (the next term,
// t g^7 (17 + 77 t^2 + 105 t^4 + 45 t^6) / 315, reaches 8e-9 degrees at 70 degrees); the
// tolerances are those terms.
TEST(TmConversions, ConvergenceAndScaleAgreeWithTheProjection) {
  define_all();
  const int32_t nell = kUtm - 1;
  for (double phi : {-60.0, -30.0, 0.5, 20.0, 47.5, 70.0}) {
    for (double dlam : {-3.0, -1.0, 0.5, 2.0, 3.0}) {
      SCOPED_TRACE(::testing::Message() << phi << " " << dlam);
      const double lam = 9 + dlam, h = 1e-5 * kRho;
      const Grid p = geggko(kUtm, phi, lam, 32, 3);
      const Grid n = geggko(kUtm, phi + h, lam, 32, 3), s = geggko(kUtm, phi - h, lam, 32, 3);
      const double rad = phi / kRho;
      double eta2, M, N, R;
      ELLRAD(&nell, &rad, &eta2, &M, &N, &R);
      const double meridian = M * 2e-5;
      const double de = n.rw - s.rw, dn = n.hw - s.hw;
      const Mem m = gkomem(kUtm, p.rw, p.hw);
      EXPECT_EQ(m.ierr, 0);
      const double g = (p.rw - 32500000) / 0.9996 / N, g3 = std::fabs(g * g * g), t = std::fabs(std::tan(rad));
      EXPECT_NEAR(m.scale, std::hypot(de, dn) / meridian, eta2 * g3 * std::fabs(g) / 2 + 2e-11);
      // The point scale in geographic terms, A = dlam cos(phi), to A^6 (what follows is below
      // 1e-11 here): 1 + (1 + eta^2) A^2 / 2 + (5 - 4t^2 + 14 eta^2 - 28 t^2 eta^2) A^4 / 24
      // + (61 - 148 t^2 + 16 t^4) A^6 / 720, times the northing scale.
      const double A = dlam / kRho * std::cos(rad), A2 = A * A, tt = std::tan(rad) * std::tan(rad);
      const double analytic = 0.9996 * (1 + (1 + eta2) * A2 / 2 + (5 - 4 * tt + 14 * eta2 - 28 * tt * eta2) * A2 * A2 / 24 +
                                        (61 - 148 * tt + 16 * tt * tt) * A2 * A2 * A2 / 720);
      EXPECT_NEAR(m.scale, analytic, eta2 * g3 * std::fabs(g) / 2 + 2e-11);
      const double t2 = t * t, g7 = g3 * g3 * std::fabs(g);
      const double next = t * g7 * (17 + t2 * (77 + t2 * (105 + 45 * t2))) / 315;
      EXPECT_NEAR(m.gamma, std::atan2(-de, dn) * kRho, kRho * (eta2 * eta2 * t * g3 + next) + 2e-9);
      // East of the meridian in the north grid north lies east of true north.
      EXPECT_EQ(m.gamma > 0, (phi > 0) == (dlam > 0));
      EXPECT_GT(m.scale, 0.9996);
    }
  }
}

// The inverse conversions scale the northing by the reciprocal of the system's northing scale
// instead of dividing by it. Against the quotient as written, X = (HW - FN') / kN, the raw
// northing stays within 1e-8 m and the latitude from the same series within 1e-13 degrees,
// on the systems whose scale is not 1. (The longitude is left out: its normalisation,
// MOD(v + 1260, 360) - 180, rounds it to units of 2.3e-13 degrees, so that any change below
// that can still move it by one unit.)
TEST(TmConversions, ScaledNorthingAgreesWithTheQuotient) {
  define_all();
  namespace tm = palvek::tm;
  namespace reg = palvek::registry;
  double worst_m = 0, worst_deg = 0;
  for (const System& s : systems()) {
    const reg::TmProjection& p = reg::tm_projection(s.nr);
    if (p.scale_north == 1.0) continue;
    SCOPED_TRACE(s.name);
    for (double phi = s.phi_min; phi <= s.phi_max; phi += 0.75) {
      for (double dlam = -3; dlam <= 3; dlam += 0.375) {
        const Grid g = geggko(s.nr, phi, s.central + dlam, s.zone, 3);
        const Geo got = gkogeg(s.nr, g.rw, g.hw);
        const tm::FullToRaw raw = tm::GKKABB_to_raw(tm::tm_system(s.nr), g.rw, g.hw, true, 0);
        const double x = (g.hw - p.northing_offset) / p.scale_north;
        const tm::RawToGeographic quotient = tm::GKAGEO(reg::tm_ellipsoid(s.nr), raw.y, x);
        ASSERT_EQ(quotient.ifehl, 0);
        worst_m = std::max(worst_m, std::fabs(raw.x - x));
        worst_deg = std::max(worst_deg, std::fabs(got.phi - quotient.phi));
        EXPECT_NEAR(raw.x, x, 1e-8) << phi << " " << dlam;
        EXPECT_NEAR(got.phi, quotient.phi, 1e-13) << phi << " " << dlam;
      }
    }
  }
  std::printf("largest differences from the quotient: %.3g m, %.3g deg\n", worst_m, worst_deg);
}

}  // namespace
