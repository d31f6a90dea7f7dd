// Transverse Mercator conversions, zone changes, convergence and scale, reductions.
#include "palvek.h"
#include "projections/tm/conversions.h"
#include "projections/tm/reductions.h"

namespace tmerc = palvek::tm;

extern "C" {

// Grid to geographic for system NR. PHI and LAM are written only when the result is marked
// written, and IERR always.
PALVEK_API void GKOGEG(const int32_t* nr, const double* rw, const double* hw, double* phi, double* lam, int32_t* ierr) {
  const tmerc::GeographicPoint r = tmerc::GKOGEG(*nr, *rw, *hw);
  if (r.written) {
    *phi = r.phi;
    *lam = r.lam;
  }
  *ierr = r.code;
}

// Geographic to grid conversion, with the zone handled by MODE.
PALVEK_API void GEGGKO(const int32_t* nr, const double* phi, const double* lam, int32_t* izone, double* rw, double* hw,
                       const int32_t* mode, int32_t* ierr) {
  // IZONE is read only where the mode gives the zone; elsewhere it is an output.
  const int32_t zone = *mode == tmerc::kZoneGiven ? *izone : 0;
  // Other modes receive zone 0.
  const tmerc::GridPoint r = tmerc::GEGGKO(*nr, *phi, *lam, zone, *mode);
  if (r.written) {
    // IZONE is written only in kZoneFromLongitude. For any other mode it keeps its value, even
    // when RW and HW change.
    if (*mode == tmerc::kZoneFromLongitude) *izone = r.zone;
    *rw = r.rw;
    *hw = r.hw;
  }
  *ierr = r.code;
}

// Inverse counterpart with the same rule: IZONE is read only in kZoneGivenInverse.
PALVEK_API void GKGGEG(const int32_t* nr, const double* rw, const double* hw, int32_t* izone, double* phi, double* lam,
                       const int32_t* mode, int32_t* ierr) {
  const int32_t zone = *mode == tmerc::kZoneGivenInverse ? *izone : 0;
  const tmerc::GeographicPoint r = tmerc::GKGGEG(*nr, *rw, *hw, zone, *mode);
  if (r.written) {
    // The found zone is written back only in kZoneFromEasting.
    if (*mode == tmerc::kZoneFromEasting) *izone = r.zone;
    *phi = r.phi;
    *lam = r.lam;
  }
  *ierr = r.code;
}

// Moves a grid point into another zone. IZONE is read only in kTargetZoneGiven.
PALVEK_API void GKOMER(const int32_t* nr, const double* rw, const double* hw, int32_t* izone, double* rw2, double* hw2,
                       const int32_t* mode, int32_t* ierr) {
  const int32_t zone = *mode == tmerc::kTargetZoneGiven ? *izone : 0;
  const tmerc::ZoneChange r = tmerc::GKOMER(*nr, *rw, *hw, zone, *mode);
  // The zone and the point have separate flags, so IZONE can change while RW2 and HW2 stay
  // untouched.
  if (r.zone_written) *izone = r.zone;
  if (r.point_written) {
    *rw2 = r.rw;
    *hw2 = r.hw;
  }
  *ierr = r.code;
}

// Convergence and scale at a grid point, written only together with the written flag.
PALVEK_API void GKOMEM(const int32_t* nr, const double* rw, const double* hw, double* gamma, double* scale, int32_t* ierr) {
  const tmerc::ConvergenceScale r = tmerc::GKOMEM(*nr, *rw, *hw);
  if (r.written) {
    *gamma = r.gamma;
    *scale = r.scale;
  }
  *ierr = r.code;
}

// REDUCTION at one point, written only on code 0.
PALVEK_API void GKMRED(const int32_t* nr, const double* rw, const double* hw, double* red, int32_t* ierr) {
  const tmerc::Reduction r = tmerc::GKMRED(*nr, *rw, *hw);
  if (r.code == 0) *red = r.value;
  *ierr = r.code;
}

PALVEK_API void GKRRED(const int32_t* nr, const double* rw1, const double* hw1, const double* rw2, const double* hw2,
                       double* red, int32_t* ierr) {
  // Two-point reduction, written only on code 0.
  const tmerc::Reduction r = tmerc::GKRRED(*nr, *rw1, *hw1, *rw2, *hw2);
  if (r.code == 0) *red = r.value;
  *ierr = r.code;
}

PALVEK_API void GKSRED(const int32_t* nr, const double* rw1, const double* hw1, const double* rw2, const double* hw2,
                       const double* s, double* ds, int32_t* ierr) {
  // Reduction of a distance S between two points. DS is written only on code 0.
  const tmerc::Reduction r = tmerc::GKSRED(*nr, *rw1, *hw1, *rw2, *hw2, *s);
  if (r.code == 0) *ds = r.value;
  *ierr = r.code;
}

}  // extern "C"
