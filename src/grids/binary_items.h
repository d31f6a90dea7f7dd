#pragma once
// Shared pieces of the binary grid forms whose scans count every field of the file as an item:
// an item reader over the file layer and the codes of its failures; and the node count of a
// lattice axis from a header's extents and spacing, which the NTv2 forms derive as well.
#include <cstddef>
#include <cstdint>

#include "core/file_units.h"
#include "grids/scan_record.h"

namespace palvek::grids {

// Reads the fields of a file one item at a time and counts them from 1 in file order. A read
// that meets the end of the file fails with 13; any other read failure with bad_read_code
// (11 in a header, 7 among the values).
class ItemReader {
 public:
  explicit ItemReader(int32_t unit) : unit_(unit) {}

  // Counts the next item and reads its n bytes into out; 0 or the failure's code.
  int read(void* out, std::size_t n, int bad_read_code) noexcept;
  // Counts the next item and passes over its n bytes; 0 or the failure's code.
  int skip(uint64_t n, int bad_read_code) noexcept;
  // Counts `count` items of `size` bytes each and passes over them; on failure the item
  // reached is the one the file ended in.
  int skip_items(int64_t count, uint64_t size, int bad_read_code) noexcept;
  // True when a byte follows the last item (a failing read counts as the end of the file).
  bool more() noexcept;

  // Number of the item last counted; after a failure the failing item.
  int64_t item() const { return item_; }
  void set_item(int64_t n) { item_ = n; }

 private:
  int32_t unit_;
  int64_t item_ = 0;
};

// An item number as a 32-bit detail output, kept within range for absurd counts.
int32_t item_detail(int64_t item);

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
