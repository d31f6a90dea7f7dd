// Cassini-Soldner systems, the projection and Soldner coordinate texts.
#include <cstring>

#include "conformance.h"
#include "palvek.h"

namespace {

// Defines system slot nr with code iprk, the given ellipsoid axes, origin, false easting and
// northing, and coordinate bounds. It then prints both the define result and ISTSYSPRK's answer
// for the slot.
void define(int32_t nr, int32_t iprk, const conformance::Out& out) {
  const int32_t iell = -1;
  const double a = 6378137, b = 6356752.314, phi0 = 50.5, lam0 = 7.25, fe = 1000, fn = -2000;
  const double ymin = -200000, ymax = 200000, xmin = -300000, xmax = 300000;
  int32_t ierr = -1;
  DEFSYSPRK(&nr, &iprk, &iell, &a, &b, &phi0, &lam0, &fe, &fn, &ymin, &ymax, &xmin, &xmax, &ierr);
  out.integer("DEFSYSPRK", ierr);
  out.integer("ISTSYSPRK", ISTSYSPRK(&nr));
}

// Forward and back again, printing both results.
void forward_and_back(int32_t nr, double phi, double lam, const conformance::Out& out) {
  double y = 0, x = 0, p = 0, l = 0;
  int32_t ierr = -1;
  // The inverse takes the forward result as input, so a round trip that does not close shows as
  // phi and lam differing from the inputs.
  GEGPRK(&nr, &phi, &lam, &y, &x, &ierr);
  out.integer("GEGPRK", ierr);
  out.real("y", y);
  out.real("x", x);
  PRKGEG(&nr, &y, &x, &p, &l, &ierr);
  out.integer("PRKGEG", ierr);
  out.real("phi", p);
  out.real("lam", l);
}

}  // namespace

CONFORMANCE_CASE(cassini_builtin_systems) {
  // Every code is defined into slot 1, each replacing the one before.
  for (int32_t code = 15; code <= 40; ++code) {
    const int32_t nr = 1;
    define(nr, code, out);
    // The origin comes back as the point of y = x = 0.
    const double zero = 0;
    double phi = 0, lam = 0, y = 0, x = 0;
    int32_t ierr = -1;
    // The inverse of y = x = 0 is printed as the origin. Converting it forward again shows whether
    // it maps back to zero.
    PRKGEG(&nr, &zero, &zero, &phi, &lam, &ierr);
    out.integer("ierr", ierr);
    out.real("phi0", phi);
    out.real("lam0", lam);
    // The error code of this forward call is not printed.
    GEGPRK(&nr, &phi, &lam, &y, &x, &ierr);
    out.real("y", y);
    out.real("x", x);
  }
}

CONFORMANCE_CASE(cassini_conversions) {
  define(2, 18, out);
  define(3, 88, out);
  define(4, -1, out);
  // Slots 2 to 4 hold codes 18, 88 and -1. Each slot is run over the same grid of points around
  // 51.9, 10.6.
  for (int32_t nr = 2; nr <= 4; ++nr) {
    for (double dphi = -1.2; dphi <= 1.2; dphi += 0.3)
      for (double dlam = -2.1; dlam <= 2.1; dlam += 0.35) forward_and_back(nr, 51.9 + dphi, 10.6 + dlam, out);
  }
  // Far from the origin and at the pole.
  for (double phi : {-89.0, 0.0, 89.9, 90.0}) forward_and_back(3, phi, 40, out);
}

CONFORMANCE_CASE(soldner_texts) {
  const double values[] = {0, 1e-30, -1e-30, 0.004, 0.05, 0.5, 1234.567, -1234.567, -99999.5, -123456.789,
                           999.9996, -0.0004, 5.4321e7, -7.5e8, 1e98};
  // ndec runs from -1 to 10, so the negative value is covered as well.
  for (int32_t ndec = -1; ndec <= 10; ndec += 1) {
    for (double v : values) {
      char cy[24], cx[24];
      // Both 24-character buffers are prefilled with '.', so any characters the write leaves
      // untouched are visible.
      std::memset(cy, '.', sizeof cy);
      std::memset(cx, '.', sizeof cx);
      // Mode 0 formats y and x into the texts. Mode 1 parses the same texts back into y and x,
      // overwriting the inputs.
      const int32_t write = 0, read = 1;
      double y = v, x = -v / 3;
      int32_t ierr = -1;
      PRKDEK(&write, cy, sizeof cy, cx, sizeof cx, &y, &x, &ndec, &ierr);
      out.integer("write", ierr);
      out.text("cy", cy, sizeof cy);
      out.text("cx", cx, sizeof cx);
      PRKDEK(&read, cy, sizeof cy, cx, sizeof cx, &y, &x, &ndec, &ierr);
      out.integer("read", ierr);
      out.real("y", y);
      out.real("x", x);
    }
  }
}
