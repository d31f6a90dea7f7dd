#pragma once
// NTv2 grid shift files with a single sub-grid of shifts in seconds of arc, in the published
// binary form and in its fixed-column text rendering (one record per line).
//
// Both forms hold 22 header records (key and value), GS_COUNT node records (latitude shift,
// longitude shift positive west, two accuracies) and an end record "END". The grid's first
// coordinate is the latitude and its second the longitude, positive east, so the file's
// longitudes and longitude shifts are negated. Node record k belongs to node (I, J) with
// I = (k - 1) div NY + 1 and J = NY - ((k - 1) mod NY): rows from the south, each from its
// eastern node westward. Node values stay in seconds of arc.
#include <cstdint>

#include "text/text.h"

namespace palvek::grids::ntv2 {

inline constexpr int kHeaderRecords = 22;

// Keys of the header records, 8 characters each, and the type of each value
// (0 integer, 1 real, 2 text).
extern const char ZCOD[kHeaderRecords][9];
extern const int KTYP[kHeaderRecords];

// Outputs of a scan, as far as the scan got before it stopped; `written` tells which.
struct ScanOutputs {
  enum : uint32_t {
    kSlat = 1u << 0,
    kNlat = 1u << 1,
    kElon = 1u << 2,
    kWlon = 1u << 3,
    kDlat = 1u << 4,
    kDlon = 1u << 5,
    kNanz = 1u << 6,
    kZebs = 1u << 7,
    kZebz = 1u << 8,
    kMajf = 1u << 9,
    kMinf = 1u << 10,
    kMajt = 1u << 11,
    kMint = 1u << 12,
  };
  int code = 0;
  int32_t irec = 0;
  uint32_t written = 0;
  // Extents and spacings: degrees on success, the file's seconds (longitudes negated) after a
  // failure.
  double slat = 0, wlon = 0, nlat = 0, elon = 0, dlat = 0, dlon = 0;
  int32_t nanz = 0;
  double majf = 0, minf = 0, majt = 0, mint = 0;
  char zebs[8] = {}, zebz[8] = {};
};

// The scan and read steps of each form (BINTBANA, BINTBLES; BINTAANA, BINTALES).
ScanOutputs scan_binary(int32_t model, Text file, int32_t lun);
int read_binary(int32_t model, int32_t nmax, float* hrv, float* hrw);
ScanOutputs scan_text(int32_t model, Text file, int32_t lun);
int read_text(int32_t model, int32_t nmax, float* hrv, float* hrw);

}  // namespace palvek::grids::ntv2
