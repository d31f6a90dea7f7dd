#pragma once
// Test support for the grid family: slot definition through BISPINI, node arrays in the host's
// layout, and the slot query and file scans called as a host calls them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "palvek.h"

namespace palvek_test {

// Values no grid routine computes: an output that still holds one was not written.
inline constexpr double kGridUnwritten = -777.25;
inline constexpr int32_t kGridUnwrittenInt = -777;

struct GridDef {
  double xmin, ymin, xmax, ymax, dx, dy;
  int32_t nx, ny;
  double nodata1 = 1.0E20, nodata2 = -9999.0;
};

// Defines slot model with BISPINI; returns IERR.
inline int32_t define_grid(int32_t model, const GridDef& d) {
  int32_t ierr = kGridUnwrittenInt;
  BISPINI(&model, &d.xmin, &d.ymin, &d.xmax, &d.ymax, &d.dx, &d.dy, &d.nx, &d.ny, &d.nodata1, &d.nodata2, &ierr);
  return ierr;
}

// A consistent grid of nx by ny nodes with spacings dx, dy from (xmin, ymin).
inline GridDef regular_grid(double xmin, double ymin, double dx, double dy, int32_t nx, int32_t ny) {
  return {xmin, ymin, xmin + (nx - 1) * dx, ymin + (ny - 1) * dy, dx, dy, nx, ny};
}

// A lattice axis of a file header that runs backwards (negative spacing) turned forwards: its
// extents swapped and its spacing made positive; an axis with another spacing stays as it is.
inline void turn_forwards(double& first, double& last, double& spacing) {
  if (spacing < 0) {
    std::swap(first, last);
    spacing = -spacing;
  }
}

// Node values f(X, Y) at the nodes of d, in the host's layout (columns fastest), as 32-bit reals.
template <class F>
std::vector<float> node_array(const GridDef& d, F f) {
  std::vector<float> a(static_cast<std::size_t>(d.nx) * static_cast<std::size_t>(d.ny));
  for (int32_t j = 0; j < d.ny; ++j)
    for (int32_t i = 0; i < d.nx; ++i)
      a[static_cast<std::size_t>(i + j * d.nx)] = static_cast<float>(f(d.xmin + i * d.dx, d.ymin + j * d.dy));
  return a;
}

// Result of a one- or two-component call; outputs start at kGridUnwritten.
struct Val1 {
  double val = kGridUnwritten;
  int32_t ierr = kGridUnwrittenInt;
};
struct Val2 {
  double val1 = kGridUnwritten, val2 = kGridUnwritten;
  int32_t ierr = kGridUnwrittenInt;
};

inline Val1 bilipun1(int32_t model, const std::vector<float>& hra, double x, double y) {
  Val1 r;
  BILIPUN1(&model, hra.data(), &x, &y, &r.val, &r.ierr);
  return r;
}
inline Val1 bisppun1(int32_t model, const std::vector<float>& hra, double x, double y) {
  Val1 r;
  BISPPUN1(&model, hra.data(), &x, &y, &r.val, &r.ierr);
  return r;
}
inline Val2 bilipun2(int32_t model, const std::vector<float>& hrv, const std::vector<float>& hrw, double x,
                     double y) {
  Val2 r;
  BILIPUN2(&model, hrv.data(), hrw.data(), &x, &y, &r.val1, &r.val2, &r.ierr);
  return r;
}
inline Val2 bisppun2(int32_t model, const std::vector<float>& hrv, const std::vector<float>& hrw, double x,
                     double y) {
  Val2 r;
  BISPPUN2(&model, hrv.data(), hrw.data(), &x, &y, &r.val1, &r.val2, &r.ierr);
  return r;
}

// BILIINV2: XOUT, YOUT in val1, val2.
inline Val2 biliinv2(int32_t model, const std::vector<float>& hrv, const std::vector<float>& hrw, double fak,
                     double eps, double x, double y) {
  Val2 r;
  BILIINV2(&model, hrv.data(), hrw.data(), &fak, &eps, &x, &y, &r.val1, &r.val2, &r.ierr);
  return r;
}

// The outputs of BISPPAR, preset to kGridUnwritten.
struct SlotPar {
  double xmin = kGridUnwritten, ymin = kGridUnwritten, xmax = kGridUnwritten, ymax = kGridUnwritten;
  double dx = kGridUnwritten, dy = kGridUnwritten;
  int32_t nx = kGridUnwrittenInt, ny = kGridUnwrittenInt, ierr = kGridUnwrittenInt;
};

inline SlotPar bisppar(int32_t model) {
  SlotPar p;
  BISPPAR(&model, &p.xmin, &p.ymin, &p.xmax, &p.ymax, &p.dx, &p.dy, &p.nx, &p.ny, &p.ierr);
  return p;
}

// The outputs of BISPANA1 and BISPANA2, preset to kGridUnwrittenInt.
struct TextGridScan {
  int32_t nanz = kGridUnwrittenInt, ierr = kGridUnwrittenInt, nzeil = kGridUnwrittenInt;
};

// Scans FILE for slot MODEL with BISPANA1 (VALUES 1, NODATA1) or BISPANA2 (VALUES 2, both).
inline TextGridScan text_grid_scan(int values, int32_t model, const std::string& file, int32_t lun, double nodata1,
                                   double nodata2) {
  TextGridScan s;
  const auto len = static_cast<palvek_len>(file.size());
  if (values == 1) {
    BISPANA1(&model, file.data(), len, &lun, &nodata1, &s.nanz, &s.ierr, &s.nzeil);
  } else {
    BISPANA2(&model, file.data(), len, &lun, &nodata1, &nodata2, &s.nanz, &s.ierr, &s.nzeil);
  }
  return s;
}

// The outputs of BINTBANA and BINTAANA, preset to kGridUnwritten; the system name texts are
// longer than a scan is told and start as '#', so that what it leaves alone shows.
struct Ntv2Scan {
  double slat = kGridUnwritten, wlon = kGridUnwritten, nlat = kGridUnwritten, elon = kGridUnwritten;
  double dlat = kGridUnwritten, dlon = kGridUnwritten;
  int32_t nanz = kGridUnwrittenInt;
  double majf = kGridUnwritten, minf = kGridUnwritten, majt = kGridUnwritten, mint = kGridUnwritten;
  char zebs[10], zebz[10];
  int32_t ierr = kGridUnwrittenInt, irec = kGridUnwrittenInt;
  Ntv2Scan() {
    std::memset(zebs, '#', sizeof zebs);
    std::memset(zebz, '#', sizeof zebz);
  }
};

// Scans FILE for slot MODEL with BINTBANA (BINARY) or BINTAANA; the system names get texts of
// 8 characters.
inline Ntv2Scan ntv2_scan(bool binary, int32_t model, const std::string& file, int32_t lun) {
  Ntv2Scan s;
  auto scan = binary ? BINTBANA : BINTAANA;
  scan(&model, file.data(), static_cast<palvek_len>(file.size()), &lun, &s.slat, &s.wlon, &s.nlat, &s.elon, &s.dlat,
       &s.dlon, &s.nanz, &s.majf, &s.minf, &s.majt, &s.mint, s.zebs, 8, s.zebz, 8, &s.ierr, &s.irec);
  return s;
}

// The outputs of the lattice scans BITCDANA and BILSKANA, preset to kGridUnwritten: DETAIL is
// the combined scan's IREC or the raster scan's IDET, IVTYP the raster scan's alone. The model
// name text is longer than a scan is told (ZMOD_LEN) and starts as '#'.
struct LatticeScan {
  double xmin = kGridUnwritten, ymin = kGridUnwritten, xmax = kGridUnwritten, ymax = kGridUnwritten;
  double dx = kGridUnwritten, dy = kGridUnwritten;
  int32_t nanz = kGridUnwrittenInt;
  char zmod[80];
  int32_t ivtyp = kGridUnwrittenInt, ierr = kGridUnwrittenInt, detail = kGridUnwrittenInt;
  LatticeScan() { std::memset(zmod, '#', sizeof zmod); }
};

// Scans a combined datum grid file for slot MODEL with BITCDANA (ZMOD_LEN at most 80).
inline LatticeScan combined_scan(int32_t model, const std::string& file, int32_t lun, palvek_len zmod_len = 64) {
  LatticeScan s;
  BITCDANA(&model, file.data(), static_cast<palvek_len>(file.size()), &lun, &s.xmin, &s.ymin, &s.xmax, &s.ymax,
           &s.dx, &s.dy, &s.nanz, s.zmod, zmod_len, &s.ierr, &s.detail);
  return s;
}

// Scans a binary raster grid file for slot MODEL with BILSKANA (ZMOD_LEN at most 80).
inline LatticeScan raster_scan(int32_t model, const std::string& file, int32_t lun, palvek_len zmod_len = 64) {
  LatticeScan s;
  BILSKANA(&model, file.data(), static_cast<palvek_len>(file.size()), &lun, &s.xmin, &s.ymin, &s.xmax, &s.ymax,
           &s.dx, &s.dy, &s.nanz, s.zmod, zmod_len, &s.ivtyp, &s.ierr, &s.detail);
  return s;
}

// 1.0E20 rounded once to a 32-bit real and widened back.
inline constexpr double kNoData1E20Single = 1.0000000200408773E20;

// Natural cubic spline through equally spaced values y (spacing h, first node at x0), at x: a
// second method beside the library's spline kernels.
inline double natural_spline(const std::vector<double>& y, double x0, double h, double x) {
  const std::size_t n = y.size();
  // Second derivatives M, M(0) = M(n-1) = 0: M(i-1) + 4 M(i) + M(i+1) = 6 (second difference)/h^2.
  std::vector<double> diag(n, 4.0), rhs(n, 0.0), m(n, 0.0);
  for (std::size_t i = 1; i + 1 < n; ++i) rhs[i] = 6.0 * (y[i + 1] - 2.0 * y[i] + y[i - 1]) / (h * h);
  for (std::size_t i = 2; i + 1 < n; ++i) {
    const double f = 1.0 / diag[i - 1];
    diag[i] -= f;
    rhs[i] -= f * rhs[i - 1];
  }
  for (std::size_t i = n - 2; i >= 1; --i) m[i] = (rhs[i] - m[i + 1]) / diag[i];
  std::size_t k = static_cast<std::size_t>((x - x0) / h);
  if (k > n - 2) k = n - 2;
  const double a = x0 + static_cast<double>(k) * h, t = (x - a) / h;
  // Value on segment k from the end values and the second derivatives.
  return (1 - t) * y[k] + t * y[k + 1] + h * h / 6.0 * (((1 - t) * (1 - t) - 1) * (1 - t) * m[k] + (t * t - 1) * t * m[k + 1]);
}

}  // namespace palvek_test
