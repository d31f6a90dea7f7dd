// docs/geodesy-and-utilities.md read back: its tables of codes, accuracy, geodesic lines,
// degree conversions, number kinds, dates and formats against the library, called as a host
// calls it. Values that can be had another way are taken that way too: lengths of lines along
// the equator and a meridian from closed forms, the geodesic from an independent quadrature,
// day numbers from the standard library's calendar, sexagesimal parts added up again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "geodesy/status.h"
#include "palvek.h"
#include "docs/projection_pages.h"
#include "page_numbers.h"
#include "support/doc_pages.h"
#include "support/geodesic.h"
#include "support/geodesy.h"
#include "support/registry.h"

namespace {

namespace d = palvek_test::docs;
namespace gd = palvek::geodesy;

const d::Page& page() { return d::shared_page("geodesy-and-utilities.md"); }

constexpr int32_t kBessel = 9;  // Bessel, Gauss-Krueger zones
constexpr int32_t kGrs80 = 10;  // GRS 80, UTM
constexpr int32_t kUndefined = 8;
constexpr double kUntouched = -12345.678;
constexpr int32_t kUntouchedInt = -777;

void define_systems() {
  palvek_test::define_system(kBessel, 1);
  const int32_t grs80 = 4, utm = 2;
  int32_t ierr = -1;
  DEFSYSTEM(&kGrs80, &grs80, &utm, &ierr);
  ASSERT_EQ(ierr, 0);
}

using palvek_test::docs::text_cell;


// The argument names that a cell lists, out of `names`.
std::set<std::string> named(const std::string& cell, const std::vector<std::string>& names) {
  std::set<std::string> out;
  std::istringstream words(cell);
  for (std::string w; words >> w;) {
    while (!w.empty() && (w.back() == ',' || w.back() == '`')) w.pop_back();
    while (!w.empty() && w.front() == '`') w.erase(0, 1);
    for (const std::string& n : names) {
      if (w == n) out.insert(n);
    }
  }
  return out;
}

// ---- Codes --------------------------------------------------------------------------------

struct Geocentric {
  double x = kUntouched, y = kUntouched, z = kUntouched;
  int32_t ierr = -1;
};
Geocentric geggez(int32_t nr, double phi, double lam, double h) {
  Geocentric g;
  GEGGEZ(&nr, &phi, &lam, &h, &g.x, &g.y, &g.z, &g.ierr);
  return g;
}
struct Geographic {
  double phi = kUntouched, lam = kUntouched, h = kUntouched;
  int32_t ierr = -1;
};
Geographic gezgeg(int32_t nr, double x, double y, double z) {
  Geographic g;
  GEZGEG(&nr, &x, &y, &z, &g.phi, &g.lam, &g.h, &g.ierr);
  return g;
}
using palvek_test::Direct;
using palvek_test::geoha1;
using palvek_test::geoha2;
using palvek_test::Inverse;
using palvek_test::kProblemUnwritten;

TEST(DocsGeodesy, CodeTableIsTheLibrarys) {
  std::set<int32_t> codes;
  for (const auto& row : page().rows("geodesy-codes")) {
    if (d::integer(row["IERR"]) != 0) codes.insert(d::integer(row["IERR"]));
  }
  EXPECT_EQ(codes, (std::set<int32_t>{gd::kUndefinedSystem, gd::kNoConvergence, gd::kNearCentre}));
}

// Each code through the routines, with what the page says it writes.
TEST(DocsGeodesy, EachCodeWritesWhatThePageSays) {
  define_systems();
  // 1: outside 1..10; no ellipsoid of the transverse Mercator system, though the other
  // families have one under the same number.
  palvek_test::define_only_other_families(kUndefined);
  for (const int32_t nr : {0, 11, kUndefined}) {
    SCOPED_TRACE(nr);
    const Geocentric a = geggez(nr, 50, 10, 0);
    EXPECT_EQ(a.ierr, 1);
    EXPECT_EQ(a.x, kUntouched);
    EXPECT_EQ(a.z, kUntouched);
    const Geographic b = gezgeg(nr, 4e6, 7e5, 4.8e6);
    EXPECT_EQ(b.ierr, 1);
    EXPECT_EQ(b.lam, kUntouched);
    const Direct c = geoha1(nr, 50, 10, 30, 1000);
    EXPECT_EQ(c.ierr, 1);
    EXPECT_EQ(c.phi2, kProblemUnwritten[0]);
    EXPECT_EQ(c.az21, kProblemUnwritten[2]);
    const Inverse e = geoha2(nr, 50, 10, 51, 11);
    EXPECT_EQ(e.ierr, 1);
    EXPECT_EQ(e.s, kProblemUnwritten[2]);
  }
  // 2: nearly opposite points.
  const Inverse far = geoha2(kBessel, 0, 0, 0, 179.5);
  EXPECT_EQ(far.ierr, 2);
  EXPECT_EQ(far.ierr, palvek_test::docs::integer_after(page(), "Points nearly opposite each other do not converge: `IERR` "));
  EXPECT_EQ(far.az12, kProblemUnwritten[0]);
  EXPECT_EQ(far.az21, kProblemUnwritten[1]);
  EXPECT_EQ(far.s, kProblemUnwritten[2]);
  // 7: within 1 mm of the centre, only the longitude.
  const Geographic centre = gezgeg(kBessel, 0.0005, 0.0005, 0.0005);
  EXPECT_EQ(centre.ierr, 7);
  EXPECT_EQ(centre.ierr, palvek_test::docs::integer_after(page(), "has no latitude: `IERR` "));
  EXPECT_NEAR(centre.lam, 45.0, 1e-12);
  EXPECT_EQ(centre.phi, kUntouched);
  EXPECT_EQ(centre.h, kUntouched);
}

// Only the ellipsoid needs to be defined: DEFELL alone serves all four routines.
TEST(DocsGeodesy, AnEllipsoidAloneIsEnough) {
  const int32_t nr = 3;
  palvek_test::clear_tm_system(nr);
  palvek_test::define_ellipsoid(nr, 6378137.0, 6356752.314140356);  // GRS 80
  EXPECT_EQ(ISTSYSTEM(&nr), 1);  // no projection
  EXPECT_EQ(geggez(nr, 0, 0, 0).ierr, 0);
  EXPECT_NEAR(geggez(nr, 0, 0, 0).x, 6378137.0, 1e-6);
  EXPECT_EQ(gezgeg(nr, 6378237, 0, 0).ierr, 0);
  EXPECT_EQ(geoha1(nr, 0, 0, 90, 1000).ierr, 0);
  EXPECT_EQ(geoha2(nr, 0, 0, 1, 1).ierr, 0);
  palvek_test::clear_tm_system(nr);
}

// ---- Geocentric coordinates ---------------------------------------------------------------

TEST(DocsGeodesy, GeocentricRoundTripWithinTheStatedBounds) {
  define_systems();
  for (const auto& row : page().rows("geocentric-accuracy")) {
    const double lowest = d::number(row["lowest height (m)"]), highest = d::number(row["highest height (m)"]);
    SCOPED_TRACE(row["lowest height (m)"] + " .. " + row["highest height (m)"]);
    for (const int32_t nr : {kBessel, kGrs80}) {
      double height = 0, latitude = 0, longitude = 0;
      for (int k = 0; k <= 6; ++k) {
        const double h = lowest + (highest - lowest) * k / 6.0;
        for (double phi = -90; phi <= 90; phi += 0.5) {
          const Geocentric x = geggez(nr, phi, -71.25, h);
          ASSERT_EQ(x.ierr, 0);
          const Geographic g = gezgeg(nr, x.x, x.y, x.z);
          ASSERT_EQ(g.ierr, 0);
          height = std::max(height, std::fabs(g.h - h));
          latitude = std::max(latitude, std::fabs(g.phi - phi));
          if (std::fabs(phi) < 90) longitude = std::max(longitude, std::fabs(g.lam + 71.25));
        }
      }
      EXPECT_LE(height * 1000, d::number(row["height (mm)"]));
      EXPECT_LE(latitude, d::number(row["latitude (°)"]));
      EXPECT_LE(longitude, 1e-12);
    }
  }
}

// The deepest row of the table ends above the meridian's centre of curvature at the equator,
// a(1 - e^2), measured from the ellipsoid: deeper, points formed at the equator would lie
// nearer to other points of the ellipsoid than their own. And the closed formula's range ends
// at 100 km below the ellipsoid: at 1000 km it would miss the latitude by 1e-9 degree, and the
// library does better.
TEST(DocsGeodesy, GeocentricDeepestRowAndTheChangeOfMethod) {
  define_systems();
  const std::vector<d::Page::Row> rows = page().rows("geocentric-accuracy");
  const double deepest = d::number(rows.back()["lowest height (m)"]);
  for (const int32_t nr : {kBessel, kGrs80}) {
    double a = 0, b = 0;
    palvek_test::semi_axes(nr, a, b);
    EXPECT_GT(deepest, -(b * b / a));
  }
  EXPECT_EQ(d::number(rows.back()["highest height (m)"]), d::number(rows.front()["lowest height (m)"]));
  const Geocentric x = geggez(kBessel, 45, 10, -1000000);
  const Geographic g = gezgeg(kBessel, x.x, x.y, x.z);
  EXPECT_LE(std::fabs(g.phi - 45), 1e-11);
}

TEST(DocsGeodesy, GeocentricAxesAndThePolarAxis) {
  define_systems();
  double a = 0, b = 0;
  palvek_test::semi_axes(kGrs80, a, b);
  // X towards 0 N 0 E, Y towards 0 N 90 E, Z towards the north pole.
  const Geocentric x = geggez(kGrs80, 0, 0, 0), y = geggez(kGrs80, 0, 90, 0), z = geggez(kGrs80, 90, 0, 0);
  EXPECT_NEAR(x.x, a, 1e-6);
  EXPECT_NEAR(y.y, a, 1e-6);
  EXPECT_NEAR(z.z, b, 1e-6);
  EXPECT_NEAR(std::hypot(y.x, y.z), 0.0, 1e-6);
  // The polar axis: latitude +-90 by the sign of Z, longitude 0, height |Z| - b.
  const Geographic north = gezgeg(kGrs80, 0, 0, b + 100), south = gezgeg(kGrs80, 0, 0, -b - 100);
  EXPECT_EQ(north.ierr, 0);
  EXPECT_EQ(north.phi, 90.0);
  EXPECT_EQ(south.phi, -90.0);
  EXPECT_EQ(north.lam, 0.0);
  EXPECT_NEAR(north.h, 100.0, 1e-6);
  EXPECT_NEAR(south.h, 100.0, 1e-6);
}

// ---- Geodetic problems --------------------------------------------------------------------

// One point written two ways: a line of about 1e-9 m with IERR 0 and the azimuths the rounding
// gives, as stated; not the identical-point convention (S = 0, AZ12 90, AZ21 -90).
TEST(DocsGeodesy, OnePointWrittenTwoWays) {
  define_systems();
  int rows = 0;
  for (const auto& row : page().rows("geodesic-one-point-two-ways")) {
    SCOPED_TRACE(row["PHI1"] + " " + row["LAM1"] + " / " + row["PHI2"] + " " + row["LAM2"]);
    const Inverse r = geoha2(kGrs80, d::number(row["PHI1"]), d::number(row["LAM1"]), d::number(row["PHI2"]),
                             d::number(row["LAM2"]));
    ASSERT_EQ(r.ierr, 0);
    EXPECT_GT(r.s, 0.0);
    EXPECT_LT(r.s, 2e-9);
    EXPECT_TRUE(d::agrees(r.s, row["S"])) << r.s;
    EXPECT_TRUE(d::agrees(r.az12, row["AZ12"])) << r.az12;
    EXPECT_TRUE(d::agrees(r.az21, row["AZ21"])) << r.az21;
    ++rows;
  }
  EXPECT_GE(rows, 3);
}

// The stated lines: GEOHA2 gives the stated azimuths and length; GEOHA1 with AZ12 and S from
// point 1 reaches point 2 with AZ21 (its longitude as LAM1 plus the difference, not brought
// into range), and with AZ21 and S from point 2 comes back to point 1. Lengths along the
// equator and along a meridian against their closed forms.
TEST(DocsGeodesy, GeodesicLines) {
  define_systems();
  double a = 0, b = 0;
  palvek_test::semi_axes(kGrs80, a, b);
  for (const auto& row : page().rows("geodesic-lines")) {
    SCOPED_TRACE(row["line"]);
    const double phi1 = d::number(row["PHI1"]), lam1 = d::number(row["LAM1"]);
    const double phi2 = d::number(row["PHI2"]), lam2 = d::number(row["LAM2"]);
    const Inverse r = geoha2(kGrs80, phi1, lam1, phi2, lam2);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_TRUE(d::agrees(r.az12, row["AZ12"])) << r.az12;
    EXPECT_TRUE(d::agrees(r.az21, row["AZ21"])) << r.az21;
    EXPECT_TRUE(d::agrees(r.s, row["S"])) << r.s;
    EXPECT_TRUE(r.az12 >= -180 && r.az12 <= 180 && r.az21 >= -180 && r.az21 <= 180);

    const double dlam = std::remainder(lam2 - lam1, 360.0);  // the difference as the line runs
    if (phi1 == 0 && phi2 == 0) {
      EXPECT_NEAR(r.s, a * std::fabs(dlam) / palvek_test::kRho, 2e-5);
    }
    if (dlam == 0 && phi1 != phi2) {
      const int32_t nell = kGrs80 - 1;
      double g1 = 0, g2 = 0, p1 = phi1 / palvek_test::kRho, p2 = phi2 / palvek_test::kRho;
      MERBOG(&nell, &p1, &g1);
      MERBOG(&nell, &p2, &g2);
      EXPECT_NEAR(r.s, std::fabs(g2 - g1), 2e-5);
    }
    if (r.s == 0) continue;
    const Direct there = geoha1(kGrs80, phi1, lam1, r.az12, r.s);
    EXPECT_EQ(there.ierr, 0);
    EXPECT_NEAR(there.phi2, phi2, 1e-9);
    EXPECT_NEAR(there.lam2, lam1 + dlam, 1e-9);
    EXPECT_NEAR(palvek_test::angle_difference(there.az21, r.az21), 0.0, 1e-8);
    const Direct back = geoha1(kGrs80, phi2, lam2, r.az21, r.s);
    EXPECT_NEAR(back.phi2, phi1, 1e-9);
    EXPECT_NEAR(back.lam2, lam2 - dlam, 1e-9);
    EXPECT_NEAR(palvek_test::angle_difference(back.az21, r.az12), 0.0, 1e-8);
  }
}

// Against the geodesic integrated independently: lines of each stated length from latitudes
// up to 70 degrees in every direction on both ellipsoids; GEOHA2 on the end points, GEOHA1
// on the azimuth and length.
TEST(DocsGeodesy, GeodesicAccuracyAgainstTheExactGeodesic) {
  define_systems();
  for (const auto& row : page().rows("geodesic-accuracy")) {
    const double s = d::number(row["line length (m)"]);
    SCOPED_TRACE(row["line length (m)"]);
    for (const int32_t nr : {kBessel, kGrs80}) {
      double a = 0, b = 0;
      palvek_test::semi_axes(nr, a, b);
      const double e2 = (a * a - b * b) / (a * a);
      double length = 0, azimuth = 0, point = 0;
      for (double phi = -70; phi <= 70; phi += 10) {
        for (double az = -180; az < 180; az += 30) {
          const palvek_test::GeodesicEnd end = palvek_test::direct_geodesic(a, b, phi, 10, az, s);
          const Inverse r = geoha2(nr, phi, 10, end.phi2, end.lam2);
          ASSERT_EQ(r.ierr, 0);
          length = std::max(length, std::fabs(r.s - s));
          azimuth = std::max({azimuth, std::fabs(palvek_test::angle_difference(r.az12, az)),
                              std::fabs(palvek_test::angle_difference(r.az21, end.az21))});
          const Direct p = geoha1(nr, phi, 10, az, s);
          const double pm = end.phi2 / palvek_test::kRho, w = std::sqrt(1 - e2 * std::sin(pm) * std::sin(pm));
          const double north = a * (1 - e2) / (w * w * w) * (p.phi2 - end.phi2) / palvek_test::kRho;
          const double east = a / w * std::cos(pm) * (p.lam2 - end.lam2) / palvek_test::kRho;
          point = std::max(point, std::hypot(north, east));
        }
      }
      EXPECT_LE(length * 1000, d::number(row["S (mm)"]));
      EXPECT_LE(azimuth, d::number(row["AZ12, AZ21 (°)"]));
      EXPECT_LE(point * 1000, d::number(row["point 2 of GEOHA1 (mm)"]));
    }
  }
}

// ---- Degrees, minutes and seconds ---------------------------------------------------------

// All eleven arguments of GEODIM (nine of GEODIG), set to markers or values, and which of them
// a call changed.
struct DegreeArgs {
  double phi = kUntouched, lam = kUntouched;
  int32_t igb = kUntouchedInt, imb = kUntouchedInt, igl = kUntouchedInt, iml = kUntouchedInt;
  double sb = kUntouched, sl = kUntouched, rmb = kUntouched, rml = kUntouched;
  int32_t ivb = kUntouchedInt, ivl = kUntouchedInt;

  std::map<std::string, double> values() const {
    return {{"PHI", phi}, {"LAM", lam}, {"IGB", igb}, {"IMB", imb}, {"SB", sb}, {"IGL", igl},
            {"IML", iml}, {"SL", sl},   {"RMB", rmb}, {"RML", rml}, {"IVB", ivb}, {"IVL", ivl}};
  }
};
std::set<std::string> changed(const DegreeArgs& before, const DegreeArgs& after) {
  std::set<std::string> out;
  const auto b = before.values(), a = after.values();
  for (const auto& [name, v] : b) {
    if (a.at(name) != v) out.insert(name);
  }
  return out;
}
DegreeArgs geodim(DegreeArgs x, int32_t mode) {
  GEODIM(&x.phi, &x.lam, &x.igb, &x.imb, &x.sb, &x.igl, &x.iml, &x.sl, &mode, &x.ivb, &x.ivl);
  return x;
}
DegreeArgs geodig(DegreeArgs x, int32_t mode) {
  GEODIG(&x.phi, &x.lam, &x.igb, &x.rmb, &x.igl, &x.rml, &mode, &x.ivb, &x.ivl);
  return x;
}

// The modes a MODE cell stands for: "2", "1 or less", "5 or more".
std::vector<int32_t> modes(const std::string& cell) {
  const int32_t m = d::integer(d::words(cell).at(0));
  if (cell.find("or less") != std::string::npos) return {m, m - 1, m - 5};
  if (cell.find("or more") != std::string::npos) return {m, m + 1, m + 40};
  return {m};
}

// Every mode writes exactly the arguments the table lists, and reads the ones it converts.
TEST(DocsGeodesy, DegreeModesWriteWhatTheTableSays) {
  const std::vector<std::string> names = {"PHI", "LAM", "IGB", "IMB", "SB",  "IGL",
                                          "IML", "SL",  "RMB", "RML", "IVB", "IVL"};
  for (const auto& row : page().rows("degree-modes")) {
    for (const int32_t mode : modes(row["MODE"])) {
      SCOPED_TRACE(mode);
      // Sexagesimal values to convert (read by modes 1 and 3), and decimal angles (read by 2 and 4);
      // the outputs of the mode are then neither markers nor these.
      DegreeArgs in;
      in.phi = 52.5163;
      in.lam = -13.3777;
      in.igb = 10, in.imb = 20, in.sb = 30.5, in.rmb = 20.5, in.ivb = -1;
      in.igl = 11, in.iml = 21, in.sl = 31.5, in.rml = 21.5, in.ivl = 1;
      EXPECT_EQ(changed(in, geodim(in, mode)), named(row["GEODIM writes"], names));
      EXPECT_EQ(changed(in, geodig(in, mode)), named(row["GEODIG writes"], names));
    }
  }
}

TEST(DocsGeodesy, DegreeSigns) {
  for (const auto& row : page().rows("degree-signs")) {
    SCOPED_TRACE(row["IGB"] + " " + row["IMB"] + " " + row["SB"] + " " + row["IVB"]);
    DegreeArgs in;
    in.igb = in.igl = d::integer(row["IGB"]);
    in.imb = in.iml = d::integer(row["IMB"]);
    in.sb = in.sl = d::number(row["SB"]);
    in.ivb = in.ivl = d::integer(row["IVB"]);
    const DegreeArgs out = geodim(in, 1);
    EXPECT_TRUE(d::agrees(out.phi, row["PHI"])) << out.phi;
    EXPECT_EQ(out.lam, out.phi);  // the longitude by the same rules
    EXPECT_NEAR(geodim(in, 3).lam, std::fmod(out.phi + 360, 360.0), 1e-12);  // MODE 3: 0..360
  }
}

// The stated parts, and (independently) the parts added up again give the angle brought into
// its range.
TEST(DocsGeodesy, DegreeExamples) {
  for (const bool dim : {true, false}) {
    for (const auto& row : page().rows(dim ? "geodim-examples" : "geodig-examples")) {
      SCOPED_TRACE(row["MODE"] + " " + row["PHI"] + " " + row["LAM"]);
      const int32_t mode = d::integer(row["MODE"]);
      DegreeArgs in;
      in.phi = d::number(row["PHI"]);
      in.lam = d::number(row["LAM"]);
      const DegreeArgs out = dim ? geodim(in, mode) : geodig(in, mode);
      EXPECT_EQ(out.ivb, d::integer(row["IVB"]));
      EXPECT_EQ(out.igb, d::integer(row["IGB"]));
      EXPECT_EQ(out.igl, d::integer(row["IGL"]));
      if (row["IVL"] == "unchanged") {
        EXPECT_EQ(out.ivl, kUntouchedInt);
      } else {
        EXPECT_EQ(out.ivl, d::integer(row["IVL"]));
      }
      const double lat_minutes = dim ? out.imb + out.sb / 60 : out.rmb;
      const double lon_minutes = dim ? out.iml + out.sl / 60 : out.rml;
      // Seconds and minutes to ten significant digits of what the page states: the small
      // offsets it states (-1.44e-16 against 0) count.
      const auto as_stated = [](double value, const std::string& cell) {
        const double x = d::number(cell);
        EXPECT_LE(std::fabs(value - x), 1e-10 * std::fabs(x)) << value << " against " << cell;
      };
      if (dim) {
        EXPECT_EQ(out.imb, d::integer(row["IMB"]));
        EXPECT_EQ(out.iml, d::integer(row["IML"]));
        as_stated(out.sb, row["SB"]);
        as_stated(out.sl, row["SL"]);
      } else {
        as_stated(out.rmb, row["RMB"]);
        as_stated(out.rml, row["RML"]);
      }
      const double lat = out.ivb * (out.igb + lat_minutes / 60);
      const double lon_sign = mode == 4 ? 1 : out.ivl;
      const double lon = lon_sign * (out.igl + lon_minutes / 60);
      const double wanted_lon = mode == 4 ? std::fmod(in.lam + 360, 360.0) : std::remainder(in.lam, 360.0);
      EXPECT_NEAR(lat, in.phi, 1e-12);
      EXPECT_NEAR(std::remainder(lon - wanted_lon, 360.0), 0.0, 1e-12);
    }
  }
}

// Angles on whole minutes and seconds come back on them, within the tolerances the page
// states for the table (1e-9 seconds, 2e-11 decimal minutes), in the latitude and the longitude.
TEST(DocsGeodesy, DegreesOnWholeMinutes) {
  int rows = 0;
  for (const auto& row : page().rows("degree-whole-minutes")) {
    SCOPED_TRACE(row["PHI"]);
    DegreeArgs in;
    in.phi = d::number(row["PHI"]);
    in.lam = in.phi;
    const DegreeArgs dim = geodim(in, 2), dig = geodig(in, 2);
    for (const auto& [sign, deg, min, sec] : {std::tuple{dim.ivb, dim.igb, dim.imb, dim.sb},
                                               std::tuple{dim.ivl, dim.igl, dim.iml, dim.sl}}) {
      EXPECT_EQ(sign, d::integer(row["IVB"]));
      EXPECT_EQ(deg, d::integer(row["IGB"]));
      EXPECT_EQ(min, d::integer(row["IMB"]));
      EXPECT_NEAR(sec, d::number(row["SB"]), 1e-9);
    }
    for (const auto& [sign, deg, min] : {std::tuple{dig.ivb, dig.igb, dig.rmb}, std::tuple{dig.ivl, dig.igl, dig.rml}}) {
      EXPECT_EQ(sign, d::integer(row["IVB"]));
      EXPECT_EQ(deg, d::integer(row["IGB"]));
      EXPECT_NEAR(min, d::number(row["RMB"]), 2e-11);
    }
    ++rows;
  }
  EXPECT_GE(rows, 4);
}

// ---- Text helpers -------------------------------------------------------------------------

TEST(DocsUtilities, ItszalKinds) {
  for (const auto& row : page().rows("itszal")) {
    const std::string field = row["field"] == "(empty)" ? "" : text_cell(row["field"]);
    SCOPED_TRACE("[" + field + "]");
    const int32_t n = static_cast<int32_t>(field.size());
    EXPECT_EQ(ITSZAL(field.data(), static_cast<palvek_len>(field.size()), &n), d::integer(row["ITSZAL"]));
  }
}

// N single characters, whatever the lengths behind the two texts say.
TEST(DocsUtilities, UppcasWorksOnNCharactersAndIgnoresTheLengths) {
  for (const palvek_len length : {palvek_len{0}, palvek_len{1}, palvek_len{-5}, palvek_len{3}}) {
    SCOPED_TRACE(length);
    const std::string in = "kopf\xE4z1#";
    std::string out = "........";
    const int32_t n = 6;
    UPPCAS(in.data(), length, out.data(), length, &n);
    EXPECT_EQ(out, "KOPF\xE4Z..");  // six characters; a..z only
    std::string same = in;
    UPPCAS(same.data(), length, same.data(), length, &n);
    EXPECT_EQ(same, "KOPF\xE4Z1#");
  }
  std::string none = "abc";
  for (const int32_t n : {0, -3}) {
    UPPCAS(none.data(), 3, none.data(), 3, &n);
    EXPECT_EQ(none, "abc");
  }
}

// ---- Dates --------------------------------------------------------------------------------

struct Date {
  int32_t idat = kUntouchedInt, year = kUntouchedInt, month = kUntouchedInt, day = kUntouchedInt,
          ntag = kUntouchedInt, ierr = -1;
  std::map<std::string, int32_t> values() const {
    return {{"IDAT", idat}, {"IJAHR", year}, {"IMON", month}, {"ITAG", day}, {"NTAG", ntag}};
  }
};
Date berdat(Date x, int32_t mode) {
  BERDAT(&x.idat, &x.year, &x.month, &x.day, &x.ntag, &mode, &x.ierr);
  return x;
}
std::set<std::string> changed(const Date& before, const Date& after) {
  std::set<std::string> out;
  for (const auto& [name, v] : before.values()) {
    if (after.values().at(name) != v) out.insert(name);
  }
  return out;
}

// Day number of a date from the standard library's calendar: 1 January 1200 is day 1.
int64_t day_number(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  const sys_days d{std::chrono::year{year} / month / day};
  const sys_days origin{std::chrono::year{1200} / 1 / 1};
  return (d - origin).count() + 1;
}

TEST(DocsUtilities, BerdatModesWriteWhatTheTableSays) {
  const std::vector<std::string> names = {"IDAT", "IJAHR", "IMON", "ITAG", "NTAG"};
  for (const auto& row : page().rows("berdat-modes")) {
    const bool numeric = row["MODE"].find_first_of("0123456789") == 0;
    for (const int32_t mode : numeric ? std::vector<int32_t>{d::integer(row["MODE"])} : std::vector<int32_t>{0, 5, -1}) {
      SCOPED_TRACE(mode);
      // A valid input for every mode, with the outputs' values unlike the inputs'.
      Date valid;
      valid.idat = 15031985;
      valid.year = 1990, valid.month = 10, valid.day = 3;
      valid.ntag = 292195;
      const Date out = berdat(valid, mode);
      EXPECT_EQ(out.ierr, 0);
      EXPECT_EQ(changed(valid, out), named(row["writes"], names));
      if (!numeric || mode == 2) continue;  // mode 2 has no invalid input
      // An invalid date: the markers the table lists, nothing else.
      Date invalid = valid;
      invalid.idat = 320185;
      invalid.month = 13;
      const Date bad = berdat(invalid, mode);
      EXPECT_EQ(bad.ierr, 1);
      std::map<std::string, int32_t> markers;
      std::istringstream cell(row["on an invalid date (IERR 1)"]);
      for (std::string part; std::getline(cell, part, ',');) {
        const size_t eq = part.find('=');
        markers[d::trim(part.substr(0, eq))] = d::integer(d::trim(part.substr(eq + 1)));
      }
      for (const auto& [name, v] : bad.values()) {
        if (markers.count(name)) {
          EXPECT_EQ(v, markers[name]) << name;
        } else {
          EXPECT_EQ(v, invalid.values().at(name)) << name;
        }
      }
    }
  }
}

TEST(DocsUtilities, BerdatDays) {
  const std::vector<std::string> month_names = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};
  for (const auto& row : page().rows("berdat-days")) {
    SCOPED_TRACE(row["date"]);
    std::istringstream words(row["date"]);
    int day = 0, year = 0;
    std::string month_name;
    words >> day >> month_name >> year;
    const auto named_month = std::find(month_names.begin(), month_names.end(), month_name);
    const int month = static_cast<int>(named_month - month_names.begin()) + 1;
    ASSERT_LE(month, 12);
    const int32_t ntag = d::integer(row["NTAG"]);
    EXPECT_EQ(ntag, day_number(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
    Date in;
    in.year = year, in.month = month, in.day = day;
    const Date by_date = berdat(in, 3);
    EXPECT_EQ(by_date.ntag, ntag);
    EXPECT_EQ(by_date.idat, d::integer(row["IDAT"]));
    Date number;
    number.ntag = ntag;
    const Date by_number = berdat(number, 2);
    EXPECT_EQ(by_number.year, year);
    EXPECT_EQ(by_number.month, month);
    EXPECT_EQ(by_number.day, day);
    EXPECT_EQ(by_number.idat, d::integer(row["IDAT"]));
    const Date of_year = berdat(in, 4);
    EXPECT_EQ(of_year.ntag, d::integer(row["day of the year"]));
    EXPECT_EQ(of_year.ntag, day_number(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                day_number(year, 1, 1) + 1);
    Date packed;
    packed.idat = day * 1000000 + month * 10000 + year;
    EXPECT_EQ(berdat(packed, 1).ntag, ntag);
  }
}

TEST(DocsUtilities, TwoDigitYears) {
  for (const auto& row : page().rows("two-digit-years")) {
    SCOPED_TRACE(row["YY"]);
    const int32_t yy = d::integer(row["YY"]), year = d::integer(row["year"]);
    Date packed;
    packed.idat = 10100 + yy;  // 1 January
    EXPECT_EQ(berdat(packed, 1).year, year);
    Date in;
    in.year = yy, in.month = 1, in.day = 1;
    const Date out = berdat(in, 3);
    EXPECT_EQ(out.ntag, day_number(year, 1, 1));
    EXPECT_EQ(out.year, yy);  // not rewritten
  }
}

// ---- Version text and number formatting ---------------------------------------------------

TEST(DocsUtilities, VersionText) {
  char text[20];
  std::fill(std::begin(text), std::end(text), '-');
  VERSKO(text, 20);
  const std::string version(text, 16);
  EXPECT_EQ(std::string(text + 16, 4), "----");
  bool stated = false;
  for (const std::string& line : page().section("VERSKO")) {
    stated = stated || line.find("`" + version + "`") != std::string::npos;
  }
  EXPECT_TRUE(stated) << version;
}

std::string writefort(const std::string& form, double x, size_t length) {
  std::string out(length, '#');
  WRITEFORT(form.data(), static_cast<palvek_len>(form.size()), &x, out.data(), static_cast<palvek_len>(length));
  return out;
}

// Each stated format into a text as long as the stated result, and into a longer one, which
// gets blanks after it.
TEST(DocsUtilities, WritefortDescriptors) {
  for (const auto& row : page().rows("writefort")) {
    const std::string form = text_cell(row["FORM"]), result = text_cell(row["WRITESTRING"]);
    SCOPED_TRACE(form + " " + row["X"]);
    const double x = d::number(row["X"]);
    EXPECT_EQ(writefort(form, x, result.size()), result);
    EXPECT_EQ(writefort(form, x, result.size() + 8), result + std::string(8, ' '));
  }
}

TEST(DocsUtilities, WritefortGivesABlankTextForAFormatItCannotRead) {
  for (const auto& row : page().rows("writefort-blank")) {
    const std::string form = text_cell(row["FORM"]);
    SCOPED_TRACE(form);
    EXPECT_EQ(writefort(form, 1.5, 12), std::string(12, ' '));
  }
}

}  // namespace

namespace {

// Each code's row is the one whose "when" states the cause the call provoked, and what the row
// says is written is what the call wrote; near the centre GEZGEG writes the outputs the row
// names and no other.
TEST(DocsGeodesy, EachCodeMeansWhatProvokesIt) {
  define_systems();
  palvek_test::define_only_other_families(kUndefined);
  const Geocentric outside = geggez(0, 50, 10, 0), none = geggez(kUndefined, 50, 10, 0), fine = geggez(kBessel, 50, 10, 0);
  const Inverse far = geoha2(kBessel, 0, 0, 0, 179.5);
  const Geographic centre = gezgeg(kBessel, 0.0005, 0.0005, 0.0005);
  d::expect_code_table(page(), "geodesy-codes",
                       {{"GEGGEZ on system 0", "`NR` outside 1..10", outside.ierr, outside.x != kUntouched},
                        {"GEGGEZ without an ellipsoid", "no ellipsoid defined", none.ierr, none.x != kUntouched},
                        {"GEOHA2 across the globe", "lie nearly opposite", far.ierr, far.s != kProblemUnwritten[2]},
                        {"GEZGEG at the centre", "of the earth's centre", centre.ierr, centre.lam != kUntouched},
                        {"GEGGEZ", "success", fine.ierr, fine.x != kUntouched}});
  std::vector<std::string> written;
  if (centre.phi != kUntouched) written.push_back("`PHI`");
  if (centre.lam != kUntouched) written.push_back("`LAM`");
  if (centre.h != kUntouched) written.push_back("`H`");
  for (const auto& row : page().rows("geodesy-codes")) {
    if (row["when"].find("of the earth's centre") == std::string::npos) continue;
    std::string expected;
    for (const std::string& w : written) expected += (expected.empty() ? "" : ", ") + w;
    EXPECT_EQ(row["what is written"], expected + " only");
  }
}

}  // namespace
