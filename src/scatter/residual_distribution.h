#pragma once
// Residual distribution: points transformed from one transverse Mercator system into another
// with the solved plane transformation, each corrected by the residuals that the
// transformation left at the identical points, interpolated at the point.
//
// The host defines the input, working and output systems, solves the plane transformation from
// the identical points (working frame to output system) and computes at every identical point
// the correction, target minus transformed source. RKLINI stores the systems, zones and options
// and sets up the interpolation of the corrections over the identical points in the working
// frame: the two-component set-up of scatter/interpolation.h, shared with every other user of
// that record. Per point, RKLPUN
//   1. re-projects the point into zone IZON1 of the working system, if asked (IGK 1),
//   2. transforms it with the solved plane transformation,
//   3. adds the correction interpolated at its working-frame position (before the
//      transformation) and counts it in NOUT when that lies outside the support area,
//   4. converts the result into the output zone of the output system: the zone IZON2 (IMER 1)
//      or the zone that contains the point,
// and counts failed conversions in NERR. The three systems and the solved transformation are
// read afresh at every point.
//
// A point's IERR is the interpolation status (0 inside, 1 outside the support area) plus 2
// when a conversion failed; a failed point gets no output.
#include <cstdint>

#include "scatter/interpolation.h"

namespace palvek::scatter {

// Failed conversion, added to the interpolation status.
inline constexpr int32_t kConversionFailed = 2;

// RKLCOM, zero at load: no re-projection, output into the zone that contains the point.
struct ResidualOptions {
  int32_t ISYS1;  // system of the input points (IGK 1)
  int32_t ISYS2;  // system of the output points
  int32_t ISYS3;  // system of the working frame
  int32_t IGK;    // 1: re-project the input points into zone IZON1 of ISYS3
  int32_t IZON1;  // stored only with IGK 1
  int32_t IMER;   // 1: output into zone IZON2, 0: into the zone that contains the point
  int32_t IZON2;  // stored only with IMER 1
  int32_t NOUT;   // points outside the support area since the last reset
  int32_t NERR;   // points whose conversion failed since the last reset
};

namespace detail {
extern ResidualOptions RKLCOM;  // zero at load
}  // namespace detail

// The systems, zones and options a set-up stores, as the host passes them.
struct ResidualSystems {
  int32_t igk, isys1, isys3, izon1, imer, isys2, izon2;
};

// RKLINI: stores the options, resets the counters, then sets up the interpolation of the
// corrections (VST, WST in a.values) with INTPIN2, whatever it reports.
Setup RKLINI(const ResidualSystems& sys, int32_t imeth, double pexp, int32_t iflag, const SetupArrays<2>& a);

// RKLINIR: the same without the multiquadric method, through INTPIN2R; a 2 in the host's
// imeth becomes 0.
Setup RKLINIR(const ResidualSystems& sys, int32_t& imeth, double pexp, int32_t iflag, const SetupArrays<2>& a);

// One point: IERR, and the output coordinates when `written` (IERR 0 or 1).
struct ResidualPoint {
  int32_t ierr = 0;
  bool written = false;
  double yout = 0, xout = 0;
};

// RKLPUN: the point (y, x), a full easting of ISYS1 with IGK 1, else working-frame coordinates.
ResidualPoint RKLPUN(double y, double x);
// RKLPUNR: RKLPUN with the interpolation evaluated without the multiquadric method.
ResidualPoint RKLPUNR(double y, double x);

// RKLEXP: both counters, which it then sets to 0.
struct ResidualCounters {
  int32_t nout, nerr;
};
ResidualCounters RKLEXP();

}  // namespace palvek::scatter
