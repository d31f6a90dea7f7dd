// Oblique stereographic systems and conversions.
#include "conformance.h"
#include "palvek.h"

namespace {

// A point to the grid and back.
void print_round_trip(const conformance::Out& out, int32_t nr, double phi, double lam) {
  double e = 0, n = 0, p = 0, l = 0;
  int32_t ierr = -1;
  GEGNLS(&nr, &phi, &lam, &e, &n, &ierr);
  out.integer("GEGNLS ierr", ierr);
  out.real("E", e);
  out.real("N", n);
  // The inverse starts from whatever the forward call left in e and n, which is 0 if it wrote
  // nothing.
  NLSGEG(&nr, &e, &n, &p, &l, &ierr);
  out.integer("NLSGEG ierr", ierr);
  out.real("phi", p);
  out.real("lam", l);
}

void print_system(const conformance::Out& out, int32_t nr, double phi_min, double phi_max, double lam_min,
                  double lam_max) {
  // This samples a 7 by 7 grid that includes both ends of each range; for 50.5 to 53.8 the
  // latitude step is 0.55, so i = 3 gives 52.15.
  for (int i = 0; i <= 6; ++i)
    for (int j = 0; j <= 6; ++j)
      print_round_trip(out, nr, phi_min + (phi_max - phi_min) * i / 6, lam_min + (lam_max - lam_min) * j / 6);
}

}  // namespace

CONFORMANCE_CASE(stereographic_builtin) {
  const int32_t nr = 3, iproj = 1;
  int32_t ierr = -1;
  // The built-in projection number takes no parameters here, so every parameter pointer is null.
  DEFSYSNLS(&nr, &iproj, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, &ierr);
  out.integer("DEFSYSNLS ierr", ierr);
  out.integer("ISTSYSNLS", ISTSYSNLS(&nr));
  print_system(out, nr, 50.5, 53.8, 3, 7.5);
  double p = 0, l = 0;
  const double fe = 155000, fn = 463000;
  // This is the inverse at this easting and northing, which are also the false origin of the
  // fourth user system below.
  NLSGEG(&nr, &fe, &fn, &p, &l, &ierr);
  out.real("origin phi", p);
  out.real("origin lam", l);
}

CONFORMANCE_CASE(stereographic_user) {
  struct Origin {
    int32_t iell;
    double a, b, phi0, lam0, fe, fn, k0;
    double phi_min, phi_max, lam_min, lam_max;
  };
  // a and b are zero except where iell is -1, which supplies them; the last four numbers bound the
  // 7 by 7 sample.
  const Origin origins[] = {
      {4, 0, 0, -33.5, 18.5, 0, 0, 0.9998, -36, -22, 16, 33},
      {2, 0, 0, 0, -60, 500000, 0, 1, -20, 20, -80, -40},
      {-1, 6371000, 6371000, 40, 10, 1000, 2000, 0.9995, -70, 80, -160, 170},
      {1, 0, 0, 52.15616055555555, 5.38763888888889, 155000, 463000, 0.9999079, -80, 85, -170, 179},
      {6, 0, 0, 89.5, 0, 0, 0, 0.994, 60, 90, -180, 180},
      // Origins at the poles; the last one lies beyond a pole and is refused.
      {-1, 6378137, 6356752.314245179, -90, 0, 0, 0, 1, -90, -50, -180, 180},
      {1, 0, 0, -90, 10, 2000000, 2000000, 0.994, -90, -60, -170, 180},
      {1, 0, 0, 90, 10, 2000000, 2000000, 0.994, 60, 90, -170, 180},
      {1, 0, 0, -90.5, 10, 2000000, 2000000, 0.994, -90, -60, -170, 180},
  };
  // Every origin is defined into slot 8 in turn, replacing the previous one.
  const int32_t nr = 8, iproj = -1;
  const double zero = 0;
  for (const Origin& o : origins) {
    int32_t ierr = -1;
    DEFSYSNLS(&nr, &iproj, &o.iell, &o.a, &o.b, &o.phi0, &o.lam0, &o.fe, &o.fn, &o.k0, &zero, &zero, &zero, &zero,
              &ierr);
    out.integer("DEFSYSNLS ierr", ierr);
    // The sample runs even after a refusal, recording what the slot yields then.
    print_system(out, nr, o.phi_min, o.phi_max, o.lam_min, o.lam_max);
  }
}

CONFORMANCE_CASE(stereographic_next_to_the_poles) {
  struct Origin {
    double phi0, lam0;
  };
  // The first origin is followed by the same longitude at 89.9 and -89.9.
  const Origin origins[] = {{52.15616055555555, 5.38763888888889}, {89.9, 5.38763888888889}, {-89.9, 5.38763888888889}};
  const int32_t nr = 8, iproj = -1, iell = 1;
  const double zero = 0, fe = 155000, fn = 463000, k0 = 0.9999079;
  for (const Origin& o : origins) {
    int32_t ierr = -1;
    DEFSYSNLS(&nr, &iproj, &iell, &zero, &zero, &o.phi0, &o.lam0, &fe, &fn, &k0, &zero, &zero, &zero, &zero, &ierr);
    out.integer("DEFSYSNLS ierr", ierr);
    for (const double hemisphere : {1.0, -1.0}) {
      // Latitudes approach each pole down to exactly ±90; with three longitudes that gives 24
      // round trips per origin.
      for (const double gap : {1e-3, 1e-6, 1e-7, 0.0}) {
        for (const double dlam : {0.0, 37.5, -120.0}) print_round_trip(out, nr, hemisphere * (90.0 - gap), o.lam0 + dlam);
      }
    }
  }
}
