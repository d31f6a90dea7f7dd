// Boundary polygon of support points and the point-in-polygon test.
#include "exports/host_arrays.h"
#include "palvek.h"
#include "scatter/boundary_polygon.h"

namespace sc = palvek::scatter;
using palvek::exports::host_array;
using palvek::exports::host_array_out;

extern "C" {

// The polygon is built from the n support points, and both polygon outputs are sized to n
// elements, so the host's YPOL and XPOL must hold n values; the count returned is stored in NPOL.
PALVEK_API void UMRPOL(const int32_t* n, const double* ymen, const double* xmen, int32_t* npol, double* ypol,
                       double* xpol) {
  *npol = sc::UMRPOL(host_array(ymen, *n), host_array(xmen, *n), host_array_out(ypol, *n), host_array_out(xpol, *n));
}

PALVEK_API void UMRPIP(const double* y, const double* x, const double* ypol, const double* xpol, const int32_t* npol,
                       int32_t* ilage, int32_t* ierr) {
  // Only the first NPOL vertices are read. ILAGE and IERR are both written on every call, whatever
  // the result.
  const sc::PointLocation r = sc::UMRPIP(*y, *x, host_array(ypol, *npol), host_array(xpol, *npol));
  *ilage = r.ilage;
  *ierr = r.ierr;
}

}  // extern "C"
