// Boundary polygon of support points and the point-in-polygon test.
#include <cstddef>
#include <span>

#include "exports/host_arrays.h"
#include "palvek.h"
#include "scatter/boundary_polygon.h"

namespace sc = palvek::scatter;
using palvek::exports::host_array;

namespace {

// The host's polygon array of n elements, written by the ring construction.
std::span<double> polygon_array(double* p, int32_t n) {
  return n > 0 ? std::span<double>(p, static_cast<std::size_t>(n)) : std::span<double>();
}

}  // namespace

extern "C" {

PALVEK_API void UMRPOL(const int32_t* n, const double* ymen, const double* xmen, int32_t* npol, double* ypol,
                       double* xpol) {
  *npol = sc::UMRPOL(host_array(ymen, *n), host_array(xmen, *n), polygon_array(ypol, *n), polygon_array(xpol, *n));
}

PALVEK_API void UMRPIP(const double* y, const double* x, const double* ypol, const double* xpol, const int32_t* npol,
                       int32_t* ilage, int32_t* ierr) {
  const sc::PointLocation r = sc::UMRPIP(*y, *x, host_array(ypol, *npol), host_array(xpol, *npol));
  *ilage = r.ilage;
  *ierr = r.ierr;
}

}  // extern "C"
