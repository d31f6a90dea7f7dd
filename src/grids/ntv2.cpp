#include "grids/ntv2.h"

#include <bit>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/file_units.h"
#include "core/number_reader.h"
#include "grids/grid_codes.h"
#include "grids/lattice.h"
#include "grids/scan_record.h"
#include "text/tokens.h"

namespace palvek::grids::ntv2 {

const char ZCOD[kHeaderRecords][9] = {"NUM_OREC", "NUM_SREC", "NUM_FILE", "GS_TYPE ", "VERSION ", "SYSTEM_F",
                                      "SYSTEM_T", "MAJOR_F ", "MINOR_F ", "MAJOR_T ", "MINOR_T ", "SUB_NAME",
                                      "PARENT  ", "CREATED ", "UPDATED ", "S_LAT   ", "N_LAT   ", "E_LONG  ",
                                      "W_LONG  ", "LAT_INC ", "LONG_INC", "GS_COUNT"};
const int KTYP[kHeaderRecords] = {0, 0, 0, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 0};

namespace {

// Header records by number (from 1).
enum Record : int {
  kNumOrec = 1,
  kNumSrec,
  kNumFile,
  kGsType,
  kVersion,
  kSystemF,
  kSystemT,
  kMajorF,
  kMinorF,
  kMajorT,
  kMinorT,
  kSubName,
  kParent,
  kCreated,
  kUpdated,
  kSLat,
  kNLat,
  kELong,
  kWLong,
  kLatInc,
  kLongInc,
  kGsCount,
};

constexpr int kRecordBytes = 16;
constexpr int kHeaderBytes = kHeaderRecords * kRecordBytes;
constexpr char kEndKey[] = "END     ";
constexpr char kSeconds[] = "SECONDS ";
constexpr double kSecondsPerDegree = 3600;
// The files carry no no-data value; nodes are compared with 1.0E20 rounded to 32 bits.
constexpr double kNoData = static_cast<double>(1.0E20f);

// IREC of a record beyond the header: 22 + k, kept within 32 bits for absurd counts.
int32_t record_number(int64_t n) { return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n); }

ScanOutputs& fail(ScanOutputs& out, int code, int64_t irec) {
  out.code = code;
  out.irec = record_number(irec);
  end_scan(code, ScannedGrid{});
  return out;
}

// The lattice of the header values in seconds (longitudes positive east): NX and NY from the
// extents and spacings, rounded to the nearest whole number, each refused as axis_count says,
// and their product must equal GS_COUNT. With longitudes positive east the western edge comes
// first: a real file has W_LONG above E_LONG (positive west) and a positive LONG_INC.
bool lattice(const ScanOutputs& s, int32_t gs_count, int32_t& nx, int32_t& ny) {
  return axis_count(s.slat, s.nlat, s.dlat, nx) && axis_count(s.wlon, s.elon, s.dlon, ny) &&
         int64_t{nx} * ny == gs_count;
}

// Step of both scans after the whole file passed: degrees and the record.
ScanOutputs& succeed(ScanOutputs& out, int32_t nx, int32_t ny) {
  ScannedGrid g;
  out.slat /= kSecondsPerDegree;
  out.wlon /= kSecondsPerDegree;
  out.nlat /= kSecondsPerDegree;
  out.elon /= kSecondsPerDegree;
  out.dlat /= kSecondsPerDegree;
  out.dlon /= kSecondsPerDegree;
  g.xmin = out.slat;
  g.ymin = out.wlon;
  g.xmax = out.nlat;
  g.ymax = out.elon;
  g.dx = out.dlat;
  g.dy = out.dlon;
  g.nodata1 = g.nodata2 = kNoData;
  g.nx = nx;
  g.ny = ny;
  out.code = 0;
  out.irec = 0;
  end_scan(0, g);
  return out;
}

// Element (from 0) of the node of record k (from 0) in the host's arrays.
std::size_t node_element(int64_t k, int32_t nx, int32_t ny) {
  const int64_t i = k / ny;                 // I - 1: rows of latitude from the south
  const int64_t j = ny - 1 - k % ny;        // J - 1: from the eastern node westward
  return static_cast<std::size_t>(i + j * nx);
}

// ---- binary form ---------------------------------------------------------------------------

// Node records of a block of whole latitude rows, read at once so that each column of the host's
// arrays receives the rows' values side by side (the arrays run along latitude fastest, the
// records along longitude). With 32 rows each column of the host's arrays gets 128 consecutive
// bytes at a time.
unsigned char g_rows[1 << 19];
constexpr int64_t kMaxBlockRows = 32;
// Columns ahead of the one being written whose lines of the host's arrays are fetched early.
constexpr int64_t kPrefetchColumns = 16;
static_assert(kMaxBlockRows <= 32, "prefetch_for_write covers 32 elements");

// Asks for the cache lines of v[0..n), n at most 32, to be fetched for writing: at most three
// lines, those of the first, the 17th and the last element.
void prefetch_for_write(const float* v, int64_t n) {
#if defined(__GNUC__)
  __builtin_prefetch(v, 1);
  if (n > 16) __builtin_prefetch(v + 16, 1);
  __builtin_prefetch(v + n - 1, 1);
#else
  (void)v;
  (void)n;
#endif
}

// The shifts of the records of n rows at one column (the records stride bytes apart, the first at
// p) into v[0..n) and, negated, w[0..n).
void transpose_column(const unsigned char* p, std::size_t stride, int64_t n, float* v, float* w) {
  int64_t r = 0;
#if defined(__SSE2__)
  // Four rows at a time: each 16-byte record decoded as four little-endian 32-bit reals, the
  // latitude shifts gathered into one vector and the longitude shifts into another, whose sign
  // bits are flipped as a negation flips them.
  static_assert(std::endian::native == std::endian::little);
  const __m128 sign = _mm_set1_ps(-0.0f);
  for (; r + 4 <= n; r += 4) {
    __m128 a, b, c, d;
    std::memcpy(&a, p + static_cast<std::size_t>(r) * stride, sizeof a);
    std::memcpy(&b, p + static_cast<std::size_t>(r + 1) * stride, sizeof b);
    std::memcpy(&c, p + static_cast<std::size_t>(r + 2) * stride, sizeof c);
    std::memcpy(&d, p + static_cast<std::size_t>(r + 3) * stride, sizeof d);
    const __m128 ab = _mm_unpacklo_ps(a, b);  // a0 b0 a1 b1
    const __m128 cd = _mm_unpacklo_ps(c, d);  // c0 d0 c1 d1
    _mm_storeu_ps(v + r, _mm_movelh_ps(ab, cd));
    _mm_storeu_ps(w + r, _mm_xor_ps(_mm_movehl_ps(cd, ab), sign));
  }
#endif
  for (; r < n; ++r) {
    const unsigned char* rec = p + static_cast<std::size_t>(r) * stride;
    v[r] = core::le::f32(rec);
    w[r] = -core::le::f32(rec + 4);
  }
}

int binary_nodes(const GridScanRecord& scan, std::span<float> hrv, std::span<float> hrw) {
  unsigned char header[kHeaderBytes];
  core::ReadStatus s = core::read_bytes(scan.unit, header, sizeof header);
  if (s != core::ReadStatus::kOk) return read_failure_code(s);
  const int64_t nx = scan.nx, ny = scan.ny;
  const int64_t fit = static_cast<int64_t>(sizeof g_rows) / (ny * kRecordBytes);
  const int64_t rows = fit < kMaxBlockRows ? fit : kMaxBlockRows;
  if (rows == 0) {
    // A row longer than the block: record by record, a part of the row at a time.
    const int64_t part = static_cast<int64_t>(sizeof g_rows) / kRecordBytes;
    for (int64_t i = 0; i < nx; ++i)
      for (int64_t k0 = 0; k0 < ny; k0 += part) {
        const int64_t n = ny - k0 < part ? ny - k0 : part;
        s = core::read_bytes(scan.unit, g_rows, static_cast<std::size_t>(n * kRecordBytes));
        if (s != core::ReadStatus::kOk) return read_failure_code(s);
        for (int64_t r = 0; r < n; ++r) {
          const std::size_t e = node_element(i * ny + k0 + r, scan.nx, scan.ny);
          hrv[e] = core::le::f32(g_rows + r * kRecordBytes);
          hrw[e] = -core::le::f32(g_rows + r * kRecordBytes + 4);
        }
      }
    return 0;
  }
  const auto stride = static_cast<std::size_t>(ny * kRecordBytes);
  for (int64_t i0 = 0; i0 < nx; i0 += rows) {
    const int64_t n = nx - i0 < rows ? nx - i0 : rows;
    s = core::read_bytes(scan.unit, g_rows, static_cast<std::size_t>(n) * stride);
    if (s != core::ReadStatus::kOk) return read_failure_code(s);
    // The k-th record of each row belongs to column J = NY - k; its n nodes are consecutive
    // elements of each array, NX elements before those of the record before.
    const std::size_t first = node_element(i0 * ny, scan.nx, scan.ny);
    const auto column = static_cast<std::size_t>(nx);
    for (int64_t k = 0; k < ny; ++k) {
      const std::size_t e = first - static_cast<std::size_t>(k) * column;
      if (k + kPrefetchColumns < ny) {
        const std::size_t ahead = e - static_cast<std::size_t>(kPrefetchColumns) * column;
        prefetch_for_write(&hrv[ahead], n);
        prefetch_for_write(&hrw[ahead], n);
      }
      transpose_column(g_rows + k * kRecordBytes, stride, n, &hrv[e], &hrw[e]);
    }
  }
  return 0;
}

// ---- text form -----------------------------------------------------------------------------

constexpr int kKeyColumns = 8;
constexpr int kValueColumns = 15;
constexpr int kAxisColumns = 12;
constexpr int kNodeFieldColumns = 10;
constexpr int kNodeFields = 4;

using Line = char[core::kLineColumns];

const char* value_field(const Line& line) { return line + kKeyColumns; }

// The value field is `word` followed by blanks, all 15 characters compared.
bool field_is(const Line& line, const char* word) {
  const std::size_t n = std::strlen(word);
  const char* f = value_field(line);
  if (std::memcmp(f, word, n) != 0) return false;
  for (std::size_t i = n; i < kValueColumns; ++i)
    if (f[i] != ' ') return false;
  return true;
}

// The n characters hold exactly one word, which the number classifier takes for a number.
bool one_number_word(const char* s, int n) {
  int32_t nza[1], nze[1], kzt[1];
  return text::ANASTR(Text{s, n}, n, nza, nze, kzt) == 1 && kzt[0] != text::kTokenText;
}

bool header_real(const Line& line, int columns, int decimals, double& v) {
  return one_number_word(value_field(line), columns) &&
         core::read_number_field(value_field(line), columns, decimals, v);
}

// A node field: all blank reads 0; otherwise one word with 6 implied decimals, rounded once to
// 32 bits.
bool node_field(const char* f, float& v) {
  bool blank = true;
  for (int i = 0; i < kNodeFieldColumns; ++i) blank = blank && f[i] == ' ';
  if (blank) {
    v = 0;
    return true;
  }
  return core::read_number_field(f, kNodeFieldColumns, 6, v);
}

int text_nodes(const GridScanRecord& scan, std::span<float> hrv, std::span<float> hrw) {
  Line line;
  for (int i = 0; i < kHeaderRecords; ++i) {
    const core::ReadStatus s = core::read_line(scan.unit, line);
    if (s != core::ReadStatus::kOk) return read_failure_code(s);
  }
  const int64_t count = int64_t{scan.nx} * scan.ny;
  for (int64_t k = 0; k < count; ++k) {
    const core::ReadStatus s = core::read_line(scan.unit, line);
    if (s != core::ReadStatus::kOk) return read_failure_code(s);
    float dphi, dlam;
    if (!node_field(line, dphi) || !node_field(line + kNodeFieldColumns, dlam)) return kBadRecord;
    const std::size_t e = node_element(k, scan.nx, scan.ny);
    hrv[e] = dphi;
    hrw[e] = -dlam;
  }
  return 0;
}

}  // namespace

ScanOutputs scan_binary(int32_t model, Text file, int32_t lun) {
  ScanOutputs out;
  out.code = begin_scan(model, file, lun, FileForm::kNtv2Binary);
  if (out.code != 0) return out;

  unsigned char rec[kHeaderRecords][kRecordBytes];
  for (int i = 1; i <= kHeaderRecords; ++i) {
    const core::ReadStatus s = core::read_bytes(lun, rec[i - 1], kRecordBytes);
    if (s != core::ReadStatus::kOk) return fail(out, read_failure_code(s), i);
    if (std::memcmp(rec[i - 1], ZCOD[i - 1], 8) != 0) return fail(out, kUnexpectedKey, i);
  }
  auto integer = [&](int r) { return core::le::i32(rec[r - 1] + 8); };
  auto real = [&](int r) { return core::le::f64(rec[r - 1] + 8); };
  auto chars = [&](int r) { return reinterpret_cast<const char*>(rec[r - 1] + 8); };

  if (integer(kNumOrec) != 11) return fail(out, kBadHeader, kNumOrec);
  if (integer(kNumSrec) != 11) return fail(out, kBadHeader, kNumSrec);
  if (integer(kNumFile) != 1) return fail(out, kNotAllowed, kNumFile);
  if (std::memcmp(chars(kGsType), kSeconds, 8) != 0) return fail(out, kNotAllowed, kGsType);

  out.slat = real(kSLat);
  out.nlat = real(kNLat);
  out.elon = -real(kELong);
  out.wlon = -real(kWLong);
  out.dlat = real(kLatInc);
  out.dlon = real(kLongInc);
  out.nanz = integer(kGsCount);
  using O = ScanOutputs;
  out.written |= O::kSlat | O::kNlat | O::kElon | O::kWlon | O::kDlat | O::kDlon | O::kNanz;
  int32_t nx = 0, ny = 0;
  if (!lattice(out, out.nanz, nx, ny)) return fail(out, kBadHeader, kGsCount);

  std::memcpy(out.zebs, chars(kSystemF), 8);
  std::memcpy(out.zebz, chars(kSystemT), 8);
  out.majf = real(kMajorF);
  out.minf = real(kMinorF);
  out.majt = real(kMajorT);
  out.mint = real(kMinorT);
  out.written |= O::kZebs | O::kZebz | O::kMajf | O::kMinf | O::kMajt | O::kMint;

  // The node records are passed over; the read decodes them.
  const int64_t count = out.nanz;
  uint64_t skipped = 0;
  const core::ReadStatus s = core::skip_bytes(lun, static_cast<uint64_t>(count) * kRecordBytes, skipped);
  if (s != core::ReadStatus::kOk)
    return fail(out, read_failure_code(s), kHeaderRecords + static_cast<int64_t>(skipped / kRecordBytes) + 1);
  char key[8];
  const core::ReadStatus e = core::read_bytes(lun, key, sizeof key);
  if (e != core::ReadStatus::kOk) return fail(out, read_failure_code(e), kHeaderRecords + 1 + count);
  if (std::memcmp(key, kEndKey, 8) != 0) return fail(out, kUnexpectedKey, kHeaderRecords + 1 + count);
  return succeed(out, nx, ny);
}

int read_binary(int32_t model, int32_t nmax, float* hrv, float* hrw) {
  return read_scanned(model, nmax, ReadForm{FileForm::kNtv2Binary, true, binary_nodes}, hrv, hrw);
}

ScanOutputs scan_text(int32_t model, Text file, int32_t lun) {
  ScanOutputs out;
  out.code = begin_scan(model, file, lun, FileForm::kNtv2Text);
  if (out.code != 0) return out;

  Line lines[kHeaderRecords];
  for (int i = 1; i <= kHeaderRecords; ++i) {
    const core::ReadStatus s = core::read_line(lun, lines[i - 1]);
    if (s != core::ReadStatus::kOk) return fail(out, read_failure_code(s), i);
    if (std::memcmp(lines[i - 1], ZCOD[i - 1], kKeyColumns) != 0) return fail(out, kUnexpectedKey, i);
  }
  auto line = [&](int r) -> const Line& { return lines[r - 1]; };

  // Counts and type are compared as text.
  if (!field_is(line(kNumOrec), " 11")) return fail(out, kBadHeader, kNumOrec);
  if (!field_is(line(kNumSrec), " 11")) return fail(out, kBadHeader, kNumSrec);
  if (!field_is(line(kNumFile), "  1")) return fail(out, kNotAllowed, kNumFile);
  if (!field_is(line(kGsType), "SECONDS")) return fail(out, kNotAllowed, kGsType);

  using O = ScanOutputs;
  struct Extent {
    int record;
    double* value;
    bool negate;
    uint32_t bit;
  };
  const Extent extents[] = {{kSLat, &out.slat, false, O::kSlat},   {kNLat, &out.nlat, false, O::kNlat},
                            {kELong, &out.elon, true, O::kElon},   {kWLong, &out.wlon, true, O::kWlon},
                            {kLatInc, &out.dlat, false, O::kDlat}, {kLongInc, &out.dlon, false, O::kDlon}};
  for (const Extent& x : extents) {
    double v = 0;
    if (!header_real(line(x.record), kValueColumns, 6, v)) return fail(out, kBadHeader, x.record);
    *x.value = x.negate ? -v : v;
    out.written |= x.bit;
  }
  const char* count_field = value_field(line(kGsCount));
  if (!one_number_word(count_field, kValueColumns) || !core::read_integer_field(count_field, kValueColumns, out.nanz))
    return fail(out, kBadHeader, kGsCount);
  out.written |= O::kNanz;
  int32_t nx = 0, ny = 0;
  if (!lattice(out, out.nanz, nx, ny)) return fail(out, kBadHeader, kGsCount);

  std::memcpy(out.zebs, value_field(line(kSystemF)), 8);
  std::memcpy(out.zebz, value_field(line(kSystemT)), 8);
  out.written |= O::kZebs | O::kZebz;
  const Extent axes[] = {{kMajorF, &out.majf, false, O::kMajf},
                         {kMinorF, &out.minf, false, O::kMinf},
                         {kMajorT, &out.majt, false, O::kMajt},
                         {kMinorT, &out.mint, false, O::kMint}};
  for (const Extent& x : axes) {
    if (!header_real(line(x.record), kAxisColumns, 3, *x.value)) return fail(out, kBadHeader, x.record);
    out.written |= x.bit;
  }

  Line node;
  const int64_t count = out.nanz;
  for (int64_t k = 1; k <= count; ++k) {
    const core::ReadStatus s = core::read_line(lun, node);
    if (s != core::ReadStatus::kOk) return fail(out, read_failure_code(s), kHeaderRecords + k);
    for (int f = 0; f < kNodeFields; ++f) {
      float v;
      if (!node_field(node + f * kNodeFieldColumns, v)) return fail(out, kBadRecord, kHeaderRecords + k);
    }
  }
  const core::ReadStatus s = core::read_line(lun, node);
  if (s != core::ReadStatus::kOk) return fail(out, read_failure_code(s), kHeaderRecords + 1 + count);
  if (std::memcmp(node, kEndKey, kKeyColumns) != 0) return fail(out, kUnexpectedKey, kHeaderRecords + 1 + count);
  return succeed(out, nx, ny);
}

int read_text(int32_t model, int32_t nmax, float* hrv, float* hrw) {
  return read_scanned(model, nmax, ReadForm{FileForm::kNtv2Text, true, text_nodes}, hrv, hrw);
}

}  // namespace palvek::grids::ntv2
