// Grid point queries through the exported routines: bilinear and spline, one and two
// components, with the slot check, the cell and block search and missing nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iomanip>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "grids/slots.h"
#include "support/grids.h"

namespace {

using namespace palvek_test;
namespace gr = palvek::grids;

constexpr int32_t kSlot = 1;

// A grid whose node values are integers (exact in 32 bits) and bilinear in the node indices,
// so that the bilinear query reproduces the function exactly in every cell and the spline
// query reproduces it too (a spline reproduces straight lines).
struct IndexGrid {
  GridDef def;
  double value(double x, double y) const {
    const double i = (x - def.xmin) / def.dx, j = (y - def.ymin) / def.dy;
    return 3 * i - 2 * j + 0.5 * i * j + 7;
  }
  std::vector<float> nodes() const {
    return node_array(def, [this](double x, double y) { return value(x, y); });
  }
};

// 9 columns by 8 rows, spacings exact in binary: every node coordinate and index is exact.
IndexGrid grid_9x8() { return {regular_grid(10.0, 50.0, 0.5, 0.25, 9, 8)}; }

std::vector<float> with_node(std::vector<float> a, const GridDef& d, int i, int j, float v) {
  a[static_cast<std::size_t>((i - 1) + (j - 1) * d.nx)] = v;
  return a;
}

TEST(GridQueries, BilinearAtCornersBordersAndInside) {
  const IndexGrid g = grid_9x8();
  ASSERT_EQ(define_grid(kSlot, g.def), 0);
  const std::vector<float> hra = g.nodes();
  const GridDef& d = g.def;
  struct Case {
    const char* name;
    double x, y;
    int32_t code;
  };
  const std::vector<Case> cases = {
      {"first node", d.xmin, d.ymin, 0},
      {"last node", d.xmax, d.ymax, 0},
      {"last column", d.xmax, 50.6, 0},
      {"last row", 12.3, d.ymax, 0},
      {"inside", 11.37, 51.01, 0},
      {"on an inner node", 11.5, 51.0, 0},
      {"a little beyond XMAX", std::nextafter(d.xmax, 100.0), 50.5, 9},
      {"a little below XMIN", std::nextafter(d.xmin, 0.0), 50.5, 9},
      {"a little beyond YMAX", 12.0, d.ymax + 1e-12, 9},
      {"far outside", -100, -100, 9},
      {"NaN", std::nan(""), 50.5, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Val1 r = bilipun1(kSlot, hra, c.x, c.y);
    EXPECT_EQ(r.ierr, c.code);
    if (c.code == 0) {
      EXPECT_NEAR(r.val, g.value(c.x, c.y), 1e-12);
    } else {
      EXPECT_EQ(r.val, kGridUnwritten);
    }
  }
  EXPECT_EQ(bilipun1(kSlot, hra, d.xmin, d.ymin).val, hra.front());  // exactly node (1, 1)
  // The two-component query interpolates both arrays with the same weights.
  std::vector<float> hrw(hra);
  for (float& v : hrw) v = -v;
  const Val2 r2 = bilipun2(kSlot, hra, hrw, 11.37, 51.01);
  EXPECT_EQ(r2.ierr, 0);
  EXPECT_EQ(r2.val1, bilipun1(kSlot, hra, 11.37, 51.01).val);
  EXPECT_EQ(r2.val2, -r2.val1);
}

TEST(GridQueries, RatioRoundingToTheLastCellBeforeXmax) {
  // X just below XMAX whose ratio (X - XMIN)/(XMAX - XMIN)*(NX - 1) rounds to NX - 1: served in
  // cell NX - 1 as X = XMAX is. On the last row a cell index NX would read beyond the array.
  GridDef d = regular_grid(-0.3, 0.0, 0.1, 1.0, 6, 3);
  const double x = std::nextafter(d.xmax, -1.0);
  ASSERT_LT(x, d.xmax);
  ASSERT_EQ(((x - d.xmin) / (d.xmax - d.xmin)) * (d.nx - 1), d.nx - 1.0);  // the premise
  ASSERT_EQ(define_grid(kSlot, d), 0);
  const std::vector<float> hra = node_array(d, [&](double xx, double yy) {
    return std::round((xx - d.xmin) / d.dx) * 10 + yy;
  });
  const Val1 r = bilipun1(kSlot, hra, x, d.ymax);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_NEAR(r.val, 52.0, 1e-9);  // node (6, 3): 5*10 + 2
}

TEST(GridQueries, SplineServesFromTheThirdCellOfTheBorder) {
  const IndexGrid g{regular_grid(0.0, 0.0, 1.0, 1.0, 10, 10)};
  ASSERT_EQ(define_grid(kSlot, g.def), 0);
  const std::vector<float> hra = g.nodes();
  struct Case {
    const char* name;
    double x, y;
    int32_t code;
  };
  const std::vector<Case> cases = {
      {"third cell from the lower X border", 2.5, 5.5, 0},
      {"second cell from the lower X border", 1.5, 5.5, 9},
      {"third cell from the upper X border", 6.5, 5.5, 0},
      {"second cell from the upper X border", 7.5, 5.5, 9},
      {"third cell from the lower Y border", 5.5, 2.01, 0},
      {"second cell from the lower Y border", 5.5, 1.99, 9},
      {"second cell from the upper Y border", 5.5, 7.01, 9},
      {"on XMIN", 0.0, 5.5, 9},
      {"on XMAX", 9.0, 5.5, 9},
      {"NaN", 5.5, std::nan(""), 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Val1 r = bisppun1(kSlot, hra, c.x, c.y);
    EXPECT_EQ(r.ierr, c.code);
    if (c.code == 0) {
      EXPECT_NEAR(r.val, g.value(c.x, c.y), 1e-9);
    } else {
      EXPECT_EQ(r.val, kGridUnwritten);
    }
    // The bilinear query serves all of these but the NaN point.
    EXPECT_EQ(bilipun1(kSlot, hra, c.x, c.y).ierr, std::isnan(c.y) ? 9 : 0);
  }
}

TEST(GridQueries, SplineOnFiveColumnsAlwaysFails) {
  const IndexGrid g{regular_grid(0.0, 0.0, 1.0, 1.0, 5, 12)};
  ASSERT_EQ(define_grid(kSlot, g.def), 0);
  const std::vector<float> hra = g.nodes();
  for (double x = 0.0; x <= 4.0; x += 0.125)
    for (double y : {3.5, 5.25, 6.0}) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(bisppun1(kSlot, hra, x, y).ierr, 9);
      EXPECT_EQ(bilipun1(kSlot, hra, x, y).ierr, 0);
    }
}

TEST(GridQueries, SplineUsesTheSixBySixBlockAroundThePoint) {
  // A smooth, not polynomial field: the query must equal the block spline of the nodes of
  // columns I - 2..I + 3 and rows J - 2..J + 3 around the point's cell (I, J), found here from the
  // node spacing (exact in binary).
  const GridDef d = regular_grid(5.0, 47.0, 0.125, 0.0625, 12, 14);
  ASSERT_EQ(define_grid(kSlot, d), 0);
  const auto f = [](double x, double y) { return std::sin(3 * x) * std::cos(5 * y) * 100; };
  const std::vector<float> hra = node_array(d, f);
  std::vector<float> hrw(hra);
  for (float& v : hrw) v = v * 0.5f + 1;
  std::mt19937 rng(1402);
  std::uniform_real_distribution<double> ux(d.xmin + 2 * d.dx, d.xmax - 3 * d.dx), uy(d.ymin + 2 * d.dy, d.ymax - 3 * d.dy);
  for (int m = 0; m < 40; ++m) {
    const double x = ux(rng), y = uy(rng);
    const int i = static_cast<int>(std::floor((x - d.xmin) / d.dx)) + 1, j = static_cast<int>(std::floor((y - d.ymin) / d.dy)) + 1;
    std::vector<double> block, block2;
    for (int jj = j - 2; jj <= j + 3; ++jj)
      for (int ii = i - 2; ii <= i + 3; ++ii) {
        block.push_back(hra[static_cast<std::size_t>((ii - 1) + (jj - 1) * d.nx)]);
        block2.push_back(hrw[static_cast<std::size_t>((ii - 1) + (jj - 1) * d.nx)]);
      }
    const double x0 = d.xmin + (i - 3) * d.dx, y0 = d.ymin + (j - 3) * d.dy;
    const int32_t six = 6;
    double uhy[6], uhx[6], b[6], c[6], dd[6], expected, expected2;
    int32_t flag;
    BISPINT1(&x0, &y0, &d.dx, &d.dy, &six, &six, block.data(), uhy, uhx, b, c, dd, &x, &y, &expected, &flag);
    EXPECT_EQ(flag, 0);
    BISPINT1(&x0, &y0, &d.dx, &d.dy, &six, &six, block2.data(), uhy, uhx, b, c, dd, &x, &y, &expected2, &flag);
    const Val1 r = bisppun1(kSlot, hra, x, y);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.val, expected);
    EXPECT_NEAR(r.val, f(x, y), 2.0);  // and close to the field itself
    const Val2 r2 = bisppun2(kSlot, hra, hrw, x, y);
    EXPECT_EQ(r2.ierr, 0);
    EXPECT_EQ(r2.val1, expected);
    EXPECT_EQ(r2.val2, expected2);
  }
}

TEST(GridQueries, MissingNodes) {
  // Point in cell (5, 5) of a 10 by 10 grid with spacing 1: corners (5..6, 5..6), spline block
  // columns and rows 3..8.
  GridDef d = regular_grid(0.0, 0.0, 1.0, 1.0, 10, 10);
  d.nodata1 = 1.0E20;
  d.nodata2 = 0.1;  // 0.10000000149011612 in 32 bits
  ASSERT_EQ(define_grid(kSlot, d), 0);
  const double x = 4.5, y = 4.25;
  const std::vector<float> plain = node_array(d, [](double xx, double yy) { return xx + 2 * yy; });
  const float nd1 = static_cast<float>(1.0E20), nd2 = static_cast<float>(0.1);
  struct Case {
    const char* name;
    int i, j;             // the missing node
    int component;        // 1 or 2
    int32_t bilinear, spline;
  };
  const std::vector<Case> cases = {
      {"corner (5, 5) of component 1", 5, 5, 1, 8, 8},
      {"corner (6, 6) of component 1", 6, 6, 1, 8, 8},
      {"corner (6, 5) of component 2 only", 6, 5, 2, 8, 8},
      {"two cells away, column 8", 8, 5, 1, 0, 8},
      {"two cells away, row 3 of component 2", 5, 3, 2, 0, 8},
      {"outside the block, column 9", 9, 5, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> hrv = c.component == 1 ? with_node(plain, d, c.i, c.j, nd1) : plain;
    const std::vector<float> hrw = c.component == 2 ? with_node(plain, d, c.i, c.j, nd2) : plain;
    const Val2 b2 = bilipun2(kSlot, hrv, hrw, x, y);
    const Val2 s2 = bisppun2(kSlot, hrv, hrw, x, y);
    EXPECT_EQ(b2.ierr, c.bilinear);
    EXPECT_EQ(s2.ierr, c.spline);
    for (const Val2& r : {b2, s2}) {
      if (r.ierr == 8) {  // both outputs get their rounded no-data values
        EXPECT_EQ(r.val1, kNoData1E20Single);
        EXPECT_EQ(r.val2, 0.10000000149011612);
      } else {
        EXPECT_NEAR(r.val1, x + 2 * y, 1e-9);
      }
    }
    if (c.component == 1) {
      const Val1 b1 = bilipun1(kSlot, hrv, x, y), s1 = bisppun1(kSlot, hrv, x, y);
      EXPECT_EQ(b1.ierr, c.bilinear);
      EXPECT_EQ(s1.ierr, c.spline);
      if (b1.ierr == 8) {
        EXPECT_EQ(b1.val, kNoData1E20Single);
      }
      if (s1.ierr == 8) {
        EXPECT_EQ(s1.val, kNoData1E20Single);
      }
    }
  }
  // The node holds 1.0E20 rounded to 32 bits, which differs from 1.0E20 in double precision.
  EXPECT_NE(static_cast<double>(nd1), 1.0E20);
}

TEST(GridQueries, SlotCheck) {
  const std::vector<float> a(100, 1.0f);
  // Slot 6 refused by a read with code 4, slot 7 with its number word but never made ready,
  // slot 10 never used.
  gr::mark_grid_failed(6, 4);
  gr::kmo(7, gr::kmo_entry::kNumberWord) = 7;
  gr::kmo(7, gr::kmo_entry::kState) = 0;
  struct Case {
    const char* name;
    int32_t model, code;
  };
  for (const Case& c : std::vector<Case>{{"slot 0", 0, 1}, {"slot 11", 11, 1}, {"never used", 10, 1},
                                        {"read refused with 4", 6, 4}, {"not ready", 7, 6}}) {
    SCOPED_TRACE(c.name);
    const Val1 b1 = bilipun1(c.model, a, 0.5, 0.5), s1 = bisppun1(c.model, a, 0.5, 0.5);
    const Val2 b2 = bilipun2(c.model, a, a, 0.5, 0.5), s2 = bisppun2(c.model, a, a, 0.5, 0.5);
    const Val2 inv = biliinv2(c.model, a, a, 1.0, 1e-9, 0.5, 0.5);
    for (const Val1& r : {b1, s1}) {
      EXPECT_EQ(r.ierr, c.code);
      EXPECT_EQ(r.val, kGridUnwritten);
    }
    for (const Val2& r : {b2, s2, inv}) {
      EXPECT_EQ(r.ierr, c.code);
      EXPECT_EQ(r.val1, kGridUnwritten);
      EXPECT_EQ(r.val2, kGridUnwritten);
    }
  }
  gr::kmo(7, gr::kmo_entry::kNumberWord) = 0;
}

TEST(GridQueries, UnusualSlotsReadNothingBeyondTheirNodes) {
  // Node arrays of exactly NX*NY elements (none when that is 0 or less): AddressSanitizer
  // reports any read beyond them, UndefinedBehaviorSanitizer any overflow of the index
  // arithmetic. Non-finite extents or spacings answer 9.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const int32_t most_negative = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* name;
    GridDef d;
    bool all_outside;
  };
  const std::vector<Case> cases = {
      {"one column", {0, 0, 0, 9, 1, 1, 1, 10}, true},
      {"one row", {0, 0, 9, 0, 1, 1, 10, 1}, true},
      {"extents wider than the spacings", {0, 0, 27, 18, 1, 1, 10, 7}, false},
      {"extents narrower than the spacings", {0, 0, 2, 3, 1.5, 0.5, 10, 7}, false},
      {"spacings larger than the extents", {0, 0, 9, 9, 5, 5, 10, 10}, false},
      {"reversed extents", {9, 9, 0, 0, 1, 1, 10, 10}, false},
      {"equal extents", {3, 3, 3, 3, 1, 1, 8, 8}, false},
      {"NX -2^31", {0, 0, 9, 9, 1, 1, most_negative, 10}, true},
      {"NX 0", {0, 0, 9, 9, 1, 1, 0, 10}, true},
      {"NY -1", {0, 0, 9, 9, 1, 1, 10, -1}, true},
      {"XMAX infinite", {0, 0, inf, 9, 1, 1, 10, 10}, true},
      {"YMIN 0, YMAX infinite", {0, 0, 9, inf, 1, 1, 10, 10}, true},
      {"XMIN NaN", {nan, 0, 9, 9, 1, 1, 10, 10}, true},
      {"DX NaN", {0, 0, 9, 9, nan, 1, 10, 10}, true},
      {"DY infinite", {0, 0, 9, 9, 1, inf, 10, 10}, true},
      {"extents whose difference overflows", {-1e308, -1e308, 1e308, 1e308, 1, 1, 10, 10}, true},
  };
  std::vector<std::pair<double, double>> points = {{0, 0}, {9, 9}, {4.5, 4.5}, {3, 3}, {0, 9}, {9, 0}, {2.5, 6.5},
                                                   {-1, 4}, {1e308, 4}, {-1e308, -1e308}, {nan, 4}, {4, nan},
                                                   {inf, 4}, {4, -inf}, {27, 18}, {8.999, 6}};
  std::mt19937 rng(14);
  std::uniform_real_distribution<double> u(-1, 28);
  for (int m = 0; m < 200; ++m) points.emplace_back(u(rng), u(rng));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(define_grid(kSlot, c.d), 0);
    const int64_t n = c.d.nx > 0 && c.d.ny > 0 ? int64_t{c.d.nx} * c.d.ny : 0;
    std::vector<float> hrv(static_cast<std::size_t>(n)), hrw(static_cast<std::size_t>(n));
    for (std::size_t e = 0; e < hrv.size(); ++e) {
      hrv[e] = static_cast<float>(e % 7);
      hrw[e] = static_cast<float>(e % 5) * 0.25f;
    }
    hrv.shrink_to_fit();
    hrw.shrink_to_fit();
    for (const auto& [x, y] : points) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const int32_t codes[5] = {bilipun1(kSlot, hrv, x, y).ierr, bisppun1(kSlot, hrv, x, y).ierr,
                                bilipun2(kSlot, hrv, hrw, x, y).ierr, bisppun2(kSlot, hrv, hrw, x, y).ierr,
                                biliinv2(kSlot, hrv, hrw, 0.5, 1e-9, x, y).ierr};
      for (const int32_t code : codes) {
        if (c.all_outside) {
          EXPECT_EQ(code, 9);
        } else {
          EXPECT_TRUE(code == 0 || code == 9 || code == 15) << code;
        }
      }
    }
  }
}


// The bilinear rule evaluated as written, one operation at a time: the cell index truncated from
// ((v - min)/(max - min))(n - 1), the cell's origin min + ((max - min)(i - 1))/(n - 1), the
// block coordinates (x - x0)/dx and the nested interpolation. A point whose geometry gives no
// finite ratio or origin lies outside (9), as does every point of a slot whose extents or
// spacings are not all finite.
namespace rule {

int64_t cell(double min, double max, int64_t n, double v) {
  if (min <= v && v < max) {
    const double r = ((v - min) / (max - min)) * static_cast<double>(n - 1);
    if (!std::isfinite(r)) return 0;
    const int64_t i = static_cast<int64_t>(r) + 1;
    return i < n - 1 ? i : n - 1;
  }
  return v == max ? n - 1 : 0;
}

double origin(double min, double max, int64_t n, int64_t i) {
  return min + ((max - min) * static_cast<double>(i - 1)) / static_cast<double>(n - 1);
}

double nested(const double f[4], double t, double u) {
  const double a = f[0] + (f[1] - f[0]) * t;
  const double b = f[2] + (f[3] - f[2]) * t;
  return a + (b - a) * u;
}

// f as a 64-bit real. Out of line: GCC 12 at -O2 turns a pair of double -> float -> double
// conversions written side by side into the identity when it vectorises them, and the rounding
// to 32 bits is what the no-data outputs are about.
[[gnu::noinline]] double widened(float f) { return f; }

// BILIPUN2 by the rule; outputs that the query leaves alone hold kGridUnwritten, as in the calls.
Val2 bilinear2(const GridDef& d, const std::vector<float>& hrv, const std::vector<float>& hrw, double x, double y) {
  const Val2 outside{kGridUnwritten, kGridUnwritten, 9};
  for (double v : {d.xmin, d.xmax, d.ymin, d.ymax, d.dx, d.dy})
    if (!std::isfinite(v)) return outside;
  const int64_t i = cell(d.xmin, d.xmax, d.nx, x), j = cell(d.ymin, d.ymax, d.ny, y);
  if (i < 1 || j < 1) return outside;
  const double x0 = origin(d.xmin, d.xmax, d.nx, i), y0 = origin(d.ymin, d.ymax, d.ny, j);
  if (!std::isfinite(x0) || !std::isfinite(y0)) return outside;
  const int64_t k = (i - 1) + (j - 1) * d.nx;
  const std::size_t e[4] = {static_cast<std::size_t>(k), static_cast<std::size_t>(k + 1),
                            static_cast<std::size_t>(k + d.nx), static_cast<std::size_t>(k + d.nx + 1)};
  const float nd1 = static_cast<float>(d.nodata1), nd2 = static_cast<float>(d.nodata2);
  double f[4], g[4];
  bool missing = false;
  for (int m = 0; m < 4; ++m) {
    missing = missing || hrv[e[m]] == nd1 || hrw[e[m]] == nd2;
    f[m] = hrv[e[m]];
    g[m] = hrw[e[m]];
  }
  if (missing) return Val2{widened(nd1), widened(nd2), 8};
  const double t = (x - x0) / d.dx, u = (y - y0) / d.dy;
  return Val2{nested(f, t, u), nested(g, t, u), 0};
}

// BILIINV2 by the rule: P <- Q - fak S(P) from P = Q while a change is at least eps, S from
// bilinear2, at an iterate outside the grid from bilinear2 at the nearest point of the grid; the
// point it settles on (or, after 100 steps, the last iterate) is refused with 9 when it lies
// beyond the extents by more than eps, else 0 (15 after 100 steps).
Val2 inverse2(const GridDef& d, const std::vector<float>& hrv, const std::vector<float>& hrw, double fak, double eps,
              double x, double y) {
  auto nearest = [](double lo, double hi, double v) { return v < lo ? lo : v > hi ? hi : v; };
  double px = x, py = y, dx = 10 * eps, dy = 10 * eps;
  auto converged = [&] { return std::fabs(dx) < eps && std::fabs(dy) < eps; };
  auto settled = [&](int code) {
    const double tol = eps > 0 ? eps : 0;
    const bool beyond = px < d.xmin - tol || px > d.xmax + tol || py < d.ymin - tol || py > d.ymax + tol;
    return Val2{px, py, beyond ? 9 : code};
  };
  for (int step = 0; step < 100; ++step) {
    if (converged()) return settled(0);
    Val2 s = bilinear2(d, hrv, hrw, px, py);
    if (s.ierr == 9) s = bilinear2(d, hrv, hrw, nearest(d.xmin, d.xmax, px), nearest(d.ymin, d.ymax, py));
    if (s.ierr != 0) return Val2{px, py, s.ierr};
    const double xold = px, yold = py;
    px = x - s.val1 * fak;
    py = y - s.val2 * fak;
    dx = px - xold;
    dy = py - yold;
  }
  return settled(converged() ? 0 : 15);
}

}  // namespace rule

// Coordinates along one axis where the cell rule is at its most delicate: the nodes by the
// spacing and by the rule's own origins, a few units in the last place on either side of them
// and of the extents, points whose ratio lands next to a whole number, and points at random
// within and a little beyond the extents.
std::vector<double> probe_coordinates(double min, double max, double spacing, int64_t n, std::mt19937_64& rng) {
  std::vector<double> v;
  auto with_neighbours = [&](double c) {
    double lo = c, hi = c;
    v.push_back(c);
    for (int s = 0; s < 3; ++s) {
      lo = std::nextafter(lo, -std::numeric_limits<double>::infinity());
      hi = std::nextafter(hi, std::numeric_limits<double>::infinity());
      v.push_back(lo);
      v.push_back(hi);
    }
  };
  with_neighbours(min);
  with_neighbours(max);
  const int64_t step = n > 40 ? n / 40 : 1;
  for (int64_t m = 0; m < n; m += step) {
    with_neighbours(min + static_cast<double>(m) * spacing);
    if (n > 1) {
      with_neighbours(rule::origin(min, max, n, m + 1));
      // The point whose ratio is m/(n - 1) before rounding.
      with_neighbours(min + (static_cast<double>(m) / static_cast<double>(n - 1)) * (max - min));
    }
  }
  const double w = std::isfinite(max - min) ? max - min : 1.0;
  std::uniform_real_distribution<double> u(min - 0.02 * w, max + 0.02 * w);
  for (int m = 0; m < 300; ++m) v.push_back(u(rng));
  return v;
}

TEST(GridQueries, BilinearCellAndValueFollowTheRuleBitForBit) {
  // The queries find the cell and interpolate with the rule's divisions and order of
  // operations; whatever the code does to be fast must give the same index and the same bits
  // for every point, on grids of every kind that a host can define.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    const char* name;
    GridDef d;
  };
  const double dec = 10.0 / 999;  // the benchmark's spacing: 1000 nodes over 10 degrees
  const std::vector<Case> cases = {
      {"spacings exact in binary", regular_grid(10.0, 50.0, 0.5, 0.25, 9, 8)},
      {"1000 columns over 10 degrees", {5, 45, 15, 45 + 6 * dec, dec, dec, 1000, 7}},
      {"1000 rows over 10 degrees", {45, 5, 45 + 6 * dec, 15, dec, dec, 7, 1000}},
      {"decimal spacing, extents from the spacing", regular_grid(-0.3, 7.1, 0.1, 0.7, 101, 13)},
      {"whole globe in 0.05 degrees", {-180, -90, 180, -89.85, 0.05, 0.05, 7201, 4}},
      {"NTv2 seconds", {-432000, 180000, -396000, 190800, 300, 300, 121, 37}},
      {"two nodes each way", {1, 2, 3, 5, 2, 3, 2, 2}},
      {"extents that disagree with the spacings", {0, 0, 27, 18, 1, 1, 10, 7}},
      {"reversed extents", {9, 9, 0, 0, 1, 1, 10, 10}},
      {"equal extents", {3, 3, 3, 3, 1, 1, 8, 8}},
      {"huge extents", {-1e300, -3e299, 1e300, 4e299, 4e299, 1e299, 6, 8}},
      {"extents whose difference overflows", {-1e308, -1e308, 1e308, 1e308, 1e307, 1e307, 10, 10}},
      {"tiny extents", {1e-300, -2e-300, 1.7e-299, 2e-300, 1e-300, 1e-300, 17, 5}},
      {"subnormal spacings", {0, 0, 6.4e-322, 3.2e-322, 1.6e-322, 1.6e-322, 5, 3}},
      {"large coordinates, small cells", {4.5e15, -7e14, 4.5e15 + 40, -7e14 + 24, 4, 4, 11, 7}},
      {"XMAX infinite", {0, 0, inf, 9, 1, 1, 10, 10}},
      {"XMIN NaN", {nan, 0, 9, 9, 1, 1, 10, 10}},
      {"YMIN minus infinity", {0, -inf, 9, 9, 1, 1, 10, 10}},
      {"YMAX NaN", {0, 0, 9, nan, 1, 1, 10, 10}},
      {"X extents both infinite", {-inf, 0, inf, 9, 1, 1, 10, 10}},
      {"Y extents both the same infinity", {0, inf, 9, inf, 1, 1, 10, 10}},
      {"DX infinite", {0, 0, 9, 9, inf, 1, 10, 10}},
      {"DY NaN", {0, 0, 9, 9, 1, nan, 10, 10}},
  };
  std::mt19937_64 rng(15);
  std::uniform_real_distribution<float> node(-50, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridDef d = c.d;
    d.nodata1 = 1.0E20;
    d.nodata2 = -9999;
    ASSERT_EQ(define_grid(kSlot, d), 0);
    const std::size_t size = static_cast<std::size_t>(d.nx) * static_cast<std::size_t>(d.ny);
    std::vector<float> hrv(size), hrw(size);
    for (std::size_t e = 0; e < size; ++e) {
      hrv[e] = node(rng);
      hrw[e] = node(rng);
    }
    // A few missing nodes of each component (none in the smallest grid).
    for (std::size_t e = 5; e < size; e += 97) hrv[e] = static_cast<float>(d.nodata1);
    for (std::size_t e = 11; e < size; e += 89) hrw[e] = static_cast<float>(d.nodata2);
    const std::vector<double> xs = probe_coordinates(d.xmin, d.xmax, d.dx, d.nx, rng);
    const std::vector<double> ys = probe_coordinates(d.ymin, d.ymax, d.dy, d.ny, rng);
    std::uniform_int_distribution<std::size_t> pick_y(0, ys.size() - 1);
    std::vector<std::pair<double, double>> points;
    for (double x : xs) points.emplace_back(x, ys[pick_y(rng)]);
    for (double y : ys) points.emplace_back(xs[pick_y(rng) % xs.size()], y);
    int served = 0;
    for (const auto& [x, y] : points) {
      const Val2 want = rule::bilinear2(d, hrv, hrw, x, y);
      const Val2 got = bilipun2(kSlot, hrv, hrw, x, y);
      const Val1 got1 = bilipun1(kSlot, hrv, x, y);
      const bool same = got.ierr == want.ierr && std::bit_cast<uint64_t>(got.val1) == std::bit_cast<uint64_t>(want.val1) &&
                        std::bit_cast<uint64_t>(got.val2) == std::bit_cast<uint64_t>(want.val2);
      ASSERT_TRUE(same) << std::setprecision(17) << "x " << x << " y " << y << ": code " << got.ierr << " want "
                        << want.ierr << ", " << got.val1 << " want " << want.val1 << ", " << got.val2 << " want "
                        << want.val2;
      // The one-component query finds the same cell and weights; only component 1 can be missing.
      // The inverse steps through the same cells and values.
      if (want.ierr == 0) {
        ASSERT_EQ(got1.ierr, 0);
        ASSERT_EQ(std::bit_cast<uint64_t>(got1.val), std::bit_cast<uint64_t>(want.val1));
        const double fak = 0.01 * std::min(d.dx, d.dy) / 50, eps = 1e-9 * std::min(d.dx, d.dy);
        const Val2 inv = biliinv2(kSlot, hrv, hrw, fak, eps, x, y), inv_want = rule::inverse2(d, hrv, hrw, fak, eps, x, y);
        ASSERT_EQ(inv.ierr, inv_want.ierr);
        ASSERT_EQ(std::bit_cast<uint64_t>(inv.val1), std::bit_cast<uint64_t>(inv_want.val1));
        ASSERT_EQ(std::bit_cast<uint64_t>(inv.val2), std::bit_cast<uint64_t>(inv_want.val2));
        ++served;
      } else if (want.ierr == 9) {
        ASSERT_EQ(got1.ierr, 9);
      }
    }
    // Every grid with a usable cell served points of it.
    const bool usable = std::isfinite(d.xmax - d.xmin) && std::isfinite(d.ymax - d.ymin) && std::isfinite(d.dx) &&
                        std::isfinite(d.dy) && d.xmax > d.xmin && d.ymax > d.ymin;
    if (usable) {
      EXPECT_GT(served, 0);
    }
  }
  // Tests that compare the whole slot table later compare its entries with ==: no NaN stays.
  ASSERT_EQ(define_grid(kSlot, regular_grid(0, 0, 1, 1, 2, 2)), 0);
}

}  // namespace

namespace {

// No-data values at the edges of single precision: the entry is rounded once to 32 bits, to
// nearest with ties to even, and a value beyond the largest finite float becomes an infinity;
// a node is missing only when it equals that rounded value, so a NaN no-data value marks
// nothing. The expected roundings follow from the IEEE rule: 0x1.ffffffp127 lies halfway
// between FLT_MAX (odd significand) and 2^128 and goes to the even neighbour, the infinity.
TEST(GridQueries, NoDataValuesAtTheEdgesOfSinglePrecision) {
  const float inf = std::numeric_limits<float>::infinity(), fmax = std::numeric_limits<float>::max();
  const double halfway = 0x1.ffffffp127;
  struct Case {
    const char* name;
    double nodata;
    float node;
    bool missing;
    double rounded;  // the no-data output when missing
  };
  const std::vector<Case> cases = {
      {"1e300 becomes +inf, an infinite node is missing", 1e300, inf, true, HUGE_VAL},
      {"1e300 becomes +inf, FLT_MAX is not missing", 1e300, fmax, false, 0},
      {"-1e300 becomes -inf", -1e300, -inf, true, -HUGE_VAL},
      {"halfway above FLT_MAX rounds to +inf", halfway, inf, true, HUGE_VAL},
      {"halfway above FLT_MAX leaves FLT_MAX alone", halfway, fmax, false, 0},
      {"just below halfway rounds to FLT_MAX", std::nextafter(halfway, 0.0), fmax, true, static_cast<double>(fmax)},
      {"NaN marks no node, not even a NaN", std::nan(""), std::nanf(""), false, 0},
      {"-1e-320 rounds to -0, which equals a +0 node", -1e-320, 0.0f, true, -0.0},
      {"1e-320 rounds to +0, which equals a -0 node", 1e-320, -0.0f, true, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridDef d = regular_grid(0.0, 0.0, 1.0, 1.0, 7, 7);
    d.nodata1 = d.nodata2 = c.nodata;
    ASSERT_EQ(define_grid(kSlot, d), 0);
    std::vector<float> plain(49, 1.0f);
    // Node (4, 4): a corner of the bilinear cell of (3.5, 3.5) and inside its spline block.
    const std::vector<float> special = with_node(plain, d, 4, 4, c.node);
    const int32_t want = c.missing ? 8 : 0;
    auto same_bits = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
    for (const Val1& r : {bilipun1(kSlot, special, 3.5, 3.5), bisppun1(kSlot, special, 3.5, 3.5)}) {
      EXPECT_EQ(r.ierr, want);
      if (c.missing) {
        EXPECT_TRUE(same_bits(r.val, c.rounded)) << r.val;
      }
    }
    for (const Val2& r : {bilipun2(kSlot, plain, special, 3.5, 3.5), bisppun2(kSlot, plain, special, 3.5, 3.5),
                          bilipun2(kSlot, special, plain, 3.5, 3.5)}) {
      EXPECT_EQ(r.ierr, want);
      if (c.missing) {
        EXPECT_TRUE(same_bits(r.val1, c.rounded) && same_bits(r.val2, c.rounded)) << r.val1 << " " << r.val2;
      }
    }
    // The inverse stops at the missing corner of its first cell.
    if (c.missing) {
      EXPECT_EQ(biliinv2(kSlot, plain, special, 0.0, 1e-9, 3.5, 3.5).ierr, 8);
    }
  }
  ASSERT_EQ(define_grid(kSlot, regular_grid(0, 0, 1, 1, 2, 2)), 0);
}

}  // namespace
