/*
 * Validates binary raster grid files and loads their nodes. scan opens the file through
 * begin_scan. validate then reads the header item by item, checks its fixed fields and its
 * lattice, and skips the node records to prove the file's length; end_scan leaves the file open
 * for the read. read hands nodes to read_scanned, which rewinds the file and calls it. Header
 * recomputes each item's offset from the size table and the name length m.
 */
#include "grids/raster.h"

#include <cstring>
#include <span>

#include "core/file_units.h"
#include "grids/binary_items.h"
#include "grids/grid_codes.h"
#include "grids/lattice.h"
#include "grids/scan_record.h"

namespace palvek::grids::raster {

namespace {

// Degrees per radian of this form's extents: the double nearest to this decimal, which the
// files' writers use; it lies a few units in the last place below the double nearest to 180/pi.
constexpr double kDegreesPerRadian = 57.2957795130823;
// The files carry no no-data value; nodes are compared with 1.0E20 rounded to 32 bits.
constexpr double kNoData = static_cast<double>(1.0E20f);

constexpr int kItems = 36;
// The largest length a signed 8-bit item 5 can give, so bytes always holds the longest header.
constexpr int kMaxName = 127;
constexpr int kRecordBytes = 8;
// Sizes of items 1 to 36; item 6, the name, has the length that item 5 gives.
constexpr int kSizes[kItems] = {2, 2, 2, 2, 1, 0, 2, 4, 1, 1, 31, 8, 4, 1, 4, 1, 2, 63,
                                32, 8, 8, 8, 8, 8, 8, 4, 4, 1, 8, 8, 8, 1, 8, 8, 8, 1};
// The sum of kSizes with item 6 counted as 0, which is the header without its name.
constexpr int kFixedBytes = 270;
constexpr int kNameItem = 6;

struct Header {
  unsigned char bytes[kFixedBytes + kMaxName] = {};
  int m = 0;  // name length

  // Sums the sizes of the items before item, with the name counting m; for example offset(11) =
  // 2+2+2+2+1 + m + 2+4+1+1 = 17 + m.
  int offset(int item) const {
    int at = 0;
    for (int i = 1; i < item; ++i) at += i == kNameItem ? m : kSizes[i - 1];
    return at;
  }
  const unsigned char* at(int item) const { return bytes + offset(item); }
  int8_t byte(int item) const { return core::le::i8(at(item)); }
  double real(int item) const { return core::le::f64(at(item)); }
  int32_t integer(int item) const { return core::le::i32(at(item)); }
};

ScanOutputs& fail(ScanOutputs& out, int code, int64_t item) {
  out.code = code;
  out.idet = item_detail(item);
  return out;
}

ScanOutputs& validate(ScanOutputs& out, int32_t lun, ScannedGrid& grid) {
  ItemReader r(lun);
  Header h;
  for (int item = 1; item <= kItems; ++item) {
    const int size = item == kNameItem ? h.m : kSizes[item - 1];
    const int code = r.read(h.bytes + h.offset(item), static_cast<std::size_t>(size), kBadHeader);
    if (code != 0) return fail(out, code, item);
    // m is set before item 6 is read, so the name's read uses it; it is at most 127, within
    // kMaxName.
    if (item == 5) h.m = h.byte(5) < 0 ? 0 : h.byte(5);
  }

  if (h.byte(14) != 2) return fail(out, kNotAllowed, 14);
  if (h.byte(16) != 2 && h.byte(16) != 4) return fail(out, kNotAllowed, 16);
  if (h.byte(28) != 2) return fail(out, kNotAllowed, 28);
  if (h.byte(32) != 4) return fail(out, kNotAllowed, 32);
  if (h.byte(36) != 4) return fail(out, kNotAllowed, 36);

  grid.xmin = h.real(20) * kDegreesPerRadian;
  grid.ymin = h.real(21) * kDegreesPerRadian;
  grid.xmax = h.real(22) * kDegreesPerRadian;
  grid.ymax = h.real(23) * kDegreesPerRadian;
  grid.dx = h.real(24) * kDegreesPerRadian;
  grid.dy = h.real(25) * kDegreesPerRadian;
  grid.nx = h.integer(26);
  grid.ny = h.integer(27);
  grid.nodata1 = grid.nodata2 = kNoData;
  // Computed in 64 bits, so NX times NY cannot overflow before it is held against INT32_MAX.
  const int64_t n = node_count(grid.nx, grid.ny);
  out.lattice = lattice_outputs(grid);
  // NY first, then NX: the later check wins, and it also refuses a lattice of more nodes than
  // a 32-bit count holds.
  if (!axis_matches(grid.ymin, grid.ymax, grid.dy, grid.ny)) fail(out, kBadHeader, 27);
  if (!axis_matches(grid.xmin, grid.xmax, grid.dx, grid.nx) || n > INT32_MAX) {
    return fail(out, kBadHeader, 26);
  }
  if (out.code != 0) return out;

  int code = r.skip_items(n, kRecordBytes, kBadRecord);
  if (code == 0) code = r.skip(4, kBadRecord);
  if (code != 0) return fail(out, code, r.item());
  // For NX = 3 and NY = 2, the records are items 37 to 42 and the final integer is item 43, so a
  // byte after it is reported as item 44.
  if (r.more()) return fail(out, kTrailingData, 38 + n);

  std::memcpy(out.zmod, h.at(11), kNameChars);
  out.ivtyp = h.byte(16) == 2 ? 1 : 0;
  return out;
}

int nodes(const GridScanRecord& scan, std::span<float> hrv, std::span<float> hrw) {
  unsigned char lead[9];
  core::ReadStatus s = core::read_bytes(scan.unit, lead, sizeof lead);
  if (s != core::ReadStatus::kOk) return read_failure_code(s);
  const int8_t n = core::le::i8(lead + 8);
  uint64_t skipped = 0;
  // Skipping the rest of the header, m + 261 bytes, puts the unit at the first node record.
  s = core::skip_bytes(scan.unit, static_cast<uint64_t>(n < 0 ? 0 : n) + (kFixedBytes - sizeof lead), skipped);
  if (s != core::ReadStatus::kOk) return read_failure_code(s);

  constexpr int64_t kChunk = 2048;  // records per read
  unsigned char buffer[kChunk * kRecordBytes];
  const int64_t count = int64_t{scan.nx} * scan.ny;
  for (int64_t k0 = 0; k0 < count; k0 += kChunk) {
    const int64_t c = count - k0 < kChunk ? count - k0 : kChunk;
    s = core::read_bytes(scan.unit, buffer, static_cast<std::size_t>(c * kRecordBytes));
    if (s != core::ReadStatus::kOk) return read_failure_code(s);
    for (int64_t r = 0; r < c; ++r) {
      const int64_t k = k0 + r;
      // Record k (counted from 0) goes to element I + J*NX with I = k div NY and J = k mod NY; for
      // NX = 3, NY = 2, k = 3 gives 1 + 3 = 4.
      const auto e = static_cast<std::size_t>(k / scan.ny + (k % scan.ny) * int64_t{scan.nx});
      const unsigned char* p = buffer + r * kRecordBytes;
      // The record's first value is the second component.
      hrw[e] = core::le::f32(p);
      hrv[e] = core::le::f32(p + 4);
    }
  }
  return 0;
}

}  // namespace

ScanOutputs scan(int32_t model, Text file, int32_t lun) {
  ScanOutputs out;
  out.code = begin_scan(model, file, lun, FileForm::kRaster);
  if (out.code != 0) return out;
  ScannedGrid grid{};
  validate(out, lun, grid);
  end_scan(out.code, grid);
  return out;
}

int read(int32_t model, int32_t nmax, float* hrv, float* hrw) {
  return read_scanned(model, nmax, ReadForm{FileForm::kRaster, true, nodes}, hrv, hrw);
}

}  // namespace palvek::grids::raster
