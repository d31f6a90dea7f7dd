// Inverse-distance weighting (INTSN1, INTSN2), called as a host calls them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "palvek.h"

namespace {

// Support points: first coordinates, second coordinates, values.
struct Support {
  std::vector<double> y, x, u;
  void add(double py, double px, double pu) {
    y.push_back(py);
    x.push_back(px);
    u.push_back(pu);
  }
  int32_t n() const { return static_cast<int32_t>(u.size()); }
};

double intsn1(const Support& s, double pexp, double y, double x) {
  const int32_t n = s.n();
  double u = -777.0;
  INTSN1(&n, s.y.data(), s.x.data(), s.u.data(), &pexp, &y, &x, &u);
  return u;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The weighted mean written down directly: every support point at a distance of at least
// 0.001 weighs 1/d^p.
double direct_mean(const Support& s, double pexp, double y, double x) {
  double num = 0, den = 0;
  for (int i = 0; i < s.n(); ++i) {
    const double d = std::hypot(y - s.y[i], x - s.x[i]);
    num += s.u[i] / std::pow(d, pexp);
    den += 1 / std::pow(d, pexp);
  }
  return num / den;
}

TEST(InverseDistance, StatedValues) {
  Support two;  // values 1 and 3 at (0, 0) and (10, 0)
  two.add(0, 0, 1);
  two.add(10, 0, 3);
  Support three;  // mean 4
  three.add(0, 0, 1);
  three.add(5, 5, 3);
  three.add(-20, 7, 8);
  Support across;  // the same as two, along the second coordinate
  across.add(0, 0, 1);
  across.add(0, 10, 3);
  struct Case {
    std::string name;
    const Support* s;
    double pexp, y, x, u;
  };
  const std::vector<Case> cases = {
      {"midpoint, inverse square", &two, 2, 5, 0, 2},
      {"weights 1/2 and 1/8", &two, 1, 2, 0, (0.5 + 0.375) / 0.625},
      {"along the second coordinate", &across, 1, 0, 2, 1.4},
      {"exponent 0 is the mean", &three, 0, 1234.5, -99, 4},
      {"exponent 0 near a point", &three, 0, 0.01, 0, 4},
      {"far away, exponent 1", &two, 1, 5, 1.0E6, 2},
      // Negative exponent: distances 2 and 8 weigh 2 and 8.
      {"negative exponent", &two, -1, 2, 0, (2 * 1 + 8 * 3) / 10.0},
      {"on a support point", &two, 2, 10, 0, 3},
      {"0.5E-3 from a support point", &two, 2, 0, 0.0005, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(intsn1(*c.s, c.pexp, c.y, c.x), c.u);
  }
}

TEST(InverseDistance, CoincidentPoints) {
  // Eight support points; 3 and 7 (counted from 1) lie within 0.001 of the query point. Of
  // coincident points the nearest answers, the last of equally near ones.
  Support s;
  for (int i = 1; i <= 8; ++i) s.add(100.0 * i, 50.0 * (i % 3), 10.0 * i + 0.5);
  const double qy = 300.0, qx = 0.0;  // support point 3
  s.y[6] = qy + 0.0006;              // support point 7, 0.00085 away
  s.x[6] = qx - 0.0006;
  EXPECT_EQ(intsn1(s, 2, qy, qx), s.u[2]) << "at a support point its own value, not the later one's";
  EXPECT_EQ(intsn1(s, 2, qy + 0.0005, qx), s.u[2]) << "0.0005 from point 3, 0.00061 from point 7";
  EXPECT_EQ(intsn1(s, 2, qy + 0.0006, qx - 0.0004), s.u[6]) << "0.00072 from point 3, 0.0002 from point 7";
  // Equally near: 2^-11 on either side of the query, both differences exact.
  const double h = std::ldexp(1.0, -11);
  s.y[2] = qy - h;
  s.y[6] = qy + h;
  s.x[6] = qx;
  EXPECT_EQ(intsn1(s, 2, qy, qx), s.u[6]) << "the last of equally near points";
  std::swap(s.u[2], s.u[6]);
  EXPECT_EQ(intsn1(s, 2, qy, qx), s.u[6]);
  // Without point 7 close by, point 3 (0.5E-3 away) alone decides.
  s.y[2] = qy;
  s.y[6] = 700;
  EXPECT_EQ(intsn1(s, 2, qy + 0.0005, qx), s.u[2]);
  EXPECT_EQ(intsn1(s, -3, qy + 0.0005, qx), s.u[2]);
}

TEST(InverseDistance, OwnValueOnAMillimetreRaster) {
  // A 5 x 5 block on a 1 mm raster at Gauss-Krueger magnitudes, the coordinates as a host reads
  // them from text: some neighbours 1 mm apart compute as 0.9999998 mm (3500000.002 -
  // 3500000.001 in doubles) and lie within the coincidence box, yet each point answers with its
  // own value, in both components.
  const double ys[] = {3500000.000, 3500000.001, 3500000.002, 3500000.003, 3500000.004};
  const double xs[] = {3500000.000, 3500000.001, 3500000.002, 3500000.003, 3500000.004};
  Support s;
  std::vector<double> w;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      s.add(ys[i], xs[j], 10.0 * i + j);
      w.push_back(-(10.0 * i + j));
    }
  ASSERT_LT(ys[2] - ys[1], 0.001) << "the raster this case is about";
  ASSERT_LT(xs[2] - xs[1], 0.001);
  const int32_t n = s.n();
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE("point " + std::to_string(k));
    for (double pexp : {2.0, 1.0, 0.0}) {
      EXPECT_EQ(intsn1(s, pexp, s.y[static_cast<std::size_t>(k)], s.x[static_cast<std::size_t>(k)]),
                s.u[static_cast<std::size_t>(k)]);
      double v = -777, ww = -777;
      INTSN2(&n, s.y.data(), s.x.data(), s.u.data(), w.data(), &pexp, &s.y[static_cast<std::size_t>(k)],
             &s.x[static_cast<std::size_t>(k)], &v, &ww);
      EXPECT_EQ(v, s.u[static_cast<std::size_t>(k)]);
      EXPECT_EQ(ww, w[static_cast<std::size_t>(k)]);
    }
  }
}

TEST(InverseDistance, CoincidenceDistanceIsExclusive) {
  Support s;
  s.add(0, 0, 10);
  s.add(1, 0, 0);
  // Exactly 0.001 away: weighted, dominated by that point but not equal to its value.
  const double at = intsn1(s, 1, 0.001, 0);
  EXPECT_DOUBLE_EQ(at, 10 * 1000 / (1000 + 1 / 0.999));
  EXPECT_LT(at, 10);
  // Also along the second coordinate.
  Support t;
  t.add(5, 0, 10);
  t.add(5, 1, 0);
  EXPECT_DOUBLE_EQ(intsn1(t, 1, 5, 0.001), at);
  // Just inside: the value itself.
  EXPECT_EQ(intsn1(s, 1, 0.000999, 0), 10);
}

TEST(InverseDistance, NoSupportPointsGiveNaN) {
  Support none;
  EXPECT_TRUE(std::isnan(intsn1(none, 2, 1, 1)));
  const int32_t negative = -4;
  const double pexp = 2, y = 1, x = 1;
  double u = 0;
  INTSN1(&negative, nullptr, nullptr, nullptr, &pexp, &y, &x, &u);
  EXPECT_TRUE(std::isnan(u));
}

TEST(InverseDistance, PointsWithoutADistanceTakeNoPart) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Support clean, dirty;
  clean.add(0, 0, 1);
  clean.add(10, 0, 3);
  dirty.add(0, 0, 1);
  dirty.add(nan, 4, 1000);
  dirty.add(10, 0, 3);
  dirty.add(2, nan, -1000);
  EXPECT_TRUE(same_bits(intsn1(dirty, 1, 2, 0), intsn1(clean, 1, 2, 0)));
  EXPECT_EQ(intsn1(dirty, 1, 10, 0), 3);
}

TEST(InverseDistance, RandomPointsMatchTheWeightedMean) {
  std::mt19937 rng(19);
  std::uniform_real_distribution<double> u(-500, 500);
  for (int set = 0; set < 30; ++set) {
    Support s;
    for (int i = 0; i < 1 + set; ++i) s.add(3500000 + u(rng), 5800000 + u(rng), u(rng) * 0.001);
    for (double pexp : {0.5, 1.0, 2.0, 3.0, -1.5}) {
      const double y = 3500000 + u(rng), x = 5800000 + u(rng);
      SCOPED_TRACE("set " + std::to_string(set) + " exponent " + std::to_string(pexp));
      const double expected = direct_mean(s, pexp, y, x);
      EXPECT_NEAR(intsn1(s, pexp, y, x), expected, 1.0E-12 * (1 + std::abs(expected)));
    }
  }
}

TEST(InverseDistance, TwoComponentsAreTwoOneComponentCalls) {
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> u(-50, 50);
  Support s;
  std::vector<double> w;
  for (int i = 0; i < 17; ++i) {
    s.add(u(rng), u(rng), u(rng));
    w.push_back(u(rng));
  }
  s.y[4] = 1.0;  // a coincident point for the query (1, 2)
  s.x[4] = 2.0;
  Support sw = s;
  sw.u = w;
  const int32_t n = s.n();
  for (double pexp : {2.0, 1.0, 0.0, -2.0, 2.5}) {
    for (const auto& [y, x] : std::vector<std::pair<double, double>>{{0.5, 0.25}, {1.0, 2.0}, {1.0004, 2.0}, {80, -3}}) {
      SCOPED_TRACE("exponent " + std::to_string(pexp));
      double v = -777, ww = -777;
      INTSN2(&n, s.y.data(), s.x.data(), s.u.data(), w.data(), &pexp, &y, &x, &v, &ww);
      EXPECT_TRUE(same_bits(v, intsn1(s, pexp, y, x)));
      EXPECT_TRUE(same_bits(ww, intsn1(sw, pexp, y, x)));
    }
  }
  const int32_t zero = 0;
  const double pexp = 2, y = 0, x = 0;
  double v = 0, ww = 0;
  INTSN2(&zero, nullptr, nullptr, nullptr, nullptr, &pexp, &y, &x, &v, &ww);
  EXPECT_TRUE(std::isnan(v));
  EXPECT_TRUE(std::isnan(ww));
}

}  // namespace
