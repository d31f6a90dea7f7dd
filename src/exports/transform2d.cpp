// Plane transformation: adjustment, analysis and application.
#include <algorithm>

#include "exports/host_arrays.h"
#include "exports/transform_outputs.h"
#include "palvek.h"
#include "transform/transform2d.h"

namespace tf = palvek::transform;
using palvek::exports::host_array;
using palvek::exports::put;

extern "C" {

// The start settings are built from ITYP and the raw pointers, so which of NP, KPI, KPS and WPK
// are read depends on ITYP.
PALVEK_API void TR2INI(const int32_t* ityp, const int32_t* np, const int32_t* kpi, const int32_t* kps,
                       const double* wpk, int32_t* ierr) {
  *ierr = tf::TR2INI(*ityp, palvek::exports::start_settings(*ityp, np, kpi, kps, wpk));
}

// Passes one pair of coordinates, with PX and PY, straight through. Only the status comes back.
PALVEK_API void TR2AVA(const double* x1, const double* y1, const double* x2, const double* y2, const double* px,
                       const double* py, int32_t* ierr) {
  *ierr = tf::TR2AVA(*x1, *y1, *x2, *y2, *px, *py);
}

PALVEK_API void TR2LOE(int32_t* kps, double* dpk, double* wpk, double* fpk, double* wpz, double* vtpv, double* s0,
                       int32_t* fg, int32_t* ierr, int32_t* ising) {
  // Takes no input. WPZ is written only when the solve reports the inverse as written.
  const tf::Solve2d r = tf::TR2LOE();
  if (r.wrote_inverse) put(wpz, r.wpz);
  // put_solve handles every other output, including IERR and ISING.
  palvek::exports::put_solve(r, kps, dpk, wpk, fpk, vtpv, s0, fg, ierr, ising);
}

PALVEK_API void TR2EDU(const double* x, const double* y, double* dx, double* dy, int32_t* ierr) {
  // DX and DY are written only on code 0.
  const tf::Shift2d r = tf::TR2EDU(*x, *y);
  if (r.code == 0) {
    *dx = r.dx;
    *dy = r.dy;
  }
  *ierr = r.code;
}

PALVEK_API void TR2NAE(const double* x1, const double* y1, const double* x2, const double* y2, double* par,
                       int32_t* ierr) {
  // Each coordinate array is viewed with a fixed extent of 2, so each must hold at least two
  // values.
  const tf::StartValues2d r = tf::TR2NAE(std::span<const double, 2>(x1, 2), std::span<const double, 2>(y1, 2),
                                         std::span<const double, 2>(x2, 2), std::span<const double, 2>(y2, 2));
  // PAR is written only on code 0.
  if (r.code == 0) put(par, r.par);
  *ierr = r.code;
}

PALVEK_API void TR2PAR(const int32_t* ityp, const int32_t* np, const double* xss, const double* yss,
                       const double* xsz, const double* ysz, const double* p, const int32_t* ikrit,
                       const double* tol, int32_t* kps, double* wpk, double* fpk, double* vtpv, double* s0,
                       int32_t* fg, int32_t* ierr) {
  // Each of the four coordinate arrays is viewed with NP entries.
  const tf::Iteration2d r = tf::TR2PAR(*ityp, host_array(xss, *np), host_array(yss, *np), host_array(xsz, *np),
                                       host_array(ysz, *np), *p, *ikrit, *tol);
  // FG has its own flag, so it can be written when the other results are not.
  if (r.wrote_fg) *fg = r.fg;
  // KPS, WPK, FPK, VTPV and S0 are written together under one flag. IERR is always written.
  if (r.wrote_results) {
    put(kps, r.kps);
    put(wpk, r.wpk);
    put(fpk, r.fpk);
    *vtpv = r.vtpv;
    *s0 = r.s0;
  }
  *ierr = r.code;
}

PALVEK_API void TR2ANA(const double* x1, const double* y1, const double* x2, const double* y2, const double* px,
                       const double* py, double* vx, double* vy, double* rx, double* ry, double* nvx, double* nvy,
                       double* gx, double* gy, int32_t* ierr) {
  const tf::Analysis2d r = tf::TR2ANA(*x1, *y1, *x2, *y2, *px, *py);
  // The outputs are also written when the code is kWeightTooSmall, so the values still reach the
  // host with that code.
  if (r.code == 0 || r.code == tf::kWeightTooSmall) {
    *vx = r.vx;
    *vy = r.vy;
    *rx = r.rx;
    *ry = r.ry;
    *nvx = r.nvx;
    *nvy = r.nvy;
    *gx = r.gx;
    *gy = r.gy;
  }
  *ierr = r.code;
}

PALVEK_API void TR2UMP(const int32_t* iart, const double* x, const double* y, double* xt, double* yt,
                       int32_t* ierr) {
  // XT and YT are written only on code 0.
  const tf::Point2d r = tf::TR2UMP(*iart, *x, *y);
  if (r.code == 0) {
    *xt = r.x;
    *yt = r.y;
  }
  *ierr = r.code;
}

PALVEK_API void TRFUMP(const int32_t* iart, const double* par, const double* x, const double* y, double* xt,
                       double* yt, int32_t* ierr) {
  // An unknown mode returns at once. The check receives IERR and no other output is touched.
  if (palvek::exports::unknown_forward_mode(*iart, ierr)) return;
  tf::Params2d p;
  // Copies kParams2d values from PAR into the fixed array, so PAR must hold at least that many.
  std::copy(par, par + tf::kParams2d, p.begin());
  // Passes the copied parameters and the point straight through. XT and YT are written only on
  // code 0.
  const tf::Point2d r = tf::TRFUMP(*iart, p, *x, *y);
  if (r.code == 0) {
    *xt = r.x;
    *yt = r.y;
  }
  *ierr = r.code;
}

}  // extern "C"
