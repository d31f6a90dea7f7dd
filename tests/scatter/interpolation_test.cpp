// Interpolation dispatch through the exported set-ups and point calls: the method in force after
// each set-up, what each writes and leaves, the location of the query point, and the two
// records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/interpolation.h"
#include "support/natural_neighbour.h"

namespace {

using palvek_test::interp::HostSetup;
using palvek_test::interp::intppu1;
using palvek_test::interp::intppu2;
using palvek_test::interp::intppu2r;
using palvek_test::interp::kMark;
using palvek_test::interp::kMarkFloat;
using palvek_test::interp::kMarkInt;
using palvek_test::interp::YX;

// Support points: the corners of a 100 by 100 square and points inside it; the boundary
// polygon is the square.
const std::vector<YX> kSquare = {{0, 0},   {100, 0},  {100, 100}, {0, 100},  {50, 50},
                                 {30, 70}, {70, 20},  {20, 30},   {80, 60},  {60, 85}};

// Values on planes (which natural neighbours reproduce inside the hull), and values off a plane.
double plane_v(const YX& p) { return 1 + 0.01 * p.y - 0.02 * p.x; }
double plane_w(const YX& p) { return -0.5 + 0.003 * p.y + 0.007 * p.x; }
double curved(const YX& p) { return 0.02 * std::sin(p.y / 23.0) * std::cos(p.x / 31.0) + 0.0001 * p.y * p.x / 50; }

std::vector<double> values_of(const std::vector<YX>& pts, double (*f)(const YX&)) {
  std::vector<double> v;
  for (const YX& p : pts) v.push_back(f(p));
  return v;
}

HostSetup square_setup() { return HostSetup(kSquare, values_of(kSquare, plane_v), values_of(kSquare, plane_w)); }

// Query points against the square: expected status.
struct Query {
  const char* name;
  YX p;
  int32_t status;
};
const std::vector<Query> kLocations = {
    {"inside", {40, 45}, 0},         {"on a side", {100, 37.5}, 0}, {"on the lower side", {64, 0}, 0},
    {"at a vertex", {0, 100}, 0},    {"at a vertex of the origin", {0, 0}, 0},
    {"outside right", {100.5, 50}, 1}, {"outside below", {50, -0.25}, 1}, {"far outside", {-300, 900}, 1},
};

class InterpolationDispatch : public ::testing::Test {
 protected:
  // The records would otherwise keep the addresses of this test's arrays.
  void TearDown() override { palvek_test::interp::reset_records_to_load_state(); }
};

TEST_F(InterpolationDispatch, UnknownMethodGivesZerosAndTheLocation) {
  for (int32_t imeth : {7, 0, -1}) {
    SCOPED_TRACE(imeth);
    HostSetup h = square_setup();
    h.intpin1(imeth);
    EXPECT_EQ(h.ierr, 0);
    EXPECT_EQ(h.ndup, kMarkInt);
    EXPECT_EQ(h.nth, kMarkInt);
    h.expect_polygon_built();
    EXPECT_EQ(h.npol, 4);
    HostSetup h2 = square_setup();
    h2.intpin2(imeth);
    EXPECT_EQ(h2.ierr, 0);
    h2.expect_polygon_built();
    for (const Query& q : kLocations) {
      SCOPED_TRACE(q.name);
      const auto r1 = intppu1(q.p.y, q.p.x);
      EXPECT_EQ(r1.u, 0.0);
      EXPECT_EQ(r1.ierr, q.status);
      for (const auto& r2 : {intppu2(q.p.y, q.p.x), intppu2r(q.p.y, q.p.x)}) {
        EXPECT_EQ(r2.v, 0.0);
        EXPECT_EQ(r2.w, 0.0);
        EXPECT_EQ(r2.ierr, q.status);
      }
    }
  }
}

TEST_F(InterpolationDispatch, PolygonMethodsLocateTheQueryPoint) {
  // Methods 2 and 3 interpolate and flag points by the boundary polygon: on a side or at a
  // vertex counts as inside.
  for (int32_t imeth : {2, 3}) {
    SCOPED_TRACE(imeth);
    HostSetup h = square_setup();
    h.intpin2(imeth);
    ASSERT_EQ(h.ierr, 0);
    h.expect_polygon_built();
    EXPECT_EQ(h.ndup, kMarkInt);
    for (const Query& q : kLocations) {
      SCOPED_TRACE(q.name);
      const auto r = intppu2(q.p.y, q.p.x);
      EXPECT_EQ(r.ierr, q.status);
      EXPECT_NE(r.v, kMark);
      EXPECT_NE(r.w, kMark);
    }
  }
}

TEST_F(InterpolationDispatch, SupportPointsOnOneLineCoverTheirSegment) {
  // Support points on one straight line cover the segment between the outermost ones: the
  // support points and the points of the segment lie on the support area's boundary (status 0)
  // in every direction of the line, along the first coordinate too, and so does a single
  // support point; points off the segment are outside. Methods 3 and 0, and the multiquadric,
  // which cannot fit a trend plane to points on one line and falls back to method 0.
  struct Line {
    const char* name;
    std::vector<YX> points;   // in a scrambled order, ends not first
    std::vector<YX> on, off;  // queries on the segment (beside the points) and off it
  };
  const std::vector<Line> lines = {
      {"the issue's two points along the first coordinate", {{0, 0}, {10, 0}}, {{5, 0}, {0.25, 0}}, {{11, 0}, {5, 1e-9}}},
      {"along the first coordinate",
       {{3500020, 5800000.5}, {3500000, 5800000.5}, {3500050, 5800000.5}, {3500010, 5800000.5}},
       {{3500035.125, 5800000.5}, {3500001, 5800000.5}},
       {{3500050.5, 5800000.5}, {3499999.75, 5800000.5}, {3500020, 5800000.75}}},
      {"along the second coordinate",
       {{700.5, 20}, {700.5, 0}, {700.5, 50}, {700.5, 10}},
       {{700.5, 35.125}, {700.5, 1}},
       {{700.5, 50.5}, {700.5, -0.25}, {700.75, 20}}},
      {"along a diagonal",
       {{20, 20}, {0, 0}, {50, 50}, {10, 10}},
       {{35.125, 35.125}, {1, 1}},
       {{50.5, 50.5}, {-0.25, -0.25}, {20, 20.25}}},
      {"a single support point", {{12.5, -3}}, {}, {{12.5, -2}, {13, -3}}},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.name);
    std::vector<double> v, w;
    for (const YX& p : l.points) {
      v.push_back(1 + 0.5 * p.y);
      w.push_back(2 - 0.25 * p.x);
    }
    for (int32_t imeth : {3, 0, 2}) {
      SCOPED_TRACE("IMETH " + std::to_string(imeth));
      HostSetup h1(l.points, v, w), h2(l.points, v, w);
      h1.intpin1(imeth);
      h2.intpin2(imeth);
      for (std::size_t k = 0; k < l.points.size(); ++k) {
        const YX& p = l.points[k];
        SCOPED_TRACE("support point " + std::to_string(k));
        const auto r1 = intppu1(p.y, p.x);
        EXPECT_EQ(r1.ierr, 0);
        if (imeth == 3) {
          EXPECT_EQ(r1.u, v[k]);
        }
        EXPECT_EQ(intppu2(p.y, p.x).ierr, 0);
        EXPECT_EQ(intppu2r(p.y, p.x).ierr, 0);
      }
      for (const YX& q : l.on) {
        SCOPED_TRACE("on the segment at " + std::to_string(q.y) + ", " + std::to_string(q.x));
        EXPECT_EQ(intppu1(q.y, q.x).ierr, 0);
        EXPECT_EQ(intppu2(q.y, q.x).ierr, 0);
      }
      for (const YX& q : l.off) {
        SCOPED_TRACE("off the segment at " + std::to_string(q.y) + ", " + std::to_string(q.x));
        EXPECT_EQ(intppu1(q.y, q.x).ierr, 1);
        EXPECT_EQ(intppu2(q.y, q.x).ierr, 1);
      }
    }
  }
}

TEST_F(InterpolationDispatch, EachMethodReproducesTheSupportValues) {
  // At a support point the multiquadric passes through the value and natural neighbours give
  // it; inverse distance takes it also a little off the point (within 0.001).
  const std::vector<double> v = values_of(kSquare, curved), w = values_of(kSquare, plane_w);
  for (int32_t imeth : {1, 2, 3}) {
    SCOPED_TRACE(imeth);
    HostSetup h1(kSquare, v, w), h2(kSquare, v, w);
    h1.intpin1(imeth);
    h2.intpin2(imeth);
    ASSERT_EQ(h1.ierr, 0);
    ASSERT_EQ(h2.ierr, 0);
    for (std::size_t k = 0; k < kSquare.size(); ++k) {
      SCOPED_TRACE(k);
      const YX& p = kSquare[k];
      const YX q = imeth == 3 ? YX{p.y + 0.0002, p.x - 0.0001} : p;
      const auto r1 = intppu1(q.y, q.x);
      const auto r2 = intppu2(q.y, q.x);
      const double tol = imeth == 2 ? 1e-6 : imeth == 1 ? 1e-12 : 0;
      EXPECT_NEAR(r1.u, v[k], tol);
      EXPECT_NEAR(r2.v, v[k], tol);
      EXPECT_NEAR(r2.w, w[k], tol);
      // The first component of the two-component set-up is the one-component one.
      EXPECT_EQ(r2.v, r1.u);
    }
  }
}

TEST_F(InterpolationDispatch, NaturalNeighboursUseNoPolygon) {
  // A method-0 set-up of a small triangle leaves its polygon in the record; the natural-
  // neighbour set-up that follows builds none and its evaluation never consults that one.
  HostSetup earlier({{0, 0}, {10, 0}, {0, 10}}, {1, 2, 3}, {4, 5, 6});
  earlier.intpin2(0);
  ASSERT_EQ(earlier.npol, 3);

  HostSetup h = square_setup();
  h.intpin2(1);
  EXPECT_EQ(h.ierr, 0);
  EXPECT_EQ(h.ndup, 0);
  EXPECT_GE(h.nth, 3);
  h.expect_polygon_untouched();
  EXPECT_EQ(h.vsk[0], kMark);
  EXPECT_EQ(h.hmx[0], kMarkFloat);

  // Inside the hull: the values of the planes (linear precision), status 0, also far outside
  // the earlier triangle.
  for (const YX& p : std::vector<YX>{{40, 45}, {75, 45}, {12, 88}, {55, 12}}) {
    const auto r = intppu2(p.y, p.x);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.v, plane_v(p), 1e-9);
    EXPECT_NEAR(r.w, plane_w(p), 1e-9);
  }

  // Outside the hull: the interpolation's own fallback value, with status 1.
  palvek_test::HostStructure s(kSquare, 200);
  ASSERT_EQ(s.build(), 0);
  for (const YX& p : std::vector<YX>{{130, 50}, {-20, -30}, {50, 140}}) {
    double u = kMark;
    ASSERT_EQ(s.interpolate(values_of(kSquare, plane_v), p.y, p.x, u), 4);
    const auto r = intppu2(p.y, p.x);
    EXPECT_EQ(r.ierr, 1);
    EXPECT_EQ(r.v, u);
  }
}

TEST_F(InterpolationDispatch, FailedSetUpsFallBackToMethodZeroWithThePolygon) {
  struct Case {
    std::string name;
    int32_t imeth, iflag;
    std::vector<YX> points;
    int32_t nthmax;
    int32_t ierr, ndup;  // kMarkInt: not written
  };
  const std::vector<Case> cases = {
      // Points 2 and 3 lie within 0.001 of point 1 in both coordinates: two points remain.
      {"near-duplicates", 1, 0, {{0, 0}, {0.0005, 0.0002}, {-0.0003, 0.0007}, {10, 5}}, 0, 1, 2},
      {"edge arrays too small", 1, 0, kSquare, 3, 4, 0},
      // Three distinct points on one line: the structure has only two edges.
      {"three collinear points", 1, 0, {{0, 0}, {10, 5}, {20, 10}}, 0, 1, 0},
      {"multiquadric with two points", 2, 0, {{0, 0}, {10, 5}}, 0, 1, kMarkInt},
      {"natural neighbours without points", 1, 0, {}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int components : {1, 2}) {
      SCOPED_TRACE(components);
      HostSetup h(c.points, values_of(c.points, plane_v), values_of(c.points, plane_w), c.nthmax);
      if (components == 1) {
        h.intpin1(c.imeth, 2, c.iflag);
      } else {
        h.intpin2(c.imeth, 2, c.iflag);
      }
      EXPECT_EQ(h.ierr, c.ierr);
      EXPECT_EQ(h.ndup, c.ndup);
      h.expect_polygon_built();
      for (double c0 : h.vsk) EXPECT_EQ(c0, kMark);
      // Method 0: zeros; a point off the support points is outside (status 1, never 3).
      for (const YX& p : std::vector<YX>{{-50, 50}, {150, -20}}) {
        if (components == 1) {
          const auto r = intppu1(p.y, p.x);
          EXPECT_EQ(r.u, 0.0);
          EXPECT_EQ(r.ierr, 1);
        } else {
          const auto r = intppu2(p.y, p.x);
          EXPECT_EQ(r.v, 0.0);
          EXPECT_EQ(r.w, 0.0);
          EXPECT_EQ(r.ierr, 1);
        }
      }
    }
  }
}

TEST_F(InterpolationDispatch, PassedThiessenStructureIsUsedAsGivenUnlessItCannotGiveAValue) {
  // Three collinear points: the host's structure of two edges, passed with IFLAG 1.
  const std::vector<YX> line = {{0, 0}, {10, 5}, {20, 10}};
  palvek_test::HostStructure line_structure(line, 20);
  ASSERT_EQ(line_structure.build(), 0);
  ASSERT_EQ(line_structure.nth(), 2);

  HostSetup h(line, {1, 2, 3}, {4, 5, 6}, 20);
  h.nth = 2;
  h.intpin2(1, 2, 1);
  EXPECT_EQ(h.ierr, 1);
  EXPECT_EQ(h.ndup, kMarkInt);
  EXPECT_EQ(h.npol, 2);
  h.expect_polygon_built();
  const auto off_line = intppu2(3, 9);
  EXPECT_EQ(off_line.ierr, 1);
  EXPECT_EQ(off_line.v, 0.0);

  // A real structure, built beforehand into the host's arrays: taken as passed, nothing built,
  // no polygon, and the evaluation is that of the structure.
  HostSetup s = square_setup();
  s.intpin2(1);
  ASSERT_EQ(s.ierr, 0);
  const int32_t nth = s.nth;
  const auto before = s.kti;
  s.reset_outputs();
  s.nth = nth;
  s.intpin2(1, 2, 1);
  EXPECT_EQ(s.ierr, 0);
  EXPECT_EQ(s.ndup, kMarkInt);
  EXPECT_EQ(s.nth, nth);
  EXPECT_EQ(s.kti, before);
  EXPECT_EQ(s.npol, kMarkInt);
  const auto r = intppu2(40, 45);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_NEAR(r.v, plane_v({40, 45}), 1e-9);
}

TEST_F(InterpolationDispatch, PassedMultiquadricCoefficientsAreUsedAsGiven) {
  HostSetup h = square_setup();
  // One distance coefficient and the trends: v = 0.5 |P - P_1| + 2 + 0.01 y - 0.03 x,
  // w = -1 + 0.02 x.
  std::fill(h.vsk.begin(), h.vsk.end(), 0.0);
  std::fill(h.wsk.begin(), h.wsk.end(), 0.0);
  const std::size_t n = kSquare.size();
  h.vsk[0] = 0.5;
  h.vsk[n] = 2;
  h.vsk[n + 1] = 0.01;
  h.vsk[n + 2] = -0.03;
  h.wsk[n] = -1;
  h.wsk[n + 2] = 0.02;
  const std::vector<double> vsk = h.vsk, wsk = h.wsk;
  h.intpin2(2, 2, 1);
  EXPECT_EQ(h.ierr, 0);
  EXPECT_EQ(h.ndup, kMarkInt);
  h.expect_polygon_built();
  EXPECT_EQ(h.vsk, vsk);
  EXPECT_EQ(h.wsk, wsk);
  for (float m : h.hmx) EXPECT_EQ(m, kMarkFloat);
  for (const Query& q : kLocations) {
    SCOPED_TRACE(q.name);
    const auto r = intppu2(q.p.y, q.p.x);
    EXPECT_EQ(r.ierr, q.status);
    EXPECT_NEAR(r.v, 0.5 * std::hypot(q.p.y, q.p.x) + 2 + 0.01 * q.p.y - 0.03 * q.p.x, 1e-12);
    EXPECT_NEAR(r.w, -1 + 0.02 * q.p.x, 1e-12);
  }
}

TEST_F(InterpolationDispatch, WithoutMultiquadricAStoredMultiquadricGivesZeros) {
  HostSetup h(kSquare, values_of(kSquare, curved), values_of(kSquare, plane_w));
  h.intpin2(2);
  ASSERT_EQ(h.ierr, 0);
  for (const Query& q : kLocations) {
    SCOPED_TRACE(q.name);
    const auto with = intppu2(q.p.y, q.p.x);
    const auto without = intppu2r(q.p.y, q.p.x);
    EXPECT_NE(with.w, 0.0);
    EXPECT_EQ(without.v, 0.0);
    EXPECT_EQ(without.w, 0.0);
    EXPECT_EQ(without.ierr, q.status);
  }
  // The other methods evaluate alike with and without.
  for (int32_t imeth : {1, 3}) {
    h.intpin2(imeth);
    for (const YX& p : std::vector<YX>{{40, 45}, {130, 50}}) {
      const auto a = intppu2(p.y, p.x), b = intppu2r(p.y, p.x);
      EXPECT_EQ(a.v, b.v);
      EXPECT_EQ(a.w, b.w);
      EXPECT_EQ(a.ierr, b.ierr);
    }
  }
}

TEST_F(InterpolationDispatch, PointCallsBeforeAnySetUpGiveZerosOutside) {
  palvek_test::interp::reset_records_to_load_state();  // as the library is loaded
  for (const YX& p : std::vector<YX>{{0, 0}, {3512345.5, 5712345.25}}) {
    const auto r1 = intppu1(p.y, p.x);
    EXPECT_EQ(r1.u, 0.0);
    EXPECT_EQ(r1.ierr, 1);
    for (const auto& r : {intppu2(p.y, p.x), intppu2r(p.y, p.x)}) {
      EXPECT_EQ(r.v, 0.0);
      EXPECT_EQ(r.w, 0.0);
      EXPECT_EQ(r.ierr, 1);
    }
  }
}

TEST_F(InterpolationDispatch, TheTwoRecordsAreIndependent) {
  // Inverse distance in the one-component record, natural neighbours and then method 0 in the
  // two-component one: neither set-up changes what the other record gives.
  const std::vector<double> v = values_of(kSquare, curved);
  HostSetup one(kSquare, v, values_of(kSquare, plane_w));
  one.intpin1(3, 1.5);
  ASSERT_EQ(one.ierr, 0);
  const YX p{40, 45}, q{130, 50};
  const auto a = intppu1(p.y, p.x), b = intppu1(q.y, q.x);
  double want = kMark;
  const int32_t n = static_cast<int32_t>(kSquare.size());
  const double pexp = 1.5;
  std::vector<double> y, x;
  for (const YX& s : kSquare) {
    y.push_back(s.y);
    x.push_back(s.x);
  }
  INTSN1(&n, y.data(), x.data(), v.data(), &pexp, &p.y, &p.x, &want);
  EXPECT_EQ(a.u, want);
  EXPECT_EQ(a.ierr, 0);
  EXPECT_EQ(b.ierr, 1);

  HostSetup two({{1000, 1000}, {1100, 1000}, {1000, 1100}, {1090, 1080}}, {1, 2, 3, 4}, {5, 6, 7, 8});
  for (int32_t imeth : {1, 0}) {
    two.intpin2(imeth);
    const auto a2 = intppu1(p.y, p.x), b2 = intppu1(q.y, q.x);
    EXPECT_EQ(a2.u, a.u);
    EXPECT_EQ(a2.ierr, 0);
    EXPECT_EQ(b2.u, b.u);
    EXPECT_EQ(b2.ierr, 1);
    EXPECT_EQ(intppu2(p.y, p.x).ierr, 1);  // far from the two-component points
  }
  // And the reverse: a new one-component set-up leaves the two-component record.
  const auto before = intppu2(1050, 1040);
  one.intpin1(0);
  const auto after = intppu2(1050, 1040);
  EXPECT_EQ(after.v, before.v);
  EXPECT_EQ(after.ierr, 0);
}

TEST_F(InterpolationDispatch, TheRecordReadsTheHostsArraysInPlace) {
  // Inverse distance keeps the addresses of the values: a change by the host shows at once.
  HostSetup h = square_setup();
  h.intpin2(3);
  ASSERT_EQ(h.ierr, 0);
  h.values1()[4] = 42.5;
  h.values2()[4] = -7.25;
  const auto r = intppu2(50, 50);
  EXPECT_EQ(r.v, 42.5);
  EXPECT_EQ(r.w, -7.25);
}

TEST_F(InterpolationDispatch, ASetUpWritesOnlyTheFieldsOfItsMethod) {
  // Internal record: no exported routine shows the fields that the method in force does not
  // read. Method 0, then natural neighbours, then inverse distance, then the multiquadric.
  const auto& rec = palvek::scatter::detail::INTP2COM;
  HostSetup a = square_setup(), b = square_setup(), c = square_setup(), d = square_setup();
  a.intpin2(0);
  EXPECT_EQ(rec.method, 0);
  EXPECT_EQ(rec.ypol, a.ypol.data());
  EXPECT_EQ(rec.NPOL, 4);

  b.intpin2(1);
  EXPECT_EQ(rec.method, 1);
  EXPECT_EQ(rec.kti, b.kti.data());
  EXPECT_EQ(rec.kst, b.kst.data());
  EXPECT_EQ(rec.NTH, b.nth);
  EXPECT_EQ(rec.ypol, a.ypol.data());  // the polygon of the set-up before
  EXPECT_EQ(rec.NPOL, 4);

  c.intpin2(3, 1.25);
  EXPECT_EQ(rec.method, 3);
  EXPECT_EQ(rec.PEXP, 1.25);
  EXPECT_EQ(rec.ypol, c.ypol.data());
  EXPECT_EQ(rec.kti, b.kti.data());  // the edge list of the set-up before
  EXPECT_EQ(rec.values[0], c.values1().data());

  d.intpin2(2, 3.5);
  EXPECT_EQ(rec.method, 2);
  EXPECT_EQ(rec.PEXP, 1.25);
  EXPECT_EQ(rec.coefficients[1], d.wsk.data());
  EXPECT_EQ(rec.ypol, d.ypol.data());
  EXPECT_EQ(rec.N, static_cast<int32_t>(kSquare.size()));
}

TEST_F(InterpolationDispatch, InverseDistanceWithoutPointsGivesNotANumberOutside) {
  HostSetup h(std::vector<YX>{}, {}, {});
  h.intpin1(3);
  EXPECT_EQ(h.ierr, 0);
  EXPECT_EQ(h.npol, 0);
  const auto r = intppu1(1, 2);
  EXPECT_TRUE(std::isnan(r.u));
  EXPECT_EQ(r.ierr, 1);
}

}  // namespace
