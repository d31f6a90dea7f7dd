// Cell interpolation kernels: bilinear, biquadratic and bicubic, and the contour crossings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/grids.h"

namespace {

using namespace palvek_test;

// A kernel through the exported routine, for one component (g empty) or two.
struct Kernel {
  const char* name;
  int p;  // nodes per side minus 1
  void (*one)(const double*, const double*, const double*, const double*, const double*, const double*,
              const double*, double*, int32_t*);
  void (*two)(const double*, const double*, const double*, const double*, const double*, const double*,
              const double*, const double*, double*, double*, int32_t*);
};

const std::vector<Kernel>& kernels() {
  static const std::vector<Kernel> k = {
      {"bilinear", 1, BILIINT1, BILIINT2}, {"biquadratic", 2, BIQUINT1, BIQUINT2}, {"bicubic", 3, BIKUINT1, BIKUINT2}};
  return k;
}

struct BlockAt {
  double x0, y0, dx, dy;
};

Val1 call1(const Kernel& k, const BlockAt& b, const std::vector<double>& f, double x, double y) {
  Val1 r;
  k.one(&b.x0, &b.y0, &b.dx, &b.dy, f.data(), &x, &y, &r.val, &r.ierr);
  return r;
}

Val2 call2(const Kernel& k, const BlockAt& b, const std::vector<double>& f, const std::vector<double>& g, double x,
           double y) {
  Val2 r;
  k.two(&b.x0, &b.y0, &b.dx, &b.dy, f.data(), g.data(), &x, &y, &r.val1, &r.val2, &r.ierr);
  return r;
}

// Node values of f(x, y) on the block, X fastest.
std::vector<double> block_values(int p, const BlockAt& b, const std::function<double(double, double)>& f) {
  std::vector<double> v;
  for (int j = 0; j <= p; ++j)
    for (int i = 0; i <= p; ++i) v.push_back(f(b.x0 + i * b.dx, b.y0 + j * b.dy));
  return v;
}

// A polynomial of degree p in x and in y (all coefficients nonzero), in block-local units
// t = (x - x0)/dx, u = (y - y0)/dy so that it stays well conditioned.
std::function<double(double, double)> tensor_polynomial(int p, const BlockAt& b) {
  return [p, b](double x, double y) {
    const double t = (x - b.x0) / b.dx - 0.7, u = (y - b.y0) / b.dy - 1.3;
    double v = 0;
    for (int a = 0; a <= p; ++a)
      for (int c = 0; c <= p; ++c) v += (1.0 + 0.25 * a - 0.5 * c + 0.125 * a * c) * std::pow(t, a) * std::pow(u, c);
    return v;
  };
}

TEST(GridKernels, ReproducePolynomialsOfTheirDegree) {
  const BlockAt b{3500123.25, 5710456.5, 250.0, 125.0};
  std::mt19937 rng(14);
  std::uniform_real_distribution<double> unit(-0.25, 1.25);  // also a little outside
  for (const Kernel& k : kernels()) {
    SCOPED_TRACE(k.name);
    const auto poly = tensor_polynomial(k.p, b);
    const std::vector<double> f = block_values(k.p, b, poly);
    std::vector<double> g(f);
    for (double& v : g) v = -2 * v + 1;
    for (int n = 0; n < 200; ++n) {
      const double x = b.x0 + unit(rng) * k.p * b.dx, y = b.y0 + unit(rng) * k.p * b.dy;
      const double expected = poly(x, y);
      const Val1 r = call1(k, b, f, x, y);
      EXPECT_NEAR(r.val, expected, 1e-11);
      const Val2 r2 = call2(k, b, f, g, x, y);
      EXPECT_EQ(r2.val1, r.val);  // the same weights for both components
      EXPECT_NEAR(r2.val2, -2 * expected + 1, 2e-11);
      EXPECT_EQ(r2.ierr, r.ierr);
    }
  }
}

TEST(GridKernels, NodesReturnTheirValues) {
  // Node positions exact in binary: t and u come out as the integers 0..p, where the weights
  // are exactly 0 and 1, so every node returns its own value exactly.
  const BlockAt b{-12.5, 40.25, 0.25, 0.5};
  for (const Kernel& k : kernels()) {
    std::vector<double> f, g;
    for (int e = 0; e < (k.p + 1) * (k.p + 1); ++e) {
      f.push_back(10.0 * e - 7.0 * (e % 3) + 0.5);
      g.push_back(3.0 - e);
    }
    for (int j = 0; j <= k.p; ++j)
      for (int i = 0; i <= k.p; ++i) {
        SCOPED_TRACE(std::string(k.name) + " node " + std::to_string(i) + "," + std::to_string(j));
        const std::size_t e = static_cast<std::size_t>(i + (k.p + 1) * j);
        const Val1 r = call1(k, b, f, b.x0 + i * b.dx, b.y0 + j * b.dy);
        EXPECT_EQ(r.val, f[e]);
        EXPECT_EQ(r.ierr, 0);
        const Val2 r2 = call2(k, b, f, g, b.x0 + i * b.dx, b.y0 + j * b.dy);
        EXPECT_EQ(r2.val1, f[e]);
        EXPECT_EQ(r2.val2, g[e]);
        EXPECT_EQ(r2.ierr, 0);
      }
  }
}

TEST(GridKernels, BilinearAtTheCornersOfARealCell) {
  // A cell of a grid in degrees: the far corner is reached only up to the rounding of t and u.
  const BlockAt b{5.0, 47.0, 1.0 / 12, 1.0 / 24};
  const std::vector<double> f = {0.125, -3.25, 7.5, 2.0};
  const Val1 r0 = call1(kernels()[0], b, f, b.x0, b.y0);
  EXPECT_EQ(r0.val, f[0]);
  EXPECT_EQ(r0.ierr, 0);
  const Val1 r3 = call1(kernels()[0], b, f, b.x0 + b.dx, b.y0 + b.dy);
  EXPECT_NEAR(r3.val, f[3], 1e-12);  // t and u are 1 only up to the rounding of X0 + DX
  EXPECT_EQ(r3.ierr, 0);
}

TEST(GridKernels, OutsideFlagAtTheAbsoluteTolerance) {
  // Block from (0, 0) with spacing 1: sides at 0 and p. The value is computed in every case:
  // on a plane it is the plane's value, extrapolated.
  const BlockAt b{0, 0, 1, 1};
  const auto plane = [](double x, double y) { return 2.0 + 3.0 * x - 5.0 * y; };
  struct Case {
    const char* name;
    double x, y;  // offsets: relative to the lower side when negative, to the upper side (p) when given as "far"
    bool far_x, far_y;
    int32_t flag;
  };
  const std::vector<Case> cases = {
      {"on the lower corner", 0, 0, false, false, 0},
      {"on the upper corner", 0, 0, true, true, 0},
      {"1e-15 before X0", -1e-15, 0.5, false, false, 0},
      {"1e-13 before X0", -1e-13, 0.5, false, false, 1},
      {"1e-15 beyond the last column", 1e-15, 0.5, true, false, 0},
      {"1e-13 beyond the last column", 1e-13, 0.5, true, false, 1},
      {"1e-15 below Y0", 0.5, -1e-15, false, false, 0},
      {"1e-13 below Y0", 0.5, -1e-13, false, false, 1},
      {"1e-13 above the last row", 0.5, 1e-13, false, true, 1},
      {"far outside", -3, 7, false, false, 1},
  };
  for (const Kernel& k : kernels()) {
    const std::vector<double> f = block_values(k.p, b, plane);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(k.name) + ": " + c.name);
      const double x = (c.far_x ? k.p : 0) + c.x, y = (c.far_y ? k.p : 0) + c.y;
      const Val1 r = call1(k, b, f, x, y);
      EXPECT_EQ(r.ierr, c.flag);
      EXPECT_NEAR(r.val, plane(x, y), 1e-12);
      EXPECT_EQ(call2(k, b, f, f, x, y).ierr, c.flag);
    }
  }
}

struct Crossings {
  int32_t n = kGridUnwrittenInt;
  int32_t k4s[4] = {-1, -1, -1, -1};
  double s4s[4] = {-1, -1, -1, -1};
};

Crossings biliiso1(std::vector<double> f, double z) {
  Crossings c;
  BILIISO1(f.data(), &z, &c.n, c.k4s, c.s4s);
  return c;
}

TEST(GridKernels, ContourCrossings) {
  struct Case {
    const char* name;
    std::vector<double> f;
    double z;
    int32_t n;
    std::vector<int32_t> edges;
    std::vector<double> fractions;
  };
  const std::vector<Case> cases = {
      {"all corners above", {2, 3, 4, 5}, 1, 0, {}, {}},
      {"all corners below", {2, 3, 4, 5}, 6, 0, {}, {}},
      {"level across the cell in X", {0, 0, 2, 2}, 1, 1, {1, 3}, {0.5, 0.5}},
      {"saddle", {0, 2, 2, 0}, 1, 2, {1, 2, 3, 4}, {0.5, 0.5, 0.5, 0.5}},
      {"level on the start corner of edge 1 only", {1, 2, 2, 2}, 1, 0, {1}, {0}},
      // Falling edges 3 and 4 measured from the smaller coordinate: corner 2 = 0, corner 4 = 4
      // on edge 3 crosses at 1/4 from Y0; corner 1 = 4, corner 2 = 0 on edge 4 at 3/4 from X0.
      {"fractions of edges 3 and 4 from the lower end", {4, 0, 4, 4}, 1, 1, {3, 4}, {0.25, 0.75}},
      // Edge 1 from corner 1 (0) up to corner 3 (4) at 1/4; edge 2 from corner 3 (4) to corner
      // 4 (0) at 3/4 of the way from X0.
      {"rising and falling", {0, 0, 4, 0}, 1, 1, {1, 2}, {0.25, 0.75}},
      {"flat edge at the level", {1, 1, 1, 1}, 1, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Crossings r = biliiso1(c.f, c.z);
    EXPECT_EQ(r.n, c.n);
    for (std::size_t m = 0; m < 4; ++m) {
      if (m < c.edges.size()) {
        EXPECT_EQ(r.k4s[m], c.edges[m]);
        EXPECT_DOUBLE_EQ(r.s4s[m], c.fractions[m]);
      } else {  // elements beyond the crossings keep their contents
        EXPECT_EQ(r.k4s[m], -1);
        EXPECT_EQ(r.s4s[m], -1);
      }
    }
  }
}

}  // namespace
