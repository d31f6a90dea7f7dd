#pragma once
// Test support: the model slot table put back as the library has it at load.
#include "grids/slots.h"

namespace palvek_test {

// All entries zero. The tests run in one process with the grid family's, which rely on slots
// that no test has defined.
inline void clear_slot_table() {
  namespace grids = palvek::grids;
  for (int n = 1; n <= grids::kSlots; ++n) {
    for (int k = 1; k <= grids::kSlotEntries; ++k) {
      grids::kmo(n, k) = 0;
      grids::qmo(n, k) = 0;
      grids::imo(n, k) = 0;
    }
  }
}

}  // namespace palvek_test
