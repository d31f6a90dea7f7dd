// Fixed datum formulas between DHDN and ETRS89 and between DHDN and ED50. The input pair is
// read before the output pair is written, so a host may pass the same variables for both.
#include "palvek.h"
#include "transform/datum.h"

namespace dt = palvek::datum;

namespace {

using Formula = void (*)(dt::Geographic& first, dt::Geographic& dhdn, int idir);

void into_dhdn(Formula f, const double* phi1, const double* lam1, double* phi2, double* lam2) {
  dt::Geographic first{*phi1, *lam1}, dhdn{0, 0};
  f(first, dhdn, 1);
  *phi2 = dhdn.phi;
  *lam2 = dhdn.lam;
}

void out_of_dhdn(Formula f, const double* phi1, const double* lam1, double* phi2, double* lam2) {
  dt::Geographic first{0, 0}, dhdn{*phi1, *lam1};
  f(first, dhdn, 2);
  *phi2 = first.phi;
  *lam2 = first.lam;
}

}  // namespace

extern "C" {

PALVEK_API void ETRS2DHDN_N(const double* phi1, const double* lam1, double* phi2, double* lam2) {
  into_dhdn(dt::ETRSDHDN, phi1, lam1, phi2, lam2);
}

PALVEK_API void DHDN2ETRS_N(const double* phi1, const double* lam1, double* phi2, double* lam2) {
  out_of_dhdn(dt::ETRSDHDN, phi1, lam1, phi2, lam2);
}

PALVEK_API void ED502DHDN_N(const double* phi1, const double* lam1, double* phi2, double* lam2) {
  into_dhdn(dt::ED50DHDN, phi1, lam1, phi2, lam2);
}

PALVEK_API void DHDN2ED50_N(const double* phi1, const double* lam1, double* phi2, double* lam2) {
  out_of_dhdn(dt::ED50DHDN, phi1, lam1, phi2, lam2);
}

}  // extern "C"
