// The model slot table and the routines that write a grid into a slot.
#include "grids/slots.h"

#include "grids/grid_codes.h"

namespace palvek::grids {

namespace detail {
int32_t KMO[kTableEntries];
double QMO[kTableEntries];
std::intptr_t IMO[kTableEntries];
}  // namespace detail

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

void mark_grid_ready(int n) {
  kmo(n, kmo_entry::kNumberWord) = n;
  kmo(n, kmo_entry::kState) = kStateReady;
}

void mark_grid_failed(int n, int code) {
  kmo(n, kmo_entry::kNumberWord) = n;
  kmo(n, kmo_entry::kState) = kStateFailedBase + code;
}

}  // namespace palvek::grids
