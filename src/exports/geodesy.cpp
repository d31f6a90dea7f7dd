// Geocentric coordinates and the direct and inverse geodetic problems.
#include "geodesy/geocentric.h"
#include "geodesy/geodetic_problems.h"
#include "palvek.h"

namespace gd = palvek::geodesy;

extern "C" {

// Latitude, longitude and height are passed to the conversion as one triple.
PALVEK_API void GEGGEZ(const int32_t* nr, const double* phi, const double* lam, const double* h, double* x,
                       double* y, double* z, int32_t* ierr) {
  const gd::GeocentricResult r = gd::GEGGEZ(*nr, {*phi, *lam, *h});
  // X, Y and Z are written together or not at all. IERR is always set.
  if (r.writes_outputs()) {
    *x = r.x.X;
    *y = r.x.Y;
    *z = r.x.Z;
  }
  *ierr = r.code;
}

PALVEK_API void GEZGEG(const int32_t* nr, const double* x, const double* y, const double* z, double* phi,
                       double* lam, double* h, int32_t* ierr) {
  const gd::GeographicResult r = gd::GEZGEG(*nr, {*x, *y, *z});
  // Latitude and height share one flag, and longitude has its own. So a result can set LAM without
  // PHI and H, or the other way round.
  if (r.writes_position()) {
    *phi = r.g.phi;
    *h = r.g.h;
  }
  if (r.writes_longitude()) *lam = r.g.lam;
  *ierr = r.code;
}

PALVEK_API void GEOHA1(const int32_t* nr, const double* phi1, const double* lam1, const double* az12,
                       const double* s, double* phi2, double* lam2, double* az21, int32_t* ierr) {
  const gd::DirectSolution r = gd::GEOHA1(*nr, *phi1, *lam1, *az12, *s);
  // The foot point and back azimuth are written only for code 0. Any other code leaves them as the
  // host passed them.
  if (r.code == 0) {
    *phi2 = r.phi2;
    *lam2 = r.lam2;
    *az21 = r.az21;
  }
  *ierr = r.code;
}

PALVEK_API void GEOHA2(const int32_t* nr, const double* phi1, const double* lam1, const double* phi2,
                       const double* lam2, double* az12, double* az21, double* s, int32_t* ierr) {
  const gd::InverseSolution r = gd::GEOHA2(*nr, *phi1, *lam1, *phi2, *lam2);
  // As with the direct problem, the azimuths and distance are written only when the code is 0.
  if (r.code == 0) {
    *az12 = r.az12;
    *az21 = r.az21;
    *s = r.s;
  }
  *ierr = r.code;
}

}  // extern "C"
