/*
 * Reads and skips file items while keeping a running item count: each call counts first and then
 * touches the file, so after a failure item() names the failing item, and the status is mapped to
 * a code by read_failure_code.
 */
#include "grids/binary_items.h"

#include "grids/grid_codes.h"
#include "grids/scan_record.h"

namespace palvek::grids {

int ItemReader::read(void* out, std::size_t n, int bad_read_code) noexcept {
  // Counted before the size test, so an empty item still takes a number.
  ++item_;
  if (n == 0) return 0;
  const core::ReadStatus s = core::read_bytes(unit_, out, n);
  return s == core::ReadStatus::kOk ? 0 : read_failure_code(s, bad_read_code);
}

int ItemReader::skip(uint64_t n, int bad_read_code) noexcept { return skip_items(1, n, bad_read_code); }

int ItemReader::skip_items(int64_t count, uint64_t size, int bad_read_code) noexcept {
  if (count <= 0) return 0;
  uint64_t skipped = 0;
  const core::ReadStatus s = core::skip_bytes(unit_, static_cast<uint64_t>(count) * size, skipped);
  if (s == core::ReadStatus::kOk) {
    item_ += count;
    return 0;
  }
  // Whole items passed, plus the one the file ended in: size 4, skipped 10 gives 2 + 1 = 3.
  item_ += static_cast<int64_t>(size == 0 ? 0 : skipped / size) + 1;
  return read_failure_code(s, bad_read_code);
}

bool ItemReader::more() noexcept {
  unsigned char byte;
  return core::read_bytes(unit_, &byte, 1) == core::ReadStatus::kOk;
}

int32_t item_detail(int64_t item) { return item > INT32_MAX ? INT32_MAX : static_cast<int32_t>(item); }

}  // namespace palvek::grids
