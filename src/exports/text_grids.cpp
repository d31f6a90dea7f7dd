// Text grid files: scan and read.
#include "grids/grid_codes.h"
#include "grids/text_grid.h"
#include "palvek.h"

namespace tg = palvek::grids::text_grid;

namespace {

// NANZ is written only on code 0. NZEIL is written for every code except kBadSlot. IERR is always
// written.
void write_scan(const tg::ScanResult& r, int32_t* nanz, int32_t* ierr, int32_t* nzeil) {
  if (r.code == 0) *nanz = r.nanz;
  if (r.code != palvek::grids::kBadSlot) *nzeil = r.nzeil;
  *ierr = r.code;
}

// NVAL is always copied. NZEIL is written only when the read reports a line.
void write_read(const tg::ReadResult& r, int32_t* nval, int32_t* ierr, int32_t* nzeil) {
  *nval = r.nval;
  if (r.line_written) *nzeil = r.nzeil;
  *ierr = r.code;
}

}  // namespace

extern "C" {

// One-component scan of FILE on unit LUN.
PALVEK_API void BISPANA1(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         const double* nodata, int32_t* nanz, int32_t* ierr, int32_t* nzeil) {
  // Requests one component and passes the single NODATA value for both no-data slots.
  write_scan(tg::BISPANA(*model, palvek::Text{file, file_len}, *lun, 1, *nodata, *nodata), nanz, ierr, nzeil);
}

// Two-component scan, with one no-data value per component.
PALVEK_API void BISPANA2(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         const double* nodata1, const double* nodata2, int32_t* nanz, int32_t* ierr,
                         int32_t* nzeil) {
  write_scan(tg::BISPANA(*model, palvek::Text{file, file_len}, *lun, 2, *nodata1, *nodata2), nanz, ierr, nzeil);
}

// One-component read into HRA, bounded by NMAX.
PALVEK_API void BISPLES1(const int32_t* model, const int32_t* nmax, float* hra, int32_t* nval, int32_t* ierr,
                         int32_t* nzeil) {
  *nval = 0;
  // Passes null for the second array, since one component was requested.
  write_read(tg::BISPLES(*model, *nmax, 1, hra, nullptr), nval, ierr, nzeil);
}

// Two-component read into HRV and HRW.
PALVEK_API void BISPLES2(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* nval,
                         int32_t* ierr, int32_t* nzeil) {
  *nval = 0;
  // Requests 2 components with both arrays.
  write_read(tg::BISPLES(*model, *nmax, 2, hrv, hrw), nval, ierr, nzeil);
}

}  // extern "C"
