// Military grid references and map sheets of the 1:25 000 series.
#include "palvek.h"
#include "projections/grid_refs/map_sheet.h"
#include "projections/grid_refs/mgrs.h"

namespace gr = palvek::grid_refs;

extern "C" {

PALVEK_API void MELUTM(const char* cmel, palvek_len cmel_len, double* easting, double* northing, int32_t* ierr) {
  // Easting, northing and the code are all written on every call, whatever the code.
  const gr::UtmReference r = gr::MELUTM(palvek::Text{cmel, cmel_len});
  *easting = r.easting;
  *northing = r.northing;
  *ierr = r.code;
}

PALVEK_API void BL2TK25(const double* phi, const double* lam, char* tk, palvek_len tk_len) {
  const gr::SheetNumber s = gr::BL2TK25(*phi, *lam);
  const palvek::MutableText out{tk, tk_len};
  // Exactly four characters of the sheet number are handed to the output view.
  for (int i = 0; i < 4; ++i) out.put(i, s.text[i]);
}

PALVEK_API void TK252BL(const char* tk, palvek_len tk_len, double* phi, double* lam) {
  // PHI and LAM are written unconditionally. No error code reaches the host.
  const gr::SheetCorner c = gr::TK252BL(palvek::Text{tk, tk_len});
  *phi = c.phi;
  *lam = c.lam;
}

}  // extern "C"
