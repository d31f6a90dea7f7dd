#pragma once
// Shared piece of the binary grid forms whose scans count every field of the file as an item:
// an item reader over the file layer and the codes of its failures.
#include <cstddef>
#include <cstdint>

#include "core/file_units.h"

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

}  // namespace palvek::grids
