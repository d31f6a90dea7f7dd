// docs/stereographic.md against the library: the built-in grid, its points and window, the
// scale the page states, and the code tables.
#include "support/stereographic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "docs/projection_pages.h"
#include "palvek.h"
#include "page_numbers.h"
#include "support/doc_pages.h"
#include "support/degrees.h"

namespace {

namespace d = palvek_test::docs;
namespace t = palvek_test::stereographic;

constexpr int32_t kNr = 10;      // the system the tests define
constexpr int32_t kScratch = 9;  // a second one, for comparisons

const d::Page& page() { return d::shared_page("stereographic.md"); }

// Stereographic system NR uses ellipsoid record NR + 29.
int32_t record_of(int32_t nr) { return nr + 29; }

d::Page::Row the_grid() {
  const std::vector<d::Page::Row> rows = page().rows("stereographic-grid");
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(d::number(rows.at(0)["IPROJ"]), 1);
  return rows.at(0);
}

// "−200000 .. 500000"
struct Bounds {
  double low, high;
};
Bounds bounds(const std::string& cell) {
  const size_t dots = cell.find("..");
  return {d::number(cell.substr(0, dots)), d::number(cell.substr(dots + 2))};
}

// The grid's parameters as a host's definition of its own.
t::UserOrigin as_user_parameters(const d::Page::Row& g) {
  t::UserOrigin u;
  u.iell = d::named_ellipsoid(g["ellipsoid"]).code;
  const std::string dms = g["origin, sexagesimal"];
  const size_t comma = dms.find(", ");
  u.phi0 = d::sexagesimal(dms.substr(0, comma));
  u.lam0 = d::sexagesimal(dms.substr(comma + 2));
  u.fe = d::number(g["false easting"]);
  u.fn = d::number(g["false northing"]);
  u.k0 = d::number(g["k0"]);
  return u;
}

TEST(DocsStereographicGrid, OriginIsTheFalseOriginAndBack) {
  const d::Page::Row g = the_grid();
  ASSERT_EQ(t::define_builtin(kNr), 0);  // arguments 3 to 14 passed as null
  EXPECT_EQ(ISTSYSNLS(&kNr), 0);
  const double fe = d::number(g["false easting"]), fn = d::number(g["false northing"]);
  const t::Result p = t::to_grid(kNr, d::number(g["origin latitude"]), d::number(g["origin longitude"]));
  EXPECT_EQ(p.ierr, 0);
  EXPECT_NEAR(p.x, fe, 1e-4);
  EXPECT_NEAR(p.y, fn, 1e-4);
  const t::Result back = t::to_geographic(kNr, fe, fn);
  EXPECT_EQ(back.ierr, 0);
  EXPECT_TRUE(d::agrees(back.x, g["origin latitude"])) << back.x;
  EXPECT_TRUE(d::agrees(back.y, g["origin longitude"])) << back.y;
  // The decimal degrees are those of the sexagesimal origin.
  const t::UserOrigin u = as_user_parameters(g);
  EXPECT_TRUE(d::agrees(u.phi0, g["origin latitude"]));
  EXPECT_TRUE(d::agrees(u.lam0, g["origin longitude"]));
}

// Conformal with scale k0 at the origin: the scale along the parallel through the origin,
// from the grid itself, is k0 there.
TEST(DocsStereographicGrid, ScaleAtTheOriginIsK0) {
  const d::Page::Row g = the_grid();
  ASSERT_EQ(t::define_builtin(kNr), 0);
  const d::PublishedAxes axes = d::published_axes(d::named_ellipsoid(g["ellipsoid"]).name);
  const double k =
      d::scale_along_parallel(GEGNLS, kNr, d::number(g["origin latitude"]), d::number(g["origin longitude"]), axes);
  EXPECT_NEAR(k, d::number(g["k0"]), 1e-9);
}

TEST(DocsStereographicGrid, EllipsoidIsTheNamedOne) {
  const d::Page::Row g = the_grid();
  ASSERT_EQ(t::define_builtin(kNr), 0);
  t::UserOrigin same_code;
  same_code.iell = d::named_ellipsoid(g["ellipsoid"]).code;
  ASSERT_EQ(t::define_user(kScratch, same_code), 0);
  d::expect_named_ellipsoid(record_of(kNr), g["ellipsoid"], record_of(kScratch));
}

// Each bound lies inside; half a metre beyond it NLSGEG refuses with nothing written, and
// GEGNLS returns a point beyond it with 8.
TEST(DocsStereographicGrid, Window) {
  const d::Page::Row g = the_grid();
  ASSERT_EQ(t::define_builtin(kNr), 0);
  const Bounds e = bounds(g["easting window"]), n = bounds(g["northing window"]);
  const double fe = d::number(g["false easting"]), fn = d::number(g["false northing"]);
  struct Case {
    const char* name;
    double e, n, beyond_e, beyond_n;
  };
  const std::vector<Case> cases = {
      {"lowest easting", e.low, fn, -0.5, 0},
      {"highest easting", e.high, fn, 0.5, 0},
      {"lowest northing", fe, n.low, 0, -0.5},
      {"highest northing", fe, n.high, 0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const t::Result on = t::to_geographic(kNr, c.e, c.n);
    ASSERT_EQ(on.ierr, 0);
    const t::Result beyond = t::to_geographic(kNr, c.e + c.beyond_e, c.n + c.beyond_n);
    EXPECT_EQ(beyond.ierr, d::integer_after(page(), "a point whose easting or northing lies outside it gives IERR "));
    EXPECT_EQ(beyond.x, t::kUntouched);
    EXPECT_EQ(beyond.y, t::kUntouched);
    // GEGNLS: a centimetre inside the bound passes; a few metres beyond it gives 8 with the
    // point written.
    const t::Result inside = t::to_geographic(kNr, c.e - c.beyond_e / 50, c.n - c.beyond_n / 50);
    ASSERT_EQ(inside.ierr, 0);
    EXPECT_EQ(t::to_grid(kNr, inside.x, inside.y).ierr, 0);
    const double dphi = c.beyond_n * 1e-4, dlam = c.beyond_e * 1e-4;
    const t::Result out = t::to_grid(kNr, on.x + dphi, on.y + dlam);
    EXPECT_EQ(out.ierr, 8);
    EXPECT_NE(out.x, t::kUntouched);
  }
}

// The points of the page, both ways; the host's own definition with the grid's parameters (as
// in the page's fragment) gives the same grid; the scale grows with the distance d from the
// origin as the page says, k0 (1 + d^2 / (4 R0^2)) with R0 the Gaussian mean radius there.
TEST(DocsStereographicPoints, BothWays) {
  const d::Page::Row g = the_grid();
  ASSERT_EQ(t::define_builtin(kNr), 0);
  ASSERT_EQ(t::define_user(kScratch, as_user_parameters(g)), 0);
  const d::PublishedAxes axes = d::published_axes(d::named_ellipsoid(g["ellipsoid"]).name);
  int32_t nell = record_of(kNr);
  double phi0_rad = d::number(g["origin latitude"]) / palvek_test::kRho, eta2, m, n, R0;
  ELLRAD(&nell, &phi0_rad, &eta2, &m, &n, &R0);
  for (const d::Page::Row& r : page().rows("stereographic-points")) {
    const double phi = d::number(r["latitude"]), lam = d::number(r["longitude"]);
    SCOPED_TRACE(r["latitude"] + " " + r["longitude"]);
    const t::Result p = t::to_grid(kNr, phi, lam);
    ASSERT_EQ(p.ierr, 0);
    EXPECT_TRUE(d::agrees(p.x, r["easting"])) << p.x;
    EXPECT_TRUE(d::agrees(p.y, r["northing"])) << p.y;
    const t::Result back = t::to_geographic(kNr, d::number(r["easting"]), d::number(r["northing"]));
    EXPECT_NEAR(back.x, phi, 1e-8);
    EXPECT_NEAR(back.y, lam, 1e-8);
    const t::Result own = t::to_grid(kScratch, phi, lam);
    EXPECT_NEAR(own.x, p.x, 1e-6);
    EXPECT_NEAR(own.y, p.y, 1e-6);
    const double dist = std::hypot(p.x - d::number(g["false easting"]), p.y - d::number(g["false northing"]));
    const double k = d::scale_along_parallel(GEGNLS, kNr, phi, lam, axes);
    EXPECT_NEAR(k, d::number(g["k0"]) * (1 + dist * dist / (4 * R0 * R0)), 2e-7);
  }
}

// The points of origins at the poles, both ways.
TEST(DocsStereographicPolar, PointsOfPolarOrigins) {
  const std::vector<d::Page::Row> rows = page().rows("stereographic-polar");
  ASSERT_FALSE(rows.empty());
  for (const d::Page::Row& r : rows) {
    t::UserOrigin u;
    u.iell = d::named_ellipsoid(r["ellipsoid"]).code;
    u.phi0 = d::number(r["PHI0"]);
    u.lam0 = d::number(r["L0"]);
    u.k0 = d::number(r["K0"]);
    u.fe = d::number(r["FE"]);
    u.fn = d::number(r["FN"]);
    const double phi = d::number(r["latitude"]), lam = d::number(r["longitude"]);
    SCOPED_TRACE(r["PHI0"] + " " + r["latitude"] + " " + r["longitude"]);
    ASSERT_EQ(t::define_user(kNr, u), 0);
    const t::Result p = t::to_grid(kNr, phi, lam);
    ASSERT_EQ(p.ierr, 0);
    EXPECT_TRUE(d::agrees(p.x, r["easting"])) << p.x;
    EXPECT_TRUE(d::agrees(p.y, r["northing"])) << p.y;
    const t::Result back = t::to_geographic(kNr, p.x, p.y);
    ASSERT_EQ(back.ierr, 0);
    EXPECT_NEAR(back.x, phi, 1e-9);
    if (std::fabs(phi) != 90) {
      EXPECT_NEAR(back.y, lam, 1e-9);
    }
  }
}

TEST(DocsStereographicCodes, DefinitionCodes) {
  ASSERT_EQ(t::define_builtin(kNr), 0);  // a definition that the refused ones leave as it is
  auto refused = [](const char* name, const char* row, auto define) {
    return d::refused(name, row, t::snapshot, define);
  };
  t::UserOrigin bad_ellipsoid, no_scale, negative_scale, nan_scale;
  bad_ellipsoid.iell = 7;
  no_scale.k0 = 0;
  negative_scale.k0 = -1;
  nan_scale.k0 = std::numeric_limits<double>::quiet_NaN();
  std::vector<d::Provoked> calls;
  calls.push_back(refused("NR 0", "NR outside", [] { return t::define_builtin(0); }));
  calls.push_back(refused("NR 11 and IPROJ 2", "NR outside", [] { return t::define_builtin(11, 2); }));
  calls.push_back(refused("IPROJ 2", "IPROJ neither", [] { return t::define_builtin(kNr, 2); }));
  calls.push_back(
      refused("IPROJ 0 and IELL 7", "IPROJ neither", [&] { return t::define_user(kNr, bad_ellipsoid, 0); }));
  calls.push_back(refused("IELL 7", "IELL neither", [&] { return t::define_user(kNr, bad_ellipsoid); }));
  calls.push_back(refused("K0 0", "K0 not greater", [&] { return t::define_user(kNr, no_scale); }));
  calls.push_back(refused("K0 -1", "K0 not greater", [&] { return t::define_user(kNr, negative_scale); }));
  calls.push_back(refused("K0 not a number", "K0 not greater", [&] { return t::define_user(kNr, nan_scale); }));
  t::UserOrigin beyond_pole, prolate, no_axes, infinite_fe;
  beyond_pole.phi0 = -90.001;
  prolate.iell = no_axes.iell = -1;
  prolate.a = 6356752;
  prolate.b = 6378137;
  infinite_fe.fe = std::numeric_limits<double>::infinity();
  for (const auto& [name, u] : {std::pair{"PHI0 -90.001", beyond_pole}, std::pair{"B longer than A", prolate},
                                std::pair{"axes 0", no_axes}, std::pair{"FE infinite", infinite_fe}}) {
    calls.push_back(refused(name, "no system can be computed", [&u = u] { return t::define_user(kNr, u); }));
  }
  d::expect_code_table(page(), "stereographic-defsysnls-codes", calls);
  EXPECT_EQ(calls[1].ierr, 1);  // NR is tested first
  EXPECT_EQ(calls[3].ierr, 3);  // the projection code before the ellipsoid code
}

TEST(DocsStereographicCodes, ConversionCodes) {
  t::clear_system(kScratch);
  ASSERT_EQ(ISTSYSNLS(&kScratch), 1);
  for (int32_t outside : {0, 11}) EXPECT_EQ(ISTSYSNLS(&outside), 1);
  ASSERT_EQ(t::define_builtin(kNr), 0);
  d::expect_code_table(
      page(), "stereographic-gegnls-codes",
      {d::provoke("not defined", "not defined", GEGNLS, kScratch, 52, 5),
       d::provoke("NR 11", "not defined", GEGNLS, 11, 52, 5), d::provoke("inside", "", GEGNLS, kNr, 52, 5),
       d::provoke("outside the window", "outside the system's window", GEGNLS, kNr, 52, 10.5)});
  d::expect_code_table(
      page(), "stereographic-nlsgeg-codes",
      {d::provoke("not defined", "not defined", NLSGEG, kScratch, 155000, 463000),
       d::provoke("NR 0", "not defined", NLSGEG, 0, 155000, 463000),
       d::provoke("inside", "", NLSGEG, kNr, 155000, 463000),
       d::provoke("outside the window", "outside the system's window", NLSGEG, kNr, 500000.5, 463000)});
  // "on a system without one, inputs that are not finite numbers give results that are not
  // numbers, with IERR 0".
  palvek_test::stereographic::UserOrigin open;
  ASSERT_EQ(t::define_user(kScratch, open), 0);
  const d::Provoked nan_in = d::provoke("not a number", "", NLSGEG, kScratch, std::nan(""), 463000);
  EXPECT_EQ(nan_in.ierr, d::integer_after(page(), "finite numbers give results that are not numbers, with IERR "));
  EXPECT_TRUE(nan_in.wrote);
  t::clear_system(kScratch);
  // The same codes as the prose states them.
  EXPECT_EQ(d::provoke("not defined", "", NLSGEG, kScratch, 155000, 463000).ierr,
            d::integer_after(page(), "The conversions below answer IERR "));
  EXPECT_EQ(d::provoke("outside the window", "", NLSGEG, kNr, 500000.5, 463000).ierr,
            d::integer_after(page(), "the coordinates it is given (IERR "));
}

}  // namespace
