// Regular grids: slot definition, cell and spline kernels, point queries and the inverse.
#include <cmath>
#include <cstdint>
#include <vector>

#include "conformance.h"
#include "palvek.h"

namespace {

// Slot number used both to define the grid and for every query against it.
constexpr int32_t kSlot = 4;

// A 12 by 10 grid in degrees with a smooth two-component field in seconds of arc, one node
// of each component missing; defined in kSlot.
struct Grid {
  // Grid origin, spacing and node counts as given to BISPINI.
  double xmin = 6.0, ymin = 47.5, dx = 1.0 / 12, dy = 1.0 / 20;
  int32_t nx = 12, ny = 10;
  std::vector<float> hrv, hrw;
  Grid() {
    // xmax = 6 + 11/12 ≈ 6.9167 and ymax = 47.5 + 9/20 = 47.95. nd1 and nd2 are the two no-data
    // markers passed to BISPINI.
    const double xmax = xmin + (nx - 1) * dx, ymax = ymin + (ny - 1) * dy, nd1 = 1.0E20, nd2 = -99.9;
    int32_t ierr = 0;
    BISPINI(&kSlot, &xmin, &ymin, &xmax, &ymax, &dx, &dy, &nx, &ny, &nd1, &nd2, &ierr);
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) {
        // Values are pushed row by row with i fastest, so node (i, j) sits at index i + 12·j.
        hrv.push_back(static_cast<float>(1.25 + 0.37 * i - 0.11 * j + 0.013 * i * j - 0.004 * i * i));
        hrw.push_back(static_cast<float>(-0.8 + 0.05 * j * j - 0.21 * i + 0.002 * i * i * j));
      }
    // Index 2 + 8·12 = 98 is i = 2, j = 8, which is node (3, 9) counted from one. The float marker
    // equals the no-data value given above.
    hrv[2 + 8 * 12] = static_cast<float>(1.0E20);  // node (3, 9)
    hrw[10 + 1 * 12] = static_cast<float>(-99.9);  // node (11, 2)
  }
};

// The lower-left corner and the exact upper-right corner, interior points, one point west of xmin
// (5.99) and one north of ymax (6.3, 48.0).
const std::vector<std::pair<double, double>> kPoints = {
    {6.0, 47.5},         {6.9166666666666667, 47.95}, {6.43, 47.71}, {6.2, 47.9},  {6.7, 47.6},
    {6.5123, 47.777},    {6.21, 47.92},               {6.85, 47.56}, {5.99, 47.7}, {6.3, 48.0},
    {6.61, 47.73},       {6.18, 47.52}};

}  // namespace

CONFORMANCE_CASE(grids_slot) {
  const Grid g;
  // Only kSlot is defined by this case. The other numbers show what BISPPAR reports for them.
  for (int32_t model : {0, kSlot, 11, 10}) {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0, dx = 0, dy = 0;
    int32_t nx = 0, ny = 0, ierr = -1;
    BISPPAR(&model, &xmin, &ymin, &xmax, &ymax, &dx, &dy, &nx, &ny, &ierr);
    out.integer("ierr", ierr);
    out.real("xmax", xmax);
    out.real("ymax", ymax);
    out.real("dx", dx);
    out.integer("nx", nx);
  }
}

CONFORMANCE_CASE(grids_kernels) {
  std::vector<double> f, g;
  // Sixteen samples of each field, passed whole to every kernel.
  for (int e = 0; e < 16; ++e) {
    f.push_back(std::sin(0.7 * e) * 3 + e * 0.1);
    g.push_back(std::cos(0.3 * e) - e * 0.05);
  }
  const double x0 = 3500123.4, y0 = 5710987.6, dx = 250.0, dy = 125.0;
  // (s, t) are positions in cell units. For example s = 0.3 gives x = 3500123.4 + 0.3·250 =
  // 3500198.4. Negative and large fractions probe points off the central cell.
  for (const auto& [s, t] : std::vector<std::pair<double, double>>{{0.3, 0.7}, {1.0, 1.0}, {-0.2, 2.9}, {2.5, 0.1}}) {
    const double x = x0 + s * dx, y = y0 + t * dy;
    double v = 0, v1 = 0, v2 = 0;
    int32_t ierr = -1;
    BILIINT1(&x0, &y0, &dx, &dy, f.data(), &x, &y, &v, &ierr);
    out.real("biliint1", v);
    out.integer("ierr", ierr);
    BILIINT2(&x0, &y0, &dx, &dy, f.data(), g.data(), &x, &y, &v1, &v2, &ierr);
    out.real("biliint2", v1);
    out.real("biliint2", v2);
    BIQUINT1(&x0, &y0, &dx, &dy, f.data(), &x, &y, &v, &ierr);
    out.real("biquint1", v);
    out.integer("ierr", ierr);
    BIQUINT2(&x0, &y0, &dx, &dy, f.data(), g.data(), &x, &y, &v1, &v2, &ierr);
    out.real("biquint2", v1);
    out.real("biquint2", v2);
    BIKUINT1(&x0, &y0, &dx, &dy, f.data(), &x, &y, &v, &ierr);
    out.real("bikuint1", v);
    out.integer("ierr", ierr);
    BIKUINT2(&x0, &y0, &dx, &dy, f.data(), g.data(), &x, &y, &v1, &v2, &ierr);
    out.real("bikuint2", v1);
    out.real("bikuint2", v2);
  }
  // f[1] equals a sample exactly, so one level passes through a node.
  for (const double z : {0.5, 1.3, -2.0, f[1]}) {
    int32_t n = -1, k4s[4] = {0, 0, 0, 0};
    double s4s[4] = {0, 0, 0, 0};
    BILIISO1(f.data(), &z, &n, k4s, s4s);
    out.integer("n", n);
    for (int c = 0; c < 4; ++c) {
      out.integer("k4s", k4s[c]);
      out.real("s4s", s4s[c]);
    }
  }
}

CONFORMANCE_CASE(grids_spline) {
  // Seven values spaced 0.37 apart from x0 = -1.1, so the last node is at -1.1 + 6·0.37 = 1.12.
  const std::vector<double> yra = {0.3, 1.7, -0.4, 2.2, 2.9, 0.1, -1.3};
  const int32_t n = 7;
  const double h = 0.37, x0 = -1.1;
  double b[7], c[7], d[7];
  SPLKOE(&n, &h, yra.data(), b, c, d);
  for (int i = 0; i < 7; ++i) {
    out.real("yrb", b[i]);
    out.real("yrc", c[i]);
    out.real("yrd", d[i]);
  }
  // Queries before the first node, on the first and last nodes, between nodes, and past the end.
  for (const double x : {-1.3, -1.1, -0.5, 0.4, 1.12, 2.0}) {
    double v = 0;
    int32_t ierr = -1;
    SPLPUN(&n, &h, yra.data(), b, c, d, &x0, &x, &v, &ierr);
    out.real("splpun", v);
    out.integer("ierr", ierr);
  }
  std::vector<double> ura;
  // 30 values fill the 6 by 5 grid.
  for (int e = 0; e < 30; ++e) ura.push_back(std::sin(0.9 * e) + 0.01 * e * e);
  const int32_t nx = 6, ny = 5;
  const double bx = 8.25, by = 49.5, dx = 1.0 / 12, dy = 1.0 / 24;
  for (const auto& [s, t] : std::vector<std::pair<double, double>>{{2.5, 2.2}, {0.0, 0.0}, {5.0, 4.0}, {-0.3, 1.7}}) {
    const double x = bx + s * dx, y = by + t * dy;
    // Work arrays sized by the counts: uhy and the w arrays by nx = 6, uhx by ny = 5.
    double uhy[6], uhx[5], wb[6], wc[6], wd[6], v = 0;
    int32_t ierr = -1;
    BISPINT1(&bx, &by, &dx, &dy, &nx, &ny, ura.data(), uhy, uhx, wb, wc, wd, &x, &y, &v, &ierr);
    out.real("bispint1", v);
    out.integer("ierr", ierr);
  }
}

CONFORMANCE_CASE(grids_queries) {
  const Grid g;
  for (const auto& [x, y] : kPoints) {
    double v = 0, v1 = 0, v2 = 0;
    int32_t ierr = -1;
    BILIPUN1(&kSlot, g.hrv.data(), &x, &y, &v, &ierr);
    out.real("bilipun1", v);
    out.integer("ierr", ierr);
    BILIPUN2(&kSlot, g.hrv.data(), g.hrw.data(), &x, &y, &v1, &v2, &ierr);
    out.real("bilipun2", v1);
    out.real("bilipun2", v2);
    out.integer("ierr", ierr);
    // Outputs are reset, so a spline call that writes nothing cannot show the bilinear values.
    v = v1 = v2 = 0;
    BISPPUN1(&kSlot, g.hrv.data(), &x, &y, &v, &ierr);
    out.real("bisppun1", v);
    out.integer("ierr", ierr);
    BISPPUN2(&kSlot, g.hrv.data(), g.hrw.data(), &x, &y, &v1, &v2, &ierr);
    out.real("bisppun2", v1);
    out.real("bisppun2", v2);
    out.integer("ierr", ierr);
  }
}

CONFORMANCE_CASE(grids_inverse) {
  const Grid g;
  // fak values include zero and one.
  for (const double fak : {1.0 / 3600, 0.05, 0.0, 1.0}) {
    for (const auto& [x, y] : kPoints) {
      const double eps = 1e-12;
      double xout = 0, yout = 0;
      int32_t ierr = -1;
      BILIINV2(&kSlot, g.hrv.data(), g.hrw.data(), &fak, &eps, &x, &y, &xout, &yout, &ierr);
      out.real("xout", xout);
      out.real("yout", yout);
      out.integer("ierr", ierr);
    }
  }
}
