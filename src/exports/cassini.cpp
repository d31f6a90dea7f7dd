// Cassini-Soldner systems, the projection and Soldner coordinate texts.
#include "palvek.h"
#include "projections/cassini/cassini.h"
#include "projections/cassini/cassini_system.h"
#include "projections/cassini/soldner_text.h"

namespace cs = palvek::cassini;

extern "C" {

PALVEK_API void DEFSYSPRK(const int32_t* nr, const int32_t* iprk, const int32_t* iell, const double* a,
                          const double* b, const double* phi0, const double* lam0, const double* fe,
                          const double* fn, const double* ymin, const double* ymax, const double* xmin,
                          const double* xmax, int32_t* ierr) {
  // The host's scalars are packed in the order the structure declares them: ellipsoid index and
  // axes, origin, false easting and northing, then the y and x limits.
  const cs::UserCassini u{*iell, *a, *b, *phi0, *lam0, *fe, *fn, *ymin, *ymax, *xmin, *xmax};
  *ierr = cs::DEFSYSPRK(*nr, *iprk, u);
}

// The result of the system check is passed straight back as the return value, with no error
// argument.
PALVEK_API int32_t ISTSYSPRK(const int32_t* nr) { return cs::ISTSYSPRK(*nr); }

PALVEK_API void GEGPRK(const int32_t* nr, const double* phi, const double* lam, double* y, double* x,
                       int32_t* ierr) {
  const cs::SoldnerResult r = cs::GEGPRK(*nr, *phi, *lam);
  // Y and X keep the host's values unless the result reports them written. IERR is set on every
  // call.
  if (r.written()) {
    *y = r.y;
    *x = r.x;
  }
  *ierr = r.code;
}

PALVEK_API void PRKGEG(const int32_t* nr, const double* y, const double* x, double* phi, double* lam,
                       int32_t* ierr) {
  const cs::GeographicResult r = cs::PRKGEG(*nr, *y, *x);
  // PHI and LAM change only when the result reports them written. The code goes to IERR in every
  // case.
  if (r.written()) {
    *phi = r.phi;
    *lam = r.lam;
  }
  *ierr = r.code;
}

// Both texts are handed over as writable views of the host's buffers with their lengths, so the
// conversion can work in either direction as MODE selects.
PALVEK_API void PRKDEK(const int32_t* mode, char* cyde, palvek_len cyde_len, char* cxde, palvek_len cxde_len,
                       double* y, double* x, const int32_t* ndec, int32_t* ierr) {
  const cs::SoldnerTexts r = cs::PRKDEK(*mode, palvek::MutableText{cyde, cyde_len}, palvek::MutableText{cxde, cxde_len},
                                        *y, *x, *ndec);
  // Y and X are each updated on their own flag, so a call can fill one of them and leave the other
  // unchanged.
  if (r.y_read) *y = r.y;
  if (r.x_read) *x = r.x;
  *ierr = r.code;
}

}  // extern "C"
