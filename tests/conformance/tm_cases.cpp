// Transverse Mercator conversions, zone changes, convergence and scale, reductions.
#include <cstdint>

#include "conformance.h"
#include "palvek.h"

namespace {

// ierr is discarded here; the later conversions print their own.
void define(int32_t nr, int32_t iell, int32_t iabb) {
  int32_t ierr = -1;
  DEFSYSTEM(&nr, &iell, &iabb, &ierr);
}

// A fixed-meridian system with origin latitude, false origin and scale, on the caller's
// ellipsoid, and a zoned one without window (negative eastings).
void define_user() {
  // Slot 5 has a fixed meridian (-2). Slot 6 is zoned (-1), with origin latitude, false northing
  // and window bounds all zero and false easting 5e5.
  const int32_t nr = 5, iell = -1, fixed = -2, zoned = -1, nr2 = 6;
  const double a = 6378000.5, b = 6356500.25, l0 = 10.5, phi0 = 48.25, zb = 3, kz = 1e6, fe = 1e5, fn = 2e5;
  const double mx = 0.9999, my = 0.9998, rmin = -1e6, rmax = 1e6, hmin = -2e7, hmax = 2e7, zero = 0, fe2 = 5e5;
  int32_t ierr = -1;
  DEFSYSENH(&nr, &iell, &fixed, &a, &b, &l0, &phi0, &zb, &kz, &fe, &fn, &mx, &my, &rmin, &rmax, &hmin, &hmax, &ierr);
  DEFSYSENH(&nr2, &iell, &zoned, &a, &b, &l0, &zero, &zb, &kz, &fe2, &zero, &mx, &my, &zero, &zero, &zero, &zero, &ierr);
}

}  // namespace

CONFORMANCE_CASE(tm_forward_inverse) {
  define(1, 1, 1);
  define(2, 4, 2);
  define(3, 2, 4);
  define(4, 6, 3);
  define_user();
  // Slots 1 to 4 hold the built-in pairs set above, and slots 5 and 6 hold the user systems.
  for (int32_t nr = 1; nr <= 6; ++nr) {
    // 8.5 and 23.25 are exact in binary, so phi takes 21 values ending on 85, and lam takes 16
    // values from -179.5 to 169.25.
    for (double phi = -85; phi <= 85; phi += 8.5) {
      for (double lam = -179.5; lam <= 180; lam += 23.25) {
        int32_t zone = 0, ierr = -1;
        const int32_t mode = 2;
        double rw = 0, hw = 0;
        // GKOGEG and GKOMEM read the rw and hw written by GEGGKO, so each step works from the
        // forward result.
        GEGGKO(&nr, &phi, &lam, &zone, &rw, &hw, &mode, &ierr);
        out.integer("GEGGKO ierr", ierr);
        out.integer("zone", zone);
        out.real("rw", rw);
        out.real("hw", hw);
        double p = 0, l = 0;
        GKOGEG(&nr, &rw, &hw, &p, &l, &ierr);
        out.integer("GKOGEG ierr", ierr);
        out.real("phi", p);
        out.real("lam", l);
        double gamma = 0, scale = 0;
        GKOMEM(&nr, &rw, &hw, &gamma, &scale, &ierr);
        out.integer("GKOMEM ierr", ierr);
        out.real("gamma", gamma);
        out.real("scale", scale);
      }
    }
  }
}

CONFORMANCE_CASE(tm_zones) {
  define(1, 1, 1);
  define_user();
  // The eastings range from ordinary values to a negative one and a huge 1.5e12, and one northing
  // is negative.
  const double points[][2] = {{3500000, 5500000}, {4000000, 5400000}, {3617000.25, 5912345.5},
                              {4382000.75, -3000000}, {-392472.5, 5540000}, {1.5e12, 100}};
  for (int32_t nr : {1, 5, 6}) {
    for (const auto& pt : points) {
      // All seven modes from -2 to 4 are run for each point and slot.
      for (int32_t mode = -2; mode <= 4; ++mode) {
        // zone is preset to 5 here and to 3 before GKGGEG, so the printed zone shows what each
        // call does with a preset value.
        int32_t zone = 5, ierr = -1;
        double rw2 = 0, hw2 = 0;
        GKOMER(&nr, &pt[0], &pt[1], &zone, &rw2, &hw2, &mode, &ierr);
        out.integer("GKOMER ierr", ierr);
        out.integer("zone", zone);
        out.real("rw2", rw2);
        out.real("hw2", hw2);
        double phi = 0, lam = 0;
        zone = 3;
        GKGGEG(&nr, &pt[0], &pt[1], &zone, &phi, &lam, &mode, &ierr);
        out.integer("GKGGEG ierr", ierr);
        out.integer("zone", zone);
        out.real("phi", phi);
        out.real("lam", lam);
      }
    }
  }
}

CONFORMANCE_CASE(tm_reductions) {
  define(1, 1, 1);
  define(2, 4, 2);
  // There are four lines; the last spans 1000 km in easting.
  const double lines[][4] = {{3650000, 5500000, 3652000, 5510000},
                             {3320000, 5800000, 3300000, 5790000},
                             {3490000, 5600000, 3515000, 5603000},
                             {3612345.5, 5500000, 4612345.5, 5510000}};
  for (int32_t nr : {1, 2}) {
    for (const auto& l : lines) {
      // Slot 2 eastings are raised by 29e6, so 3650000 becomes 32650000. s is the length handed to
      // GKSRED.
      const double rw1 = l[0] + (nr - 1) * 29e6, rw2 = l[2] + (nr - 1) * 29e6, s = 10000.5;
      int32_t ierr = -1;
      double red = 0, ds = 0;
      // red first holds the single-point result from the first endpoint, then the result for the
      // whole line from both endpoints.
      GKMRED(&nr, &rw1, &l[1], &red, &ierr);
      out.integer("GKMRED ierr", ierr);
      out.real("red", red);
      GKRRED(&nr, &rw1, &l[1], &rw2, &l[3], &red, &ierr);
      out.integer("GKRRED ierr", ierr);
      out.real("red", red);
      GKSRED(&nr, &rw1, &l[1], &rw2, &l[3], &s, &ds, &ierr);
      out.integer("GKSRED ierr", ierr);
      out.real("ds", ds);
    }
  }
}
