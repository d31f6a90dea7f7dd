// Natural-neighbour interpolation: stated values, the hull and line cases, and comparisons
// with linear precision and with Sibson weights computed by brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/natural_neighbour.h"
#include "support/plane_geometry.h"

namespace {

using palvek_test::HostStructure;
using palvek_test::XY;
using palvek_test::Polygon;
using palvek_test::area;
using palvek_test::clip;

constexpr double kUnwritten = -777.25;

struct Query {
  std::string name;
  XY q;
  int32_t ierr;
  double value;
  double tolerance;
};

void check_queries(HostStructure& s, const std::vector<double>& u, const std::vector<Query>& queries) {
  for (const Query& c : queries) {
    SCOPED_TRACE(c.name);
    double value = kUnwritten;
    EXPECT_EQ(s.interpolate(u, c.q.y, c.q.x, value), c.ierr);
    EXPECT_NEAR(value, c.value, c.tolerance);
  }
}

const std::vector<XY> kSquareWithCentre = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 1}};

TEST(NatnInterpolation, SquareWithCentre) {
  HostStructure s(kSquareWithCentre, 20);
  ASSERT_EQ(s.build(), 0);
  // Values 0 at the corners, 1 at the centre: the Sibson weight of the centre.
  check_queries(s, {0, 0, 0, 0, 1},
                {{"(0.5, 0.5)", {0.5, 0.5}, 0, 0.4, 1e-15},
                 {"(1, 0.5)", {1, 0.5}, 0, 0.5, 1e-15},
                 {"(1.5, 1)", {1.5, 1}, 0, 0.5, 1e-15}});
  check_queries(s, {1, 2, 3, 4, 5},
                {{"Sibson, not the linear 3", {0.5, 0.5}, 0, 2.75, 1e-14},
                 {"on the hull side", {0.5, 0}, 0, 1.25, 1e-15},
                 {"just outside the hull side", {0.5, -1.0E-9}, 4, 1.25, 1e-6},
                 // Sees the side (2, 0)-(2, 2) under equal angles at both ends.
                 {"outside, equal angles", {3, 1}, 4, 3, 1e-14},
                 // The support point itself and points in its coincidence boxes: its value.
                 {"at point 2", {2, 0}, 0, 2, 0},
                 {"in the box of point 2", {2 + 0.5E-6, 0.5E-6}, 0, 2, 0},
                 {"in the box of the centre", {1 - 0.7E-6, 1 + 0.3E-6}, 0, 5, 0}});
}

TEST(NatnInterpolation, OutsideTheHullAngleWeights) {
  // From (1, -1) only the side (0,0)-(2,0) is in sight, under 45 degrees at both ends: the
  // mean of the two values. From (-1, -1) the sides (0,2)-(0,0) and (0,0)-(2,0): the chain's
  // ends get their triangle angles atan(1/3), the point (0, 0) between them 135 + 135 - 180
  // degrees.
  HostStructure s(kSquareWithCentre, 20);
  ASSERT_EQ(s.build(), 0);
  const double a1 = std::atan2(1.0, 3.0);  // angle at (2, 0) and at (0, 2) seen from (-1, -1)
  const double a0 = std::acos(-1.0) / 2;
  check_queries(s, {1, 2, 3, 4, 5},
                {{"one side", {1, -1}, 4, 1.5, 1e-14},
                 {"two sides", {-1, -1}, 4, (2 * a1 + 3 * a1 + 1 * a0) / (2 * a1 + a0), 1e-13}});
}

TEST(NatnInterpolation, CollinearSupportPoints) {
  HostStructure s({{0, 0}, {1, 0}, {3, 0}, {6, 0}}, 20);
  ASSERT_EQ(s.build(), 0);
  // The linear interpolation along the segment between neighbouring points; beyond the ends
  // the value of the nearest point with IERR 4.
  check_queries(s, {0, 1, 2, 3},
                {{"midpoint (2, 0)", {2, 0}, 0, 1.5, 1e-15},
                 {"(1.5, 0)", {1.5, 0}, 0, 1.25, 1e-15},
                 {"(2.5, 0)", {2.5, 0}, 0, 1.75, 1e-15},
                 {"(1.000002, 0), just off point 2", {1.000002, 0}, 0, 1.000001, 1e-12},
                 {"point 2", {1, 0}, 0, 1, 0},
                 {"(0.5, 0)", {0.5, 0}, 0, 0.5, 1e-15},
                 {"(5, 0)", {5, 0}, 0, 2 + 2.0 / 3, 1e-15},
                 {"beyond the last point", {7, 0}, 4, 3, 0},
                 {"beyond the first point", {-1, 0}, 4, 0, 0}});
  double value = kUnwritten;
  EXPECT_EQ(s.interpolate({0, 1, 2, 3}, 2, 1, value), 4);  // off the line
}

TEST(NatnInterpolation, FewerThanThreeEdgesLeaveTheValue) {
  const std::vector<std::vector<XY>> sets = {{{0, 0}}, {{0, 0}, {2, 0}}, {{0, 0}, {1, 0}, {3, 0}}};
  for (const std::vector<XY>& pts : sets) {
    SCOPED_TRACE(std::to_string(pts.size()) + " points");
    HostStructure s(pts, 10);
    ASSERT_EQ(s.build(), 0);
    ASSERT_EQ(s.nth(), static_cast<int32_t>(pts.size()) - 1);
    double value = kUnwritten, v = kUnwritten, w = kUnwritten;
    const std::vector<double> u(pts.size(), 1.0);
    EXPECT_EQ(s.interpolate(u, 0, 0, value), 3);
    EXPECT_EQ(value, kUnwritten);
    EXPECT_EQ(s.interpolate2(u, u, 0, 0, v, w), 3);
    EXPECT_EQ(v, kUnwritten);
    EXPECT_EQ(w, kUnwritten);
  }
}

std::vector<XY> random_points(int n, std::mt19937_64& rng, double y0, double x0, double size) {
  std::uniform_real_distribution<double> d(0, size);
  std::vector<XY> p;
  for (int k = 0; k < n; ++k) p.push_back({y0 + d(rng), x0 + d(rng)});
  return p;
}

// A random point strictly inside the convex hull: inside the triangle of three different support
// points, each of its three weights at least 0.05. (Picks that repeat a point would put it on
// the segment between two support points; on a hull side such a point lies on the hull only up
// to rounding, which is checked apart.)
XY inside(const std::vector<XY>& pts, std::mt19937_64& rng) {
  std::uniform_int_distribution<std::size_t> pick(0, pts.size() - 1);
  std::uniform_real_distribution<double> d(0.05, 0.9);
  std::size_t i, j, k;
  do {
    i = pick(rng);
    j = pick(rng);
    k = pick(rng);
  } while (i == j || j == k || i == k);
  double a, b;
  do {
    a = d(rng);
    b = d(rng);
  } while (a + b > 0.95);
  const XY p = pts[i], q = pts[j], r = pts[k];
  return {p.y + a * (q.y - p.y) + b * (r.y - p.y), p.x + a * (q.x - p.x) + b * (r.x - p.x)};
}

// A random point on the segment between two different support points i and j, at the fraction
// a from i, and whether that segment is a side of the convex hull (no support point strictly on
// one of the two sides of its line).
struct SegmentPoint {
  XY q;
  std::size_t i, j;
  double a;
  bool hull_side;
};
SegmentPoint on_segment(const std::vector<XY>& pts, std::mt19937_64& rng) {
  std::uniform_int_distribution<std::size_t> pick(0, pts.size() - 1);
  std::uniform_real_distribution<double> d(0.05, 0.95);
  std::size_t i, j;
  do {
    i = pick(rng);
    j = pick(rng);
  } while (i == j);
  const XY p = pts[i], r = pts[j];
  const double a = d(rng);
  bool left = false, right = false;
  for (const XY& o : pts) {
    const double cross = (r.y - p.y) * (o.x - p.x) - (r.x - p.x) * (o.y - p.y);
    left = left || cross > 0;
    right = right || cross < 0;
  }
  return {{p.y + a * (r.y - p.y), p.x + a * (r.x - p.x)}, i, j, a, !(left && right)};
}

TEST(NatnInterpolation, TwoComponentsGiveWhatOneGives) {
  std::mt19937_64 rng(5);
  const std::vector<XY> pts = random_points(30, rng, 0, 0, 100);
  HostStructure s(pts, 100);
  ASSERT_EQ(s.build(), 0);
  std::vector<double> v, w;
  for (const XY& p : pts) {
    v.push_back(std::sin(p.y / 13));
    w.push_back(p.x * p.y / 1000);
  }
  std::uniform_real_distribution<double> d(-20, 120);
  for (int k = 0; k < 200; ++k) {
    const double y = d(rng), x = d(rng);
    double u1 = kUnwritten, u2 = kUnwritten, vv = kUnwritten, ww = kUnwritten;
    const int32_t e1 = s.interpolate(v, y, x, u1), e2 = s.interpolate(w, y, x, u2);
    EXPECT_EQ(s.interpolate2(v, w, y, x, vv, ww), e1);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(vv, u1);  // the same bits
    EXPECT_EQ(ww, u2);
  }
  // A support point itself.
  double vv = 0, ww = 0;
  EXPECT_EQ(s.interpolate2(v, w, pts[7].y, pts[7].x, vv, ww), 0);
  EXPECT_EQ(vv, v[7]);
  EXPECT_EQ(ww, w[7]);
}

TEST(NatnInterpolation, ReproducesLinearFunctions) {
  struct Case {
    std::string name;
    std::vector<XY> points;
  };
  std::mt19937_64 rng(17);
  std::vector<Case> cases = {
      {"random, local", random_points(40, rng, 0, 0, 1000)},
      {"random, Gauss-Krueger", random_points(50, rng, 3500000, 5600000, 10000)},
      {"random, few points", random_points(6, rng, -50, 20, 30)},
  };
  Case grid{"regular grid (cocircular)", {}};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 7; ++j) grid.points.push_back({3500000 + 250.0 * i, 5600000 + 250.0 * j});
  }
  cases.push_back(grid);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t n = c.points.size();
    HostStructure s(c.points, static_cast<int32_t>(4 * n + 10));
    ASSERT_EQ(s.build(), 0);
    const XY o = c.points[0];
    auto f = [&](double y, double x) { return 12.5 + 0.003 * (y - o.y) - 0.0021 * (x - o.x); };
    std::vector<double> u;
    double lo = 1e300, hi = -1e300;
    for (const XY& p : c.points) {
      u.push_back(f(p.y, p.x));
      lo = std::min(lo, u.back());
      hi = std::max(hi, u.back());
    }
    for (int k = 0; k < 200; ++k) {
      const XY q = inside(c.points, rng);
      double value = kUnwritten;
      ASSERT_EQ(s.interpolate(u, q.y, q.x, value), 0);
      EXPECT_NEAR(value, f(q.y, q.x), 1e-9 * (hi - lo));
    }
    // On the segment between two support points the value is linear too. On an inner segment
    // the point is inside the hull; on a hull side the computed point lies on the side only up
    // to rounding, so it may fall a hair outside, which reports 4 with the angle-weighted
    // value: that value also tends to the linear one along the side.
    for (int k = 0; k < 100; ++k) {
      const SegmentPoint p = on_segment(c.points, rng);
      SCOPED_TRACE(p.hull_side ? "on a hull side" : "on an inner segment");
      double value = kUnwritten;
      const int32_t ierr = s.interpolate(u, p.q.y, p.q.x, value);
      if (p.hull_side) {
        EXPECT_TRUE(ierr == 0 || ierr == 4) << ierr;
      } else {
        EXPECT_EQ(ierr, 0);
      }
      EXPECT_NEAR(value, f(p.q.y, p.q.x), 1e-9 * (hi - lo));
    }
  }
}

// ---- Sibson weights by brute force ----------------------------------------------------------

// Sibson interpolation: the query's cell among the points, and its overlap with each old cell.
// The cell is cut from a square of half-side L around the query; the query must lie far enough
// inside the hull for its whole cell to fit in the square (checked: near a hull side the cell
// reaches out as far as the side's length squared over eight times the distance to it).
double sibson(const std::vector<XY>& pts, const std::vector<double>& u, XY q) {
  const double L = 1.0E5;
  Polygon cell = {{q.y - L, q.x - L}, {q.y + L, q.x - L}, {q.y + L, q.x + L}, {q.y - L, q.x + L}};
  for (const XY& p : pts) cell = clip(cell, q, p);
  for (const XY& v : cell) {
    EXPECT_LT(std::max(std::fabs(v.y - q.y), std::fabs(v.x - q.x)), 0.5 * L) << "the cell reaches the square";
  }
  double sa = 0, sw = 0;
  for (std::size_t k = 0; k < pts.size(); ++k) {
    Polygon part = cell;
    for (std::size_t m = 0; m < pts.size() && !part.empty(); ++m) {
      if (m != k) part = clip(part, pts[k], pts[m]);
    }
    const double a = part.size() < 3 ? 0 : area(part);
    sa += a * u[k];
    sw += a;
  }
  return sa / sw;
}

TEST(NatnInterpolation, EqualsSibsonByBruteForce) {
  std::mt19937_64 rng(23);
  for (int n : {4, 7, 15, 30, 50}) {
    SCOPED_TRACE(std::to_string(n) + " points");
    const std::vector<XY> pts = random_points(n, rng, 0, 0, 100);
    HostStructure s(pts, 4 * n);
    ASSERT_EQ(s.build(), 0);
    std::vector<double> u;
    for (const XY& p : pts) u.push_back(std::sin(p.y / 17) * std::cos(p.x / 23) + p.y / 100);
    for (int k = 0; k < 40; ++k) {
      const XY q = inside(pts, rng);
      double value = kUnwritten;
      ASSERT_EQ(s.interpolate(u, q.y, q.x, value), 0);
      EXPECT_NEAR(value, sibson(pts, u, q), 1e-9);
    }
    // On a hull side the query's cell is unbounded: the Sibson value there is its limit from
    // inside, the linear interpolation between the side's two points, whichever side of the
    // line rounding puts the computed point.
    for (int k = 0; k < 20;) {
      const SegmentPoint p = on_segment(pts, rng);
      if (!p.hull_side) continue;
      ++k;
      double value = kUnwritten;
      const int32_t ierr = s.interpolate(u, p.q.y, p.q.x, value);
      EXPECT_TRUE(ierr == 0 || ierr == 4) << ierr;
      EXPECT_NEAR(value, (1 - p.a) * u[p.i] + p.a * u[p.j], 1e-9);
    }
  }
}

}  // namespace
