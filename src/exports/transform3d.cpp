// Spatial similarity: adjustment, analysis and application.
#include <algorithm>

#include "exports/host_arrays.h"
#include "exports/transform_outputs.h"
#include "palvek.h"
#include "transform/transform3d.h"

namespace tf = palvek::transform;
using palvek::exports::put;

namespace {

// Copies exactly tf::kParams3d values from the host array, so par must hold at least that many
// doubles.
tf::Params3d params(const double* par) {
  tf::Params3d p;
  std::copy(par, par + tf::kParams3d, p.begin());
  return p;
}

// The coordinates are written only on code 0, so after a failure the host's three outputs keep
// whatever they held before; the error code is written in every case.
void put_point(const tf::Point3d& r, double* xt, double* yt, double* zt, int32_t* ierr) {
  if (r.code == 0) {
    *xt = r.p.x;
    *yt = r.p.y;
    *zt = r.p.z;
  }
  *ierr = r.code;
}

}  // namespace

extern "C" {

// start_settings reads np, kpi, kps and wpk only when ityp is not a restart, so a restart may pass
// null for all four.
PALVEK_API void TR3INI(const int32_t* ityp, const int32_t* np, const int32_t* kpi, const int32_t* kps,
                       const double* wpk, int32_t* ierr) {
  *ierr = tf::TR3INI(*ityp, palvek::exports::start_settings(*ityp, np, kpi, kps, wpk));
}

PALVEK_API void TR3AVA(const double* x1, const double* y1, const double* z1, const double* x2, const double* y2,
                       const double* z2, const double* px, const double* py, const double* pz, int32_t* ierr) {
  *ierr = tf::TR3AVA({*x1, *y1, *z1}, {*x2, *y2, *z2}, *px, *py, *pz);
}

PALVEK_API void TR3LOE(int32_t* kps, double* dpk, double* wpk, double* fpk, double* vtpv, double* s0, int32_t* fg,
                       int32_t* ierr, int32_t* ising) {
  // put_solve writes fg, the solve results and ising each only when the outcome's matching flag is
  // set; ierr is always written.
  palvek::exports::put_solve(tf::TR3LOE(), kps, dpk, wpk, fpk, vtpv, s0, fg, ierr, ising);
}

PALVEK_API void TR3FGK(const double* x1, const double* y1, const double* z1, const double* x2, const double* y2,
                       const double* z2, double* w, int32_t* nu, int32_t* kkf, double* fki) {
  // The row is written back in parts: w as a whole, and then only the used part of kkf and fki.
  const tf::Rows3d r = tf::TR3FGK({*x1, *y1, *z1}, {*x2, *y2, *z2});
  put(w, r.w);
  *nu = r.nu;
  // Only the columns of the unknowns are written.
  const std::size_t n = static_cast<std::size_t>(r.nu);
  // kkf gets nu entries and fki three per unknown, so for nu = 4 the host receives 4 and 12
  // values; the host arrays must hold at least that many.
  std::copy(r.kkf.begin(), r.kkf.begin() + static_cast<std::ptrdiff_t>(n), kkf);
  std::copy(r.fki.begin(), r.fki.begin() + static_cast<std::ptrdiff_t>(3 * n), fki);
}

PALVEK_API void TR3NAE(const double* x1, const double* y1, const double* z1, const double* x2, const double* y2,
                       const double* z2, double* par, int32_t* ierr) {
  using Three = std::span<const double, 3>;
  // Each host array is viewed as exactly three values, so all six must hold three doubles each.
  const tf::StartValues3d r =
      tf::TR3NAE(Three(x1, 3), Three(y1, 3), Three(z1, 3), Three(x2, 3), Three(y2, 3), Three(z2, 3));
  if (r.code == 0) put(par, r.par);
  // On failure the parameters are left as they were, except the scale entry when the solver
  // reports it written; kScale3 counts from 1, hence the index kScale3 - 1.
  if (r.code != 0 && r.wrote_scale) par[tf::kScale3 - 1] = r.par[tf::kScale3 - 1];
  *ierr = r.code;
}

PALVEK_API void TR3ANA(const double* x1, const double* y1, const double* z1, const double* x2, const double* y2,
                       const double* z2, const double* px, const double* py, const double* pz, double* vx,
                       double* vy, double* vz, double* rx, double* ry, double* rz, double* nvx, double* nvy,
                       double* nvz, double* gx, double* gy, double* gz, int32_t* ierr) {
  const tf::Analysis3d r = tf::TR3ANA({*x1, *y1, *z1}, {*x2, *y2, *z2}, *px, *py, *pz);
  // The residuals and the other vectors are written on success and also on kWeightTooSmall; every
  // other code leaves them unchanged.
  if (r.code == 0 || r.code == tf::kWeightTooSmall) {
    *vx = r.v.x;
    *vy = r.v.y;
    *vz = r.v.z;
    *rx = r.r.x;
    *ry = r.r.y;
    *rz = r.r.z;
    *nvx = r.nv.x;
    *nvy = r.nv.y;
    *nvz = r.nv.z;
    *gx = r.g.x;
    *gy = r.g.y;
    *gz = r.g.z;
  }
  *ierr = r.code;
}

PALVEK_API void TR3EDU(const double* x, const double* y, const double* z, double* dx, double* dy, double* dz,
                       int32_t* ierr) {
  put_point(tf::TR3EDU({*x, *y, *z}), dx, dy, dz, ierr);
}

PALVEK_API void TR3UMP(const int32_t* iart, const double* x, const double* y, const double* z, double* xt,
                       double* yt, double* zt, int32_t* ierr) {
  put_point(tf::TR3UMP(*iart, {*x, *y, *z}), xt, yt, zt, ierr);
}

PALVEK_API void TRRUMP(const int32_t* iart, const double* par, const double* x, const double* y, const double* z,
                       double* xt, double* yt, double* zt, int32_t* ierr) {
  // An unknown mode is refused before par is read, and xt, yt and zt are left unchanged.
  if (palvek::exports::unknown_forward_mode(*iart, ierr)) return;
  put_point(tf::TRRUMP(*iart, params(par), {*x, *y, *z}), xt, yt, zt, ierr);
}

PALVEK_API void TRRUMPAPR(const int32_t* iart, const double* par, const double* x, const double* y, const double* z,
                          double* xt, double* yt, double* zt, int32_t* ierr) {
  // Same check as TRRUMP: an unknown mode returns before par is read.
  if (palvek::exports::unknown_forward_mode(*iart, ierr)) return;
  put_point(tf::TRRUMPAPR(*iart, params(par), {*x, *y, *z}), xt, yt, zt, ierr);
}

PALVEK_API void TR3HOR(const double* x, const double* y, const double* z, const double* dx, const double* dy,
                       const double* dz, double* de, double* dn, double* du) {
  // No error code is returned; the result's x, y and z components go to de, dn and du in that
  // order.
  const tf::Vec3 r = tf::TR3HOR({*x, *y, *z}, {*dx, *dy, *dz});
  *de = r.x;
  *dn = r.y;
  *du = r.z;
}

}  // extern "C"
