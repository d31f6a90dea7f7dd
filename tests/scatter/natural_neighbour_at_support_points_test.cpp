// Natural neighbours queried exactly at a support point: the answer is that point's own value
// with IERR 0, by definition, at every scale and whichever other point lies close by.
//
// Two tables. Hull vertices and interior support points of small layouts moved and scaled from
// 0.01 to 1e60 (built with NATNAEIN, and queried through NATNINT1, NATNINT2 and the dispatch
// INTPPU1/INTPPU2): at spacings beyond about 1e9 a point's coordinate along an edge toward it
// is the edge's length only up to a rounding larger than the coincidence box. Close pairs
// (1.2 um, 2 um, 1 mm apart, near 0 and near 3.5e6) among scattered neighbours, inserted with
// NATNPEIN in orders that put one partner's edges ahead of the other's: a query at one partner
// lies in a coincidence box of the other, and must still get its own value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/interpolation.h"
#include "support/natural_neighbour.h"
#include "support/thiessen_topology.h"

namespace {

using palvek_test::HostStructure;
using palvek_test::XY;

// Distinct values, exact in doubles: the answer at point k (from 1) must be exactly its own.
double value1(int32_t k) { return 10.0 * k + 0.125; }
double value2(int32_t k) { return -3.0 * k - 0.5; }

std::string label(double x) {
  std::ostringstream o;
  o << x;
  return o.str();
}

std::vector<double> values(int32_t n, double (*f)(int32_t)) {
  std::vector<double> v;
  for (int32_t k = 1; k <= n; ++k) v.push_back(f(k));
  return v;
}

// Every support point queried exactly through NATNINT1 and NATNINT2.
void expect_own_values(HostStructure& s, const std::string& what) {
  const std::vector<double> u = values(s.n(), value1), w = values(s.n(), value2);
  for (int32_t k = 1; k <= s.n(); ++k) {
    SCOPED_TRACE(what + ", point " + std::to_string(k));
    const XY p = s.point(k);
    double got = -777.25, v = -777.25, ww = -777.25;
    EXPECT_EQ(s.interpolate(u, p.y, p.x, got), 0);
    EXPECT_EQ(got, u[k - 1]);
    EXPECT_EQ(s.interpolate2(u, w, p.y, p.x, v, ww), 0);
    EXPECT_EQ(v, u[k - 1]);
    EXPECT_EQ(ww, w[k - 1]);
  }
}

struct Layout {
  std::string name;
  std::vector<XY> points;  // in units of the scale
};

// Point 1 of each layout is never the later point of an edge (NATNAEIN inserts in order), so
// it is reached only as the edge's second point; the reversed order puts the others there.
const std::vector<Layout> kLayouts = {
    {"triangle (2, 1), (2, 2), (3, 1)", {{2, 1}, {2, 2}, {3, 1}}},
    {"square with interior points, interior first",
     {{2, 2}, {1, 1}, {3, 1}, {0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 3}}},
    {"square with interior points, reversed",
     {{2, 3}, {0, 4}, {4, 4}, {4, 0}, {0, 0}, {3, 1}, {1, 1}, {2, 2}}},
    {"pentagon with its centre", {{5, 5}, {5, 0}, {10, 4}, {8, 10}, {2, 10}, {0, 4}}},
};

TEST(NatnAtSupportPoints, EveryScale) {
  for (const Layout& l : kLayouts) {
    for (double scale : {0.01, 1.0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e30, 1e60}) {
      for (double offset : {0.0, 3.5e6}) {
        std::vector<XY> p;
        for (const XY& q : l.points) p.push_back({offset + scale * q.y, offset + scale * q.x});
        const std::string what = l.name + ", scale " + label(scale) + ", offset " + label(offset);
        SCOPED_TRACE(what);
        HostStructure s(p, 6 * static_cast<int32_t>(p.size()) + 10);
        int32_t ndup = -1;
        ASSERT_EQ(s.build(&ndup), 0);
        ASSERT_EQ(ndup, 0);
        expect_own_values(s, what);
      }
    }
  }
}

// The same queries through the dispatch, which builds with NATNAEIN: INTPPU1 and INTPPU2 give
// status 0 and the point's own values.
class NatnAtSupportPointsDispatch : public ::testing::Test {
 protected:
  void TearDown() override { palvek_test::interp::reset_records_to_load_state(); }
};

TEST_F(NatnAtSupportPointsDispatch, EveryScale) {
  using palvek_test::interp::HostSetup;
  for (const Layout& l : kLayouts) {
    for (double scale : {1.0, 1e9, 1e12, 1e15, 1e18, 1e60}) {
      std::vector<XY> p;
      for (const XY& q : l.points) p.push_back({scale * q.y, scale * q.x});
      const auto n = static_cast<int32_t>(p.size());
      SCOPED_TRACE(l.name + ", scale " + label(scale));
      HostSetup h1(p, values(n, value1), values(n, value2));
      h1.intpin1(1);
      ASSERT_EQ(h1.ierr, 0);
      for (int32_t k = 1; k <= n; ++k) {
        SCOPED_TRACE(k);
        const auto r = palvek_test::interp::intppu1(p[k - 1].y, p[k - 1].x);
        EXPECT_EQ(r.ierr, 0);
        EXPECT_EQ(r.u, value1(k));
      }
      HostSetup h2(p, values(n, value1), values(n, value2));
      h2.intpin2(1);
      ASSERT_EQ(h2.ierr, 0);
      for (int32_t k = 1; k <= n; ++k) {
        SCOPED_TRACE(k);
        const auto r = palvek_test::interp::intppu2(p[k - 1].y, p[k - 1].x);
        EXPECT_EQ(r.ierr, 0);
        EXPECT_EQ(r.v, value1(k));
        EXPECT_EQ(r.w, value2(k));
      }
    }
  }
}

// Close pairs with NATNPEIN, which keeps a partner more than 1e-6 away along the edges of the
// point it joins. Each layout: the pair at the origin of the layout, its second partner at
// distance d in a direction of the layout, six neighbours at whole units within 50 around,
// all inserted in a shuffled order (a Mersenne twister's raw output, the same everywhere).
// Where the insertion refuses a partner (it lies in a box of the other then), the layout is
// not counted; the table asks that a quarter or more are kept.
struct PairCase {
  std::string name;
  double offset, d;
};

TEST(NatnAtSupportPoints, ClosePairsInsertedInAnyOrder) {
  const std::vector<PairCase> cases = {
      {"1.2 um at 0", 0, 1.2e-6},     {"2 um at 0", 0, 2e-6},     {"1 mm at 0", 0, 1e-3},
      {"1.2 um at 3.5e6", 3.5e6, 1.2e-6}, {"2 um at 3.5e6", 3.5e6, 2e-6}, {"1 mm at 3.5e6", 3.5e6, 1e-3},
  };
  constexpr int kLayoutsPerCase = 200;
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 g(2027);
    int kept = 0;
    for (int t = 0; t < kLayoutsPerCase; ++t) {
      const double a = 2 * std::acos(-1.0) * (g() % 360) / 360;
      std::vector<XY> p = {{c.offset, c.offset}, {c.offset + c.d * std::cos(a), c.offset + c.d * std::sin(a)}};
      for (int k = 0; k < 6; ++k) {
        p.push_back({c.offset + static_cast<double>(g() % 101) - 50, c.offset + static_cast<double>(g() % 101) - 50});
      }
      for (std::size_t k = p.size() - 1; k > 0; --k) std::swap(p[k], p[g() % (k + 1)]);
      HostStructure s(p, 60);
      bool all = true;
      for (int32_t ip = 1; ip <= s.n() && all; ++ip) all = s.insert(ip) == 0;
      if (!all) continue;
      ++kept;
      expect_own_values(s, "layout " + std::to_string(t));
    }
    EXPECT_GE(kept, kLayoutsPerCase / 4);
  }
}

// A point equal to an inserted one is refused with that point as IDUP at every scale (NATNPEIN
// and NNEIPEIN), also where it is reached only as an edge's second point and a box of another
// point comes first.
TEST(NatnAtSupportPoints, EqualPointRefusedAtEveryScale) {
  for (double scale : {1.0, 1e9, 1e15, 1e18, 1e60}) {
    SCOPED_TRACE(scale);
    std::vector<XY> p = {{2 * scale, 1 * scale}, {2 * scale, 2 * scale}, {3 * scale, 1 * scale}};
    p.push_back(p[0]);
    HostStructure s(p, 40);
    ASSERT_EQ(s.insert_in_order({1, 2, 3}), 0);
    const auto before = s.edges();
    int32_t idup = -1;
    EXPECT_EQ(s.insert(4, &idup), 2);
    EXPECT_EQ(idup, 1);
    EXPECT_EQ(s.nth(), static_cast<int32_t>(before.size()));
    // The structure with topology inserts alike.
    palvek_test::TopologyHost t(p, 40);
    ASSERT_EQ(t.insert_in_order({1, 2, 3}), 0);
    idup = -1;
    EXPECT_EQ(t.insert(4, &idup), 2);
    EXPECT_EQ(idup, 1);
  }
  // A partner 1.2 um from point 1 along the second coordinate, kept; point 1 again is point 1,
  // though the partner's box holds it in the frame of an edge that may come first.
  const double c = 3.5e6;
  std::vector<XY> p = {{c, c}, {c, c + 1.2e-6}, {c - 40, c - 40}, {c + 40, c - 40}, {c + 40, c + 40},
                       {c - 40, c + 40}, {c, c}};
  HostStructure s(p, 60);
  ASSERT_EQ(s.insert_in_order({1, 2, 3, 4, 5, 6}), 0);
  int32_t idup = -1;
  EXPECT_EQ(s.insert(7, &idup), 2);
  EXPECT_EQ(idup, 1);
}

}  // namespace
