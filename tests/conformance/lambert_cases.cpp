// Lambert conformal conic systems and conversions.
#include "conformance.h"
#include "palvek.h"

namespace {

void print_system(const conformance::Out& out, int32_t nr, double phi_min, double phi_max, double lam_min,
                  double lam_max) {
  // A 6 by 6 lattice including both corners. For 27 to 72 the latitude step is 9.
  for (int i = 0; i <= 5; ++i) {
    for (int j = 0; j <= 5; ++j) {
      const double phi = phi_min + (phi_max - phi_min) * i / 5, lam = lam_min + (lam_max - lam_min) * j / 5;
      double e = 0, n = 0, p = 0, l = 0, gamma = 0, k = 0;
      int32_t ierr = -1;
      GEGLAC(&nr, &phi, &lam, &e, &n, &ierr);
      out.integer("GEGLAC ierr", ierr);
      out.real("E", e);
      out.real("N", n);
      // The inverse takes the forward easting and northing, and LACMEM evaluates at that same
      // point, so each node is a round trip plus convergence and scale.
      LACGEG(&nr, &e, &n, &p, &l, &ierr);
      out.integer("LACGEG ierr", ierr);
      out.real("phi", p);
      out.real("lam", l);
      LACMEM(&nr, &e, &n, &gamma, &k, &ierr);
      out.integer("LACMEM ierr", ierr);
      out.real("gamma", gamma);
      out.real("k", k);
    }
  }
}

}  // namespace

CONFORMANCE_CASE(lambert_builtin) {
  const int32_t nr = 2;
  for (int32_t iproj = 1; iproj <= 8; ++iproj) {
    int32_t ierr = -1;
    // Built-in projections need no user parameters, so all of them are null.
    DEFSYSLAC(&nr, &iproj, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr, nullptr, nullptr, nullptr, &ierr);
    out.integer("DEFSYSLAC ierr", ierr);
    out.integer("ISTSYSLAC", ISTSYSLAC(&nr));
    if (iproj == 1) {
      print_system(out, nr, 27, 72, -30, 45);
    } else {
      print_system(out, nr, 41, 52, -5.5, 10);
    }
  }
}

CONFORMANCE_CASE(lambert_user) {
  // Fields follow DEFSYSLAC's user arguments in order. The last four give the latitude and
  // longitude area that print_system samples.
  struct Cone {
    int32_t iell;
    double a, b;
    int32_t parallels;
    double par[2];
    double lam0, phi0, fe, fn, k0;
    double emin, emax, nmin, nmax;
    double phi_min, phi_max, lam_min, lam_max;
  };
  const Cone cones[] = {
      {4, 0, 0, 2, {30, 40}, 10, 35, 500000, 1000000, 1, 0, 0, 0, 0, 20, 60, -20, 40},
      {-1, 6378000.5, 6357000.25, 1, {0, 0}, -100, 45.5, 0, 0, 0.9999, 0, 0, 0, 0, 30, 60, -130, -70},
      {4, 0, 0, 2, {-18, -36}, 134, -27, 1000000, 10000000, 1, 0, 0, 0, 0, -45, -10, 112, 155},
      {2, 0, 0, 1, {0, 0}, -65, -40, 2000000, 5000000, 0.9996, 0, 0, 0, 0, -55, -22, -75, -53},
      {1, 0, 0, 2, {47, 53}, 9, 90, 0, 0, 1, -200000, 200000, -4500000, -3500000, 46, 56, 5, 13},
      // Parallels a hair apart, and one parallel at either pole.
      {4, 0, 0, 2, {45, 45.0000001}, 10, 45, 0, 0, 1, 0, 0, 0, 0, 40, 50, 0, 20},
      {4, 0, 0, 1, {0, 0}, 10, 90, 2000000, 2000000, 0.994, 0, 0, 0, 0, 60, 90, -170, 180},
      {4, 0, 0, 1, {0, 0}, 10, -90, 2000000, 2000000, 0.994, 0, 0, 0, 0, -90, -60, -170, 180},
      // Flat cones, whose apex lies far from the pole's neighbours.
      {-1, 6378137, 6356752.314245179, 1, {0, 0}, 0, 12, 0, 0, 1, 0, 0, 0, 0, 40, 90, -180, 180},
      {-1, 6378137, 6356752.314245179, 2, {0, 10}, 0, 5, 0, 0, 1, 0, 0, 0, 0, 40, 90, -180, 180},
  };
  // System 7 with iproj -1 takes the parameters from each Cone.
  const int32_t nr = 7, iproj = -1;
  for (const Cone& c : cones) {
    int32_t ierr = -1;
    DEFSYSLAC(&nr, &iproj, &c.iell, &c.a, &c.b, &c.parallels, c.par, &c.lam0, &c.phi0, &c.fe, &c.fn, &c.k0, &c.emin,
              &c.emax, &c.nmin, &c.nmax, &ierr);
    out.integer("DEFSYSLAC ierr", ierr);
    print_system(out, nr, c.phi_min, c.phi_max, c.lam_min, c.lam_max);
  }
  // The apex and the pole opposite it.
  const double apex_lat = -90;
  double e = 0, n = 0;
  int32_t ierr = -1;
  // System 7 still holds the last cone defined in the loop. Only the longitude is taken from
  // cones[4].
  GEGLAC(&nr, &apex_lat, &cones[4].lam0, &e, &n, &ierr);
  out.integer("opposite pole ierr", ierr);
}
