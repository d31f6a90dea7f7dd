// The Thiessen structures and natural-neighbour values against an independent library: CGAL's
// Delaunay triangulation with exact predicates and its Sibson natural-neighbour coordinates,
// on the lattices, rings and circles of the layout table and on scattered points with
// quadratic data. Where points lie exactly on one circle the triangulation is not unique:
// there the edges of length 0 of our structure stand for the choice, so the edges of positive
// length must all be CGAL's, and CGAL's edges must all be ours.
#ifdef PALVEK_TEST_CGAL

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/natural_neighbor_coordinates_2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "palvek.h"
#include "support/natural_neighbour.h"
#include "support/support_layouts.h"
#include "support/thiessen_topology.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_with_info_2<int32_t, K>;
using Tds = CGAL::Triangulation_data_structure_2<Vb>;
using Delaunay = CGAL::Delaunay_triangulation_2<K, Tds>;
using palvek_test::Layout;
using palvek_test::XY;
using Pair = std::pair<int32_t, int32_t>;

Pair ordered(int32_t a, int32_t b) { return {std::max(a, b), std::min(a, b)}; }

Delaunay triangulate(const std::vector<XY>& points) {
  std::vector<std::pair<K::Point_2, int32_t>> v;
  for (std::size_t k = 0; k < points.size(); ++k) v.push_back({{points[k].y, points[k].x}, static_cast<int32_t>(k + 1)});
  return Delaunay(v.begin(), v.end());
}

// CGAL's Sibson interpolation of the values u at q.
double sibson(const Delaunay& dt, const std::vector<double>& u, XY q) {
  std::vector<std::pair<Delaunay::Vertex_handle, double>> coords;
  const auto result = CGAL::natural_neighbor_coordinates_2(
      dt, K::Point_2(q.y, q.x), std::back_inserter(coords),
      [](const std::pair<Delaunay::Vertex_handle, double>& c) { return c; });
  EXPECT_TRUE(result.third);
  double sum = 0;
  for (const auto& [v, w] : coords) sum += w * u[static_cast<std::size_t>(v->info() - 1)];
  return sum / result.second;
}

// The edges of the structure with topology whose two points lie exactly on one circle with
// both third points (by CGAL's exact predicate): edges of length 0, which the rounding of
// parameters far out (nearly collinear points) can show with a length.
std::set<Pair> ties(const Layout& l, const std::vector<palvek_test::TopoEdge>& edges) {
  const auto q = [&](int32_t k) {
    const XY& p = l.points[static_cast<std::size_t>(k - 1)];
    return K::Point_2(p.y, p.x);
  };
  std::set<Pair> t;
  for (const auto& e : edges) {
    if (e.ktl > 0 && e.ktr > 0 &&
        CGAL::side_of_oriented_circle(q(e.kti), q(e.ktj), q(e.ktl), q(e.ktr)) == CGAL::ON_ORIENTED_BOUNDARY) {
      t.insert(ordered(e.kti, e.ktj));
    }
  }
  return t;
}

// The edge sets agree up to ties: ours that are no ties within CGAL's, CGAL's within ours.
template <class Edges>
void expect_same_triangulation(const Delaunay& dt, const Edges& ours, const std::set<Pair>& tied) {
  std::set<Pair> cgal, all;
  for (auto e = dt.finite_edges_begin(); e != dt.finite_edges_end(); ++e) {
    const auto f = e->first;
    cgal.insert(ordered(f->vertex(Delaunay::cw(e->second))->info(), f->vertex(Delaunay::ccw(e->second))->info()));
  }
  for (const auto& e : ours) {
    const Pair p = ordered(e.kti, e.ktj);
    all.insert(p);
    if (!tied.count(p)) {
      EXPECT_TRUE(cgal.count(p)) << "edge " << p.first << "-" << p.second << " is not CGAL's";
    }
  }
  for (const Pair& p : cgal) EXPECT_TRUE(all.count(p)) << "CGAL's edge " << p.first << "-" << p.second << " is missing";
}

void compare(const Layout& l, const std::vector<double>& u, double range) {
  const Delaunay dt = triangulate(l.points);
  const auto n = static_cast<int32_t>(l.points.size());
  palvek_test::TopologyHost t(l.points, n * (n - 1) / 2 + 10);
  ASSERT_EQ(t.build(), 0);
  const std::set<Pair> tied = ties(l, t.edges());
  expect_same_triangulation(dt, t.edges(), tied);
  palvek_test::HostStructure h(l.points, n * (n - 1) / 2 + 10);
  ASSERT_EQ(h.build(), 0);
  expect_same_triangulation(dt, h.edges(), tied);
  for (const XY& q : l.inside) {
    double v = -777;
    ASSERT_EQ(h.interpolate(u, q.y, q.x, v), 0);
    EXPECT_NEAR(v, sibson(dt, u, q), 1e-9 * range) << q.y << " " << q.x;
  }
}

TEST(NaturalNeighbourOracle, LayoutsAgreeWithCgal) {
  for (const Layout& l : palvek_test::all_layouts(6)) {
    SCOPED_TRACE(l.name);
    std::vector<double> u;
    for (const XY& p : l.points) {
      const double a = (p.y - l.origin.y) / l.extent, b = (p.x - l.origin.x) / l.extent;
      u.push_back(1 + a * a - 2 * a * b + 0.5 * b);  // quadratic: Sibson is not exact, CGAL agrees
    }
    const auto [lo, hi] = std::minmax_element(u.begin(), u.end());
    compare(l, u, *hi - *lo);
  }
}

TEST(NaturalNeighbourOracle, ScatteredPointsWithQuadraticData) {
  for (double o : {0.0, 5.6e6}) {
    SCOPED_TRACE(o);
    Layout l;
    l.name = "scattered";
    palvek_test::Sequence r(0x853c49e6748fea9bull);
    for (int k = 0; k < 300; ++k) l.points.push_back({o + 1000 * r.next(), o + 1000 * r.next()});
    l.outline.assign(l.points.size(), false);
    for (int k = 0; k < 40; ++k) l.inside.push_back({o + 300 + 400 * r.next(), o + 300 + 400 * r.next()});
    l.origin = {o, o};
    l.extent = 1000;
    std::vector<double> u;
    for (const XY& p : l.points) {
      const double a = (p.y - o) / 1000, b = (p.x - o) / 1000;
      u.push_back(2 + 3 * a * a + a * b - b * b);
    }
    const auto [lo, hi] = std::minmax_element(u.begin(), u.end());
    compare(l, u, *hi - *lo);
  }
}

}  // namespace

#endif
