// Inverse of a shift grid (BILIINV2): fixed-point iteration P <- Q - FAK*S(P).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/binary_grid_files.h"
#include "support/grids.h"
#include "support/ntv2_files.h"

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
      // Outside the grid the iterates take the shifts of the nearest point of the grid; with
      // constant shifts they settle on Q - S, here beyond XMAX.
      {"Q outside the grid, its preimage too", &s1, &s2, 1.0, 1e-9, 10.5, 0.0, 9, 10.25, 0.5},
      {"first step leaves the grid for good", &east, &zero, 1.0, 1e-9, 9.9, 5.0, 9, 9.9 + 0.5, 5.0},
      {"Q outside the grid, its preimage on XMAX", &s1, &zero, 1.0, 1e-9, 10.25, 5.0, 0, 10.0, 5.0},
      {"Q outside the grid, its preimage on a corner", &s1, &s2, 1.0, 1e-9, 10.25, -10.5, 0, 10.0, -10.0},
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

// A grid of 3 by 3 nodes, X and Y from 0 to 2 by 1, whose X shifts -0.10, -0.09, -0.08 across
// the columns carry every node to a point 0.08 to 0.1 to its west, the border nodes of the
// first column beyond XMIN. The iterates towards a node of the last column start at Q, whose
// shift is that of the middle of the second cell, and overshoot to about 2.0008, beyond XMAX.
TEST(GridInverse, NodesOfTheBorderComeBack) {
  const GridDef d = regular_grid(0.0, 0.0, 1.0, 1.0, 3, 3);
  ASSERT_EQ(define_grid(kSlot, d), 0);
  const std::vector<float> s1 = node_array(d, [](double x, double) { return x == 0 ? -0.10 : x == 1 ? -0.09 : -0.08; });
  const std::vector<float> s2 = constant(d, 0.0f);
  const double eps = 1e-12;
  for (int32_t i = 0; i < 3; ++i) {
    for (int32_t j = 0; j < 3; ++j) {
      const double x = i, y = j;
      SCOPED_TRACE("node " + std::to_string(i) + ", " + std::to_string(j));
      const Val2 q = bilipun2(kSlot, s1, s2, x, y);
      ASSERT_EQ(q.ierr, 0);
      const Val2 p = biliinv2(kSlot, s1, s2, 1.0, eps, x + q.val1, y + q.val2);
      EXPECT_EQ(p.ierr, 0);
      EXPECT_NEAR(p.val1, x, eps);
      EXPECT_NEAR(p.val2, y, eps);
    }
  }
  // Points whose preimage lies beyond the grid are refused; the outputs hold the point the
  // iteration settled on: with the shifts of the border it is Q minus those shifts.
  struct Case {
    const char* name;
    double x, y;
    double xout;
  };
  const std::vector<Case> outside = {
      {"east of the last column's images", 2.5, 1.0, 2.5 - static_cast<double>(-0.08f)},
      {"west of the first column's images", -0.2, 1.0, -0.2 - static_cast<double>(-0.10f)},
      {"a millimetre of the grid's units beyond a corner's image", 2.0 + static_cast<double>(-0.08f) + 1e-3, 2.0,
       2.0 + 1e-3},
  };
  for (const Case& c : outside) {
    SCOPED_TRACE(c.name);
    const Val2 p = biliinv2(kSlot, s1, s2, 1.0, eps, c.x, c.y);
    EXPECT_EQ(p.ierr, 9);
    EXPECT_NEAR(p.val1, c.xout, 1e-12);
    EXPECT_EQ(p.val2, c.y);
  }
}

// An NTv2 file of 5 by 5 nodes, 50 to 51 N and 10 to 9 W a quarter degree apart, with shifts of
// up to 36 seconds that point away from the middle: every border node's image lies outside the
// grid. Each node comes back from its image, corners included; images moved 20 seconds farther
// out have no preimage on the grid.
TEST(GridInverse, NodesOfAnNtv2FileWithOutwardShiftsComeBack) {
  TempWorkDir dir;
  constexpr int kN = 5;
  Ntv2Grid g{180000.0, 183600.0, 32400.0, 36000.0, 900.0, 900.0, {}};
  // Records from the south row upward, each row from east to west; the longitude shift is
  // written positive west. Node (I, J): latitude 50 + (I - 1)/4, longitude -10 + (J - 1)/4.
  auto north = [](int i, int j) { return 18.0 * (i - 3) + 0.25 * (j - 3) * (j - 3); };
  auto east = [](int i, int j) { return 18.0 * (j - 3) - 0.5 * (i - 3); };
  for (int i = 1; i <= kN; ++i) {
    for (int j = kN; j >= 1; --j) {
      char a[32], b[32];
      std::snprintf(a, sizeof a, "%.6f", north(i, j));
      std::snprintf(b, sizeof b, "%.6f", -east(i, j));
      g.nodes.push_back({a, b});
    }
  }
  write_file("outward.gsb", ntv2_binary(g));
  const Ntv2Scan scan = ntv2_scan(true, kSlot, "outward.gsb", 23);
  ASSERT_EQ(scan.ierr, 0);
  std::vector<float> hrv(kN * kN), hrw(kN * kN);
  int32_t model = kSlot, nmax = kN * kN, ierr = -1;
  BINTBLES(&model, &nmax, hrv.data(), hrw.data(), &ierr);
  ASSERT_EQ(ierr, 0);

  // The shifts are in seconds of arc on a grid in degrees.
  const double fak = 1.0 / 3600.0, eps = 1e-12;
  for (int i = 1; i <= kN; ++i) {
    for (int j = 1; j <= kN; ++j) {
      SCOPED_TRACE("node " + std::to_string(i) + ", " + std::to_string(j));
      const double phi = 50.0 + (i - 1) * 0.25, lam = -10.0 + (j - 1) * 0.25;
      const Val2 s = bilipun2(kSlot, hrv, hrw, phi, lam);
      ASSERT_EQ(s.ierr, 0);
      EXPECT_EQ(s.val1, north(i, j));
      EXPECT_EQ(s.val2, east(i, j));
      const double qphi = phi + fak * s.val1, qlam = lam + fak * s.val2;
      const Val2 p = biliinv2(kSlot, hrv, hrw, fak, eps, qphi, qlam);
      EXPECT_EQ(p.ierr, 0);
      EXPECT_NEAR(p.val1, phi, eps);
      EXPECT_NEAR(p.val2, lam, eps);
      const bool border = i == 1 || i == kN || j == 1 || j == kN;
      if (!border) continue;
      // 20 seconds farther out along the border's outward direction.
      const double out_phi = i == 1 ? -1 : i == kN ? 1 : 0, out_lam = j == 1 ? -1 : j == kN ? 1 : 0;
      const Val2 far = biliinv2(kSlot, hrv, hrw, fak, eps, qphi + out_phi * 20 * fak, qlam + out_lam * 20 * fak);
      EXPECT_EQ(far.ierr, 9);
    }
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
