// Natural neighbours at ties: support sets where the query's circle passes through a Thiessen
// vertex (rows B to D: a rectangle's circle, a circle of integer points, a centimetre raster),
// and a close pair inserted after its neighbours (row A, and the same points with the query
// as a sixth point). Linear data, which Sibson interpolation reproduces exactly inside the
// hull: every row gives IERR 0 and the linear value, through NATNINT1, NATNINT2 and the
// interpolation dispatch of one and of two components. Also the seeds of the geometry fuzz
// target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/interpolation.h"
#include "support/natural_neighbour.h"
#include "support/support_layouts.h"
#include "support/thiessen_fuzz_input.h"

namespace {

using palvek_test::HostStructure;
using palvek_test::XY;

// Data U = c + gy (Y - oy) + gx (X - ox), Y the first coordinate.
struct Linear {
  double oy, ox, c, gy, gx;
  double operator()(XY p) const { return c + gy * (p.y - oy) + gx * (p.x - ox); }
};

struct Row {
  std::string id, name;
  std::vector<XY> points;
  Linear data;
  std::vector<XY> queries;  // given queries; none: every query of a raster inside the hull
  double stated = NAN;      // the value stated for the first query, where there is one
  double stated_tolerance = 0;
};

const std::vector<XY> kRowA = {{3547459.3805685565, 3526993.9504159479},
                               {3567311.9847341874, 3536122.8262987356},
                               {3563523.1198113738, 3508945.3186202729},
                               {3547459.380103129, 3526993.952435948},
                               {3599892.0326700867, 3560870.4119036328}};
const XY kQueryA{3566606.1529151276, 3522012.5989545765};
const Linear kDataA{3.5e6, 3.5e6, 7, 2, -3};

const std::vector<XY> kRowD = {{5, 4}, {5, 6}, {2, 6}, {4, 6}, {4, 4}, {3, 4}};

std::vector<XY> moved(std::vector<XY> p, double offset, double scale) {
  for (XY& q : p) q = {offset + q.y * scale, offset + q.x * scale};
  return p;
}

std::vector<Row> rows() {
  std::vector<XY> six = kRowA;
  six.push_back(kQueryA);
  return {
      {"A",
       "close pair 2 mm apart inserted after its neighbours, at 3.5e6",
       kRowA,
       kDataA,
       {kQueryA},
       67181.5089665,
       1e-6},
      {"A_six_points", "the same points with the query as a sixth point", six, kDataA, {}, NAN, 0},
      {"B",
       "the query on the circle through integer points 1, 2 and 4",
       {{0, 0}, {16, 63}, {52, -39}, {0, 65}},
       {0, 0, 0.02, 1.0e-3, 7.0e-4},
       {{30, 12.5}}},
      {"C",
       "centimetre raster at 500000, 5500000",
       {{500000.12, 5500000.09}, {500000.13, 5500000.08}, {500000.11, 5500000.07}, {500000.13, 5500000.09}},
       {500000, 5500000, 0.1, 2, 3},
       {{500000.12, 5500000.08}}},
      {"D",
       "the query on the circle of a rectangle",
       kRowD,
       {0, 0, 3, 1.0 / 40, -1.0 / 80},
       {{3.5, 4.5}},
       3.03125,
       1e-12},
      {"D_at_3_5e6",
       "row D moved by 3.5e6",
       moved(kRowD, 3.5e6, 1),
       {3.5e6, 3.5e6, 3, 1.0 / 40, -1.0 / 80},
       {{3.5e6 + 3.5, 3.5e6 + 4.5}},
       3.03125,
       1e-9},
      {"D_in_centimetres",
       "row D in centimetres",
       moved(kRowD, 0, 0.01),
       {0, 0, 3, 1.0 / 0.4, -1.0 / 0.8},
       {{0.035, 0.045}},
       3.03125,
       1e-9},
  };
}

// Twice the signed area of a, b, c around the origin o (local coordinates: the rows' sets are
// small beside their coordinates).
double turn(XY o, XY a, XY b, XY c) {
  return ((b.y - o.y) - (a.y - o.y)) * ((c.x - o.x) - (a.x - o.x)) -
         ((b.x - o.x) - (a.x - o.x)) * ((c.y - o.y) - (a.y - o.y));
}

// Queries on a 40 x 40 raster over the points' box that lie inside every side of the convex
// hull by more than 1e-6 of the box (so that rounding cannot put them on or outside it).
std::vector<XY> raster_inside(const std::vector<XY>& p) {
  const XY o = p[0];
  double y0 = p[0].y, y1 = y0, x0 = p[0].x, x1 = x0;
  for (const XY& q : p) {
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
  }
  const double size = std::max(y1 - y0, x1 - x0);
  std::vector<XY> inside;
  for (int a = 1; a < 40; ++a) {
    for (int b = 1; b < 40; ++b) {
      const XY q{y0 + (y1 - y0) * a / 40, x0 + (x1 - x0) * b / 40};
      // Inside: for every pair of points with all others on its left, q lies on its left too.
      bool in = true;
      for (std::size_t i = 0; i < p.size() && in; ++i) {
        for (std::size_t j = 0; j < p.size() && in; ++j) {
          if (i == j) continue;
          const double len = std::hypot(p[j].y - p[i].y, p[j].x - p[i].x);
          bool side = true;
          for (const XY& r : p) side = side && turn(o, p[i], p[j], r) >= -1e-9 * len * size;
          if (side) in = turn(o, p[i], p[j], q) > 1e-6 * size * len;
        }
      }
      if (in) inside.push_back(q);
    }
  }
  return inside;
}

void PrintTo(const Row& row, std::ostream* os) { *os << row.id << ": " << row.name; }

class TiesTable : public testing::TestWithParam<Row> {};

TEST_P(TiesTable, LinearDataReproducedWithIerrZero) {
  const Row& row = GetParam();
  const std::vector<XY> queries = row.queries.empty() ? raster_inside(row.points) : row.queries;
  ASSERT_FALSE(queries.empty());
  std::vector<double> u, w;
  for (const XY& p : row.points) {
    u.push_back(row.data(p));
    w.push_back(-row.data(p) / 3);
  }
  const auto [lo, hi] = std::minmax_element(u.begin(), u.end());
  const double range = *hi - *lo;
  const auto n = static_cast<int32_t>(row.points.size());
  HostStructure h(row.points, n * n + 10);
  ASSERT_EQ(h.build(), 0);
  palvek_test::interp::HostSetup one(row.points, u, w), two(row.points, u, w);
  one.intpin1(1);  // natural neighbours
  ASSERT_EQ(one.ierr, 0);
  two.intpin2(1);
  ASSERT_EQ(two.ierr, 0);
  for (const XY& q : queries) {
    SCOPED_TRACE(testing::Message() << "query " << q.y << " " << q.x);
    double value = NAN, v = NAN, vw = NAN;
    ASSERT_EQ(h.interpolate(u, q.y, q.x, value), 0);
    EXPECT_NEAR(value, row.data(q), 1e-9 * range);
    ASSERT_EQ(h.interpolate2(u, w, q.y, q.x, v, vw), 0);
    EXPECT_EQ(v, value);
    EXPECT_NEAR(vw, -row.data(q) / 3, 1e-9 * range / 3);
    // The dispatch: the one-component set-up, then the two-component one (the later set-up
    // of each kind answers).
    const palvek_test::interp::Value1 d = palvek_test::interp::intppu1(q.y, q.x);
    EXPECT_EQ(d.ierr, 0);
    EXPECT_EQ(d.u, value);
    const palvek_test::interp::Value2 d2 = palvek_test::interp::intppu2(q.y, q.x);
    EXPECT_EQ(d2.ierr, 0);
    EXPECT_EQ(d2.v, value);
    EXPECT_EQ(d2.w, vw);
  }
  if (!std::isnan(row.stated)) {
    double value = NAN;
    ASSERT_EQ(h.interpolate(u, queries[0].y, queries[0].x, value), 0);
    EXPECT_NEAR(value, row.stated, row.stated_tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, TiesTable, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& i) { return i.param.id; });

// Writes seeds of the geometry fuzz target when PALVEK_SEED_DIR names a folder (scripts/test
// does): rows B to D on their rasters, points on a circle with its centre, lattices, and
// random points on every raster.
TEST(ThiessenFuzzSeeds, WriteSeedCorpus) {
  const char* root = std::getenv("PALVEK_SEED_DIR");
  if (root == nullptr) GTEST_SKIP() << "PALVEK_SEED_DIR not set";
  namespace tf = palvek_test::thiessen_fuzz;
  const std::filesystem::path dir = std::filesystem::path(root) / "thiessen";
  std::filesystem::create_directories(dir);
  int count = 0;
  const auto write = [&](std::size_t origin, std::size_t raster, const std::vector<int>& steps) {
    std::ofstream(dir / ("seed" + std::to_string(++count)), std::ios::binary) << tf::encode({origin, raster, steps});
  };
  // Raster 1 (index 0) at the origin 0; row C on the centimetre raster (index 3) at 500000,
  // 5500000 (origin 2); row D also at 3.5e6 (origin 3) and in centimetres.
  write(0, 0, {0, 0, 16, 63, 52, -39, 0, 65});
  write(2, 3, {12, 9, 13, 8, 11, 7, 13, 9});
  for (std::size_t origin : {0, 3}) write(origin, 0, {5, 4, 5, 6, 2, 6, 4, 6, 4, 4, 3, 4});
  write(0, 3, {5, 4, 5, 6, 2, 6, 4, 6, 4, 4, 3, 4});
  // The integer points on the circle of radius 5 (and 25 on a quarter raster) with the centre,
  // first and last.
  std::vector<int> circle;
  for (const auto& [y, x] : std::vector<std::pair<int, int>>{
           {5, 0}, {4, 3}, {3, 4}, {0, 5}, {-3, 4}, {-4, 3}, {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}}) {
    circle.push_back(y);
    circle.push_back(x);
  }
  std::vector<int> first = {0, 0};
  first.insert(first.end(), circle.begin(), circle.end());
  std::vector<int> last = circle;
  last.insert(last.end(), {0, 0});
  for (std::size_t origin = 0; origin < tf::kOriginCount; ++origin) {
    write(origin, 0, first);
    write(origin, 4, last);
  }
  // Square lattices of 4 x 4 on every raster.
  std::vector<int> lattice;
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) lattice.insert(lattice.end(), {3 * a, 3 * b});
  }
  for (std::size_t raster = 0; raster < tf::kRasterCount; ++raster) write(raster % tf::kOriginCount, raster, lattice);
  // Random points on 7 x 7 and 20 x 20 rasters.
  palvek_test::Sequence r(99);
  for (int k = 0; k < 40; ++k) {
    const int side = k % 2 ? 7 : 20;
    std::vector<int> steps;
    for (int m = 0, n = 5 + k % 8; m < 2 * n; ++m) steps.push_back(static_cast<int>(r.next() * side));
    write(static_cast<std::size_t>(k) % tf::kOriginCount, static_cast<std::size_t>(k / 4) % tf::kRasterCount, steps);
  }
}

}  // namespace
