// Undulation models queried at their own edges: the nodes on the border of a grid model and the
// vertices of a support-point model's boundary polygon, with the host in the file's system and
// in another one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/grids.h"
#include "support/registry.h"
#include "support/slot_table.h"
#include "support/tm.h"
#include "support/undulation_files.h"
#include "support/undulation_fixtures.h"

namespace {

using palvek_test::kUndFile;
using palvek_test::kUndHost;
using palvek_test::kUndZone;
using palvek_test::UndulationLoad;
using Lines = std::vector<std::string>;

// A host in UTM on Bessel's ellipsoid, zone 32: another system than the files', with the same
// latitudes and longitudes (no datum step).
constexpr int32_t kUtmHost = 4;
constexpr int32_t kUtmZone = 32;

std::string fixture_path() {
  static int serial = 0;
  return palvek_test::undulation_path("edges_" + std::to_string(++serial) + ".und");
}

std::string number(double v, int decimals) {
  char s[64];
  std::snprintf(s, sizeof s, "%.*f", decimals, v);
  return s;
}

struct Node {
  double first, second;  // the file's coordinates: easting and northing, or latitude and longitude
  float u;               // the value as the grid holds it
};

struct Place {
  double y, x;
};

Place to_system(int32_t nr, int32_t zone, double phi, double lam) {
  const palvek_test::tmerc::Grid g = palvek_test::tmerc::geggko(nr, phi, lam, zone, 3);
  EXPECT_EQ(g.ierr, 0);
  return {g.rw, g.hw};
}

// A point of the file's projected system at its place in system nr, zone `zone`.
Place from_file(int32_t nr, int32_t zone, double y, double x) {
  const palvek_test::tmerc::Geo g = palvek_test::tmerc::gkogeg(kUndFile, y, x);
  EXPECT_EQ(g.ierr, 0);
  return to_system(nr, zone, g.phi, g.lam);
}

struct UndQuery {
  double u = -777.0;
  int32_t ierr = -7;
};

UndQuery undpun(int32_t model, double y, double x) {
  UndQuery q;
  UNDPUN(&model, &y, &x, &q.u, &q.ierr);
  return q;
}

class ModelEdges : public ::testing::Test {
 protected:
  void SetUp() override {
    palvek_test::define_undulation_hosts();  // system 1: Gauss-Krueger on Bessel, as "ABBI 0", "ELLI 0"
    palvek_test::clear_tm_system(kUndFile);
    int32_t nr = kUtmHost, bessel = 1, utm = 2, ierr = -1;
    DEFSYSTEM(&nr, &bessel, &utm, &ierr);
    ASSERT_EQ(ierr, 0);
  }
  void TearDown() override { palvek_test::clear_slot_table(); }

  // Loads `lines` for a host in system nsysu, zone kstr, with a node array of `nodes`.
  void load(const Lines& lines, int32_t nsysu, int32_t kstr, int32_t nodes) {
    l_ = UndulationLoad{};
    l_.file = fixture_path();
    l_.nsysu = nsysu;
    l_.kstr = kstr;
    l_.nwork = nodes;
    l_.npmax = 40;
    palvek_test::write_undulation_file(l_.file, palvek_test::undulation_text(lines));
    l_.run();
    ASSERT_EQ(l_.ierr, 0);
  }

  UndulationLoad l_;
};

// A grid block of nx by ny nodes from (first0, second0) with the given steps; the lines run
// through the columns of each row, the last row first.
struct GridFile {
  Lines lines;
  std::vector<Node> nodes;
  double first_min, first_max, second_min, second_max;
};

template <class F>
GridFile grid_file(const Lines& header, int n, double first0, double second0, double step, int decimals, F value) {
  GridFile g{header, {}, first0, first0 + (n - 1) * step, second0, second0 + (n - 1) * step};
  g.lines.push_back("GITT");
  for (int j = n - 1; j >= 0; --j) {
    for (int i = 0; i < n; ++i) {
      const double u = value(i, j);
      // The coordinates as the file writes them, read back as the loader reads them.
      const std::string a = number(first0 + i * step, decimals), b = number(second0 + j * step, decimals);
      g.lines.push_back(a + " " + b + " " + number(u, 3));
      g.nodes.push_back({std::stod(a), std::stod(b), static_cast<float>(std::stod(number(u, 3)))});
    }
  }
  return g;
}

// The issue's 3 by 3 grid: 3500000..3510000 by 5540000..5550000, 5 km apart, and an 11 by 11
// grid of 1 km over the same corner, both in Gauss-Krueger zone 3 on Bessel.
GridFile projected_3x3() {
  return grid_file({"ABBI 0", "ELLI 0"}, 3, 3500000.0, 5540000.0, 5000.0, 0,
                   [](int i, int j) { return 45.0 + 0.5 * i + 1.0 * j; });
}
GridFile projected_11x11() {
  return grid_file({"ABBI 0", "ELLI 0"}, 11, 3500000.0, 5540000.0, 1000.0, 0,
                   [](int i, int j) { return 45.0 + 0.01 * i + 0.02 * j + 0.001 * i * j; });
}
// A geographic grid, 50..51 N by 9..10 E, 0.1 degree apart.
GridFile geographic_11x11() {
  return grid_file({"ABBI 9", "ELLI 0"}, 11, 50.0, 9.0, 0.1, 1,
                   [](int i, int j) { return 47.0 + 0.05 * i - 0.03 * j + 0.002 * i * j; });
}

struct Host {
  const char* name;
  int32_t nr, zone;
};
const std::vector<Host> kHosts = {{"host in the file's system", kUndHost, kUndZone},
                                  {"host in UTM zone 32", kUtmHost, kUtmZone}};

// The place of a grid node (or any point of the file's coordinates) in the host's system.
Place host_place(const Host& h, bool geographic, double first, double second) {
  if (geographic) return to_system(h.nr, h.zone, first, second);
  if (h.nr == kUndHost) return {first, second};
  return from_file(h.nr, h.zone, first, second);
}

void check_every_node_and_the_outside(const UndulationLoad& l, const GridFile& g, const Host& h, bool geographic) {
  int refused = 0;
  for (const Node& n : g.nodes) {
    const Place p = host_place(h, geographic, n.first, n.second);
    const UndQuery q = undpun(l.model, p.y, p.x);
    if (q.ierr != 0) ++refused;
    EXPECT_EQ(q.ierr, 0) << "node " << n.first << ", " << n.second;
    EXPECT_NEAR(q.u, n.u, 1e-9) << "node " << n.first << ", " << n.second;
  }
  EXPECT_EQ(refused, 0);
  // A millimetre beyond the middle of each edge and beyond a corner: outside.
  const double mm_first = geographic ? 1e-3 / 111000.0 : 1e-3;
  const double mm_second = geographic ? 1e-3 / 70000.0 : 1e-3;
  const double mid_first = (g.first_min + g.first_max) / 2, mid_second = (g.second_min + g.second_max) / 2;
  const std::vector<std::pair<double, double>> outside = {
      {g.first_min - mm_first, mid_second}, {g.first_max + mm_first, mid_second},
      {mid_first, g.second_min - mm_second}, {mid_first, g.second_max + mm_second},
      {g.first_max + mm_first, g.second_max + mm_second}};
  for (const auto& [a, b] : outside) {
    const Place p = host_place(h, geographic, a, b);
    EXPECT_EQ(undpun(l.model, p.y, p.x).ierr, 3) << "point " << a << ", " << b;
  }
}

TEST_F(ModelEdges, EveryNodeOfAGridModelIsAnswered) {
  struct Case {
    const char* name;
    GridFile file;
    bool geographic;
  };
  const std::vector<Case> cases = {{"projected 3 by 3", projected_3x3(), false},
                                   {"projected 11 by 11", projected_11x11(), false},
                                   {"geographic 11 by 11", geographic_11x11(), true}};
  for (const Case& c : cases) {
    for (const Host& h : kHosts) {
      SCOPED_TRACE(std::string(c.name) + ", " + h.name);
      load(c.file.lines, h.nr, h.zone, static_cast<int32_t>(c.file.nodes.size()));
      check_every_node_and_the_outside(l_, c.file, h, c.geographic);
    }
  }
}

// Inside the grid the query is the grid's own query at the point converted into the file's
// coordinates, bit for bit: only points beyond the border are moved onto it.
TEST_F(ModelEdges, InnerValuesAreTheGridQueryAtTheConvertedPoint) {
  const GridFile g = projected_11x11();
  load(g.lines, kUtmHost, kUtmZone, 121);
  const std::vector<std::pair<double, double>> file_points = {
      {3500000.3, 5540000.2}, {3504321.0, 5547654.3}, {3509999.9, 5549999.9}, {3500001.0, 5545000.0}};
  for (const auto& [y, x] : file_points) {
    SCOPED_TRACE(std::to_string(y) + ", " + std::to_string(x));
    const Place p = from_file(kUtmHost, kUtmZone, y, x);
    // The query's own conversions, made by the host: the point in the file's system, zone 3.
    const palvek_test::tmerc::Geo geo = palvek_test::tmerc::gkogeg(kUtmHost, p.y, p.x);
    const palvek_test::tmerc::Grid f = palvek_test::tmerc::geggko(kUndFile, geo.phi, geo.lam, kUndZone, 3);
    const double fy = f.rw, fx = f.hw;
    palvek_test::Val1 v = palvek_test::bisppun1(l_.model, l_.hra, fy, fx);
    if (v.ierr != 0) v = palvek_test::bilipun1(l_.model, l_.hra, fy, fx);
    ASSERT_EQ(v.ierr, 0);
    const UndQuery q = undpun(l_.model, p.y, p.x);
    EXPECT_EQ(q.ierr, 0);
    EXPECT_EQ(q.u, v.val);
  }
}

// A host in the file's own system gets the support points as the file gives them, so every
// vertex of the boundary polygon, queried at the file's coordinates, lies on the polygon.
TEST_F(ModelEdges, EveryVertexOfASupportPointPolygonIsInside) {
  Lines lines = {"ABBI 0", "ELLI 0", "UNDU"};
  // Twelve points around an irregular ring of about 8 km and two inside, with coordinates that
  // are not round numbers.
  std::vector<std::pair<double, double>> ring;
  for (int k = 0; k < 12; ++k) {
    const double a = k * 2 * std::numbers::pi / 12;
    const double r = 8000.0 + 731.0 * std::sin(3.0 * k);
    ring.emplace_back(std::round((3507000.0 + r * std::cos(a)) * 1000) / 1000,
                      std::round((5543000.0 + r * std::sin(a)) * 1000) / 1000);
  }
  for (std::size_t k = 0; k < ring.size(); ++k)
    lines.push_back("R" + std::to_string(k + 1) + " " + number(ring[k].first, 3) + " " + number(ring[k].second, 3) +
                    " " + number(46.0 + 0.001 * static_cast<double>(k + 1), 3));
  lines.push_back("I1 3506500.125 5542750.375 46.500");
  lines.push_back("I2 3508100.625 5543900.875 46.600");
  lines.push_back("ENDE");
  load(lines, kUndHost, kUndZone, 1600);  // the solve's work array: at least NPMAX squared
  ASSERT_EQ(l_.n, 14);
  for (int32_t i = 0; i < 12; ++i) {
    SCOPED_TRACE("vertex " + std::to_string(i + 1));
    const auto s = static_cast<std::size_t>(i);
    EXPECT_EQ(l_.ysu[s], ring[s].first);
    EXPECT_EQ(l_.xsu[s], ring[s].second);
    const UndQuery q = undpun(l_.model, ring[s].first, ring[s].second);
    EXPECT_EQ(q.ierr, 0);
    // The surface passes through its support values, within its single-precision solve.
    EXPECT_NEAR(q.u, 46.0 + 0.001 * (i + 1), 1e-4);
  }
  ASSERT_GE(l_.nhull, 3);
  for (int32_t v = 0; v < l_.nhull; ++v) {
    const auto s = static_cast<std::size_t>(v);
    EXPECT_EQ(undpun(l_.model, l_.py[s], l_.px[s]).ierr, 0) << "hull vertex " << v + 1;
  }
}

}  // namespace
