#include "grids/queries.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "grids/cell_search.h"
#include "grids/grid_codes.h"
#include "grids/kernels.h"
#include "grids/slots.h"
#include "grids/spline.h"

namespace palvek::grids {

namespace {

using namespace cell_search;

constexpr std::size_t kSplineNodes = 6;

// The 6 by 6 nodes of a spline block, rows upward, columns fastest; false when one of them
// holds the no-data value.
bool gather_block(const float* h, const GridBlock& sb, float nodata, std::array<double, 36>& u) {
  bool ok = true;
  for (std::size_t j = 0; j < kSplineNodes; ++j) {
    const float* row = h + sb.k + j * sb.nx;
    for (std::size_t i = 0; i < kSplineNodes; ++i) {
      ok = ok && row[i] != nodata;
      u[i + kSplineNodes * j] = row[i];
    }
  }
  return ok;
}

// The spline through a 6 by 6 block, with its work arrays on the stack.
double spline_6x6(const Block& b, const std::array<double, 36>& u, double x, double y) {
  std::array<double, kSplineNodes> uhy, uhx, yrb, yrc, yrd;
  const SplineWork w{uhy, uhx, yrb, yrc, yrd};
  return BISPINT1(b, 6, 6, u, w, x, y).val;
}

// The nearest value of the axis min..max to v; NaN stays NaN.
double nearest_on_axis(double min, double max, double v) { return v < min ? min : v > max ? max : v; }

// The last iterate p of the inverse with code: kOutsideGrid instead when p lies beyond the grid
// by more than eps, the bound on the iteration's last step, in a coordinate.
InversePoint settled(const GridGeometry& g, double eps, InversePoint p, int code) {
  const double tol = eps > 0 ? eps : 0.0;  // an eps that is not positive never converged
  const bool outside = p.x < g.xmin - tol || p.x > g.xmax + tol || p.y < g.ymin - tol || p.y > g.ymax + tol;
  p.code = outside ? kOutsideGrid : code;
  return p;
}

}  // namespace

GridValue BISPPUN1(int model, const float* hra, double x, double y) {
  QuerySlot s;
  if (const int code = check_query_slot(model, &s)) return {code, false, 0};
  GridBlock sb;
  if (!find_spline_block(s.g, x, y, &sb)) return {kOutsideGrid, false, 0};
  std::array<double, 36> u;
  if (!gather_block(hra, sb, s.nodata1, u)) return {kMissingNode, true, s.nodata1};
  return {0, true, spline_6x6(sb.block, u, x, y)};
}

GridValue2 BISPPUN2(int model, const float* hrv, const float* hrw, double x, double y) {
  QuerySlot s;
  if (const int code = check_query_slot(model, &s)) return {code, false, 0, 0};
  GridBlock sb;
  if (!find_spline_block(s.g, x, y, &sb)) return {kOutsideGrid, false, 0, 0};
  std::array<double, 36> v, w;
  const bool ok1 = gather_block(hrv, sb, s.nodata1, v);
  const bool ok2 = gather_block(hrw, sb, s.nodata2, w);
  if (!ok1 || !ok2) return {kMissingNode, true, s.nodata1, s.nodata2};
  return {0, true, spline_6x6(sb.block, v, x, y), spline_6x6(sb.block, w, x, y)};
}

InversePoint BILIINV2(int model, const float* hrv, const float* hrw, double fak, double eps, double x, double y) {
  QuerySlot s;
  if (const int code = check_query_slot(model, &s)) return {code, false, 0, 0};
  // Fixed-point iteration P <- Q - fak*S(P) from P = Q; the first changes are 10 eps so that at
  // least one step is made. It converges when fak times the change of the shifts over a cell is
  // small against the cell; the step bound ends oscillating or wandering iterates, and an eps
  // that is not positive.
  //
  // A point on the border whose shifts point outward has its image Q outside the grid, and the
  // iterates towards it may step beyond the border on the way: an iterate outside the grid takes
  // the shifts of the nearest point of the grid, and only the point the iteration settles on is
  // held against the grid. Iterates inside the grid take their own shifts, as the bilinear query
  // gives them.
  InversePoint p{0, true, x, y};
  double dx = 10 * eps, dy = 10 * eps;
  for (int step = 0; step < kInverseMaxSteps; ++step) {
    if (std::fabs(dx) < eps && std::fabs(dy) < eps) return settled(s.g, eps, p, 0);
    double sx = p.x, sy = p.y;  // where the shifts are taken
    GridBlock c;
    if (!find_cell(s.g, sx, sy, &c)) {
      sx = nearest_on_axis(s.g.xmin, s.g.xmax, sx);
      sy = nearest_on_axis(s.g.ymin, s.g.ymax, sy);
      // A grid without cells (one row or one column), or an iterate that is not a number.
      if (!find_cell(s.g, sx, sy, &c)) return {kOutsideGrid, true, p.x, p.y};
    }
    double s1, s2;
    if (!bilinear_pair(hrv, hrw, c, s, sx, sy, s1, s2)) return {kMissingNode, true, p.x, p.y};
    const double xold = p.x, yold = p.y;
    p.x = x - s1 * fak;
    p.y = y - s2 * fak;
    dx = p.x - xold;
    dy = p.y - yold;
  }
  if (std::fabs(dx) < eps && std::fabs(dy) < eps) return settled(s.g, eps, p, 0);
  // Iterates that wander off the grid and stay there are outside it; else the iteration did
  // not settle.
  return settled(s.g, eps, p, kNoConvergence);
}

}  // namespace palvek::grids
