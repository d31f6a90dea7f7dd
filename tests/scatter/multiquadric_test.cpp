// Multiquadric set-ups and evaluation as a host calls them, and the distance sums that only
// other subsystems call (internal).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "palvek.h"
#include "scatter/multiquadric.h"
#include "transform/trend.h"

namespace mq = palvek::scatter;

namespace {

constexpr double kSentinel = -777.25;
constexpr float kSentinelFloat = -777.25f;

// Support points spread at random over a 10 km square of Gauss-Krueger coordinates, heights of
// a few tens of metres, and three components of a few centimetres on top of a tilt.
struct Support {
  int32_t n = 0;
  std::vector<double> y, x, z, u, v, w;
};

Support spread(int32_t n, uint32_t seed) {
  Support s;
  s.n = n;
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int32_t i = 0; i < n; ++i) {
    const double e = 10000.0 * unit(gen), nn = 10000.0 * unit(gen);
    s.y.push_back(3500000.0 + e);
    s.x.push_back(5800000.0 + nn);
    s.z.push_back(80.0 + 40.0 * unit(gen));
    s.u.push_back(0.12 + 2e-6 * e + 0.03 * std::sin(e / 1500.0) * std::cos(nn / 2100.0));
    s.v.push_back(-0.04 - 1e-6 * nn + 0.02 * std::cos(e / 900.0 + nn / 3100.0));
    s.w.push_back(0.01 * std::sin(nn / 700.0) + 0.02 * unit(gen));
  }
  return s;
}

// A coefficient array of n + extra values and `spare` sentinels beyond it.
std::vector<double> coefficient_array(int32_t n, int extra, int spare = 0) {
  return std::vector<double>(static_cast<std::size_t>(n > 0 ? n : 0) + extra + spare, kSentinel);
}
std::vector<float> work_matrix(int32_t n, int spare = 0) {
  return std::vector<float>(static_cast<std::size_t>(n > 0 ? n : 0) * (n > 0 ? n : 0) + spare, kSentinelFloat);
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

int32_t in1(const Support& s, std::vector<double>& usk, std::vector<float>& hmx, int32_t n) {
  int32_t ierr = -1;
  MQ2IN1(&n, s.y.data(), s.x.data(), s.u.data(), usk.data(), hmx.data(), &ierr);
  return ierr;
}
int32_t in1(const Support& s, std::vector<double>& usk) {
  std::vector<float> hmx = work_matrix(s.n);
  return in1(s, usk, hmx, s.n);
}

struct Progress {
  int32_t phase = -1, counter = -1;
};
Progress progress() {
  Progress p;
  MQFORS(&p.phase, &p.counter);
  return p;
}

double pu1(const Support& s, const std::vector<double>& usk, double y, double x) {
  double u = kSentinel;
  MQ2PU1(&s.n, s.y.data(), s.x.data(), usk.data(), &y, &x, &u);
  return u;
}

}  // namespace

// Too few support points: only IERR and phase 0 are written; the counter keeps the value of the
// set-up before, and no array is touched.
TEST(Multiquadric, TooFewPointsWriteOnlyPhaseZero) {
  const Support s = spread(5, 1);
  struct Case {
    const char* name;
    int32_t n;
    bool space;
  };
  const std::vector<Case> cases = {
      {"plane, 2 points", 2, false}, {"plane, 0 points", 0, false},  {"plane, negative count", -3, false},
      {"space, 3 points", 3, true},  {"space, 2 points", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> before = coefficient_array(s.n, 3);
    ASSERT_EQ(in1(s, before), 0);  // leaves (6, 5)
    std::vector<double> usk = coefficient_array(5, 4), vsk = usk, wsk = usk;
    std::vector<float> hmx = work_matrix(5);
    int32_t ierr = -1;
    if (c.space) {
      MQ3IN3(&c.n, s.x.data(), s.y.data(), s.z.data(), s.u.data(), s.v.data(), s.w.data(), usk.data(), vsk.data(),
             wsk.data(), hmx.data(), &ierr);
      EXPECT_EQ(ierr, 1);
    } else {
      MQ2IN1(&c.n, s.y.data(), s.x.data(), s.u.data(), usk.data(), hmx.data(), &ierr);
      EXPECT_EQ(ierr, 1);
      ierr = -1;
      MQ2IN2(&c.n, s.y.data(), s.x.data(), s.v.data(), s.w.data(), vsk.data(), wsk.data(), hmx.data(), &ierr);
      EXPECT_EQ(ierr, 1);
      ierr = -1;
      MQ2IN3(&c.n, s.y.data(), s.x.data(), s.u.data(), s.v.data(), s.w.data(), usk.data(), vsk.data(), wsk.data(),
             hmx.data(), &ierr);
      EXPECT_EQ(ierr, 1);
    }
    const Progress p = progress();
    EXPECT_EQ(p.phase, 0);
    EXPECT_EQ(p.counter, 5);
    EXPECT_EQ(usk, coefficient_array(5, 4));
    EXPECT_EQ(vsk, coefficient_array(5, 4));
    EXPECT_EQ(wsk, coefficient_array(5, 4));
    EXPECT_EQ(hmx, work_matrix(5));
  }
}

// Two coinciding support points: the trend fits, the matrix is singular at the latest in the
// second one's column. The plane through (0,0,1), (0,0,3), (1,0,5), (0,1,7) by least squares is
// 2 + 3 p1 + 5 p2 (the mean 2 at the double point, exact at the other two); the trend elements
// hold it.
TEST(Multiquadric, CoincidingSupportPointsAreSingular) {
  Support s;
  s.n = 4;
  s.y = {0, 0, 1, 0};
  s.x = {0, 0, 0, 1};
  s.u = {1, 3, 5, 7};
  std::vector<double> usk = coefficient_array(4, 3);
  EXPECT_EQ(in1(s, usk), 3);
  Progress p = progress();
  EXPECT_EQ(p.phase, 4);
  EXPECT_EQ(p.counter, 2);
  EXPECT_NEAR(usk[4], 2.0, 1e-12);
  EXPECT_NEAR(usk[5], 3.0, 1e-12);
  EXPECT_NEAR(usk[6], 5.0, 1e-12);

  // In space: five points, the first two equal; the linear function is fitted all the same.
  const std::vector<double> x = {0, 0, 1, 0, 0}, y = {0, 0, 0, 1, 0}, z = {0, 0, 0, 0, 1};
  const std::vector<double> u = {1, 3, 5, 7, 9};
  std::vector<double> a = coefficient_array(5, 4), b = a, c = a;
  std::vector<float> hmx = work_matrix(5);
  const int32_t n = 5;
  int32_t ierr = -1;
  MQ3IN3(&n, x.data(), y.data(), z.data(), u.data(), u.data(), u.data(), a.data(), b.data(), c.data(), hmx.data(),
         &ierr);
  EXPECT_EQ(ierr, 3);
  p = progress();
  EXPECT_EQ(p.phase, 4);
  EXPECT_EQ(p.counter, 2);
  const double want[4] = {2, 3, 5, 7};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[5 + k], want[k], 1e-12) << k;
}

// A failed trend fit (collinear points): every component is fitted all the same, the successful
// fits' trends are written, elements 1..N stay, phase 1 stays.
TEST(Multiquadric, FailedTrendFitLeavesPhaseOne) {
  Support s = spread(6, 3);
  const Support good = s;
  for (int i = 0; i < 6; ++i) {  // on a line
    s.y[i] = 3500000.0 + 10.0 * i;
    s.x[i] = 5800000.0 + 20.0 * i;
  }
  std::vector<double> usk = coefficient_array(6, 3);
  EXPECT_EQ(in1(s, usk), 2);
  EXPECT_EQ(progress().phase, 1);
  EXPECT_EQ(usk, coefficient_array(6, 3));

  // In space the second coordinate decides nothing when all third coordinates are equal: the
  // linear function then fails, the points stay good for the plane.
  std::vector<double> a = coefficient_array(6, 4), b = a, c = a;
  std::vector<double> flat(6, 100.0);
  std::vector<float> hmx = work_matrix(6);
  int32_t ierr = -1;
  MQ3IN3(&good.n, good.y.data(), good.x.data(), flat.data(), good.u.data(), good.v.data(), good.w.data(), a.data(),
         b.data(), c.data(), hmx.data(), &ierr);
  EXPECT_EQ(ierr, 2);
  EXPECT_EQ(progress().phase, 1);
  EXPECT_EQ(a, coefficient_array(6, 4));
}

// After a successful set-up of N points: phase 6, counter N; the surface returns every support
// value to rounding (the set-up solved float distances, the evaluation uses double ones).
TEST(Multiquadric, SurfacePassesThroughTheSupportValues) {
  for (int32_t n : {3, 4, 50, 200}) {
    SCOPED_TRACE(n);
    const Support s = spread(n, 10 + n);
    std::vector<double> usk = coefficient_array(n, 3);
    ASSERT_EQ(in1(s, usk), 0);
    const Progress p = progress();
    EXPECT_EQ(p.phase, 6);
    EXPECT_EQ(p.counter, n);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(pu1(s, usk, s.y[i], s.x[i]), s.u[i], 1e-6) << i;
  }
}

// Components never depend on each other: each component of a two- or three-component set-up,
// and of its evaluation, is bit for bit the one-component result.
TEST(Multiquadric, ComponentsEqualOneComponentSetUps) {
  const int32_t n = 90;
  Support s = spread(n, 21);
  auto alone = [&](const std::vector<double>& values) {
    Support t = s;
    t.u = values;
    std::vector<double> usk = coefficient_array(n, 3);
    EXPECT_EQ(in1(t, usk), 0);
    return usk;
  };
  const std::vector<double> cu = alone(s.u), cv = alone(s.v), cw = alone(s.w);

  std::vector<double> vsk = coefficient_array(n, 3), wsk = vsk, usk = vsk;
  std::vector<float> hmx = work_matrix(n);
  int32_t ierr = -1;
  MQ2IN2(&n, s.y.data(), s.x.data(), s.v.data(), s.w.data(), vsk.data(), wsk.data(), hmx.data(), &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(same_bits(vsk, cv));
  EXPECT_TRUE(same_bits(wsk, cw));

  MQ2IN3(&n, s.y.data(), s.x.data(), s.u.data(), s.v.data(), s.w.data(), usk.data(), vsk.data(), wsk.data(),
         hmx.data(), &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(same_bits(usk, cu));
  EXPECT_TRUE(same_bits(vsk, cv));
  EXPECT_TRUE(same_bits(wsk, cw));

  // The same values in every component give identical arrays.
  MQ2IN3(&n, s.y.data(), s.x.data(), s.u.data(), s.u.data(), s.u.data(), usk.data(), vsk.data(), wsk.data(),
         hmx.data(), &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(same_bits(usk, cu));
  EXPECT_TRUE(same_bits(vsk, cu));
  EXPECT_TRUE(same_bits(wsk, cu));

  for (const double at : {0.0, 0.37, 1.5}) {
    const double y = 3500000.0 + 6000.0 * at + 13.0, x = 5800000.0 + 4000.0 * at + 7.0;
    double v = 0, w = 0, u = 0;
    MQ2PU2(&n, s.y.data(), s.x.data(), cv.data(), cw.data(), &y, &x, &v, &w);
    EXPECT_TRUE(same_bits(v, pu1(s, cv, y, x)));
    EXPECT_TRUE(same_bits(w, pu1(s, cw, y, x)));
    MQ2PU3(&n, s.y.data(), s.x.data(), cu.data(), cv.data(), cw.data(), &y, &x, &u, &v, &w);
    EXPECT_TRUE(same_bits(u, pu1(s, cu, y, x)));
    EXPECT_TRUE(same_bits(v, pu1(s, cv, y, x)));
    EXPECT_TRUE(same_bits(w, pu1(s, cw, y, x)));
  }
}

// In space: the surface passes through the support values, and its components are independent.
TEST(Multiquadric, SpaceSurface) {
  const int32_t n = 60;
  const Support s = spread(n, 33);
  std::vector<double> usk = coefficient_array(n, 4), vsk = usk, wsk = usk;
  std::vector<float> hmx = work_matrix(n);
  int32_t ierr = -1;
  MQ3IN3(&n, s.y.data(), s.x.data(), s.z.data(), s.u.data(), s.v.data(), s.w.data(), usk.data(), vsk.data(),
         wsk.data(), hmx.data(), &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(progress().phase, 6);
  EXPECT_EQ(progress().counter, n);
  for (int32_t i = 0; i < n; ++i) {
    double u = 0, v = 0, w = 0;
    MQ3PU3(&n, s.y.data(), s.x.data(), s.z.data(), usk.data(), vsk.data(), wsk.data(), &s.y[i], &s.x[i], &s.z[i], &u,
           &v, &w);
    EXPECT_NEAR(u, s.u[i], 1e-6);
    EXPECT_NEAR(v, s.v[i], 1e-6);
    EXPECT_NEAR(w, s.w[i], 1e-6);
  }
  std::vector<double> a = coefficient_array(n, 4), b = a, c = a;
  MQ3IN3(&n, s.y.data(), s.x.data(), s.z.data(), s.w.data(), s.u.data(), s.v.data(), a.data(), b.data(), c.data(),
         hmx.data(), &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(same_bits(a, wsk));
  EXPECT_TRUE(same_bits(b, usk));
  EXPECT_TRUE(same_bits(c, vsk));
}

// Evaluation identities: MQ2PU1 is MQ2VE1 plus TRSPUN at the same point; zero distance
// coefficients give the trend; the space sums with all third coordinates 0 are the plane sums.
TEST(Multiquadric, EvaluationIdentities) {
  const int32_t n = 40;
  const Support s = spread(n, 44);
  std::vector<double> usk = coefficient_array(n, 3);
  ASSERT_EQ(in1(s, usk), 0);
  std::vector<double> c1(usk.begin(), usk.begin() + n), c2(n), c3(n);
  for (int32_t i = 0; i < n; ++i) {
    c2[i] = 0.001 * (i % 7) - 0.003;
    c3[i] = -c1[i] * 0.5;
  }
  const std::vector<double> zero(n, 0.0);
  const double points[][2] = {{3500000.0, 5800000.0}, {3504321.125, 5806789.5}, {3520000.0, 5790000.0}};
  for (const auto& pt : points) {
    const double y = pt[0], x = pt[1];
    double t = 0;
    TRSPUN(&y, &x, &t, usk.data() + n);
    EXPECT_TRUE(same_bits(pu1(s, usk, y, x), mq::MQ2VE1(n, s.y, s.x, usk, y, x) + t));

    std::vector<double> trend_only = usk;
    std::fill(trend_only.begin(), trend_only.begin() + n, 0.0);
    EXPECT_TRUE(same_bits(pu1(s, trend_only, y, x), t));

    const std::array<double, 3> plane = mq::MQ2VE3(n, s.y, s.x, c1, c2, c3, y, x);
    const std::array<double, 3> space = mq::MQ3VE3(n, s.y, s.x, zero, c1, c2, c3, y, x, 0.0);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(same_bits(plane[k], space[k])) << k;
    const std::array<double, 2> two = mq::MQ2VE2(n, s.y, s.x, c2, c3, y, x);
    EXPECT_TRUE(same_bits(two[0], plane[1]));
    EXPECT_TRUE(same_bits(two[1], plane[2]));
  }
  // The sum in index order, d in double, by hand for three points at distances 3, 4 and 5.
  const std::vector<double> py = {3.0, 0.0, 3.0}, px = {0.0, 4.0, 4.0}, pc = {0.5, -0.25, 0.125};
  EXPECT_EQ(mq::MQ2VE1(3, py, px, pc, 0.0, 0.0), ((0.0 + 3.0 * 0.5) + 4.0 * -0.25) + 5.0 * 0.125);
  // In space zero coefficients give the linear function.
  std::vector<double> lin = {0, 0, 0, 0.5, 2.0, -1.0, 0.25};  // N = 3, a0..a3
  const std::vector<double> sz = {1, 2, 3};
  double u = 1, v = 1, w = 1;
  const int32_t three = 3;
  const double X = 10, Y = 20, Z = 30;
  MQ3PU3(&three, py.data(), px.data(), sz.data(), lin.data(), lin.data(), lin.data(), &X, &Y, &Z, &u, &v, &w);
  EXPECT_EQ(u, ((0.5 + 2.0 * 10) + -1.0 * 20) + 0.25 * 30);
  EXPECT_EQ(v, u);
  EXPECT_EQ(w, u);
}

// Host arrays larger than needed: HMX is used as an N by N matrix in its first N*N elements, the
// coefficient arrays in their first N + 3; the rest stays as it was and the result is that of
// exact-size arrays.
TEST(Multiquadric, LargerHostArraysAreUsedOnlyInTheirFirstElements) {
  const int32_t n = 70;
  const Support s = spread(n, 55);
  std::vector<double> exact = coefficient_array(n, 3);
  ASSERT_EQ(in1(s, exact), 0);

  std::vector<double> usk = coefficient_array(n, 3, 25);
  std::vector<float> hmx = work_matrix(n, 3 * n + 11);
  ASSERT_EQ(in1(s, usk, hmx, n), 0);
  EXPECT_TRUE(same_bits(std::vector<double>(usk.begin(), usk.begin() + n + 3), exact));
  for (std::size_t i = n + 3; i < usk.size(); ++i) EXPECT_EQ(usk[i], kSentinel) << i;
  for (std::size_t i = static_cast<std::size_t>(n) * n; i < hmx.size(); ++i) EXPECT_EQ(hmx[i], kSentinelFloat) << i;

  // Also with support arrays longer than N (only the first N points count).
  Support longer = spread(n + 9, 55);
  std::vector<double> first = coefficient_array(n, 3);
  std::vector<float> h = work_matrix(n);
  ASSERT_EQ(in1(longer, first, h, n), 0);
  EXPECT_TRUE(same_bits(first, exact));
}

// A set-up between the points and the solve of a host's 2D adjustment: its trend fit restarts
// the least-squares kernel, so the solve fails; a transformation solved before the set-up still
// transforms points.
TEST(Multiquadric, SetUpEndsAnOpenAdjustment) {
  const Support s = spread(20, 66);
  const double src[4][2] = {{0, 0}, {100, 0}, {0, 100}, {60, 70}};
  auto start_and_add = [&] {
    const int32_t ityp = 4, np = 0;
    int32_t ierr = -1;
    TR2INI(&ityp, &np, nullptr, nullptr, nullptr, &ierr);
    ASSERT_EQ(ierr, 0);
    for (const auto& p : src) {
      const double X = p[0] + 5, Y = p[1] + 7, w = 1;
      TR2AVA(&p[0], &p[1], &X, &Y, &w, &w, &ierr);
      ASSERT_EQ(ierr, 0);
    }
  };
  struct Solve {
    int32_t kps[6], fg = 0, ierr = -1, ising = 0;
    double dpk[6], wpk[6], fpk[6], wpz[6], vtpv = 0, s0 = 0;
  };
  auto solve = [] {
    Solve r;
    TR2LOE(r.kps, r.dpk, r.wpk, r.fpk, r.wpz, &r.vtpv, &r.s0, &r.fg, &r.ierr, &r.ising);
    return r.ierr;
  };

  start_and_add();
  std::vector<double> usk = coefficient_array(s.n, 3);
  ASSERT_EQ(in1(s, usk), 0);
  EXPECT_NE(solve(), 0);

  start_and_add();
  ASSERT_EQ(solve(), 0);
  const int32_t iart = 1;
  const double x = 30, y = 40;
  double xt = 0, yt = 0;
  int32_t ierr = -1;
  TR2UMP(&iart, &x, &y, &xt, &yt, &ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(in1(s, usk), 0);
  double xt2 = 0, yt2 = 0;
  TR2UMP(&iart, &x, &y, &xt2, &yt2, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(xt2, xt);
  EXPECT_EQ(yt2, yt);
  EXPECT_NEAR(xt, 35.0, 1e-9);
  EXPECT_NEAR(yt, 47.0, 1e-9);
}
