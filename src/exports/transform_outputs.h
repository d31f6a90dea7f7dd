#pragma once
// The binary interface of the transformation families' starts, solves and transformations with
// given parameters, which the 2D and the 3D family share.
#include <cstdint>

#include "exports/host_arrays.h"
#include "transform/transform_codes.h"

namespace palvek::exports {

// The host's parameter settings of a start. A restart reads none of them, not even their count,
// so the host may pass null for all four.
inline transform::Settings start_settings(int32_t ityp, const int32_t* np, const int32_t* kpi, const int32_t* kps,
                                          const double* wpk) {
  if (ityp == transform::kRestart) return {};
  return {host_array(kpi, *np), host_array(kps, *np), host_array(wpk, *np)};
}

// The mode of a transformation with parameters the host gives: an unknown mode is refused with
// kUnknownMode before the parameters are read, and nothing else is written. True when refused.
inline bool unknown_forward_mode(int32_t iart, int32_t* ierr) {
  if (transform::forward_mode(iart)) return false;
  *ierr = transform::kUnknownMode;
  return true;
}

// Writes the outputs of a solve that the outcome says were written.
template <class Solve>
void put_solve(const Solve& r, int32_t* kps, double* dpk, double* wpk, double* fpk, double* vtpv, double* s0,
               int32_t* fg, int32_t* ierr, int32_t* ising) {
  if (r.wrote_fg) *fg = r.fg;
  if (r.wrote_results) {
    put(kps, r.kps);
    put(dpk, r.dpk);
    put(wpk, r.wpk);
    put(fpk, r.fpk);
    *vtpv = r.vtpv;
    *s0 = r.s0;
  }
  if (r.wrote_ising) *ising = r.ising;
  *ierr = r.code;
}

}  // namespace palvek::exports
