/*
 * Turns a conformal-latitude value U back into latitude, repeating the fixed-point pass from the
 * spherical start until a step falls below the tolerance.
 */
#include "projections/conformal_latitude.h"

#include <cmath>

#include "core/pmath.h"

namespace palvek::projections {

double latitude_of_conformal(double U, double e) {
  const double tolerance = 1e-11 / math::kRadToDeg;
  double phi = 2.0 * math::atan(U) - math::kHalfPi;
  for (int pass = 1; pass <= 99; ++pass) {
    const double esin = e * math::sin(phi);
    const double next = 2.0 * math::atan(U * math::pow((1.0 + esin) / (1.0 - esin), e / 2.0)) - math::kHalfPi;
    // Written as a negated comparison so that a NaN step also counts as settled and ends the loop,
    // rather than running all 99 passes.
    const bool settled = !(std::fabs(phi - next) >= tolerance);
    phi = next;
    if (settled) break;
  }
  return phi;
}

}  // namespace palvek::projections
