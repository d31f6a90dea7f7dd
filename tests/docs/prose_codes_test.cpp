// Codes the pages state in their prose, outside the code tables, read from the prose with the
// words that lead up to them and held to calls that meet the condition the sentence names.
// Each page's own test holds the statements that belong to its examples; these are the
// others.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "page_numbers.h"
#include "palvek.h"
#include "support/trend_fits.h"
#include "support/doc_pages.h"
#include "support/grids.h"
#include "support/natural_neighbour.h"
#include "support/lambert.h"
#include "support/stereographic.h"
#include "support/registry.h"
#include "support/slot_table.h"
#include "support/thiessen_topology.h"
#include "support/tm.h"

namespace {

namespace d = palvek_test::docs;
namespace t = palvek_test::tmerc;

int32_t stated(const std::string& page, const std::string& lead) { return d::integer_after(d::shared_page(page), lead); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kSystem = 8;

TEST(DocsProseCodes, TransverseMercatorSystems) {
  const std::string tm = "transverse-mercator.md", systems = "ellipsoids-and-systems.md";
  t::define_user_system(kSystem, t::UserTm{});  // no window
  // "A northing beyond the quarter meridian has no latitude: the routines that convert a grid
  // point to latitude refuse it with `IERR` 8 and write nothing."
  const t::Geo pole = t::gkogeg(kSystem, 3500000, 1.1e7);
  // "Every transverse Mercator conversion asks it first and returns `IERR` 1 when it answers 1."
  const int32_t outside = 11;
  EXPECT_EQ(ISTSYSTEM(&outside), 1);
  EXPECT_EQ(t::gkogeg(outside, 3500000, 5500000).ierr,
            stated(systems, "Every transverse Mercator conversion asks it first and returns `IERR` "));
  EXPECT_EQ(pole.ierr, stated(tm, "convert a grid point to latitude refuse it with `IERR` "));
  EXPECT_EQ(pole.phi, t::kUntouched);
  // "`GEGGKO` ... computes on and returns a northing beyond the quarter meridian, with `IERR` 0
  // on a system without a window ... `GKOGEG` then refuses that northing with `IERR` 8."
  const t::Grid beyond = t::geggko(kSystem, 95, 9, t::kUntouchedZone, 2);
  EXPECT_EQ(beyond.ierr, stated(tm, "computes on and returns a northing beyond the quarter meridian, with `IERR` "));
  EXPECT_EQ(t::gkogeg(kSystem, beyond.rw, beyond.hw).ierr, stated(tm, "`GKOGEG` then refuses that northing with `IERR` "));
  // "`GEGGKO` gives 8 with nothing written only when the zone of the longitude cannot be formed".
  const t::Grid no_zone = t::geggko(kSystem, 50, kNaN, t::kUntouchedZone, 2);
  EXPECT_EQ(no_zone.ierr, stated(tm, "`GEGGKO` gives "));
  EXPECT_EQ(no_zone.rw, t::kUntouched);
  // The built-in Gauss-Krueger system: a computed point outside its window is written with 8,
  // also for a longitude west of 1.5 degrees W.
  t::define_system(kSystem, 1, 1);
  const t::Grid west = t::geggko(kSystem, 50, -3, t::kUntouchedZone, 2);
  EXPECT_EQ(west.ierr, stated(systems, "`GEGGKO` returns a computed point outside it with `IERR` "));
  EXPECT_EQ(west.ierr, stated(systems, "outside the window (`IERR` "));
  EXPECT_NE(west.rw, t::kUntouched);
  // "With IELL −1 and A = 0 the call returns `IERR` 0 but leaves the system undefined: ...
  // the conversions return `IERR` 1."
  t::UserTm zero;
  zero.a = 0;
  zero.iell = -1;
  t::define_user_system(kSystem, zero);
  EXPECT_EQ(t::gkogeg(kSystem, 3500000, 5500000).ierr, stated(systems, "`GIBELLPAR` gives the axes as passed and the conversions return `IERR` "));
  palvek_test::clear_tm_system(kSystem);
}

TEST(DocsProseCodes, DefinitionsThatCheckNothingMore) {
  // Lambert: "any parallels that give a cone, any false origin and any scale are accepted with
  // IERR 0".
  palvek_test::lambert::UserCone cone;
  cone.k0 = 3;
  cone.fe = -1e7;
  EXPECT_EQ(palvek_test::lambert::define_user(kSystem, cone), stated("lambert.md", "and any scale are accepted with IERR "));
  palvek_test::lambert::clear_system(kSystem);
  // Stereographic: "with a semi-major axis of 1 mm or less (that still makes an ellipsoid) the
  // definition returns 0 but leaves the system undefined".
  palvek_test::stereographic::UserOrigin tiny;
  tiny.iell = -1;
  tiny.a = tiny.b = 0.0005;
  EXPECT_EQ(palvek_test::stereographic::define_user(kSystem, tiny), stated("stereographic.md", "definition returns "));
  EXPECT_EQ(ISTSYSNLS(&kSystem), 1);
  palvek_test::stereographic::clear_system(kSystem);
  // Transverse Mercator: "With IELL −1 and A = 0 the call returns `IERR` 0".
  const t::UserTm u;
  const int32_t minus_one = -1;
  const double zero = 0;
  int32_t ierr = -1;
  DEFSYSENH(&kSystem, &minus_one, &u.iabb, &zero, &zero, &u.l0, &u.phi0, &u.zb, &u.kz, &u.fe, &u.fn, &u.mx, &u.my,
            &u.rmin, &u.rmax, &u.hmin, &u.hmax, &ierr);
  EXPECT_EQ(ierr, stated("ellipsoids-and-systems.md", "With IELL −1 and A = 0 the call returns `IERR` "));
  palvek_test::clear_tm_system(kSystem);
}

TEST(DocsProseCodes, IsDefinedTestsAndConversionsAgree) {
  // "The conversions below answer IERR 1 wherever this returns 1.", for a system number outside
  // 1..10, which no test defines.
  const int32_t never = 11;
  for (const char* page : {"stereographic.md", "lambert.md", "cassini-soldner.md"}) {
    SCOPED_TRACE(page);
    const std::string p = page;
    const int32_t answer = p == "stereographic.md" ? ISTSYSNLS(&never) : p == "lambert.md" ? ISTSYSLAC(&never) : ISTSYSPRK(&never);
    EXPECT_EQ(answer, stated(page, "The conversions below answer IERR 1 wherever this returns "));
  }
}

TEST(DocsProseCodes, GridQueries) {
  const std::string grids = "grids.md";
  constexpr int32_t slot = 9;
  palvek_test::GridDef g = palvek_test::regular_grid(0.0, 0.0, 1.0, 1.0, 8, 8);
  ASSERT_EQ(palvek_test::define_grid(slot, g), 0);
  std::vector<float> nodes(64, 1.0f);
  // "a host that wants the spline where it can have it calls `BISPPUN1` first and `BILIPUN1`
  // when it returns 9": a point of the border strip.
  EXPECT_EQ(palvek_test::bisppun1(slot, nodes, 0.5, 3.5).ierr, stated(grids, "calls `BISPPUN1` first and `BILIPUN1` when it returns "));
  // "If any of them is missing the query returns 8".
  nodes[0] = static_cast<float>(g.nodata1);
  EXPECT_EQ(palvek_test::bilipun1(slot, nodes, 0.5, 0.5).ierr, stated(grids, "If any of them is missing the query returns "));
  nodes[0] = 1.0f;
  // "the query returns 8 as the bilinear one does, also for a missing node two cells away".
  nodes[1 + 1 * 8] = static_cast<float>(g.nodata1);
  EXPECT_EQ(palvek_test::bisppun1(slot, nodes, 3.5, 3.5).ierr, stated(grids, "no-data 2), the query returns "));
  // BILIINV2: "it is returned with 0 when it lies on the grid or beyond the border by no more
  // than `EPS` (in each coordinate), and with 9 when it lies farther out"; with zero shifts the
  // point settles where it is given.
  {
    const std::vector<float> zeros(64, 0.0f);
    EXPECT_EQ(palvek_test::biliinv2(slot, zeros, zeros, 1.0, 1e-3, 7.0 + 5e-4, 3.0).ierr,
              stated(grids, "the grid: it is returned with "));
    EXPECT_EQ(palvek_test::biliinv2(slot, zeros, zeros, 1.0, 1e-3, 7.0 + 2e-3, 3.0).ierr,
              stated(grids, "`EPS` (in each coordinate), and with "));
  }
  // "a slot whose spacings or extents are not finite returns 9 as well".
  g.dx = kNaN;
  ASSERT_EQ(palvek_test::define_grid(slot, g), 0);
  EXPECT_EQ(palvek_test::bilipun1(slot, nodes, 3.5, 3.5).ierr, stated(grids, "extents are not finite returns "));
  palvek_test::clear_slot_table();
  // SPLPUN: "With `N` = 1 `VAL` is `YRA`(1), with `N` ≤ 0 it is 0, both with `IERR` 1."
  for (const int32_t n : {1, 0}) {
    const double h = 1, x0 = 0, x = 0.5, yra[1] = {3}, yrb[1] = {0}, yrc[1] = {0}, yrd[1] = {0};
    double val = -1;
    int32_t ierr = -1;
    SPLPUN(&n, &h, yra, yrb, yrc, yrd, &x0, &x, &val, &ierr);
    EXPECT_EQ(ierr, stated(grids, "with `N` ≤ 0 it is 0, both with `IERR` ")) << "N " << n;
  }
}

TEST(DocsProseCodes, ScatteredInterpolation) {
  const std::string page = "scattered-interpolation.md";
  // "A value that is not a number is not refused: the set-up returns `IERR` 0".
  {
    const int32_t n = 4;
    const double y[4] = {0, 100, 0, 100}, x[4] = {0, 0, 100, 100}, u[4] = {1, 2, 3, kNaN};
    double usk[7];
    float hmx[16];
    int32_t ierr = -1;
    MQ2IN1(&n, y, x, u, usk, hmx, &ierr);
    EXPECT_EQ(ierr, stated(page, "A value that is not a number is not refused: the set-up returns `IERR` "));
  }
  // "A support point with a coordinate that is not a number leaves the distance matrix without a
  // usable pivot: `IERR` 3."
  {
    const int32_t n = 4;
    const double y[4] = {0, 100, 0, kNaN}, x[4] = {0, 0, 100, 100}, u[4] = {1, 2, 3, 4};
    double usk[7];
    float hmx[16];
    int32_t ierr = -1;
    MQ2IN1(&n, y, x, u, usk, hmx, &ierr);
    EXPECT_EQ(ierr, stated(page, "without a usable pivot: `IERR` "));
  }
  // The build of all points: "With `IERR` 1 the build stops at the insertion that ran out of
  // room"; the structure with topology: "a point within 1.0E-6 of an inserted one gives
  // `IERR` 2".
  palvek_test::HostStructure full({{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 1}}, 4);
  EXPECT_EQ(full.build(), stated(page, "the structure then holds N − `NDUP` points. With `IERR` "));
  // "A coordinate that is not a number is not refused: the build inserts the point and returns
  // `IERR` 0".
  palvek_test::HostStructure odd({{0, 0}, {2, 0}, {0, 2}, {kNaN, 1}}, 30);
  EXPECT_EQ(odd.build(), stated(page, "refused: the build inserts the point and returns `IERR` "));
  palvek_test::TopologyHost twin({{0, 0}, {2, 0}, {1, -1}, {2, 0.5e-6}}, 30);
  ASSERT_EQ(twin.insert_in_order({1, 2, 3}), 0);
  EXPECT_EQ(twin.insert(4), stated(page, "within 1.0E-6 of an inserted one gives `IERR` "));
}

TEST(DocsProseCodes, Geodesy) {
  // "`GEOHA2` given such a latitude or longitude reports `IERR` 2", the others "return outputs
  // that are not numbers, with `IERR` 0".
  const std::string page = "geodesy-and-utilities.md";
  t::define_system(kSystem, 1, 1);
  const double lat = kNaN, lon = 10, lat2 = 50, lon2 = 11;
  double az12 = -1, az21 = -1, s = -1;
  int32_t ierr = -1;
  GEOHA2(&kSystem, &lat, &lon, &lat2, &lon2, &az12, &az21, &s, &ierr);
  EXPECT_EQ(ierr, stated(page, "`GEOHA2` given such a latitude or longitude reports `IERR` "));
  double x = -1, y = -1, z = -1;
  const double h = 0;
  GEGGEZ(&kSystem, &lat, &lon, &h, &x, &y, &z, &ierr);
  EXPECT_EQ(ierr, stated(page, "return outputs that are not numbers, with `IERR` "));
  palvek_test::clear_tm_system(kSystem);
}

TEST(DocsProseCodes, InterpolationSetUps) {
  const std::string page = "scattered-interpolation.md";
  // "the analysis of an adjustment solved before the set-up returns 11".
  {
    const int32_t ityp = 4, np = 0, kpi = 0, kps = 0;
    const double wpk = 0, p = 1;
    int32_t ierr = -1;
    TR2INI(&ityp, &np, &kpi, &kps, &wpk, &ierr);
    const double pts[4][2] = {{0, 0}, {100, 0}, {0, 100}, {60, 70}};
    for (const auto& q : pts) TR2AVA(&q[0], &q[1], &q[0], &q[1], &p, &p, &ierr);
    int32_t status[6], fg, ising;
    double dpk[6], values[6], fpk[6], wpz[6], vtpv, s0;
    TR2LOE(status, dpk, values, fpk, wpz, &vtpv, &s0, &fg, &ierr, &ising);
    ASSERT_EQ(ierr, 0);
    const int32_t n = 4;
    const double y[4] = {0, 100, 0, 100}, x[4] = {0, 0, 100, 100}, u[4] = {0.1, 0.2, 0.15, 0.3};
    double usk[7];
    float hmx[16];
    MQ2IN1(&n, y, x, u, usk, hmx, &ierr);
    ASSERT_EQ(ierr, 0);
    double o[8];
    TR2ANA(&pts[1][0], &pts[1][1], &pts[1][0], &pts[1][1], &p, &p, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7],
           &ierr);
    EXPECT_EQ(ierr, stated(page, "analysis of an adjustment solved before the set-up returns "));
  }
}

TEST(DocsProseCodes, TrendsAndTransformations) {
  const std::string trends = "trends-and-datums.md";
  // "`N` of 0 or less: `IERR` 0, and `TC`, `SD`, `S0` are written as zeros".
  {
    const int32_t n = 0;
    const double y[1] = {0}, u[1] = {0};
    double tc[2] = {5, 5}, sd[2] = {5, 5}, s0 = 5;
    int32_t ierr = -1;
    TRGLOE(&n, y, u, tc, sd, &s0, &ierr);
    EXPECT_EQ(ierr, stated(trends, "`N` of 0 or less: `IERR` "));
    EXPECT_EQ(tc[0], 0.0);
  }
  // "Beyond the bound the fit is refused with 1": a quintic on 100 noisy samples at northings
  // over 5 km, which the page's limits table gives as refused.
  {
    const palvek_test::trend_fits::Samples far = palvek_test::trend_fits::noisy_curve(100, 5.8e6, 5.805e6);
    const int32_t n = static_cast<int32_t>(far.y.size()), m = 6;
    std::vector<double> ugs(6, 5.0), sgs(6, 5.0);
    double s0 = 5;
    int32_t ierr = -1;
    TRPLOE(&n, far.y.data(), far.u.data(), &m, ugs.data(), sgs.data(), &s0, &ierr);
    EXPECT_EQ(ierr, stated(trends, "Beyond the bound the fit is refused with "));
    EXPECT_EQ(ugs[0], 5.0);
  }
  // "of each power of y (polynomial, at most 10 coefficients)": 10 taken, 11 refused.
  {
    const int32_t most = stated(trends, "of each power of y (polynomial, at most ");
    const int32_t n = 12;
    std::vector<double> y(12), u(12), ugs(12), sgs(12);
    for (int k = 0; k < 12; ++k) {
      y[static_cast<size_t>(k)] = (k - 5.5) / 5.5;
      u[static_cast<size_t>(k)] = 1 + y[static_cast<size_t>(k)];
    }
    double s0;
    int32_t ierr = -1;
    for (const int32_t m : {most, most + 1}) {
      TRPLOE(&n, y.data(), u.data(), &m, ugs.data(), sgs.data(), &s0, &ierr);
      EXPECT_EQ(ierr == 0, m <= most) << "M " << m;
      // "`S0` is then √(Σ UST² / (N − M)) and `IERR` 0".
      if (m <= most) {
        EXPECT_EQ(ierr, stated(trends, "(N − M)) and `IERR` "));
      }
    }
  }
  // "not `TRPLOE` refused with 2": M above 10.
  {
    const int32_t n = 12, m = 11;
    std::vector<double> y(12), u(12), ugs(11), sgs(11);
    for (int k = 0; k < 12; ++k) y[static_cast<size_t>(k)] = u[static_cast<size_t>(k)] = k;
    double s0;
    int32_t ierr = -1;
    TRPLOE(&n, y.data(), u.data(), &m, ugs.data(), sgs.data(), &s0, &ierr);
    EXPECT_EQ(ierr, stated(trends, "not `TRPLOE` refused with "));
    EXPECT_EQ(ierr, stated("transformations.md", "(not a `TRPLOE` refused with `IERR` "));
  }
  // "A coordinate that is not a number is not refused: the point is added with `IERR` 0".
  {
    const int32_t ityp = 4, np = 0, kpi = 0, kps = 0;
    const double wpk = 0, x = kNaN, y = 0, p = 1;
    int32_t ierr = -1;
    TR2INI(&ityp, &np, &kpi, &kps, &wpk, &ierr);
    ASSERT_EQ(ierr, 0);
    TR2AVA(&x, &y, &y, &y, &p, &p, &ierr);
    EXPECT_EQ(ierr, stated("transformations.md", "the point is added with `IERR` "));
    // "and the next `TR2LOE` returns parameters that are not numbers, with `IERR` 0".
    for (const double k : {1.0, 2.0, 3.0}) {
      const double xs = 10 * k, ys = 7 * k * k;
      TR2AVA(&xs, &ys, &xs, &ys, &p, &p, &ierr);
      ASSERT_EQ(ierr, 0);
    }
    int32_t status[6], fg, ising;
    double dpk[6], values[6], fpk[6], wpz[6], vtpv, s0;
    TR2LOE(status, dpk, values, fpk, wpz, &vtpv, &s0, &fg, &ierr, &ising);
    EXPECT_EQ(ierr, stated("transformations.md", "returns parameters that are not numbers, with `IERR` "));
    EXPECT_TRUE(std::isnan(values[0]));
  }
}

}  // namespace
