/*
 * Derives and checks each axis's node count from a header's extents and spacing, and packs a
 * scanned lattice into what a scan reports.
 */
#include "grids/lattice.h"

#include <cmath>

namespace palvek::grids {

bool axis_count(double min, double max, double spacing, int32_t& n) {
  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(spacing) || !(spacing > 0)) return false;
  // For example, min 0, max 10 and spacing 2.5 give round(4) + 1 = 5 nodes.
  const double count = std::round((max - min) / spacing) + 1;
  if (!(count >= 1 && count <= INT32_MAX)) return false;
  n = static_cast<int32_t>(count);
  return true;
}

bool axis_matches(double min, double max, double spacing, int32_t n) {
  int32_t count = 0;
  return axis_count(min, max, spacing, count) && count == n;
}

LatticeOutputs lattice_outputs(const ScannedGrid& g) {
  const int64_t n = node_count(g.nx, g.ny);
  return LatticeOutputs{true, g.xmin, g.ymin, g.xmax, g.ymax, g.dx, g.dy, count_fits(n) ? static_cast<int32_t>(n) : 0};
}

}  // namespace palvek::grids
