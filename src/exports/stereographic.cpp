// Oblique stereographic systems and conversions.
#include "palvek.h"
#include "projections/stereographic/stereographic.h"
#include "projections/stereographic/stereographic_system.h"

namespace nls = palvek::stereographic;

extern "C" {

// With the built-in grid arguments 3 to 14 are not read.
PALVEK_API void DEFSYSNLS(const int32_t* nr, const int32_t* iproj, const int32_t* iell, const double* a,
                          const double* b, const double* phi0, const double* l0, const double* fe, const double* fn,
                          const double* k0, const double* emin, const double* emax, const double* nmin,
                          const double* nmax, int32_t* ierr) {
  // Value-initialised, so with a built-in grid every field reaches DEFSYSNLS as zero.
  nls::UserDefinition u{};
  // Only the user-parameter code reads the ellipsoid and projection arguments.
  if (*iproj == nls::kUserParameters) {
    u.iell = *iell;
    // A and B are read only with the caller's ellipsoid code.
    if (u.iell == palvek::registry::kEllUser) {
      u.a = *a;
      u.b = *b;
    }
    // Order: PHI0, L0, FE, FN, K0, then the easting range {EMIN, EMAX} and the northing range
    // {NMIN, NMAX}.
    u.params = {*phi0, *l0, *fe, *fn, *k0, {*emin, *emax}, {*nmin, *nmax}};
  }
  *ierr = nls::DEFSYSNLS(*nr, *iproj, u);
}

// Returns the status directly. The conversions below treat any nonzero value as not defined.
PALVEK_API int32_t ISTSYSNLS(const int32_t* nr) { return nls::ISTSYSNLS(*nr); }

// Geographic to stereographic grid conversion for system NR.
PALVEK_API void GEGNLS(const int32_t* nr, const double* phi, const double* lam, double* easting, double* northing,
                       int32_t* ierr) {
  // Any nonzero status is replaced by kNotDefined, and no output is written.
  if (nls::ISTSYSNLS(*nr) != 0) {
    *ierr = nls::kNotDefined;
    return;
  }
  // Takes the zero-based index NR - 1 and the system's record. Easting and northing are written
  // even when g.code is nonzero, unlike in NLSGEG.
  const nls::GridPoint g = nls::GEONLS(*nr - 1, nls::stereographic_record(*nr), *phi, *lam);
  *easting = g.easting;
  *northing = g.northing;
  *ierr = g.code;
}

// Grid to geographic conversion for system NR.
PALVEK_API void NLSGEG(const int32_t* nr, const double* easting, const double* northing, double* phi, double* lam,
                       int32_t* ierr) {
  // Uses the same definition check as GEGNLS.
  if (nls::ISTSYSNLS(*nr) != 0) {
    *ierr = nls::kNotDefined;
    return;
  }
  // Uses the same zero-based index and record as the forward conversion.
  const nls::GeographicPoint g = nls::NLSGEO(*nr - 1, nls::stereographic_record(*nr), *easting, *northing);
  // PHI and LAM are written only when the code is 0. IERR is always written.
  if (g.code == 0) {
    *phi = g.phi;
    *lam = g.lam;
  }
  *ierr = g.code;
}

}  // extern "C"
