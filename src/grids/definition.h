#pragma once
// Defining a grid slot from the host's parameters, and reading its geometry back.
#include <cstdint>

#include "grids/slots.h"

namespace palvek::grids {

// Stores the geometry and both no-data values in slot model and makes it ready, replacing
// whatever the slot held; the unit entry keeps its value. Nothing is checked but the slot
// number: 0, or 1 (nothing stored) when model is outside 1..10.
int BISPINI(int model, const GridGeometry& g, double nodata1, double nodata2);

struct SlotGeometry {
  int code;        // 0; 1 no grid in the slot; 5 never defined; the code of a failed read
  GridGeometry g;  // valid only with code 0
};

SlotGeometry BISPPAR(int model);

}  // namespace palvek::grids
