#pragma once
// The cell search of the grid queries and of the inverse, and the gather of a bilinear cell.
//
// Inline, and forced inline where a step runs per point: as calls these steps cost more than
// their arithmetic, and the host's next points wait behind the instructions of this one while
// the cell's nodes come from memory. Every step evaluates the cell rule as written: the
// divisions of the ratio and of the cell origin, the truncation, the kernel's nested form.
#include <array>
#include <cstddef>
#include <cstdint>

#include <emmintrin.h>  // both builds compute in SSE2

#include "grids/kernels.h"
#include "grids/slots.h"

#define PALVEK_PER_POINT [[gnu::always_inline]] inline

namespace palvek::grids::cell_search {

// Column or row range of a slot: first and last coordinate and node count.
struct Axis {
  double min, max;
  int64_t n;
};

PALVEK_PER_POINT Axis x_axis(const GridGeometry& g) { return {g.xmin, g.xmax, g.nx}; }
PALVEK_PER_POINT Axis y_axis(const GridGeometry& g) { return {g.ymin, g.ymax, g.ny}; }

// v is finite: v - v is 0 for a finite v and NaN for an infinity or a NaN. Plain arithmetic,
// with no constant to load on the per-point path.
PALVEK_PER_POINT bool finite(double v) { return v - v == 0; }
PALVEK_PER_POINT bool finite(double a, double b) { return (a - a) + (b - b) == 0; }

// The spacings are finite. A slot whose extents are not all finite gives no cell either, without
// a test of its own: an extent of an axis that is infinite or NaN makes that axis's cell origin
// infinite or NaN, whatever the index (min + ((max - min)(i - 1))/(n - 1)), and every cell
// search tests its origins.
PALVEK_PER_POINT bool finite_spacings(const GridGeometry& g) { return finite(g.dx, g.dy); }

// Both axes side by side, lane 0 the columns (X) and lane 1 the rows (Y): each lane of a vector
// operation is rounded exactly as the same operation on its axis's double alone.
using Pair = double __attribute__((vector_size(16)));

// ((v - min)/(max - min))(n - 1): the position in node units from the extents, NaN or
// infinite only for extents that overflow; n1 is n - 1. T is double or Pair.
template <class T>
PALVEK_PER_POINT T node_ratio(T v, T min, T max, T n1) {
  return ((v - min) / (max - min)) * n1;
}
PALVEK_PER_POINT double node_ratio(const Axis& a, double v) {
  return node_ratio(v, a.min, a.max, static_cast<double>(a.n - 1));
}

// Coordinate of node index first (from 1) from the extents, as the cell origin; first1 is
// first - 1 and n1 is n - 1.
template <class T>
PALVEK_PER_POINT T node_origin(T min, T max, T first1, T n1) {
  return min + ((max - min) * first1) / n1;
}
PALVEK_PER_POINT double node_origin(const Axis& a, int64_t first) {
  return node_origin(a.min, a.max, static_cast<double>(first - 1), static_cast<double>(a.n - 1));
}

// Index of the bilinear cell along one axis (1..n - 1), or 0 outside: min <= v < max from the
// ratio r of v, v = max in the last cell. The ratio lies in 0..n - 1, so the conversion is
// defined.
PALVEK_PER_POINT int64_t bilinear_index(const Axis& a, double v, double r) {
  if (a.min <= v && v < a.max) {
    if (!finite(r)) return 0;
    const int64_t i = static_cast<int64_t>(r) + 1;
    return i < a.n - 1 ? i : a.n - 1;
  }
  return v == a.max ? a.n - 1 : 0;
}

// Index of the middle cell of the spline block along one axis, or 0 outside: min < v < max
// only.
inline int64_t spline_index(const Axis& a, double v) {
  if (!(a.min < v && v < a.max)) return 0;
  const double r = node_ratio(a, v);
  return finite(r) ? static_cast<int64_t>(r) + 1 : 0;
}

// Nodes of a grid handed to a kernel: element (from 0) of the block's first node, the row
// length, and the block (origin from the extents, cell size from the spacings).
struct GridBlock {
  std::size_t k, nx;
  Block block;
};

// The cell of (x, y), or false when the point lies outside the closed rectangle of the extents
// or the slot's geometry gives no finite cell.
PALVEK_PER_POINT bool find_cell(const GridGeometry& g, double x, double y, GridBlock* cell) {
  if (!finite_spacings(g)) return false;
  const Axis ax = x_axis(g), ay = y_axis(g);
  // The ratios of both axes at once; a ratio is used only where the point lies in its range.
  const Pair lo{g.xmin, g.ymin}, hi{g.xmax, g.ymax};
  const Pair n1{static_cast<double>(ax.n - 1), static_cast<double>(ay.n - 1)};
  const Pair r = node_ratio(Pair{x, y}, lo, hi, n1);
  const int64_t i = bilinear_index(ax, x, r[0]), j = bilinear_index(ay, y, r[1]);
  if (i < 1 || j < 1) return false;
  const Pair o = node_origin(lo, hi, Pair{static_cast<double>(i - 1), static_cast<double>(j - 1)}, n1);
  const Block b{o[0], o[1], g.dx, g.dy};
  if (!finite(b.x0, b.y0)) return false;
  // 1 <= i <= nx - 1 and 1 <= j <= ny - 1: the last corner is element nx*ny.
  cell->k = static_cast<std::size_t>((i - 1) + (j - 1) * ax.n);
  cell->nx = static_cast<std::size_t>(ax.n);
  cell->block = b;
  return true;
}

// The 6 by 6 block around the spline cell of (x, y); false when the cell has fewer than two
// cells beyond it on any side.

inline bool find_spline_block(const GridGeometry& g, double x, double y, GridBlock* sb) {
  if (!finite_spacings(g)) return false;
  const Axis ax = x_axis(g), ay = y_axis(g);
  const int64_t i = spline_index(ax, x), j = spline_index(ay, y);
  if (i < 3 || i > ax.n - 3 || j < 3 || j > ay.n - 3) return false;
  const Block b{node_origin(ax, i - 2), node_origin(ay, j - 2), g.dx, g.dy};
  if (!finite(b.x0, b.y0)) return false;
  // Columns i - 2..i + 3 and rows j - 2..j + 3 lie within 1..nx and 1..ny.
  sb->k = static_cast<std::size_t>((i - 3) + (j - 3) * ax.n);
  sb->nx = static_cast<std::size_t>(ax.n);
  sb->block = b;
  return true;
}

// The four corners of a cell in the kernel's order, widened to 64 bits; false when one of
// them holds the no-data value.
PALVEK_PER_POINT bool gather_corners(const float* h, const GridBlock& c, float nodata, std::array<double, 4>& f) {
  // The two pairs of neighbours in one register, compared with the no-data value at once: lane
  // by lane the comparison is in single precision and the widening to double exact, as the
  // no-data rule says.
  __m128 v = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(h + c.k));
  v = _mm_loadh_pi(v, reinterpret_cast<const __m64*>(h + c.k + c.nx));
  _mm_storeu_pd(f.data(), _mm_cvtps_pd(v));
  _mm_storeu_pd(f.data() + 2, _mm_cvtps_pd(_mm_movehl_ps(v, v)));
  return _mm_movemask_ps(_mm_cmpeq_ps(v, _mm_set1_ps(nodata))) == 0;
}

// The bilinear values of both components of cell c at (x, y), as BILIINT2 computes them (its
// outside flag is not passed on); false when a corner of either component is missing.
PALVEK_PER_POINT bool bilinear_pair(const float* hv, const float* hw, const GridBlock& c, const QuerySlot& s,
                                    double x, double y, double& val1, double& val2) {
  const double t = (x - c.block.x0) / c.block.dx, u = (y - c.block.y0) / c.block.dy;
  // The two components side by side in the lanes of one register: corner m of both in p[m],
  // each lane interpolated with the operations and roundings of the bilinear kernel BILIINT2.
  __m128 v = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(hv + c.k));
  v = _mm_loadh_pi(v, reinterpret_cast<const __m64*>(hv + c.k + c.nx));
  __m128 w = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(hw + c.k));
  w = _mm_loadh_pi(w, reinterpret_cast<const __m64*>(hw + c.k + c.nx));
  const int missing = _mm_movemask_ps(_mm_cmpeq_ps(v, _mm_set1_ps(s.nodata1))) |
                      _mm_movemask_ps(_mm_cmpeq_ps(w, _mm_set1_ps(s.nodata2)));
  if (missing != 0) return false;
  const __m128 lo = _mm_unpacklo_ps(v, w), hi = _mm_unpackhi_ps(v, w);  // corners 0, 1 and 2, 3
  const __m128d r = bilinear(_mm_cvtps_pd(lo), _mm_cvtps_pd(_mm_movehl_ps(lo, lo)), _mm_cvtps_pd(hi),
                             _mm_cvtps_pd(_mm_movehl_ps(hi, hi)), _mm_set1_pd(t), _mm_set1_pd(u));
  val1 = _mm_cvtsd_f64(r);
  val2 = _mm_cvtsd_f64(_mm_unpackhi_pd(r, r));
  return true;
}

}  // namespace palvek::grids::cell_search

#undef PALVEK_PER_POINT
