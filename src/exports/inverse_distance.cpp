// Inverse-distance weighting.
#include "exports/host_arrays.h"
#include "palvek.h"
#include "scatter/inverse_distance.h"

namespace sc = palvek::scatter;
using palvek::exports::host_array;

extern "C" {

// Views the first N station coordinates and values as arrays of length N, then writes the single
// value interpolated at (Y, X) with exponent PEXP into U. U is overwritten on every call; there is
// no status output.
PALVEK_API void INTSN1(const int32_t* n, const double* yst, const double* xst, const double* ust, const double* pexp,
                       const double* y, const double* x, double* u) {
  *u = sc::INTSN1(host_array(yst, *n), host_array(xst, *n), host_array(ust, *n), *pexp, *y, *x);
}

// Two-component form: both components share one set of station coordinates and one exponent.
PALVEK_API void INTSN2(const int32_t* n, const double* yst, const double* xst, const double* vst, const double* wst,
                       const double* pexp, const double* y, const double* x, double* v, double* w) {
  // The pair is unpacked with V from r.v and W from r.w. Both outputs are written unconditionally.
  const sc::TwoValues r = sc::INTSN2(host_array(yst, *n), host_array(xst, *n), host_array(vst, *n),
                                     host_array(wst, *n), *pexp, *y, *x);
  *v = r.v;
  *w = r.w;
}

}  // extern "C"
