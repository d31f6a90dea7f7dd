// The exact orientation and incircle decisions on the classic hard cases, where the plain
// floating-point formulas give the wrong sign: points a few ulps off a line, points one ulp
// off a circle, at large offsets. The expected signs follow from the construction of the
// points (which side of the line or circle each perturbation moves a point to). These
// routines have no exported path of their own; the structures and the boundary polygon use
// them.
#include "scatter/predicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#if defined(PALVEK_TEST_CGAL)
#include <gmpxx.h>
#endif

namespace {

namespace sc = palvek::scatter;
using sc::Point;

int sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The plain formula: the 2 by 2 determinant of the differences from the first point.
int plain_orient(Point a, Point b, Point c) { return sign((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)); }

// The plain formula: the 4 by 4 determinant of rows (x, y, x^2 + y^2, 1), expanded along the
// last column.
int plain_incircle(Point a, Point b, Point c, Point d) {
  const auto lift = [](Point p) { return p.x * p.x + p.y * p.y; };
  const auto det3 = [&](Point p, Point q, Point r) {
    return p.x * (q.y * lift(r) - lift(q) * r.y) - p.y * (q.x * lift(r) - lift(q) * r.x) +
           lift(p) * (q.x * r.y - q.y * r.x);
  };
  return sign(-det3(b, c, d) + det3(a, c, d) - det3(a, b, d) + det3(a, b, c));
}

double ulps(double v, int k) {
  for (; k > 0; --k) v = std::nextafter(v, HUGE_VAL);
  for (; k < 0; ++k) v = std::nextafter(v, -HUGE_VAL);
  return v;
}

// Points near (o + 0.5, o + 0.5), moved by i and j ulps, against the line through
// (o + 12, o + 12) and (o + 24, o + 24), which is the line y = x: a point lies to the left of
// the direction of b -> c (up the line) exactly when its second coordinate exceeds its first.
TEST(Predicates, OrientationOfPointsAFewUlpsOffALine) {
  struct Case {
    const char* name;
    double o;
  };
  int plain_wrong = 0;
  for (const Case& k : {Case{"at the origin", 0}, Case{"offset 1024", 1024}, Case{"offset 3456789", 3456789}}) {
    SCOPED_TRACE(k.name);
    const Point b{k.o + 12, k.o + 12}, c{k.o + 24, k.o + 24};
    for (int i = -32; i < 32; ++i) {
      for (int j = -32; j < 32; ++j) {
        const Point a{ulps(k.o + 0.5, i), ulps(k.o + 0.5, j)};
        const int want = sign(a.y - a.x);
        ASSERT_EQ(sc::orient2d(a, b, c), want) << i << " " << j;
        EXPECT_EQ(sc::orient2d(b, c, a), want);
        EXPECT_EQ(sc::orient2d(b, a, c), -want);
        EXPECT_EQ(sign(sc::orient2d_value(a, b, c)), want);
        plain_wrong += plain_orient(a, b, c) != want;
      }
    }
  }
  // Near the origin the differences themselves are rounded, and the plain formula fails.
  EXPECT_GT(plain_wrong, 0) << "the plain formula decides every case";
}

#if defined(PALVEK_TEST_QUADMATH)
// The orientation's value, not only its sign, for points a few ulps to either side of a line of
// length 1 to 1e4 at offsets up to 3.5E6: within 2^-40 of the determinant in binary128, which
// holds it exactly here (differences of 54 bits at most, products of 108, of like magnitude).
// The distance of the third point from an edge's line is taken from this value.
TEST(Predicates, OrientationValueIsTheDeterminantNearlyExactly) {
  for (double o : {0.0, 1024.0, 3456789.0}) {
    for (double len : {1.0, 100.0, 10000.0}) {
      const Point b{o + 0.25 * len, o + 0.5 * len}, c{o + len, o + 2 * len};  // the line y - o = 2 (x - o)
      for (int i = -40; i <= 40; i += 5) {
        for (int j = -40; j <= 40; j += 5) {
          const Point a{ulps(o + 3 * len, i), ulps(o + 6 * len, j)};  // on the line, moved by ulps
          const __float128 exact = (static_cast<__float128>(a.x) - c.x) * (static_cast<__float128>(b.y) - c.y) -
                                   (static_cast<__float128>(a.y) - c.y) * (static_cast<__float128>(b.x) - c.x);
          const double got = sc::orient2d_value(a, b, c);
          if (exact == 0) {
            EXPECT_EQ(got, 0) << o << " " << len << " " << i << " " << j;
            continue;
          }
          const double rel = static_cast<double>((static_cast<__float128>(got) - exact) / exact);
          EXPECT_LE(std::fabs(rel), 0x1p-40) << o << " " << len << " " << i << " " << j;
        }
      }
    }
  }
}
#endif

// The circle through (0, 0), (4, 0) and (0, 3) (centre (2, 1.5), radius 2.5) passes through
// (4, 3); moved up or right by one ulp that point lies outside, moved down or left inside. The
// first three taken counter-clockwise, inside is +1.
TEST(Predicates, IncircleOfAPointOneUlpOffTheCircle) {
  int plain_wrong = 0;
  for (double o : {0.0, 1024.0, 65536.0, 1048576.0, 3.0E6}) {
    SCOPED_TRACE(o);
    const Point a{o, o}, b{o + 4, o}, c{o, o + 3};
    EXPECT_EQ(sc::incircle(a, b, c, {o + 4, o + 3}), 0);
    EXPECT_EQ(sc::incircle(a, b, c, {o, o}), 0);
    struct Move {
      std::string name;
      Point d;
      int want;
    };
    const Move moves[] = {{"up", {o + 4, ulps(o + 3, 1)}, -1},
                          {"right", {ulps(o + 4, 1), o + 3}, -1},
                          {"down", {o + 4, ulps(o + 3, -1)}, 1},
                          {"left", {ulps(o + 4, -1), o + 3}, 1}};
    for (const Move& m : moves) {
      SCOPED_TRACE(m.name);
      EXPECT_EQ(sc::incircle(a, b, c, m.d), m.want);
      EXPECT_EQ(sc::incircle(b, c, a, m.d), m.want);
      EXPECT_EQ(sc::incircle(b, a, c, m.d), -m.want);  // clockwise
      plain_wrong += plain_incircle(a, b, c, m.d) != m.want;
    }
  }
  EXPECT_GT(plain_wrong, 0) << "the plain formula decides every case";
}

// Inexact differences: the corners of the square (0.1, 0.1) .. (0.3, 0.3) at large offsets are
// rounded off their circle, and the differences of their coordinates are not exact. The sign
// is that of the determinant of rows (x, y, x^2 + y^2, 1): it stays under an even permutation
// of the four points and changes under an odd one, whatever the rounding.
TEST(Predicates, IncircleIsTheSameForEveryOrderOfTheCircle) {
  for (double o : {0.0, 123.456, 567890.12, 3456789.01}) {
    SCOPED_TRACE(o);
    const Point a{o + 0.1, o + 0.1}, b{o + 0.3, o + 0.1}, c{o + 0.3, o + 0.3}, d{o + 0.1, o + 0.3};
    const int s = sc::incircle(a, b, c, d);
    EXPECT_EQ(sc::incircle(b, c, a, d), s);
    EXPECT_EQ(sc::incircle(c, a, b, d), s);
    EXPECT_EQ(sc::incircle(a, c, b, d), -s);
    EXPECT_EQ(sc::incircle(b, c, d, a), -s);  // a cycle of four is odd
    EXPECT_EQ(sc::incircle(b, a, d, c), s);
  }
}

#if defined(PALVEK_TEST_CGAL)
// The in-circle determinant's value, not only its sign: for a fourth point a few ulps off the
// circle through three others (offsets up to 3.5E6, radii 1 to 1e4, inexact differences
// included), within 2^-40 of the determinant in GMP rationals, and 0 where that is 0. The
// natural-neighbour sums take the gap between two circle centres on one edge from it.
TEST(Predicates, IncircleValueIsTheDeterminantNearlyExactly) {
  const auto exact = [](Point a, Point b, Point c, Point d) {
    const mpq_class adx = mpq_class(a.x) - d.x, ady = mpq_class(a.y) - d.y;
    const mpq_class bdx = mpq_class(b.x) - d.x, bdy = mpq_class(b.y) - d.y;
    const mpq_class cdx = mpq_class(c.x) - d.x, cdy = mpq_class(c.y) - d.y;
    return mpq_class((adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                     (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady));
  };
  int zeros = 0;
  for (double o : {0.0, 567890.12, 3.5e6}) {
    for (double r : {1.0, 100.0, 10000.0}) {
      // (3, 4, 5) triangles scaled by r/5 about (o, o): all four corners lie on one circle.
      const double k = r / 5;
      const Point a{o + 3 * k, o + 4 * k}, b{o - 3 * k, o + 4 * k}, c{o - 3 * k, o - 4 * k};
      for (int i = -6; i <= 6; i += 2) {
        for (int j = -6; j <= 6; j += 3) {
          const Point d{ulps(o + 3 * k, i), ulps(o - 4 * k, j)};
          const mpq_class want = exact(a, b, c, d);
          const double got = sc::incircle_value(a, b, c, d);
          if (sgn(want) == 0) {
            EXPECT_EQ(got, 0) << o << " " << r << " " << i << " " << j;
            ++zeros;
            continue;
          }
          const double rel = mpq_class((mpq_class(got) - want) / want).get_d();
          EXPECT_LE(std::fabs(rel), 0x1p-40) << o << " " << r << " " << i << " " << j;
          EXPECT_EQ(sign(got), sc::incircle(a, b, c, d));
        }
      }
    }
  }
  EXPECT_GT(zeros, 0) << "no fourth point on the circle";
}
#endif

}  // namespace
