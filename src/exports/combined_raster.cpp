// Combined datum grid files and binary raster grid files: scan and read steps.
#include "grids/combined_datum.h"
#include "grids/raster.h"
#include "palvek.h"

namespace cd = palvek::grids::combined;
namespace rs = palvek::grids::raster;

namespace {

// The model name: its characters, then blanks up to 64, never beyond the host's length.
void put_name(const char* name, int n, char* zmod, palvek_len zmod_len) {
  // Exactly 64 positions are written. The view takes the host's length, and per the comment above,
  // positions past it are not written.
  const palvek::MutableText t{zmod, zmod_len};
  // For example, with n = 5, positions 0 to 4 get the name and 5 to 63 get blanks.
  for (int i = 0; i < 64; ++i) t.put(i, i < n ? name[i] : ' ');
}

void put_lattice(const palvek::grids::LatticeOutputs& r, double* xmin, double* ymin, double* xmax, double* ymax,
                 double* dx, double* dy, int32_t* nanz) {
  // When the result holds no lattice, none of the seven outputs is touched.
  if (!r.written) return;
  *xmin = r.xmin;
  *ymin = r.ymin;
  *xmax = r.xmax;
  *ymax = r.ymax;
  *dx = r.dx;
  *dy = r.dy;
  *nanz = r.nanz;
}

}  // namespace

extern "C" {

PALVEK_API void BITCDANA(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         double* xmin, double* ymin, double* xmax, double* ymax, double* dx, double* dy,
                         int32_t* nanz, char* zmod, palvek_len zmod_len, int32_t* ierr, int32_t* irec) {
  // The lattice is copied on its own written flag, before and apart from the code check. A failed
  // scan may therefore still fill the grid limits.
  const cd::ScanOutputs r = cd::scan(*model, palvek::Text{file, file_len}, *lun);
  put_lattice(r.lattice, xmin, ymin, xmax, ymax, dx, dy, nanz);
  // The model name is copied only on success.
  if (r.code == 0) put_name(r.zmod, cd::kNameChars, zmod, zmod_len);
  *ierr = r.code;
  // The failing record number goes to IREC only when the code is non-zero. On success IREC keeps
  // the host's value.
  if (r.code != 0) *irec = r.irec;
}

// The read's code is the only output set here. NMAX and the two float arrays are passed through as
// given.
PALVEK_API void BITCDLES(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* ierr) {
  *ierr = cd::read(*model, *nmax, hrv, hrw);
}

// Same pattern as the combined datum scan. Here a successful scan also sets IVTYP, and a failed
// one sets IDET instead of IREC.
PALVEK_API void BILSKANA(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                         double* xmin, double* ymin, double* xmax, double* ymax, double* dx, double* dy,
                         int32_t* nanz, char* zmod, palvek_len zmod_len, int32_t* ivtyp, int32_t* ierr,
                         int32_t* idet) {
  const rs::ScanOutputs r = rs::scan(*model, palvek::Text{file, file_len}, *lun);
  put_lattice(r.lattice, xmin, ymin, xmax, ymax, dx, dy, nanz);
  if (r.code == 0) {
    put_name(r.zmod, rs::kNameChars, zmod, zmod_len);
    *ivtyp = r.ivtyp;
  }
  *ierr = r.code;
  // IDET is written only on failure, so on success it keeps whatever the host passed.
  if (r.code != 0) *idet = r.idet;
}

PALVEK_API void BILSKLES(const int32_t* model, const int32_t* nmax, float* hrv, float* hrw, int32_t* ierr) {
  *ierr = rs::read(*model, *nmax, hrv, hrw);
}

}  // extern "C"
