// Text grid files of both forms, written to a temporary file, scanned and read.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "conformance.h"
#include "palvek.h"

namespace {

// Writes content to a new temporary file; returns its name ("" when it cannot be made).
std::string temporary_file(const std::string& content) {
  char name[] = "/tmp/palvek_conformance_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return "";
  const bool ok = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  close(fd);
  return ok ? name : "";
}

void load(const conformance::Out& out, int values, const std::string& content) {
  const std::string path = temporary_file(content);
  const int32_t model = 6, lun = 44;
  const double nodata1 = -9999.0, nodata2 = 1.0e20;
  int32_t nanz = -1, ierr = -1, nzeil = -1;
  if (values == 1) {
    BISPANA1(&model, path.data(), static_cast<palvek_len>(path.size()), &lun, &nodata1, &nanz, &ierr, &nzeil);
  } else {
    BISPANA2(&model, path.data(), static_cast<palvek_len>(path.size()), &lun, &nodata1, &nodata2, &nanz, &ierr,
             &nzeil);
  }
  out.integer("scan ierr", ierr);
  out.integer("scan nzeil", nzeil);
  out.integer("nanz", nanz);
  const int32_t nmax = 16;
  float v[nmax], w[nmax];
  for (int k = 0; k < nmax; ++k) v[k] = w[k] = -1.0f;
  int32_t nval = -1;
  if (values == 1) {
    BISPLES1(&model, &nmax, v, &nval, &ierr, &nzeil);
  } else {
    BISPLES2(&model, &nmax, v, w, &nval, &ierr, &nzeil);
  }
  out.integer("read ierr", ierr);
  out.integer("read nzeil", nzeil);
  out.integer("nval", nval);
  for (int k = 0; k < nmax; ++k) {
    out.real("v", v[k]);
    if (values == 2) out.real("w", w[k]);
  }
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0, dx = 0, dy = 0;
  int32_t nx = 0, ny = 0;
  BISPPAR(&model, &xmin, &ymin, &xmax, &ymax, &dx, &dy, &nx, &ny, &ierr);
  out.integer("BISPPAR ierr", ierr);
  out.real("xmin", xmin);
  out.real("ymin", ymin);
  out.real("xmax", xmax);
  out.real("ymax", ymax);
  out.real("dx", dx);
  out.real("dy", dy);
  out.integer("nx", nx);
  out.integer("ny", ny);
  std::remove(path.c_str());
}

}  // namespace

// A 4 by 3 grid whose spacing along X comes from a point off the nodes (20/3 gives 3 cells of
// 20/3), values in several notations, a node missing, one named twice.
CONFORMANCE_CASE(text_grid_one_value) {
  load(out, 1,
       "* heights\n"
       "0 100 1.25\n6.1 100 2.5E0\n13.4 100 375D-2\n20 100 5\n"
       "0 110.5 -1\n6.7 110.5 -2\n13.3 110.5 -3\n20 110.5 -4\n"
       "KOMMENTAR row 3\n"
       "0 121 .1\n6.6667 121 .2\n13.3333 121 0.3\n13.3333 121 0.35\r\n");
}

CONFORMANCE_CASE(text_grid_two_values) {
  load(out, 2,
       "# shifts in seconds\r\n"
       "-2.5 47.25 0.123456789 -1.5\r\n-2.25 47.25 0.2 1e20\r\n-2 47.25 3.4e38 -4e38\r\n"
       "-2.5 47.5 0.1 0.2\r\n-2 47.5 -9999 -0.3\r\n");
}

CONFORMANCE_CASE(text_grid_bad_line) {
  load(out, 1, "0 0 1\n10 10 2\n10 0 3 4\n");
}
