// Lattices, polar rings and points on one circle: layouts in which many decisions of the
// Thiessen structures and the boundary polygon are ties or near-ties. Built with NATNAEIN and
// with NNEIPEIN, every layout must give a valid Thiessen diagram: Sibson interpolation
// reproduces linear data inside the hull, the Delaunay edges (the edges of positive length) do
// not cross, the boundary ring closes through outline points, every cell is closed or open as
// its point lies inside or on that ring, and the boundary polygon holds every support point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "palvek.h"
#include "support/interpolation.h"
#include "support/natural_neighbour.h"
#include "support/support_layouts.h"
#include "support/thiessen_topology.h"

namespace {

using palvek_test::Layout;
using palvek_test::XY;

constexpr int kQueries = 12;

// A Delaunay edge of a structure: the points of an edge whose Thiessen edge has a length.
struct Segment {
  int32_t i, j;
};

// Twice the signed area of a, b, c in the layout's local coordinates.
double turn(const Layout& l, XY a, XY b, XY c) {
  const double ax = a.y - l.origin.y, ay = a.x - l.origin.x;
  const double bx = b.y - l.origin.y, by = b.x - l.origin.x;
  const double cx = c.y - l.origin.y, cy = c.x - l.origin.x;
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// The Delaunay edges form a plane graph: no two cross, and there are at most 3N - 6 of them.
// Turns below 1e-9 of the squared extent count as collinear: the layouts' crossings, where
// there are any, are of the order of the spacing, while an edge may rightly pass along points
// that rounding has put a hair inside the hull.
void expect_plane(const Layout& l, const std::vector<Segment>& seg) {
  const auto n = static_cast<int>(l.points.size());
  EXPECT_LE(static_cast<int>(seg.size()), 3 * n - 6);
  const double eps = 1e-9 * l.extent * l.extent;
  const auto p = [&](int32_t k) { return l.points[static_cast<std::size_t>(k - 1)]; };
  const auto sgn = [&](double v) { return v > eps ? 1 : v < -eps ? -1 : 0; };
  int faults = 0;
  for (std::size_t u = 0; u < seg.size() && faults < 3; ++u) {
    for (std::size_t v = u + 1; v < seg.size() && faults < 3; ++v) {
      const XY a = p(seg[u].i), b = p(seg[u].j), c = p(seg[v].i), d = p(seg[v].j);
      if (sgn(turn(l, a, b, c)) * sgn(turn(l, a, b, d)) < 0 && sgn(turn(l, c, d, a)) * sgn(turn(l, c, d, b)) < 0) {
        ADD_FAILURE() << "edges " << seg[u].i << "-" << seg[u].j << " and " << seg[v].i << "-" << seg[v].j
                      << " cross";
        ++faults;
      }
    }
  }
}

// Linear data reproduced within 1e-9 of the data's range.
struct LinearData {
  std::vector<double> u, w;
  double range_u, range_w;
  explicit LinearData(const Layout& l) {
    for (const XY& p : l.points) {
      u.push_back(palvek_test::linear_value(l, p));
      w.push_back(-7 + 0.5 * (p.x - l.origin.x) / l.extent);
    }
    range_u = *std::max_element(u.begin(), u.end()) - *std::min_element(u.begin(), u.end());
    range_w = *std::max_element(w.begin(), w.end()) - *std::min_element(w.begin(), w.end());
  }
  double second(const Layout& l, XY q) const { return -7 + 0.5 * (q.x - l.origin.x) / l.extent; }
};

int32_t room(const Layout& l) {
  const auto n = static_cast<int32_t>(l.points.size());
  return n * (n - 1) / 2 + 10;
}

void check_generation1(const Layout& l) {
  palvek_test::HostStructure h(l.points, room(l));
  int32_t ndup = -1;
  ASSERT_EQ(h.build(&ndup), 0);
  EXPECT_EQ(ndup, 0);
  std::vector<Segment> seg;
  for (const palvek_test::Edge& e : h.edges()) {
    if (e.ath > e.bth) seg.push_back({e.kti, e.ktj});
  }
  expect_plane(l, seg);
  const LinearData data(l);
  for (const XY& q : l.inside) {
    double u = -777, v = -777, w = -777;
    ASSERT_EQ(h.interpolate(data.u, q.y, q.x, u), 0) << q.y << " " << q.x;
    EXPECT_NEAR(u, palvek_test::linear_value(l, q), 1e-9 * data.range_u);
    ASSERT_EQ(h.interpolate2(data.u, data.w, q.y, q.x, v, w), 0);
    EXPECT_EQ(v, u);
    EXPECT_NEAR(w, data.second(l, q), 1e-9 * data.range_w);
  }
}

void check_generation2(const Layout& l) {
  palvek_test::TopologyHost t(l.points, room(l));
  ASSERT_EQ(t.build(), 0);
  std::vector<Segment> seg;
  for (const palvek_test::TopoEdge& e : t.edges()) {
    if (e.ath > e.bth) seg.push_back({e.kti, e.ktj});
  }
  expect_plane(l, seg);
  // The untrimmed boundary ring closes, through outline points only and every corner.
  const palvek_test::Ring ring = t.boundary(4 * static_cast<int>(l.points.size()));
  ASSERT_EQ(ring.istat, 1);
  EXPECT_EQ(ring.ierr, 0);
  std::set<int32_t> on_ring;
  for (const palvek_test::Side& s : ring.sides) {
    for (int32_t k : {s.first, s.second}) {
      on_ring.insert(k);
      EXPECT_TRUE(l.outline[static_cast<std::size_t>(k - 1)]) << "ring through point " << k;
    }
  }
  for (int32_t k : l.corners) EXPECT_TRUE(on_ring.count(k)) << "corner " << k;
  // Cells end open exactly for the points of the ring.
  for (int32_t k = 1; k <= t.n(); ++k) {
    const palvek_test::Cell cell = t.cell(k, 4 * static_cast<int>(l.points.size()));
    EXPECT_EQ(cell.iend, on_ring.count(k) ? 2 : 1) << "cell of point " << k;
  }
}

void check_polygon_and_setup(const Layout& l) {
  const LinearData data(l);
  palvek_test::interp::HostSetup h(l.points, data.u, data.w, room(l));
  // The boundary polygon holds every support point and every query well inside.
  const palvek_test::interp::HostSetup::Polygon ring = h.polygon();
  const auto located = [&](XY p) {
    int32_t ilage = -777, ierr = -777;
    UMRPIP(&p.y, &p.x, ring.y.data(), ring.x.data(), &ring.npol, &ilage, &ierr);
    return ilage;
  };
  for (const XY& p : l.points) EXPECT_NE(located(p), 0) << "support point " << p.y << " " << p.x << " outside";
  for (const XY& q : l.inside) EXPECT_EQ(located(q), 1) << "query " << q.y << " " << q.x;
  // Natural neighbours through the interpolation set-up reproduce the linear data; the
  // inverse-distance set-up, which asks the polygon, takes every query as inside.
  h.intpin1(1);
  ASSERT_EQ(h.ierr, 0);
  for (const XY& q : l.inside) {
    const palvek_test::interp::Value1 v = palvek_test::interp::intppu1(q.y, q.x);
    EXPECT_EQ(v.ierr, 0);
    EXPECT_NEAR(v.u, palvek_test::linear_value(l, q), 1e-9 * data.range_u);
  }
  h.intpin1(3);
  ASSERT_EQ(h.ierr, 0);
  for (const XY& q : l.inside) EXPECT_EQ(palvek_test::interp::intppu1(q.y, q.x).ierr, 0);
}

TEST(SupportLayouts, EveryLayoutGivesAThiessenDiagramAndAHull) {
  for (const Layout& l : palvek_test::all_layouts(kQueries)) {
    SCOPED_TRACE(l.name);
    check_generation1(l);
    check_generation2(l);
    check_polygon_and_setup(l);
  }
}

}  // namespace
