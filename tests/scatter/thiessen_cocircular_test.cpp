// Thiessen structures of points exactly on one circle: the 180 integer points (x, y) with
// x^2 + y^2 = 5525^2 (5525 = 5^2 13 17) around a centre at Gauss-Krueger magnitudes. Before the
// centre is inserted every end of every edge is the circle's centre and each new point lies on
// the circle of every end, so that every decision of the build is an exact tie settled by the
// in-circle test with an end's third point; the structure keeps none, and each such test used
// to look its third point up among all edges (half a minute for this build).
//
// Two kinds of check:
// - Regression anchors: a digest of the arrays (NTH, then KTI, KTJ, STH, ATH, BTH slot by
//   slot) and of the values, as the library built them before it remembered the Thiessen
//   vertices met in one insertion (the arrays from commit 647837c, the values from 3da595f,
//   whose sums take each share from an apex on its boundary; run through the same calls). They
//   are not values of the geometry: they hold the structures to the bits and slot order they
//   had, and the values to theirs, on inputs where every decision is a tie.
// - Exact checks, independent of the library: with the centre, every triangle of the finished
//   structure has no point strictly inside its circle and the list has the 3N - 3 - h edges of
//   a triangulation; without it, every two points share an edge (all cells meet at the
//   centre); and Sibson interpolation gives linear data exactly at queries strictly inside the
//   hull, the centre itself (a Thiessen vertex of every pair) among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/natural_neighbour.h"
#ifdef PALVEK_TEST_CGAL
#include "support/exact_plane.h"
#endif

namespace {

using palvek_test::Edge;
using palvek_test::HostStructure;
using palvek_test::XY;

constexpr double kOy = 3500000, kOx = 5600000;  // the centre

// The integer points on the circle of radius r, in increasing first coordinate (for equal
// first coordinates the positive second one first), as offsets from the centre.
std::vector<XY> lattice_circle(long r) {
  std::vector<XY> on;
  for (long y = -r; y <= r; ++y) {
    for (long x = 0; x * x <= r * r - y * y; ++x) {
      if (x * x + y * y != r * r) continue;
      on.push_back({static_cast<double>(y), static_cast<double>(x)});
      if (x != 0) on.push_back({static_cast<double>(y), static_cast<double>(-x)});
    }
  }
  return on;
}

std::vector<XY> around(const std::vector<XY>& offsets) {
  std::vector<XY> p;
  for (const XY& d : offsets) p.push_back({kOy + d.y, kOx + d.x});
  return p;
}

// 64-bit FNV-1a over the bytes of each value, least significant first.
struct Digest {
  uint64_t h = 14695981039346656037ull;
  void add(uint64_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) {
      h ^= (v >> (8 * k)) & 0xff;
      h *= 1099511628211ull;
    }
  }
  void add(int32_t v) { add(static_cast<uint32_t>(v), 4); }
  void add(double v) { add(std::bit_cast<uint64_t>(v), 8); }
};

uint64_t digest(const HostStructure& s) {
  Digest d;
  d.add(s.nth());
  for (const Edge& e : s.edges()) {
    d.add(e.kti);
    d.add(e.ktj);
    d.add(e.sth);
    d.add(e.ath);
    d.add(e.bth);
  }
  return d.h;
}

int32_t capacity(std::size_t n) {
  const auto m = static_cast<int32_t>(n);
  return m * (m - 1) / 2 + 4 * m + 10;  // points on one circle: an edge for every pair
}

// Data linear in the coordinates, which Sibson interpolation reproduces inside the hull.
double linear(XY p) { return 2 + 0.001 * (p.y - kOy) - 0.0025 * (p.x - kOx); }

std::vector<double> values(const std::vector<XY>& p) {
  std::vector<double> u;
  for (const XY& q : p) u.push_back(linear(q));
  return u;
}

#ifdef PALVEK_TEST_CGAL
namespace ex = palvek_test::exact;

std::vector<ex::Q2> rationals(const std::vector<XY>& p) {
  std::vector<ex::Q2> q;
  for (const XY& a : p) q.push_back(ex::rational(a.y, a.x));
  return q;
}

// Every triangle of the list (three points joined pairwise by edges) has no point strictly
// inside its circle.
void expect_empty_triangle_circles(const HostStructure& s, const std::vector<XY>& pts) {
  const std::vector<ex::Q2> q = rationals(pts);
  std::vector<std::set<int32_t>> joined(pts.size() + 1);
  for (const Edge& e : s.edges()) {
    joined[e.kti].insert(e.ktj);
    joined[e.ktj].insert(e.kti);
  }
  int triangles = 0;
  for (int32_t i = 1; i <= static_cast<int32_t>(pts.size()); ++i) {
    for (int32_t j : joined[i]) {
      if (j <= i) continue;
      for (int32_t k : joined[j]) {
        if (k <= j || !joined[i].count(k)) continue;
        ++triangles;
        const ex::Q2 &a = q[i - 1], &b = q[j - 1], &c = q[k - 1];
        const int turn = ex::orientation(a, b, c);
        ASSERT_NE(turn, 0) << i << " " << j << " " << k;
        for (std::size_t m = 0; m < q.size(); ++m) {
          const int in = turn > 0 ? ex::incircle(a, b, c, q[m]) : ex::incircle(b, a, c, q[m]);
          EXPECT_LE(in, 0) << "point " << m + 1 << " inside the circle of " << i << " " << j << " " << k;
        }
      }
    }
  }
  // The fan round the centre: one triangle per side of the 180-gon.
  EXPECT_EQ(triangles, 180);
}
#endif

// The circle's points in increasing first coordinate, the centre last or first.
std::vector<XY> circle_with_centre(bool centre_first) {
  std::vector<XY> d = lattice_circle(5525);
  if (centre_first) {
    d.insert(d.begin(), XY{0, 0});
  } else {
    d.push_back({0, 0});
  }
  return around(d);
}

struct BuildCase {
  std::string name;
  bool centre_first;
  uint64_t anchor;  // the digest of the arrays before the change (see the head of the file)
};

TEST(ThiessenCocircular, CircleAndCentreBuiltAsBeforeWithEmptyTriangleCircles) {
  ASSERT_EQ(lattice_circle(5525).size(), 180u);  // 4 (2 + 1)(2 + 1)(4 + 1) points
  const std::vector<BuildCase> cases = {
      {"centre last", false, 0x3b631fc58f353662ull},
      {"centre first", true, 0x6e0b6605c587400eull},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<XY> pts = circle_with_centre(c.centre_first);
    HostStructure s(pts, capacity(pts.size()));
    int32_t ndup = -1;
    ASSERT_EQ(s.build(&ndup), 0);
    EXPECT_EQ(ndup, 0);
    // A triangulation of N points of which h are hull corners has 3N - 3 - h edges.
    EXPECT_EQ(s.nth(), 3 * 181 - 3 - 180);
    EXPECT_EQ(digest(s), c.anchor) << std::hex << digest(s);
#ifdef PALVEK_TEST_CGAL
    expect_empty_triangle_circles(s, pts);
#endif
  }
}

// Two of every three points without the centre, then NATNINT1 at the others (on the circle,
// outside the hull: every end of every edge a tie for the query too) and inside.
TEST(ThiessenCocircular, CircleWithoutItsCentreBuiltAndEvaluatedAsBefore) {
  const std::vector<XY> all = around(lattice_circle(5525));
  std::vector<XY> pts, queries;
  for (std::size_t k = 0; k < all.size(); ++k) (k % 3 == 2 ? queries : pts).push_back(all[k]);
  ASSERT_EQ(pts.size(), 120u);
  HostStructure s(pts, capacity(pts.size()));
  ASSERT_EQ(s.build(), 0);
  // All cells meet at the centre: every two points share an edge, once.
  std::set<std::pair<int32_t, int32_t>> pairs;
  for (const Edge& e : s.edges()) pairs.insert({std::min(e.kti, e.ktj), std::max(e.kti, e.ktj)});
  EXPECT_EQ(s.nth(), 120 * 119 / 2);
  EXPECT_EQ(pairs.size(), static_cast<std::size_t>(120 * 119 / 2));
  EXPECT_EQ(digest(s), 0x7c836ee4966539cdull) << std::hex << digest(s);

  const std::vector<double> u = values(pts);
  const std::vector<XY> inside = {{kOy, kOx},           {kOy + 0.5, kOx - 0.5}, {kOy + 1000, kOx + 2000},
                                  {kOy - 3906.5, kOx}, {kOy + 2762.5, kOx - 2762.5}};
  queries.insert(queries.end(), inside.begin(), inside.end());
  Digest d;
  for (const XY& q : queries) {
    double value = NAN;
    d.add(s.interpolate(u, q.y, q.x, value));
    d.add(value);
  }
  EXPECT_EQ(d.h, 0x006e96b401b74388ull) << std::hex << d.h;
#ifdef PALVEK_TEST_CGAL
  const std::vector<ex::Q2> hull = ex::hull(rationals(pts));
  double lo = u[0], hi = u[0];
  for (double v : u) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  for (const XY& q : inside) {
    SCOPED_TRACE(testing::Message() << q.y - kOy << " " << q.x - kOx);
    ASSERT_TRUE(ex::strictly_inside(hull, ex::rational(q.y, q.x)));
    double value = NAN;
    EXPECT_EQ(s.interpolate(u, q.y, q.x, value), 0);
    EXPECT_NEAR(value, linear(q), 1e-9 * (hi - lo));
  }
#endif
}

// The same points inserted one by one with NATNPEIN (a coincidence pass before each), a
// smaller circle at the origin: 108 points of radius 1105 = 5 13 17, the centre last.
TEST(ThiessenCocircular, SmallerCircleInsertedOneByOneAsBefore) {
  std::vector<XY> pts = lattice_circle(1105);
  ASSERT_EQ(pts.size(), 108u);  // 4 (2 + 1)(2 + 1)(2 + 1)
  pts.push_back({0, 0});
  HostStructure s(pts, capacity(pts.size()));
  std::vector<int32_t> order;
  for (int32_t k = 1; k <= static_cast<int32_t>(pts.size()); ++k) order.push_back(k);
  ASSERT_EQ(s.insert_in_order(order), 0);
  EXPECT_EQ(s.nth(), 3 * 109 - 3 - 108);
  EXPECT_EQ(digest(s), 0x898dfaf995041d95ull) << std::hex << digest(s);
}

}  // namespace
