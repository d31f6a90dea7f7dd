#pragma once
// The lattice a grid file's header describes: the node count of each axis derived from its
// extents and spacing, which the NTv2 forms, the combined datum grid file and the binary raster
// file all check their header against, and the lattice a scan reports.
#include <cstdint>

#include "grids/scan_record.h"

namespace palvek::grids {

// Node count of one lattice axis from a header's extents and spacing: nint((max - min)/spacing)
// + 1, rounded half away from zero. Fails unless the three values are finite, the spacing is
// positive and the count, as a real, lies in 1..2^31 - 1. A header whose extents run the wrong
// way, whose spacing is zero, or that runs backwards with a negative spacing describes no grid:
// node indices derived from the first would leave the host's arrays, and the queries of a slot
// that held the last would find no cell, since they take X = min + (I - 1) spacing to grow
// with I.
bool axis_count(double min, double max, double spacing, int32_t& n);

// The count n of a header against the one its extents and spacing give (axis_count).
bool axis_matches(double min, double max, double spacing, int32_t n);

// NX*NY formed in 64 bits; within 1..2^31 - 1 for a lattice whose axes matched.
inline int64_t node_count(int32_t nx, int32_t ny) { return int64_t{nx} * ny; }
// True when N fits an int32: the whole range, negative values included.
inline bool count_fits(int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; }

// What a scan returns of its lattice once the header has passed its reads and fixed checks,
// also when the count check then fails: the extents and spacings, and NANZ = NX*NY where the
// product fits 32 bits (0 otherwise).
struct LatticeOutputs {
  bool written = false;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0, dx = 0, dy = 0;
  int32_t nanz = 0;
};
LatticeOutputs lattice_outputs(const ScannedGrid& g);

}  // namespace palvek::grids
