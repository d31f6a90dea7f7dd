// The EPSG correspondences the pages state, held to PROJ: each built-in grid, and the grids the
// ellipsoid page defines with their false northing at the origin, converted by the library and
// by PROJ from the EPSG definition, agree within the difference the page states, over the area
// the page names. PROJ is an independent implementation of the same projections; where it is
// not installed the tests skip with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/doc_pages.h"
#include "support/degrees.h"

#ifdef PALVEK_TEST_PROJ
#include <proj.h>
#endif

namespace {

namespace d = palvek_test::docs;

constexpr double kDegree = palvek_test::kRho;  // degrees per radian

// "DHDN (EPSG 4314)": the EPSG code in brackets.
std::string epsg_in(const std::string& cell) {
  const size_t open = cell.find("(EPSG "), close = cell.find(')', open);
  if (open == std::string::npos || close == std::string::npos) throw std::runtime_error("no EPSG code: " + cell);
  return "EPSG:" + std::to_string(d::integer(cell.substr(open + 6, close - open - 6)));
}

// Easting and northing of a point by a grid routine of the library.
struct EastNorth {
  double e, n;
};
using Convert = std::function<EastNorth(double phi, double lam)>;

#ifdef PALVEK_TEST_PROJ
// PROJ's conversion from latitude and longitude in GEOGRAPHIC to PROJECTED, axes in the order
// longitude, latitude and easting, northing.
class ProjConversion {
 public:
  ProjConversion(const std::string& geographic, const std::string& projected) : ctx_(proj_context_create()) {
    PJ* raw = proj_create_crs_to_crs(ctx_, geographic.c_str(), projected.c_str(), nullptr);
    if (raw != nullptr) {
      pj_ = proj_normalize_for_visualization(ctx_, raw);
      proj_destroy(raw);
    }
  }
  ~ProjConversion() {
    if (pj_ != nullptr) proj_destroy(pj_);
    proj_context_destroy(ctx_);
  }
  ProjConversion(const ProjConversion&) = delete;
  ProjConversion& operator=(const ProjConversion&) = delete;
  bool ok() const { return pj_ != nullptr; }
  EastNorth operator()(double phi, double lam) const {
    const PJ_COORD r = proj_trans(pj_, PJ_FWD, proj_coord(lam, phi, 0, 0));
    return {r.xy.x, r.xy.y};
  }

 private:
  PJ_CONTEXT* ctx_;
  PJ* pj_ = nullptr;
};
#endif

// The largest difference in easting or northing (m) between the library and PROJ on the grid
// of points PHI0 + i·DPHI, LAM0 + j·DLAM (i from I0 to I1, j from -1 to 1).
double worst_difference(const Convert& library, const std::string& geographic, const std::string& projected,
                        double phi0, double dphi, int i0, int i1, double lam0, double dlam) {
#ifdef PALVEK_TEST_PROJ
  ProjConversion proj(geographic, projected);
  if (!proj.ok()) {
    ADD_FAILURE() << "PROJ has no conversion from " << geographic << " to " << projected;
    return 0;
  }
  double worst = 0;
  for (int i = i0; i <= i1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      const double phi = phi0 + i * dphi, lam = lam0 + j * dlam;
      const EastNorth a = library(phi, lam), b = proj(phi, lam);
      worst = std::max({worst, std::fabs(a.e - b.e), std::fabs(a.n - b.n)});
    }
  }
  return worst;
#else
  (void)library, (void)geographic, (void)projected, (void)phi0, (void)dphi, (void)i0, (void)i1, (void)lam0, (void)dlam;
  return 0;
#endif
}

#ifdef PALVEK_TEST_PROJ
#define REQUIRE_PROJ()
#else
#define REQUIRE_PROJ() GTEST_SKIP() << "PROJ (libproj-dev) is not installed: the EPSG comparison is skipped"
#endif

constexpr int32_t kNr = 9;

// The grid routines of the conformal families, of one shape: (NR, PHI, LAM, E, N, IERR).
using ToGrid = void (*)(const int32_t*, const double*, const double*, double*, double*, int32_t*);

Convert by(ToGrid to_grid) {
  return [to_grid](double phi, double lam) {
    int32_t n = kNr, e = -1;
    EastNorth r{};
    to_grid(&n, &phi, &lam, &r.e, &r.n, &e);
    EXPECT_EQ(e, 0);
    return r;
  };
}

// A family's table of EPSG correspondences: the built-in code in column CODE defined by DEFINE,
// its origin read from the row of the page's table of grids that has the same code, the points
// up to DPHI and DLAM from it.
struct Family {
  const char* page;
  const char* epsg_table;
  const char* code;
  const char* grids_table;
  const char* latitude;
  const char* longitude;
  std::function<int32_t(int32_t code)> define;
  ToGrid to_grid;
  double dphi, dlam;
};

TEST(DocsEpsg, BuiltInConformalGridsAgreeWithProj) {
  REQUIRE_PROJ();
  const std::vector<Family> families = {
      {"lambert.md", "lambert-epsg", "IPROJ", "lambert-grids", "latitude of origin", "central meridian",
       [](int32_t iproj) {
         int32_t nr = kNr, ierr = -1;
         const int32_t iell = 0, npar = 0;
         const double z = 0, par[2] = {0, 0};  // not read for a built-in set, but passed as a host does
         DEFSYSLAC(&nr, &iproj, &iell, &z, &z, &npar, par, &z, &z, &z, &z, &z, &z, &z, &z, &z, &ierr);
         return ierr;
       },
       GEGLAC, 1, 1.5},
      {"stereographic.md", "stereographic-epsg", "IPROJ", "stereographic-grid", "origin latitude", "origin longitude",
       [](int32_t iproj) {
         int32_t nr = kNr, ierr = -1;
         const int32_t iell = 0;
         const double z = 0;  // not read for a built-in set, but passed as a host does
         DEFSYSNLS(&nr, &iproj, &iell, &z, &z, &z, &z, &z, &z, &z, &z, &z, &z, &z, &ierr);
         return ierr;
       },
       GEGNLS, 1, 1.5},
      {"cassini-soldner.md", "cassini-epsg", "IPRK", "cassini-systems", "latitude", "longitude",
       [](int32_t iprk) {
         int32_t nr = kNr, ierr = -1;
         const int32_t iell = 0;
         const double z = 0;  // not read for a built-in set, but passed as a host does
         DEFSYSPRK(&nr, &iprk, &iell, &z, &z, &z, &z, &z, &z, &z, &z, &z, &z, &ierr);
         return ierr;
       },
       GEGPRK, 0.4, 0.6},
  };
  for (const Family& f : families) {
    const d::Page page = d::Page::named(f.page);
    const auto grids = page.rows(f.grids_table);
    for (const auto& row : page.rows(f.epsg_table)) {
      SCOPED_TRACE(std::string(f.page) + ": " + f.code + " " + row[f.code] + ", EPSG " + row["EPSG"]);
      const int32_t code = d::integer(row[f.code]);
      ASSERT_EQ(f.define(code), 0);
      const d::Page::Row* origin = nullptr;
      for (const auto& g : grids) {
        if (d::integer(g[f.code]) == code) origin = &g;
      }
      ASSERT_NE(origin, nullptr);
      const double worst = worst_difference(by(f.to_grid), epsg_in(row["latitude and longitude in"]),
                                            "EPSG:" + row["EPSG"], d::number((*origin)[f.latitude]), f.dphi, -1, 1,
                                            d::number((*origin)[f.longitude]), f.dlam);
      EXPECT_LE(worst * 1000, d::number(row["PROJ agrees within (mm)"]));
    }
  }
}

TEST(DocsEpsg, TransverseMercatorSystemsAgreeWithProj) {
  REQUIRE_PROJ();
  const d::Page page = d::Page::named("ellipsoids-and-systems.md");
  std::map<int32_t, const d::Page::Row*> zones;
  const auto zone_systems = page.rows("zone-systems");
  for (const auto& z : zone_systems) zones[d::integer(z["IABB"])] = &z;
  for (const auto& row : page.rows("tm-epsg")) {
    SCOPED_TRACE("EPSG " + row["EPSG"]);
    int32_t nr = kNr, iell = d::integer(row["IELL"]), iabb = d::integer(row["IABB"]), ierr = -1;
    DEFSYSTEM(&nr, &iell, &iabb, &ierr);
    ASSERT_EQ(ierr, 0);
    const int32_t zone = d::integer(row["zone"]);
    // A UTM easting carries the zone number; the EPSG grids of UTM do not.
    const double prefix = iabb == 1 ? 0 : zone * d::number((*zones.at(iabb))["zone factor (m)"]);
    const Convert library = [zone, prefix](double phi, double lam) {
      int32_t n = kNr, z = zone, in_the_zone = 3, e = -1;
      EastNorth r{};
      GEGGKO(&n, &phi, &lam, &z, &r.e, &r.n, &in_the_zone, &e);
      EXPECT_EQ(e, 0);
      r.e -= prefix;
      return r;
    };
    const auto& z = *zones.at(iabb);
    const double meridian = d::number(z["central meridian of zone 1 (°)"]) + (zone - 1) * d::number(z["zone width (°)"]);
    const double worst = worst_difference(library, epsg_in(row["latitude and longitude in"]), "EPSG:" + row["EPSG"],
                                          d::number(row["latitude"]), 1, -1, 1, meridian, 1.4);
    EXPECT_LE(worst * 1000, d::number(row["PROJ agrees within (mm)"]));
  }
}

// The grids the page defines with their false northing at the origin: defined as the page says
// (FN + (1 - MX)·G(PHI0)) they agree with PROJ; defined with the published FN alone, they lie
// (1 - MX)·G(PHI0) too far south, the amount the page gives in kilometres.
TEST(DocsEpsg, GridsWithTheFalseNorthingAtTheOriginAgreeWithProj) {
  REQUIRE_PROJ();
  const d::Page page = d::Page::named("ellipsoids-and-systems.md");
  std::map<std::string, double> shift;  // grid -> (1 - MX)·G(PHI0), m
  for (const auto& row : page.rows("origin-northing-grids")) {
    SCOPED_TRACE(row["grid"]);
    int32_t nr = kNr, iell = d::integer(row["IELL"]), one_meridian = -2, ierr = -1;
    double a = 0, b = 0;
    if (iell == -1) {
      const std::string& cell = row["A, 1/f"];
      const std::vector<std::string> w = d::words(cell);
      ASSERT_GE(w.size(), 2u);
      a = d::number(w[0].substr(0, w[0].size() - 1));  // "6377563.396,"
      b = a * (1 - 1 / d::number(w[1]));
    }
    double phi0 = d::number(row["PHI0"]), l0 = d::number(row["L0"]), scale = d::number(row["MX = MY"]);
    double fe = d::number(row["FE"]), fn = d::number(row["FN at the origin"]), zb = 0, kz = 0, none = 0;
    auto define = [&](double false_northing) {
      DEFSYSENH(&nr, &iell, &one_meridian, &a, &b, &l0, &phi0, &zb, &kz, &fe, &false_northing, &scale, &scale, &none,
                &none, &none, &none, &ierr);
      ASSERT_EQ(ierr, 0);
    };
    const Convert library = [](double phi, double lam) {
      int32_t n = kNr, zone = 0, in_the_zone = 3, e = -1;
      EastNorth r{};
      GEGGKO(&n, &phi, &lam, &zone, &r.e, &r.n, &in_the_zone, &e);
      EXPECT_EQ(e, 0);
      return r;
    };
    define(fn);
    int32_t record = nr - 1;
    double rad = phi0 / kDegree, g = 0;
    MERBOG(&record, &rad, &g);
    shift[row["grid"]] = (1 - scale) * g;
    const std::string geographic = epsg_in(row["latitude and longitude in"]), projected = "EPSG:" + row["EPSG"];
    // Published values alone: the whole grid lies (1 - MX)·G(PHI0) south of PROJ's.
#ifdef PALVEK_TEST_PROJ
    const ProjConversion proj(geographic, projected);
    ASSERT_TRUE(proj.ok());
    const EastNorth plain = library(phi0, l0), theirs = proj(phi0, l0);
    EXPECT_NEAR(theirs.n - plain.n, (1 - scale) * g, 1e-5);
#endif
    define(fn + (1 - scale) * g);
    const double worst = worst_difference(library, geographic, projected, phi0, 1.5, 0, 2, l0, 1.4);
    EXPECT_LE(worst * 1000, d::number(row["PROJ agrees within (mm)"]));
  }
  // The shifts the prose gives in kilometres: "about X km for the British National Grid and Y km
  // for Irish Transverse Mercator".
  std::string prose;
  for (const std::string& line : page.lines()) prose += line + " ";
  const std::string lead = "too far south: about ";
  const size_t at = prose.find(lead);
  ASSERT_NE(at, std::string::npos);
  const std::vector<std::string> w = d::words(prose.substr(at + lead.size(), 120));
  // w: X km for the British National Grid and Y km for Irish Transverse Mercator.
  ASSERT_GE(w.size(), 10u);
  EXPECT_EQ(w[1] + " " + w[4] + " " + w[5] + " " + w[6] + " " + w[7], "km British National Grid and");
  EXPECT_TRUE(d::agrees(shift.at("British National Grid") / 1000, w[0])) << w[0];
  EXPECT_TRUE(d::agrees(shift.at("Irish Transverse Mercator") / 1000, w[8])) << w[8];
}

}  // namespace

namespace {

// "whose ellipsoid's flattening differs from GRS 80's by 1.6·10⁻¹¹ only": GRS 80's from the
// page's table of ellipsoids, WGS 84's from PROJ's EPSG definition of its ellipsoid.
TEST(DocsEpsg, FlatteningsOfWgs84AndGrs80) {
  REQUIRE_PROJ();
#ifdef PALVEK_TEST_PROJ
  const d::Page page = d::Page::named("ellipsoids-and-systems.md");
  double grs80_inverse_f = 0;
  for (const auto& row : page.rows("ellipsoids")) {
    if (row["ellipsoid"] == "GRS 80") grs80_inverse_f = d::number(row["1/f"]);
  }
  ASSERT_GT(grs80_inverse_f, 0);
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* wgs84 = proj_create_from_database(ctx, "EPSG", "7030", PJ_CATEGORY_ELLIPSOID, 0, nullptr);
  ASSERT_NE(wgs84, nullptr);
  double a = 0, b = 0, inverse_f = 0;
  int computed = 0;
  ASSERT_TRUE(proj_ellipsoid_get_parameters(ctx, wgs84, &a, &b, &computed, &inverse_f));
  proj_destroy(wgs84);
  proj_context_destroy(ctx);
  const std::vector<std::string> w = page.words_after("flattening differs from GRS 80's by ");
  ASSERT_FALSE(w.empty());
  // "1.6·10⁻¹¹": mantissa and the power of ten as the page writes it.
  const std::string stated = w[0];
  const size_t dot = stated.find("·10⁻");
  ASSERT_NE(dot, std::string::npos) << stated;
  const std::string power = stated.substr(dot + std::string("·10⁻").size());
  ASSERT_EQ(power, "¹¹");
  const double difference = std::fabs(1 / grs80_inverse_f - 1 / inverse_f);
  EXPECT_TRUE(d::agrees(difference * 1e11, stated.substr(0, dot))) << difference;
#endif
}

}  // namespace
