#pragma once
// Binary raster grid files: one lattice of NX by NY nodes with two 32-bit reals per node,
// behind a header of 36 typed fields (little-endian, at unaligned offsets) whose extents and
// spacings are radians. The header is 270 + m bytes long, m the length of the name in field 5
// (a negative length counts as 0); then N node records of 8 bytes and a final 32-bit integer.
//
// Every field is an item, counted from 1 in file order (the name is item 6 also when it is
// empty); node record k is item 36 + k, the final integer 37 + N. Record k belongs to node
// (I, J) with I = (k - 1) div NY + 1, J = (k - 1) mod NY + 1: the second coordinate runs
// fastest. Its first value is the slot's second component, its second value the first.
#include <cstdint>

#include "grids/lattice.h"
#include "text/text.h"

namespace palvek::grids::raster {

inline constexpr int kNameChars = 31;  // the model name of field 11

struct ScanOutputs {
  int code = 0;
  int32_t idet = 0;
  LatticeOutputs lattice;  // written once the header has passed (see lattice_outputs)
  char zmod[kNameChars] = {};  // on success
  int32_t ivtyp = 0;           // on success: 1 for value type 2, 0 for value type 4
};

// The scan and read steps (BILSKANA, BILSKLES).
ScanOutputs scan(int32_t model, Text file, int32_t lun);
int read(int32_t model, int32_t nmax, float* hrv, float* hrw);

}  // namespace palvek::grids::raster
