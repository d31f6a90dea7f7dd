// docs/transverse-mercator.md read back: its tables of zones, codes, modes, zone changes,
// accuracy, reductions, grid references and map sheets against the library, called as a host
// calls it. Where a value can be had another way the test takes it that way too: the exact
// projection from Krueger's series in the third flattening, the geodesic from GEOHA2, a grid
// reference encoded anew from its coordinates, a sheet from the corner it leads back to.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "palvek.h"
#include "projections/grid_refs/mgrs.h"
#include "projections/tm/conversions.h"
#include "code_rows.h"
#include "page_numbers.h"
#include "support/doc_pages.h"
#include "support/registry.h"
#include "docs/projection_pages.h"
#include "support/tm.h"

namespace {

namespace d = palvek_test::docs;
namespace t = palvek_test::tmerc;
namespace tm = palvek::tm;

const d::Page& page() { return d::shared_page("transverse-mercator.md"); }

// Systems of this file, defined again by every test that uses them.
constexpr int32_t kGk = 9;    // Bessel, Gauss-Krueger 3-degree zones
constexpr int32_t kUtm = 10;  // GRS 80, UTM
constexpr int32_t kUndefined = 8;

void define_systems() {
  t::define_system(kGk, 1, 1);
  t::define_system(kUtm, 4, 2);
}

using palvek_test::docs::text_cell;


// The numbers in a cell such as "2" or "−1"; "any other" and the like give none.
bool is_number(const std::string& cell) {
  try {
    d::number(cell);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::set<int32_t> codes_of(const std::string& table) {
  std::set<int32_t> codes;
  for (const auto& row : page().rows(table)) {
    if (d::integer(row["IERR"]) != 0) codes.insert(d::integer(row["IERR"]));
  }
  return codes;
}

// ---- Full coordinates ---------------------------------------------------------------------

// The zone of a longitude, and the full easting: on its zone's central meridian a point has
// RW = IZONE * 1 000 000 + 500 000 exactly, east of it more, west of it less.
TEST(DocsTransverseMercator, ZoneOfALongitudeAndTheFullEasting) {
  define_systems();
  for (const auto& row : page().rows("zone-of-longitude")) {
    SCOPED_TRACE(row["system"] + " " + row["LAM"]);
    const int32_t nr = row["system"].find("UTM") != std::string::npos ? kUtm : kGk;
    const t::Grid g = t::geggko(nr, 50, d::number(row["LAM"]), t::kUntouchedZone, 2);
    EXPECT_EQ(g.ierr, d::integer(row["IERR"]));  // 8: outside the window, written all the same
    EXPECT_EQ(g.zone, d::integer(row["IZONE"]));
    const double cm = d::number(row["central meridian"]);
    for (const double offset : {-1.0, 0.0, 1.0}) {
      const t::Grid c = t::geggko(nr, 50, cm + offset, g.zone, 3);
      ASSERT_EQ(c.ierr, d::integer(row["IERR"]));
      const double easting = c.rw - g.zone * 1e6 - 5e5;
      if (offset == 0) {
        EXPECT_NEAR(easting, 0.0, 1e-6);
      } else {
        EXPECT_GT(easting * offset, 60000.0);  // a degree is some 70 km at 50 deg
      }
    }
  }
}

// HW = kN x + FN - G0: with an origin latitude of 50 degrees and a scale of 0.9996 the origin
// lies (1 - 0.9996) G(50) south of the false northing.
TEST(DocsTransverseMercator, TheNorthingOfAnOriginOffTheEquator) {
  t::UserTm u;  // Bessel, 3-degree zones from 3 degrees east, no window
  u.phi0 = 50;
  u.fn = 1000;
  u.mx = u.my = 0.9996;
  t::define_user_system(kUndefined, u);
  const int32_t nell = kUndefined - 1;
  const double phi0 = 50 / t::kRho;
  double g0 = 0;
  MERBOG(&nell, &phi0, &g0);
  const t::Grid origin = t::geggko(kUndefined, 50, 3, 1, 3);
  EXPECT_EQ(origin.ierr, 0);
  EXPECT_NEAR(origin.hw, 1000 - (1 - 0.9996) * g0, 1e-6);
  EXPECT_NEAR(origin.rw, 1e6 + 5e5, 1e-6);
  palvek_test::clear_tm_system(kUndefined);
}

// ---- Codes --------------------------------------------------------------------------------

TEST(DocsTransverseMercator, CodeTableIsTheLibrarys) {
  EXPECT_EQ(codes_of("tm-codes"), (std::set<int32_t>{tm::kNotDefined, tm::kBadMode, tm::kInputSpill,
                                                     tm::kOutputSpill, tm::kOutsideWindow}));
  EXPECT_EQ(codes_of("reduction-codes"), (std::set<int32_t>{tm::kNotDefined, tm::kOutsideWindow}));
}

// Every code through the routines, with what the page says each writes: nothing on 1, 4 and
// 8 (but GEGGKO's computed point outside the window), everything on the warnings 5 and 6.
TEST(DocsTransverseMercator, EachCodeWritesWhatThePageSays) {
  define_systems();
  palvek_test::clear_tm_system(kUndefined);
  const auto nothing = [](const t::Geo& g) {
    EXPECT_EQ(g.zone, t::kUntouchedZone);
    EXPECT_EQ(g.phi, t::kUntouched);
    EXPECT_EQ(g.lam, t::kUntouched);
  };
  const auto no_grid = [](const t::Grid& g) {
    EXPECT_EQ(g.zone, t::kUntouchedZone);
    EXPECT_EQ(g.rw, t::kUntouched);
    EXPECT_EQ(g.hw, t::kUntouched);
  };
  const double rw = 4593511.554, hw = 5821086.154;  // Berlin in zone 4
  // 1: a system number outside 1..10, a system never defined.
  for (const int32_t nr : {0, 11, kUndefined}) {
    SCOPED_TRACE(nr);
    const t::Geo a = t::gkogeg(nr, rw, hw);
    EXPECT_EQ(a.ierr, 1);
    nothing(a);
    const t::Grid b = t::geggko(nr, 52, 13, t::kUntouchedZone, 2);
    EXPECT_EQ(b.ierr, 1);
    no_grid(b);
    const t::Mem m = t::gkomem(nr, rw, hw);
    EXPECT_EQ(m.ierr, 1);
    EXPECT_EQ(m.gamma, t::kUntouched);
  }
  // 4: a mode not accepted.
  {
    const t::Grid a = t::geggko(kGk, 52, 13, t::kUntouchedZone, 1);
    EXPECT_EQ(a.ierr, 4);
    no_grid(a);
    const t::Geo b = t::gkggeg(kGk, rw, hw, t::kUntouchedZone, 1);
    EXPECT_EQ(b.ierr, 4);
    nothing(b);
    const t::Grid c = t::gkomer(kGk, rw, hw, t::kUntouchedZone, 4);
    EXPECT_EQ(c.ierr, 4);
    no_grid(c);
  }
  // 5: the given easting on the false easting of its zone (4 000 000: zone 4, 500 km west);
  // the conversion is complete: it is the point 500 km west of 12 degrees.
  {
    const t::Geo a = t::gkogeg(kGk, 4000000, hw);
    EXPECT_EQ(a.ierr, 5);
    const t::Grid back = t::geggko(kGk, a.phi, a.lam, 4, 3);  // the series, 500 km out: mm
    EXPECT_NEAR(back.rw, 4000000, 5e-3);
    EXPECT_NEAR(back.hw, hw, 5e-3);
    const t::Mem m = t::gkomem(kGk, 4000000, hw);
    EXPECT_EQ(m.ierr, 5);
    EXPECT_GT(m.scale, 1.003);  // 500 km off the meridian: 1 + y^2/2R^2
    // GKGGEG about the zone of the prefix, or about a zone that the prefix does not name.
    const t::Geo c = t::gkggeg(kGk, 4000000, hw, 4, 0);
    EXPECT_EQ(c.ierr, 5);
    EXPECT_EQ(c.phi, a.phi);
    EXPECT_EQ(c.lam, a.lam);
    EXPECT_EQ(t::gkggeg(kGk, rw, hw, 5, 0).ierr, 5);
  }
  // 6: the computed easting beyond the zone's false easting, written all the same.
  {
    const t::Grid a = t::geggko(kGk, 52.5, 19.6, 4, 3);
    EXPECT_EQ(a.ierr, 6);
    EXPECT_EQ(a.zone, 4);
    EXPECT_EQ(std::floor(a.rw / 1e6), 5.0);  // the prefix is 5's
    const t::Geo back = t::gkggeg(kGk, a.rw, a.hw, 4, 0);
    EXPECT_EQ(back.ierr, 5);
    EXPECT_NEAR(back.phi, 52.5, 1e-7);  // 7.6 degrees from the meridian: the series' mm
    EXPECT_NEAR(back.lam, 19.6, 1e-7);
    const t::Grid b = t::gkomer(kGk, rw, hw, 1, 3);  // into zone 1, 10 degrees away
    EXPECT_EQ(b.ierr, 6);
    EXPECT_EQ(b.zone, 1);
    EXPECT_EQ(std::floor(b.rw / 1e6), 2.0);  // runs into zone 2's prefix
  }
  // 8: the given point outside the window (Gauss-Krueger northings lie within +-10 000 km):
  // nothing written; GEGGKO's computed point outside it (the pole, 10 000 856 m) is written.
  {
    nothing(t::gkogeg(kGk, rw, 1.1e7));
    EXPECT_EQ(t::gkogeg(kGk, rw, 1.1e7).ierr, 8);
    const t::Geo b = t::gkggeg(kGk, rw, -1.1e7, t::kUntouchedZone, -1);
    EXPECT_EQ(b.ierr, 8);
    nothing(b);
    const t::Grid c = t::gkomer(kGk, -1, hw, t::kUntouchedZone, 0);
    EXPECT_EQ(c.ierr, 8);
    no_grid(c);
    EXPECT_EQ(t::gkomem(kGk, rw, 1.1e7).scale, t::kUntouched);
    const t::Grid pole = t::geggko(kGk, 90, 13, t::kUntouchedZone, 2);
    EXPECT_EQ(pole.ierr, 8);
    EXPECT_EQ(pole.zone, 4);
    EXPECT_NEAR(pole.hw, 10000855.76, 0.01);  // the quarter meridian of the Bessel ellipsoid
    // A northing beyond the pole inside the window: UTM south accepts northings up to
    // 20 000 000, which lies 4 000 km beyond the pole.
    t::define_system(kUndefined, 4, 4);
    const t::Geo d = t::gkogeg(kUndefined, 33500000, 2e7);
    EXPECT_EQ(d.ierr, 8);
    nothing(d);
    // A zone that cannot be formed: a longitude that is not a number.
    const t::Grid e = t::geggko(kGk, 52, std::nan(""), t::kUntouchedZone, 2);
    EXPECT_EQ(e.ierr, 8);
    no_grid(e);
  }
}

// GKOMER reports a result outside the window as the warning 6, with the result.
TEST(DocsTransverseMercator, ZoneChangeOutOfTheWindowIsAWarning) {
  t::UserTm u;  // Gauss-Krueger 3-degree zones on Bessel ...
  u.rmin = 4e6;  // ... with eastings of zone 4 only
  u.rmax = 5e6;
  t::define_user_system(kUndefined, u);
  // The codes as the prose states them: "with 8 by `GEGGKO`, with 6 by `GKOMER`".
  const int32_t by_geggko = d::integer_after(page(), "A computed point outside it is written and reported: with ");
  const int32_t by_gkomer = d::integer_after(page(), "by `GEGGKO`, with ");
  const t::Grid r = t::gkomer(kUndefined, 4608639.439, 5819583.909, 0, 1);
  EXPECT_EQ(r.ierr, by_gkomer);
  EXPECT_EQ(r.zone, 4);
  EXPECT_NEAR(r.rw, 5404939.743, 1e-3);
  // GEGGKO reports the same point with 8, written.
  const t::Grid g = t::geggko(kUndefined, 52.5, 13.6, t::kUntouchedZone, 2);
  EXPECT_EQ(g.ierr, by_geggko);
  // A given point outside the window: "refused with `IERR` 8 and nothing written".
  const t::Geo refused = t::gkogeg(kUndefined, 5404939.743, 5819583.909);
  EXPECT_EQ(refused.ierr, d::integer_after(page(), "A given point outside the window is refused with `IERR` "));
  EXPECT_EQ(refused.phi, t::kUntouched);
  // An easting beyond its zone: "warn with `IERR` 5 (the easting was given) or 6 (the easting
  // was computed)".
  const int32_t given = d::integer_after(page(), "The routines still convert such a point and warn with `IERR` ");
  const int32_t computed = d::integer_after(page(), "(the easting was given) or ");
  define_systems();
  EXPECT_EQ(t::gkogeg(kGk, 4000000, 5821086.154).ierr, given);
  EXPECT_EQ(t::geggko(kGk, 52.5, 19.6, 4, 3).ierr, computed);
  EXPECT_EQ(g.zone, 5);
  EXPECT_NEAR(g.rw, 5404939.743, 1e-3);
  palvek_test::clear_tm_system(kUndefined);
}

// ---- Modes --------------------------------------------------------------------------------

// The numeric MODE cells of a table are exactly the modes the routine accepts.
std::set<int32_t> modes_of(const std::string& table) {
  std::set<int32_t> modes;
  for (const auto& row : page().rows(table)) {
    if (is_number(row["MODE"])) modes.insert(d::integer(row["MODE"]));
  }
  return modes;
}

TEST(DocsTransverseMercator, ModeTablesListTheAcceptedModes) {
  define_systems();
  const double rw = 4608639.439, hw = 5819583.909;
  std::set<int32_t> geggko, gkggeg, gkomer;
  for (int32_t mode = -5; mode <= 8; ++mode) {
    if (t::geggko(kGk, 52.5, 13.6, 4, mode).ierr != 4) geggko.insert(mode);
    if (t::gkggeg(kGk, rw, hw, 4, mode).ierr != 4) gkggeg.insert(mode);
    if (t::gkomer(kGk, rw, hw, 4, mode).ierr != 4) gkomer.insert(mode);
  }
  EXPECT_EQ(modes_of("geggko-modes"), geggko);
  EXPECT_EQ(modes_of("gkggeg-modes"), gkggeg);
  EXPECT_EQ(modes_of("gkomer-modes"), gkomer);
}

// "in": IZONE is read and decides the zone; "out": IZONE is written with the zone found.
TEST(DocsTransverseMercator, IzoneIsReadOrWrittenAsTheModeTablesSay) {
  define_systems();
  for (const auto& row : page().rows("geggko-modes")) {
    if (!is_number(row["MODE"])) continue;
    SCOPED_TRACE("GEGGKO " + row["MODE"]);
    const bool in = row["IZONE"].rfind("in", 0) == 0;
    const t::Grid g = t::geggko(kGk, 52.5, 13.6, 3, d::integer(row["MODE"]));
    EXPECT_EQ(g.zone, in ? 3 : 5);
    EXPECT_EQ(std::floor(g.rw / 1e6), in ? 3 : 5);
  }
  for (const auto& row : page().rows("gkggeg-modes")) {
    if (!is_number(row["MODE"])) continue;
    SCOPED_TRACE("GKGGEG " + row["MODE"]);
    const bool in = row["IZONE"].rfind("in", 0) == 0;
    const t::Geo g = t::gkggeg(kGk, 4608639.439, 5819583.909, 5, d::integer(row["MODE"]));
    EXPECT_EQ(g.zone, in ? 5 : 4);
    // Taken about zone 5's meridian (15 deg) the easting lies 891 km west of it; about zone
    // 4's it is the point itself.
    if (in) {
      EXPECT_LT(g.lam, 13.6 - 1.0);
    } else {
      EXPECT_NEAR(g.lam, 13.6, 1e-8);
    }
  }
}

// The worked zone change: every row through GKOMER; each point written is the same point on
// the ellipsoid in the zone the mode names.
TEST(DocsTransverseMercator, ZoneChangeExample) {
  define_systems();
  const auto point = page().rows("gkomer-point").at(0);
  const double rw = d::number(point["RW"]), hw = d::number(point["HW"]);
  const t::Geo source = t::gkogeg(kGk, rw, hw);
  ASSERT_EQ(source.ierr, 0);
  EXPECT_TRUE(d::agrees(source.phi, point["PHI"]));
  EXPECT_TRUE(d::agrees(source.lam, point["LAM"]));
  const int32_t source_zone = 4;
  for (const auto& row : page().rows("gkomer-example")) {
    SCOPED_TRACE("MODE " + row["MODE"] + ", IZONE " + row["IZONE given"]);
    const int32_t mode = d::integer(row["MODE"]);
    const t::Grid r = t::gkomer(kGk, rw, hw, d::integer(row["IZONE given"]), mode);
    EXPECT_EQ(r.ierr, d::integer(row["IERR"]));
    EXPECT_EQ(r.zone, d::integer(row["IZONE returned"]));
    if (row["RW2"] == "not written") {
      EXPECT_EQ(r.rw, t::kUntouched);
      EXPECT_EQ(r.hw, t::kUntouched);
      continue;
    }
    EXPECT_TRUE(d::agrees(r.rw, row["RW2"])) << r.rw;
    EXPECT_TRUE(d::agrees(r.hw, row["HW2"])) << r.hw;
    const int32_t target = mode == -1 ? source_zone - 1 : mode == 1 ? source_zone + 1 : r.zone;
    EXPECT_EQ(std::floor(r.rw / 1e6), target);
    const t::Geo back = t::gkogeg(kGk, r.rw, r.hw);
    EXPECT_NEAR(back.phi, source.phi, 1e-9);
    EXPECT_NEAR(back.lam, source.lam, 1e-9);
  }
}

// ---- Accuracy -----------------------------------------------------------------------------

// The exact transverse Mercator projection with scale 1, from Krueger's series in the third
// flattening n to n^6 (a few nanometres within 4000 km of the central meridian): the
// conformal latitude, then the series in the complex plane, whose derivative gives the
// convergence and the scale.
struct Exact {
  double east, north, gamma, k;  // metres, metres, degrees, scale
};
Exact kruger(double a, double b, double phi_deg, double dlam_deg) {
  const double deg = std::numbers::pi / 180;
  const double f = (a - b) / a, n = (a - b) / (a + b), e2 = f * (2 - f), e = std::sqrt(e2);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
  const double A = a / (1 + n) * (1 + n2 / 4 + n4 / 64 + n6 / 256);  // rectifying radius
  const double alpha[] = {0,
                          n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180 - 127 * n5 / 288 + 7891 * n6 / 37800,
                          13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440 + 281 * n5 / 630 - 1983433 * n6 / 1935360,
                          61 * n3 / 240 - 103 * n4 / 140 + 15061 * n5 / 26880 + 167603 * n6 / 181440,
                          49561 * n4 / 161280 - 179 * n5 / 168 + 6601661 * n6 / 7257600,
                          34729 * n5 / 80640 - 3418889 * n6 / 1995840,
                          212378941 * n6 / 319334400};
  const double phi = phi_deg * deg, lam = dlam_deg * deg;
  const double tau = std::tan(phi);
  const double sigma = std::sinh(e * std::atanh(e * tau / std::sqrt(1 + tau * tau)));
  const double taup = tau * std::sqrt(1 + sigma * sigma) - sigma * std::sqrt(1 + tau * tau);  // conformal
  const std::complex<double> zp(std::atan2(taup, std::cos(lam)),
                                std::asinh(std::sin(lam) / std::hypot(taup, std::cos(lam))));
  std::complex<double> z = zp, dz = 1.0;
  for (int j = 1; j <= 6; ++j) {
    z += alpha[j] * std::sin(2.0 * j * zp);
    dz += 2.0 * j * alpha[j] * std::cos(2.0 * j * zp);
  }
  const double gamma_sphere = std::atan2(taup * std::sin(lam), std::cos(lam) * std::hypot(1.0, taup));
  const double k_sphere = std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi)) * std::hypot(1.0, tau) /
                          std::hypot(taup, std::cos(lam));
  return {A * z.imag(), A * z.real(), (gamma_sphere - std::arg(dz)) / deg, A / a * std::abs(dz) * k_sphere};
}

TEST(DocsTransverseMercator, AccuracyAgainstTheExactProjection) {
  define_systems();
  double a = 0, b = 0;
  int32_t ierr = -1;
  GIBELLPAR(&kGk, &a, &b, &ierr);
  ASSERT_EQ(ierr, 0);
  for (const auto& row : page().rows("tm-accuracy")) {
    const double dlam = d::number(row["longitude difference (°)"]);
    SCOPED_TRACE(dlam);
    double grid = 0, round_trip = 0, gamma = 0, scale = 0;
    for (double phi = -80; phi <= 80; phi += 1) {
      for (const double l : {-dlam, dlam}) {
        const t::Grid g = t::geggko(kGk, phi, 12 + l, 4, 3);
        ASSERT_EQ(g.ierr, 0);
        const Exact x = kruger(a, b, phi, l);
        grid = std::max({grid, std::fabs(g.rw - 4.5e6 - x.east), std::fabs(g.hw - x.north)});
        const t::Geo back = t::gkogeg(kGk, g.rw, g.hw);
        round_trip = std::max({round_trip, std::fabs(back.phi - phi), std::fabs(back.lam - 12 - l)});
        const t::Mem m = t::gkomem(kGk, g.rw, g.hw);
        gamma = std::max(gamma, std::fabs(m.gamma - x.gamma));
        scale = std::max(scale, std::fabs(m.scale - x.k));
      }
    }
    EXPECT_LE(grid * 1000, d::number(row["grid coordinates (mm)"]));
    EXPECT_LE(round_trip, d::number(row["round trip (°)"]));
    EXPECT_LE(gamma, d::number(row["convergence (°)"]));
    EXPECT_LE(scale, d::number(row["scale"]));
  }
}

// ---- Reductions ---------------------------------------------------------------------------

// Azimuth plus both reductions is the grid bearing of the straight line, S + DS its length:
// lines in every direction from points up to the stated distance from the central meridian,
// their azimuth and length from the geodesic.
TEST(DocsTransverseMercator, ReductionsAreAddedToAzimuthAndLength) {
  define_systems();
  for (const auto& row : page().rows("reduction-accuracy")) {
    const double length = d::number(row["line length (m)"]);
    const double farthest = d::number(row["distance from the central meridian (m)"]);
    SCOPED_TRACE(row["line length (m)"]);
    double bearing = 0, part = 0;
    for (double off = -farthest; off <= farthest; off += farthest / 4) {
      for (const double hw1 : {2000000.0, 5800000.0}) {
        for (double dir = 0; dir < 360; dir += 10) {
          const double rw1 = 4.5e6 + off, rw2 = rw1 + length * std::sin(dir / t::kRho),
                       hw2 = hw1 + length * std::cos(dir / t::kRho);
          const t::Geo p1 = t::gkogeg(kGk, rw1, hw1), p2 = t::gkogeg(kGk, rw2, hw2);
          double az12, az21, s, red_m, red_r, ds;
          int32_t e1, e2, e3, e4;
          GEOHA2(&kGk, &p1.phi, &p1.lam, &p2.phi, &p2.lam, &az12, &az21, &s, &e1);
          GKMRED(&kGk, &rw1, &hw1, &red_m, &e2);
          GKRRED(&kGk, &rw1, &hw1, &rw2, &hw2, &red_r, &e3);
          GKSRED(&kGk, &rw1, &hw1, &rw2, &hw2, &s, &ds, &e4);
          ASSERT_EQ(e1 + e2 + e3 + e4, 0);
          const double grid_bearing = std::atan2(rw2 - rw1, hw2 - hw1);
          const double reduced = az12 / t::kRho + red_m + red_r;
          bearing = std::max(bearing, std::fabs(std::remainder(grid_bearing - reduced, 2 * std::numbers::pi)));
          part = std::max(part, std::fabs(s + ds - std::hypot(rw2 - rw1, hw2 - hw1)) / length);
        }
      }
    }
    EXPECT_LE(bearing, d::number(row["bearing (rad)"]));
    EXPECT_LE(part, d::number(row["length (part of the length)"]));
  }
}

TEST(DocsTransverseMercator, ReductionUnitsAndCodes) {
  define_systems();
  palvek_test::clear_tm_system(kUndefined);
  // GKMRED is GKOMEM's convergence, negated, in radians.
  const double rw = 4593511.554, hw = 5821086.154;
  double red = t::kUntouched, ds = t::kUntouched;
  int32_t ierr = -1;
  GKMRED(&kGk, &rw, &hw, &red, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(red, -t::gkomem(kGk, rw, hw).gamma / t::kRho, 1e-15);
  // On the central meridian of UTM: DS = -0.0004 S.
  const double e1 = 33500000, n1 = 5000000, e2 = 33500000, n2 = 5030000, s = 30000;
  GKSRED(&kUtm, &e1, &n1, &e2, &n2, &s, &ds, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(ds, -0.0004 * s, 1e-9);
  // A point beyond its zone's false easting: success, no warning.
  const double spilled = 4000000;
  GKMRED(&kGk, &spilled, &hw, &red, &ierr);
  EXPECT_EQ(ierr, 0);
  // Each row found by the condition the three reductions meet (the second point of a line is
  // the one that meets it), with what they write.
  d::CodeRows rows(page(), "reduction-codes", "meaning");
  constexpr int32_t kNoWindow = kUndefined - 1;
  t::define_user_system(kNoWindow, t::UserTm{});
  struct Case {
    const char* condition;
    int32_t nr;
    double rw2, hw2;
    const char* written;
  };
  for (const Case c : {Case{"success", kGk, rw + 1000, hw + 1000, "`RED` or `DS`"},
                       Case{"a point's easting lies beyond its zone's false easting", kGk, spilled, hw, "`RED` or `DS`"},
                       Case{"`NR` outside 1..10", 0, rw, hw, "nothing"}, Case{"`NR` outside 1..10", 11, rw, hw, "nothing"},
                       Case{"system `NR` has no projection or no ellipsoid", kUndefined, rw, hw, "nothing"},
                       Case{"a point lies outside the window", kGk, rw, 1.1e7, "nothing"},
                       Case{"lies beyond the pole", kNoWindow, 1500000, 1.1e7, "nothing"}}) {
    SCOPED_TRACE(c.condition);
    double r1 = t::kUntouched, r2 = t::kUntouched, r3 = t::kUntouched;
    int32_t i1 = -1, i2 = -1, i3 = -1;
    // Beyond the pole: both points, so that the middle of the line lies there too.
    const double rw1 = c.nr == kNoWindow ? 1500000 : rw, hw1 = c.nr == kNoWindow ? c.hw2 : hw;
    GKMRED(&c.nr, &c.rw2, &c.hw2, &r1, &i1);
    GKRRED(&c.nr, &rw1, &hw1, &c.rw2, &c.hw2, &r2, &i2);
    GKSRED(&c.nr, &rw1, &hw1, &c.rw2, &c.hw2, &s, &r3, &i3);
    EXPECT_EQ(i2, i1);
    EXPECT_EQ(i3, i1);
    rows.says(rows.provoked(c.condition, i1), "what is written", c.written);
    for (const double r : {r1, r2, r3}) EXPECT_EQ(r == t::kUntouched, std::string(c.written) == "nothing");
  }
  // The line reductions test the middle of the line against the pole, not each of its points.
  const double north = 1.05e7, south = 5e6, east = 1500000;
  double line_red = t::kUntouched;
  int32_t code = -1;
  GKRRED(&kNoWindow, &east, &south, &east, &north, &line_red, &code);
  EXPECT_EQ(code, 0);
  rows.expect_complete();
  palvek_test::clear_tm_system(kNoWindow);
}

// ---- Military grid references -------------------------------------------------------------

struct Utm {
  double easting = t::kUntouched, northing = t::kUntouched;
  int32_t ierr = -1;
};
Utm melutm(const std::string& ref) {
  Utm r;
  MELUTM(ref.data(), static_cast<palvek_len>(ref.size()), &r.easting, &r.northing, &r.ierr);
  return r;
}

// A northern reference written anew from its coordinates, with as many digits as `ref` has
// and with its band letter `band`: the column from the easting in the zone's set of eight
// letters, the row from the northing, shifted by five rows in even zones.
std::string encode(double easting, double northing, char band, size_t digits) {
  const int zone = static_cast<int>(std::floor(easting / 1e6));
  const double e = easting - zone * 1e6;
  const std::string sets[] = {"ABCDEFGH", "JKLMNPQR", "STUVWXYZ"};
  const std::string rows = "ABCDEFGHJKLMNPQRSTUV";
  std::string ref = std::to_string(zone);
  ref += band;
  ref += sets[(zone - 1) % 3][static_cast<size_t>(std::floor(e / 1e5)) - 1];
  ref += rows[(static_cast<size_t>(std::floor(northing / 1e5)) + (zone % 2 == 0 ? 5 : 0)) % 20];
  const size_t h = digits / 2;
  for (const double v : {std::fmod(e, 1e5), std::fmod(northing, 1e5)}) {
    const long long g = std::llround(std::floor(v / std::pow(10.0, 5.0 - static_cast<double>(h)) + 1e-9));
    std::string s = std::to_string(g);
    ref += std::string(h - s.size(), '0') + s;
  }
  return ref;
}

TEST(DocsTransverseMercator, GridReferencesAsStated) {
  define_systems();
  const std::string south = "MLKJHGFEDC", north = "NPQRSTUVWX";  // bands outwards from the equator
  for (const auto& row : page().rows("mgrs-examples")) {
    const std::string ref = text_cell(row["CMEL"]);
    SCOPED_TRACE(ref);
    const Utm r = melutm(ref);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_TRUE(d::agrees(r.easting, row["EASTING"])) << r.easting;
    EXPECT_TRUE(d::agrees(r.northing, row["NORTHING"])) << r.northing;
    const size_t band = ref.find_first_not_of("0123456789");
    const size_t digits = ref.size() - band - 3;
    if (r.northing >= 0) {
      // The point lies where the reference says: encoded anew from its position on the grid,
      // and its 100 km square reaches into the band (8 degrees from 80 S, C..X without I and
      // O, X 12 degrees) at the point's easting.
      EXPECT_EQ(encode(r.easting, r.northing, ref[band], digits), ref);
      const std::string bands = "CDEFGHJKLMNPQRSTUVWX";
      const double square = std::floor(r.northing / 1e5) * 1e5;
      const t::Geo south_edge = t::gkogeg(kUtm, r.easting, square);
      const t::Geo north_edge = t::gkogeg(kUtm, r.easting, square + 1e5);
      ASSERT_EQ(south_edge.ierr + north_edge.ierr, 0);
      const double band_south = -80 + 8.0 * static_cast<double>(bands.find(ref[band]));
      const double band_north = ref[band] == 'X' ? 84 : band_south + 8;
      EXPECT_TRUE(south_edge.phi < band_north && north_edge.phi > band_south) << south_edge.phi;
    } else {
      // A southern band reads as the mirror of the northern band as far from the equator.
      std::string mirror = ref;
      mirror[band] = north[south.find(ref[band])];
      const Utm m = melutm(mirror);
      EXPECT_EQ(m.ierr, 0);
      EXPECT_EQ(m.easting, r.easting);
      EXPECT_EQ(m.northing, -r.northing);
    }
  }
}

TEST(DocsTransverseMercator, GridReferenceCodes) {
  namespace gr = palvek::grid_refs;
  EXPECT_EQ(codes_of("mgrs-codes"),
            (std::set<int32_t>{gr::kNoZone, gr::kBadZone, gr::kBadBand, gr::kBadColumn, gr::kBadRow, gr::kBadDigits}));
  for (const auto& row : page().rows("mgrs-codes")) {
    const std::string ref = text_cell(row["example"]);
    SCOPED_TRACE(ref);
    const Utm r = melutm(ref);
    EXPECT_EQ(r.ierr, d::integer(row["IERR"]));
    EXPECT_EQ(r.easting, 0.0);
    EXPECT_EQ(r.northing, 0.0);
  }
  // Each way a reference can be wrong, as the test writes it, found in the table by what is
  // wrong with it; the page's example of the row must give the same code.
  d::CodeRows rows(page(), "mgrs-codes");
  struct Case {
    std::string ref;
    const char* condition;
  };
  const std::vector<Case> cases = {
      {"", "an empty or blank text"},
      {"   ", "an empty or blank text"},
      {"321234", "digits only"},
      {"U32NU1234", "a text that begins with something else than a digit"},
      {" 32UNU1234", "a text that begins with something else than a digit"},
      {"61UNU1234", "zone outside 1..60"},
      {"0UNU1234", "zone outside 1..60"},
      {"32unu1234", "the band letter is not one of C..X without I and O"},
      {"32INU1234", "the band letter is not one of C..X without I and O"},
      {"32BNU1234", "the band letter is not one of C..X without I and O"},
      {"32YNU1234", "the band letter is not one of C..X without I and O"},
      {"32UAU1234", "the column letter is not one of the zone's eight"},
      {"31UJU1234", "the column letter is not one of the zone's eight"},
      {"32U", "the text ends after the band"},
      {"32UNW1234", "the row letter is not one of A..V without I and O"},
      {"32UNI1234", "the row letter is not one of A..V without I and O"},
      {"32UN", "the text ends after the column"},
      {"31NAV1234", "no repetition of the row falls into the band"},
      {"32NNA1234", "the row letters A to E of an even zone in band N or M"},
      {"32MJE5678", "the row letters A to E of an even zone in band N or M"},
      {"32UNU123", "an odd number of digits"},
      {"32UNU" + std::string(22, '1'), "more than 20"},
      {"32UNU1.34", "a group that is not a whole number"},
      {"32UNU12a4", "a group that is not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.ref + "\"");
    const Utm r = melutm(c.ref);
    const d::Page::Row row = rows.provoked(c.condition, r.ierr);
    if (row.cells.empty()) continue;
    EXPECT_EQ(melutm(text_cell(row["example"])).ierr, r.ierr) << "the row's example";
    EXPECT_EQ(r.easting, 0.0);
    EXPECT_EQ(r.northing, 0.0);
  }
  // Zone 1 and 20 digits are accepted.
  for (const std::string& ok : std::vector<std::string>{"1CAF1234", "32UNU" + std::string(20, '1')}) {
    EXPECT_EQ(melutm(ok).ierr, 0) << ok;
  }
  rows.expect_complete();
}

// ---- Map sheets ---------------------------------------------------------------------------

std::string bl2tk25(double phi, double lam) {
  char tk[6] = {'#', '#', '#', '#', '#', '#'};
  BL2TK25(&phi, &lam, tk, 4);
  EXPECT_EQ(std::string(tk + 4, 2), "##");  // only the text's own characters
  return std::string(tk, 4);
}

struct Corner {
  double phi = t::kUntouched, lam = t::kUntouched;
};
Corner tk252bl(const std::string& tk) {
  Corner c;
  TK252BL(tk.data(), static_cast<palvek_len>(tk.size()), &c.phi, &c.lam);
  return c;
}

TEST(DocsTransverseMercator, MapSheetsAsStated) {
  for (const auto& row : page().rows("map-sheets")) {
    SCOPED_TRACE(row["position"]);
    const double phi = d::number(row["PHI (′)"]), lam = d::number(row["LAM (′)"]);
    const std::string tk = bl2tk25(phi, lam);
    EXPECT_EQ(tk, text_cell(row["TK"]));
    const Corner c = tk252bl(tk);
    EXPECT_TRUE(d::agrees(c.phi, row["south edge (′)"])) << c.phi;
    EXPECT_TRUE(d::agrees(c.lam, row["west edge (′)"])) << c.lam;
    if (tk != "....") {  // the sheet holds the position
      EXPECT_TRUE(c.phi <= phi && phi < c.phi + 6) << c.phi;
      EXPECT_TRUE(c.lam <= lam && lam < c.lam + 10) << c.lam;
    }
  }
  for (const auto& row : page().rows("sheet-texts")) {
    const std::string tk = text_cell(row["TK"]);
    SCOPED_TRACE(tk);
    const Corner c = tk252bl(tk);
    EXPECT_TRUE(d::agrees(c.phi, row["PHI (′)"])) << c.phi;
    EXPECT_TRUE(d::agrees(c.lam, row["LAM (′)"])) << c.lam;
  }
}

// "Every number BL2TK25 writes leads back to its own sheet", over the whole area and its
// surroundings, both strips; outside the area the number is "....".
TEST(DocsTransverseMercator, EverySheetNumberLeadsBackToItsSheet) {
  for (double phi = 2750.5; phi < 3370; phi += 1.5) {
    for (double lam = 230.25; lam < 1250; lam += 2.5) {
      const std::string tk = bl2tk25(phi, lam);
      const bool inside = phi >= 2760 && phi < 3360 && lam >= 240 && lam < 1240;
      if (!inside) {
        ASSERT_EQ(tk, "....") << phi << " " << lam;
        continue;
      }
      if (tk == "....") {  // only the western strip's northernmost row has no number
        ASSERT_TRUE(lam < 340 && phi >= 3354) << phi << " " << lam;
        continue;
      }
      const Corner c = tk252bl(tk);
      ASSERT_TRUE(c.phi <= phi && phi < c.phi + 6 && c.lam <= lam && lam < c.lam + 10)
          << tk << " " << phi << " " << lam;
    }
  }
}

}  // namespace

namespace {

// Each code's row is the one whose meaning states the cause the call provoked, and what the row
// says is written is what the call wrote: swapping two meanings, or saying that a refused mode
// writes its outputs, fails here.
TEST(DocsTm, EachCodeMeansWhatProvokesIt) {
  define_systems();
  palvek_test::clear_tm_system(kUndefined);
  auto wrote = [](const t::Grid& g) { return g.rw != t::kUntouched || g.hw != t::kUntouched || g.zone != 3; };
  auto wrote_geo = [](const t::Geo& g) { return g.phi != t::kUntouched || g.lam != t::kUntouched; };
  const t::Geo undefined = t::gkogeg(kUndefined, 3500000, 5500000);
  const t::Geo outside_1_10 = t::gkogeg(11, 3500000, 5500000);
  const t::Grid bad_mode = t::geggko(kGk, 50, 9, 3, 9);
  const t::Geo given_beyond = t::gkogeg(kGk, 3000000, 5500000);            // y = -FE exactly
  const t::Grid computed_beyond = t::geggko(kGk, 0.5, 21, 3, 3);           // 12 degrees off zone 3
  const t::Geo outside_window = t::gkogeg(kGk, 3500000, 10500000);
  const t::Grid fine = t::geggko(kGk, 50, 9, 3, 3);
  d::expect_code_table(page(), "tm-codes",
                       {{"GKOGEG on a system never defined", "has no projection or no ellipsoid", undefined.ierr,
                         wrote_geo(undefined)},
                        {"GKOGEG on system 11", "`NR` outside 1..10", outside_1_10.ierr, wrote_geo(outside_1_10)},
                        {"GEGGKO with MODE 9", "`MODE` not accepted", bad_mode.ierr, wrote(bad_mode)},
                        {"GKOGEG on a zone's false easting", "the given easting lies at or beyond", given_beyond.ierr,
                         wrote_geo(given_beyond)},
                        {"GEGGKO far from the zone", "the same for the computed easting", computed_beyond.ierr,
                         wrote(computed_beyond)},
                        {"GKOGEG beyond the window", "the given point lies outside the window", outside_window.ierr,
                         wrote_geo(outside_window)},
                        {"GEGGKO in its zone", "success", fine.ierr, wrote(fine)}},
                       "meaning");
}

}  // namespace
