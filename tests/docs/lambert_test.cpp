// docs/lambert.md against the library: the built-in grids, their cone constants and apexes,
// the points with their convergence and scale, and the code tables.
#include "support/lambert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "docs/projection_pages.h"
#include "palvek.h"
#include "page_numbers.h"
#include "support/doc_pages.h"
#include "support/degrees.h"

namespace {

namespace d = palvek_test::docs;
namespace t = palvek_test::lambert;
namespace lac = palvek::lambert;

constexpr int32_t kNr = 10;      // the system the tests define
constexpr int32_t kScratch = 9;  // a second one, for comparisons
using palvek_test::kRho;

const d::Page& page() { return d::shared_page("lambert.md"); }

// Lambert system NR uses ellipsoid record NR + 9.
int32_t record_of(int32_t nr) { return nr + 9; }

int32_t iproj(const d::Page::Row& r) { return d::integer(r["IPROJ"]); }

// The row of built-in grid CODE in the table of grids.
d::Page::Row grid(int32_t code) {
  for (const d::Page::Row& r : page().rows("lambert-grids")) {
    if (iproj(r) == code) return r;
  }
  throw std::runtime_error("no grid " + std::to_string(code));
}

TEST(DocsLambertGrids, EveryCodeIsListedOnce) {
  std::vector<int32_t> codes;
  for (const d::Page::Row& r : page().rows("lambert-grids")) codes.push_back(iproj(r));
  // "with projection code IPROJ 1 to 8": the range the prose states, every code once, in order.
  const std::vector<std::string> w = page().words_after("with projection code IPROJ ");
  ASSERT_GE(w.size(), 3u);
  ASSERT_EQ(w[1], "to");
  const int32_t first = d::integer(w[0]), last = d::integer(w[2]);
  std::vector<int32_t> range;
  for (int32_t c = first; c <= last; ++c) range.push_back(c);
  EXPECT_EQ(codes, range);
  // A code beyond the range is no grid.
  EXPECT_EQ(t::define_builtin(kNr, last + 1), 3);
  EXPECT_EQ(t::define_builtin(kNr, first - 1), 3);
}

TEST(DocsLambertGrids, EachOriginIsItsFalseOriginAndBack) {
  for (const d::Page::Row& r : page().rows("lambert-grids")) {
    SCOPED_TRACE(r["grid"]);
    ASSERT_EQ(t::define_builtin(kNr, iproj(r)), 0);  // arguments 3 to 16 passed as null
    EXPECT_EQ(ISTSYSLAC(&kNr), 0);
    const double phi0 = d::number(r["latitude of origin"]), lam0 = d::number(r["central meridian"]);
    const t::Result g = t::to_grid(kNr, phi0, lam0);
    EXPECT_EQ(g.ierr, 0);
    EXPECT_NEAR(g.x, d::number(r["false easting"]), 1e-4);
    EXPECT_NEAR(g.y, d::number(r["false northing"]), 1e-4);
    const t::Result back = t::to_geographic(kNr, d::number(r["false easting"]), d::number(r["false northing"]));
    EXPECT_EQ(back.ierr, 0);
    EXPECT_NEAR(back.x, phi0, 1e-9);
    EXPECT_NEAR(back.y, lam0, 1e-9);
  }
}

// Two standard parallels: the scale is 1 on both, whatever the longitude, and below 1 between
// them. One: the parallel is the latitude of origin, with scale k0 there, the least scale of
// the grid.
TEST(DocsLambertGrids, ScaleIsOneOnTheStandardParallelsOrK0OnTheOne) {
  for (const d::Page::Row& r : page().rows("lambert-grids")) {
    SCOPED_TRACE(r["grid"]);
    ASSERT_EQ(t::define_builtin(kNr, iproj(r)), 0);
    const double lam0 = d::number(r["central meridian"]);
    auto scale_at = [&](double phi, double lam) {
      const t::Result g = t::to_grid(kNr, phi, lam);
      const t::Result m = t::convergence_and_scale(kNr, g.x, g.y);
      EXPECT_EQ(m.ierr, 0);
      return m.y;
    };
    const double p1 = d::number(r["parallel 1"]);
    if (d::given(r["parallel 2"])) {
      EXPECT_FALSE(d::given(r["k0"]));
      const double p2 = d::number(r["parallel 2"]);
      for (double lam : {lam0, lam0 + 3}) {
        EXPECT_NEAR(scale_at(p1, lam), 1.0, 1e-12);
        EXPECT_NEAR(scale_at(p2, lam), 1.0, 1e-12);
      }
      EXPECT_LT(scale_at((p1 + p2) / 2, lam0), 1.0);
    } else {
      EXPECT_EQ(r["parallel 1"], r["latitude of origin"]);
      const double k0 = d::number(r["k0"]);
      EXPECT_NEAR(scale_at(p1, lam0), k0, 1e-12);
      EXPECT_NEAR(scale_at(p1, lam0 - 2), k0, 1e-12);
      EXPECT_GT(scale_at(p1 + 1, lam0), k0);
      EXPECT_GT(scale_at(p1 - 1, lam0), k0);
    }
  }
}

TEST(DocsLambertGrids, EllipsoidIsTheNamedOne) {
  for (const d::Page::Row& r : page().rows("lambert-grids")) {
    SCOPED_TRACE(r["grid"]);
    ASSERT_EQ(t::define_builtin(kNr, iproj(r)), 0);
    t::UserCone same_code;
    same_code.iell = d::named_ellipsoid(r["ellipsoid"]).code;
    ASSERT_EQ(t::define_user(kScratch, same_code), 0);
    d::expect_named_ellipsoid(record_of(kNr), r["ellipsoid"], record_of(kScratch));
  }
}

TEST(DocsLambertGrids, SexagesimalAnglesAreTheDegreesOfTheGrids) {
  for (const d::Page::Row& r : page().rows("lambert-angles")) {
    SCOPED_TRACE(r["angle"]);
    EXPECT_TRUE(d::agrees(d::sexagesimal(r["sexagesimal"]), r["degrees"]));
    bool in_grids = false;
    for (const auto& row : page().table("lambert-grids")) {
      for (const std::string& cell : row) in_grids = in_grids || cell == r["degrees"];
    }
    EXPECT_TRUE(in_grids) << r["degrees"] << " is no value of the grids";
  }
}

// n is the convergence one degree east of the central meridian; the apex is the image of the
// pole, and the inverse of the apex is the pole.
TEST(DocsLambertGrids, ConeConstantAndApex) {
  for (const d::Page::Row& r : page().rows("lambert-cones")) {
    const d::Page::Row g = grid(iproj(r));
    SCOPED_TRACE(g["grid"]);
    ASSERT_EQ(t::define_builtin(kNr, iproj(r)), 0);
    const double lam0 = d::number(g["central meridian"]);
    for (double phi : {d::number(g["latitude of origin"]), 40.0, 60.0}) {
      const t::Result p = t::to_grid(kNr, phi, lam0 + 1);
      const t::Result m = t::convergence_and_scale(kNr, p.x, p.y);
      EXPECT_TRUE(d::agrees(m.x, r["cone constant n"])) << m.x;
    }
    // The cone constant from the grid's parallels and the ellipsoid's published axes, by the
    // closed forms: sin(phi0) on one parallel, ln(m1/m2)/ln(t1/t2) on two, with
    // m = cos(phi)/sqrt(1 - e^2 sin^2(phi)) and t = tan(pi/4 - phi/2)/((1 - e sin)/(1 + e sin))^(e/2).
    const d::PublishedAxes axes = d::published_axes(d::named_ellipsoid(g["ellipsoid"]).name);
    const double e = std::sqrt(1 - axes.b * axes.b / (axes.a * axes.a));
    auto m_of = [&](double deg) {
      const double f = deg / kRho;
      return std::cos(f) / std::sqrt(1 - e * e * std::sin(f) * std::sin(f));
    };
    auto t_of = [&](double deg) {
      const double f = deg / kRho, es = e * std::sin(f);
      return std::tan(M_PI / 4 - f / 2) / std::pow((1 - es) / (1 + es), e / 2);
    };
    double n = 0;
    if (d::given(g["parallel 2"])) {
      const double p1 = d::number(g["parallel 1"]), p2 = d::number(g["parallel 2"]);
      n = std::log(m_of(p1) / m_of(p2)) / std::log(t_of(p1) / t_of(p2));
    } else {
      n = std::sin(d::number(g["parallel 1"]) / kRho);
    }
    EXPECT_TRUE(d::agrees(n, r["cone constant n"])) << "from the axes: " << n;
    const t::Result apex = t::to_grid(kNr, 90, lam0);
    EXPECT_NEAR(apex.x, d::number(r["apex easting"]), 1e-4);
    EXPECT_TRUE(d::agrees(apex.y, r["apex northing"])) << apex.y;
    // The pole is the apex from every longitude, and its scale that of the apex of a cone.
    for (double dlam : {90.0, 180.0, -45.0}) {
      SCOPED_TRACE(dlam);
      const t::Result other = t::to_grid(kNr, 90, lam0 + dlam);
      EXPECT_EQ(other.ierr, 0);
      EXPECT_EQ(other.x, apex.x);
      EXPECT_EQ(other.y, apex.y);
    }
    EXPECT_EQ(t::convergence_and_scale(kNr, apex.x, apex.y).y, HUGE_VAL);
    const t::Result pole = t::to_geographic(kNr, d::number(r["apex easting"]), apex.y);
    EXPECT_NEAR(pole.x, 90, 1e-9);
    EXPECT_NEAR(pole.y, lam0, 1e-9);
  }
}

// The Belgian grid written with its origin at the pole: false northing = the apex northing of
// the page; with the millimetre values in common use it stays within 2 mm.
TEST(DocsLambertGrids, BelgianGridWithItsOriginAtThePole) {
  const d::Page::Row g = grid(2);
  std::string apex_northing;
  for (const d::Page::Row& r : page().rows("lambert-cones")) {
    if (iproj(r) == 2) apex_northing = r["apex northing"];
  }
  struct Case {
    const char* name;
    double fe, fn, tolerance;
  };
  // "(false easting 150000.013, false northing 5400088.438) give coordinates within 2 mm of
  // these": the values and the bound as the prose states them.
  const std::vector<std::string> w = page().words_after("round those values to the millimetre (false easting ");
  ASSERT_GE(w.size(), 9u);
  ASSERT_EQ(w[1] + " " + w[2], "false northing");
  ASSERT_EQ(w[6] + " " + w[8], "within mm");
  const double fe = d::number(w[0].substr(0, w[0].find(','))), fn = d::number(w[3].substr(0, w[3].find(')')));
  const std::vector<Case> cases = {
      {"the apex of the page", d::number(g["false easting"]), d::number(apex_northing), 1e-3},
      {"rounded to the millimetre", fe, fn, d::number(w[7]) / 1000},
  };
  t::UserCone pole;
  pole.iell = d::named_ellipsoid(g["ellipsoid"]).code;
  pole.par[0] = d::number(g["parallel 1"]);
  pole.par[1] = d::number(g["parallel 2"]);
  pole.lam0 = d::number(g["central meridian"]);
  pole.phi0 = 90;
  ASSERT_EQ(t::define_builtin(kNr, 2), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pole.fe = c.fe;
    pole.fn = c.fn;
    ASSERT_EQ(t::define_user(kScratch, pole), 0);
    for (const auto& [phi, lam] : {std::pair{d::number(g["latitude of origin"]), d::number(g["central meridian"])},
                                   std::pair{49.5, 2.5}, std::pair{51.5, 6.4}}) {
      const t::Result a = t::to_grid(kNr, phi, lam), b = t::to_grid(kScratch, phi, lam);
      EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), c.tolerance) << phi << " " << lam;
    }
  }
}

TEST(DocsLambertPoints, GridCoordinatesConvergenceAndScale) {
  for (const d::Page::Row& r : page().rows("lambert-points")) {
    const d::Page::Row g = grid(iproj(r));
    const double phi = d::number(r["latitude"]), lam = d::number(r["longitude"]);
    SCOPED_TRACE(g["grid"] + " " + r["latitude"] + " " + r["longitude"]);
    ASSERT_EQ(t::define_builtin(kNr, iproj(r)), 0);
    const t::Result p = t::to_grid(kNr, phi, lam);
    ASSERT_EQ(p.ierr, 0);
    EXPECT_TRUE(d::agrees(p.x, r["easting"])) << p.x;
    EXPECT_TRUE(d::agrees(p.y, r["northing"])) << p.y;
    const t::Result m = t::convergence_and_scale(kNr, p.x, p.y);
    ASSERT_EQ(m.ierr, 0);
    EXPECT_TRUE(d::agrees(m.x, r["γ"])) << m.x;
    EXPECT_TRUE(d::agrees(m.y, r["k"])) << m.y;
    // gamma is n (lam - lam0), and it is the direction of the meridian on the grid.
    double n = 0;
    for (const d::Page::Row& c : page().rows("lambert-cones")) {
      if (iproj(c) == iproj(r)) n = d::number(c["cone constant n"]);
    }
    EXPECT_NEAR(m.x, n * (lam - d::number(g["central meridian"])),
                1e-9 * std::fabs(lam - d::number(g["central meridian"])) + 1e-12);
    EXPECT_NEAR(m.x, palvek_test::grid_convergence(GEGLAC, kNr, phi, lam), 1e-7);
    const d::PublishedAxes axes = d::published_axes(d::named_ellipsoid(g["ellipsoid"]).name);
    EXPECT_NEAR(m.y, d::scale_along_parallel(GEGLAC, kNr, phi, lam, axes), 1e-8);
  }
}

// A southern cone, Lambert-93 mirrored about the equator: the same grid distances, the
// convergence with the opposite sign, still the direction of the meridian on the grid.
TEST(DocsLambertPoints, SouthernConeHasTheOppositeConvergence) {
  const d::Page::Row g = grid(8);
  t::UserCone south;
  south.iell = d::named_ellipsoid(g["ellipsoid"]).code;
  south.par[0] = -d::number(g["parallel 1"]);
  south.par[1] = -d::number(g["parallel 2"]);
  south.phi0 = -d::number(g["latitude of origin"]);
  south.lam0 = d::number(g["central meridian"]);
  south.fe = d::number(g["false easting"]);
  south.fn = d::number(g["false northing"]);
  ASSERT_EQ(t::define_builtin(kNr, 8), 0);
  ASSERT_EQ(t::define_user(kScratch, south), 0);
  for (const auto& [phi, lam] : {std::pair{51.0, 9.0}, std::pair{43.0, -4.0}}) {
    SCOPED_TRACE(testing::Message() << phi << " " << lam);
    const t::Result pn = t::to_grid(kNr, phi, lam), ps = t::to_grid(kScratch, -phi, lam);
    ASSERT_EQ(ps.ierr, 0);
    EXPECT_NEAR(ps.x - south.fe, pn.x - south.fe, 1e-6);
    EXPECT_NEAR(ps.y - south.fn, -(pn.y - south.fn), 1e-6);
    const t::Result mn = t::convergence_and_scale(kNr, pn.x, pn.y), ms = t::convergence_and_scale(kScratch, ps.x, ps.y);
    EXPECT_NEAR(ms.x, -mn.x, 1e-12);
    EXPECT_NEAR(ms.y, mn.y, 1e-12);
    EXPECT_NEAR(ms.x, palvek_test::grid_convergence(GEGLAC, kScratch, -phi, lam), 1e-7);
    const t::Result back = t::to_geographic(kScratch, ps.x, ps.y);
    EXPECT_NEAR(back.x, -phi, 1e-9);
    EXPECT_NEAR(back.y, lam, 1e-9);
  }
}

// The statements of the page about cones at their limits, each with the page's example.
TEST(DocsLambertLimits, PairWithin1e10IsTheOneParallelSystemOfPhi0AndK0) {
  t::UserCone pair;  // parallels 45 and 45 + 1e-11, PHI0 50
  pair.par[0] = 45;
  pair.par[1] = 45 + 1e-11;
  pair.phi0 = 50;
  pair.k0 = 0;
  ASSERT_EQ(t::define_user(kNr, pair), 0);
  const t::Result at_50 = t::to_grid(kNr, 50, pair.lam0 + 1);
  const t::Result m = t::convergence_and_scale(kNr, at_50.x, at_50.y);
  EXPECT_NEAR(m.x, std::sin(50 / kRho), 1e-15);  // the cone touching 50
  EXPECT_NEAR(m.y, 1, 1e-12);                    // with scale 1 there (K0 = 0 means 1)
  // PHI0 equal to the parallel and K0 = 1 give the cone touching it, which a pair 1e-9 apart
  // approaches.
  pair.phi0 = 45;
  pair.k0 = 1;
  ASSERT_EQ(t::define_user(kNr, pair), 0);
  const double touching_n = lac::lambert_projection(kNr).n;
  pair.par[1] = 45 + 1e-9;
  ASSERT_EQ(t::define_user(kNr, pair), 0);
  EXPECT_NEAR(lac::lambert_projection(kNr).n, touching_n, 1e-9 / kRho);
}

TEST(DocsLambertLimits, ConvergenceWrapsBeyond180OverN) {
  t::UserCone u;  // 30 and 40: n = 0.574
  ASSERT_EQ(t::define_user(kNr, u), 0);
  EXPECT_NEAR(lac::lambert_projection(kNr).n, 0.574, 5e-4);
  const t::Result p = t::to_grid(kNr, 50, u.lam0 + 320);
  const t::Result m = t::convergence_and_scale(kNr, p.x, p.y);
  EXPECT_NEAR(m.x, -176.2, 0.05);
  EXPECT_NEAR(m.x, lac::lambert_projection(kNr).n * 320 - 360, 1e-9);
}

TEST(DocsLambertLimits, ScaleAtAndNearTheApex) {
  ASSERT_EQ(t::define_builtin(kNr, 8), 0);  // Lambert-93
  const lac::LambertProjection& p = lac::lambert_projection(kNr);
  EXPECT_EQ(t::convergence_and_scale(kNr, p.Xs, p.Ys).y, HUGE_VAL);
  EXPECT_EQ(t::convergence_and_scale(kNr, p.Xs, p.Ys - 1e-5).y, HUGE_VAL);  // a hundredth of a millimetre
  EXPECT_NEAR(t::convergence_and_scale(kNr, p.Xs, p.Ys - 1e-4).y, 11000, 500);
  // A polar plane: K0 at the apex, within 1e-9 of it 1 m away and 1e-6 1 mm away, and the
  // cone on 89.99999 agrees to 1e-6.
  for (double pole : {90.0, -90.0}) {
    SCOPED_TRACE(pole);
    t::UserCone plane;
    plane.parallels = 1;
    plane.phi0 = pole;
    plane.k0 = 0.994;
    ASSERT_EQ(t::define_user(kNr, plane), 0);
    const lac::LambertProjection& q = lac::lambert_projection(kNr);
    EXPECT_EQ(q.n, pole / 90);
    EXPECT_EQ(q.Xs, plane.fe);
    EXPECT_EQ(q.Ys, plane.fn);
    const double toward = -q.n;
    EXPECT_NEAR(t::convergence_and_scale(kNr, q.Xs, q.Ys).y, 0.994, 1e-15);
    EXPECT_NEAR(t::convergence_and_scale(kNr, q.Xs, q.Ys + toward).y, 0.994, 1e-9);
    EXPECT_NEAR(t::convergence_and_scale(kNr, q.Xs, q.Ys + toward * 1e-3).y, 0.994, 1e-6);
    const t::Result on_plane = t::to_grid(kNr, pole * 0.9, plane.lam0 + 20);
    const double k_plane = t::convergence_and_scale(kNr, on_plane.x, on_plane.y).y;
    plane.phi0 = pole / 90 * 89.99999;
    ASSERT_EQ(t::define_user(kNr, plane), 0);
    const t::Result on_cone = t::to_grid(kNr, pole * 0.9, plane.lam0 + 20);
    EXPECT_NEAR(t::convergence_and_scale(kNr, on_cone.x, on_cone.y).y, k_plane, 1e-6);
  }
}

// The codes of each routine, provoked through the exported routines.
t::UserCone windowed() {
  t::UserCone u;  // two parallels 30 and 40 about 10 E, origin 35 N at 500 000 / 1 000 000
  u.emin = 400000;
  u.emax = 600000;
  u.nmin = 900000;
  u.nmax = 1100000;
  return u;
}

TEST(DocsLambertCodes, DefinitionCodes) {
  ASSERT_EQ(t::define_builtin(kNr, 8), 0);  // a definition that the refused ones leave as it is
  auto refused = [](const char* name, const char* row, auto define) {
    return d::refused(name, row, t::snapshot, define);
  };
  t::UserCone bad_ellipsoid, equator, symmetric, no_axes;
  bad_ellipsoid.iell = 7;
  equator.parallels = 1;
  equator.phi0 = 0;
  symmetric.par[0] = -30;
  symmetric.par[1] = 30;
  no_axes.iell = -1;
  std::vector<d::Provoked> calls;
  calls.push_back(refused("NR 0", "NR outside", [] { return t::define_builtin(0, 8); }));
  calls.push_back(refused("NR 11 and IPROJ 9", "NR outside", [] { return t::define_builtin(11, 9); }));
  calls.push_back(refused("IPROJ 9", "IPROJ neither", [] { return t::define_builtin(kNr, 9); }));
  calls.push_back(
      refused("IPROJ 0 and IELL 7", "IPROJ neither", [&] { return t::define_user(kNr, bad_ellipsoid, 0); }));
  calls.push_back(refused("IELL 7", "IELL neither", [&] { return t::define_user(kNr, bad_ellipsoid); }));
  calls.push_back(
      refused("one parallel on the equator", "no finite constants", [&] { return t::define_user(kNr, equator); }));
  calls.push_back(refused("parallels symmetric about the equator", "no finite constants",
                          [&] { return t::define_user(kNr, symmetric); }));
  calls.push_back(refused("axes 0 and 0", "no finite constants", [&] { return t::define_user(kNr, no_axes); }));
  d::expect_code_table(page(), "lambert-defsyslac-codes", calls);
  EXPECT_EQ(calls[1].ierr, 1);  // NR is tested first
  EXPECT_EQ(calls[3].ierr, 3);  // the projection code before the ellipsoid code
}

// A conversion call and what it wrote of its two outputs.
TEST(DocsLambertCodes, ConversionCodes) {
  t::clear_system(kScratch);
  ASSERT_EQ(ISTSYSLAC(&kScratch), 1);
  for (int32_t outside : {0, 11}) EXPECT_EQ(ISTSYSLAC(&outside), 1);
  ASSERT_EQ(t::define_user(kNr, windowed()), 0);
  // Inside the window: the origin; outside: 2 degrees west of it, 160 km from it.
  const double fe = windowed().fe, fn = windowed().fn;
  d::expect_code_table(
      page(), "lambert-geglac-codes",
      {d::provoke("not defined", "not defined", GEGLAC, kScratch, 35, 10),
       d::provoke("NR 11", "not defined", GEGLAC, 11, 35, 10), d::provoke("inside", "", GEGLAC, kNr, 35, 10),
       d::provoke("outside the window", "outside the system's window", GEGLAC, kNr, 35, 8),
       d::provoke("pole opposite the apex", "pole opposite the apex", GEGLAC, kNr, -90, 10)});
  d::expect_code_table(
      page(), "lambert-lacgeg-codes",
      {d::provoke("not defined", "not defined", LACGEG, kScratch, fe, fn),
       d::provoke("NR 0", "not defined", LACGEG, 0, fe, fn), d::provoke("inside", "", LACGEG, kNr, fe, fn),
       d::provoke("outside the window", "outside the system's window", LACGEG, kNr, fe + 100000.5, fn)});
  d::expect_code_table(
      page(), "lambert-lacmem-codes",
      {d::provoke("not defined", "not defined", LACMEM, kScratch, fe, fn),
       d::provoke("inside", "", LACMEM, kNr, fe, fn - 100000),
       d::provoke("outside the window", "outside the system's window", LACMEM, kNr, fe, fn - 100000.5)});
  // The same codes as the prose states them.
  EXPECT_EQ(d::provoke("not defined", "", LACGEG, kScratch, fe, fn).ierr,
            d::integer_after(page(), "The conversions below answer IERR "));
  EXPECT_EQ(d::provoke("outside the window", "", LACGEG, kNr, fe + 100000.5, fn).ierr,
            d::integer_after(page(), "the coordinates they are given (IERR "));
}

}  // namespace
