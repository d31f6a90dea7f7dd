// Regular grids: slot definition, kernels, point queries and the inverse of a shift grid.
#include "grids/definition.h"
#include "palvek.h"

namespace gr = palvek::grids;

extern "C" {

PALVEK_API void BISPINI(const int32_t* model, const double* xmin, const double* ymin, const double* xmax,
                        const double* ymax, const double* dx, const double* dy, const int32_t* nx,
                        const int32_t* ny, const double* nodata1, const double* nodata2, int32_t* ierr) {
  const gr::GridGeometry g{*nx, *ny, *xmin, *ymin, *xmax, *ymax, *dx, *dy};
  *ierr = gr::BISPINI(*model, g, *nodata1, *nodata2);
}

PALVEK_API void BISPPAR(const int32_t* model, double* xmin, double* ymin, double* xmax, double* ymax, double* dx,
                        double* dy, int32_t* nx, int32_t* ny, int32_t* ierr) {
  const gr::SlotGeometry r = gr::BISPPAR(*model);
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

}  // extern "C"
