// Ellipsoids and transverse Mercator system definitions.
#include "palvek.h"
#include "registry/ellipsoid.h"
#include "registry/tm_system.h"

namespace reg = palvek::registry;

extern "C" {

// Returns the semi-axes of the ellipsoid that belongs to transverse Mercator system NR.
PALVEK_API void GIBELLPAR(const int32_t* nr, double* a, double* b, int32_t* ierr) {
  // An invalid system number sets IERR and returns, leaving A and B untouched.
  if (!reg::valid_system(*nr)) {
    *ierr = reg::kBadSystem;
    return;
  }
  // The ellipsoid is read by reference and only its two axes are copied out. IERR is 0 on success.
  const reg::Ellipsoid& e = reg::tm_ellipsoid(*nr);
  *a = e.a;
  *b = e.b;
  *ierr = 0;
}

// Returns only the R radius, at latitude PHI in degrees, for system NR.
PALVEK_API void GEGRAD(const int32_t* nr, const double* phi, double* r, int32_t* ierr) {
  // An invalid system sets IERR and leaves R untouched.
  if (!reg::valid_system(*nr)) {
    *ierr = reg::kBadSystem;
    // The degree value is divided by 57.29577951308232, the number of degrees per radian, before
    // ELLRAD. For example, PHI 45 becomes about 0.7854.
    return;
  }
  *r = reg::ELLRAD(reg::tm_ellipsoid(*nr), *phi / 57.29577951308232).R;
  *ierr = 0;
}

// Selects the ellipsoid by record number NELL, not by system, and passes PHI through unconverted,
// unlike GEGRAD.
PALVEK_API void ELLRAD(const int32_t* nell, const double* phi, double* eta2, double* m, double* n, double* r) {
  // Starts from zeros, so an invalid record writes 0 to all four outputs instead of leaving them
  // untouched.
  reg::Radii q{0, 0, 0, 0};
  // ETA2, M, N and R all come from this one ELLRAD result.
  if (reg::valid_record(*nell)) q = reg::ELLRAD(reg::ellipsoid(*nell), *phi);
  *eta2 = q.eta2;
  *m = q.M;
  *n = q.N;
  *r = q.R;
}

// Meridian arc length G at PHI for record NELL.
PALVEK_API void MERBOG(const int32_t* nell, const double* phi, double* g) {
  // Only records from kTmRecords up to, but not including, kTmRecords + kSystems are accepted. Any
  // other NELL yields G = 0.
  const bool tm_record = *nell >= reg::kTmRecords && *nell < reg::kTmRecords + reg::kSystems;
  *g = tm_record ? reg::meridian_arc(reg::ellipsoid(*nell), *phi) : 0.0;
}

// Links ellipsoid code IELL and projection code IABB to system NR. The status is returned as is.
PALVEK_API void DEFSYSTEM(const int32_t* nr, const int32_t* iell, const int32_t* iabb, int32_t* ierr) {
  *ierr = reg::DEFSYSTEM(*nr, *iell, *iabb);
}

// Defines system NR with its ellipsoid and projection in one call.
PALVEK_API void DEFSYSENH(const int32_t* nr, const int32_t* iell, const int32_t* iabb, const double* a,
                          const double* b, const double* l0, const double* phi0, const double* zb,
                          const double* kz, const double* fe, const double* fn, const double* mx,
                          const double* my, const double* rmin, const double* rmax, const double* hmin,
                          const double* hmax, int32_t* ierr) {
  // The caller's axes and projection values are read only for the codes that use them.
  const reg::UserProjection u = reg::user_projection_code(*iabb)
                                    ? reg::UserProjection{*zb, *l0, *phi0, *kz, *fe, *fn, *mx, *my, *rmin, *rmax, *hmin, *hmax}
                                    : reg::UserProjection{};
  // A and B are read only with the user ellipsoid code. Otherwise zeros are passed, so the host
  // may leave them unset.
  const bool user_axes = *iell == reg::kEllUser;
  *ierr = reg::DEFSYSENH(*nr, *iell, *iabb, user_axes ? *a : 0.0, user_axes ? *b : 0.0, u);
}

// Sets only the ellipsoid of system NR.
PALVEK_API void DEFELL(const int32_t* nr, const int32_t* iell, const double* a, const double* b, int32_t* ierr) {
  // Same axis rule as DEFSYSENH: A and B are read only for kEllUser.
  const bool user_axes = *iell == reg::kEllUser;
  *ierr = reg::DEFELL(*nr, *iell, user_axes ? *a : 0.0, user_axes ? *b : 0.0);
}

// Sets only the projection of system NR.
PALVEK_API void DEFABB(const int32_t* nr, const int32_t* iabb, const double* zb, const double* l0,
                       const double* kz, const double* fe, const double* fn, const double* m0, int32_t* ierr) {
  // The six zone values are read only for kUserZoned. Every other code passes zeros.
  if (*iabb == reg::kUserZoned)
    *ierr = reg::DEFABB(*nr, *iabb, *zb, *l0, *kz, *fe, *fn, *m0);
  else
    *ierr = reg::DEFABB(*nr, *iabb, 0, 0, 0, 0, 0, 0);
}

// Returns the system status directly. The conversions elsewhere use this kind of status test with
// 0 meaning defined.
PALVEK_API int32_t ISTSYSTEM(const int32_t* nr) { return reg::ISTSYSTEM(*nr); }

}  // extern "C"
