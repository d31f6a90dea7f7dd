// Fixed datum formulas between DHDN, ETRS89 and ED50.
#include "conformance.h"
#include "palvek.h"

// The latitude and longitude steps are exact binary fractions, so every build visits the same 13
// latitudes and 9 longitudes. Each forward result is fed straight back, so the printed pair shows
// the round trip. p and l are reused for the ED50 pass.
CONFORMANCE_CASE(datum_formulas) {
  for (double phi = 46.5; phi <= 55.5; phi += 0.75) {
    for (double lam = 4.625; lam <= 16.5; lam += 1.375) {
      double p = 0, l = 0, pb = 0, lb = 0;
      ETRS2DHDN_N(&phi, &lam, &p, &l);
      out.real("dhdn_phi", p);
      out.real("dhdn_lam", l);
      DHDN2ETRS_N(&p, &l, &pb, &lb);
      out.real("etrs_phi", pb);
      out.real("etrs_lam", lb);
      ED502DHDN_N(&phi, &lam, &p, &l);
      out.real("ed50_dhdn_phi", p);
      out.real("ed50_dhdn_lam", l);
      DHDN2ED50_N(&p, &l, &pb, &lb);
      out.real("ed50_phi", pb);
      out.real("ed50_lam", lb);
    }
  }
}
