// Thiessen structure with topology: third points, boundary trimming, the boundary walk and the
// cell walk, on stated fixtures and against independent geometry on random sets.
#include "scatter/thiessen_topology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/natural_neighbour.h"
#include "support/plane_geometry.h"
#include "support/thiessen_topology.h"

namespace {

namespace sc = palvek::scatter;
using palvek_test::Cell;
using palvek_test::HostStructure;
using palvek_test::kBig1;
using palvek_test::kBig2;
using palvek_test::Ring;
using palvek_test::Side;
using palvek_test::TopoEdge;
using palvek_test::TopologyHost;
using palvek_test::XY;

const double kR2 = std::sqrt(2.0);

const std::vector<XY> kTriangle = {{0, 0}, {2, 0}, {1, -1}};
const std::vector<XY> kSquare = {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
const std::vector<XY> kSquareWithCentre = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 1}};
// A flat triangle on the long side (about 187 gon at point 3) under two triangles with about
// 106 gon at point 3.
const std::vector<XY> kFlat = {{0, 0}, {10, 0}, {5, 0.5}, {5, 5}};

void expect_edges(const std::vector<TopoEdge>& got, const std::vector<TopoEdge>& want) {
  auto plain = [](const TopoEdge& e) { return palvek_test::Edge{e.kti, e.ktj, e.sth, e.ath, e.bth}; };
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE("slot " + std::to_string(k + 1));
    palvek_test::expect_edge(plain(got[k]), plain(want[k]), kBig2);
    EXPECT_EQ(got[k].ktl, want[k].ktl);
    EXPECT_EQ(got[k].ktr, want[k].ktr);
  }
}

std::vector<XY> random_points(int n, std::mt19937_64& rng, double size = 1000) {
  std::uniform_real_distribution<double> d(0, size);
  std::vector<XY> p;
  for (int k = 0; k < n; ++k) p.push_back({d(rng), d(rng)});
  return p;
}

std::vector<int32_t> increasing(int32_t n) {
  std::vector<int32_t> order;
  for (int32_t k = 1; k <= n; ++k) order.push_back(k);
  return order;
}

// ---- insertion with third points ------------------------------------------------------------

TEST(NneiInsertion, ThirdPointsAndEnds) {
  const double B = kBig2, h = kR2 / 2;
  struct Case {
    std::string name;
    std::vector<XY> points;
    std::vector<TopoEdge> edges;  // in slot order
  };
  const std::vector<Case> cases = {
      // The third point cuts (2, 1) on its right (case 1): KTR of the cut edge, and the two new
      // edges bounded by the circle centre (1, 0).
      {"triangle", kTriangle, {{2, 1, 3, 0, 2, B, 0}, {3, 2, 1, 0, kR2, B, -h}, {3, 1, 0, 2, kR2, h, -B}}},
      // The centre's four edges have both third points; each hull side has the centre on its
      // inner side and 0 outside. Left of KTI -> KTJ is KTL.
      {"square with centre",
       kSquareWithCentre,
       {{2, 1, 0, 5, 2, 0, -B},
        {5, 1, 2, 3, kR2, h, -h},
        {3, 1, 5, 0, 2, B, 0},
        {4, 2, 0, 5, 2, 0, -B},
        {5, 4, 3, 2, kR2, h, -h},
        {4, 3, 5, 0, 2, B, 0},
        {5, 2, 4, 1, kR2, h, -h},
        {5, 3, 1, 4, kR2, h, -h}}},
      // Case 5 and the line's nearest point: both third points 0, both ends unbounded.
      {"third point between the first two", {{0, 0}, {2, 0}, {1, 0}}, {{3, 2, 0, 0, 1, B, -B}, {3, 1, 0, 0, 1, B, -B}}},
      {"third point extends the line", {{0, 0}, {1, 0}, {3, 0}}, {{2, 1, 0, 0, 1, B, -B}, {3, 2, 0, 0, 2, B, -B}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopologyHost s(c.points, 20);
    for (int32_t ip = 1; ip <= s.n(); ++ip) ASSERT_EQ(s.insert(ip), 0) << "point " << ip;
    expect_edges(s.edges(), c.edges);
  }
}

// Generation 1 builds the same edges in the same slots with the same ends, apart from the
// unbounded ones (1.0E21 there, 1.0E200 here).
void expect_same_as_generation_1(const std::vector<XY>& pts, const std::vector<int32_t>& order) {
  const int32_t cap = static_cast<int32_t>(4 * pts.size() + 10);
  TopologyHost t(pts, cap);
  HostStructure g(pts, cap);
  ASSERT_EQ(t.insert_in_order(order), 0);
  ASSERT_EQ(g.insert_in_order(order), 0);
  const std::vector<TopoEdge> a = t.edges();
  const std::vector<palvek_test::Edge> b = g.edges();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    SCOPED_TRACE("slot " + std::to_string(k + 1));
    EXPECT_EQ(a[k].kti, b[k].kti);
    EXPECT_EQ(a[k].ktj, b[k].ktj);
    EXPECT_EQ(a[k].sth, b[k].sth);
    EXPECT_EQ(a[k].ath == kBig2, b[k].ath == kBig1);
    EXPECT_EQ(a[k].bth == -kBig2, b[k].bth == -kBig1);
    if (a[k].ath != kBig2) {
      EXPECT_EQ(a[k].ath, b[k].ath);
    }
    if (a[k].bth != -kBig2) {
      EXPECT_EQ(a[k].bth, b[k].bth);
    }
    // A third point exactly where the end is bounded.
    EXPECT_EQ(a[k].ktr == 0, a[k].ath == kBig2);
    EXPECT_EQ(a[k].ktl == 0, a[k].bth == -kBig2);
  }
}

TEST(NneiInsertion, SameEdgesEndsAndOrderAsGeneration1) {
  for (const auto& pts : {kTriangle, kSquare, kSquareWithCentre, kFlat}) expect_same_as_generation_1(pts, increasing(static_cast<int32_t>(pts.size())));
  std::mt19937_64 rng(8);
  for (int n : {10, 40}) {
    const std::vector<XY> pts = random_points(n, rng);
    std::vector<int32_t> order = increasing(n);
    expect_same_as_generation_1(pts, order);
    std::shuffle(order.begin() + 1, order.end(), rng);
    expect_same_as_generation_1(pts, order);
  }
}

TEST(NneiInsertion, FailuresAsInGeneration1) {
  {
    SCOPED_TRACE("second point on the first");
    TopologyHost s({{5, 7}, {5 + 0.9E-6, 7}}, 4);
    int32_t idup = -1;
    ASSERT_EQ(s.insert(1), 0);
    EXPECT_EQ(s.insert(2, &idup), 2);
    EXPECT_EQ(idup, 1);
    EXPECT_EQ(s.nth(), 0);
  }
  {
    SCOPED_TRACE("a coincidence leaves the list as it was");
    std::vector<XY> pts = kSquare;
    pts.push_back({2 - 0.9E-6, 2 - 0.9E-6});
    TopologyHost s(pts, 12), before(pts, 12);
    ASSERT_EQ(s.insert_in_order({1, 2, 3, 4}), 0);
    ASSERT_EQ(before.insert_in_order({1, 2, 3, 4}), 0);
    int32_t idup = -1;
    EXPECT_EQ(s.insert(5, &idup), 2);
    EXPECT_EQ(idup, 4);
    EXPECT_TRUE(s.same_arrays(before));
  }
  {
    SCOPED_TRACE("the square with four edges");
    TopologyHost s(kSquare, 4);
    EXPECT_EQ(s.insert_in_order({1, 2, 3}), 0);
    EXPECT_EQ(s.insert(4), 1);
    EXPECT_EQ(s.nth(), 4);
  }
}

TEST(NneiInsertion, DeleteEdgeMovesTheThirdPoints) {
  // Edge 3 moves into slot 1; the new-edge entry naming it is renumbered.
  std::vector<int32_t> kti{5, 6, 7}, ktj{1, 2, 3}, ktl{11, 12, 13}, ktr{21, 22, 23}, kst{3, 0, 0};
  std::vector<double> sth{1, 2, 3}, ath{4, 5, 6}, bth{7, 8, 9};
  int32_t nth = 3;
  sc::EdgeList<sc::Generation2> e{3, nth, kti, ktj, sth, ath, bth, {ktl, ktr}};
  sc::NewEdges fresh{kst, 1};
  int32_t k = 1, scan_end = 2;
  sc::NNEILOES(k, scan_end, e, fresh);
  EXPECT_EQ(nth, 2);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(scan_end, 2);
  EXPECT_EQ(kst[0], 1);
  EXPECT_EQ(kti[0], 7);
  EXPECT_EQ(ktj[0], 3);
  EXPECT_EQ(ktl[0], 13);
  EXPECT_EQ(ktr[0], 23);
  EXPECT_EQ(ath[0], 6);
  // A new edge starts with both third points 0.
  EXPECT_EQ(sc::NNEINEUS(9, 4, 2.5, fresh, e), 3);
  EXPECT_EQ(ktl[2], 0);
  EXPECT_EQ(ktr[2], 0);
  EXPECT_EQ(bth[2], -sc::Generation2::BIG);
}

// ---- trimming and the boundary walk ---------------------------------------------------------

std::vector<Side> sides(std::initializer_list<Side> s) { return s; }

TEST(NneiTrimming, FlatTriangleAtEachLimit) {
  struct Case {
    std::string name;
    double wink;
    std::vector<Side> ring;
    std::set<std::pair<int32_t, int32_t>> removed;  // (KTI, KTJ) of the removed edges
  };
  const std::vector<Case> cases = {
      {"150 gon: the flat triangle goes", 150, sides({{2, 3}, {3, 1}, {1, 4}, {4, 2}}), {{2, 1}}},
      {"199 gon: nothing goes", 199, sides({{2, 1}, {1, 4}, {4, 2}}), {}},
      {"200 gon: only clears", 200, sides({{2, 1}, {1, 4}, {4, 2}}), {}},
      // The two upper triangles then have their 106 gon on the boundary: only the three edges
      // from point 3 stay, walked along and back.
      {"100 gon: layer after layer", 100, sides({{2, 3}, {3, 1}, {1, 3}, {3, 4}, {4, 3}, {3, 2}}),
       {{2, 1}, {4, 1}, {4, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopologyHost s(kFlat, 20);
    ASSERT_EQ(s.build(), 0);
    ASSERT_EQ(s.trim(150), 0);  // marks of an earlier call, cleared first
    ASSERT_EQ(s.trim(c.wink), 0);
    std::set<std::pair<int32_t, int32_t>> removed;
    for (const TopoEdge& e : s.edges()) {
      if (e.kti < 0) removed.insert({-e.kti, e.ktj});
    }
    EXPECT_EQ(removed, c.removed);
    const Ring r = s.boundary();
    EXPECT_EQ(r.sides, c.ring);
    EXPECT_EQ(r.istat, 1);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.last, c.ring.front());
  }
}

TEST(NneiTrimming, RightAngleGoesAt100GonOnEitherSide) {
  // The triangle (0, 0), (2, 0), (1, -+1) has 100 gon at its third point, opposite the hull side
  // (2, 1); the triangle lies to the left of 2 -> 1 (the BTH end, test >=) or to its right (the
  // ATH end, test >), and the circle centre (1, 0) sits at parameter 0 either way.
  struct Case {
    std::string name;
    double x3, wink;
    bool removed;
  };
  const std::vector<Case> cases = {
      {"left, 100 gon", -1, 100, true},
      {"right, 100 gon", 1, 100, true},
      {"left, just above 100 gon", -1, 100 + 1.0E-6, false},
      {"right, just above 100 gon", 1, 100 + 1.0E-6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopologyHost s({{0, 0}, {2, 0}, {1, c.x3}}, 10);
    ASSERT_EQ(s.build(), 0);
    ASSERT_EQ(s.edges()[0].kti, 2);
    ASSERT_EQ(c.x3 < 0 ? s.edges()[0].bth : s.edges()[0].ath, 0);
    ASSERT_EQ(s.trim(c.wink), 0);
    const std::vector<TopoEdge> e = s.edges();
    EXPECT_EQ(e[0].kti, c.removed ? -2 : 2);
    EXPECT_GT(e[1].kti, 0);
    EXPECT_GT(e[2].kti, 0);
    // The other two sides then face the removed triangle.
    EXPECT_EQ(e[1].ktl < 0 || e[1].ktr < 0, c.removed);
    EXPECT_EQ(e[2].ktl < 0 || e[2].ktr < 0, c.removed);
  }
}

TEST(NneiTrimming, LimitOutsideTheRangeClearsAndFails) {
  TopologyHost s(kFlat, 20), untouched(kFlat, 20);
  ASSERT_EQ(s.build(), 0);
  ASSERT_EQ(untouched.build(), 0);
  for (double wink : {100 - 1.0E-9, 200 + 1.0E-9, 0.0, -150.0, 400.0}) {
    SCOPED_TRACE(wink);
    ASSERT_EQ(s.trim(100), 0);
    ASSERT_FALSE(s.same_arrays(untouched));
    EXPECT_EQ(s.trim(wink), 5);
    EXPECT_TRUE(s.same_arrays(untouched));
  }
  // No edges: nothing to trim, whatever the limit.
  TopologyHost e(kFlat, 20);
  EXPECT_EQ(e.trim(50), 0);
}

TEST(NneiTrimming, SquareLosesOnlyItsZeroLengthDiagonals) {
  for (double wink : {100.0, 100 + 1.0E-9, 120.0, 150.0, 199.0, 200 - 1.0E-9}) {
    SCOPED_TRACE(wink);
    TopologyHost s(kSquare, 20), untouched(kSquare, 20);
    ASSERT_EQ(s.build(), 0);
    ASSERT_EQ(untouched.build(), 0);
    ASSERT_EQ(s.trim(wink), 0);
    const std::vector<TopoEdge> got = s.edges(), was = untouched.edges();
    ASSERT_EQ(got.size(), 6u);
    for (std::size_t k = 0; k < got.size(); ++k) {
      SCOPED_TRACE("slot " + std::to_string(k + 1));
      const bool diagonal = was[k].sth > 2.5;
      EXPECT_EQ(got[k].kti, diagonal ? -was[k].kti : was[k].kti);
      EXPECT_EQ(got[k].ktl, was[k].ktl);
      EXPECT_EQ(got[k].ktr, was[k].ktr);
    }
    // The ring is the square itself, clockwise.
    const Ring r = s.boundary();
    EXPECT_EQ(r.sides, sides({{2, 1}, {1, 3}, {3, 4}, {4, 2}}));
    EXPECT_EQ(r.ierr, 0);
  }
}

TEST(NneiBoundary, SquareWithCentre) {
  TopologyHost s(kSquareWithCentre, 20);
  ASSERT_EQ(s.build(), 0);
  const Ring r = s.boundary();
  EXPECT_EQ(r.sides, sides({{2, 1}, {1, 3}, {3, 4}, {4, 2}}));
  EXPECT_EQ(r.edges, (std::vector<int32_t>{1, 3, 6, 4}));
  EXPECT_EQ(r.istat, 1);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.last, Side(2, 1));
  EXPECT_EQ(r.calls, 5);
}

TEST(NneiBoundary, PointsOnALineAlongAndBack) {
  // Every edge is open on both sides: the ring runs along the line and back, 2 NTH sides, the
  // most a ring can have.
  TopologyHost s({{0, 0}, {1, 0}, {3, 0}}, 10);
  ASSERT_EQ(s.build(), 0);
  ASSERT_EQ(s.nth(), 2);
  const Ring r = s.boundary();
  EXPECT_EQ(r.sides, sides({{1, 2}, {2, 3}, {3, 2}, {2, 1}}));
  EXPECT_EQ(r.istat, 1);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.last, Side(1, 2));
}

TEST(NneiBoundary, StartWithoutAnOpenSideAndOtherStatus) {
  TopologyHost s(kTriangle, 10);
  ASSERT_EQ(s.build(), 0);
  // All edges removed: no ring; IEDGE 0 and ISTAT 1, the side left as it was.
  ASSERT_EQ(s.trim(100), 0);
  for (int32_t k = 1; k <= 3; ++k) s.kti(k) = -std::abs(s.kti(k));
  int32_t iedge = 9, ip1 = 9, ip2 = 9, istat = -1;
  EXPECT_EQ(s.boundary_step(iedge, ip1, ip2, istat), 0);
  EXPECT_EQ(iedge, 0);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(ip1, 9);
  EXPECT_EQ(ip2, 9);
  // ISTAT other than -1 and 0: nothing happens.
  for (int32_t st : {1, 2, -2}) {
    iedge = 9;
    ip1 = 8;
    ip2 = 7;
    istat = st;
    EXPECT_EQ(s.boundary_step(iedge, ip1, ip2, istat), 0);
    EXPECT_EQ(istat, st);
    EXPECT_EQ(iedge, 9);
    EXPECT_EQ(ip1, 8);
    EXPECT_EQ(ip2, 7);
  }
}

TEST(NneiBoundary, PinchedRingCloses) {
  // At 120 gon the triangles (2, 3, 6) and (5, 1, 4) remain, joined by the edge 3 - 5 alone: the
  // trimmed boundary touches itself at points 3 and 5. Arriving at point 5 from 3, the first
  // edge clockwise is the one to 1 (points 1 and 4 lie west of 5, 1 a little lower), so the ring
  // goes round the triangle 5, 1, 4, back along the edge to 3, and round the other triangle.
  TopologyHost s({{-9.93, -1.15}, {2.89, -9.57}, {1.39, -2.7}, {-9.94, -1.1}, {-2.41, 0.09}, {5.03, -8.64}}, 40);
  ASSERT_EQ(s.build(), 0);
  ASSERT_EQ(s.trim(120), 0);
  const Ring r = s.boundary(2 * s.nth() + 1);
  EXPECT_EQ(r.sides, sides({{2, 3}, {3, 5}, {5, 1}, {1, 4}, {4, 5}, {5, 3}, {3, 6}, {6, 2}}));
  EXPECT_EQ(r.istat, 1);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.last, Side(2, 3));
}

// The boundary walk always ends: where the ring cannot close, ISTAT 1 and IERR 1 with the side
// and edge as they were.
TEST(NneiBoundary, WalksThatCannotCloseEnd) {
  struct Case {
    std::string name;
    std::vector<TopoEdge> edges;  // ends unused by the walk
    int32_t iedge, ip1, ip2;      // a continue call's state
  };
  const std::vector<Case> cases = {
      // Side 1 -> 2: beyond it lies triangle (1, 2, 3), removed, but there is no edge 1 - 3.
      {"no edge to the removed triangle's third point", {{2, 1, -3, 0, 1, 0, 0}}, 1, 2, 1},
      // Around point 1 the removed edges 2 - 1, 3 - 1, 4 - 1 lead back to each other.
      {"a pivot round removed edges without end",
       {{5, 1, -2, 3, 1, 0, 0}, {-2, 1, -3, 0, 1, 0, 0}, {-3, 1, -4, 0, 1, 0, 0}, {-4, 1, -2, 0, 1, 0, 0}},
       1, 5, 1},
      {"edge number 0", {{2, 1, 0, 0, 1, 0, 0}}, 0, 1, 2},
      {"edge number beyond NTH", {{2, 1, 0, 0, 1, 0, 0}}, 2, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopologyHost s({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 2}}, 10);
    for (std::size_t k = 0; k < c.edges.size(); ++k) {
      const int32_t n = static_cast<int32_t>(k + 1);
      s.kti(n) = c.edges[k].kti;
      s.ktj(n) = c.edges[k].ktj;
      s.ktl(n) = c.edges[k].ktl;
      s.ktr(n) = c.edges[k].ktr;
    }
    s.set_nth(static_cast<int32_t>(c.edges.size()));
    int32_t iedge = c.iedge, ip1 = c.ip1, ip2 = c.ip2, istat = 0;
    EXPECT_EQ(s.boundary_step(iedge, ip1, ip2, istat), 1);
    EXPECT_EQ(istat, 1);
    EXPECT_EQ(iedge, c.iedge);
    EXPECT_EQ(ip1, c.ip1);
    EXPECT_EQ(ip2, c.ip2);
  }
}

// ---- the cell walk --------------------------------------------------------------------------

struct ExpectedSide {
  XY a, b;
  int32_t inb;
};

void expect_cell(const Cell& c, const std::vector<ExpectedSide>& want, int32_t iend) {
  EXPECT_EQ(c.iend, iend);
  ASSERT_EQ(c.sides.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE("side " + std::to_string(k + 1));
    EXPECT_NEAR(c.sides[k].a.y, want[k].a.y, 1e-12);
    EXPECT_NEAR(c.sides[k].a.x, want[k].a.x, 1e-12);
    EXPECT_NEAR(c.sides[k].b.y, want[k].b.y, 1e-12);
    EXPECT_NEAR(c.sides[k].b.x, want[k].b.x, 1e-12);
    EXPECT_EQ(c.sides[k].inb, want[k].inb);
  }
}

TEST(NneiCell, SquareWithCentre) {
  TopologyHost s(kSquareWithCentre, 20);
  ASSERT_EQ(s.build(), 0);
  expect_cell(s.cell(5), {{{1, 0}, {0, 1}, 1}, {{0, 1}, {1, 2}, 3}, {{1, 2}, {2, 1}, 4}, {{2, 1}, {1, 0}, 2}}, 1);
  // The corner's open cell: its unbounded sides cut 20000 beyond their bounded ends.
  expect_cell(s.cell(1), {{{-20000, 1}, {0, 1}, 3}, {{0, 1}, {1, 0}, 5}, {{1, 0}, {1, -20000}, 2}}, 2);
  // The opposite corner: its bounded ends lie 1 from the corner's lines, so the cut ends lie at
  // 20002.
  expect_cell(s.cell(4), {{{20002, 1}, {2, 1}, 2}, {{2, 1}, {1, 2}, 5}, {{1, 2}, {1, 20002}, 3}}, 2);
}

TEST(NneiCell, StateHandling) {
  TopologyHost s(kSquareWithCentre, 20);
  ASSERT_EQ(s.build(), 0);
  {
    SCOPED_TRACE("a point without edges");
    TopologyHost::CellState st;
    st.iplast = 0;
    s.cell_step(7, st);
    EXPECT_EQ(st.iend, 2);
    EXPECT_EQ(st.imark, 10);
    EXPECT_EQ(st.iplast, 7);
    EXPECT_EQ(st.iedge, -5);
    EXPECT_EQ(st.inb, -5);
    EXPECT_EQ(st.inext, -5);
    EXPECT_EQ(st.y1, -5);
    // Called again: nothing happens.
    st.iend = 0;
    s.cell_step(7, st);
    EXPECT_EQ(st.iend, 0);
    EXPECT_EQ(st.imark, 10);
  }
  {
    SCOPED_TRACE("a neighbour without an edge");
    TopologyHost::CellState st;
    s.cell_step(5, st);
    ASSERT_EQ(st.iend, 0);
    st.inext = 4 + 99;
    const TopologyHost::CellState before = st;
    s.cell_step(5, st);
    EXPECT_EQ(st.iend, 3);
    EXPECT_EQ(st.iedge, before.iedge);
    EXPECT_EQ(st.inb, before.inb);
    EXPECT_EQ(st.inext, before.inext);
    EXPECT_EQ(st.y2, before.y2);
  }
  {
    SCOPED_TRACE("IPLAST 0 restarts the same point");
    TopologyHost::CellState st;
    s.cell_step(5, st);
    s.cell_step(5, st);
    const int32_t second = st.inb;
    st.iplast = 0;
    s.cell_step(5, st);
    EXPECT_EQ(st.inb, 1);
    s.cell_step(5, st);
    EXPECT_EQ(st.inb, second);
  }
}

// Points (i, j), i, j = 0..3, numbered with j running fastest.
std::vector<XY> grid4() {
  std::vector<XY> p;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) p.push_back({static_cast<double>(i), static_cast<double>(j)});
  }
  return p;
}

int edges_of(const TopologyHost& s, int32_t ip) {
  int n = 0;
  for (const TopoEdge& e : s.edges()) n += e.kti > 0 && (e.kti == ip || e.ktj == ip);
  return n;
}

TEST(NneiCell, CocircularGridCellsEnd) {
  // Four points on one circle in every square: the edges of length 0 name one of the four as
  // the third point of their ends, and a walk that started at one of them need not lead back.
  // A closed cell starts at a side of positive length, and every cell ends closed (inside the
  // hull) or open (on it).
  TopologyHost s(grid4(), 80);
  ASSERT_EQ(s.build(), 0);
  for (int32_t ip = 1; ip <= 16; ++ip) {
    SCOPED_TRACE("point " + std::to_string(ip));
    const Cell c = s.cell(ip, 100);
    EXPECT_LE(static_cast<int>(c.sides.size()), edges_of(s, ip));
    const bool interior = ip == 6 || ip == 7 || ip == 10 || ip == 11;
    EXPECT_EQ(c.iend, interior ? 1 : 2);
  }
  // The closed cell of point 7 (the grid point (1, 2)) is the unit square around it: its
  // neighbours across sides of positive length are the four points one unit away.
  std::set<int32_t> across;
  for (const auto& side : s.cell(7, 100).sides) {
    const double length = std::hypot(side.b.y - side.a.y, side.b.x - side.a.x);
    if (length > 0) {
      across.insert(side.inb);
      EXPECT_NEAR(length, 1, 1e-12);
    }
  }
  EXPECT_EQ(across, (std::set<int32_t>{3, 6, 8, 11}));
}

TEST(NneiCell, TrimmedStructureEnds) {
  // Removed edges are passed over; a neighbour reached through a removed triangle's negative
  // third point has no edge, and the walk ends with 3.
  TopologyHost s(kFlat, 20);
  ASSERT_EQ(s.build(), 0);
  ASSERT_EQ(s.trim(100), 0);
  std::set<int32_t> removed;
  for (int32_t k = 1; k <= s.nth(); ++k) {
    if (s.kti(k) < 0) removed.insert(k);
  }
  for (int32_t ip = 1; ip <= 4; ++ip) {
    SCOPED_TRACE("point " + std::to_string(ip));
    const Cell c = s.cell(ip, 20);
    EXPECT_TRUE(c.iend == 1 || c.iend == 2 || c.iend == 3) << c.iend;
    EXPECT_LE(static_cast<int>(c.sides.size()), edges_of(s, ip));
    for (const auto& side : c.sides) EXPECT_EQ(removed.count(side.iedge), 0u) << side.iedge;
  }
  // Cleared with 200, the walks are those of the untrimmed structure.
  TopologyHost u(kFlat, 20);
  ASSERT_EQ(u.build(), 0);
  ASSERT_EQ(s.trim(200), 0);
  for (int32_t ip = 1; ip <= 4; ++ip) {
    const Cell a = s.cell(ip), b = u.cell(ip);
    EXPECT_EQ(a.iend, b.iend);
    EXPECT_EQ(a.sides.size(), b.sides.size());
  }
}

TEST(NneiInsertion, IntoATrimmedStructure) {
  // The marks are cleared first: the result is that of the untrimmed structure.
  std::vector<XY> pts = kFlat;
  pts.push_back({4, 1});
  pts.push_back({7, -3});
  TopologyHost s(pts, 30), u(pts, 30);
  ASSERT_EQ(s.insert_in_order({1, 2, 3, 4}), 0);
  ASSERT_EQ(u.insert_in_order({1, 2, 3, 4}), 0);
  ASSERT_EQ(s.trim(100), 0);
  EXPECT_EQ(s.insert(5), 0);
  EXPECT_EQ(u.insert(5), 0);
  EXPECT_TRUE(s.same_arrays(u));
  ASSERT_EQ(s.trim(150), 0);
  EXPECT_EQ(s.insert(6), 0);
  EXPECT_EQ(u.insert(6), 0);
  EXPECT_TRUE(s.same_arrays(u));
}

// ---- independent checks on random sets ------------------------------------------------------

XY circumcentre(XY a, XY b, XY c) {
  const double d = 2 * (a.y * (b.x - c.x) + b.y * (c.x - a.x) + c.y * (a.x - b.x));
  const double a2 = a.y * a.y + a.x * a.x, b2 = b.y * b.y + b.x * b.x, c2 = c.y * c.y + c.x * c.x;
  return {(a2 * (b.x - c.x) + b2 * (c.x - a.x) + c2 * (a.x - b.x)) / d,
          (a2 * (c.y - b.y) + b2 * (a.y - c.y) + c2 * (b.y - a.y)) / d};
}

TEST(NneiStructure, TrianglesAreDelaunayWithThirdPointsOnTheirSides) {
  std::mt19937_64 rng(31);
  for (int n : {5, 20, 80}) {
    SCOPED_TRACE(std::to_string(n) + " points");
    const std::vector<XY> pts = random_points(n, rng);
    TopologyHost s(pts, 4 * n);
    ASSERT_EQ(s.build(), 0);
    int inner = 0;
    for (const TopoEdge& e : s.edges()) {
      if (e.ktl == 0 || e.ktr == 0) continue;
      ++inner;
      const XY a = s.point(e.kti), b = s.point(e.ktj), l = s.point(e.ktl), r = s.point(e.ktr);
      EXPECT_GT(palvek_test::cross(a, b, l), 0);
      EXPECT_LT(palvek_test::cross(a, b, r), 0);
      for (XY t : {l, r}) {
        const XY c = circumcentre(a, b, t);
        const double rad = std::hypot(c.y - a.y, c.x - a.x);
        for (int k = 1; k <= n; ++k) {
          const XY q = s.point(k);
          EXPECT_GE(std::hypot(c.y - q.y, c.x - q.x), rad * (1 - 1e-9)) << "point " << k;
        }
      }
    }
    EXPECT_GT(inner, 0);
  }
}

TEST(NneiStructure, UntrimmedRingIsTheConvexHullClockwise) {
  std::mt19937_64 rng(32);
  for (int n : {3, 8, 30, 100}) {
    SCOPED_TRACE(std::to_string(n) + " points");
    const std::vector<XY> pts = random_points(n, rng);
    TopologyHost s(pts, 4 * n);
    ASSERT_EQ(s.build(), 0);
    const Ring r = s.boundary();
    ASSERT_EQ(r.istat, 1);
    ASSERT_EQ(r.ierr, 0);
    std::vector<std::size_t> hull = palvek_test::convex_hull(pts);  // counterclockwise
    std::reverse(hull.begin(), hull.end());
    ASSERT_EQ(r.sides.size(), hull.size());
    const auto start = std::find(hull.begin(), hull.end(), static_cast<std::size_t>(r.sides[0].first - 1));
    ASSERT_NE(start, hull.end());
    std::rotate(hull.begin(), start, hull.end());
    for (std::size_t k = 0; k < hull.size(); ++k) {
      EXPECT_EQ(r.sides[k].first, static_cast<int32_t>(hull[k] + 1));
      EXPECT_EQ(r.sides[k].second, static_cast<int32_t>(hull[(k + 1) % hull.size()] + 1));
    }
  }
}

// Angle in gon at c in the triangle a, b, c.
double angle_gon(XY a, XY b, XY c) {
  const double ay = a.y - c.y, ax = a.x - c.x, by = b.y - c.y, bx = b.x - c.x;
  return std::atan2(std::fabs(ay * bx - ax * by), ay * by + ax * bx) * 200 / std::acos(-1.0);
}

TEST(NneiTrimming, NoRemainingBoundaryTriangleReachesTheLimit) {
  std::mt19937_64 rng(33);
  int trimmed = 0;
  for (double wink : {100.0, 130.0, 160.0, 190.0}) {
    for (int n : {10, 40, 100}) {
      SCOPED_TRACE(std::to_string(wink) + " gon, " + std::to_string(n) + " points");
      const std::vector<XY> pts = random_points(n, rng);
      TopologyHost s(pts, 4 * n);
      ASSERT_EQ(s.build(), 0);
      ASSERT_EQ(s.trim(wink), 0);
      for (const TopoEdge& e : s.edges()) {
        if (e.kti < 0) {
          ++trimmed;
          continue;
        }
        const XY a = s.point(e.kti), b = s.point(e.ktj);
        if (e.ktr < 1 && e.ktl > 0) {
          EXPECT_LT(angle_gon(a, b, s.point(e.ktl)), wink + 1e-9);
        }
        if (e.ktl < 1 && e.ktr > 0) {
          EXPECT_LE(angle_gon(a, b, s.point(e.ktr)), wink + 1e-9);
        }
      }
      // The ring of what remains closes.
      const Ring r = s.boundary(8 * n);
      EXPECT_EQ(r.istat, 1);
    }
  }
  EXPECT_GT(trimmed, 0);
}

// The boundary sides of a trimmed structure whose boundary is a simple ring: every point on it
// has two boundary edges and no edge is open on both sides. Empty when it is not.
std::set<Side> simple_ring(TopologyHost& s) {
  std::map<int32_t, int> degree;
  for (const TopoEdge& e : s.edges()) {
    if (e.kti < 0) continue;
    const bool l = e.ktl < 1, r = e.ktr < 1;
    if (l && r) return {};
    if (l || r) {
      ++degree[e.kti];
      ++degree[e.ktj];
    }
  }
  for (const auto& [p, d] : degree) {
    if (d != 2) return {};
  }
  const Ring r = s.boundary();
  EXPECT_EQ(r.istat, 1);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.sides.size(), degree.size());
  return std::set<Side>(r.sides.begin(), r.sides.end());
}

TEST(NneiBoundary, ShuffledInsertionGivesTheSameTrimmedRing) {
  std::mt19937_64 rng(34);
  int compared = 0, reversed_pairs = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const int n = 12 + trial;
    const std::vector<XY> pts = random_points(n, rng);
    std::vector<int32_t> order = increasing(n);
    std::shuffle(order.begin() + 1, order.end(), rng);
    TopologyHost a(pts, 4 * n), b(pts, 4 * n);
    ASSERT_EQ(a.build(), 0);
    ASSERT_EQ(b.insert_in_order(order), 0);
    const double wink = 110 + trial % 5 * 15;
    ASSERT_EQ(a.trim(wink), 0);
    ASSERT_EQ(b.trim(wink), 0);
    const std::set<Side> ra = simple_ring(a);
    if (ra.empty()) continue;
    SCOPED_TRACE("trial " + std::to_string(trial));
    ++compared;
    EXPECT_EQ(simple_ring(b), ra);
    for (const TopoEdge& e : b.edges()) reversed_pairs += std::abs(e.kti) < e.ktj;
  }
  EXPECT_GE(compared, 10);
  EXPECT_GT(reversed_pairs, 0);  // edges with the smaller number first do occur
}

TEST(NneiCell, ClosedCellsHaveTheVoronoiArea) {
  std::mt19937_64 rng(35);
  int closed = 0;
  for (int n : {6, 20, 60}) {
    SCOPED_TRACE(std::to_string(n) + " points");
    const std::vector<XY> pts = random_points(n, rng, 100);
    TopologyHost s(pts, 4 * n);
    ASSERT_EQ(s.build(), 0);
    for (int32_t ip = 1; ip <= n; ++ip) {
      const Cell c = s.cell(ip);
      ASSERT_TRUE(c.iend == 1 || c.iend == 2) << c.iend;
      if (c.iend != 1) continue;
      ++closed;
      palvek_test::Polygon cell;
      for (std::size_t k = 0; k < c.sides.size(); ++k) {
        cell.push_back(c.sides[k].a);
        // Consecutive sides share their vertex.
        const XY next = c.sides[(k + 1) % c.sides.size()].a;
        EXPECT_NEAR(c.sides[k].b.y, next.y, 1e-9);
        EXPECT_NEAR(c.sides[k].b.x, next.x, 1e-9);
      }
      const double want = palvek_test::area(palvek_test::voronoi_cell(pts, static_cast<std::size_t>(ip - 1), 1.0E4));
      EXPECT_LT(palvek_test::signed_area(cell), 0) << "clockwise";
      EXPECT_NEAR(palvek_test::area(cell), want, 1e-9 * want) << "point " << ip;
    }
  }
  EXPECT_GT(closed, 20);
}

}  // namespace

// ---- a close pair inserted after its neighbours, at Gauss-Krueger magnitudes ----------------

namespace {

using palvek_test::HostStructure;
using palvek_test::XY;

namespace close_pair {

// Five points near 3.5e6, the fourth 2 mm from the first and inserted after the others'
// neighbours, and the sixth the query of the five (well inside their hull). With linear
// data, which Sibson interpolation reproduces inside the hull. A kernel that compares a new
// point's circle centre with ends computed where their formula cancels (a point close to an
// edge's second point gives an end rounded by about eps S^2 / 2 mm, 4e-5 here) refuses the
// query (IERR 4) and builds from the six points a list that is no Thiessen diagram.
const std::vector<XY> kPoints = {{3547459.3805685565, 3526993.9504159479}, {3567311.9847341874, 3536122.8262987356},
                                 {3563523.1198113738, 3508945.3186202729}, {3547459.380103129, 3526993.952435948},
                                 {3599892.0326700867, 3560870.4119036328}, {3566606.1529151276, 3522012.5989545765}};

double linear(XY p) { return 2 * (p.y - 3.5e6) - 3 * (p.x - 3.5e6) + 7; }

std::vector<double> values(const std::vector<XY>& points) {
  std::vector<double> u;
  for (const XY& p : points) u.push_back(linear(p));
  return u;
}

double range(const std::vector<double>& u) {
  return *std::max_element(u.begin(), u.end()) - *std::min_element(u.begin(), u.end());
}

TEST(NatnClosePair, FivePointsGiveTheLinearValueAtTheQuery) {
  const std::vector<XY> five(kPoints.begin(), kPoints.begin() + 5);
  HostStructure h(five, 30);
  ASSERT_EQ(h.build(), 0);
  const std::vector<double> u = values(five);
  double v = -777;
  ASSERT_EQ(h.interpolate(u, kPoints[5].y, kPoints[5].x, v), 0);
  // 2 (66606.1529151276) - 3 (22012.5989545765) + 7, the linear data at the query.
  EXPECT_NEAR(v, 67181.5089665257, 1e-9 * range(u));
}

TEST(NatnClosePair, SixPointsReproduceTheLinearDataEverywhereInside) {
  HostStructure h(kPoints, 40);
  ASSERT_EQ(h.build(), 0);
  const std::vector<double> u = values(kPoints);
  // Queries strictly inside the hull: convex combinations, all weights at least 0.05, of the
  // corners of triangles of the six points that are not flat.
  std::mt19937_64 rng(50);
  std::uniform_real_distribution<double> w(0.05, 1.0);
  int tried = 0;
  for (std::size_t a = 0; a < 6; ++a) {
    for (std::size_t b = a + 1; b < 6; ++b) {
      for (std::size_t c = b + 1; c < 6; ++c) {
        const XY pa = kPoints[a], pb = kPoints[b], pc = kPoints[c];
        if (std::fabs((pb.y - pa.y) * (pc.x - pa.x) - (pb.x - pa.x) * (pc.y - pa.y)) < 1.0) continue;
        for (int k = 0; k < 20; ++k) {
          const double wa = w(rng), wb = w(rng), wc = w(rng), sum = wa + wb + wc;
          const XY q{(wa * pa.y + wb * pb.y + wc * pc.y) / sum, (wa * pa.x + wb * pb.x + wc * pc.x) / sum};
          double v = -777;
          ASSERT_EQ(h.interpolate(u, q.y, q.x, v), 0) << q.y << " " << q.x;
          EXPECT_NEAR(v, linear(q), 1e-9 * range(u)) << q.y << " " << q.x;
          ++tried;
        }
      }
    }
  }
  EXPECT_GT(tried, 100);
}

TEST(NatnClosePair, SixPointsWithTopologyCloseEveryRingAndCell) {
  palvek_test::TopologyHost t(kPoints, 40);
  ASSERT_EQ(t.build(), 0);
  const palvek_test::Ring ring = t.boundary(40);
  ASSERT_EQ(ring.istat, 1);
  EXPECT_EQ(ring.ierr, 0);
  std::set<int32_t> on_ring;
  for (const palvek_test::Side& s : ring.sides) on_ring.insert({s.first, s.second});
  EXPECT_EQ(on_ring.count(6), 0u);  // the query of the five lies well inside
  for (int32_t k = 1; k <= 6; ++k) {
    EXPECT_EQ(t.cell(k, 40).iend, on_ring.count(k) ? 2 : 1) << "cell of point " << k;
  }
}

}  // namespace close_pair

// Seven points inserted one by one: the sixth, (8, 0.2), lies 1.1e-17 to the left of the
// segment from the third, (5, 0.5), to the second, (10, 0), in the coordinates as given (the
// exact orientation is 5.55e-17; the edge frame's rounded distance is 0.0). It swallows that
// edge from the left, and its edges to 5 and 3 come in the order of the cuts that make them:
// (6, 5) before (6, 3). (Taken as on the segment, the edge's deletion would add (6, 3) and
// (6, 2) first.)
TEST(NneiInsertion, PointARoundingOffASegmentSwallowsItFromTheSide) {
  const std::vector<XY> pts = {{0, 0}, {10, 0}, {5, 0.5}, {5, 5}, {2, 0.3}, {8, 0.2}, {5, -0.4}};
  palvek_test::TopologyHost t(pts, 40);
  ASSERT_EQ(t.insert_in_order({1, 2, 3, 4, 5, 6}), 0);
  std::vector<std::pair<int32_t, int32_t>> sixth;
  for (const auto& e : t.edges()) {
    if (e.kti == 6) sixth.push_back({e.kti, e.ktj});
  }
  const std::vector<std::pair<int32_t, int32_t>> want = {{6, 1}, {6, 4}, {6, 2}, {6, 5}, {6, 3}};
  EXPECT_EQ(sixth, want);
  ASSERT_EQ(t.insert(7), 0);
  EXPECT_EQ(t.edges()[10].kti, 7);
  EXPECT_EQ(t.edges()[10].ktj, 2);
}

}  // namespace
