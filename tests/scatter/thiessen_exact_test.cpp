// The bisector kernel against exact arithmetic: every kernel call that the builds (NATNAEIN,
// NATNPEIN, NNEIPEIN) and the natural-neighbour evaluations make, on layouts that put points
// nearly or exactly on one circle, is judged by CGAL's exact predicates: the side of the
// edge's line, and whether the point lies inside, on or outside the circles of the edge's two
// ends (their third points taken from an exact Delaunay triangulation of the points in the
// structure at the time of the call). The case the kernel returned must be the one these give
// under the tie rule: on the circle of the nearer end reaches the edge, on the circle of the
// farther end does not swallow it.
//
// The builds' calls are seen through the insertion's compile-time hook: the test instantiates
// the library's own insertion templates with a generation that records every call, and checks
// that the arrays come out bit for bit as the exported routines leave them, so the recorded
// calls are theirs. The evaluations' calls are replayed: the evaluation calls the kernel once
// per edge with the query point, the ends' circles taken from the vertices met or looked up
// among the edges, as done here.
#ifdef PALVEK_TEST_CGAL

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "palvek.h"
#include "scatter/thiessen.h"
#include "support/natural_neighbour.h"
#include "support/support_layouts.h"

namespace {

namespace sc = palvek::scatter;
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_with_info_2<int32_t, K>;
using Tds = CGAL::Triangulation_data_structure_2<Vb>;
using Delaunay = CGAL::Delaunay_triangulation_2<K, Tds>;
using P2 = K::Point_2;
using palvek_test::Sequence;
using palvek_test::XY;

// ---- recording the builds' kernel calls ------------------------------------------------------

std::vector<sc::KernelCall>* g_calls = nullptr;

struct Recorded1 : sc::Generation1 {
  static void observe(const sc::KernelCall& k) { g_calls->push_back(k); }
};
struct Recorded2 : sc::Generation2 {
  static void observe(const sc::KernelCall& k) { g_calls->push_back(k); }
};

// Host arrays of both generations.
struct Arrays {
  explicit Arrays(int32_t nthmax)
      : nthmax(nthmax), kti(nthmax), ktj(nthmax), ktl(nthmax), ktr(nthmax), sth(nthmax), ath(nthmax), bth(nthmax) {}
  int32_t nthmax, nth = 0;
  std::vector<int32_t> kti, ktj, ktl, ktr;
  std::vector<double> sth, ath, bth;
  bool operator==(const Arrays&) const = default;

  template <class Gen>
  sc::EdgeList<Gen> list() {
    return {nthmax, nth, kti, ktj, sth, ath, bth, {}};
  }
  sc::EdgeList<Recorded2> list2() { return {nthmax, nth, kti, ktj, sth, ath, bth, {ktl, ktr}}; }
};

enum class Routine { kNatnaein, kNatnpein, kNneipein };

// The structure that a routine builds from all points in number order, through the exported
// routine (exported) and through the library's templates with the recording generation.
struct Built {
  Arrays exported, recorded;
  std::vector<sc::KernelCall> calls;
  int32_t ierr = 0;
  int32_t ndup = 0;  // NATNAEIN's near-duplicates
};

Built build(Routine r, const std::vector<double>& yst, const std::vector<double>& xst) {
  const auto n = static_cast<int32_t>(yst.size());
  int32_t nthmax = n * (n - 1) / 2 + 10;  // points on one circle keep all their zero-length edges
  Built b{Arrays(nthmax), Arrays(nthmax), {}, 0};
  std::vector<int32_t> kst(n + 1);
  g_calls = &b.calls;
  Arrays& e = b.exported;
  if (r == Routine::kNatnaein) {
    NATNAEIN(&n, yst.data(), xst.data(), kst.data(), &nthmax, &e.nth, e.kti.data(), e.ktj.data(), e.sth.data(),
             e.ath.data(), e.bth.data(), &b.ierr, &b.ndup);
    auto list = b.recorded.list<Recorded1>();
    sc::build_structure<Recorded1>(n, yst, xst, kst, list);
  } else {
    for (int32_t ip = 1; ip <= n && b.ierr == 0; ++ip) {
      int32_t idup = 0;
      if (r == Routine::kNatnpein) {
        NATNPEIN(&ip, yst.data(), xst.data(), kst.data(), &nthmax, &e.nth, e.kti.data(), e.ktj.data(), e.sth.data(),
                 e.ath.data(), e.bth.data(), &b.ierr, &idup);
        auto list = b.recorded.list<Recorded1>();
        sc::insert_point<Recorded1>(ip, yst, xst, kst, list, true);
      } else {
        NNEIPEIN(&ip, yst.data(), xst.data(), kst.data(), &nthmax, &e.nth, e.kti.data(), e.ktj.data(), e.ktl.data(),
                 e.ktr.data(), e.sth.data(), e.ath.data(), e.bth.data(), &b.ierr, &idup);
        auto list = b.recorded.list2();
        sc::insert_point<Recorded2>(ip, yst, xst, kst, list, true);
      }
    }
  }
  g_calls = nullptr;
  return b;
}

// ---- the exact judge -------------------------------------------------------------------------

// The points in the structure at the time of a call, in an exact Delaunay triangulation; the
// third point of an edge's end is read from it.
class Judge {
 public:
  Judge(const std::vector<double>& yst, const std::vector<double>& xst) : yst_(yst), xst_(xst) {}

  P2 at(int32_t k) const { return {yst_[k - 1], xst_[k - 1]}; }

  void add(int32_t k) {
    if (handle_.count(k)) return;
    const auto v = dt_.insert(at(k));
    v->info() = k;
    handle_[k] = v;
  }

  // The case the exact predicates give for point p and the edge i-j of the triangulation's
  // diagram (-100 where p coincides with a point: not judged).
  int32_t expected(int32_t i, int32_t j, const P2& p) const {
    const P2 pi = at(i), pj = at(j);
    if (p == pi || p == pj) return -100;
    const CGAL::Orientation o = CGAL::orientation(pi, pj, p);
    if (o == CGAL::COLLINEAR) {
      if (CGAL::collinear_are_ordered_along_line(pi, p, pj)) return sc::kOnSegment;
      return CGAL::collinear_are_ordered_along_line(p, pi, pj) ? sc::kBeyondI : sc::kBeyondJ;
    }
    const bool right = o == CGAL::RIGHT_TURN;
    // Inside (+1), on (0) or outside (-1) the circle of the end on the given side.
    const auto circle = [&](bool upper) {
      const int32_t r = third(i, j, upper);
      if (r == 0) return upper == right ? 1 : -1;  // unbounded: the half-plane of its side
      const CGAL::Oriented_side s =
          upper ? CGAL::side_of_oriented_circle(pj, pi, at(r), p) : CGAL::side_of_oriented_circle(pi, pj, at(r), p);
      return s == CGAL::ON_POSITIVE_SIDE ? 1 : s == CGAL::ON_ORIENTED_BOUNDARY ? 0 : -1;
    };
    if (circle(right) < 0) return sc::kUnchanged;
    if (circle(!right) > 0) return right ? sc::kSwallowRight : sc::kSwallowLeft;
    return right ? sc::kCutUpper : sc::kCutLower;
  }

 private:
  // The third point of the upper end (to the right of i -> j) or the lower (to its left): the
  // point on that side whose circle with i and j holds no other point; 0 when the side is
  // empty.
  int32_t third(int32_t i, int32_t j, bool upper) const {
    const P2 pi = at(i), pj = at(j);
    const CGAL::Orientation side = upper ? CGAL::RIGHT_TURN : CGAL::LEFT_TURN;
    Delaunay::Face_handle f;
    int idx = 0;
    if (dt_.dimension() == 2 && dt_.is_edge(handle_.at(i), handle_.at(j), f, idx)) {
      for (const auto& [face, k] : {std::pair{f, idx}, std::pair{f->neighbor(idx), f->neighbor(idx)->index(f)}}) {
        const auto v = face->vertex(k);
        if (!dt_.is_infinite(v) && CGAL::orientation(pi, pj, v->point()) == side) return v->info();
      }
      return 0;
    }
    // Not an edge of the triangulation (it took the other diagonal of points on one circle),
    // or all points on one line: the least circle among all points.
    int32_t best = 0;
    for (const auto& [k, v] : handle_) {
      if (k == i || k == j || CGAL::orientation(pi, pj, v->point()) != side) continue;
      const bool inside =
          best != 0 && (upper ? CGAL::side_of_oriented_circle(pj, pi, at(best), v->point())
                              : CGAL::side_of_oriented_circle(pi, pj, at(best), v->point())) == CGAL::ON_POSITIVE_SIDE;
      if (best == 0 || inside) best = k;
    }
    return best;
  }

  const std::vector<double>& yst_;
  const std::vector<double>& xst_;
  Delaunay dt_;
  std::map<int32_t, Delaunay::Vertex_handle> handle_;
};

// Judged calls: how many, how many disagree (with the first few described), how many were
// ties (the point on an end's circle).
struct Tally {
  long calls = 0, ties = 0, disagreements = 0;
  std::string first;
  void judge(const Judge& judge, const sc::KernelCall& k, const P2& p, const std::string& what) {
    if (k.c.KCASE == sc::kAtPointI || k.c.KCASE == sc::kAtPointJ) {
      // The coincidence boxes are a tolerance (1e-6 across and along the edge), not a
      // predicate: only held to their size.
      const P2 q = judge.at(k.c.KCASE == sc::kAtPointI ? k.i : k.j);
      if (CGAL::squared_distance(p, q) < 2.0000001e-12) return;
    }
    const int32_t want = judge.expected(k.i, k.j, p);
    if (want == -100) return;
    ++calls;
    if ((k.c.KCASE == sc::kCutUpper || k.c.KCASE == sc::kCutLower) && (k.c.TP == k.ath || k.c.TP == k.bth)) ++ties;
    if (k.c.KCASE == want) return;
    if (++disagreements <= 3) {
      std::ostringstream o;
      o.precision(17);
      o << what << ": edge " << k.i << "-" << k.j << " (S " << k.s << ", ends " << k.bth << " .. " << k.ath
        << "), point (" << p.x() << ", " << p.y() << "): case " << k.c.KCASE << ", exact " << want << "\n";
      first += o.str();
    }
  }
};

// The builds' recorded calls judged in order: the structure at a call holds the points named
// by the edges so far and the points inserted before.
void judge_build(const Built& b, const std::vector<double>& yst, const std::vector<double>& xst, const char* what,
                 Tally& t) {
  Judge judge(yst, xst);
  int32_t inserting = 0;
  for (const sc::KernelCall& k : b.calls) {
    if (k.p != inserting) {
      if (inserting != 0) judge.add(inserting);
      inserting = k.p;
    }
    judge.add(k.i);
    judge.add(k.j);
    t.judge(judge, k, judge.at(k.p), what);
  }
}

// The evaluation's calls for query q on a generation-1 structure, judged.
void judge_queries(const Arrays& a, const std::vector<double>& yst, const std::vector<double>& xst,
                   const std::vector<XY>& queries, Tally& t) {
  Judge judge(yst, xst);
  for (int32_t k = 0; k < a.nth; ++k) {
    judge.add(a.kti[k]);
    judge.add(a.ktj[k]);
  }
  const auto n = static_cast<std::size_t>(a.nth);
  const std::span<const int32_t> kti(a.kti.data(), n), ktj(a.ktj.data(), n);
  for (const XY& q : queries) {
    const sc::Point p{q.y, q.x};
    sc::ThiessenVertices vertices(yst, xst, p, 0);
    for (int32_t k = 1; k <= a.nth; ++k) {
      sc::KernelCall call{a.kti[k - 1], a.ktj[k - 1], 0, a.sth[k - 1], a.ath[k - 1], a.bth[k - 1], {}};
      const auto ends = [&](bool upper) { return vertices.position(kti, ktj, {}, true, call.i, call.j, upper); };
      sc::NATNSCHN<sc::Generation1>(sc::support_point(yst, xst, call.i), sc::support_point(yst, xst, call.j), p,
                                    call.s, call.ath, call.bth, call.c, ends);
      t.judge(judge, call, P2(p.x, p.y), "query");
    }
  }
}

// ---- layouts ---------------------------------------------------------------------------------

struct Case {
  std::string name;
  std::vector<XY> points;
  std::vector<XY> queries;
  bool micro = false;  // partners closer than the build's near-duplicate filter: no NATNAEIN
};

// The points in the given order, reversed, and shuffled.
std::vector<Case> in_three_orders(const Case& c, uint64_t seed) {
  Case reversed = c, shuffled = c;
  reversed.name += ", reversed";
  std::reverse(reversed.points.begin(), reversed.points.end());
  shuffled.name += ", shuffled";
  Sequence r(seed);
  for (std::size_t k = shuffled.points.size(); k > 1; --k) {
    std::swap(shuffled.points[k - 1], shuffled.points[static_cast<std::size_t>(r.next() * static_cast<double>(k))]);
  }
  return {c, reversed, shuffled};
}

const double kOffsets[] = {0.0, 567890.12, 3.5e6};

// Scattered points at spacing h, and partners at distance d from some of them, inserted after
// all the others.
std::vector<Case> close_partners() {
  std::vector<Case> all;
  uint64_t seed = 1;
  for (double o : kOffsets) {
    for (double h : {1.0, 100.0, 1e4, 1e7}) {
      for (double d : {2e-6, 3e-5, 1.1e-3, 2.5e-3, 5e-3}) {
        Sequence r(++seed);
        Case c;
        std::ostringstream name;
        name << "partners " << d << " apart, spacing " << h << ", origin " << o;
        c.name = name.str();
        c.micro = d < 1e-3;
        for (int k = 0; k < 14; ++k) c.points.push_back({o + 4 * h * r.next(), o + 4 * h * r.next()});
        for (int k = 0; k < 6; ++k) {
          const XY b = c.points[static_cast<std::size_t>(k)];
          const double a = 6.283185307179586 * r.next();
          c.points.push_back({b.y + d * std::cos(a), b.x + d * std::sin(a)});
          c.queries.push_back({b.y - d * std::cos(a + 0.3), b.x - d * std::sin(a + 0.3)});
        }
        for (int k = 0; k < 10; ++k) c.queries.push_back({o + h * (1 + 2 * r.next()), o + h * (1 + 2 * r.next())});
        for (const Case& v : in_three_orders(c, seed)) all.push_back(v);
      }
    }
  }
  // The five points near 3.5e6 with a pair 2 mm apart, and their query as a sixth point.
  const Case five{"five points with a pair 2 mm apart near 3.5e6, and their query",
                  {{3547459.3805685565, 3526993.9504159479},
                   {3567311.9847341874, 3536122.8262987356},
                   {3563523.1198113738, 3508945.3186202729},
                   {3547459.380103129, 3526993.952435948},
                   {3599892.0326700867, 3560870.4119036328},
                   {3566606.1529151276, 3522012.5989545765}},
                  {{3566606.1529151276, 3522012.5989545765}, {3560000.0, 3530000.0}, {3550000.0, 3528000.0}}};
  for (const Case& v : in_three_orders(five, ++seed)) all.push_back(v);
  return all;
}

// Random points of a raster of step g in a box of side b; queries on the half raster.
std::vector<Case> rasters() {
  std::vector<Case> all;
  uint64_t seed = 100;
  for (double o : kOffsets) {
    for (double g : {0.01, 0.001}) {
      for (double b : {0.1, 1.0, 10.0, 100.0}) {
        Sequence r(++seed);
        Case c;
        std::ostringstream name;
        name << "raster " << g << " in a box of " << b << ", origin " << o;
        c.name = name.str();
        const double cells = std::round(b / g);
        std::vector<std::pair<double, double>> taken;
        while (c.points.size() < 24) {
          const double u = std::floor(r.next() * (cells + 1)), v = std::floor(r.next() * (cells + 1));
          if (std::find(taken.begin(), taken.end(), std::pair{u, v}) != taken.end()) continue;
          taken.push_back({u, v});
          c.points.push_back({o + u * g, o + v * g});
        }
        for (int k = 0; k < 24; ++k) {
          const double u = std::floor(r.next() * cells) + 0.5, v = std::floor(r.next() * cells) + 0.5;
          c.queries.push_back({o + u * g, o + v * g});
        }
        for (const Case& v : in_three_orders(c, seed)) all.push_back(v);
      }
    }
  }
  // Queries whose region passes exactly (or within rounding) through a Thiessen vertex: on the
  // circle through three integer points; in the middle of a 1 cm raster's points; on the circle
  // of a rectangle of integer points.
  const Case ties[] = {
      {"query on the circle of three integer points", {{0, 0}, {16, 63}, {52, -39}, {0, 65}}, {{30, 12.5}}},
      {"query amid points of a 1 cm raster",
       {{500000.12, 5500000.09}, {500000.13, 5500000.08}, {500000.11, 5500000.07}, {500000.13, 5500000.09}},
       {{500000.12, 5500000.08}}},
      {"query on the circle of a rectangle", {{5, 4}, {5, 6}, {2, 6}, {4, 6}, {4, 4}, {3, 4}}, {{3.5, 4.5}}},
  };
  for (const Case& c : ties) {
    for (const Case& v : in_three_orders(c, ++seed)) all.push_back(v);
  }
  return all;
}

// Integer points on a circle of radius R (65, 325, 5525: many such points) with its centre;
// queries at the circle's points not taken, on the circle's half radius, and at half-integer
// points inside.
std::vector<Case> circles() {
  std::vector<Case> all;
  uint64_t seed = 200;
  for (double o : kOffsets) {
    for (long R : {65L, 325L, 5525L}) {
      std::vector<std::pair<long, long>> on;
      for (long x = -R; x <= R; ++x) {
        const long y = std::lround(std::sqrt(static_cast<double>(R * R - x * x)));
        if (x * x + y * y != R * R) continue;
        on.push_back({x, y});
        if (y != 0) on.push_back({x, -y});
      }
      Sequence r(++seed);
      for (std::size_t k = on.size(); k > 1; --k) {
        std::swap(on[k - 1], on[static_cast<std::size_t>(r.next() * static_cast<double>(k))]);
      }
      Case c;
      std::ostringstream name;
      name << on.size() << " integer points on the circle of radius " << R << ", origin " << o;
      c.name = name.str();
      c.points.push_back({o, o});
      for (std::size_t k = 0; k < on.size(); ++k) {
        const XY p{o + static_cast<double>(on[k].first), o + static_cast<double>(on[k].second)};
        if (c.points.size() < 24) {
          c.points.push_back(p);
        } else if (c.queries.size() < 8) {
          c.queries.push_back(p);
        }
      }
      for (int k = 0; k < 16; ++k) {
        const double x = std::floor((2 * r.next() - 1) * 0.7 * static_cast<double>(R)) + 0.5;
        const double y = std::floor((2 * r.next() - 1) * 0.7 * static_cast<double>(R)) + 0.5;
        c.queries.push_back({o + x, o + y});
        c.queries.push_back({o + static_cast<double>(on[static_cast<std::size_t>(k)].first) / 2,
                             o + static_cast<double>(on[static_cast<std::size_t>(k)].second) / 2});
      }
      for (const Case& v : in_three_orders(c, seed)) all.push_back(v);
    }
  }
  return all;
}

// The rotated square and triangular lattices, the polar rings and the points on one circle of
// the layout table.
std::vector<Case> lattices() {
  std::vector<Case> all;
  uint64_t seed = 300;
  for (double o : kOffsets) {
    for (bool triangular : {false, true}) {
      for (double h : {0.1, 25.0}) {
        for (double deg : {17.0, 45.0}) {
          const palvek_test::Layout l = palvek_test::lattice(triangular, o, h, deg, 12);
          for (const Case& v : in_three_orders({l.name, l.points, l.inside, false}, ++seed)) all.push_back(v);
        }
      }
    }
    for (int n : {12, 36}) {
      for (const palvek_test::Layout& l : {palvek_test::rings(n, o, 12), palvek_test::circle(n, o, 12)}) {
        for (const Case& v : in_three_orders({l.name, l.points, l.inside, false}, ++seed)) all.push_back(v);
      }
    }
  }
  return all;
}

// Every bounded end that the structure with topology stores against the exact centre of its
// circle (the edge's points and the end's third point, in rational arithmetic): the kernel's
// filter assumes |t - exact| <= 2^-39 (|t| + STH) + EPS2 for the exact centre; against STH
// times the exact ratio t/S, as here, that bound less the rounding of STH itself (below 3
// units of 2^-53 of it, times |t|/STH). Returns the largest error seen relative to |t| + STH.
double check_stored_ends(const Arrays& a, const std::vector<double>& yst, const std::vector<double>& xst) {
  double worst = 0;
  const auto at = [&](int32_t k) { return std::pair<mpq_class, mpq_class>(yst[k - 1], xst[k - 1]); };
  for (int32_t k = 0; k < a.nth; ++k) {
    for (const bool upper : {true, false}) {
      const int32_t q = upper ? a.ktr[k] : a.ktl[k];
      if (q <= 0) continue;
      const double t = upper ? a.ath[k] : a.bth[k], s = a.sth[k];
      const auto [ix, iy] = at(a.kti[k]);
      const auto [jx, jy] = at(a.ktj[k]);
      const auto [qx, qy] = at(q);
      const mpq_class dot = (qx - ix) * (qx - jx) + (qy - iy) * (qy - jy);
      const mpq_class o = (ix - qx) * (jy - qy) - (iy - qy) * (jx - qx);
      const mpq_class err = abs(mpq_class(t) - mpq_class(s) * dot / (-2 * o));
      const double scale = std::fabs(t) + s;
      EXPECT_LE(err.get_d(), (0x1p-39 - 0x1p-50) * scale + sc::Generation2::EPS2) << "edge " << a.kti[k] << "-" << a.ktj[k];
      worst = std::max(worst, err.get_d() / scale);
    }
  }
  return worst;
}

double g_worst_end = 0;  // the largest relative error of a stored end, over a family

void judge_case(const Case& c, Tally& t) {
  SCOPED_TRACE(c.name);
  std::vector<double> yst, xst;
  for (const XY& p : c.points) {
    yst.push_back(p.y);
    xst.push_back(p.x);
  }
  std::vector<sc::KernelCall> built_all;  // NATNAEIN's calls, where it skipped no point
  bool skipped = c.micro;
  for (Routine r : {Routine::kNatnaein, Routine::kNatnpein, Routine::kNneipein}) {
    if (r == Routine::kNatnaein && c.micro) continue;
    const Built b = build(r, yst, xst);
    const char* what = r == Routine::kNatnaein ? "NATNAEIN" : r == Routine::kNatnpein ? "NATNPEIN" : "NNEIPEIN";
    ASSERT_EQ(b.ierr, 0) << what;
    EXPECT_TRUE(b.exported == b.recorded) << what << ": the recorded build differs from the exported routine's";
    if (r == Routine::kNatnaein) skipped = b.ndup > 0;
    if (r == Routine::kNatnpein && !skipped) {
      // Nothing skipped: NATNAEIN inserted the same points in the same order, so these are its
      // calls, judged already (and so are the evaluations on the same list).
      const auto same = [](const sc::KernelCall& x, const sc::KernelCall& y) {
        const bool tp = x.c.KCASE >= sc::kUnchanged && x.c.KCASE <= sc::kSwallowLeft;  // cases that set TP
        return x.i == y.i && x.j == y.j && x.p == y.p && x.s == y.s && x.ath == y.ath && x.bth == y.bth &&
               x.c.KCASE == y.c.KCASE && (!tp || x.c.TP == y.c.TP);
      };
      EXPECT_TRUE(std::equal(b.calls.begin(), b.calls.end(), built_all.begin(), built_all.end(), same));
      continue;
    }
    judge_build(b, yst, xst, what, t);
    if (r == Routine::kNatnaein) built_all = b.calls;
    if (r == Routine::kNneipein) g_worst_end = std::max(g_worst_end, check_stored_ends(b.exported, yst, xst));
    if (r != Routine::kNneipein) judge_queries(b.exported, yst, xst, c.queries, t);
  }
}

void judge_family(const std::vector<Case>& cases) {
  Tally t;
  for (const Case& c : cases) {
    const long before = t.disagreements;
    judge_case(c, t);
    EXPECT_EQ(t.disagreements, before) << c.name << "\n" << t.first;
    t.first.clear();
  }
  EXPECT_GT(t.calls, 0);
  std::printf("%zu layouts, %ld kernel calls judged, %ld cut at an end, %ld disagreements; stored ends within %.2g "
              "(|t| + STH) of the exact centres\n",
              cases.size(), t.calls, t.ties, t.disagreements, g_worst_end);
  g_worst_end = 0;
}

TEST(NatnKernelExact, ClosePartnersInsertedAfterTheirNeighbours) { judge_family(close_partners()); }
TEST(NatnKernelExact, RasterPointsAndQueriesThroughThiessenVertices) { judge_family(rasters()); }
TEST(NatnKernelExact, IntegerPointsOnCirclesWithTheirCentre) { judge_family(circles()); }
TEST(NatnKernelExact, RotatedLatticesRingsAndCircles) { judge_family(lattices()); }

}  // namespace

#endif  // PALVEK_TEST_CGAL
