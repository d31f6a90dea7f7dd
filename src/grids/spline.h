#pragma once
// Natural cubic splines on equally spaced nodes, and the spline interpolation of a block of
// nodes (splines along every column, then one along the row of column values).
//
// Segment i (1..n - 1, counted from 1) of a spline through the values yra at x0 + (i - 1)h is
// yra(i) + yrb(i)t + yrc(i)t^2 + yrd(i)t^3 with t = x - x(i) in coordinate units: yrb is the
// first derivative, yrc half the second and yrd a sixth of the third. Element n describes the
// straight continuation beyond the last node. Every routine reads and writes only the first n
// elements of its arrays, also for n below 2.
#include <cstdint>
#include <span>

#include "grids/kernels.h"

namespace palvek::grids {

// Coefficients of the spline through yra[0..n-1] with spacing h, into yrb, yrc, yrd (each with
// at least n elements). n = 1 gives zero coefficients; n <= 0 writes nothing.
void SPLKOE(int32_t n, double h, std::span<const double> yra, std::span<double> yrb, std::span<double> yrc,
            std::span<double> yrd);

// The spline at x, node 1 at x0. Flag 0 when x0 <= x < x0 + (n - 1)h, else kOutsideBlock (the
// first or last segment's cubic is extrapolated). n = 1 gives yra(1), n <= 0 gives 0, both flagged.
KernelValue SPLPUN(int32_t n, double h, std::span<const double> yra, std::span<const double> yrb,
                   std::span<const double> yrc, std::span<const double> yrd, double x0, double x);

// Work arrays of the block spline: uhy with nx elements, uhx with ny, the coefficients with
// max(nx, ny).
struct SplineWork {
  std::span<double> uhy, uhx, yrb, yrc, yrd;
};

// Spline interpolation at (x, y) in the block of nx by ny nodes ura (X fastest), first node at
// (b.x0, b.y0). Flag as the cell kernels, the last column and row inside. nx or ny <= 0 gives
// 0 flagged, without touching the work arrays.
KernelValue BISPINT1(const Block& b, int32_t nx, int32_t ny, std::span<const double> ura, const SplineWork& w,
                     double x, double y);

}  // namespace palvek::grids
