// Natural cubic splines on equally spaced nodes and the spline of a block of nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/grids.h"

namespace {

using namespace palvek_test;

// Per-node spline coefficients: slope b, half the second derivative c, and the cubic term d of the
// segment that starts at the node.
struct Coefficients {
  std::vector<double> b, c, d;
};

// SPLKOE into arrays of exactly n elements (AddressSanitizer sees any access beyond them).
Coefficients splkoe(const std::vector<double>& yra, double h) {
  const int32_t n = static_cast<int32_t>(yra.size());
  // Each array has exactly n elements, matching the number of nodes; the routines take every
  // argument by pointer.
  Coefficients k{std::vector<double>(yra.size()), std::vector<double>(yra.size()), std::vector<double>(yra.size())};
  SPLKOE(&n, &h, yra.data(), k.b.data(), k.c.data(), k.d.data());
  return k;
}

Val1 splpun(const std::vector<double>& yra, const Coefficients& k, double h, double x0, double x) {
  const int32_t n = static_cast<int32_t>(yra.size());
  Val1 r;
  SPLPUN(&n, &h, yra.data(), k.b.data(), k.c.data(), k.d.data(), &x0, &x, &r.val, &r.ierr);
  return r;
}

// Independent natural spline: second derivatives M from the full linear system
// M(i-1) + 4M(i) + M(i+1) = 6(y(i+1) - 2y(i) + y(i-1))/h^2, M(1) = M(n) = 0, solved by Gaussian
// elimination with partial pivoting on the dense matrix; the value from the standard form.
double reference_spline(const std::vector<double>& y, double h, double x0, double x) {
  const std::size_t n = y.size();
  // An n by n+1 augmented matrix, with the right-hand side in column n; rows 0 and n-1 stay as M =
  // 0 with a zero right-hand side, giving the natural end conditions.
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  a[0][0] = 1;
  a[n - 1][n - 1] = 1;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    a[i][i - 1] = 1;
    a[i][i] = 4;
    a[i][i + 1] = 1;
    a[i][n] = 6 * (y[i + 1] - 2 * y[i] + y[i - 1]) / (h * h);
  }
  // Gauss-Jordan elimination: column c is cleared from every other row, above as well as below, so
  // the matrix ends up diagonal and each M comes from a single division.
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t piv = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
    std::swap(a[c], a[piv]);
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const double m = a[r][c] / a[c][c];
      for (std::size_t k = c; k <= n; ++k) a[r][k] -= m * a[c][k];
    }
  }
  std::vector<double> M(n);
  for (std::size_t i = 0; i < n; ++i) M[i] = a[i][n] / a[i][i];
  const double s = (x - x0) / h;
  // The segment index is clamped to 0..n-2, so points before the first node use the first cubic
  // and points past the last node use the last one; for example n = 4 and s = 5.2 give k = 2.
  std::size_t k = s < 0 ? 0 : static_cast<std::size_t>(s);
  if (k > n - 2) k = n - 2;
  const double t = x - (x0 + static_cast<double>(k) * h);
  // y(k) + b t + (M(k)/2) t^2 + (M(k+1) - M(k))/(6h) t^3 with the slope b at node k.
  const double b = (y[k + 1] - y[k]) / h - h * (2 * M[k] + M[k + 1]) / 6;
  return y[k] + b * t + M[k] / 2 * t * t + (M[k + 1] - M[k]) / (6 * h) * t * t * t;
}

// Here 4M(2) = 6(0 - 2 + 0) gives M(2) = -3, so c(2) = M/2 = -1.5; the d values are (M(k+1) -
// M(k))/6, which is -0.5 and then 0.5; and S(0.5) = 0.75 - 0.0625 = 0.6875.
TEST(GridSpline, ZeroOneZero) {
  // Natural spline through (0, 0), (1, 1), (2, 0): second derivative -3 at the middle node, by
  // symmetry slopes +1.5 and -1.5 at the ends and 0 in the middle; on the first segment
  // S(x) = 1.5x - 0.5x^3.
  const std::vector<double> yra = {0, 1, 0};
  const Coefficients k = splkoe(yra, 1.0);
  EXPECT_EQ(k.b, (std::vector<double>{1.5, 0, -1.5}));
  EXPECT_EQ(k.c, (std::vector<double>{0, -1.5, 0}));
  EXPECT_EQ(k.d, (std::vector<double>{-0.5, 0.5, 0}));
  struct Case {
    const char* name;
    double x, val;
    int32_t flag;
  };
  for (const Case& c : std::vector<Case>{{"first node", 0, 0, 0},
                                        {"middle node", 1, 1, 0},
                                        {"inside the first segment", 0.5, 0.6875, 0},
                                        {"last node, flagged", 2, 0, 1},
                                        {"half a spacing before: the first cubic, not its tangent", -0.5, -0.6875, 1},
                                        {"beyond the last node: the last cubic", 2.5, 0.6875 - 1.5 * 0 - 0.6875 * 2 + 0, 1}}) {
    SCOPED_TRACE(c.name);
    const Val1 r = splpun(yra, k, 1.0, 0.0, c.x);
    // The flag is 0 only from the first node up to just before the last node; the last node itself
    // and any point outside give 1.
    EXPECT_EQ(r.ierr, c.flag);
    // For cases whose name starts with "beyond", the val column is not used; the expected value is
    // computed from the last cubic instead, 1 - 3.375 + 1.6875 = -0.6875.
    if (std::string(c.name).starts_with("beyond")) {
      // The last segment's cubic S(x) = 1 - 1.5(x - 1)^2 + 0.5(x - 1)^3 at x = 2.5.
      EXPECT_DOUBLE_EQ(r.val, 1 - 1.5 * 2.25 + 0.5 * 3.375);
    } else {
      EXPECT_DOUBLE_EQ(r.val, c.val);
    }
  }
}

TEST(GridSpline, StraightLinesInsideAndOutside) {
  struct Case {
    const char* name;
    int n;
    double h, x0, a, slope;
  };
  // The spacings and origins range from small degree steps to metre coordinates in the millions,
  // so the check also covers coefficients computed with large offsets.
  for (const Case& c : std::vector<Case>{{"two nodes", 2, 0.5, -3.0, 2.0, 0.75},
                                        {"three nodes", 3, 2.0, 10.0, -1.0, 3.0},
                                        {"six nodes in degrees", 6, 1.0 / 12, 47.25, 0.3, -0.02},
                                        {"twenty nodes", 20, 100.0, 3500000.0, 12.0, 1e-4}}) {
    SCOPED_TRACE(c.name);
    std::vector<double> yra;
    for (int i = 0; i < c.n; ++i) yra.push_back(c.a + c.slope * (i * c.h));
    const Coefficients k = splkoe(yra, c.h);
    for (int i = 0; i < c.n; ++i) {
      // For data on a straight line, every second derivative of the natural spline is 0, so b
      // equals the slope at each node and c and d vanish up to rounding; the tolerance on b scales
      // with the slope.
      EXPECT_NEAR(k.b[i], c.slope, 1e-9 * (1 + std::fabs(c.slope)));
      EXPECT_NEAR(k.c[i], 0, 1e-9);
      EXPECT_NEAR(k.d[i], 0, 1e-9);
    }
    // The positions run from two spacings before the first node to three spacings past the last,
    // so extrapolation on both end cubics must also give the line.
    for (double s : {-2.0, -0.5, 0.0, 0.3, 1.7, c.n - 1.0, c.n - 0.5, c.n + 3.0}) {
      const double x = c.x0 + s * c.h;
      EXPECT_NEAR(splpun(yra, k, c.h, c.x0, x).val, c.a + c.slope * (x - c.x0), 1e-9);
    }
  }
}

TEST(GridSpline, AgreesWithAnIndependentNaturalSpline) {
  // A fixed seed makes the random node values and query points the same on every run.
  std::mt19937 rng(1405);
  std::uniform_real_distribution<double> val(-5, 5), pos(-0.5, 1.5);
  for (int n : {3, 4, 6, 11}) {
    SCOPED_TRACE(n);
    std::vector<double> yra;
    for (int i = 0; i < n; ++i) yra.push_back(val(rng));
    const double h = 0.75, x0 = -2.0;
    const Coefficients k = splkoe(yra, h);
    for (int m = 0; m < 50; ++m) {
      // pos spans -0.5 to 1.5 of the full extent, so up to half the extent lies outside on each
      // side, where both implementations extrapolate with their end cubics.
      const double x = x0 + pos(rng) * (n - 1) * h;
      EXPECT_NEAR(splpun(yra, k, h, x0, x).val, reference_spline(yra, h, x0, x), 1e-10);
    }
  }
}

TEST(GridSpline, FlagOfTheEvaluation) {
  const std::vector<double> yra = {1, 4, 2, 8};
  const double h = 0.5, x0 = 3.0;  // nodes at 3, 3.5, 4, 4.5
  const Coefficients k = splkoe(yra, h);
  struct Case {
    double x;
    int32_t flag;
  };
  // 2.999999 lies just before the first node and gets flag 1; 4.499999 is still inside the last
  // segment and gets 0; 4.5, the last node, gets 1.
  for (const Case c : {Case{3.0, 0}, Case{2.999999, 1}, Case{4.499999, 0}, Case{4.5, 1}, Case{9.0, 1}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(splpun(yra, k, h, x0, c.x).ierr, c.flag);
  }
  EXPECT_EQ(splpun(yra, k, h, x0, 3.0).val, 1.0);
  // At the last node the value comes from the last cubic evaluated at t = h, so it can differ from
  // 8 by rounding; at the first node and at an inner node the node value comes back exactly.
  EXPECT_NEAR(splpun(yra, k, h, x0, 4.5).val, 8.0, 1e-12);  // the last node, on the last cubic
  EXPECT_EQ(splpun(yra, k, h, x0, 4.0).val, 2.0);
}

TEST(GridSpline, BelowTwoNodesNothingBeyondTheArrays) {
  // Arrays with guards around the n elements that the routines may touch.
  const double h = 1.0, x0 = 0.0, x = 0.25;
  // Element 1 of each array is the one handed to the routines; elements 0 and 2 are guards holding
  // -9.
  double yra[3] = {-9, 6.5, -9}, yrb[3] = {-9, -9, -9}, yrc[3] = {-9, -9, -9}, yrd[3] = {-9, -9, -9};
  for (const int32_t n : {0, -1, -2147483647 - 1}) {
    SCOPED_TRACE(n);
    SPLKOE(&n, &h, yra + 1, yrb + 1, yrc + 1, yrd + 1);
    // Every element of every array stays at -9, so for n of 0 or less SPLKOE writes nothing at
    // all.
    for (int e = 0; e < 3; ++e) EXPECT_EQ(yrb[e] + yrc[e] + yrd[e], -27);
    double val = kGridUnwritten;
    int32_t ierr = kGridUnwrittenInt;
    SPLPUN(&n, &h, yra + 1, yrb + 1, yrc + 1, yrd + 1, &x0, &x, &val, &ierr);
    // For n of 0 or less, SPLPUN gives the value 0 and flag 1.
    EXPECT_EQ(val, 0);
    EXPECT_EQ(ierr, 1);
  }
  const int32_t one = 1;
  SPLKOE(&one, &h, yra + 1, yrb + 1, yrc + 1, yrd + 1);
  EXPECT_EQ(yrb[1], 0);
  EXPECT_EQ(yrc[1], 0);
  EXPECT_EQ(yrd[1], 0);
  // The sum -54 is six guards of -9 each, so n = 1 writes zeros to element 1 only; the evaluation
  // then returns the single node value with flag 1.
  EXPECT_EQ(yrb[0] + yrc[0] + yrd[0] + yrb[2] + yrc[2] + yrd[2], -54);
  double val = kGridUnwritten;
  int32_t ierr = kGridUnwrittenInt;
  SPLPUN(&one, &h, yra + 1, yrb + 1, yrc + 1, yrd + 1, &x0, &x, &val, &ierr);
  EXPECT_EQ(val, 6.5);
  EXPECT_EQ(ierr, 1);
  // Two nodes: the straight line, from exactly two values.
  const Coefficients k = splkoe({1.0, 3.0}, 2.0);
  EXPECT_EQ(k.b, (std::vector<double>{1.0, 1.0}));
  EXPECT_EQ(k.c, (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(k.d, (std::vector<double>{0.0, 0.0}));
}

// BISPINT1 with work arrays of exactly the sizes it is promised.
Val1 bispint1(double x0, double y0, double dx, double dy, int32_t nx, int32_t ny, const std::vector<double>& ura,
              double x, double y) {
  // Counts of 0 or less become size 0, so the work arrays shrink to one element each.
  const std::size_t cx = nx > 0 ? static_cast<std::size_t>(nx) : 0, cy = ny > 0 ? static_cast<std::size_t>(ny) : 0;
  const std::size_t cm = std::max(cx, cy);
  auto uhy = std::make_unique<double[]>(cx + 1), uhx = std::make_unique<double[]>(cy + 1);
  auto b = std::make_unique<double[]>(cm + 1), c = std::make_unique<double[]>(cm + 1), d = std::make_unique<double[]>(cm + 1);
  Val1 r;
  BISPINT1(&x0, &y0, &dx, &dy, &nx, &ny, ura.data(), uhy.get(), uhx.get(), b.get(), c.get(), d.get(), &x, &y, &r.val,
           &r.ierr);
  return r;
}

TEST(GridSpline, BlockReturnsNodeValuesAtNodes) {
  const int nx = 6, ny = 5;
  const double x0 = 7.5, y0 = -2.0, dx = 0.25, dy = 0.5;
  std::vector<double> ura;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) ura.push_back(std::sin(0.7 * i + 1.3 * j) * 10 + i * j);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      const Val1 r = bispint1(x0, y0, dx, dy, nx, ny, ura, x0 + i * dx, y0 + j * dy);
      EXPECT_NEAR(r.val, ura[static_cast<std::size_t>(i + nx * j)], 1e-12);
      EXPECT_EQ(r.ierr, 0);  // the last column and row count as inside
    }
}

TEST(GridSpline, BlockReproducesBilinearFunctionsAndConstants) {
  const int nx = 6, ny = 6;
  const double x0 = 3500000.0, y0 = 5700000.0, dx = 1000.0, dy = 1000.0;
  // f is bilinear in node units; a spline along each row and column reproduces linear data, so the
  // block spline returns f everywhere, and returns a constant block exactly.
  const auto f = [&](double x, double y) {
    const double t = (x - x0) / 1000, u = (y - y0) / 1000;
    return 1.5 + 0.25 * t - 0.75 * u + 0.125 * t * u;
  };
  std::vector<double> ura, flat;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      ura.push_back(f(x0 + i * dx, y0 + j * dy));
      flat.push_back(-4.25);
    }
  std::mt19937 rng(9);
  // s runs from -1 to 6 while the node indices are 0 to 5, so queries also fall up to one spacing
  // before the block and past it.
  std::uniform_real_distribution<double> s(-1.0, 6.0);  // inside and outside the block
  for (int m = 0; m < 100; ++m) {
    const double x = x0 + s(rng) * dx, y = y0 + s(rng) * dy;
    EXPECT_NEAR(bispint1(x0, y0, dx, dy, nx, ny, ura, x, y).val, f(x, y), 1e-11);
    EXPECT_EQ(bispint1(x0, y0, dx, dy, nx, ny, flat, x, y).val, -4.25);
  }
}

TEST(GridSpline, BlockFlagAndUnusualCounts) {
  // The values are linear in both indices, so points slightly outside follow the same plane; 1e-15
  // past the last column still counts as inside with flag 0, while 1e-13 outside a row gives flag
  // 1.
  const std::vector<double> ura = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // 3 by 3, value 1 + i + 3j
  struct Case {
    const char* name;
    int32_t nx, ny;
    double x, y;
    double val;
    int32_t flag;
  };
  const std::vector<Case> cases = {
      {"last node", 3, 3, 2, 2, 9, 0},
      {"1e-15 beyond the last column", 3, 3, 2 + 1e-15, 1, 6, 0},
      {"1e-13 before the first row", 3, 3, 1, -1e-13, 2 - 3e-13, 1},
      {"1e-13 beyond the last row", 3, 3, 1, 2 + 1e-13, 8 + 3e-13, 1},
      {"no columns", 0, 3, 1, 1, 0, 1},
      {"negative rows", 3, -5, 1, 1, 0, 1},
      {"one column: the spline along Y", 1, 3, 0, 1.5, 5.5, 0},
      {"one column, X beside it", 1, 3, 0.5, 1.5, 5.5, 1},
      {"one row: the spline along X", 3, 1, 0.5, 0, 1.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exactly nx*ny values (none for counts of 0 or less).
    const std::size_t nodes = c.nx > 0 && c.ny > 0 ? static_cast<std::size_t>(c.nx * c.ny) : 0;
    const std::vector<double> block(ura.begin(), ura.begin() + static_cast<std::ptrdiff_t>(nodes));
    std::vector<double> values = block;
    // With one column the three nodes lie along Y as 1, 4, 7, and y = 1.5 gives 5.5; with one row
    // the first three values 1, 2, 3 lie along X, and x = 0.5 gives 1.5.
    if (c.nx == 1) values = {1, 4, 7};
    const Val1 r = bispint1(0, 0, 1, 1, c.nx, c.ny, values, c.x, c.y);
    EXPECT_NEAR(r.val, c.val, 1e-12);
    EXPECT_EQ(r.ierr, c.flag);
  }
}

}  // namespace
