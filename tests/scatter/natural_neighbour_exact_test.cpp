// Natural-neighbour values against exact arithmetic. The judge computes the Sibson value of
// the data (the doubles taken as exact rationals) by clipping the query's cell and its overlap
// with every neighbour's cell in GMP rationals, and decides exactly whether the query lies
// strictly inside the convex hull. Every query strictly inside must give IERR 0 and the exact
// value within 1e-9 of the data's range, for linear, quadratic and rough data (values at random,
// as unlike their neighbours' as data can be), on layouts full of
// ties: close partners inserted after their neighbours, random points on centimetre and
// millimetre rasters with queries on the half raster, integer points on circles with their
// centre and queries on the circles through three of them, and the lattices, rings and circles
// of the layout table. Where a query has many neighbours (a point near the centre of a circle of
// 180 points) the brute force takes too long; there CGAL's Sibson coordinates with exact
// constructions judge instead, and both judges are held to each other on smaller layouts.
#ifdef PALVEK_TEST_CGAL

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/natural_neighbor_coordinates_2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/exact_plane.h"
#include "support/natural_neighbour.h"
#include "support/support_layouts.h"

namespace {

namespace ex = palvek_test::exact;
using palvek_test::HostStructure;
using palvek_test::Layout;
using palvek_test::Sequence;
using palvek_test::XY;

// Linear and quadratic data in the layout's local coordinates (computed in doubles; the judge
// takes the doubles as they are).
double linear(const Layout& l, XY p) { return palvek_test::linear_value(l, p); }
double quadratic(const Layout& l, XY p) {
  const double a = (p.y - l.origin.y) / l.extent, b = (p.x - l.origin.x) / l.extent;
  return 1 + a * a - 2 * a * b + 0.5 * b;
}

double range(const std::vector<double>& u) {
  const auto [lo, hi] = std::minmax_element(u.begin(), u.end());
  return *hi - *lo;
}

// What a family found: layouts, queries judged, and the largest differences from the exact
// value in units of the data's range.
struct Tally {
  int layouts = 0, queries = 0;
  double worst_linear = 0, worst_quadratic = 0, worst_rough = 0;
};

// Data with no smoothness at all: values in [-1, 1] from a fixed sequence, one per point.
std::vector<double> rough(std::size_t n) {
  Sequence r(n * 7919 + 17);
  std::vector<double> v;
  for (std::size_t k = 0; k < n; ++k) v.push_back(2 * r.next() - 1);
  return v;
}

// CGAL's Delaunay triangulation with exact constructions: Sibson values in exact rationals.
using EK = CGAL::Exact_predicates_exact_constructions_kernel;
using EDelaunay = CGAL::Delaunay_triangulation_2<
    EK, CGAL::Triangulation_data_structure_2<CGAL::Triangulation_vertex_base_with_info_2<std::size_t, EK>>>;

class CgalJudge {
 public:
  explicit CgalJudge(const std::vector<XY>& points) {
    std::vector<std::pair<EK::Point_2, std::size_t>> v;
    for (std::size_t k = 0; k < points.size(); ++k) v.push_back({{points[k].y, points[k].x}, k});
    dt_.insert(v.begin(), v.end());
  }
  // The Sibson values of u and w at q, exactly, then rounded.
  std::pair<double, double> values(const std::vector<double>& u, const std::vector<double>& w, XY q) const {
    std::vector<std::pair<EDelaunay::Vertex_handle, EK::FT>> coords;
    const auto result =
        CGAL::natural_neighbor_coordinates_2(dt_, EK::Point_2(q.y, q.x), std::back_inserter(coords),
                                             [](const std::pair<EDelaunay::Vertex_handle, EK::FT>& c) { return c; });
    EXPECT_TRUE(result.third);
    EK::FT su = 0, sw = 0;
    for (const auto& [v, a] : coords) {
      su += a * EK::FT(u[v->info()]);
      sw += a * EK::FT(w[v->info()]);
    }
    return {CGAL::to_double(CGAL::exact(su / result.second)), CGAL::to_double(CGAL::exact(sw / result.second))};
  }

 private:
  EDelaunay dt_;
};

enum class Judge { kBruteForce, kCgal, kBoth };

// Builds the layout with NATNAEIN (the points in the given order) and judges every query that
// lies strictly inside the hull.
// How the structure is built: NATNAEIN over all points, or NATNPEIN point by point (no
// near-duplicate filter: partners micrometres apart stay).
enum class Build { kAll, kOneByOne };

void judge(const Layout& l, Tally& t, Judge by = Judge::kBruteForce, Build how = Build::kAll) {
  SCOPED_TRACE(l.name);
  const auto n = static_cast<int32_t>(l.points.size());
  HostStructure h(l.points, n * (n - 1) / 2 + 10);
  if (how == Build::kAll) {
    int32_t ndup = -1;
    ASSERT_EQ(h.build(&ndup), 0);
    ASSERT_EQ(ndup, 0) << "the layout has near-duplicates";
  } else {
    std::vector<int32_t> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    ASSERT_EQ(h.insert_in_order(order), 0);
  }
  std::vector<ex::Q2> sites;
  std::vector<double> u, w;
  for (const XY& p : l.points) {
    sites.push_back(ex::rational(p.y, p.x));
    u.push_back(linear(l, p));
    w.push_back(quadratic(l, p));
  }
  const std::vector<double> z = rough(l.points.size());
  const double ru = range(u), rw = range(w), rz = range(z);
  const std::vector<ex::Q2> corners = ex::hull(sites);
  const CgalJudge cgal(by == Judge::kBruteForce ? std::vector<XY>{} : l.points);
  ++t.layouts;
  for (const XY& q : l.inside) {
    const ex::Q2 e = ex::rational(q.y, q.x);
    if (!ex::strictly_inside(corners, e)) continue;
    if (std::find_if(sites.begin(), sites.end(), [&](const ex::Q2& p) { return p.y == e.y && p.x == e.x; }) !=
        sites.end()) {
      continue;  // a support point: its own value, checked elsewhere
    }
    double want_u, want_w, want_z;
    if (by == Judge::kCgal) {
      std::tie(want_u, want_w) = cgal.values(u, w, q);
      want_z = cgal.values(z, z, q).first;
    } else {
      const ex::Coordinates c = ex::sibson_coordinates(sites, e);
      mpq_class sum = 0;
      for (const auto& a : c.area) sum += a.second;
      ASSERT_EQ(sum, c.total) << "the judge's areas do not fill the cell";
      want_u = ex::sibson_value(c, u).get_d();
      want_w = ex::sibson_value(c, w).get_d();
      want_z = ex::sibson_value(c, z).get_d();
      if (by == Judge::kBoth) {
        // Both judges are exact: the same rationals, rounded alike (get_d truncates).
        const auto [cu, cw] = cgal.values(u, w, q);
        EXPECT_NEAR(cu, want_u, 1e-15 * std::fabs(cu)) << "the judges differ at " << q.y << " " << q.x;
        EXPECT_NEAR(cw, want_w, 1e-15 * std::fabs(cw)) << "the judges differ at " << q.y << " " << q.x;
      }
    }
    double got_u = -777, got_w = -777;
    ASSERT_EQ(h.interpolate2(u, w, q.y, q.x, got_u, got_w), 0) << "query " << q.y << " " << q.x;
    EXPECT_NEAR(got_u, want_u, 1e-9 * ru) << "linear data at " << q.y << " " << q.x;
    EXPECT_NEAR(got_w, want_w, 1e-9 * rw) << "quadratic data at " << q.y << " " << q.x;
    t.worst_linear = std::max(t.worst_linear, std::fabs(got_u - want_u) / ru);
    t.worst_quadratic = std::max(t.worst_quadratic, std::fabs(got_w - want_w) / rw);
    double got_z = -777;
    ASSERT_EQ(h.interpolate(z, q.y, q.x, got_z), 0);
    EXPECT_NEAR(got_z, want_z, 1e-9 * rz) << "rough data at " << q.y << " " << q.x;
    t.worst_rough = std::max(t.worst_rough, std::fabs(got_z - want_z) / rz);
    ++t.queries;
  }
}

void report(const char* family, const Tally& t) {
  std::printf(
      "[ exact    ] %s: %d layouts, %d queries inside; largest difference / range: linear %.2g, "
      "quadratic %.2g, rough %.2g\n",
      family, t.layouts, t.queries, t.worst_linear, t.worst_quadratic, t.worst_rough);
}

// The layout with its points in another insertion order: reversed, or shuffled by the seed.
Layout reordered(Layout l, bool reverse, uint64_t seed) {
  std::vector<std::size_t> order(l.points.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (reverse) {
    std::reverse(order.begin(), order.end());
    l.name += ", reversed";
  } else {
    Sequence r(seed);
    for (std::size_t k = order.size(); k > 1; --k) {
      std::swap(order[k - 1], order[static_cast<std::size_t>(r.next() * static_cast<double>(k))]);
    }
    l.name += ", shuffled";
  }
  std::vector<XY> p;
  for (std::size_t k : order) p.push_back(l.points[k]);
  l.points = p;
  return l;
}

void judge_in_three_orders(const Layout& l, uint64_t seed, Tally& t, Judge by) {
  judge(l, t, by);
  judge(reordered(l, true, 0), t, by);
  judge(reordered(l, false, seed), t, by);
}

// Queries at random strictly inside the triangles of three different points (weights at least
// 0.02 each), and on the segments between two points.
void add_random_queries(Layout& l, Sequence& r, int count) {
  const auto pick = [&] { return l.points[static_cast<std::size_t>(r.next() * static_cast<double>(l.points.size()))]; };
  for (int k = 0; k < count; ++k) {
    const XY a = pick(), b = pick(), c = pick();
    double s = 0.02 + 0.9 * r.next(), t = 0.02 + 0.9 * r.next();
    if (s + t > 0.98) {
      s = 1 - s;
      t = 1 - t;
    }
    if (k % 4 == 3) t = 0;  // on the segment a b
    l.inside.push_back({a.y + s * (b.y - a.y) + t * (c.y - a.y), a.x + s * (b.x - a.x) + t * (c.x - a.x)});
  }
}

// ---- close partners ----------------------------------------------------------------------

// Points at random in a square of side s, then a partner delta from one of the first four (its
// larger coordinate difference above 1 mm, so that no near-duplicate filter drops it),
// inserted after its neighbours and followed by `after` more points; queries at random, and
// around the pair within a few delta.
Layout close_partners(double o, double s, double delta, int after, uint64_t seed) {
  Layout l;
  l.name = "close partner " + std::to_string(delta * 1000) + " mm, side " + std::to_string(s) + ", origin " +
           std::to_string(o) + ", " + std::to_string(after) + " points after it";
  Sequence r(seed);
  for (int k = 0; k < 7 + after; ++k) l.points.push_back({o + s * r.next(), o + s * r.next()});
  const XY base = l.points[static_cast<std::size_t>(1 + 3 * r.next())];
  const double a = (r.next() - 0.5) * 0.5 + 1.5707963267948966 * std::floor(4 * r.next());
  const XY partner{base.y + delta * std::cos(a), base.x + delta * std::sin(a)};
  l.points.insert(l.points.end() - after, partner);
  l.origin = {o, o};
  l.extent = s;
  add_random_queries(l, r, 24);
  for (int k = 0; k < 12; ++k) {
    const double rho = delta * (0.2 + 3 * r.next()), b = 6.283185307179586 * r.next();
    l.inside.push_back({base.y + rho * std::cos(b), base.x + rho * std::sin(b)});
  }
  // On the pair's line (a rounding off it or on it): the shares of the two points are slivers
  // as long as the layout.
  for (double f : {0.2, 0.5, 0.8}) {
    l.inside.push_back({base.y + f * (partner.y - base.y), base.x + f * (partner.x - base.x)});
  }
  return l;
}

void judge_close_partners(std::initializer_list<double> sides, int after, int repeats) {
  Tally t;
  uint64_t seed = 11;
  for (double o : {0.0, 567890.12, 3.5e6}) {
    for (double s : sides) {
      for (double delta : {1.1e-3, 2e-3, 3.3e-3, 5e-3}) {
        for (int rep = 0; rep < repeats; ++rep) judge(close_partners(o, s, delta, after, ++seed), t);
      }
    }
  }
  report(after == 0 ? "close partners inserted last" : "close partners followed by more points", t);
}

TEST(NaturalNeighbourExact, ClosePartnersInsertedLast) { judge_close_partners({1.0, 100.0, 1.0e4}, 0, 4); }

// Points inserted after a close partner are decided against the ends that its insertion
// stored: they must be decided as exact arithmetic decides them.
TEST(NaturalNeighbourExact, ClosePartnersFollowedByMorePoints) {
  judge_close_partners({1.0, 100.0, 1.0e4}, 7, 8);
}

// In layouts of 1e5 m to 1e7 m, a query within a few millimetres of a close pair has a cell
// like a sliver, as long as the layout and as wide as the pair. A far neighbour's share is a
// sliver too, and its area must not be formed from terms as large as its distance times the
// layout (1e10 and more for an area of 1e2): the sums take each share from an apex on its own
// boundary. Rough data lose more where the query straddles the pair: the pair's own shares
// are slivers as long as the layout, whose far ends are parameters of that size; the page
// admits a few 1e-7 of the range there.
TEST(NaturalNeighbourExact, ClosePartnersInLayoutsOf1e5To1e7Metres) {
  judge_close_partners({1.0e5, 1.0e6, 1.0e7}, 0, 4);
  judge_close_partners({1.0e5, 1.0e6, 1.0e7}, 7, 8);
}

// ---- rasters -----------------------------------------------------------------------------

// n points at random on a raster of 1/d in a box of `cells` raster steps at an origin given in
// hundredths (the doubles nearest to the decimal coordinates); no two within 0.001 in both
// coordinates (the build's near-duplicate filter). Queries on the half raster, all of them in
// a small box, else at random.
Layout raster(int64_t oy100, int64_t ox100, int64_t d, int64_t cells, int n, uint64_t seed) {
  Layout l;
  l.name = "raster 1/" + std::to_string(d) + ", box " + std::to_string(cells) + ", origin " + std::to_string(oy100) +
           "/100 " + std::to_string(ox100) + "/100, " + std::to_string(n) + " points";
  const int64_t sy = oy100 * d / 100, sx = ox100 * d / 100;  // the origin in raster steps
  const auto at = [&](int64_t iy, int64_t ix, double half) {
    return XY{(static_cast<double>(2 * (sy + iy)) + half) / static_cast<double>(2 * d),
              (static_cast<double>(2 * (sx + ix)) + half) / static_cast<double>(2 * d)};
  };
  Sequence r(seed);
  std::vector<std::pair<int64_t, int64_t>> taken;
  const int64_t apart = d >= 1000 ? 2 : 1;
  while (static_cast<int>(taken.size()) < n) {
    const auto iy = static_cast<int64_t>(r.next() * static_cast<double>(cells + 1));
    const auto ix = static_cast<int64_t>(r.next() * static_cast<double>(cells + 1));
    bool clash = false;
    for (const auto& [ty, tx] : taken) clash = clash || (std::llabs(ty - iy) < apart && std::llabs(tx - ix) < apart);
    if (clash) continue;
    taken.push_back({iy, ix});
    l.points.push_back(at(iy, ix, 0));
  }
  if (cells <= 12) {
    for (int64_t iy = 0; iy < cells; ++iy) {
      for (int64_t ix = 0; ix < cells; ++ix) l.inside.push_back(at(iy, ix, 1));
    }
  } else {
    for (int k = 0; k < 60; ++k) {
      l.inside.push_back(at(static_cast<int64_t>(r.next() * static_cast<double>(cells)),
                            static_cast<int64_t>(r.next() * static_cast<double>(cells)), 1));
    }
  }
  l.origin = at(0, 0, 0);
  l.extent = static_cast<double>(cells) / static_cast<double>(d);
  return l;
}

TEST(NaturalNeighbourExact, RandomPointsOnRastersWithQueriesOnTheHalfRaster) {
  Tally t;
  uint64_t seed = 101;
  const std::vector<std::pair<int64_t, int64_t>> origins = {
      {0, 0}, {56789012, 56789012}, {50000000, 550000000}, {350000000, 350000000}};
  // Integer points on a 7 x 7 raster, then boxes of 0.1 m to 100 m on centimetre and
  // millimetre rasters.
  for (const auto& [oy, ox] : origins) {
    for (int rep = 0; rep < 8; ++rep) judge(raster(oy, ox, 1, 6, 5 + rep % 6, ++seed), t);
    for (int64_t d : {100, 1000}) {
      for (double box : {0.1, 1.0, 10.0, 100.0}) {
        const auto cells = static_cast<int64_t>(box * static_cast<double>(d) + 0.5);
        for (int rep = 0; rep < 4; ++rep) {
          const Layout l = raster(oy, ox, d, cells, 6 + 3 * rep, ++seed);
          judge(l, t);
          if (rep == 0) judge(reordered(l, true, 0), t);
        }
      }
    }
  }
  report("rasters", t);
}

// ---- integer points on circles -----------------------------------------------------------

// The half-integer points (relative to a) on the circle through the integer points a, b, c,
// found in integers: with the centre a + (ux, uy)/dd, a point a + (X, Y)/2 lies on the circle
// when (dd X - 2 ux)^2 + (dd Y - 2 uy)^2 = 4 (ux^2 + uy^2).
std::vector<std::pair<int64_t, int64_t>> half_integer_points_on_circle(int64_t by, int64_t bx, int64_t cy, int64_t cx) {
  using I = __int128;
  const I b2 = I(by) * by + I(bx) * bx, c2 = I(cy) * cy + I(cx) * cx;
  I dd = 2 * (I(by) * cx - I(bx) * cy);
  I uy = I(cx) * b2 - I(bx) * c2, ux = I(by) * c2 - I(cy) * b2;  // centre (uy, ux)/dd, first coordinate first
  if (dd < 0) {
    dd = -dd;
    uy = -uy;
    ux = -ux;
  }
  std::vector<std::pair<int64_t, int64_t>> found;
  if (dd == 0) return found;
  const I r2 = 4 * (uy * uy + ux * ux);
  const auto isqrt = [](I v) {
    I s = static_cast<I>(std::sqrt(static_cast<long double>(v)));
    while (s * s > v) --s;
    while ((s + 1) * (s + 1) <= v) ++s;
    return s;
  };
  const I reach = isqrt(r2);
  const I lo = (2 * uy - reach) / dd - 1, hi = (2 * uy + reach) / dd + 1;
  for (I Y = lo; Y <= hi; ++Y) {
    const I e = dd * Y - 2 * uy, rest = r2 - e * e;
    if (rest < 0) continue;
    const I s = isqrt(rest);
    if (s * s != rest) continue;
    for (const I v : {2 * ux + s, 2 * ux - s}) {
      if (v % dd == 0) found.push_back({static_cast<int64_t>(Y), static_cast<int64_t>(v / dd)});
    }
  }
  return found;
}

// The integer points on the circle of radius r around (o, o), and the centre first or last;
// queries at random, and the half-integer points on the circles through the centre and two
// neighbours on the circle (the circles of the Thiessen vertices).
Layout integer_circle(int64_t r, double o, bool centre_first, std::size_t most_ties, uint64_t seed) {
  Layout l;
  l.name = "integer points on the circle of radius " + std::to_string(r) + ", origin " + std::to_string(o) +
           (centre_first ? ", centre first" : ", centre last");
  std::vector<std::pair<int64_t, int64_t>> ring;
  for (int64_t y = -r; y <= r; ++y) {
    const int64_t rest = r * r - y * y;
    const auto x = static_cast<int64_t>(std::llround(std::sqrt(static_cast<double>(rest))));
    if (x * x != rest) continue;
    ring.push_back({y, x});
    if (x != 0) ring.push_back({y, -x});
  }
  std::sort(ring.begin(), ring.end(), [](const auto& a, const auto& b) {
    return std::atan2(static_cast<double>(a.second), static_cast<double>(a.first)) <
           std::atan2(static_cast<double>(b.second), static_cast<double>(b.first));
  });
  if (centre_first) l.points.push_back({o, o});
  for (const auto& [y, x] : ring) l.points.push_back({o + static_cast<double>(y), o + static_cast<double>(x)});
  if (!centre_first) l.points.push_back({o, o});
  l.origin = {o, o};
  l.extent = static_cast<double>(2 * r);
  Sequence s(seed);
  add_random_queries(l, s, 10);
  std::set<std::pair<int64_t, int64_t>> ties;
  const std::size_t m = ring.size();
  for (std::size_t k = 0; k < m && ties.size() < most_ties; ++k) {
    const auto [ay, ax] = ring[k];
    const auto [by, bx] = ring[(k + 1) % m];
    // The circle through the centre and two neighbours on the circle (relative to a).
    for (const auto& [Y, X] : half_integer_points_on_circle(-ay, -ax, by - ay, bx - ax)) {
      ties.insert({2 * ay + Y, 2 * ax + X});  // in half units around the centre
    }
  }
  for (const auto& [Y, X] : ties) l.inside.push_back({o + static_cast<double>(Y) / 2, o + static_cast<double>(X) / 2});
  return l;
}

TEST(NaturalNeighbourExact, IntegerPointsOnCirclesWithTheirCentre) {
  Tally t;
  uint64_t seed = 501;
  // With the centre inserted late, the circle's points go in as one cocircular set, whose
  // build costs far more than N^2 kernel calls (180 points: some 45 s): the largest circle
  // goes in with its centre first, the circle's points forwards and backwards.
  for (const auto& [r, most] : {std::pair{int64_t{65}, std::size_t{200}}, {325, 100}, {5525, 40}}) {
    for (double o : {0.0, 3.5e6}) {
      for (bool centre_first : {true, false}) {
        const Judge by = r == 65 ? Judge::kBoth : Judge::kCgal;
        const Layout l = integer_circle(r, o, centre_first, most, ++seed);
        if (r < 5000) {
          judge_in_three_orders(l, ++seed, t, by);
        } else if (centre_first) {
          judge(l, t, by);
          Layout back = reordered(l, true, 0);
          std::rotate(back.points.begin(), back.points.end() - 1, back.points.end());
          judge(back, t, by);
        }
      }
    }
  }
  report("integer circles", t);
}

// ---- the layout table --------------------------------------------------------------------

TEST(NaturalNeighbourExact, LatticesRingsAndCirclesOfTheLayoutTable) {
  Tally t;
  for (const Layout& l : palvek_test::all_layouts(5)) judge(l, t);
  report("layout table", t);
}


// ---- nearly straight hull sides ----------------------------------------------------------

// Points on a ray from the origin, at radii 4 and 5 and the origin itself, each the double
// nearest to its place (so nearly, not exactly, on one line), with one point well off the ray;
// queries on the ray at radii 0.5 .. 4.5 and one rounding to either side of it. The three
// points on the ray form a sliver triangle whose Thiessen vertex lies 1e16 to 1e21 away, and a
// query on or next to its sides has a cell that reaches as far (beyond the unbounded mark of
// 1e21 where the query lies exactly on a side).
TEST(NaturalNeighbourExact, QueriesOnNearlyStraightHullSides) {
  Tally t;
  for (double degrees : {0.001, 0.01, 1.0, 17.0, 45.0, 89.99}) {
    for (int swap = 0; swap < 2; ++swap) {
      const double a = degrees * 0.017453292519943295, c = std::cos(a), s = std::sin(a);
      const auto on_ray = [&](double r) { return swap ? XY{r * s, r * c} : XY{r * c, r * s}; };
      Layout l;
      l.name = "ray at " + std::to_string(degrees) + " degrees" + (swap ? ", swapped" : "");
      l.points = {on_ray(0), on_ray(4), on_ray(5), {on_ray(5).y + 5 * c, on_ray(5).x - 5 * s}};
      for (double r : {0.5, 1.0, 2.5, 3.999, 4.5}) {
        const XY q = on_ray(r);
        for (double dy : {-1.0, 0.0, 1.0}) {
          for (double dx : {-1.0, 0.0, 1.0}) {
            l.inside.push_back({std::nextafter(q.y, q.y + dy), std::nextafter(q.x, q.x + dx)});
          }
        }
      }
      l.origin = {0, 0};
      l.extent = 5;
      judge(l, t);
    }
  }
  report("nearly straight hull sides", t);
}

// Below the predicates' range the values promise nothing exact, but a query a subnormal step
// inside a hull side still lies in the hull: its value is a number with IERR 0 (the circle
// centres of its cuts overflow; the sums keep the unbounded mark there), and one such step
// outside gives IERR 4.
TEST(NaturalNeighbourExact, QueriesASubnormalStepFromAHullSide) {
  Layout l;
  l.name = "integer points, queries a subnormal step from the side (0, 0) - (0, 65)";
  l.points = {{0, 0}, {16, 63}, {52, -39}, {0, 65}};
  HostStructure h(l.points, 16);
  ASSERT_EQ(h.build(), 0);
  const std::vector<double> u = {0, 0, 0, 1};
  for (double y : {0x1p-1074, 1e-310, 0x1p-1022, 1e-300}) {
    double v = -777;
    EXPECT_EQ(h.interpolate(u, y, 32.5, v), 0) << y;
    EXPECT_NEAR(v, 0.5, 1e-9) << y;  // the linear value along the side, which Sibson's tends to
    EXPECT_EQ(h.interpolate(u, -y, 32.5, v), 4) << -y;
  }
}

// Data that jump between the two points of a close pair, the query on the line through them:
// the pair's shares are slivers as long as the layout (1e7 m), ending in Thiessen vertices
// 1.9e8 out along their edges, where each stored parameter carries an error of some 1e-8 and
// the apex distances are 7e6. The exact coordinate of the third point is 0.8 less some 6e-11.
TEST(NaturalNeighbourExact, DataJumpingAcrossAStraddledClosePair) {
  const std::vector<XY> points = {{0, 0}, {7000000, -130000}, {0.005, 0}, {5500000, 4700000}};
  HostStructure h(points, 16);
  ASSERT_EQ(h.build(), 0);
  std::vector<ex::Q2> sites;
  for (const XY& p : points) sites.push_back(ex::rational(p.y, p.x));
  const ex::Coordinates c = ex::sibson_coordinates(sites, ex::rational(0.004, 0));
  for (std::size_t k = 0; k < points.size(); ++k) {
    std::vector<double> u(points.size(), 0.0);
    u[k] = 1;
    double got = -777;
    ASSERT_EQ(h.interpolate(u, 0.004, 0, got), 0);
    EXPECT_NEAR(got, ex::sibson_value(c, u).get_d(), 1e-9) << "the coordinate of point " << k + 1;
  }
  EXPECT_NEAR(ex::sibson_value(c, {0, 0, 1, 0}).get_d(), 0.8, 1e-10);
}

// Partners 10 um to 1 mm apart, which only point-by-point insertion keeps, in layouts of 1e4 m
// to 1e7 m with queries on and around the pair's line (all at least 2 um from the points, beyond
// the coincidence boxes of 1e-6, inside which a query takes a point's value by intent).
TEST(NaturalNeighbourExact, MicrometrePartnersInsertedOneByOne) {
  Tally t;
  uint64_t seed = 7001;
  for (double o : {0.0, 3.5e6}) {
    for (double s : {1.0e4, 1.0e6, 1.0e7}) {
      for (double delta : {1e-5, 1e-4, 1e-3}) {
        for (int rep = 0; rep < 3; ++rep) judge(close_partners(o, s, delta, 3, ++seed), t, Judge::kBruteForce, Build::kOneByOne);
      }
    }
  }
  report("micrometre partners, NATNPEIN", t);
}

}  // namespace

#endif
