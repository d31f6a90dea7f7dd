/*
 * Tests how DEFSYSPRK defines Cassini-Soldner system slots and how ISTSYSPRK reports them as
 * defined or not. Each test defines a slot through the defsysprk helper or the raw entry point,
 * then reads back the stored origin, offsets, window and ellipsoid with cassini_system and
 * cassini_ellipsoid. Slots are global registry state shared by all tests, so each test defines or
 * clears the slots it checks before reading them. Snapshot copies the registry's raw bytes, so
 * that a refused or ignored call can be shown to leave every stored value unchanged.
 */
#include "projections/cassini/cassini_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "palvek.h"
#include "support/cassini.h"
#include "support/degrees.h"

namespace {

namespace cs = palvek::cassini;
namespace reg = palvek::registry;
using palvek_test::CassiniUser;
using palvek_test::defsysprk;

// ISTSYSPRK takes its argument by address, so the wrapper passes the address of its own copy; the
// tests read 0 as defined and 1 as undefined.
int32_t istsysprk(int32_t nr) { return ISTSYSPRK(&nr); }

// Converts degrees, minutes and seconds to decimal degrees; for example dms(17, 40, 0) = 17 +
// 40/60 ≈ 17.6667, the offset subtracted from the Ferro longitudes below.
double dms(int d, int m, double s) { return d + (m + s / 60.0) / 60.0; }

// The whole Cassini-Soldner part of the registry, to show that a refused call changed nothing.
struct Snapshot {
  std::vector<unsigned char> bytes;
  Snapshot() {
    auto add = [&](const void* p, std::size_t n) {
      const auto* c = static_cast<const unsigned char*>(p);
      bytes.insert(bytes.end(), c, c + n);
    };
    // Takes kSystems ellipsoid records starting at index kCassiniRecords, then the whole PRK
    // table. The defaulted == compares these vectors byte by byte, so any changed field shows up.
    add(&reg::detail::ELL[reg::kCassiniRecords], sizeof(reg::Ellipsoid) * reg::kSystems);
    add(cs::detail::PRK, sizeof cs::detail::PRK);
  }
  bool operator==(const Snapshot&) const = default;
};

TEST(CassiniSystem, BuiltInOriginsFromFerroToGreenwich) {
  struct Case {
    int32_t code;
    double phi0, lam0;  // Greenwich
  };
  const std::vector<Case> cases = {
      {15, dms(51, 55, 44.5335), dms(32, 19, 43.6659) - dms(17, 40, 0)},
      {18, dms(52, 25, 7.1338), dms(13, 37, 37.9332)},
      {29, dms(53, 43, 52.4446), dms(26, 43, 27.8973) - dms(17, 40, 0)},
      {40, dms(49, 28, 40.8655), dms(24, 25, 31.1162) - dms(17, 40, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Every case redefines slot 2, so the checks below always read that case's definition.
    ASSERT_EQ(defsysprk(2, c.code), 0);
    const cs::CassiniSystem& s = cs::cassini_system(2);
    EXPECT_NEAR(s.phi0, c.phi0, 1e-12);
    EXPECT_NEAR(s.lam0, c.lam0, 1e-12);
    EXPECT_EQ(s.fe, 0);
    EXPECT_EQ(s.fn, 0);
    EXPECT_EQ(s.y.min, -100000);
    EXPECT_EQ(s.y.max, 100000);
    EXPECT_EQ(s.x.min, -100000);
    EXPECT_EQ(s.x.max, 100000);
    EXPECT_EQ(cs::cassini_ellipsoid(2).a, 6377397.155);  // Bessel
    EXPECT_EQ(istsysprk(2), 0);
  }
}

TEST(CassiniSystem, OriginArcIsTheBesselMeridianArc) {
  ASSERT_EQ(defsysprk(3, 18), 0);
  // The Bessel meridian arc of the origin latitude, to the tenth of a millimetre, from an
  // independent evaluation of M integrated from the equator (Simpson, 20000 intervals).
  const double a = 6377397.155, b = a * 0.9966572268183839, e2 = 1 - (b * b) / (a * a);
  const double phi0 = dms(52, 25, 7.1338) / palvek_test::kRho;
  const int n = 20000;
  double sum = 0;
  for (int i = 0; i <= n; ++i) {
    const double p = phi0 * i / n, s = std::sin(p);
    const double M = a * (1 - e2) / std::pow(1 - e2 * s * s, 1.5);
    // Simpson weights run 1, 4, 2, …, 2, 4, 1 and need an even n. The integral is then sum·h/3
    // with h = phi0/n, which is the value computed in the check below.
    sum += M * (i == 0 || i == n ? 1 : (i % 2 ? 4 : 2));
  }
  EXPECT_NEAR(cs::cassini_system(3).G0, sum * phi0 / n / 3, 1e-4);
}

TEST(CassiniSystem, CodeWithFalseOffsets) {
  // Every field set here is invalid or out of range, yet code 88 is accepted; the checks show that
  // it takes its origin and offsets from the built-in table and has no window.
  CassiniUser junk;
  junk.iell = 77;
  junk.phi0 = 1;
  junk.ymax = 5e6;
  ASSERT_EQ(defsysprk(4, 88, junk), 0);
  const cs::CassiniSystem s = cs::cassini_system(4);
  EXPECT_NEAR(s.phi0, dms(52, 25, 7.1338), 1e-12);
  EXPECT_NEAR(s.lam0, dms(13, 37, 37.9332), 1e-12);
  EXPECT_EQ(s.fe, 40000);
  EXPECT_EQ(s.fn, 10000);
  EXPECT_EQ(s.y.min, 0);
  EXPECT_EQ(s.y.max, 0);
  EXPECT_EQ(s.x.min, 0);
  EXPECT_EQ(s.x.max, 0);
  EXPECT_EQ(istsysprk(4), 0);
  // Built-in codes ignore the caller's values: code 18 with other arguments gives the same.
  ASSERT_EQ(defsysprk(5, 18), 0);
  // The registry is captured after the plain definition, so an identical snapshot after the call
  // with junk shows that built-in code 18 ignores every caller value.
  const Snapshot plain;
  ASSERT_EQ(defsysprk(5, 18, junk), 0);
  EXPECT_TRUE(Snapshot() == plain);
}

TEST(CassiniSystem, ArgumentsACodeDoesNotUseAreNotRead) {
  // A C host may pass null for what its codes leave unread: everything after IPRK for the
  // built-in codes, and the axes for a built-in ellipsoid with the caller's parameters.
  struct Case {
    int32_t iprk;
    double phi0, lam0, fe, fn;
  };
  const std::vector<Case> cases = {
      {18, dms(52, 25, 7.1338), dms(13, 37, 37.9332), 0, 0},
      {88, dms(52, 25, 7.1338), dms(13, 37, 37.9332), 40000, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iprk);
    palvek_test::clear_cassini_system(5);
    const int32_t nr = 5;
    int32_t ierr = -1;
    // Every pointer after IPRK is null. Since ierr comes back 0, these codes never dereference
    // them.
    DEFSYSPRK(&nr, &c.iprk, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr, nullptr, &ierr);
    ASSERT_EQ(ierr, 0);
    const cs::CassiniSystem& s = cs::cassini_system(5);
    EXPECT_NEAR(s.phi0, c.phi0, 1e-12);
    EXPECT_NEAR(s.lam0, c.lam0, 1e-12);
    EXPECT_EQ(s.fe, c.fe);
    EXPECT_EQ(s.fn, c.fn);
    EXPECT_EQ(cs::cassini_ellipsoid(5).a, 6377397.155);  // Bessel
    EXPECT_EQ(istsysprk(5), 0);
  }

  palvek_test::clear_cassini_system(5);
  const int32_t nr = 5, iprk = -1, iell = 4;  // GRS 80
  const double phi0 = 50, lam0 = 9, fe = 1000, fn = 2000, ymin = -5000, ymax = 5000, xmin = -6000, xmax = 6000;
  int32_t ierr = -1;
  // a and b are null because ellipsoid code 4 supplies its own axes, checked below as 6378137 and
  // about 6356752.314.
  DEFSYSPRK(&nr, &iprk, &iell, nullptr, nullptr, &phi0, &lam0, &fe, &fn, &ymin, &ymax, &xmin, &xmax, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(cs::cassini_ellipsoid(5).a, 6378137);
  EXPECT_NEAR(cs::cassini_ellipsoid(5).b, 6356752.314, 1e-3);
  const cs::CassiniSystem& s = cs::cassini_system(5);
  EXPECT_EQ(s.phi0, phi0);
  EXPECT_EQ(s.lam0, lam0);
  EXPECT_EQ(s.fe, fe);
  EXPECT_EQ(s.fn, fn);
  EXPECT_EQ(s.y.min, ymin);
  EXPECT_EQ(s.x.max, xmax);
  EXPECT_EQ(istsysprk(5), 0);
}

TEST(CassiniSystem, UserParameters) {
  CassiniUser u;
  u.iell = -1;
  u.a = 6378137;
  u.b = 6356752.314;
  u.phi0 = 0;
  u.lam0 = 9;
  u.fe = 1000;
  u.fn = 2000;
  u.ymin = -5000;
  // The y span is 1000.5 m, so a window exists and 0 lies outside [-5000, -3999.5]. The x span is
  // exactly 1000 m, so there is no window and even 1e9 counts as inside.
  u.ymax = -3999.5;  // 1000.5 m: a window
  u.xmin = 10;
  u.xmax = 1010;  // exactly 1000 m: no window on x
  ASSERT_EQ(defsysprk(6, -1, u), 0);
  const cs::CassiniSystem& s = cs::cassini_system(6);
  EXPECT_EQ(s.phi0, 0);
  EXPECT_EQ(s.lam0, 9);
  EXPECT_EQ(s.G0, 0);
  EXPECT_EQ(s.fe, 1000);
  EXPECT_EQ(s.fn, 2000);
  EXPECT_EQ(cs::cassini_ellipsoid(6).a, 6378137);
  EXPECT_EQ(cs::cassini_ellipsoid(6).b, 6356752.314);
  EXPECT_EQ(istsysprk(6), 0);  // latitude 0, longitude 9: defined
  EXPECT_FALSE(s.y.contains(0));
  EXPECT_TRUE(s.x.contains(1e9));

  // A built-in ellipsoid code with the caller's parameters.
  u.iell = 4;
  ASSERT_EQ(defsysprk(6, -1, u), 0);
  EXPECT_EQ(cs::cassini_ellipsoid(6).a, 6378137);
  EXPECT_NEAR(cs::cassini_ellipsoid(6).b, 6356752.314, 1e-3);  // GRS 80
}

TEST(CassiniSystem, DefinedOrNot) {
  palvek_test::clear_cassini_system(7);
  EXPECT_EQ(istsysprk(7), 1);
  CassiniUser u;
  u.iell = -1;
  u.a = 6378137;
  u.b = 6356752.314;
  u.phi0 = 0;
  u.lam0 = 0;
  ASSERT_EQ(defsysprk(7, -1, u), 0);  // accepted, but the origin (0, 0) leaves it undefined
  EXPECT_EQ(istsysprk(7), 1);
  u.phi0 = 0.5;
  u.a = 0.001;
  u.b = 0.001;
  ASSERT_EQ(defsysprk(7, -1, u), 0);  // a semi-major axis of 1 mm leaves it undefined too
  EXPECT_EQ(istsysprk(7), 1);
  // At 1.1 mm the semi-major axis is large enough for the slot to count as defined.
  u.a = 0.0011;
  ASSERT_EQ(defsysprk(7, -1, u), 0);
  EXPECT_EQ(istsysprk(7), 0);
  // Slot numbers outside the valid range always report undefined.
  for (int32_t nr : {0, 11, -1}) EXPECT_EQ(istsysprk(nr), 1);
}

TEST(CassiniSystem, RefusedDefinitionsChangeNothing) {
  ASSERT_EQ(defsysprk(3, 21), 0);
  struct Case {
    const char* name;
    int32_t nr, iprk, iell, ierr;
  };
  // Error 1, a bad slot number, wins over any code, as NR 0 with code 99 shows. Error 2 refuses
  // caller parameters with ellipsoid code 0, 7 or -2, and error 3 refuses unknown system codes.
  const std::vector<Case> cases = {
      {"NR 0, whatever the codes", 0, 99, 0, 1},
      {"NR 11", 11, 18, 1, 1},
      {"caller's parameters with ellipsoid 0", 3, -1, 0, 2},
      {"caller's parameters with ellipsoid 7", 3, -1, 7, 2},
      {"caller's parameters with ellipsoid -2", 3, -1, -2, 2},
      {"code 14", 3, 14, 1, 3},
      {"code 41", 3, 41, 1, 3},
      {"code 0", 3, 0, 1, 3},
      {"code 87", 3, 87, 1, 3},
      {"code -2", 3, -2, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CassiniUser u;
    u.iell = c.iell;
    const Snapshot before;
    EXPECT_EQ(defsysprk(c.nr, c.iprk, u), c.ierr);
    EXPECT_TRUE(Snapshot() == before);
  }
  // Slot 3 keeps its code 21 definition after all the refused calls.
  EXPECT_EQ(istsysprk(3), 0);
}

}  // namespace
