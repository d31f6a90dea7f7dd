// The model slot table and the slot check of the grid queries.
#include "grids/slots.h"

#include <limits>

#include "grids/grid_codes.h"

namespace palvek::grids {

namespace detail {
int32_t KMO[kTableEntries];
double QMO[kTableEntries];
std::intptr_t IMO[kTableEntries];
}  // namespace detail

GridGeometry grid_geometry(int n) {
  return {kmo(n, kmo_entry::kNx),   kmo(n, kmo_entry::kNy),   qmo(n, qmo_entry::kXmin), qmo(n, qmo_entry::kYmin),
          qmo(n, qmo_entry::kXmax), qmo(n, qmo_entry::kYmax), qmo(n, qmo_entry::kDx),   qmo(n, qmo_entry::kDy)};
}

void store_grid_geometry(int n, const GridGeometry& g) {
  kmo(n, kmo_entry::kNx) = g.nx;
  kmo(n, kmo_entry::kNy) = g.ny;
  qmo(n, qmo_entry::kXmin) = g.xmin;
  qmo(n, qmo_entry::kYmin) = g.ymin;
  qmo(n, qmo_entry::kDx) = g.dx;
  qmo(n, qmo_entry::kDy) = g.dy;
  qmo(n, qmo_entry::kXmax) = g.xmax;
  qmo(n, qmo_entry::kYmax) = g.ymax;
}

float round_to_single(double v) {
  // Beyond this magnitude IEEE rounding to nearest gives an infinity; the conversion itself
  // would be undefined there.
  constexpr double kFirstOverflow = 0x1.ffffffp127;
  if (v >= kFirstOverflow) return std::numeric_limits<float>::infinity();
  if (v <= -kFirstOverflow) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

void mark_grid_ready(int n) {
  kmo(n, kmo_entry::kNumberWord) = n;
  kmo(n, kmo_entry::kState) = kStateReady;
}

void mark_grid_failed(int n, int code) {
  kmo(n, kmo_entry::kNumberWord) = n;
  kmo(n, kmo_entry::kState) = kStateFailedBase + code;
}

int check_query_slot(int n, QuerySlot* out) {
  if (!valid_slot(n) || kmo(n, kmo_entry::kNumberWord) != n) return kBadSlot;
  const int state = kmo(n, kmo_entry::kState);
  if (state > kStateFailedBase) return state - kStateFailedBase;
  if (state != kStateReady) return kNotReady;
  out->g = grid_geometry(n);
  out->nodata1 = round_to_single(qmo(n, qmo_entry::kNoData1));
  out->nodata2 = round_to_single(qmo(n, qmo_entry::kNoData2));
  return 0;
}

}  // namespace palvek::grids
