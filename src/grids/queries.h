#pragma once
// Point queries of a grid slot: bilinear in the cell that holds the point, bicubic spline in
// the 6 by 6 nodes around it; one component (node array hra) or two (hrv, hrw). Also the
// inverse of a two-component shift grid.
//
// The node arrays are the host's, in the layout of the slot (node (I, J) at element
// I + (J - 1)NX, counted from 1), with at least NX*NY elements; a query reads only the 4 or 36
// nodes it needs per component and never an element beyond NX*NY, whatever the slot holds.
#include <array>
#include <cstdint>

#include "grids/cell_search.h"
#include "grids/grid_codes.h"
#include "grids/kernels.h"
#include "grids/slots.h"

namespace palvek::grids {

// A one-component query. val is set with code 0 (the interpolated value) and with code 8
// (the rounded no-data value); has_value says which.
struct GridValue {
  int code;
  bool has_value;
  double val;
};

struct GridValue2 {
  int code;
  bool has_value;
  double val1, val2;
};

// The bilinear queries are defined below, inlined into their callers: they run per point in the
// host's loops, and their result then stays in registers.
[[gnu::always_inline]] inline GridValue BILIPUN1(int model, const float* hra, double x, double y);
[[gnu::always_inline]] inline GridValue2 BILIPUN2(int model, const float* hrv, const float* hrw, double x, double y);
GridValue BISPPUN1(int model, const float* hra, double x, double y);
GridValue2 BISPPUN2(int model, const float* hrv, const float* hrw, double x, double y);

// Steps of the inverse before it gives up with kNoConvergence.
inline constexpr int kInverseMaxSteps = 100;

// The point P with P + fak*S(P) = Q = (x, y), S the bilinear shifts. has_point is false only
// when the slot check fails; otherwise (x, y) hold the converged or the last iterate.
struct InversePoint {
  int code;
  bool has_point;
  double x, y;
};

InversePoint BILIINV2(int model, const float* hrv, const float* hrw, double fak, double eps, double x, double y);

[[gnu::always_inline]] inline GridValue BILIPUN1(int model, const float* hra, double x, double y) {
  using namespace cell_search;
  QuerySlot s;
  if (const int code = check_query_slot(model, &s)) return {code, false, 0};
  GridBlock c;
  if (!find_cell(s.g, x, y, &c)) return {kOutsideGrid, false, 0};
  std::array<double, 4> f;
  if (!gather_corners(hra, c, s.nodata1, f)) return {kMissingNode, true, s.nodata1};
  return {0, true, bilinear(f, (x - c.block.x0) / c.block.dx, (y - c.block.y0) / c.block.dy)};
}

[[gnu::always_inline]] inline GridValue2 BILIPUN2(int model, const float* hrv, const float* hrw, double x, double y) {
  using namespace cell_search;
  QuerySlot s;
  if (const int code = check_query_slot(model, &s)) return {code, false, 0, 0};
  GridBlock c;
  if (!find_cell(s.g, x, y, &c)) return {kOutsideGrid, false, 0, 0};
  double v1, v2;
  if (!bilinear_pair(hrv, hrw, c, s, x, y, v1, v2)) return {kMissingNode, true, s.nodata1, s.nodata2};
  return {0, true, v1, v2};
}

}  // namespace palvek::grids
