/*
 * Writes a grid slot from the host's geometry and no-data values, and reads the geometry back,
 * turning the slot state into a code.
 */
#include "grids/definition.h"

#include "grids/grid_codes.h"

namespace palvek::grids {

int BISPINI(int model, const GridGeometry& g, double nodata1, double nodata2) {
  if (!valid_slot(model)) return kBadSlot;
  store_grid_geometry(model, g);
  qmo(model, qmo_entry::kNoData1) = nodata1;
  qmo(model, qmo_entry::kNoData2) = nodata2;
  mark_grid_ready(model);
  return 0;
}

SlotGeometry BISPPAR(int model) {
  if (!valid_slot(model) || kmo(model, kmo_entry::kNumberWord) != model) return {kBadSlot, {}};
  const int state = kmo(model, kmo_entry::kState);
  // State 57, stored by a read that failed with kBadRecord, reports 7 here.
  if (state > kStateFailedBase) return {state - kStateFailedBase, {}};
  if (state <= kStateNeverDefined) return {kNothingWaiting, {}};
  return {0, grid_geometry(model)};
}

}  // namespace palvek::grids
