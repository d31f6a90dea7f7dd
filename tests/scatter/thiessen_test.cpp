// Thiessen edge list: the bisector kernel, insertion and the build from all points.
#include "scatter/thiessen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/natural_neighbour.h"
#include "support/plane_geometry.h"

namespace {

namespace sc = palvek::scatter;
using palvek_test::Edge;
using palvek_test::HostStructure;
using palvek_test::kBig1;
using palvek_test::XY;

constexpr double kUnset = -777.25;  // a value no kernel field takes
const double kR2 = std::sqrt(2.0);

// ---- kernel ---------------------------------------------------------------------------------

// Which fields a case sets.
enum Field { kHP = 1, kUP = 2, kTP = 4, kDPI = 8, kTPI = 16, kDPJ = 32, kTPJ = 64 };

struct KernelCase {
  std::string name;
  sc::Point p;
  double ath, bth;
  int32_t kcase;
  int fields;  // fields set by the call
  double hp, up, tp, dpi, tpi, dpj, tpj;  // expected where set
};

TEST(NatnKernel, CasesOfTheEdgeFromOriginToTwoZero) {
  const double B = sc::Generation1::BIG;
  const int all = kHP | kUP | kTP | kDPI | kTPI | kDPJ | kTPJ;
  // Edge P_I = (0, 0), P_J = (2, 0): e = (1, 0), r = (0, -1); a point (x, y) has HP = -y,
  // UP = x; the circle centre through (0, 0), (2, 0), P lies at t = (HP^2 - UP (2 - UP)) / 2HP.
  const std::vector<KernelCase> cases = {
      {"right, centre (1, 0)", {1, -1}, B, -B, sc::kCutUpper, all, 1, 1, 0, kR2, kR2 / 2, kR2, kR2 / 2},
      {"left, centre (1, 0)", {1, 1}, B, -B, sc::kCutLower, all, -1, 1, 0, kR2, -kR2 / 2, kR2, -kR2 / 2},
      // Circle through (0,0), (2,0), (2, 2e-6): centre (1, 1e-6), t = -1e-6; outside both
      // coincidence boxes, so a cut on the left.
      {"just outside the box of P_J", {2, 2.0E-6}, B, -B, sc::kCutLower, all, -2.0E-6, 2, -1.0E-6, std::hypot(2.0, 2.0E-6), 0, 2.0E-6,
       -1},
      {"on the segment", {1, 0}, B, -B, sc::kOnSegment, kHP | kDPI | kDPJ, 0, 0, 0, 1, 0, 1, 0},
      {"beyond P_I", {-3, 0}, B, -B, sc::kBeyondI, kHP | kUP | kDPI, 0, -3, 0, 3, 0, 0, 0},
      {"beyond P_J", {5, 0}, B, -B, sc::kBeyondJ, kHP | kUP | kDPJ, 0, 5, 0, 0, 0, 3, 0},
      {"box of P_I", {0.5E-6, 0.5E-6}, B, -B, sc::kAtPointI, kHP | kUP, -0.5E-6, 0.5E-6, 0, 0, 0, 0, 0},
      {"box of P_J", {2, 0.9E-6}, B, -B, sc::kAtPointJ, kHP | kUP, -0.9E-6, 2, 0, 0, 0, 0, 0},
      // In both boxes' reach along the line only through P_I: -1 comes first.
      {"box of P_I on the line", {0.9E-6, 0}, B, -B, sc::kAtPointI, kHP | kUP, 0, 0.9E-6, 0, 0, 0, 0, 0},
      // P = (1, -2): HP 2, UP 1, t = (4 - 1) / 4 = 0.75. An ATH within 1e-12 below it is
      // taken as the end: a cut, not "unchanged".
      {"snap to ATH", {1, -2}, 0.75 - 5.0E-13, -B, sc::kCutUpper, all, 2, 1, 0.75 - 5.0E-13, std::sqrt(5.0),
       std::sqrt(5.0) / 4, std::sqrt(5.0), std::sqrt(5.0) / 4},
      {"snap to BTH", {1, 2}, B, -0.75 + 5.0E-13, sc::kCutLower, all, -2, 1, -0.75 + 5.0E-13, std::sqrt(5.0),
       -std::sqrt(5.0) / 4, std::sqrt(5.0), -std::sqrt(5.0) / 4},
      {"ATH 2e-12 below the centre", {1, -2}, 0.75 - 2.0E-12, -B, sc::kUnchanged, kHP | kUP | kTP, 2, 1, 0.75, 0,
       0, 0, 0},
      {"right, ATH below the centre", {1, -1}, -0.5, -B, sc::kUnchanged, kHP | kUP | kTP, 1, 1, 0, 0, 0, 0, 0},
      {"right, bounded BTH above the centre", {1, -1}, B, 0.5, sc::kSwallowRight, kHP | kUP | kTP, 1, 1, 0, 0, 0,
       0, 0},
      {"left, bounded ATH below the centre", {1, 1}, -0.5, -B, sc::kSwallowLeft, kHP | kUP | kTP, -1, 1, 0, 0, 0,
       0, 0},
      {"left, BTH above the centre", {1, 1}, B, 0.5, sc::kUnchanged, kHP | kUP | kTP, -1, 1, 0, 0, 0, 0, 0},
  };
  for (const KernelCase& k : cases) {
    SCOPED_TRACE(k.name);
    sc::NATNCOM c{kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, -777};
    sc::NATNSCHN<sc::Generation1>({0, 0}, {2, 0}, k.p, 2, k.ath, k.bth, c);
    EXPECT_EQ(c.KCASE, k.kcase);
    const std::pair<int, std::pair<double, double>> fields[] = {
        {kHP, {c.HP, k.hp}},   {kUP, {c.UP, k.up}},   {kTP, {c.TP, k.tp}},   {kDPI, {c.DPI, k.dpi}},
        {kTPI, {c.TPI, k.tpi}}, {kDPJ, {c.DPJ, k.dpj}}, {kTPJ, {c.TPJ, k.tpj}},
    };
    int index = 0;
    for (const auto& [bit, values] : fields) {
      SCOPED_TRACE(index++);
      if (k.fields & bit) {
        EXPECT_NEAR(values.first, values.second, 1e-15 * (1 + std::fabs(values.second)));
      } else {
        EXPECT_EQ(values.first, kUnset);
      }
    }
  }
}

TEST(NatnKernel, SnappedCentreIsTheEndExactly) {
  sc::NATNCOM c{};
  const double ath = 0.75 - 5.0E-13;
  sc::NATNSCHN<sc::Generation1>({0, 0}, {2, 0}, {1, -2}, 2, ath, -sc::Generation1::BIG, c);
  EXPECT_EQ(c.TP, ath);
}

TEST(NatnKernel, CircleCentreLiesOnAllThreeBisectors) {
  // For a cut, the centre M + TP r of the edge, the centre at TPI on P's edge to P_I and at
  // -TPJ on P's edge to P_J are one point, equidistant from P_I, P_J and P.
  const sc::Point pi{3.25, -1.5}, pj{-0.75, 2.5};
  const double s = std::hypot(pj.x - pi.x, pj.y - pi.y);
  auto at = [](sc::Point a, sc::Point b, double t) {  // M + t r on the bisector of a -> b
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    return sc::Point{(a.x + b.x) / 2 + t * (b.y - a.y) / d, (a.y + b.y) / 2 - t * (b.x - a.x) / d};
  };
  for (sc::Point p : {sc::Point{1, 1}, sc::Point{0.5, -2}, sc::Point{4, 3}, sc::Point{-2, -1}}) {
    sc::NATNCOM c{};
    sc::NATNSCHN<sc::Generation1>(pi, pj, p, s, sc::Generation1::BIG, -sc::Generation1::BIG, c);
    ASSERT_TRUE(c.KCASE == sc::kCutUpper || c.KCASE == sc::kCutLower);
    const sc::Point m = at(pi, pj, c.TP), mi = at(p, pi, c.TPI), mj = at(p, pj, -c.TPJ);
    EXPECT_NEAR(m.x, mi.x, 1e-12);
    EXPECT_NEAR(m.y, mi.y, 1e-12);
    EXPECT_NEAR(m.x, mj.x, 1e-12);
    EXPECT_NEAR(m.y, mj.y, 1e-12);
    EXPECT_NEAR(std::hypot(m.x - pi.x, m.y - pi.y), std::hypot(m.x - p.x, m.y - p.y), 1e-12);
    EXPECT_NEAR(std::hypot(m.x - pj.x, m.y - pj.y), std::hypot(m.x - p.x, m.y - p.y), 1e-12);
    EXPECT_EQ(c.KCASE, c.HP > 0 ? sc::kCutUpper : sc::kCutLower);
  }
}

// ---- insertion fixtures ---------------------------------------------------------------------

void expect_edges(const std::vector<Edge>& got, const std::vector<Edge>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE("slot " + std::to_string(k + 1));
    palvek_test::expect_edge(got[k], want[k], kBig1);
  }
}

struct InsertionCase {
  std::string name;
  std::vector<XY> points;
  std::vector<Edge> edges;  // in slot order
};

TEST(NatnInsertion, FixturesWithTheirEdgesEndsAndSlots) {
  const double r8 = std::sqrt(8.0), B = kBig1;
  const std::vector<InsertionCase> cases = {
      // The third point cuts the edge (2, 1) below; its edges end at the circle centre (1, 0).
      {"three points, a triangle",
       {{0, 0}, {2, 0}, {1, -1}},
       {{2, 1, 2, B, 0}, {3, 2, kR2, B, -kR2 / 2}, {3, 1, kR2, kR2 / 2, -B}}},
      {"third point between the first two",
       {{0, 0}, {2, 0}, {1, 0}},
       {{3, 2, 1, B, -B}, {3, 1, 1, B, -B}}},
      {"third point extends the line", {{0, 0}, {1, 0}, {3, 0}}, {{2, 1, 1, B, -B}, {3, 2, 2, B, -B}}},
      // Four points on one circle: all cells meet at (1, 1); both diagonals have length 0.
      {"square",
       {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
       {{2, 1, 2, 1, -B}, {3, 2, r8, 0, 0}, {3, 1, 2, B, -1}, {4, 2, 2, 1, -B}, {4, 1, r8, 0, 0}, {4, 3, 2, B, -1}}},
      // The square with its centre: the vertices are the circle centres (1, 0), (0, 1), (2, 1),
      // (1, 2) of the four triangles; the zero-length diagonals are swallowed (the centre lies on
      // them) and the slots of later edges move into theirs.
      {"square with centre",
       {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 1}},
       {{2, 1, 2, 0, -B},
        {5, 1, kR2, kR2 / 2, -kR2 / 2},
        {3, 1, 2, B, 0},
        {4, 2, 2, 0, -B},
        {5, 4, kR2, kR2 / 2, -kR2 / 2},
        {4, 3, 2, B, 0},
        {5, 2, kR2, kR2 / 2, -kR2 / 2},
        {5, 3, kR2, kR2 / 2, -kR2 / 2}}},
  };
  for (const InsertionCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostStructure s(c.points, 20);
    for (int32_t ip = 1; ip <= s.n(); ++ip) ASSERT_EQ(s.insert(ip), 0) << "point " << ip;
    expect_edges(s.edges(), c.edges);
    HostStructure b(c.points, 20);
    int32_t ndup = -1;
    ASSERT_EQ(b.build(&ndup), 0);
    EXPECT_EQ(ndup, 0);
    EXPECT_TRUE(b.same_arrays(s));
  }
}

TEST(NatnInsertion, SquareWithFourEdgesFullAtTheFourthPoint) {
  HostStructure s({{0, 0}, {2, 0}, {0, 2}, {2, 2}}, 4);
  EXPECT_EQ(s.insert_in_order({1, 2, 3}), 0);
  EXPECT_EQ(s.insert(4), 1);
  EXPECT_EQ(s.nth(), 4);
  HostStructure b({{0, 0}, {2, 0}, {0, 2}, {2, 2}}, 4);
  EXPECT_EQ(b.build(), 1);
}

TEST(NatnInsertion, StartAndNegativeCount) {
  HostStructure s({{0, 0}, {2, 0}, {1, -1}}, 10);
  ASSERT_EQ(s.insert_in_order({1, 2, 3}), 0);
  ASSERT_EQ(s.nth(), 3);
  EXPECT_EQ(s.insert(1), 0);  // starts anew
  EXPECT_EQ(s.nth(), 0);
  s.set_nth(5);
  EXPECT_EQ(s.insert(0), 0);
  EXPECT_EQ(s.nth(), 0);
  s.set_nth(-1);
  EXPECT_EQ(s.insert(2), 0);  // nothing done
  EXPECT_EQ(s.nth(), -1);
}

TEST(NatnInsertion, SecondPointOnTheFirstIsRefused) {
  struct Case {
    std::string name;
    XY p2;
    int32_t ierr, nth;
  };
  const std::vector<Case> cases = {
      {"same point", {5, 7}, 2, 0},
      {"within the box", {5 + 0.9E-6, 7 - 0.9E-6}, 2, 0},
      {"just outside in the first coordinate", {5 + 1.1E-6, 7}, 0, 1},
      {"just outside in the second coordinate", {5, 7 - 1.1E-6}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostStructure s({{5, 7}, c.p2}, 4);
    ASSERT_EQ(s.insert(1), 0);
    int32_t idup = -5;
    EXPECT_EQ(s.insert(2, &idup), c.ierr);
    EXPECT_EQ(s.nth(), c.nth);
    EXPECT_EQ(idup, c.ierr == 2 ? 1 : -777);
    if (c.nth == 1) {
      EXPECT_GT(s.edges()[0].sth, 1.0E-6);
    }
  }
}

TEST(NatnInsertion, CoincidenceFoundLateLeavesTheListUnchanged) {
  // Point 5 lies within the box of point 4 in the frame of edge (4, 2), slot 4; moved toward
  // the centre of the square, it swallows the common vertex (1, 1) of the zero-length edges in
  // slots 2 and 5, so a scan that acts on the edges before the coincidence changes slot 2.
  const std::vector<XY> pts = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {2 - 0.9E-6, 2 - 0.9E-6}};
  HostStructure s(pts, 12), before(pts, 12);
  ASSERT_EQ(s.insert_in_order({1, 2, 3, 4}), 0);
  ASSERT_EQ(before.insert_in_order({1, 2, 3, 4}), 0);
  int32_t idup = -1;
  EXPECT_EQ(s.insert(5, &idup), 2);
  EXPECT_EQ(idup, 4);
  EXPECT_TRUE(s.same_arrays(before));

  // The same scan without the coincidence pass: it acts on slot 2 before it meets the box.
  std::vector<double> y, x;
  for (const XY& p : pts) {
    y.push_back(p.y);
    x.push_back(p.x);
  }
  const std::vector<Edge> e0 = before.edges();
  int32_t nth = static_cast<int32_t>(e0.size());
  std::vector<int32_t> kst(5), kti(12), ktj(12);
  std::vector<double> sth(12), ath(12), bth(12);
  for (std::size_t k = 0; k < e0.size(); ++k) {
    kti[k] = e0[k].kti;
    ktj[k] = e0[k].ktj;
    sth[k] = e0[k].sth;
    ath[k] = e0[k].ath;
    bth[k] = e0[k].bth;
  }
  sc::EdgeList<sc::Generation1> e{12, nth, kti, ktj, sth, ath, bth, {}};
  const sc::Insertion late = sc::insert_point<sc::Generation1>(5, y, x, kst, e, false);
  EXPECT_EQ(late.ierr, 2);
  EXPECT_EQ(late.idup, 4);
  EXPECT_TRUE(nth != 6 || ath[1] != e0[1].ath || bth[1] != e0[1].bth || kti[1] != e0[1].kti);
}

TEST(NatnBuild, ChainedNearDuplicatesAreSkipped) {
  struct Case {
    std::string name;
    std::vector<XY> points;
    int32_t ndup;
    std::vector<Edge> edges;
  };
  const std::vector<Case> cases = {
      {"chain along the first coordinate",
       {{0, 0}, {0.6E-3, 0}, {1.2E-3, 0}, {5, 5}},
       2,
       {{4, 1, std::sqrt(50.0), kBig1, -kBig1}}},
      {"0.001 apart is not a duplicate", {{0, 0}, {1.0E-3, 0}}, 0, {{2, 1, 1.0E-3, kBig1, -kBig1}}},
      {"close in one coordinate only", {{0, 0}, {0.5E-3, 3}}, 0, {{2, 1, std::hypot(0.5E-3, 3), kBig1, -kBig1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostStructure s(c.points, 10);
    int32_t ndup = -1;
    EXPECT_EQ(s.build(&ndup), 0);
    EXPECT_EQ(ndup, c.ndup);
    expect_edges(s.edges(), c.edges);
  }
}

TEST(NatnBuild, NoPointsLeaveTheCount) {
  for (int32_t n : {0, -3}) {
    std::vector<double> y{1}, x{1};
    std::vector<int32_t> kst(1), kti(4), ktj(4);
    std::vector<double> sth(4), ath(4), bth(4);
    int32_t nthmax = 4, nth = 3, ierr = -7, ndup = -7;
    NATNAEIN(&n, y.data(), x.data(), kst.data(), &nthmax, &nth, kti.data(), ktj.data(), sth.data(), ath.data(),
             bth.data(), &ierr, &ndup);
    EXPECT_EQ(nth, 3);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ndup, 0);
  }
}

// ---- the structure on random sets ----------------------------------------------------------

std::vector<XY> random_points(int n, unsigned seed, double y0 = 0, double x0 = 0, double size = 1000) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> d(0, size);
  std::vector<XY> p;
  for (int k = 0; k < n; ++k) p.push_back({y0 + d(rng), x0 + d(rng)});
  return p;
}

// Number of convex hull vertices (collinear points on the hull not counted).
int hull_size(const std::vector<XY>& p) { return static_cast<int>(palvek_test::convex_hull(p).size()); }

// The point M + t r of edge e.
XY end_point(const HostStructure& s, const Edge& e, double t) {
  const XY a = s.point(e.kti), b = s.point(e.ktj);
  return {(a.y + b.y) / 2 + t * (b.x - a.x) / e.sth, (a.x + b.x) / 2 - t * (b.y - a.y) / e.sth};
}

TEST(NatnStructure, BoundedEndsAreEmptyCircleCentresAndEdgesAreDelaunay) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    for (int n : {3, 10, 40, 120}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(n) + " points");
      const std::vector<XY> pts = random_points(n, seed * 100 + n);
      HostStructure s(pts, 3 * n + 10);
      ASSERT_EQ(s.build(), 0);
      const std::vector<Edge> edges = s.edges();
      EXPECT_EQ(static_cast<int>(edges.size()), 3 * n - 3 - hull_size(pts));
      std::set<std::pair<int, int>> pairs;
      for (const Edge& e : edges) {
        EXPECT_GT(e.kti, e.ktj);
        EXPECT_TRUE(pairs.insert({e.kti, e.ktj}).second);
        const XY a = s.point(e.kti), b = s.point(e.ktj);
        EXPECT_NEAR(e.sth, std::hypot(a.y - b.y, a.x - b.x), 1e-12 * e.sth);
        EXPECT_LE(e.bth, e.ath);
        for (double t : {e.ath, e.bth}) {
          if (std::fabs(t) == kBig1) continue;
          const XY c = end_point(s, e, t);
          const double r = std::hypot(c.y - a.y, c.x - a.x);
          for (int k = 1; k <= n; ++k) {
            const XY q = s.point(k);
            EXPECT_GE(std::hypot(c.y - q.y, c.x - q.x), r * (1 - 1e-9)) << "point " << k;
          }
        }
      }
    }
  }
}

TEST(NatnStructure, ShuffledInsertionGivesTheSamePairsAndValues) {
  for (unsigned seed : {11u, 12u, 13u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const int n = 60;
    const std::vector<XY> pts = random_points(n, seed, 3500000, 5600000, 5000);
    std::vector<int32_t> order;
    for (int k = 2; k <= n; ++k) order.push_back(k);
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    order.insert(order.begin(), 1);
    HostStructure a(pts, 4 * n), b(pts, 4 * n);
    ASSERT_EQ(a.build(), 0);
    ASSERT_EQ(b.insert_in_order(order), 0);
    auto pairs = [](const HostStructure& s) {
      std::set<std::pair<int, int>> p;
      for (const Edge& e : s.edges()) {
        if (e.ath - e.bth > 1e-9) p.insert({std::min(e.kti, e.ktj), std::max(e.kti, e.ktj)});
      }
      return p;
    };
    EXPECT_EQ(pairs(a), pairs(b));
    std::vector<double> u;
    for (const XY& p : pts) u.push_back(std::sin(p.y / 700) + std::cos(p.x / 900));
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> d(0, 5000);
    for (int k = 0; k < 50; ++k) {
      const double y = 3500000 + d(rng), x = 5600000 + d(rng);
      double ua = 0, ub = 0;
      const int32_t ea = a.interpolate(u, y, x, ua), eb = b.interpolate(u, y, x, ub);
      EXPECT_EQ(ea, eb);
      EXPECT_NEAR(ua, ub, 1e-12);
    }
  }
}

// ---- capacity -------------------------------------------------------------------------------

TEST(NatnCapacity, TooSmallAtEachInsertionFailsWithoutWritingBeyond) {
  // Each structure here has edge arrays of exactly NTHMAX elements and a KST of exactly N, so
  // that AddressSanitizer catches any write beyond them. For every insertion of the sequence,
  // every capacity from the count before it up to what it needs is tried.
  for (const std::vector<XY>& pts :
       {random_points(25, 7), std::vector<XY>{{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 1}, {3, 1}, {1, 3}, {3, 3}},
        std::vector<XY>{{0, 0}, {1, 0}, {3, 0}, {2, 0}, {6, 0}, {2, 5}}}) {
    const int32_t n = static_cast<int32_t>(pts.size());
    HostStructure full(pts, 4 * n);
    for (int32_t ip = 1; ip <= n; ++ip) {
      SCOPED_TRACE("point " + std::to_string(ip));
      const int32_t before = full.nth();
      HostStructure reference(pts, 4 * n);
      reference.copy_edges_from(full);
      ASSERT_EQ(reference.insert(ip), 0);
      int32_t needed = -1;
      for (int32_t cap = std::max(before, 1); needed < 0; ++cap) {
        ASSERT_LE(cap, 4 * n);
        HostStructure small(pts, cap);
        small.copy_edges_from(full);
        const int32_t ierr = small.insert(ip);
        if (ierr == 0) {
          needed = cap;
          const std::vector<Edge> got = small.edges(), want = reference.edges();
          ASSERT_EQ(got.size(), want.size());
          for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_TRUE(got[k].kti == want[k].kti && got[k].ktj == want[k].ktj && got[k].sth == want[k].sth &&
                        got[k].ath == want[k].ath && got[k].bth == want[k].bth)
                << "slot " << k + 1;
          }
        } else {
          EXPECT_EQ(ierr, 1);
          EXPECT_LE(small.nth(), cap);
        }
      }
      if (ip >= 2) {
        EXPECT_GT(needed, before) << "every insertion adds an edge";
      }
      ASSERT_EQ(full.insert(ip), 0);
    }
  }
}

}  // namespace

namespace {

// The third point of an end in a structure that keeps none: a wheel of a centre (point 1) and
// m points evenly on a circle of radius 100 around it (counter-clockwise from point 2), each
// joined to the centre and to the next. The triangles of the centre with two neighbours on
// the circle are the Delaunay triangles, so for the edge from the centre to point k the third
// point on its right (the upper end) is the one before k on the circle, on its left the one
// after. Looked up among the neighbours where there are few; among all points where the centre
// has more neighbours than the look-up holds, or where the deleted edges are not all known.
TEST(NatnThirdPoint, FoundAmongNeighboursAndAmongAllPoints) {
  for (double o : {0.0, 3.5e6}) {
    for (int m : {12, 300}) {
      std::vector<double> yst{o}, xst{o};
      std::vector<int32_t> kti, ktj;
      for (int k = 0; k < m; ++k) {
        const double a = 2 * 3.141592653589793 * k / m;
        yst.push_back(o + 100 * std::cos(a));
        xst.push_back(o + 100 * std::sin(a));
        kti.push_back(k + 2);
        ktj.push_back(1);
        kti.push_back(k + 2);
        ktj.push_back(k == m - 1 ? 2 : k + 3);
      }
      const auto on_circle = [m](int k) { return (k - 2 + m) % m + 2; };
      for (bool complete : {true, false}) {
        for (int32_t k = 2; k <= m + 1; ++k) {
          SCOPED_TRACE(std::to_string(o) + " m " + std::to_string(m) + " k " + std::to_string(k) +
                       (complete ? "" : ", deleted edges unknown"));
          EXPECT_EQ(sc::find_third_point(kti, ktj, {}, complete, 1, k, true, 0, yst, xst), on_circle(k - 1));
          EXPECT_EQ(sc::find_third_point(kti, ktj, {}, complete, 1, k, false, 0, yst, xst), on_circle(k + 1));
          // The edge seen from the circle point: left and right change places.
          EXPECT_EQ(sc::find_third_point(kti, ktj, {}, complete, k, 1, false, 0, yst, xst), on_circle(k - 1));
        }
      }
    }
  }
}

}  // namespace
