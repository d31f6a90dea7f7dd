#pragma once
// The grid block of an undulation file: after the "GITT" record, every remaining line holds
// two coordinates of a node and the undulation there, in any order. The block is read twice:
// the first pass checks every line and derives the lattice from the coordinates (origin, the
// smallest step, node counts), the second places each value on its node of the host's array
// HRA and registers the grid in the slot's grid entries. UNDT3G then fixes the model's zone
// and carries the node values through the file's datum step.
#include <cstdint>
#include <span>

namespace palvek::geoid {

struct GridBlock {
  int32_t code;          // 0, or the grid codes 3 (no lattice), 4 (HRA too small), 7 (bad line)
  int32_t error_record;  // on failure the record number to report; 0 after a successful pass 2
  int64_t nodes;         // NX*NY once the lattice is derived (at most the largest 64-bit count), else 0
};

// UNDGITTER: reads the grid block from unit lun; `record` holds the number of lines consumed
// up to and including the "GITT" record and is increased for every line of the first pass.
// The no-data value fills the nodes that no line reaches; n counts the lines whose value
// differs from it. HRA receives nothing unless the lattice fits into its nwork elements, and
// nothing outside its first NX*NY elements. On success the slot holds the grid (state 2) and
// the working state its node count; on failure the slot holds state 50 + code.
//
// The file is shared and may change between the passes: the second reads no more lines than
// the first accepted and checks each again; a line that no longer passes, or whose node falls
// outside the lattice, ends the block with code 7 at that line. A line that cannot be read
// gives code 7 in either pass.
GridBlock UNDGITTER(int32_t model, int32_t lun, int32_t& record, double nodata, int32_t nwork, std::span<float> HRA,
                    int32_t& n);

// UNDT3G: for a file with projected positions the model's zone KSTR becomes the zone of the
// grid origin's easting (unchanged when it cannot be derived); with a datum transformation
// every node value of slot `model` is re-expressed as a height over the host's ellipsoid. A
// node whose position cannot be converted becomes no-data; no-data nodes keep their value.
void UNDT3G(int32_t model, std::span<float> HRA);

}  // namespace palvek::geoid
