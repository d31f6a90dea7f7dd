// The boundary ring of a trimmed structure with topology, judged by exact integer geometry: points
// on one line with one or two points off it, whose Delaunay triangulation is a fan of thin
// triangles and whose trimming leaves dangling edges that meet the remaining triangles at one
// point. The test builds each layout with NNEIPEIN, trims it with NNEIRAUS and walks the ring with
// NNEIUMRI, as a host does, and compares with what it derives on its own from the integer
// coordinates: the Delaunay triangles (empty circles), the triangles the trimming rule removes
// (boundary triangles whose angle opposite the boundary side reaches the limit, layer by layer),
// and the ring round what remains (at each point the next present edge clockwise from the side
// it arrived by, so that what remains lies to the right of every side).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/natural_neighbour.h"
#include "support/thiessen_topology.h"

namespace {

using palvek_test::Ring;
using palvek_test::Side;
using palvek_test::TopoEdge;
using palvek_test::TopologyHost;
using palvek_test::XY;

// ---- exact geometry on integer points --------------------------------------------------------

// A point in whole coordinate units, first coordinate y (to the right), second x (upward).
struct IP {
  int64_t y, x;
};

// +1 when c lies to the left of a -> b, -1 to the right, 0 on the line (exact for the small
// integers used here).
int orient(IP a, IP b, IP c) {
  const int64_t d = (b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y);
  return (d > 0) - (d < 0);
}

// +1 when d lies inside the circle through a, b, c (counter-clockwise), -1 outside, 0 on it.
int incircle(IP a, IP b, IP c, IP d) {
  const int64_t ay = a.y - d.y, ax = a.x - d.x, by = b.y - d.y, bx = b.x - d.x, cy = c.y - d.y, cx = c.x - d.x;
  const int64_t v = (ay * ay + ax * ax) * (by * cx - bx * cy) - (by * by + bx * bx) * (ay * cx - ax * cy) +
                    (cy * cy + cx * cx) * (ay * bx - ax * by);
  return (v > 0) - (v < 0);
}

// Whether the angle at c of the triangle a, b, c reaches the limit (gon): true, false, or nothing
// when it equals the limit (the trimming's two sides treat that tie differently). Limits of 100
// and 150 gon are decided in integers. The other limits used here have an irrational cos^2, which
// no angle between integer vectors has; within 1e-12 of the cosine the test still counts a tie,
// and outside it the long double cosines (errors near 1e-18) decide.
std::optional<bool> reaches(IP a, IP b, IP c, double wink) {
  const int64_t uy = a.y - c.y, ux = a.x - c.x, vy = b.y - c.y, vx = b.x - c.x;
  const int64_t dot = uy * vy + ux * vx, uu = uy * uy + ux * ux, vv = vy * vy + vx * vx;
  if (wink == 100) {
    if (dot == 0) return std::nullopt;
    return dot < 0;
  }
  if (wink == 150) {  // 135 degrees: cos^2 = 1/2
    if (dot >= 0) return false;
    const int64_t l = 2 * dot * dot, r = uu * vv;
    if (l == r) return std::nullopt;
    return l > r;
  }
  const long double cosg = dot / std::sqrt(static_cast<long double>(uu) * vv);
  const long double cosl = std::cos(static_cast<long double>(wink) * std::acos(-1.0L) / 200);
  if (std::fabs(cosg - cosl) < 1e-12L) return std::nullopt;
  return cosg < cosl;
}

using Pair = std::pair<int32_t, int32_t>;  // an edge, smaller point number first
Pair pair_of(int32_t a, int32_t b) { return {std::min(a, b), std::max(a, b)}; }

// A triangle, counter-clockwise, point numbers from 1.
struct Tri {
  int32_t v[3];
};

// What the test derives for one layout and limit. `cocircular` when four points lie on one
// circle: the Delaunay triangulation is not unique and the structure has edges of length 0, not
// the test's to predict. `ties` counts the trimming decisions that fall exactly on the limit; at
// those the trimming's floating test may go either way, and the test takes the structure's
// decision (`removed_at_tie`) and judges everything else.
struct Expected {
  bool cocircular = false;
  int ties = 0;
  std::set<Pair> edges, removed;
  std::vector<Tri> remaining;
};

Expected derive(const std::vector<IP>& p, double wink, const std::set<Pair>& removed_at_tie) {
  Expected x;
  const int32_t n = static_cast<int32_t>(p.size());
  const auto at = [&p](int32_t k) { return p[k - 1]; };
  // Delaunay triangles: every triple with no point inside its circle.
  std::vector<Tri> tris;
  for (int32_t a = 1; a <= n; ++a) {
    for (int32_t b = a + 1; b <= n; ++b) {
      for (int32_t c = b + 1; c <= n; ++c) {
        const int o = orient(at(a), at(b), at(c));
        if (o == 0) continue;
        const Tri t = o > 0 ? Tri{{a, b, c}} : Tri{{a, c, b}};
        bool empty = true;
        for (int32_t d = 1; d <= n && empty; ++d) {
          if (d == a || d == b || d == c) continue;
          const int s = incircle(at(t.v[0]), at(t.v[1]), at(t.v[2]), at(d));
          if (s == 0) x.cocircular = true;
          empty = s < 0;
        }
        if (empty) tris.push_back(t);
      }
    }
  }
  for (const Tri& t : tris) {
    for (int s = 0; s < 3; ++s) x.edges.insert(pair_of(t.v[s], t.v[(s + 1) % 3]));
  }
  // Trimming: a triangle goes when one of its sides is a present edge with no remaining triangle
  // beyond it and its angle opposite that side reaches the limit; the side goes with it.
  std::vector<bool> gone(tris.size(), false);
  const auto triangles_on = [&](Pair e) {
    int count = 0;
    for (std::size_t k = 0; k < tris.size(); ++k) {
      if (gone[k]) continue;
      for (int s = 0; s < 3; ++s) count += pair_of(tris[k].v[s], tris[k].v[(s + 1) % 3]) == e;
    }
    return count;
  };
  for (bool changed = wink < 200; changed;) {
    changed = false;
    for (std::size_t k = 0; k < tris.size(); ++k) {
      if (gone[k]) continue;
      for (int s = 0; s < 3 && !gone[k]; ++s) {
        const int32_t a = tris[k].v[s], b = tris[k].v[(s + 1) % 3], c = tris[k].v[(s + 2) % 3];
        const Pair e = pair_of(a, b);
        if (x.removed.count(e) != 0 || triangles_on(e) != 1) continue;
        const std::optional<bool> r = reaches(at(a), at(b), at(c), wink);
        x.ties += !r;
        if (r.value_or(removed_at_tie.count(e) != 0)) {
          gone[k] = true;
          x.removed.insert(e);
          changed = true;
        }
      }
    }
  }
  for (std::size_t k = 0; k < tris.size(); ++k) {
    if (!gone[k]) x.remaining.push_back(tris[k]);
  }
  return x;
}

// The sides with nothing that remains on their left: each present edge in each direction that
// has no remaining triangle to its left.
std::set<Side> boundary_sides(const Expected& x) {
  std::set<Side> out;
  for (const Pair& e : x.edges) {
    if (x.removed.count(e) != 0) continue;
    for (const Side& s : {Side(e.first, e.second), Side(e.second, e.first)}) {
      bool covered = false;
      for (const Tri& t : x.remaining) {
        for (int k = 0; k < 3; ++k) covered = covered || (t.v[k] == s.first && t.v[(k + 1) % 3] == s.second);
      }
      // A counter-clockwise triangle has its interior on the left of its sides.
      if (!covered) out.insert(s);
    }
  }
  return out;
}

// The ring from the side `start`: at the end point b of each side a -> b the next side goes to
// the first present neighbour of b clockwise from a (a itself only when b has no other), which
// keeps whatever is left of a -> b (nothing that remains) on the left of the next side too.
std::vector<Side> ring_from(const Expected& x, const std::vector<IP>& p, Side start) {
  std::map<int32_t, std::vector<int32_t>> nb;
  for (const Pair& e : x.edges) {
    if (x.removed.count(e) != 0) continue;
    nb[e.first].push_back(e.second);
    nb[e.second].push_back(e.first);
  }
  const auto at = [&p](int32_t k) { return p[k - 1]; };
  std::vector<Side> ring;
  Side s = start;
  for (std::size_t steps = 0; steps <= 4 * x.edges.size(); ++steps) {
    ring.push_back(s);
    const int32_t a = s.first, b = s.second;
    const IP pb = at(b), pa = at(a);
    // Clockwise angle from b -> a: half 0 for (0, pi], half 1 for (pi, 2 pi], a itself last.
    const auto half = [&](int32_t n) {
      if (n == a) return 2;
      const int o = orient(pb, pa, at(n));
      if (o < 0) return 0;
      if (o > 0) return 1;
      return 0;  // straight on, opposite a: pi
    };
    // n comes before best: in an earlier half, or in the same half with best clockwise from n.
    const auto before = [&](int32_t n, int32_t best) {
      const int hn = half(n), hb = half(best);
      return hn < hb || (hn == hb && hn < 2 && orient(pb, at(best), at(n)) > 0);
    };
    int32_t best = 0;
    for (int32_t n : nb[b]) {
      if (best == 0 || before(n, best)) best = n;
    }
    s = {b, best};
    if (s == start) return ring;
  }
  return {};  // no closed ring: the test's own walk failed
}

// ---- the layouts -------------------------------------------------------------------------------

struct Layout {
  std::string name;
  std::vector<IP> points;
};

// Points k d, k from `at`, on the line through the origin with direction d, then the points off it.
std::vector<IP> on_line(IP d, std::vector<int64_t> at, std::vector<IP> off) {
  std::vector<IP> p;
  for (int64_t k : at) p.push_back({k * d.y, k * d.x});
  p.insert(p.end(), off.begin(), off.end());
  return p;
}

const std::vector<Layout>& layouts() {
  static const std::vector<Layout> l = {
      // Seven points on y = 7x/3 and (6, -5) below it, in the order of the review.
      {"reproduction", {{7, 3}, {-7, -3}, {28, 12}, {21, 9}, {6, -5}, {35, 15}, {0, 0}, {14, 6}}},
      {"along the first axis, one point above", on_line({1, 0}, {0, 2, 3, 7, 8, 12}, {{5, 3}})},
      {"along the second axis, one point beside", on_line({0, 1}, {0, 1, 4, 5, 9}, {{-4, 6}})},
      {"diagonal, one point below", on_line({1, 1}, {-3, 0, 1, 4, 6}, {{5, -2}})},
      {"one point close to the line", on_line({3, 0}, {0, 1, 2, 3, 4, 5}, {{7, 1}})},
      {"one point far from the line", on_line({1, 0}, {0, 1, 2, 3, 5}, {{2, 40}})},
      {"one point beyond the line's end", on_line({2, 1}, {0, 1, 2, 3, 4}, {{-5, 3}})},
      {"two points on one side", on_line({7, 3}, {-2, 0, 1, 3, 4, 6}, {{6, -5}, {20, 0}})},
      {"two points on either side", on_line({1, 0}, {0, 1, 3, 4, 6, 7}, {{2, 3}, {5, -2}})},
      {"two points on either side, far apart", on_line({2, -1}, {-3, -1, 0, 2, 3, 5}, {{-4, -9}, {9, 8}})},
      {"two points near the line on one side", on_line({4, 0}, {0, 1, 2, 3, 4}, {{3, 1}, {13, 1}})},
      {"two points off the line on a square with two on it", on_line({1, 0}, {0, 1, 2, 3, 5}, {{1, 1}, {2, 1}})},
      // Two triangles joined by one edge, the boundary passing point 5 twice (in hundredths).
      {"a boundary that touches itself",
       {{-993, -115}, {289, -957}, {139, -270}, {-994, -110}, {-241, 9}, {503, -864}}},
  };
  return l;
}

// Random layouts of the same kind: a line with a small whole direction, five to eight points on
// it at whole multiples, one or two points off it. Every other one, for comparison, is instead
// four to twelve points scattered on a 16 by 16 raster (where many lie four on a circle).
std::vector<Layout> random_layouts(int count) {
  std::mt19937_64 rng(2026);
  const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<Layout> out;
  while (static_cast<int>(out.size()) < count) {
    std::vector<IP> p;
    if (out.size() % 2 == 1) {
      const int n = pick(4, 12);
      while (static_cast<int>(p.size()) < n) {
        const IP q{pick(0, 15), pick(0, 15)};
        if (std::none_of(p.begin(), p.end(), [q](IP r) { return r.y == q.y && r.x == q.x; })) p.push_back(q);
      }
      out.push_back({"random scattered " + std::to_string(out.size()), p});
      continue;
    }
    const IP d{pick(-7, 7), pick(-7, 7)};
    if (d.y == 0 && d.x == 0) continue;
    std::set<int64_t> at;
    const int n = pick(5, 8);
    while (static_cast<int>(at.size()) < n) at.insert(pick(-8, 8));
    std::vector<IP> off;
    const int m = pick(1, 2);
    while (static_cast<int>(off.size()) < m) {
      const IP q{pick(-40, 40), pick(-40, 40)};
      if (orient({0, 0}, d, q) != 0) off.push_back(q);
    }
    p = on_line(d, std::vector<int64_t>(at.begin(), at.end()), off);
    std::shuffle(p.begin(), p.end(), rng);
    out.push_back({"random " + std::to_string(out.size()), p});
  }
  return out;
}

// ---- the table ---------------------------------------------------------------------------------

struct Order {
  std::string name;
  std::vector<int32_t> positions;  // point k of the structure is layout point positions[k - 1]
  bool shuffled_insertion;         // inserted as 1, then the rest in a shuffled order
};

std::vector<Order> orders(int32_t n, uint64_t seed) {
  std::vector<int32_t> given(n);
  std::iota(given.begin(), given.end(), 1);
  std::vector<int32_t> reversed(given.rbegin(), given.rend());
  std::mt19937_64 rng(seed);
  std::vector<int32_t> random1 = given, random2 = given;
  std::shuffle(random1.begin(), random1.end(), rng);
  std::shuffle(random2.begin(), random2.end(), rng);
  return {{"given", given, false},
          {"reversed", reversed, false},
          {"random", random1, false},
          {"random, other", random2, false},
          {"given numbers, shuffled insertion", given, true}};
}

struct Outcome {
  // Runs, runs left out (four points on one circle), runs with a decision on the limit, runs where
  // something was trimmed, runs with an edge open on both sides.
  int runs = 0, cocircular = 0, ties = 0, trimmed = 0, dangling = 0;
};

// One layout in one order, at one offset and limit: the library's ring against the derived one.
void check(const Layout& layout, const Order& order, double offset, double wink, uint64_t seed, Outcome& out) {
  std::vector<IP> p;
  for (int32_t k : order.positions) p.push_back(layout.points[k - 1]);
  const int32_t n = static_cast<int32_t>(p.size());
  std::vector<XY> pts;
  for (const IP& q : p) pts.push_back({offset + static_cast<double>(q.y), offset + static_cast<double>(q.x)});
  SCOPED_TRACE(layout.name + ", order " + order.name + ", offset " + std::to_string(offset) + ", WINK " +
               std::to_string(wink));
  TopologyHost s(pts, 4 * n + 10);
  if (order.shuffled_insertion) {
    std::vector<int32_t> ins(n - 1);
    std::iota(ins.begin(), ins.end(), 2);
    std::mt19937_64 rng(seed);
    std::shuffle(ins.begin(), ins.end(), rng);
    ins.insert(ins.begin(), 1);
    ASSERT_EQ(s.insert_in_order(ins), 0);
  } else {
    ASSERT_EQ(s.build(), 0);
  }
  ASSERT_EQ(s.trim(wink), 0);
  std::set<Pair> edges, removed;
  for (const TopoEdge& e : s.edges()) {
    edges.insert(pair_of(std::abs(e.kti), e.ktj));
    if (e.kti < 0) removed.insert(pair_of(-e.kti, e.ktj));
  }
  const Expected x = derive(p, wink, removed);
  ++out.runs;
  const Ring r = s.boundary(4 * s.nth() + 4);
  ASSERT_EQ(r.istat, 1);
  ASSERT_EQ(r.ierr, 0);
  ASSERT_FALSE(r.sides.empty());
  EXPECT_EQ(r.last, r.sides.front());
  if (x.cocircular) {
    // No derived ring; still every side with an open third point on its left once, each side
    // starting where the one before ended.
    ++out.cocircular;
    std::multiset<Side> open;
    for (const TopoEdge& e : s.edges()) {
      if (e.kti < 0) continue;
      if (e.ktl < 1) open.insert({e.kti, e.ktj});
      if (e.ktr < 1) open.insert({e.ktj, e.kti});
    }
    EXPECT_EQ(std::multiset<Side>(r.sides.begin(), r.sides.end()), open);
    for (std::size_t k = 0; k < r.sides.size(); ++k) {
      EXPECT_EQ(r.sides[k].second, r.sides[(k + 1) % r.sides.size()].first);
    }
    return;
  }
  // The structure's edges are the Delaunay edges, and the trimming removes the derived ones.
  out.ties += x.ties > 0;
  ASSERT_EQ(edges, x.edges);
  ASSERT_EQ(removed, x.removed);
  out.trimmed += !removed.empty();
  const std::set<Side> open = boundary_sides(x);
  out.dangling +=
      std::any_of(open.begin(), open.end(), [&open](const Side& sd) { return open.count({sd.second, sd.first}) != 0; });
  // The ring: closed, ISTAT 1 and IERR 0 (above), the derived sides in the derived order from
  // the library's start side, each side that has nothing on its left exactly once.
  EXPECT_EQ(open.count(r.sides.front()), 1u) << "the start side has nothing that remains on its left";
  const std::vector<Side> want = ring_from(x, p, r.sides.front());
  EXPECT_EQ(std::set<Side>(want.begin(), want.end()), open) << "the derived ring takes every open side";
  EXPECT_EQ(want.size(), open.size());
  EXPECT_EQ(r.sides, want);
}

TEST(NneiBoundaryRing, LinesWithPointsOffThemAgainstExactGeometry) {
  Outcome out;
  std::vector<Layout> all = layouts();
  const std::vector<Layout> random = random_layouts(120);
  all.insert(all.end(), random.begin(), random.end());
  uint64_t seed = 1;
  for (const Layout& layout : all) {
    for (const Order& order : orders(static_cast<int32_t>(layout.points.size()), ++seed)) {
      for (double offset : {0.0, 3.5e6}) {
        for (double wink : {100.0, 110.0, 120.0, 150.0, 180.0, 199.0, 200.0}) {
          check(layout, order, offset, wink, seed, out);
        }
      }
    }
  }
  // The table reaches what it is about: trimmed structures with edges open on both sides.
  EXPECT_GT(out.trimmed, out.runs / 3);
  EXPECT_GT(out.dangling, out.runs / 10);
  EXPECT_GT(out.cocircular, 0);
  EXPECT_LT(out.cocircular, out.runs / 4);
  EXPECT_GT(out.ties, 0);
  std::printf("%d runs: %d with four points on one circle (closure only), %d with a decision on the limit, %d trimmed, "
              "%d with an edge open on both sides\n",
              out.runs, out.cocircular, out.ties, out.trimmed, out.dangling);
}

// The review's reproduction, its ring as reasoned by hand: what remains at 100 gon is the
// triangle (7, 1, 5) (point 5 projects between 7 and 1, so its angle there stays acute), the
// edge 2 - 7 beyond point 7 and the chain 1 - 8 - 4 - 3 - 6 beyond point 1, both open on either
// side. Clockwise from the start side 3 -> 6: out to the chain's end and back, along the chain to
// point 1, round the triangle, out to point 2 and back, and along the chain's other side.
TEST(NneiBoundaryRing, ReproductionByHand) {
  TopologyHost s({{7, 3}, {-7, -3}, {28, 12}, {21, 9}, {6, -5}, {35, 15}, {0, 0}, {14, 6}}, 42);
  ASSERT_EQ(s.build(), 0);
  ASSERT_EQ(s.trim(100), 0);
  const Ring r = s.boundary(100);
  EXPECT_EQ(r.sides, (std::vector<Side>{{3, 6}, {6, 3}, {3, 4}, {4, 8}, {8, 1}, {1, 5}, {5, 7}, {7, 2}, {2, 7},
                                        {7, 1}, {1, 8}, {8, 4}, {4, 3}}));
  EXPECT_EQ(r.istat, 1);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.last, Side(3, 6));
}

}  // namespace
