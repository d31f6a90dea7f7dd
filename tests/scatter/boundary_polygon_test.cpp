// Boundary polygon (UMRPOL) and point location (UMRPIP), called as a host calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "palvek.h"

namespace {

// A point in the plane: y the first coordinate (drawn to the right), x the second (upward).
struct Pt {
  double y, x;
  bool operator==(const Pt&) const = default;
};
using Points = std::vector<Pt>;

void PrintTo(const Pt& p, std::ostream* os) { *os << "(" << p.y << ", " << p.x << ")"; }

// UMRPOL on the points, with polygon arrays of exactly N elements, so that AddressSanitizer
// reports any write beyond them; returns the ring.
Points ring_of(const Points& pts) {
  const int32_t n = static_cast<int32_t>(pts.size());
  std::vector<double> ymen, xmen;
  for (const Pt& p : pts) {
    ymen.push_back(p.y);
    xmen.push_back(p.x);
  }
  std::vector<double> ypol(pts.size(), -777.0), xpol(pts.size(), -777.0);  // exactly N elements
  int32_t npol = -777;
  UMRPOL(&n, ymen.data(), xmen.data(), &npol, ypol.data(), xpol.data());
  EXPECT_GE(npol, 0);
  EXPECT_LE(npol, std::max(n, 0));
  Points ring;
  for (int32_t k = 0; k < npol && k < n; ++k) ring.push_back({ypol[k], xpol[k]});
  return ring;
}

struct Location {
  int32_t ilage, ierr;
};

Location locate(Pt p, const Points& ring) {
  std::vector<double> ypol, xpol;
  for (const Pt& v : ring) {
    ypol.push_back(v.y);
    xpol.push_back(v.x);
  }
  const int32_t npol = static_cast<int32_t>(ring.size());
  Location r{-777, -777};
  UMRPIP(&p.y, &p.x, ypol.data(), xpol.data(), &npol, &r.ilage, &r.ierr);
  return r;
}

// Twice the signed area of the triangle a, b, c: positive for a left (counter-clockwise) turn.
double cross(Pt a, Pt b, Pt c) { return (b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y); }

double dist(Pt a, Pt b) { return std::hypot(a.y - b.y, a.x - b.x); }

double segment_distance(Pt p, Pt a, Pt b) {
  const double ly = b.y - a.y, lx = b.x - a.x, l2 = ly * ly + lx * lx;
  double t = l2 > 0 ? ((p.y - a.y) * ly + (p.x - a.x) * lx) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return dist(p, {a.y + t * ly, a.x + t * lx});
}

// Convex hull by Andrew's monotone chain, strictly convex (collinear points dropped), in
// counter-clockwise order.
Points monotone_chain(Points pts) {
  std::sort(pts.begin(), pts.end(), [](Pt a, Pt b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  Points h(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
    h[k++] = pts[i - 1];
  }
  h.resize(k - 1);
  return h;
}

// Distance of p from the boundary of a ring (a lone point or a segment for fewer vertices).
double boundary_distance(Pt p, const Points& ring) {
  double d = INFINITY;
  for (std::size_t k = 0; k < ring.size(); ++k) d = std::min(d, segment_distance(p, ring[k], ring[(k + 1) % ring.size()]));
  return d;
}

// Checks the ring of pts against an independent hull. tol is the rounding allowed in the
// turn and on-hull tests (0 for small integer coordinates, where everything is exact);
// off_hull is how far inside the hull a vertex may lie: 0 but for rounding, up to 1.0E-4
// where a vertex stands for a near twin that is the hull's vertex.
void check_ring(const Points& pts, double tol, double off_hull) {
  const Points ring = ring_of(pts);
  const Points hull = monotone_chain(pts);
  ASSERT_FALSE(pts.empty());
  ASSERT_FALSE(ring.empty());
  const std::size_t n = ring.size();

  // Clockwise and convex: no turn to the left anywhere, and some turn to the right when the
  // points do not all lie on one line.
  double area2 = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const Pt a = ring[k], b = ring[(k + 1) % n], c = ring[(k + 2) % n];
    if (n >= 3) {
      EXPECT_LE(cross(a, b, c), tol) << "left turn at vertex " << (k + 2) % n + 1;
    }
    area2 += a.y * b.x - b.y * a.x;
  }
  if (hull.size() >= 3) {
    EXPECT_LT(area2, 0) << "not clockwise";
  } else {
    EXPECT_LE(n, 2u) << "collinear points give at most two vertices";
  }

  // Vertices at least 1.0E-4 apart, each a support point on the hull's boundary.
  for (std::size_t k = 0; k < n; ++k) {
    EXPECT_NE(std::find(pts.begin(), pts.end(), ring[k]), pts.end()) << "vertex is no support point";
    EXPECT_LE(boundary_distance(ring[k], hull), std::max(tol, off_hull)) << "vertex " << k + 1 << " off the hull";
    for (std::size_t j = k + 1; j < n; ++j) {
      EXPECT_GE(dist(ring[k], ring[j]), 1.0E-4);
    }
  }
  // Every hull vertex is kept, or a point within 1.0E-4 of it.
  for (const Pt& h : hull) {
    const bool kept = std::any_of(ring.begin(), ring.end(), [&](Pt v) { return dist(v, h) < 1.0E-4; });
    EXPECT_TRUE(kept) << "hull vertex (" << h.y << ", " << h.x << ") lost";
  }
  // Every support point inside or on the ring, unless it lies within 1.0E-4 of an earlier
  // point (then it may have been skipped beside a vertex that later became interior).
  if (n < 3) return;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const bool near_earlier = std::any_of(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(i),
                                          [&](Pt q) { return dist(q, pts[i]) < 1.0E-4; });
    if (near_earlier) continue;
    const Location at = locate(pts[i], ring);
    EXPECT_EQ(at.ierr, 0);
    EXPECT_NE(at.ilage, 0) << "support point " << i + 1 << " outside its ring";
  }
}

// --- UMRPOL: rings of given point sequences ---------------------------------------------------

TEST(BoundaryPolygon, RingsOfGivenPoints) {
  struct Case {
    std::string name;
    Points pts, ring;
  };
  const double b = 2.0E-4;  // beyond the near distance
  const double h = 0.5E-4;  // within it
  const std::vector<Case> cases = {
      {"no points", {}, {}},
      {"one point", {{3, 4}}, {{3, 4}}},
      {"two near points give one vertex", {{0, 0}, {h, 0}}, {{0, 0}}},
      {"three near points give one vertex", {{0, 0}, {h, 0}, {0, -h}}, {{0, 0}}},
      {"a neighbour 2.0E-4 away is a vertex", {{0, 0}, {b, 0}}, {{0, 0}, {b, 0}}},
      {"a neighbour exactly 1.0E-4 away is not near", {{0, 0}, {1.0E-4, 0}}, {{0, 0}, {1.0E-4, 0}}},
      {"near the second vertex", {{0, 0}, {1, 0}, {1 + h, 0}}, {{0, 0}, {1, 0}}},
      {"triangle", {{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {0, 1}, {1, 0}}},
      // The third point extends the two-vertex ring along its line, so it stays a vertex.
      {"collinear third point beyond the segment", {{0, 0}, {1, 0}, {2, 0}, {0, 1}}, {{0, 0}, {0, 1}, {2, 0}}},
      {"collinear point beyond the first vertex", {{1, 0}, {2, 0}, {0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {2, 0}}},
      {"collinear point between the vertices", {{0, 0}, {2, 0}, {1, 0}, {0, 1}}, {{0, 0}, {0, 1}, {2, 0}}},
      {"collinear points keep the extreme two",
       {{0, 0}, {1, 1}, {3, 3}, {2, 2}, {-1, -1}},
       {{-1, -1}, {3, 3}}},
      // Added through the side that ends at (1, 0); (1, 0) stays on the line between (2, 0)
      // and (0, 0).
      {"collinear vertex stays",
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}},
       {{0, 0}, {0, 1}, {1, 1}, {2, 0}, {1, 0}}},
      {"near a vertex of a triangle is skipped", {{0, 0}, {1, 0}, {0, 1}, {1 + h, 0}}, {{0, 0}, {0, 1}, {1, 0}}},
      {"2.0E-4 beside a vertex of a triangle is added",
       {{0, 0}, {1, 0}, {0, 1}, {1 + b, 0}},
       {{0, 0}, {0, 1}, {1 + b, 0}, {1, 0}}},
      {"inside point adds nothing", {{0, 0}, {1, 0}, {0, 1}, {0.25, 0.25}}, {{0, 0}, {0, 1}, {1, 0}}},
      {"point on a side adds nothing", {{0, 0}, {1, 0}, {0, 1}, {0.5, 0.5}}, {{0, 0}, {0, 1}, {1, 0}}},
      // Seen only through the closing side: the point goes in front of all vertices.
      {"closing side", {{0, 0}, {1, 0}, {0, 1}, {0.5, -1}}, {{0.5, -1}, {0, 0}, {0, 1}, {1, 0}}},
      // Seen through the closing side and the side before it: (1, 0) becomes interior.
      {"chain across the closing side",
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, -1}},
       {{2, -1}, {0, 0}, {0, 1}, {1, 1}}},
      // Seen through the closing side and the two after it: vertices 1 and 2 become interior
      // and the rest moves to the front.
      {"chain from the last vertex",
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 3}, {-1, -1}},
       {{-1, -1}, {0.5, 3}, {1, 1}, {1, 0}}},
      // Seen through the closing side and the last side: all vertices move one place back.
      {"chain from the last but one vertex",
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, -0.25}, {10, 0.5}},
       {{10, 0.5}, {0.5, -0.25}, {0, 0}, {0, 1}, {1, 1}}},
      {"two sides seen, one vertex replaced", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {3, 3}}, {{0, 0}, {0, 1}, {3, 3}, {1, 0}}},
      // Three sides seen inside the array: the vertices behind the chain move forward.
      {"three sides seen",
       {{0, 0}, {0, 2}, {2, 3}, {4, 2}, {4, 0}, {12, -1.5}},
       {{2, 3}, {12, -1.5}, {0, 0}, {0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ring_of(c.pts), c.ring);
  }
}

TEST(BoundaryPolygon, NegativeCountGivesEmptyRing) {
  const int32_t n = -3;
  int32_t npol = -777;
  UMRPOL(&n, nullptr, nullptr, &npol, nullptr, nullptr);
  EXPECT_EQ(npol, 0);
}

// --- UMRPOL against an independent hull --------------------------------------------------------

TEST(BoundaryPolygon, EveryOrderOfSmallSets) {
  struct Case {
    std::string name;
    Points pts;
    double off_hull = 0;
  };
  const std::vector<Case> cases = {
      {"square with a collinear point", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}}},
      {"collinear run and an apex", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 2}, {2, -1}}},
      {"all collinear", {{0, 0}, {2, 1}, {4, 2}, {6, 3}, {-2, -1}}},
      {"pentagon with inner points", {{0, 2}, {2, 3}, {4, 2}, {3, 0}, {1, 0}, {2, 1}, {2, 2}}},
      {"duplicates and near points", {{0, 0}, {0, 0}, {3, 0}, {3, 0.00005}, {0, 3}, {1, 1}}, 1.0E-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Points p = c.pts;
    std::sort(p.begin(), p.end(), [](Pt a, Pt b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    do {
      check_ring(p, 0, c.off_hull);
      if (testing::Test::HasFailure()) return;
    } while (std::next_permutation(p.begin(), p.end(), [](Pt a, Pt b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }));
  }
}

TEST(BoundaryPolygon, RandomSetsInSeveralOrders) {
  std::mt19937 rng(20261214);
  for (int set = 0; set < 40; ++set) {
    Points pts;
    const int kind = set % 4;
    const int n = 3 + set * 3;
    std::uniform_real_distribution<double> u(-1000.0, 1000.0);
    std::uniform_int_distribution<int> g(-6, 6);
    double tol = 0, off_hull = 0;
    for (int i = 0; i < n; ++i) {
      switch (kind) {
        case 0:  // reals in a square: no exact collinearity, rounding in the turns
          pts.push_back({3500000.0 + u(rng), 5800000.0 + u(rng)});
          tol = 1.0E-6;
          break;
        case 1:  // small integer lattice: collinear runs and duplicates, everything exact
          pts.push_back({static_cast<double>(g(rng)), static_cast<double>(g(rng))});
          break;
        case 2:  // lattice lines with near-duplicates beside the lattice points
          pts.push_back({static_cast<double>(g(rng)), static_cast<double>(g(rng) % 3)});
          if (i % 3 == 0) pts.push_back({pts.back().y + 0.5E-4, pts.back().x});
          tol = 1.0E-9;
          off_hull = 1.0E-4;
          break;
        default:  // reals on a circle and inside it: many hull vertices
          const double a = u(rng) * 0.00314159, r = (i % 2 == 0) ? 100.0 : 100.0 * std::abs(u(rng)) / 1000.0;
          pts.push_back({r * std::cos(a), r * std::sin(a)});
          tol = 1.0E-9;
          break;
      }
    }
    for (int order = 0; order < 4; ++order) {
      SCOPED_TRACE("set " + std::to_string(set) + " order " + std::to_string(order));
      check_ring(pts, tol, off_hull);
      if (testing::Test::HasFailure()) return;
      std::shuffle(pts.begin(), pts.end(), rng);
    }
  }
}

// --- UMRPIP -------------------------------------------------------------------------------------

TEST(PointInPolygon, UnitSquareInBothOrientations) {
  struct Case {
    std::string name;
    Pt p;
    int32_t ilage;
  };
  const std::vector<Case> cases = {
      {"inside", {0.5, 0.5}, 1},         {"outside to the right", {2, 0.5}, 0},
      {"on the right side", {1, 0.5}, 2}, {"on the top side", {0.5, 1}, 2},
      {"on the vertex (1, 1)", {1, 1}, 2}, {"on the vertex (0, 0)", {0, 0}, 2},
      {"on the line of the top side, left of it", {-1, 1}, 0},
      {"on the line of the top side, right of it", {2, 1}, 0},
      {"above", {0.5, 2}, 0},            {"left", {-0.5, 0.5}, 0},
      {"below", {0.5, -1}, 0},           {"on the left side", {0, 0.25}, 2},
  };
  const Points clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const Points counter = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Points& ring : {clockwise, counter}) {
      const Location at = locate(c.p, ring);
      EXPECT_EQ(at.ilage, c.ilage);
      EXPECT_EQ(at.ierr, 0);
    }
  }
}

// A point with a coordinate that is not a number, or infinite, lies in no polygon: every exact
// side test with it would be a tie, which must not read as a point on the boundary.
TEST(PointInPolygon, PointsThatAreNotFiniteAreOutside) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<std::string, Pt>> cases = {
      {"first coordinate NaN", {nan, 0.5}},  {"second coordinate NaN", {0.5, nan}},
      {"both NaN", {nan, nan}},              {"first coordinate +inf", {inf, 0.5}},
      {"first coordinate -inf", {-inf, 0.5}}, {"second coordinate +inf", {0.5, inf}},
  };
  const Points clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const auto& [name, p] : cases) {
    SCOPED_TRACE(name);
    const Location at = locate(p, clockwise);
    EXPECT_EQ(at.ilage, 0);
    EXPECT_EQ(at.ierr, 0);
  }
}

TEST(PointInPolygon, VerticesAndRunsOnTheRay) {
  struct Case {
    std::string name;
    Points ring;
    Pt p;
    int32_t ilage;
  };
  const Points diamond = {{0, 0}, {2, 1}, {4, 0}, {2, -1}};
  // Non-convex: an L with a horizontal side from (1, 1) to (3, 1).
  const Points ell = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {3, 1}, {3, 0}};
  const std::vector<Case> cases = {
      // The ray touches the top vertex (2, 1) and the ring turns back down: no crossing.
      {"touching vertex, outside", diamond, {1, 1}, 0},
      {"touching vertex from the left of the ring", diamond, {-3, 1}, 0},
      {"touching vertex from below", diamond, {1, -1}, 0},
      // The ring passes through (4, 0) from above to below: one crossing.
      {"through a vertex, inside", diamond, {1, 0}, 1},
      {"through two vertices, outside", diamond, {-1, 0}, 0},
      {"on the vertex (4, 0)", diamond, {4, 0}, 2},
      {"on a slanted side", diamond, {1, 0.5}, 2},
      {"inside near the top", diamond, {2, 0.75}, 1},
      // The ring comes onto the line from above, runs along it and leaves below: one crossing.
      {"run on the ray, inside", ell, {0.5, 1}, 1},
      {"run on the ray and the left side, outside", ell, {-1, 1}, 0},
      {"on the horizontal side", ell, {2, 1}, 2},
      {"on the horizontal side's end", ell, {3, 1}, 2},
      {"right of the horizontal side", ell, {4, 1}, 0},
      {"in the notch", ell, {2, 1.5}, 0},
      {"in the foot", ell, {2, 0.5}, 1},
      {"on the inner corner", ell, {1, 1}, 2},
      // A ring that starts on the point's line: the walk begins at the first vertex off it.
      {"first vertices on the line", {{-1, 0}, {3, 0}, {3, 2}, {1, 2}}, {1, 0}, 2},
      {"first vertex on the line, inside", {{0, 1}, {0, 2}, {2, 2}, {2, 0}}, {1, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Location at = locate(c.p, c.ring);
    EXPECT_EQ(at.ilage, c.ilage);
    EXPECT_EQ(at.ierr, 0);
  }
}

TEST(PointInPolygon, NoVertexOffTheLine) {
  // No polygon at all: the arrays are not read (null here).
  const double y = 1, x = 2;
  for (int32_t npol : {0, -1}) {
    SCOPED_TRACE(npol);
    int32_t ilage = -777, ierr = -777;
    UMRPIP(&y, &x, nullptr, nullptr, &npol, &ilage, &ierr);
    EXPECT_EQ(ilage, 0);
    EXPECT_EQ(ierr, 1);
  }
  // Every vertex on the point's line: a degenerate ring, a segment along the first coordinate
  // or a single point. A point on it lies on its boundary, as on a segment in any other
  // direction; a point beside it on the line is outside, and IERR says why.
  struct Case {
    std::string name;
    Points ring;
    Pt p;
    int32_t ilage, ierr;
  };
  const Points segment = {{0, 5}, {2, 5}};
  const Points reversed = {{2, 5}, {0, 5}};
  const Points three = {{0, 5}, {1, 5}, {2, 5}};
  const double below = std::nextafter(0.0, -1.0), above = std::nextafter(2.0, 3.0);
  const std::vector<Case> cases = {
      {"ring on the point's line, beyond it", three, {7, 5}, 0, 1},
      {"point on that ring", three, {1, 5}, 2, 0},
      {"point between two of its vertices", three, {1.5, 5}, 2, 0},
      {"segment: at its first end", segment, {0, 5}, 2, 0},
      {"segment: at its second end", segment, {2, 5}, 2, 0},
      {"segment: inside it", segment, {0.25, 5}, 2, 0},
      {"segment: one unit below its first end", segment, {below, 5}, 0, 1},
      {"segment: one unit beyond its second end", segment, {above, 5}, 0, 1},
      {"reversed segment: inside it", reversed, {1.75, 5}, 2, 0},
      {"reversed segment: beyond it", reversed, {-1, 5}, 0, 1},
      {"one vertex, the point on it", {{3, 5}}, {3, 5}, 2, 0},
      {"one vertex, the point beside it", {{3, 5}}, {3.5, 5}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Location at = locate(c.p, c.ring);
    EXPECT_EQ(at.ilage, c.ilage);
    EXPECT_EQ(at.ierr, c.ierr);
  }
}

TEST(PointInPolygon, DegenerateRingsInEveryDirection) {
  // A segment and a single point in any direction: points on them are on the boundary, points
  // off them (beside, beyond an end, on the line's extension) are outside.
  struct Case {
    std::string name;
    Points ring;
    Pt p;
    int32_t ilage;
  };
  const Points along_first = {{10, 3}, {30, 3}}, along_second = {{3, 10}, {3, 30}},
               diagonal = {{10, 10}, {30, 30}}, slanted = {{3500000.25, 5800000.5}, {3500007.25, 5800003.5}};
  const std::vector<Case> cases = {
      {"first axis, midpoint", along_first, {20, 3}, 2},     {"first axis, end", along_first, {30, 3}, 2},
      {"first axis, beyond", along_first, {31, 3}, 0},       {"first axis, beside", along_first, {20, 3.5}, 0},
      {"second axis, midpoint", along_second, {3, 20}, 2},   {"second axis, end", along_second, {3, 10}, 2},
      {"second axis, beyond", along_second, {3, 31}, 0},     {"second axis, beside", along_second, {3.5, 20}, 0},
      {"diagonal, midpoint", diagonal, {20, 20}, 2},         {"diagonal, end", diagonal, {10, 10}, 2},
      {"diagonal, beyond", diagonal, {31, 31}, 0},           {"diagonal, beside", diagonal, {20, 20.5}, 0},
      {"slanted at 3.5e6, on it", slanted, {3500003.75, 5800002}, 2},
      {"slanted at 3.5e6, an ulp beside", slanted, {3500003.75, std::nextafter(5800002.0, 6e6)}, 0},
      {"single point, on it", {{4, 7}}, {4, 7}, 2},          {"single point, beside", {{4, 7}}, {4, 7.25}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Location at = locate(c.p, c.ring);
    EXPECT_EQ(at.ilage, c.ilage);
  }
}

// Even-odd rule with half-open edges (a vertex belongs to the edge above it), valid for
// points off the boundary.
bool even_odd_inside(Pt p, const Points& ring) {
  bool in = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Pt a = ring[i], b = ring[j];
    if ((a.x > p.x) != (b.x > p.x) && p.y < (b.y - a.y) * (p.x - a.x) / (b.x - a.x) + a.y) in = !in;
  }
  return in;
}

TEST(PointInPolygon, AgreesWithEvenOddRuleOffTheBoundary) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-12, 12);
  // A convex ring from UMRPOL and a non-convex star whose sides do not cross.
  Points cloud;
  for (int i = 0; i < 60; ++i) cloud.push_back({u(rng) * 0.8, u(rng) * 0.8});
  const Points hull = ring_of(cloud);
  Points star;
  for (int k = 0; k < 14; ++k) {
    const double a = -k * 6.283185307179586 / 14, r = k % 2 == 0 ? 10.0 : 4.0 + k * 0.2;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  for (const Points* ring : {&hull, static_cast<const Points*>(&star)}) {
    int inside = 0, outside = 0;
    for (int i = 0; i < 4000; ++i) {
      const Pt p{u(rng), u(rng)};
      if (boundary_distance(p, *ring) < 1.0E-9) continue;
      const Location at = locate(p, *ring);
      ASSERT_EQ(at.ierr, 0);
      const bool in = even_odd_inside(p, *ring);
      ASSERT_EQ(at.ilage, in ? 1 : 0) << "(" << p.y << ", " << p.x << ")";
      (in ? inside : outside)++;
    }
    EXPECT_GT(inside, 100);  // both answers occurred
    EXPECT_GT(outside, 100);
  }
}

}  // namespace
