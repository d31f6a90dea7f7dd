#include "transform/datum.h"

namespace palvek::datum {

namespace {

// Mixing factor between latitude and longitude of the ETRS89 <-> DHDN formulas.
constexpr double kMix = 4.528062688882155e-07;

// Every sum is formed left to right as written: with these constants the results are the
// same to the last bit in every build.
Geographic etrs89_to_dhdn(Geographic p) {
  const double a = 1.0001085555555556 * (p.phi - 50.0);
  const double b = 1.0001458611111111 * p.lam;
  return {(a + 50.001157638894185) - b * kMix, (a * kMix + (-0.0002522500024901496)) + b};
}

Geographic dhdn_to_etrs89(Geographic p) {
  const double a = 0.9998914444444444 * (p.phi - 50.0);
  const double b = 0.9998541388888889 * p.lam;
  return {(a + 49.998842361105815) - b * (-kMix), (a * (-kMix) + 0.0002522500024901496) + b};
}

// 1.9" in latitude, 1.2" in longitude, in degrees.
constexpr double kEd50Lat = 0.0005277777777777777;
constexpr double kEd50Lam = 0.0003333333333333333;

}  // namespace

void ETRSDHDN(Geographic& etrs89, Geographic& dhdn, int idir) {
  if (idir == 1) dhdn = etrs89_to_dhdn(etrs89);
  if (idir == 2) etrs89 = dhdn_to_etrs89(dhdn);
}

void ED50DHDN(Geographic& ed50, Geographic& dhdn, int idir) {
  if (idir == 1) {
    const Geographic p = ed50;
    dhdn = {p.phi + kEd50Lat, p.lam - kEd50Lam};
  }
  if (idir == 2) {
    const Geographic p = dhdn;
    ed50 = {p.phi - kEd50Lat, p.lam + kEd50Lam};
  }
}

}  // namespace palvek::datum
