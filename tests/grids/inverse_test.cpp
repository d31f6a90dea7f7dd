// Inverse of a shift grid (BILIINV2): fixed-point iteration P <- Q - FAK*S(P).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/grids.h"

namespace {

using namespace palvek_test;

constexpr int32_t kSlot = 2;

// 21 by 21 nodes, spacing 1, from (-10, -10) to (10, 10).
GridDef square() { return regular_grid(-10.0, -10.0, 1.0, 1.0, 21, 21); }

std::vector<float> constant(const GridDef& d, float v) {
  return node_array(d, [v](double, double) { return v; });
}

TEST(GridInverse, ClosedCases) {
  const GridDef d = square();
  ASSERT_EQ(define_grid(kSlot, d), 0);
  const std::vector<float> s1 = constant(d, 0.25f), s2 = constant(d, -0.5f);
  std::vector<float> s1_missing = s1;
  s1_missing[static_cast<std::size_t>((13 - 1) + (15 - 1) * d.nx)] = static_cast<float>(d.nodata1);  // node (13, 15)
  const std::vector<float> tiny = constant(d, -1e-12f), zero = constant(d, 0.0f), east = constant(d, -0.5f);
  struct Case {
    const char* name;
    const std::vector<float>* hrv;
    const std::vector<float>* hrw;
    double fak, eps, x, y;
    int32_t code;
    double xout, yout;
  };
  const std::vector<Case> cases = {
      {"FAK 0 returns Q", &s1, &s2, 0.0, 1e-9, 2.5, 4.5, 0, 2.5, 4.5},
      {"FAK 0 on a cell with a missing corner", &s1_missing, &s2, 0.0, 1e-9, 2.5, 4.5, 8, 2.5, 4.5},
      {"constant shifts", &s1, &s2, 2.0, 1e-9, 1.75, -3.25, 0, 1.75 - 0.5, -3.25 + 1.0},
      {"constant shifts, EPS larger than the step", &s1, &s2, 2.0, 5.0, 1.75, -3.25, 0, 1.25, -2.25},
      {"Q outside the grid", &s1, &s2, 1.0, 1e-9, 10.5, 0.0, 9, 10.5, 0.0},
      {"first step leaves the grid", &east, &zero, 1.0, 1e-9, 9.9, 5.0, 9, 9.9 + 0.5, 5.0},
      {"a step below EPS beyond XMAX converges", &tiny, &zero, 1.0, 1e-9, 10.0, 5.0, 0,
       10.0 - static_cast<double>(-1e-12f), 5.0},
      {"Q on XMAX", &zero, &zero, 1.0, 1e-9, 10.0, 10.0, 0, 10.0, 10.0},
      {"missing corner met at the first iterate", &s1_missing, &s2, 4.0, 1e-9, 3.5, 2.5, 8, 2.5, 4.5},
      {"EPS 0 never converges", &s1, &s2, 2.0, 0.0, 1.75, -3.25, 15, 1.25, -2.25},
      {"negative EPS never converges", &s1, &s2, 2.0, -1.0, 1.75, -3.25, 15, 1.25, -2.25},
      {"NaN EPS never converges", &s1, &s2, 2.0, std::nan(""), 1.75, -3.25, 15, 1.25, -2.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Val2 r = biliinv2(kSlot, *c.hrv, *c.hrw, c.fak, c.eps, c.x, c.y);
    EXPECT_EQ(r.ierr, c.code);
    EXPECT_EQ(r.val1, c.xout);
    EXPECT_EQ(r.val2, c.yout);
  }
}

TEST(GridInverse, OscillatingIteratesStopAtTheBound) {
  // Component 1 equal to X: with FAK 1 the map P <- Q - S(P) sends X to 3 - X, so the iterates
  // alternate 0, 3, 0, 3, ...; after an even number of steps the last one is 3.
  const GridDef d = square();
  ASSERT_EQ(define_grid(kSlot, d), 0);
  const std::vector<float> s1 = node_array(d, [](double x, double) { return x; });
  const std::vector<float> s2 = constant(d, 0.0f);
  const Val2 r = biliinv2(kSlot, s1, s2, 1.0, 1e-9, 3.0, 4.0);
  EXPECT_EQ(r.ierr, 15);
  EXPECT_EQ(r.val1, 3.0);
  EXPECT_EQ(r.val2, 4.0);
  // Steeper still (FAK 1.5): the iterates wander off and leave the grid.
  EXPECT_EQ(biliinv2(kSlot, s1, s2, 1.5, 1e-9, 3.0, 4.0).ierr, 9);
}

TEST(GridInverse, RoundTripOnASmoothField) {
  // Shifts of a few hundredths of a cell that vary smoothly: P shifted with BILIPUN2 and taken
  // back with BILIINV2 returns within EPS (the map contracts by a factor far below 1).
  const GridDef d = regular_grid(5.0, 47.0, 1.0 / 12, 1.0 / 24, 37, 49);
  ASSERT_EQ(define_grid(kSlot, d), 0);
  const std::vector<float> hrv = node_array(d, [](double x, double y) { return 0.002 * std::sin(3 * x + y); });
  const std::vector<float> hrw = node_array(d, [](double x, double y) { return 0.001 * std::cos(x - 2 * y); });
  std::mt19937 rng(1403);
  std::uniform_real_distribution<double> ux(d.xmin + 0.01, d.xmax - 0.01), uy(d.ymin + 0.01, d.ymax - 0.01);
  for (const double fak : {1.0, -1.0, 2.5}) {
    for (int m = 0; m < 100; ++m) {
      const double px = ux(rng), py = uy(rng), eps = 1e-11;
      const Val2 s = bilipun2(kSlot, hrv, hrw, px, py);
      ASSERT_EQ(s.ierr, 0);
      const double qx = px + fak * s.val1, qy = py + fak * s.val2;
      const Val2 p = biliinv2(kSlot, hrv, hrw, fak, eps, qx, qy);
      SCOPED_TRACE(std::to_string(px) + "," + std::to_string(py));
      ASSERT_EQ(p.ierr, 0);
      EXPECT_NEAR(p.val1, px, eps);
      EXPECT_NEAR(p.val2, py, eps);
    }
  }
}

}  // namespace
