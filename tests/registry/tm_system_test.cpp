/*
 * Checks how DEFSYSTEM, DEFSYSENH, DEFELL and DEFABB fill the registry's ellipsoid and projection
 * entries for a system number. ISTSYSTEM and tm_kind then report whether the system is complete
 * and which kind of projection it has. Refused calls return ierr 1 for the system number, 2 for
 * the ellipsoid code and 3 for the projection code. A Snapshot of the registry arrays, taken
 * before and compared after each refused call, shows that nothing was written. The registry is
 * shared across tests, so tests that need an empty system clear it first.
 */
#include "registry/tm_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "palvek.h"
#include "support/registry.h"

namespace {

namespace reg = palvek::registry;

// One field per value argument of DEFSYSENH, in the same order. The defaults form a valid user
// ellipsoid and a zoned projection with 3-degree zones and a factor of 1e6.
struct UserValues {
  double a = 6378000, b = 6357000, l0 = 9, phi0 = 0, zb = 3, kz = 1e6, fe = 5e5, fn = 0;
  double mx = 1, my = 1, rmin = 0, rmax = 1.2e8, hmin = -1e7, hmax = 1e7;
};

// ierr starts at -1 so that a call which never writes it fails every expected code.
int32_t defsysenh(int32_t nr, int32_t iell, int32_t iabb, const UserValues& u) {
  int32_t ierr = -1;
  DEFSYSENH(&nr, &iell, &iabb, &u.a, &u.b, &u.l0, &u.phi0, &u.zb, &u.kz, &u.fe, &u.fn, &u.mx, &u.my, &u.rmin,
            &u.rmax, &u.hmin, &u.hmax, &ierr);
  return ierr;
}

int32_t defsystem(int32_t nr, int32_t iell, int32_t iabb) {
  int32_t ierr = -1;
  DEFSYSTEM(&nr, &iell, &iabb, &ierr);
  return ierr;
}

// A copy of the whole registry of this family, to show that a refused call changed nothing.
struct Snapshot {
  // Raw bytes of ELL, ABB and KABS, concatenated; the defaulted == compares the vectors element by
  // element.
  std::vector<unsigned char> bytes;
  Snapshot() {
    auto add = [&](const void* p, std::size_t n) {
      const auto* c = static_cast<const unsigned char*>(p);
      bytes.insert(bytes.end(), c, c + n);
    };
    add(reg::detail::ELL, sizeof reg::detail::ELL);
    add(reg::detail::ABB, sizeof reg::detail::ABB);
    add(reg::detail::KABS, sizeof reg::detail::KABS);
  }
  bool operator==(const Snapshot&) const = default;
};

// Systems 1 and 2 are defined first, so that a refused call on them would have real entries to
// overwrite.
TEST(TmSystem, RefusedDefinitionsChangeNothing) {
  ASSERT_EQ(defsystem(1, 1, 1), 0);
  ASSERT_EQ(defsystem(2, 4, 2), 0);
  const UserValues u;
  struct Case {
    const char* name;
    // A plain function pointer; the captureless lambdas below convert to it.
    int32_t (*call)(const UserValues&);
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"DEFSYSTEM NR 0 with a bad ellipsoid: the first test decides", [](const UserValues&) { return defsystem(0, 9, 1); }, 1},
      {"DEFSYSTEM NR 11", [](const UserValues&) { return defsystem(11, 1, 1); }, 1},
      {"DEFSYSTEM ellipsoid 7", [](const UserValues&) { return defsystem(1, 7, 1); }, 2},
      {"DEFSYSTEM caller's ellipsoid", [](const UserValues&) { return defsystem(1, -1, 1); }, 2},
      {"DEFSYSTEM projection 5", [](const UserValues&) { return defsystem(1, 1, 5); }, 3},
      {"DEFSYSTEM user projection", [](const UserValues&) { return defsystem(1, 1, -1); }, 3},
      {"DEFSYSENH NR 0", [](const UserValues& v) { return defsysenh(0, 1, 1, v); }, 1},
      {"DEFSYSENH ellipsoid 0", [](const UserValues& v) { return defsysenh(1, 0, 1, v); }, 2},
      {"DEFSYSENH ellipsoid -2", [](const UserValues& v) { return defsysenh(1, -2, 1, v); }, 2},
      {"DEFSYSENH projection -3", [](const UserValues& v) { return defsysenh(1, 1, -3, v); }, 3},
      {"DEFSYSENH projection 0", [](const UserValues& v) { return defsysenh(1, 1, 0, v); }, 3},
      {"DEFELL NR 4", [](const UserValues& v) {
         int32_t nr = 4, iell = 1, ierr = -1;
         DEFELL(&nr, &iell, &v.a, &v.b, &ierr);
         return ierr;
       }, 1},
      {"DEFELL Clarke is refused here", [](const UserValues& v) {
         int32_t nr = 1, iell = 6, ierr = -1;
         DEFELL(&nr, &iell, &v.a, &v.b, &ierr);
         return ierr;
       }, 2},
      {"DEFABB NR 0", [](const UserValues& v) {
         int32_t nr = 0, iabb = 1, ierr = -1;
         DEFABB(&nr, &iabb, &v.zb, &v.l0, &v.kz, &v.fe, &v.fn, &v.mx, &ierr);
         return ierr;
       }, 1},
      {"DEFABB code 3", [](const UserValues& v) {
         int32_t nr = 1, iabb = 3, ierr = -1;
         DEFABB(&nr, &iabb, &v.zb, &v.l0, &v.kz, &v.fe, &v.fn, &v.mx, &ierr);
         return ierr;
       }, 3},
      {"DEFABB code -2", [](const UserValues& v) {
         int32_t nr = 2, iabb = -2, ierr = -1;
         DEFABB(&nr, &iabb, &v.zb, &v.l0, &v.kz, &v.fe, &v.fn, &v.mx, &ierr);
         return ierr;
       }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh snapshot is taken before every case, so each comparison covers that call alone.
    const Snapshot before;
    EXPECT_EQ(c.call(u), c.ierr);
    EXPECT_TRUE(Snapshot() == before);
  }
}

// Each built-in projection row differs in zone width, central meridian, northing offset, scale and
// window. All rows share the zone factor 1e6 and the false easting 5e5. Row 4 adds 10 000 000 to
// northings and moves the northing window to 0..20 000 000.
TEST(TmSystem, BuiltInRows) {
  struct Row {
    int32_t iabb;
    double zb, l0, fn, scale, emax, nmin, nmax;
  };
  // The UTM rows end their easting window at 61 000 000 so that zone 60 lies inside.
  for (const Row& r : {Row{1, 3, 3, 0, 1, 120000000, -10000000, 10000000},
                       Row{2, 6, -177, 0, 0.9996, 61000000, -10000000, 10000000},
                       Row{3, 6, 3, 0, 0.9996, 10000000, -10000000, 10000000},
                       Row{4, 6, -177, 10000000, 0.9996, 61000000, 0, 20000000}}) {
    SCOPED_TRACE(r.iabb);
    // System 3 is redefined with the Bessel ellipsoid for each row, so the check reads only the
    // row just set.
    ASSERT_EQ(defsystem(3, 1, r.iabb), 0);
    const reg::TmProjection& p = reg::tm_projection(3);
    EXPECT_EQ(p.zone_width, r.zb);
    EXPECT_EQ(p.l0, r.l0);
    EXPECT_EQ(p.zone_factor, 1000000);
    EXPECT_EQ(p.false_easting, 500000);
    EXPECT_EQ(p.northing_offset, r.fn);
    EXPECT_EQ(p.scale_north, r.scale);
    EXPECT_EQ(p.scale_east, r.scale);
    EXPECT_EQ(p.easting.min, 0);
    EXPECT_EQ(p.easting.max, r.emax);
    EXPECT_EQ(p.northing.min, r.nmin);
    EXPECT_EQ(p.northing.max, r.nmax);
    EXPECT_EQ(reg::tm_kind(3), reg::kZoned);
  }
  // Zone 60 reaches full eastings of about 60 834 000, inside the UTM window.
  EXPECT_TRUE(reg::tm_projection(3).easting.contains(60834000));
}

// With an origin latitude of 50 degrees, the stored northing offset becomes fn minus the meridian
// arc of phi0. For fn = 0 on Bessel, that is -5540279.542 m. The north and east scales are stored
// separately.
TEST(TmSystem, UserZonedProjectionStoresOriginArc) {
  UserValues u;
  u.phi0 = 50;
  u.fn = 0;
  u.mx = 0.9999;
  u.my = 0.9998;
  ASSERT_EQ(defsysenh(4, 1, -1, u), 0);
  const reg::TmProjection& p = reg::tm_projection(4);
  EXPECT_NEAR(p.northing_offset, -5540279.542, 0.5e-3);  // minus the Bessel meridian arc of 50 degrees
  EXPECT_EQ(p.scale_north, 0.9999);
  EXPECT_EQ(p.scale_east, 0.9998);
  EXPECT_EQ(p.zone_width, 3);
  EXPECT_EQ(p.zone_factor, 1e6);
  EXPECT_EQ(reg::tm_kind(4), reg::kZoned);
  const int32_t four = 4;
  EXPECT_EQ(ISTSYSTEM(&four), 0);
}

// Projection code -2 fixes the meridian: it forces the zone width to 360 and the zone factor to 0,
// whatever zb and kz are, and keeps l0.
TEST(TmSystem, FixedMeridianIgnoresZoneValues) {
  UserValues u;
  u.zb = 7;
  u.kz = 12345;
  ASSERT_EQ(defsysenh(5, 4, -2, u), 0);
  const reg::TmProjection& p = reg::tm_projection(5);
  EXPECT_EQ(p.zone_width, 360);
  EXPECT_EQ(p.zone_factor, 0);
  EXPECT_EQ(p.l0, 9);
  EXPECT_EQ(reg::tm_kind(5), reg::kFixedMeridian);
}

// Code -99 writes the ellipsoid and the common projection values only. On a cleared system, the
// zone width stays 0 and ISTSYSTEM reports 1. On a system already zoned, the kind, zone width and
// factor stay, and l0 and the scale take the new values.
TEST(TmSystem, CommonValuesKeepKindAndZones) {
  palvek_test::clear_tm_system(6);
  UserValues u;
  u.l0 = 15;
  u.fe = 300000;
  u.mx = 0.5;
  ASSERT_EQ(defsysenh(6, 2, -99, u), 0);
  const int32_t six = 6;
  EXPECT_EQ(ISTSYSTEM(&six), 1);  // values written, but no kind
  EXPECT_EQ(reg::tm_ellipsoid(6).a, 6378388.0);
  EXPECT_EQ(reg::tm_projection(6).l0, 15);
  EXPECT_EQ(reg::tm_projection(6).false_easting, 300000);
  EXPECT_EQ(reg::tm_projection(6).zone_width, 0);

  ASSERT_EQ(defsystem(6, 1, 1), 0);
  ASSERT_EQ(defsysenh(6, 1, -99, u), 0);
  EXPECT_EQ(reg::tm_kind(6), reg::kZoned);
  EXPECT_EQ(reg::tm_projection(6).zone_width, 3);
  EXPECT_EQ(reg::tm_projection(6).zone_factor, 1000000);
  EXPECT_EQ(reg::tm_projection(6).l0, 15);
  EXPECT_EQ(reg::tm_projection(6).scale_north, 0.5);
  EXPECT_EQ(ISTSYSTEM(&six), 0);
}

// ISTSYSTEM gives 0 for a defined system and 1 for numbers outside 1..10.
TEST(TmSystem, IsDefined) {
  ASSERT_EQ(defsystem(5, 1, 1), 0);
  for (int32_t nr : {5}) EXPECT_EQ(ISTSYSTEM(&nr), 0);
  for (int32_t nr : {0, 11, -1}) EXPECT_EQ(ISTSYSTEM(&nr), 1) << nr;
}

// DEFABB with code -1 stores both scales from m0 and default windows, since it has no window
// arguments. The system counts as defined only after DEFELL supplies ellipsoid 3, whose a and b
// are not read.
TEST(TmSystem, ProjectionWithoutEllipsoidIsNotDefined) {
  palvek_test::clear_tm_system(2);
  const int32_t nr = 2, iabb = -1, iell = 3;
  const double zb = 6, l0 = -3, kz = 1e6, fe = 5e5, fn = 100, m0 = 0.9996;
  int32_t ierr = -1;
  DEFABB(&nr, &iabb, &zb, &l0, &kz, &fe, &fn, &m0, &ierr);
  ASSERT_EQ(ierr, 0);
  const reg::TmProjection& p = reg::tm_projection(2);
  EXPECT_EQ(p.zone_width, 6);
  EXPECT_EQ(p.l0, -3);
  EXPECT_EQ(p.northing_offset, 100);
  EXPECT_EQ(p.scale_north, 0.9996);
  EXPECT_EQ(p.scale_east, 0.9996);
  EXPECT_EQ(p.easting.max, 120000000);
  EXPECT_EQ(p.northing.min, -10000000);
  EXPECT_EQ(ISTSYSTEM(&nr), 1);  // no ellipsoid yet
  const double unused = 0;
  DEFELL(&nr, &iell, &unused, &unused, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ISTSYSTEM(&nr), 0);
  EXPECT_EQ(reg::tm_projection(2).l0, -3);  // the projection stays
}

// DEFELL with the user code replaces only the ellipsoid; the l0 of -177 from UTM row 2 remains.
TEST(TmSystem, DefEllKeepsProjection) {
  ASSERT_EQ(defsystem(3, 1, 2), 0);
  const int32_t nr = 3, iell = -1;
  const double a = 6000000, b = 5990000;
  int32_t ierr = -1;
  DEFELL(&nr, &iell, &a, &b, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(reg::tm_ellipsoid(3).a, a);
  EXPECT_EQ(reg::tm_ellipsoid(3).b, b);
  EXPECT_EQ(reg::tm_projection(3).l0, -177);
}

// phi0 is 0, so no arc is subtracted and the northing offset must equal fn exactly.
TEST(TmSystem, EveryUserValueLandsInItsEntry) {
  // Distinct values everywhere, so that two arguments swapped at the interface show.
  UserValues u;
  u.a = 6378001;
  u.b = 6356002;
  u.l0 = 11;
  u.phi0 = 0;
  u.zb = 4;
  u.kz = 2e6;
  u.fe = 400001;
  u.fn = 123.25;
  u.mx = 0.99991;
  u.my = 0.99992;
  u.rmin = 1000;
  u.rmax = 9e7;
  u.hmin = -3e6;
  u.hmax = 7e6;
  ASSERT_EQ(defsysenh(7, -1, -1, u), 0);
  const reg::TmProjection& p = reg::tm_projection(7);
  EXPECT_EQ(reg::tm_ellipsoid(7).a, u.a);
  EXPECT_EQ(reg::tm_ellipsoid(7).b, u.b);
  EXPECT_EQ(p.zone_width, u.zb);
  EXPECT_EQ(p.l0, u.l0);
  EXPECT_EQ(p.zone_factor, u.kz);
  EXPECT_EQ(p.false_easting, u.fe);
  EXPECT_EQ(p.northing_offset, u.fn);  // origin latitude 0: no meridian arc
  EXPECT_EQ(p.scale_north, u.mx);
  EXPECT_EQ(p.scale_east, u.my);
  EXPECT_EQ(p.easting.min, u.rmin);
  EXPECT_EQ(p.easting.max, u.rmax);
  EXPECT_EQ(p.northing.min, u.hmin);
  EXPECT_EQ(p.northing.max, u.hmax);

  // The common values only, on a system never defined: written, but still no kind.
  palvek_test::clear_tm_system(8);
  ASSERT_EQ(defsysenh(8, 1, -99, u), 0);
  const reg::TmProjection& q = reg::tm_projection(8);
  EXPECT_EQ(q.zone_width, 0);
  EXPECT_EQ(q.zone_factor, 0);
  EXPECT_EQ(q.l0, u.l0);
  EXPECT_EQ(q.false_easting, u.fe);
  EXPECT_EQ(q.northing_offset, u.fn);
  EXPECT_EQ(q.scale_north, u.mx);
  EXPECT_EQ(q.scale_east, u.my);
  EXPECT_EQ(q.easting.min, u.rmin);
  EXPECT_EQ(q.easting.max, u.rmax);
  EXPECT_EQ(q.northing.min, u.hmin);
  EXPECT_EQ(q.northing.max, u.hmax);
  EXPECT_EQ(reg::tm_kind(8), reg::kUndefined);
}

// DEFABB with the built-in rows 1 and 2 is passed null value pointers, which it must not
// dereference. The user ellipsoid set by DEFELL survives each call.
TEST(TmSystem, DefAbbBuiltInRowsKeepTheEllipsoid) {
  const int32_t nr = 1, iell = -1;
  const double a = 6400000, b = 6380000;
  int32_t ierr = -1;
  DEFELL(&nr, &iell, &a, &b, &ierr);
  ASSERT_EQ(ierr, 0);
  for (int32_t iabb : {1, 2}) {
    SCOPED_TRACE(iabb);
    // The projection values are not read for the built-in rows.
    DEFABB(&nr, &iabb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(reg::tm_projection(1).zone_width, iabb == 1 ? 3 : 6);
    EXPECT_EQ(reg::tm_ellipsoid(1).a, a);
    EXPECT_EQ(reg::tm_ellipsoid(1).b, b);
  }
  const int32_t user = -1;
  const double zb = 6, l0 = 0, kz = 3e6, fe = 250000, fn = -5, m0 = 0.9997;
  // A later user row writes its own zone factor, false easting and offset, and still leaves the
  // ellipsoid alone.
  DEFABB(&nr, &user, &zb, &l0, &kz, &fe, &fn, &m0, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(reg::tm_projection(1).zone_factor, kz);
  EXPECT_EQ(reg::tm_projection(1).false_easting, fe);
  EXPECT_EQ(reg::tm_projection(1).northing_offset, fn);
  EXPECT_EQ(reg::tm_ellipsoid(1).a, a);
}

TEST(TmSystem, ArgumentsACodeDoesNotUseAreNotRead) {
  // A C host may pass null for arguments that its codes leave unread.
  int32_t nr = 2, iell = 4, iabb = 1, ierr = -1;
  // Built-in ellipsoid 4 and projection row 1 read none of the value arguments. DEFELL with code 4
  // then gives a = 6378137.
  DEFSYSENH(&nr, &iell, &iabb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr, &ierr);
  EXPECT_EQ(ierr, 0);
  DEFELL(&nr, &iell, nullptr, nullptr, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(reg::tm_ellipsoid(2).a, 6378137.0);
}

}  // namespace
