// Lambert conformal conic systems and conversions.
#include "palvek.h"
#include "projections/lambert/lambert.h"
#include "projections/lambert/lambert_system.h"

namespace lac = palvek::lambert;

extern "C" {

// With a built-in grid arguments 3 to 16 are not read; the two standard parallels are read
// only with two of them, so a host may pass a single number there otherwise; a and b only with
// the caller's ellipsoid; k0 only in the one-parallel form, since a cone on two distinct
// standard parallels is true to scale on both.
PALVEK_API void DEFSYSLAC(const int32_t* nr, const int32_t* iproj, const int32_t* iell, const double* a,
                          const double* b, const int32_t* npar, const double* parallels, const double* l0,
                          const double* phi0, const double* fe, const double* fn, const double* k0,
                          const double* emin, const double* emax, const double* nmin, const double* nmax,
                          int32_t* ierr) {
  lac::UserDefinition u{};
  if (*iproj == lac::kUserParameters) {
    u.iell = *iell;
    if (u.iell == palvek::registry::kEllUser) {
      u.a = *a;
      u.b = *b;
    }
    lac::LambertParameters& c = u.cone;
    c.parallels = *npar;
    if (c.parallels == 2) {
      c.phi1 = parallels[0];
      c.phi2 = parallels[1];
    }
    c.lam0 = *l0;
    c.phi0 = *phi0;
    c.fe = *fe;
    c.fn = *fn;
    if (!lac::two_parallel_form(c)) c.k0 = *k0;
    c.easting = {*emin, *emax};
    c.northing = {*nmin, *nmax};
  }
  *ierr = lac::DEFSYSLAC(*nr, *iproj, u);
}

PALVEK_API int32_t ISTSYSLAC(const int32_t* nr) { return lac::ISTSYSLAC(*nr); }

PALVEK_API void GEGLAC(const int32_t* nr, const double* phi, const double* lam, double* easting, double* northing,
                       int32_t* ierr) {
  if (lac::ISTSYSLAC(*nr) != 0) {
    *ierr = lac::kNotDefined;
    return;
  }
  const lac::GridPoint g = lac::GEOLAC(*nr - 1, lac::lambert_record(*nr), *phi, *lam);
  if (g.computed) {
    *easting = g.easting;
    *northing = g.northing;
  }
  *ierr = g.code;
}

PALVEK_API void LACGEG(const int32_t* nr, const double* easting, const double* northing, double* phi, double* lam,
                       int32_t* ierr) {
  if (lac::ISTSYSLAC(*nr) != 0) {
    *ierr = lac::kNotDefined;
    return;
  }
  const lac::GeographicPoint g = lac::LACGEO(*nr - 1, lac::lambert_record(*nr), *easting, *northing);
  if (g.code == 0) {
    *phi = g.phi;
    *lam = g.lam;
  }
  *ierr = g.code;
}

PALVEK_API void LACMEM(const int32_t* nr, const double* easting, const double* northing, double* gamma, double* k,
                       int32_t* ierr) {
  if (lac::ISTSYSLAC(*nr) != 0) {
    *ierr = lac::kNotDefined;
    return;
  }
  const lac::ConvergenceAndScale c = lac::LACMMA(*nr - 1, lac::lambert_record(*nr), *easting, *northing);
  if (c.code == 0) {
    *gamma = c.gamma;
    *k = c.k;
  }
  *ierr = c.code;
}

}  // extern "C"
