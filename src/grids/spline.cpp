#include "grids/spline.h"

#include <cmath>

#include "grids/grid_codes.h"

namespace palvek::grids {

void SPLKOE(int32_t n, double h, std::span<const double> yra, std::span<double> yrb, std::span<double> yrc,
            std::span<double> yrd) {
  if (n <= 0) return;
  if (n == 1) {
    yrb[0] = yrc[0] = yrd[0] = 0;
    return;
  }
  // Elements counted from 1 as in the recurrences.
  auto A = [&](int32_t i) { return yra[static_cast<std::size_t>(i - 1)]; };
  auto B = [&](int32_t i) -> double& { return yrb[static_cast<std::size_t>(i - 1)]; };
  auto C = [&](int32_t i) -> double& { return yrc[static_cast<std::size_t>(i - 1)]; };
  auto D = [&](int32_t i) -> double& { return yrd[static_cast<std::size_t>(i - 1)]; };
  const double h2 = h * h;
  // Tridiagonal system c(i-1) + 4c(i) + c(i+1) = 3(second difference)/h^2 with c(1) = c(n) = 0:
  // elimination downward with the eliminated diagonal in yrb and the plain second differences
  // in yrd, then substitution upward, which also turns yrb and yrd into the coefficients.
  if (n >= 3) {
    B(2) = 4;
    double d = A(3) - A(2);
    D(2) = d - (A(2) - A(1));
    for (int32_t i = 3; i <= n - 1; ++i) {
      B(i) = 4 - 1 / B(i - 1);
      const double e = A(i + 1) - A(i);
      D(i) = (e - d) - D(i - 1) / B(i - 1);
      d = e;
    }
  }
  C(n) = 0;
  for (int32_t i = n - 1; i >= 2; --i) {
    C(i) = ((D(i) * 3) / h2 - C(i + 1)) / B(i);
    B(i) = (A(i + 1) - A(i)) / h - (h * (C(i + 1) + C(i) * 2)) / 3;
    D(i) = (C(i + 1) - C(i)) / (h * 3);
  }
  C(1) = 0;
  B(1) = (A(2) - A(1)) / h - (h * C(2)) / 3;
  D(1) = C(2) / (h * 3);
  // Slope at the last node: the derivative of the last segment's cubic there.
  B(n) = B(n - 1) + C(n - 1) * 2 * h + D(n - 1) * 3 * h * h;
  D(n) = 0;
}

KernelValue SPLPUN(int32_t n, double h, std::span<const double> yra, std::span<const double> yrb,
                   std::span<const double> yrc, std::span<const double> yrd, double x0, double x) {
  if (n <= 0) return {0, kOutsideBlock};
  if (n == 1) return {yra[0], kOutsideBlock};
  const double xend = x0 + (n - 1) * h;
  int32_t k;  // segment, counted from 1
  int flag;
  if (x0 <= x && x < xend) {
    flag = 0;
    // (x - x0)/h + 1 lies in 1..n; the bounds keep a rounded (or, with an infinite h, undefined)
    // ratio from naming a segment beyond the arrays.
    const double s = std::trunc((x - x0) / h + 1);
    k = !(s >= 1) ? 1 : s > n ? n : static_cast<int32_t>(s);
  } else if (x < x0) {
    flag = kOutsideBlock;
    k = 1;
  } else {
    flag = kOutsideBlock;
    k = n - 1;
  }
  const std::size_t e = static_cast<std::size_t>(k - 1);
  const double t = x - (x0 + (k - 1) * h);
  return {yra[e] + yrb[e] * t + yrc[e] * t * t + yrd[e] * t * t * t, flag};
}

KernelValue BISPINT1(const Block& b, int32_t nx, int32_t ny, std::span<const double> ura, const SplineWork& w,
                     double x, double y) {
  if (nx <= 0 || ny <= 0) return {0, kOutsideBlock};
  const std::size_t ux = static_cast<std::size_t>(nx), uy = static_cast<std::size_t>(ny);
  // Along every column at y, then along the row of column values at x.
  for (std::size_t i = 0; i < ux; ++i) {
    for (std::size_t j = 0; j < uy; ++j) w.uhx[j] = ura[i + j * ux];
    SPLKOE(ny, b.dy, w.uhx, w.yrb, w.yrc, w.yrd);
    w.uhy[i] = SPLPUN(ny, b.dy, w.uhx, w.yrb, w.yrc, w.yrd, b.y0, y).val;
  }
  SPLKOE(nx, b.dx, w.uhy, w.yrb, w.yrc, w.yrd);
  const double val = SPLPUN(nx, b.dx, w.uhy, w.yrb, w.yrc, w.yrd, b.x0, x).val;
  return {val, outside_block_flag(b.x0, b.y0, (nx - 1) * b.dx, (ny - 1) * b.dy, x, y)};
}

}  // namespace palvek::grids
