// NTv2 grid shift files, binary and text form: scan and read steps.
#include "grids/ntv2.h"
#include "palvek.h"

namespace nt = palvek::grids::ntv2;

namespace {

using Scan = void (*)(int32_t, palvek::Text, int32_t);

// Writes the outputs the scan reached; the system names only up to their hidden lengths.
void put_scan(const nt::ScanOutputs& r, double* slat, double* wlon, double* nlat, double* elon, double* dlat,
              double* dlon, int32_t* nanz, double* majf, double* minf, double* majt, double* mint, char* zebs,
              palvek_len zebs_len, char* zebz, palvek_len zebz_len, int32_t* ierr, int32_t* irec) {
  using O = nt::ScanOutputs;
  // Each field is copied only if its bit is set in r.written. Host variables for fields the scan
  // did not reach keep their previous contents.
  auto reached = [&](uint32_t bit) { return (r.written & bit) != 0; };
  if (reached(O::kSlat)) *slat = r.slat;
  if (reached(O::kNlat)) *nlat = r.nlat;
  if (reached(O::kElon)) *elon = r.elon;
  if (reached(O::kWlon)) *wlon = r.wlon;
  if (reached(O::kDlat)) *dlat = r.dlat;
  if (reached(O::kDlon)) *dlon = r.dlon;
  if (reached(O::kNanz)) *nanz = r.nanz;
  if (reached(O::kMajf)) *majf = r.majf;
  if (reached(O::kMinf)) *minf = r.minf;
  if (reached(O::kMajt)) *majt = r.majt;
  if (reached(O::kMint)) *mint = r.mint;
  // Both names are written through views of the host buffers, bounded by the lengths the host
  // passed.
  const palvek::MutableText s{zebs, zebs_len}, t{zebz, zebz_len};
  // Covers positions 0 to 7 of each name. Each name checks its own bit, so one name can be written
  // without the other.
  for (int i = 0; i < 8; ++i) {
    if (reached(O::kZebs)) s.put(i, r.zebs[i]);
    // A zero kZebz bit leaves ZEBZ entirely as the host passed it.
    if (reached(O::kZebz)) t.put(i, r.zebz[i]);
  }
  *ierr = r.code;
  *irec = r.irec;
}

}  // namespace

extern "C" {

// Scans the binary file named by FILE, using its hidden length, for model MODEL on unit LUN.
// put_scan writes back only what the scan reached.
PALVEK_API void BINTBANA(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         double* slat, double* wlon, double* nlat, double* elon, double* dlat, double* dlon,
                         int32_t* nanz, double* majf, double* minf, double* majt, double* mint, char* zebs,
                         palvek_len zebs_len, char* zebz, palvek_len zebz_len, int32_t* ierr, int32_t* irec) {
  // IERR and IREC are always written by put_scan, whatever the written mask holds.
  put_scan(nt::scan_binary(*model, palvek::Text{file, file_len}, *lun), slat, wlon, nlat, elon, dlat, dlon, nanz,
           majf, minf, majt, mint, zebs, zebs_len, zebz, zebz_len, ierr, irec);
}

// Takes no file name: the file is named only through MODEL. Values go into HRV and HRW, bounded by
// NMAX, and only the status is returned.
PALVEK_API void BINTBLES(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* ierr) {
  *ierr = nt::read_binary(*model, *nmax, hrv, hrw);
}

// Text-file counterpart of BINTBANA, with the same outputs and the same partial-write rule.
PALVEK_API void BINTAANA(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         double* slat, double* wlon, double* nlat, double* elon, double* dlat, double* dlon,
                         int32_t* nanz, double* majf, double* minf, double* majt, double* mint, char* zebs,
                         palvek_len zebs_len, char* zebz, palvek_len zebz_len, int32_t* ierr, int32_t* irec) {
  // Only the scan function differs from the binary form.
  put_scan(nt::scan_text(*model, palvek::Text{file, file_len}, *lun), slat, wlon, nlat, elon, dlat, dlon, nanz,
           majf, minf, majt, mint, zebs, zebs_len, zebz, zebz_len, ierr, irec);
}

// Text-file counterpart of BINTBLES.
PALVEK_API void BINTALES(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* ierr) {
  *ierr = nt::read_text(*model, *nmax, hrv, hrw);
}

}  // extern "C"
