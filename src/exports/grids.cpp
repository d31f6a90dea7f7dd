// Regular grids: slot definition, kernels, point queries and the inverse of a shift grid.
#include <algorithm>
#include <cstddef>
#include <span>

#include "grids/definition.h"
#include "grids/kernels.h"
#include "grids/queries.h"
#include "grids/spline.h"
#include "palvek.h"

namespace gr = palvek::grids;

namespace {

// The host's n writable elements at p; none when n is 0 or less.
std::span<double> host_work(double* p, int64_t n) {
  // The count is signed 64-bit, so products such as nx * ny are formed without 32-bit overflow. A
  // count of 0 or less gives an empty span.
  return n > 0 ? std::span<double>(p, static_cast<std::size_t>(n)) : std::span<double>();
}
std::span<const double> host_values(const double* p, int64_t n) {
  return n > 0 ? std::span<const double>(p, static_cast<std::size_t>(n)) : std::span<const double>();
}

// Unlike the grid queries, the kernel wrappers write the value and flag on every call.
void put_kernel(const gr::KernelValue& r, double* val, int32_t* ierr) {
  *val = r.val;
  *ierr = r.flag;
}

void put_kernel(const gr::KernelValue2& r, double* val1, double* val2, int32_t* ierr) {
  *val1 = r.val1;
  *val2 = r.val2;
  *ierr = r.flag;
}

// VAL is written only when the result has a value. IERR always gets the code.
void put_query(const gr::GridValue& r, double* val, int32_t* ierr) {
  if (r.has_value) *val = r.val;
  *ierr = r.code;
}

void put_query(const gr::GridValue2& r, double* val1, double* val2, int32_t* ierr) {
  if (r.has_value) {
    *val1 = r.val1;
    *val2 = r.val2;
  }
  *ierr = r.code;
}

}  // namespace

extern "C" {

// The geometry takes the node counts first, then the limits and spacings. Both nodata values go
// alongside it.
PALVEK_API void BISPINI(const int32_t* model, const double* xmin, const double* ymin, const double* xmax,
                        const double* ymax, const double* dx, const double* dy, const int32_t* nx,
                        const int32_t* ny, const double* nodata1, const double* nodata2, int32_t* ierr) {
  const gr::GridGeometry g{*nx, *ny, *xmin, *ymin, *xmax, *ymax, *dx, *dy};
  *ierr = gr::BISPINI(*model, g, *nodata1, *nodata2);
}

PALVEK_API void BISPPAR(const int32_t* model, double* xmin, double* ymin, double* xmax, double* ymax, double* dx,
                        double* dy, int32_t* nx, int32_t* ny, int32_t* ierr) {
  const gr::SlotGeometry r = gr::BISPPAR(*model);
  // The eight geometry outputs are written only when the code is 0, so a failed lookup leaves them
  // unchanged.
  if (r.code == 0) {
    *xmin = r.g.xmin;
    *ymin = r.g.ymin;
    *xmax = r.g.xmax;
    *ymax = r.g.ymax;
    *dx = r.g.dx;
    *dy = r.g.dy;
    *nx = r.g.nx;
    *ny = r.g.ny;
  }
  *ierr = r.code;
}

// F is read as exactly four values. The fixed extent means the host must supply at least four,
// starting at F.
PALVEK_API void BILIINT1(const double* x0, const double* y0, const double* dx, const double* dy, const double* f,
                         const double* x, const double* y, double* val, int32_t* ierr) {
  put_kernel(gr::BILIINT1({*x0, *y0, *dx, *dy}, std::span<const double, 4>(f, 4), *x, *y), val, ierr);
}

PALVEK_API void BILIINT2(const double* x0, const double* y0, const double* dx, const double* dy, const double* f,
                         const double* g, const double* x, const double* y, double* val1, double* val2,
                         int32_t* ierr) {
  // Both components use the same cell origin and spacing, with four values each from F and G.
  put_kernel(gr::BILIINT2({*x0, *y0, *dx, *dy}, std::span<const double, 4>(f, 4), std::span<const double, 4>(g, 4),
                          *x, *y),
             val1, val2, ierr);
}

PALVEK_API void BIQUINT1(const double* x0, const double* y0, const double* dx, const double* dy, const double* f,
                         const double* x, const double* y, double* val, int32_t* ierr) {
  // The quadratic kernel reads nine values from F.
  put_kernel(gr::BIQUINT1({*x0, *y0, *dx, *dy}, std::span<const double, 9>(f, 9), *x, *y), val, ierr);
}

PALVEK_API void BIQUINT2(const double* x0, const double* y0, const double* dx, const double* dy, const double* f,
                         const double* g, const double* x, const double* y, double* val1, double* val2,
                         int32_t* ierr) {
  put_kernel(gr::BIQUINT2({*x0, *y0, *dx, *dy}, std::span<const double, 9>(f, 9), std::span<const double, 9>(g, 9),
                          *x, *y),
             val1, val2, ierr);
}

PALVEK_API void BIKUINT1(const double* x0, const double* y0, const double* dx, const double* dy, const double* f,
                         const double* x, const double* y, double* val, int32_t* ierr) {
  // The cubic kernel reads sixteen values per component.
  put_kernel(gr::BIKUINT1({*x0, *y0, *dx, *dy}, std::span<const double, 16>(f, 16), *x, *y), val, ierr);
}

PALVEK_API void BIKUINT2(const double* x0, const double* y0, const double* dx, const double* dy, const double* f,
                         const double* g, const double* x, const double* y, double* val1, double* val2,
                         int32_t* ierr) {
  put_kernel(gr::BIKUINT2({*x0, *y0, *dx, *dy}, std::span<const double, 16>(f, 16),
                          std::span<const double, 16>(g, 16), *x, *y),
             val1, val2, ierr);
}

PALVEK_API void BILIISO1(const double* f, const double* z, int32_t* n, int32_t* k4s, double* s4s) {
  // The four corner values and the level Z go in. N is written on every call.
  const gr::ContourCrossings r = gr::BILIISO1(std::span<const double, 4>(f, 4), *z);
  *n = r.n;
  // The result's count sets how many crossings are copied. K4S and S4S must each hold that many
  // elements.
  std::copy_n(r.edge.begin(), r.count, k4s);
  std::copy_n(r.fraction.begin(), r.count, s4s);
}

PALVEK_API void SPLKOE(const int32_t* n, const double* h, const double* yra, double* yrb, double* yrc, double* yrd) {
  // YRA is read-only, and YRB, YRC and YRD are writable. All four are sized to N, and all are
  // empty when N is 0 or less.
  gr::SPLKOE(*n, *h, host_values(yra, *n), host_work(yrb, *n), host_work(yrc, *n), host_work(yrd, *n));
}

PALVEK_API void SPLPUN(const int32_t* n, const double* h, const double* yra, const double* yrb, const double* yrc,
                       const double* yrd, const double* x0, const double* x, double* val, int32_t* ierr) {
  // The four coefficient arrays from the set-up are read back, each sized to N.
  put_kernel(gr::SPLPUN(*n, *h, host_values(yra, *n), host_values(yrb, *n), host_values(yrc, *n),
                        host_values(yrd, *n), *x0, *x),
             val, ierr);
}

PALVEK_API void BISPINT1(const double* x0, const double* y0, const double* dx, const double* dy, const int32_t* nx,
                         const int32_t* ny, const double* ura, double* uhy, double* uhx, double* yrb, double* yrc,
                         double* yrd, const double* x, const double* y, double* val, int32_t* ierr) {
  const int64_t cx = *nx, cy = *ny;
  // If either node count is 0 or less, no node values are read. For example, NX = 3 and NY = 5
  // give 15 nodes.
  const int64_t nodes = cx > 0 && cy > 0 ? cx * cy : 0;
  // The coefficient arrays are sized to the larger count. The example above gives 5 elements for
  // each of YRB, YRC and YRD.
  const int64_t coefficients = std::max(cx, cy);
  // UHY is sized by NX and UHX by NY. With the example above that is 3 and 5 elements.
  const gr::SplineWork w{host_work(uhy, cx), host_work(uhx, cy), host_work(yrb, coefficients),
                         host_work(yrc, coefficients), host_work(yrd, coefficients)};
  // Node values and work arrays are passed with the cell geometry, and the kernel result goes out
  // through the unconditional writer.
  put_kernel(gr::BISPINT1({*x0, *y0, *dx, *dy}, *nx, *ny, host_values(ura, nodes), w, *x, *y), val, ierr);
}

PALVEK_API void BILIPUN1(const int32_t* model, const float* hra, const double* x, const double* y, double* val,
                         int32_t* ierr) {
  // The host's float array is passed on as a raw pointer with no count. Its size is whatever the
  // model's slot expects.
  put_query(gr::BILIPUN1(*model, hra, *x, *y), val, ierr);
}

PALVEK_API void BILIPUN2(const int32_t* model, const float* hrv, const float* hrw, const double* x, const double* y,
                         double* val1, double* val2, int32_t* ierr) {
  // Both component arrays are passed as raw pointers, and the two values are written only when the
  // query has a value.
  put_query(gr::BILIPUN2(*model, hrv, hrw, *x, *y), val1, val2, ierr);
}

PALVEK_API void BISPPUN1(const int32_t* model, const float* hra, const double* x, const double* y, double* val,
                         int32_t* ierr) {
  put_query(gr::BISPPUN1(*model, hra, *x, *y), val, ierr);
}

PALVEK_API void BISPPUN2(const int32_t* model, const float* hrv, const float* hrw, const double* x, const double* y,
                         double* val1, double* val2, int32_t* ierr) {
  put_query(gr::BISPPUN2(*model, hrv, hrw, *x, *y), val1, val2, ierr);
}

PALVEK_API void BILIINV2(const int32_t* model, const float* hrv, const float* hrw, const double* fak,
                         const double* eps, const double* x, const double* y, double* xout, double* yout,
                         int32_t* ierr) {
  const gr::InversePoint r = gr::BILIINV2(*model, hrv, hrw, *fak, *eps, *x, *y);
  // XOUT and YOUT are written only when the inversion reports a point.
  if (r.has_point) {
    *xout = r.x;
    *yout = r.y;
  }
  *ierr = r.code;
}

}  // extern "C"
