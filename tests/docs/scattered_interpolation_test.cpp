// The page docs/scattered-interpolation.md held to the library: its code tables against the
// named codes of the sources (nothing missing, nothing extra) and against calls that provoke
// each code; its tables of edges, edge counts and trimmed rings against the structures the
// exported routines build; and its statements on coordinate order and on the least-squares
// kernel. The C programs with their printed results are checked by the docs_snippets test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "palvek.h"
#include "scatter/boundary_polygon.h"
#include "scatter/interpolation.h"
#include "scatter/multiquadric.h"
#include "scatter/natural_neighbour.h"
#include "scatter/residual_distribution.h"
#include "scatter/thiessen.h"
#include "scatter/thiessen_topology.h"
#include "code_rows.h"
#include "page_numbers.h"
#include "support/doc_pages.h"
#include "support/interpolation.h"
#include "support/natural_neighbour.h"
#include "support/thiessen_topology.h"
#include "support/tm.h"

namespace {

namespace d = palvek_test::docs;
namespace sc = palvek::scatter;
using palvek_test::HostStructure;
using palvek_test::TopologyHost;
using palvek_test::XY;
using palvek_test::interp::HostSetup;

const d::Page& page() { return d::shared_page("scattered-interpolation.md"); }


// The codes a table lists in one column (empty cells left out).
std::set<int> codes(const std::string& table, const std::string& column) {
  std::set<int> out;
  for (const auto& row : page().rows(table)) {
    if (!row[column].empty()) out.insert(d::integer(row[column]));
  }
  return out;
}

// The interpolation records keep the addresses of a test's arrays: put them back as loaded.
class DocsScatter : public ::testing::Test {
 protected:
  void TearDown() override { palvek_test::interp::reset_records_to_load_state(); }
};

// --- multiquadric -----------------------------------------------------------------------------

struct MqResult {
  int32_t ierr = -777, phase = -777, counter = -777;
  std::vector<double> usk;
};

MqResult mq2in1(const std::vector<XY>& points, const std::vector<double>& values) {
  int32_t n = static_cast<int32_t>(points.size());
  std::vector<double> y, x;
  for (const XY& p : points) {
    y.push_back(p.y);
    x.push_back(p.x);
  }
  MqResult r;
  r.usk.assign(points.size() + 3, -777.25);
  std::vector<float> hmx(points.size() * points.size() + 1, -777.25f);
  MQ2IN1(&n, y.data(), x.data(), values.data(), r.usk.data(), hmx.data(), &r.ierr);
  MQFORS(&r.phase, &r.counter);
  return r;
}

TEST_F(DocsScatter, MultiquadricSetUpCodesAreTheLibrarys) {
  EXPECT_EQ(codes("mq-setup-codes", "IERR"),
            (std::set<int>{0, sc::kTooFewPoints, sc::kTrendFailed, sc::kSingularMatrix}));
  // Each code provoked; the phase MQFORS reads afterwards is the one the row states.
  const std::vector<XY> five = {{0, 0}, {100, 0}, {0, 100}, {100, 100}, {40, 60}};
  const std::map<int, std::function<MqResult()>> provoke = {
      {0, [&] { return mq2in1(five, {1, 2, 3, 4.5, 3.2}); }},
      {sc::kTooFewPoints, [] { return mq2in1({{0, 0}, {1, 0}}, {1, 2}); }},
      {sc::kTrendFailed, [] { return mq2in1({{0, 0}, {1, 1}, {2, 2}, {5, 5}}, {1, 2, 3, 4}); }},
      {sc::kSingularMatrix, [] { return mq2in1({{0, 0}, {0, 0}, {1, 0}, {0, 1}}, {1, 2, 3, 4}); }},
  };
  // The condition each provocation brings about, as its code's row must state it.
  const std::map<int, std::string> cause = {{0, "the surface is set up"},
                                            {sc::kTooFewPoints, "N below 3"},
                                            {sc::kTrendFailed, "all support points on one straight line"},
                                            {sc::kSingularMatrix, "two support points coincide"}};
  for (const auto& row : page().rows("mq-setup-codes")) {
    const int code = d::integer(row["IERR"]);
    SCOPED_TRACE(code);
    ASSERT_TRUE(provoke.count(code));
    EXPECT_NE(row["when"].find(cause.at(code)), std::string::npos) << row["when"];
    const int32_t counter_before = mq2in1(five, {1, 2, 3, 4.5, 3.2}).counter;
    const MqResult r = provoke.at(code)();
    EXPECT_EQ(r.ierr, code);
    const std::string cell = row["`MQFORS` afterwards"];
    const std::size_t at = cell.find("phase ");
    ASSERT_NE(at, std::string::npos) << cell;
    EXPECT_EQ(r.phase, d::integer(cell.substr(at + 6, cell.find_first_not_of("0123456789", at + 6) - at - 6))) << cell;
    if (code == sc::kTooFewPoints) {
      EXPECT_EQ(r.counter, counter_before);  // "the counter of the set-up before"
      for (double c : r.usk) EXPECT_EQ(c, -777.25);  // "nothing else"
    }
    if (code == 0) {
      EXPECT_EQ(r.counter, 5);  // counter N
      // "after a finished one 6 and N"
      EXPECT_EQ(r.phase, d::integer_after(page(), "after a finished one "));
    }
    if (code == sc::kSingularMatrix) {
      EXPECT_EQ(r.counter, 2);  // the column where it stopped
      EXPECT_EQ(r.ierr, d::integer_after(page(), "Two coinciding support points make the matrix singular (`IERR` "));
    }
  }
}

TEST_F(DocsScatter, MultiquadricPhasesAreTheLibrarys) {
  EXPECT_EQ(codes("mq-phases", "IPHASE"),
            (std::set<int>{sc::kPhaseEntered, sc::kPhaseTrend, sc::kPhaseResiduals, sc::kPhaseMatrix,
                           sc::kPhaseElimination, sc::kPhaseBackSubstitution, sc::kPhaseSolved}));
  // The row of each phase names its step.
  const std::map<int, std::string> step = {{sc::kPhaseEntered, "entered"},       {sc::kPhaseTrend, "trend"},
                                           {sc::kPhaseResiduals, "residuals"},  {sc::kPhaseMatrix, "matrix"},
                                           {sc::kPhaseElimination, "elimination"},
                                           {sc::kPhaseBackSubstitution, "back substitution"},
                                           {sc::kPhaseSolved, "solved"}};
  for (const auto& row : page().rows("mq-phases")) {
    EXPECT_NE(row["step"].find(step.at(d::integer(row["IPHASE"]))), std::string::npos) << row["step"];
  }
}

// The trend is a0 + a1 (first coordinate) + a2 (second) in the plane, and in space a0 + a1 p1
// + a2 p2 + a3 p3 with XST first: values that are exactly such a function leave no residual,
// so the trend elements are its coefficients in that order.
TEST_F(DocsScatter, TrendCoefficientsFollowTheCoordinateOrder) {
  const std::vector<double> p1 = {0, 10, 0, 10, 3, 7}, p2 = {0, 0, 10, 10, 6, 2}, p3 = {0, 1, 5, 2, 9, 4};
  int32_t n = 6, ierr = -1;
  std::vector<double> u, usk(9), vsk(10), wsk(10), zsk(10);
  std::vector<float> hmx(36);
  for (int i = 0; i < n; ++i) u.push_back(2 + 3 * p1[i] + 5 * p2[i]);
  MQ2IN1(&n, p1.data(), p2.data(), u.data(), usk.data(), hmx.data(), &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(usk[6], 2, 1e-9);
  EXPECT_NEAR(usk[7], 3, 1e-9);
  EXPECT_NEAR(usk[8], 5, 1e-9);
  std::vector<double> s;
  for (int i = 0; i < n; ++i) s.push_back(1 + 2 * p1[i] + 3 * p2[i] + 4 * p3[i]);
  MQ3IN3(&n, p1.data(), p2.data(), p3.data(), s.data(), s.data(), s.data(), vsk.data(), wsk.data(), zsk.data(),
         hmx.data(), &ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(vsk[6 + k], k + 1, 1e-9);
  // The evaluation takes the point in the same order.
  const double y = 4, x = 9, z = 1;
  double v = 0, w = 0, q = 0;
  MQ3PU3(&n, p1.data(), p2.data(), p3.data(), vsk.data(), wsk.data(), zsk.data(), &y, &x, &z, &v, &w, &q);
  EXPECT_NEAR(v, 1 + 2 * y + 3 * x + 4 * z, 1e-9);
}

// In space the set-up needs four points (IERR 1 below) that do not lie on one plane (IERR 2).
TEST_F(DocsScatter, SpaceSetUpNeedsFourPointsOffOnePlane) {
  struct Case {
    const char* name;
    std::vector<double> p1, p2, p3;
    int32_t ierr;
  };
  const std::vector<Case> cases = {
      {"three points", {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, sc::kTooFewPoints},
      {"five points on one plane", {0, 1, 0, 1, 2}, {0, 0, 1, 1, 3}, {0, 1, 1, 2, 5}, sc::kTrendFailed},
      {"four points off one plane", {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t n = static_cast<int32_t>(c.p1.size()), ierr = -1;
    const std::vector<double> u(c.p1.size(), 1.5);
    std::vector<double> usk(c.p1.size() + 4), vsk(usk), wsk(usk);
    std::vector<float> hmx(c.p1.size() * c.p1.size());
    MQ3IN3(&n, c.p1.data(), c.p2.data(), c.p3.data(), u.data(), u.data(), u.data(), usk.data(), vsk.data(),
           wsk.data(), hmx.data(), &ierr);
    EXPECT_EQ(ierr, c.ierr);
  }
}

// A multiquadric set-up restarts the least-squares kernel: an open adjustment cannot be solved,
// the analysis of one solved before returns 11, and its parameters still transform points.
TEST_F(DocsScatter, AMultiquadricSetUpEndsAnOpenAdjustment) {
  const std::vector<double> ys = {0, 100, 0, 100}, xs = {0, 0, 100, 100};
  const std::vector<double> yz = {10, 110.01, 10, 110}, xz = {5, 5, 105, 105.02};
  int32_t similarity = 4, none = 0, kpi[6] = {0}, kps[6] = {0}, fg = 0, ising = 0, ierr = -1;
  double wpk[6] = {0}, dpk[6], fpk[6], wpz[6], vtpv, s0, p = 1;
  const auto start = [&] {
    TR2INI(&similarity, &none, kpi, kps, wpk, &ierr);
    ASSERT_EQ(ierr, 0);
    for (int k = 0; k < 4; ++k) TR2AVA(&ys[k], &xs[k], &yz[k], &xz[k], &p, &p, &ierr);
  };
  const auto set_up = [] {
    EXPECT_EQ(mq2in1({{0, 0}, {100, 0}, {0, 100}, {100, 100}}, {1, 2, 3, 4.5}).ierr, 0);
  };
  start();
  set_up();
  TR2LOE(kps, dpk, wpk, fpk, wpz, &vtpv, &s0, &fg, &ierr, &ising);
  EXPECT_NE(ierr, 0) << "the solve of the open adjustment";

  start();
  TR2LOE(kps, dpk, wpk, fpk, wpz, &vtpv, &s0, &fg, &ierr, &ising);
  ASSERT_EQ(ierr, 0);
  int32_t forward = 1;
  double y0 = 0, x0 = 0, yt_before = 0, xt_before = 0;
  TR2UMP(&forward, &ys[1], &xs[1], &yt_before, &xt_before, &ierr);
  set_up();
  double vx, vy, rx, ry, nvx, nvy, gx, gy;
  TR2ANA(&ys[0], &xs[0], &yz[0], &xz[0], &p, &p, &vx, &vy, &rx, &ry, &nvx, &nvy, &gx, &gy, &ierr);
  EXPECT_EQ(ierr, 11);
  TR2UMP(&forward, &ys[1], &xs[1], &y0, &x0, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(y0, yt_before);
  EXPECT_EQ(x0, xt_before);
}

// --- natural neighbours ---------------------------------------------------------------------------

TEST_F(DocsScatter, ThreePointEdgeListIsTheLibrarys) {
  HostStructure h({{0, 0}, {2, 0}, {1, -1}}, 22);
  ASSERT_EQ(h.build(), 0);
  const auto rows = page().rows("thiessen-three-points");
  const std::vector<palvek_test::Edge> edges = h.edges();
  ASSERT_EQ(rows.size(), edges.size());
  for (const auto& row : rows) {
    const int slot = d::integer(row["slot"]);
    SCOPED_TRACE(slot);
    ASSERT_GE(slot, 1);
    ASSERT_LE(slot, static_cast<int>(edges.size()));
    const palvek_test::Edge& e = edges[slot - 1];
    EXPECT_EQ(e.kti, d::integer(row["KTI"]));
    EXPECT_EQ(e.ktj, d::integer(row["KTJ"]));
    EXPECT_TRUE(d::agrees(e.sth, row["STH"])) << e.sth;
    EXPECT_TRUE(d::agrees(e.ath, row["ATH"])) << e.ath;
    EXPECT_TRUE(d::agrees(e.bth, row["BTH"])) << e.bth;
  }
  // Independently: the bounded ends are the circle centre (1, 0), at the stated parameter of
  // each edge, t along the midpoint's normal turned clockwise from KTI toward KTJ.
  for (const palvek_test::Edge& e : edges) {
    const XY pi = h.point(e.kti), pj = h.point(e.ktj);
    for (double t : {e.ath, e.bth}) {
      if (std::fabs(t) >= palvek_test::kBig1) continue;
      const double y = (pi.y + pj.y) / 2 + t * (pj.x - pi.x) / e.sth;
      const double x = (pi.x + pj.x) / 2 - t * (pj.y - pi.y) / e.sth;
      EXPECT_NEAR(y, 1, 1e-12);
      EXPECT_NEAR(x, 0, 1e-12);
    }
  }
}

std::vector<XY> square_with_centre() { return {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 1}}; }

std::vector<XY> grid(int m) {
  std::vector<XY> p;
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) p.push_back({100.0 * i, 100.0 * j});
  }
  return p;
}

std::vector<XY> on_circle(int n) {
  std::vector<XY> p;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * 3.141592653589793 * k / n;
    p.push_back({50 * std::cos(a), 50 * std::sin(a)});
  }
  return p;
}

// "exact for coordinates that are 0 or of magnitude between 1.0E-60 and 1.0E60": at both ends
// of the range, a point one unit in the last place to either side of a line or of a circle
// through three others (the square of radius X around the origin, and the diagonal through
// (X, X)), and a point on them, get the exact answer.
TEST_F(DocsScatter, ExactDecisionsHoldOverTheStatedRange) {
  const std::vector<std::string> w = page().words_after("exact for coordinates that are 0 or of magnitude between ");
  ASSERT_GE(w.size(), 3u);
  EXPECT_EQ(w[1], "and");
  std::string upper = w[2];
  if (!upper.empty() && upper.back() == ',') upper.pop_back();
  for (const double x : {d::number(w[0]), d::number(upper)}) {
    SCOPED_TRACE(x);
    const double inside = std::nextafter(-x, 0.0), outside = std::nextafter(-x, -HUGE_VAL);
    const sc::Point a{x, 0}, b{0, x}, c{-x, 0};  // counter-clockwise on the circle of radius x
    EXPECT_EQ(sc::incircle(a, b, c, {0, inside}), 1);
    EXPECT_EQ(sc::incircle(a, b, c, {0, -x}), 0);
    EXPECT_EQ(sc::incircle(a, b, c, {0, outside}), -1);
    EXPECT_EQ(sc::incircle(c, b, a, {0, inside}), -1);  // clockwise: the sign reversed
    const sc::Point p{x, x}, q{3 * x, 3 * x};
    EXPECT_EQ(sc::orient2d(p, q, {2 * x, std::nextafter(2 * x, HUGE_VAL)}), 1);  // above: to the left
    EXPECT_EQ(sc::orient2d(p, q, {2 * x, 2 * x}), 0);
    EXPECT_EQ(sc::orient2d(p, q, {2 * x, std::nextafter(2 * x, 0.0)}), -1);
  }
}

TEST_F(DocsScatter, EdgeCountsAreTheLibrarys) {
  const std::map<std::string, std::vector<XY>> sets = {
      {"corners of a square and its centre", square_with_centre()},
      {"regular grid of 10 by 10 points", grid(10)},
      {"8 points evenly on one circle, computed with cosine and sine", on_circle(8)},
      {"8 points exactly on one circle: (±3, ±4) and (±4, ±3)",
       {{3, 4}, {-3, 4}, {3, -4}, {-3, -4}, {4, 3}, {-4, 3}, {4, -3}, {-4, -3}}},
  };
  for (const auto& row : page().rows("thiessen-edge-counts")) {
    SCOPED_TRACE(row["support points"]);
    ASSERT_TRUE(sets.count(row["support points"]));
    const std::vector<XY>& p = sets.at(row["support points"]);
    EXPECT_EQ(static_cast<int>(p.size()), d::integer(row["N"]));
    // The sizing the page recommends, 4N + 10, holds these sets.
    HostStructure h(p, 4 * static_cast<int32_t>(p.size()) + 10);
    ASSERT_EQ(h.build(), 0);
    EXPECT_EQ(h.nth(), d::integer(row["NTH"]));
  }
  // Points in general position: 3N - 3 - h edges (here a triangle around one inner point).
  HostStructure t({{0, 0}, {10, 1}, {4, 9}, {5, 3}}, 20);
  ASSERT_EQ(t.build(), 0);
  EXPECT_EQ(t.nth(), 3 * 4 - 3 - 3);
}

TEST_F(DocsScatter, InsertionCodesAreTheLibrarys) {
  EXPECT_EQ(codes("thiessen-insert-codes", "IERR"), (std::set<int>{sc::kEdgeListFull, sc::kCoincidentPoint}));
  d::CodeRows t(page(), "thiessen-insert-codes");
  // "a build that runs out reports it (`IERR` 1)".
  HostStructure short_arrays(square_with_centre(), 4);
  EXPECT_EQ(short_arrays.build(), d::integer_after(page(), "a build that runs out reports it (`IERR` "));
  // Edge list full: four points on one circle need six edges; the edges changed so far stay.
  HostStructure full({{0, 0}, {2, 0}, {0, 2}, {2, 2}}, 4);
  const int32_t ierr_full = full.insert_in_order({1, 2, 3, 4});
  t.says(t.provoked("the edge arrays are full", ierr_full), "what is written", "the edges changed so far");
  EXPECT_EQ(full.nth(), 4);
  // Coincident point: IDUP names it, the list stays as it was. The distance is the row's own,
  // read from it: half of it is a coincidence, twice of it a point of its own.
  const std::string coincident = page().row_with("thiessen-insert-codes", "IERR", "2")["when"];
  const std::vector<std::string> w = d::words(coincident);
  const auto within = std::find(w.begin(), w.end(), "within");
  ASSERT_NE(within, w.end());
  const double limit = d::number(*(within + 1));
  for (const double off : {0.5 * limit, 2 * limit}) {
    HostStructure h({{0, 0}, {2, 0}, {1, -1}, {2, off}}, 22);
    ASSERT_EQ(h.insert_in_order({1, 2, 3}), 0);
    const std::vector<palvek_test::Edge> before = h.edges();
    int32_t idup = -1;
    const int32_t ierr = h.insert(4, &idup);
    if (off > limit) {
      EXPECT_EQ(ierr, 0) << "a point twice the distance away";
      continue;
    }
    t.says(t.provoked("the point lies within", ierr), "what is written", "`IDUP`; the list is unchanged");
    EXPECT_EQ(idup, 2);
    ASSERT_EQ(h.edges().size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k) palvek_test::expect_edge(h.edges()[k], before[k], palvek_test::kBig1);
  }
  // "or is equal to it": also where the box cannot tell, on edges 1e15 long whose second
  // point it equals.
  HostStructure equal({{2e15, 1e15}, {2e15, 2e15}, {3e15, 1e15}, {2e15, 1e15}}, 22);
  ASSERT_EQ(equal.insert_in_order({1, 2, 3}), 0);
  int32_t idup = -1;
  t.says(t.provoked("or is equal to it", equal.insert(4, &idup)), "what is written", "`IDUP`; the list is unchanged");
  EXPECT_EQ(idup, 1);
  EXPECT_EQ(equal.nth(), 3);
  t.expect_complete();
  // NATNAEIN skips points within 0.001 in both coordinates and counts them.
  HostStructure b({{0, 0}, {0.0006, 0}, {0.0012, 0}, {5, 5}, {5, 0}}, 30);
  int32_t ndup = -1;
  EXPECT_EQ(b.build(&ndup), 0);
  EXPECT_EQ(ndup, 2);
}

TEST_F(DocsScatter, NaturalNeighbourCodesAreTheLibrarys) {
  EXPECT_EQ(codes("natn-codes", "IERR"), (std::set<int>{sc::kTooFewEdges, sc::kOutsideHull}));
  d::CodeRows t(page(), "natn-codes");
  HostStructure h(square_with_centre(), 30);
  ASSERT_EQ(h.build(), 0);
  const std::vector<double> u = {1, 2, 3, 4, 5};
  double value = -777.25;
  t.says(t.provoked("outside the convex hull", h.interpolate(u, 3, 1, value)), "what is written", "a fallback value");
  EXPECT_DOUBLE_EQ(value, 3);  // equal angles at (2, 0) and (2, 2)
  // Fewer edges than the row's limit: nothing written; as many: a value. The limit is read
  // from the row ("fewer than 3 edges").
  const std::vector<std::string> w = d::words(page().row_with("natn-codes", "IERR", "3")["when"]);
  ASSERT_GE(w.size(), 3u);
  const int32_t fewest = d::integer(w[2]);
  HostStructure tri({{0, 0}, {4, 0}, {0, 4}}, 10);
  ASSERT_EQ(tri.build(), 0);
  for (const int32_t nth : {fewest - 1, fewest}) {
    tri.set_nth(nth);
    value = -777.25;
    const int32_t ierr = tri.interpolate({1, 2, 3}, 1, 1, value);
    if (nth >= fewest) {
      EXPECT_EQ(ierr, 0) << nth << " edges";
      continue;
    }
    t.says(t.provoked("fewer than", ierr), "what is written", "nothing");
    EXPECT_EQ(value, -777.25);
  }
  tri.set_nth(3);
  HostStructure two({{0, 0}, {1, 0}, {3, 0}}, 10);
  ASSERT_EQ(two.build(), 0);
  ASSERT_LT(two.nth(), 3);
  value = -777.25;
  t.provoked("fewer than", two.interpolate({1, 2, 3}, 2, 0, value));
  EXPECT_EQ(value, -777.25);
  t.expect_complete();
}

// "A query equal to a point of the structure (both coordinates, as given) gets that point's own
// value, at any scale and whatever other point lies close to it": each corner of a triangle
// (the first reached only as the second point of its edges) up to the upper end of the
// decisions' range, and a point with a partner 1.2e-6 away whose box comes first.
TEST_F(DocsScatter, QueriesEqualToASupportPointGetItsOwnValue) {
  page().words_after(
      "A query equal to a point of the structure (both coordinates, as given) gets that point's own value, at any "
      "scale and whatever other point lies close to it");
  const std::vector<std::string> w = page().words_after("exact for coordinates that are 0 or of magnitude between ");
  ASSERT_GE(w.size(), 3u);
  std::string upper = w[2];
  if (!upper.empty() && upper.back() == ',') upper.pop_back();
  const std::vector<double> u = {1.5, 2.5, 3.5};
  for (const double scale : {1.0, 1e15, d::number(upper) / 4}) {
    SCOPED_TRACE(scale);
    HostStructure h({{2 * scale, 1 * scale}, {2 * scale, 2 * scale}, {3 * scale, 1 * scale}}, 10);
    ASSERT_EQ(h.build(), 0);
    for (int32_t k = 1; k <= 3; ++k) {
      double value = -777.25;
      EXPECT_EQ(h.interpolate(u, h.point(k).y, h.point(k).x, value), 0);
      EXPECT_EQ(value, u[k - 1]);
    }
  }
  // Points 1 and 3 1.2e-6 apart near 3.5e6, both kept by NATNPEIN: point 3 lies in a box of
  // point 1 in the frame of an edge that comes before every edge of point 3.
  const double c = 3.5e6;
  HostStructure pair({{c, c}, {c + 1, c + 3}, {c, c + 1.2e-6}, {c + 10, c - 7}, {c + 8, c}, {c - 3, c - 3}}, 40);
  ASSERT_EQ(pair.insert_in_order({1, 2, 3, 4, 5, 6}), 0);
  const std::vector<double> v = {1, 2, 3, 4, 5, 6};
  for (int32_t k = 1; k <= 6; ++k) {
    double value = -777.25;
    EXPECT_EQ(pair.interpolate(v, pair.point(k).y, pair.point(k).x, value), 0);
    EXPECT_EQ(value, v[k - 1]);
  }
}

TEST_F(DocsScatter, NaturalNeighbourQueriesThatAreNotFinite) {
  // Such a point lies in no support area, as for the boundary polygon and the geoid query.
  const auto row = page().row_with("natn-codes", "when", "not a finite point");
  ASSERT_NE(row["what is written"].find("for a point that is not finite, a value that is not a number"),
            std::string::npos);
  const int32_t code = d::integer(row["IERR"]);
  HostStructure h(square_with_centre(), 30);
  ASSERT_EQ(h.build(), 0);
  const std::vector<double> u = {1, 2, 3, 4, 5}, w = {5, 4, 3, 2, 1};
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const std::vector<XY> queries = {{nan, 1}, {1, nan}, {nan, nan}, {inf, 1}, {1, -inf}, {-inf, inf}};
  for (const XY& q : queries) {
    SCOPED_TRACE(std::to_string(q.y) + ", " + std::to_string(q.x));
    double value = -777.25, v = -777.25, vw = -777.25;
    EXPECT_EQ(h.interpolate(u, q.y, q.x, value), code);
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(h.interpolate2(u, w, q.y, q.x, v, vw), code);
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(std::isnan(vw));
  }
  // Through the dispatch: outside, with the value that is not a number.
  HostSetup s(square_with_centre(), u, w);
  s.intpin1(sc::kNaturalNeighbours);
  ASSERT_EQ(s.ierr, 0);
  const auto r = palvek_test::interp::intppu1(nan, 1);
  EXPECT_EQ(r.ierr, sc::kOutsideSupport);
  EXPECT_TRUE(std::isnan(r.u));
}

// --- structure with topology --------------------------------------------------------------------

// A ring as the page writes it: sides "2→3" separated by blanks.
std::vector<palvek_test::Side> ring_of(const std::string& cell) {
  static const std::string arrow = "→";
  std::vector<palvek_test::Side> out;
  std::istringstream words(cell);
  std::string w;
  while (words >> w) {
    const std::size_t at = w.find(arrow);
    if (at == std::string::npos) throw std::runtime_error("not a side: " + w);
    out.push_back({d::integer(w.substr(0, at)), d::integer(w.substr(at + arrow.size()))});
  }
  return out;
}

TEST_F(DocsScatter, TrimmedRingsAreTheLibrarys) {
  for (const auto& row : page().rows("trim-rings")) {
    SCOPED_TRACE(row["WINK"]);
    TopologyHost h({{0, 0}, {10, 0}, {5, 0.5}, {5, 5}}, 30);
    ASSERT_EQ(h.build(), 0);
    EXPECT_EQ(h.trim(d::number(row["WINK"])), d::integer(row["IERR"]));
    const palvek_test::Ring r = h.boundary();
    EXPECT_EQ(r.istat, 1);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.sides, ring_of(row["boundary ring"]));
  }
}

// The points of the touching-rings example as the prose lists them: "(7, 3), (−7, −3), …",
// up to the word "inserted".
std::vector<XY> touching_ring_points() {
  std::vector<XY> points;
  std::vector<double> numbers;
  for (const std::string& w : page().words_after("the Y, X of points 1 to 8:")) {
    if (w == "inserted") break;
    std::string n;
    for (char c : w) {
      if (c != '(' && c != ')' && c != ',') n += c;
    }
    numbers.push_back(d::number(n));
    if (numbers.size() == 2) {
      points.push_back({numbers[0], numbers[1]});
      numbers.clear();
    }
  }
  return points;
}

TEST_F(DocsScatter, TouchingRingsAreTheLibrarys) {
  const std::vector<XY> points = touching_ring_points();
  ASSERT_EQ(points.size(), 8u);
  for (const auto& row : page().rows("touching-rings")) {
    SCOPED_TRACE(row["WINK"]);
    TopologyHost h(points, 42);
    ASSERT_EQ(h.build(), 0);
    ASSERT_EQ(h.trim(d::number(row["WINK"])), 0);
    const palvek_test::Ring r = h.boundary();
    EXPECT_EQ(r.istat, 1);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.sides, ring_of(row["boundary ring"]));
  }
}

TEST_F(DocsScatter, TrimmingCodesAreTheLibrarys) {
  EXPECT_EQ(codes("nneiraus-codes", "IERR"), (std::set<int>{sc::kAngleLimitOutside}));
  for (double wink : {99.99, 200.01}) {
    SCOPED_TRACE(wink);
    TopologyHost untrimmed({{0, 0}, {10, 0}, {5, 0.5}, {5, 5}}, 30), h({{0, 0}, {10, 0}, {5, 0.5}, {5, 5}}, 30);
    ASSERT_EQ(untrimmed.build(), 0);
    ASSERT_EQ(h.build(), 0);
    ASSERT_EQ(h.trim(100), 0);
    EXPECT_FALSE(h.same_arrays(untrimmed));
    EXPECT_EQ(h.trim(wink), sc::kAngleLimitOutside);
    EXPECT_TRUE(h.same_arrays(untrimmed)) << "the earlier marks are cleared, nothing removed";
  }
}

TEST_F(DocsScatter, BoundaryWalkStatesAreTheLibrarys) {
  EXPECT_EQ(codes("nneiumri-codes", "IERR"), (std::set<int>{0, sc::kRingOpen}));
  EXPECT_EQ(codes("nneiumri-codes", "ISTAT"), (std::set<int>{-1, 0, 1}));
  TopologyHost h(square_with_centre(), 30);
  ASSERT_EQ(h.build(), 0);
  const palvek_test::Ring r = h.boundary();
  EXPECT_EQ(r.istat, 1);
  EXPECT_EQ(r.ierr, 0);
  ASSERT_FALSE(r.sides.empty());
  EXPECT_EQ(r.last, r.sides.front()) << "the closing call repeats the first side";
  // Each call's ISTAT and IERR are those of the row whose meaning says what the call did.
  const auto expect_row = [](const std::string& phrase, int32_t istat, int32_t ierr) {
    const d::Page::Row row = page().row_with("nneiumri-codes", "meaning", phrase);
    EXPECT_EQ(istat, d::integer(row["ISTAT"])) << phrase;
    EXPECT_EQ(ierr, d::integer(row["IERR"])) << phrase;
  };
  {
    int32_t iedge = -5, ip1 = -5, ip2 = -5, istat = d::integer(page().row_with("nneiumri-codes", "meaning", "start a walk")["ISTAT"]);
    int32_t ierr = h.boundary_step(iedge, ip1, ip2, istat);
    expect_row("a side was returned", istat, ierr);
    for (int calls = 0; istat == 0 && calls < 100; ++calls) ierr = h.boundary_step(iedge, ip1, ip2, istat);
    expect_row("the ring is closed", istat, ierr);
  }
  // An edge number outside 1..NTH ends the walk: ISTAT 1, IERR 1, nothing else written.
  int32_t iedge = 0, ip1 = 7, ip2 = 8, istat = 0;
  EXPECT_EQ(h.boundary_step(iedge, ip1, ip2, istat), sc::kRingOpen);
  expect_row("the ring does not close", istat, sc::kRingOpen);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(iedge, 0);
  EXPECT_EQ(ip1, 7);
  EXPECT_EQ(ip2, 8);
}

TEST_F(DocsScatter, CellWalkEndsAreTheLibrarys) {
  EXPECT_EQ(codes("nneinexs-iend", "IEND"),
            (std::set<int>{sc::kCellSide, sc::kCellClosed, sc::kCellOpen, sc::kCellBroken}));
  TopologyHost h(square_with_centre(), 30);
  ASSERT_EQ(h.build(), 0);
  // Each end found by what its row says: the closed cell of the centre, the open cells of a
  // corner and of a point without edges.
  const auto iend_of = [](const std::string& phrase) { return d::integer(page().row_with("nneinexs-iend", "meaning", phrase)["IEND"]); };
  EXPECT_EQ(h.cell(5).iend, iend_of("the closed cell is complete"));
  EXPECT_EQ(h.cell(1).iend, iend_of("the open cell is complete"));
  EXPECT_EQ(h.cell(9).iend, iend_of("the point has no edge"));
  EXPECT_EQ(h.cell(5).iend, sc::kCellClosed);
  EXPECT_EQ(h.cell(5).sides.size(), 4u);
  EXPECT_EQ(h.cell(1).iend, sc::kCellOpen);
  EXPECT_EQ(h.cell(1).sides.size(), 3u);
  EXPECT_EQ(h.cell(9).iend, sc::kCellOpen) << "a point without edges";
  EXPECT_TRUE(h.cell(9).sides.empty());
  // The cells of a 4 by 4 grid, four points on one circle in every square, close or open as
  // their points lie inside or on the hull.
  std::vector<XY> g;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) g.push_back({static_cast<double>(i), static_cast<double>(j)});
  }
  TopologyHost grid4(g, 80);
  ASSERT_EQ(grid4.build(), 0);
  for (int32_t ip = 1; ip <= 16; ++ip) {
    const bool interior = ip == 6 || ip == 7 || ip == 10 || ip == 11;
    EXPECT_EQ(grid4.cell(ip).iend, interior ? iend_of("the closed cell is complete") : iend_of("the open cell is complete"))
        << ip;
  }
  // A marked structure: a neighbour reached through a removed triangle has no edge with the
  // point.
  TopologyHost flat({{0, 0}, {10, 0}, {5, 0.5}, {5, 5}}, 20);
  ASSERT_EQ(flat.build(), 0);
  ASSERT_EQ(flat.trim(100), 0);
  bool broken = false;
  for (int32_t ip = 1; ip <= 4; ++ip) broken = broken || flat.cell(ip).iend == sc::kCellBroken;
  EXPECT_TRUE(broken);
  EXPECT_EQ(sc::kCellBroken, iend_of("a marked structure"));
}

// --- boundary polygon ---------------------------------------------------------------------------

TEST_F(DocsScatter, PointLocationCodesAreTheLibrarys) {
  EXPECT_EQ(codes("umrpip-ilage", "ILAGE"), (std::set<int>{sc::kOutside, sc::kInside, sc::kOnBoundary}));
  EXPECT_EQ(codes("umrpip-codes", "IERR"), (std::set<int>{sc::kNoVertexOffLine}));
  const double ypol[4] = {0, 0, 10, 10}, xpol[4] = {0, 10, 10, 0};
  // Each row found by its meaning, with a point that lies where the meaning says.
  const std::map<std::string, XY> where = {{"outside", {12, 5}}, {"inside", {5, 5}}, {"on a side or on a vertex", {10, 5}}};
  for (const auto& row : page().rows("umrpip-ilage")) {
    ASSERT_TRUE(where.count(row["meaning"])) << row["meaning"];
    const XY q = where.at(row["meaning"]);
    int32_t npol = 4, ilage = -1, ierr = -1;
    UMRPIP(&q.y, &q.x, ypol, xpol, &npol, &ilage, &ierr);
    EXPECT_EQ(ilage, d::integer(row["ILAGE"]));
    EXPECT_EQ(ierr, 0);
  }
  // No vertex off the horizontal line through the point and the point on none of the sides, and
  // no vertex at all.
  for (int32_t npol : {0, 2}) {
    const double yl[2] = {0, 10}, xl[2] = {5, 5}, y = 12, x = 5;
    int32_t ilage = -1, ierr = -1;
    UMRPIP(&y, &x, yl, xl, &npol, &ilage, &ierr);
    EXPECT_EQ(ierr, sc::kNoVertexOffLine);
    EXPECT_EQ(ilage, sc::kOutside);
  }
}

// Points "(y, x)" separated by blanks, as the page writes rings and points.
std::vector<XY> points_of(const std::string& cell) {
  std::vector<XY> out;
  std::size_t at = 0;
  while ((at = cell.find('(', at)) != std::string::npos) {
    const std::size_t comma = cell.find(',', at), close = cell.find(')', at);
    if (comma == std::string::npos || close == std::string::npos || comma > close)
      throw std::runtime_error("not a point: " + cell.substr(at));
    out.push_back({d::number(d::trim(cell.substr(at + 1, comma - at - 1))),
                   d::number(d::trim(cell.substr(comma + 1, close - comma - 1)))});
    at = close + 1;
  }
  return out;
}

TEST_F(DocsScatter, DegenerateRingsAreTheLibrarys) {
  int rows = 0;
  for (const auto& row : page().rows("umrpip-degenerate")) {
    SCOPED_TRACE(row["ring"] + " " + row["point"]);
    const std::vector<XY> ring = points_of(row["ring"]), point = points_of(row["point"]);
    ASSERT_EQ(point.size(), 1u);
    ASSERT_FALSE(ring.empty());
    std::vector<double> ypol, xpol;
    for (const XY& v : ring) {
      ypol.push_back(v.y);
      xpol.push_back(v.x);
    }
    const int32_t npol = static_cast<int32_t>(ring.size());
    int32_t ilage = -1, ierr = -1;
    UMRPIP(&point[0].y, &point[0].x, ypol.data(), xpol.data(), &npol, &ilage, &ierr);
    EXPECT_EQ(ilage, d::integer(row["ILAGE"]));
    EXPECT_EQ(ierr, d::integer(row["IERR"]));
    // As the dispatch sees it: the ring from UMRPOL of the same points, method 0.
    HostSetup h(ring, std::vector<double>(ring.size(), 1), std::vector<double>(ring.size(), 1));
    h.intpin1(sc::kMethodNone);
    EXPECT_EQ(palvek_test::interp::intppu1(point[0].y, point[0].x).ierr,
              ilage == sc::kOutside ? sc::kOutsideSupport : sc::kInsideSupport);
    ++rows;
  }
  EXPECT_GE(rows, 5);
}

// --- dispatch -----------------------------------------------------------------------------------

const std::vector<XY> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 6}};

TEST_F(DocsScatter, DispatchMethodsAreTheLibrarys) {
  EXPECT_EQ(codes("intp-methods", "IMETH"),
            (std::set<int>{sc::kMethodNone, sc::kNaturalNeighbours, sc::kMultiquadric, sc::kInverseDistance}));
  for (const auto& row : page().rows("intp-methods")) {
    const int32_t imeth = d::integer(row["IMETH"]);
    SCOPED_TRACE(imeth);
    HostSetup h(kSquare, {1, 2, 3, 4, 5}, {0, 0, 0, 0, 0});
    h.intpin1(imeth);
    ASSERT_EQ(h.ierr, 0);
    // The polygon is built exactly where the row says so.
    if (row["built at set-up"].find("boundary polygon") != std::string::npos) {
      h.expect_polygon_built();
    } else {
      h.expect_polygon_untouched();
    }
    // Inside and outside as the row's test says; method 0 gives zeros.
    const auto in = palvek_test::interp::intppu1(5, 5), out = palvek_test::interp::intppu1(20, 5);
    EXPECT_EQ(in.ierr, sc::kInsideSupport);
    EXPECT_EQ(out.ierr, sc::kOutsideSupport);
    if (imeth == sc::kMethodNone) {
      EXPECT_EQ(in.u, 0);
    }
  }
}

TEST_F(DocsScatter, DispatchSetUpCodesAreTheLibrarys) {
  EXPECT_EQ(codes("intp-setup-codes", "IERR"),
            (std::set<int>{0, sc::kTooFewSupportPoints, sc::kTrendFailed, sc::kSingularMatrix, sc::kEdgeArraysFull}));
  // Each case found in the table by its condition, as the row must say it.
  struct Case {
    const char* condition;
    std::vector<XY> points;
    int32_t imeth, nthmax, ierr;
  };
  const std::vector<Case> cases = {
      {"multiquadric: fewer than three support points", {{0, 0}, {10, 0}}, 2, 0, sc::kTooFewSupportPoints},
      {"fewer than three edges (three points on one line)", {{0, 0}, {5, 0}, {10, 0}}, 1, 0, sc::kTooFewSupportPoints},
      {"fewer than three points remain after the near-duplicates", {{0, 0}, {0.0005, 0}, {0, 0.0005}, {10, 10}}, 1, 0,
       sc::kTooFewSupportPoints},
      {"the trend plane cannot be fitted (all support points on one line)", {{0, 0}, {5, 0}, {10, 0}, {20, 0}}, 2, 0,
       sc::kTrendFailed},
      {"the distance matrix is singular (two support points coincide)", {{0, 0}, {0, 0}, {10, 0}, {0, 10}}, 2, 0,
       sc::kSingularMatrix},
      {"the edge arrays are full", kSquare, 1, 4, sc::kEdgeArraysFull},
  };
  d::CodeRows t(page(), "intp-setup-codes");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    HostSetup h(c.points, std::vector<double>(c.points.size(), 7), std::vector<double>(c.points.size(), 7), c.nthmax);
    h.intpin1(c.imeth);
    EXPECT_EQ(h.ierr, c.ierr);
    t.says(t.provoked(c.condition, h.ierr), "method in force afterwards", "0, with the polygon");
    // "method in force afterwards: 0, with the polygon": zeros, and the polygon built.
    h.expect_polygon_built();
    EXPECT_EQ(palvek_test::interp::intppu1(c.points[0].y, c.points[0].x).u, 0);
  }
  for (const int32_t imeth : {sc::kMethodNone, sc::kNaturalNeighbours, sc::kMultiquadric, sc::kInverseDistance}) {
    SCOPED_TRACE(imeth);
    HostSetup h(kSquare, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5});
    h.intpin1(imeth);
    t.says(t.provoked("success", h.ierr), "method in force afterwards", "the method asked for");
    EXPECT_NEAR(palvek_test::interp::intppu1(0, 0).u, imeth == sc::kMethodNone ? 0.0 : 1.0, 1e-6);
  }
  t.expect_complete();
}

TEST_F(DocsScatter, DispatchStatusesAreTheLibrarys) {
  EXPECT_EQ(codes("intp-status", "IERR"), (std::set<int>{sc::kInsideSupport, sc::kOutsideSupport, sc::kNoStructure}));
  // Status 3 cannot come from a point call: a structure of fewer than three edges is refused at
  // the set-up, also when the host passes one (IFLAG 1).
  HostSetup h(kSquare, {1, 2, 3, 4, 5}, {0, 0, 0, 0, 0});
  h.nth = 2;
  h.intpin1(sc::kNaturalNeighbours, 2, 1);
  EXPECT_EQ(h.ierr, sc::kTooFewSupportPoints);
  EXPECT_EQ(palvek_test::interp::intppu1(5, 5).ierr, sc::kInsideSupport);
  const auto status_of = [](const std::string& phrase) { return d::integer(page().row_with("intp-status", "meaning", phrase)["IERR"]); };
  EXPECT_EQ(palvek_test::interp::intppu1(5, 5).ierr, status_of("lies inside the support area"));
  // Natural neighbours outside the hull: the fallback value with status 1.
  HostSetup nn(kSquare, {1, 2, 3, 4, 5}, {0, 0, 0, 0, 0});
  nn.intpin1(sc::kNaturalNeighbours);
  ASSERT_EQ(nn.ierr, 0);
  const auto out = palvek_test::interp::intppu1(20, 5);
  EXPECT_EQ(out.ierr, sc::kOutsideSupport);
  EXPECT_EQ(out.ierr, status_of("lies outside the support area"));
  EXPECT_NE(out.u, palvek_test::interp::kMark);
}

// --- residual distribution -----------------------------------------------------------------------

constexpr int32_t kSystem = 5;  // Gauss-Krueger on Bessel, defined here

TEST_F(DocsScatter, ResidualDistributionCodesAreTheLibrarys) {
  EXPECT_EQ(codes("rklpun-codes", "IERR"),
            (std::set<int>{sc::kInsideSupport, sc::kOutsideSupport, sc::kConversionFailed,
                           sc::kOutsideSupport + sc::kConversionFailed}));
  palvek_test::tmerc::define_system(kSystem, 1, 1);
  // A pure translation by (100, -50) solved from four identical points, no corrections.
  const std::vector<XY> source = {{3500000, 5800000}, {3510000, 5800000}, {3500000, 5810000}, {3510000, 5810000}};
  int32_t similarity = 4, none = 0, kpi[6] = {0}, kps[6] = {0}, fg = 0, ising = 0, ierr = -1;
  double wpk[6] = {0}, dpk[6], fpk[6], wpz[6], vtpv, s0, p = 1;
  TR2INI(&similarity, &none, kpi, kps, wpk, &ierr);
  for (const XY& s : source) {
    const double ty = s.y + 100, tx = s.x - 50;
    TR2AVA(&s.y, &s.x, &ty, &tx, &p, &p, &ierr);
  }
  TR2LOE(kps, dpk, wpk, fpk, wpz, &vtpv, &s0, &fg, &ierr, &ising);
  ASSERT_EQ(ierr, 0);

  // Each code: the setting and the point that provoke it. An input point far outside the
  // window of the input system (IGK 1) gives no coordinates; an output zone far from the point
  // (IMER 1) fails the last conversion.
  struct Case {
    palvek_test::interp::Systems systems;
    XY point;
  };
  const palvek_test::interp::Systems direct{0, kSystem, kSystem, 3, 0, kSystem, 0};
  const palvek_test::interp::Systems reprojected{1, kSystem, kSystem, 3, 0, kSystem, 0};
  const palvek_test::interp::Systems far_zone{0, kSystem, kSystem, 3, 1, kSystem, 120};
  // Each case found in the table by what it brings about, as the row's meaning must say it.
  const std::map<std::string, Case> provoke = {
      {"inside the support area, converted", {direct, {3505000, 5805000}}},
      {"outside the support area, converted", {direct, {3520000, 5805000}}},
      {"inside (or not interpolated), a conversion failed", {reprojected, {3505000, 95805000}}},
      {"outside, a conversion failed", {far_zone, {3520000, 5805000}}},
  };
  d::CodeRows t(page(), "rklpun-codes", "meaning");
  for (const auto& [meaning, c] : provoke) {
    SCOPED_TRACE(meaning);
    HostSetup h(source, {0, 0, 0, 0}, {0, 0, 0, 0});
    h.rklini(c.systems, sc::kInverseDistance);
    ASSERT_EQ(h.ierr, 0);
    const auto o = palvek_test::interp::rklpun(c.point.y, c.point.x);
    const d::Page::Row row = t.provoked(meaning, o.ierr);
    if (row.cells.empty()) continue;
    const XY& point = c.point;
    EXPECT_EQ(o.untouched(), row["`YOUT`, `XOUT`"] == "unchanged");
    if (!o.untouched()) {
      EXPECT_NEAR(o.y, point.y + 100, 1e-6);
      EXPECT_NEAR(o.x, point.x - 50, 1e-6);
    }
    const auto c = palvek_test::interp::rklexp();
    const std::string counted = row["counted in"];
    EXPECT_EQ(c.nout, counted.find("NOUT") != std::string::npos ? 1 : 0);
    EXPECT_EQ(c.nerr, counted.find("NERR") != std::string::npos ? 1 : 0);
    const auto again = palvek_test::interp::rklexp();
    EXPECT_EQ(again.nout, d::integer_after(page(), "a second call in a row returns "));
    EXPECT_EQ(again.nerr, 0);
  }
  t.expect_complete();
}

}  // namespace
