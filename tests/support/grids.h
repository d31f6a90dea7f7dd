#pragma once
// Test support for the grid family: slot definition through BISPINI and node arrays in the
// host's layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "palvek.h"

namespace palvek_test {

// Values no grid routine computes: an output that still holds one was not written.
inline constexpr double kGridUnwritten = -777.25;
inline constexpr int32_t kGridUnwrittenInt = -777;

struct GridDef {
  double xmin, ymin, xmax, ymax, dx, dy;
  int32_t nx, ny;
  double nodata1 = 1.0E20, nodata2 = -9999.0;
};

// Defines slot model with BISPINI; returns IERR.
inline int32_t define_grid(int32_t model, const GridDef& d) {
  int32_t ierr = kGridUnwrittenInt;
  BISPINI(&model, &d.xmin, &d.ymin, &d.xmax, &d.ymax, &d.dx, &d.dy, &d.nx, &d.ny, &d.nodata1, &d.nodata2, &ierr);
  return ierr;
}

// A consistent grid of nx by ny nodes with spacings dx, dy from (xmin, ymin).
inline GridDef regular_grid(double xmin, double ymin, double dx, double dy, int32_t nx, int32_t ny) {
  return {xmin, ymin, xmin + (nx - 1) * dx, ymin + (ny - 1) * dy, dx, dy, nx, ny};
}

// A lattice axis of a file header that runs backwards (negative spacing) turned forwards: its
// extents swapped and its spacing made positive; an axis with another spacing stays as it is.
inline void turn_forwards(double& first, double& last, double& spacing) {
  if (spacing < 0) {
    std::swap(first, last);
    spacing = -spacing;
  }
}

// Node values f(X, Y) at the nodes of d, in the host's layout (columns fastest), as 32-bit reals.
template <class F>
std::vector<float> node_array(const GridDef& d, F f) {
  std::vector<float> a(static_cast<std::size_t>(d.nx) * static_cast<std::size_t>(d.ny));
  for (int32_t j = 0; j < d.ny; ++j)
    for (int32_t i = 0; i < d.nx; ++i)
      a[static_cast<std::size_t>(i + j * d.nx)] = static_cast<float>(f(d.xmin + i * d.dx, d.ymin + j * d.dy));
  return a;
}

// Result of a one- or two-component call; outputs start at kGridUnwritten.
struct Val1 {
  double val = kGridUnwritten;
  int32_t ierr = kGridUnwrittenInt;
};
struct Val2 {
  double val1 = kGridUnwritten, val2 = kGridUnwritten;
  int32_t ierr = kGridUnwrittenInt;
};

inline Val1 bilipun1(int32_t model, const std::vector<float>& hra, double x, double y) {
  Val1 r;
  BILIPUN1(&model, hra.data(), &x, &y, &r.val, &r.ierr);
  return r;
}
inline Val1 bisppun1(int32_t model, const std::vector<float>& hra, double x, double y) {
  Val1 r;
  BISPPUN1(&model, hra.data(), &x, &y, &r.val, &r.ierr);
  return r;
}
inline Val2 bilipun2(int32_t model, const std::vector<float>& hrv, const std::vector<float>& hrw, double x,
                     double y) {
  Val2 r;
  BILIPUN2(&model, hrv.data(), hrw.data(), &x, &y, &r.val1, &r.val2, &r.ierr);
  return r;
}
inline Val2 bisppun2(int32_t model, const std::vector<float>& hrv, const std::vector<float>& hrw, double x,
                     double y) {
  Val2 r;
  BISPPUN2(&model, hrv.data(), hrw.data(), &x, &y, &r.val1, &r.val2, &r.ierr);
  return r;
}

// BILIINV2: XOUT, YOUT in val1, val2.
inline Val2 biliinv2(int32_t model, const std::vector<float>& hrv, const std::vector<float>& hrw, double fak,
                     double eps, double x, double y) {
  Val2 r;
  BILIINV2(&model, hrv.data(), hrw.data(), &fak, &eps, &x, &y, &r.val1, &r.val2, &r.ierr);
  return r;
}

// 1.0E20 rounded once to a 32-bit real and widened back.
inline constexpr double kNoData1E20Single = 1.0000000200408773E20;

// Natural cubic spline through equally spaced values y (spacing h, first node at x0), at x: a
// second method beside the library's spline kernels.
inline double natural_spline(const std::vector<double>& y, double x0, double h, double x) {
  const std::size_t n = y.size();
  // Second derivatives M, M(0) = M(n-1) = 0: M(i-1) + 4 M(i) + M(i+1) = 6 (second difference)/h^2.
  std::vector<double> diag(n, 4.0), rhs(n, 0.0), m(n, 0.0);
  for (std::size_t i = 1; i + 1 < n; ++i) rhs[i] = 6.0 * (y[i + 1] - 2.0 * y[i] + y[i - 1]) / (h * h);
  for (std::size_t i = 2; i + 1 < n; ++i) {
    const double f = 1.0 / diag[i - 1];
    diag[i] -= f;
    rhs[i] -= f * rhs[i - 1];
  }
  for (std::size_t i = n - 2; i >= 1; --i) m[i] = (rhs[i] - m[i + 1]) / diag[i];
  std::size_t k = static_cast<std::size_t>((x - x0) / h);
  if (k > n - 2) k = n - 2;
  const double a = x0 + static_cast<double>(k) * h, t = (x - a) / h;
  // Value on segment k from the end values and the second derivatives.
  return (1 - t) * y[k] + t * y[k + 1] + h * h / 6.0 * (((1 - t) * (1 - t) - 1) * (1 - t) * m[k] + (t * t - 1) * t * m[k + 1]);
}

}  // namespace palvek_test
