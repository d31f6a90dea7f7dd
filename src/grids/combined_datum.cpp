#include "grids/combined_datum.h"

#include <cstring>
#include <span>

#include "core/file_units.h"
#include "grids/binary_items.h"
#include "grids/grid_codes.h"
#include "grids/lattice.h"
#include "grids/listing.h"
#include "grids/scan_record.h"

namespace palvek::grids::combined {

namespace {

constexpr char kTitle[] = "TNL COMBINED GRID FILE";
constexpr std::size_t kTitleChars = sizeof kTitle - 1;  // characters 23 and 24 are free
constexpr int kValueBytes = 4;
constexpr int kTrailerBytes = 16;

// A header as a run of items: their sizes, their offsets and how many were read completely.
template <int N, int Bytes>
struct Header {
  static constexpr int kItems = N;
  unsigned char bytes[Bytes] = {};
  int read = 0;
};

constexpr int kFileSizes[] = {2, 2, 24, 32, 157};
constexpr int kGridSizes[] = {2, 14, 32, 8, 8, 8, 8, 8, 8, 4, 4, 16, 8, 18};
using FileHeader = Header<5, 217>;
using GridHeader = Header<14, 146>;

// Fields of the file header and of a grid header, by index from 0 (item - first item).
enum FileField { kWord1, kWord2, kTitleField, kName, kFileRest };
enum GridField { kWord, kText14, kText32, kXmin, kXmax, kYmin, kYmax, kDx, kDy, kNx, kNy, kSkip16, kNoData, kSkip18 };

template <int N>
constexpr int offset_of(const int (&sizes)[N], int field) {
  int at = 0;
  for (int i = 0; i < field; ++i) at += sizes[i];
  return at;
}

// Reads the items of a header in order; 0 or the code of the first that fails (11 for a read
// error other than the end of the file).
template <class H, int N>
int read_header(ItemReader& r, const int (&sizes)[N], H& h) {
  for (int f = 0; f < N; ++f) {
    const int code = r.read(h.bytes + offset_of(sizes, f), static_cast<std::size_t>(sizes[f]), kBadHeader);
    if (code != 0) return code;
    h.read = f + 1;
  }
  return 0;
}

double grid_real(const GridHeader& h, GridField f) {
  return h.read > f ? core::le::f64(h.bytes + offset_of(kGridSizes, f)) : 0.0;
}
int32_t grid_integer(const GridHeader& h, GridField f) {
  return h.read > f ? core::le::i32(h.bytes + offset_of(kGridSizes, f)) : 0;
}

// Text field of width n at offset, as stored, or blanks when it was not read.
void list_text(Listing& lis, bool was_read, const unsigned char* p, std::size_t n) {
  if (was_read) {
    lis.text(p, n);
  } else {
    lis.blanks(n);
  }
}

void list_file_header(Listing& lis, const FileHeader& h) {
  auto word = [&](FileField f) {
    return h.read > f ? core::le::i16(h.bytes + offset_of(kFileSizes, f)) : int16_t{0};
  };
  lis.integer(word(kWord1));
  lis.integer(word(kWord2));
  list_text(lis, h.read > kTitleField, h.bytes + offset_of(kFileSizes, kTitleField), 24);
  list_text(lis, h.read > kName, h.bytes + offset_of(kFileSizes, kName), kNameChars);
}

void list_grid_header(Listing& lis, const GridHeader& h) {
  lis.integer(h.read > kWord ? core::le::i16(h.bytes) : 0);
  list_text(lis, h.read > kText14, h.bytes + offset_of(kGridSizes, kText14), 14);
  list_text(lis, h.read > kText32, h.bytes + offset_of(kGridSizes, kText32), 32);
  for (GridField f : {kXmin, kXmax, kYmin, kYmax, kDx, kDy}) lis.real(grid_real(h, f));
  lis.integer(grid_integer(h, kNx));
  lis.integer(grid_integer(h, kNy));
  lis.real(grid_real(h, kNoData));
}

// Reads a value block of n values, listing each as soon as it is read, then its trailer.
int read_values(ItemReader& r, int64_t n, Listing& lis) {
  for (int64_t k = 0; k < n; ++k) {
    unsigned char v[kValueBytes];
    const int code = r.read(v, sizeof v, kBadRecord);
    if (code != 0) return code;
    lis.real(core::le::f32(v));
  }
  return r.skip(kTrailerBytes, kBadRecord);
}

ScanOutputs& fail(ScanOutputs& out, int code, int64_t item) {
  out.code = code;
  out.irec = item_detail(item);
  return out;
}

// The scan up to its code; the listing runs alongside whatever the code holds.
void validate(ScanOutputs& out, int32_t lun, ScannedGrid& grid) {
  ItemReader r(lun);
  FileHeader fh;
  GridHeader g1, g2;
  Listing lis;
  lis.open();
  auto failed = [&] { return out.code != 0; };

  if (!failed()) {
    const int code = read_header(r, kFileSizes, fh);
    if (code != 0) fail(out, code, r.item());
  }
  if (!failed() && std::memcmp(fh.bytes + offset_of(kFileSizes, kTitleField), kTitle, kTitleChars) != 0)
    fail(out, kUnexpectedKey, 2);
  list_file_header(lis, fh);

  if (!failed()) {
    const int code = read_header(r, kGridSizes, g1);
    if (code != 0) fail(out, code, r.item());
  }
  list_grid_header(lis, g1);

  int64_t n = 0;
  if (!failed()) {
    grid.xmin = grid_real(g1, kXmin);
    grid.xmax = grid_real(g1, kXmax);
    grid.ymin = grid_real(g1, kYmin);
    grid.ymax = grid_real(g1, kYmax);
    grid.dx = grid_real(g1, kDx);
    grid.dy = grid_real(g1, kDy);
    grid.nx = grid_integer(g1, kNx);
    grid.ny = grid_integer(g1, kNy);
    grid.nodata1 = grid_real(g1, kNoData);
    n = node_count(grid.nx, grid.ny);
    out.lattice = lattice_outputs(grid);
    if (!axis_matches(grid.xmin, grid.xmax, grid.dx, grid.nx)) fail(out, kBadHeader, 14);
    // The later check also refuses a lattice of more nodes than a 32-bit count holds.
    if (!axis_matches(grid.ymin, grid.ymax, grid.dy, grid.ny) || n > INT32_MAX) {
      fail(out, kBadHeader, 15);
    }
  }

  if (!failed()) {
    const int code = read_values(r, n, lis);
    if (code != 0) fail(out, code, r.item());
  }
  if (!failed()) {
    const int code = read_header(r, kGridSizes, g2);
    if (code != 0) fail(out, code, r.item());
  }
  list_grid_header(lis, g2);

  if (!failed()) {
    if (grid_integer(g2, kNx) != grid.nx) {
      fail(out, kNotAllowed, 30 + n);
    } else if (grid_integer(g2, kNy) != grid.ny) {
      fail(out, kNotAllowed, 31 + n);
    }
    grid.nodata2 = grid_real(g2, kNoData);
  }
  if (!failed()) {
    const int code = read_values(r, n, lis);
    if (code != 0) fail(out, code, r.item());
  }
  if (!failed() && r.more()) fail(out, kTrailingData, 36 + 2 * n);
  if (!failed()) std::memcpy(out.zmod, fh.bytes + offset_of(kFileSizes, kName), kNameChars);
}

// Elements (from 0) of value k (from 0) of a block: I = NX - k div NY, J = k mod NY + 1.
std::size_t node_element(int64_t k, int32_t nx, int32_t ny) {
  const int64_t i = nx - 1 - k / ny;
  const int64_t j = k % ny;
  return static_cast<std::size_t>(i + j * nx);
}

int skip(int32_t unit, uint64_t n) {
  uint64_t skipped = 0;
  const core::ReadStatus s = core::skip_bytes(unit, n, skipped);
  return s == core::ReadStatus::kOk ? 0 : read_failure_code(s);
}

int read_block(int32_t unit, int32_t nx, int32_t ny, std::span<float> values) {
  constexpr int64_t kChunk = 4096;  // values per read
  unsigned char buffer[kChunk * kValueBytes];
  const int64_t count = int64_t{nx} * ny;
  for (int64_t k0 = 0; k0 < count; k0 += kChunk) {
    const int64_t n = count - k0 < kChunk ? count - k0 : kChunk;
    const core::ReadStatus s = core::read_bytes(unit, buffer, static_cast<std::size_t>(n * kValueBytes));
    if (s != core::ReadStatus::kOk) return read_failure_code(s);
    for (int64_t v = 0; v < n; ++v) values[node_element(k0 + v, nx, ny)] = core::le::f32(buffer + v * kValueBytes);
  }
  return 0;
}

int nodes(const GridScanRecord& scan, std::span<float> hrv, std::span<float> hrw) {
  int code = skip(scan.unit, sizeof(FileHeader::bytes) + sizeof(GridHeader::bytes));
  if (code == 0) code = read_block(scan.unit, scan.nx, scan.ny, hrv);
  if (code == 0) code = skip(scan.unit, kTrailerBytes + sizeof(GridHeader::bytes));
  if (code == 0) code = read_block(scan.unit, scan.nx, scan.ny, hrw);
  return code;
}

}  // namespace

ScanOutputs scan(int32_t model, Text file, int32_t lun) {
  ScanOutputs out;
  out.code = begin_scan(model, file, lun, FileForm::kCombinedDatum);
  if (out.code == kBadSlot) return out;
  ScannedGrid grid{};
  if (out.code == kCannotOpen) {
    // The listing is rewritten all the same, with the fields it could not read.
    Listing lis;
    lis.open();
    list_file_header(lis, FileHeader{});
    list_grid_header(lis, GridHeader{});
    list_grid_header(lis, GridHeader{});
    return out;
  }
  validate(out, lun, grid);
  end_scan(out.code, grid);
  return out;
}

int read(int32_t model, int32_t nmax, float* hrv, float* hrw) {
  return read_scanned(model, nmax, ReadForm{FileForm::kCombinedDatum, true, nodes}, hrv, hrw);
}

}  // namespace palvek::grids::combined
