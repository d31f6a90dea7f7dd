#pragma once
// Combined datum grid files: two grids of 32-bit reals over one lattice of NX by NY nodes, each
// behind a header of its own, after a file header with the title "TNL COMBINED GRID FILE".
// Little-endian, no record markers; the file is exactly 541 + 8 NX NY bytes long.
//
// Every field is an item, counted from 1 in file order: items 1 to 5 the file header, 6 to 19
// grid 1's header, 20 to 19 + N its values, 20 + N its trailer, then grid 2 likewise. A value
// block holds NX runs of NY values, from the nodes of largest first coordinate down; within a
// run the second coordinate grows. Extents, spacings and values stay in the file's units.
//
// The scan writes the listing "tcdg.lis" (grids/listing.h).
#include <cstdint>

#include "grids/lattice.h"
#include "text/text.h"

namespace palvek::grids::combined {

inline constexpr int kNameChars = 32;  // the model name of the file header

struct ScanOutputs {
  int code = 0;
  int32_t irec = 0;
  LatticeOutputs lattice;  // written once the header has passed (see lattice_outputs)
  char zmod[kNameChars] = {};  // on success
};

// The scan and read steps (BITCDANA, BITCDLES).
ScanOutputs scan(int32_t model, Text file, int32_t lun);
int read(int32_t model, int32_t nmax, float* hrv, float* hrw);

}  // namespace palvek::grids::combined
