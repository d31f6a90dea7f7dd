#pragma once
// Per-point grid queries of this library (grid_bench.cpp).
void register_grid_benchmarks();

#include <cstddef>
#include <cstdint>

// The query benchmark's grid: nodes x nodes values of each shift component in the host's
// layout (first index fastest), seconds of arc, over X = xmin.., Y = ymin.. with one spacing in
// degrees, and the query points.
struct QueryGrid {
  const float *hrv, *hrw;
  const double *x, *y;
  std::size_t points;
  int32_t nodes;
  double xmin, ymin, spacing;
};
QueryGrid query_grid();
