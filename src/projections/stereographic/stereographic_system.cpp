#include "projections/stereographic/stereographic_system.h"

#include <cmath>

#include "core/pmath.h"
#include "text/degrees.h"

namespace palvek::stereographic {

namespace detail {
StereographicProjection NLS[registry::kSystems];
}

namespace {

using registry::Ellipsoid;

constexpr double kRho = math::kRadToDeg;  // degrees per radian

// The national grid of the Netherlands: origin at Amersfoort, 52 deg 09' 22.178" north,
// 5 deg 23' 15.5" east, turned into decimal degrees as the degree conversion does it.
StereographicParameters netherlands() {
  const double phi0 = text::normalised_latitude(text::dms_value(52, 9, 22.178, 1));
  const double lam0 = text::normalised_longitude(text::dms_value(5, 23, 15.5, 1), text::DegreeMode::kToDecimal);
  return {phi0, lam0, 155000, 463000, 0.9999079, {-200000, 500000}, {-200000, 1100000}};
}

}  // namespace

// Gauss conformal sphere of the origin (the Gauss-Schreiber double projection): the mapping
// is true to scale at the origin and its scale has no first or second derivative in latitude
// there, with
//   R0 = c / (1 + eta0^2), tan B0 = tan phi0 / sqrt(1 + eta0^2), n = sin phi0 / sin B0,
// and K fixed so that phi0 maps onto B0.
// At a pole the sphere touches the ellipsoid there (n = 1, R0 = c) and the map is the polar
// stereographic projection with scale k0 at the pole. In the north tan(pi/4 + phi0/2) and
// tan(pi/4 + B0/2) both come out near 1.6e16 and their ratio in K holds. In the south both are
// exactly 0 and K would be 0/0: there the system is taken as the mirror image of the
// north-polar one, latitudes and northings negated.
StereographicProjection NLSPAR(const Ellipsoid& ell, const StereographicParameters& p) {
  const double phi0_given = p.phi0 / kRho;
  const bool south_pole = phi0_given == -math::kHalfPi;
  const double phi0 = south_pole ? -phi0_given : phi0_given;
  const registry::Radii rad = registry::ELLRAD(ell, phi0);
  const double B0 = math::atan(math::tan(phi0) / std::sqrt(1.0 + rad.eta2));
  StereographicProjection s;
  s.lam0 = p.lam0;
  s.fe = p.fe;
  s.fn = p.fn;
  s.two_R0_k0 = 2.0 * rad.R * p.k0;
  math::sincos(B0, s.sin_B0, s.cos_B0);
  // On the equator the quotient is 0/0; its limit n^2 = 1 + e'^2 cos^4 phi0 holds everywhere
  // and is taken there.
  if (s.sin_B0 == 0.0) {
    const double c = math::cos(phi0);
    s.n = std::sqrt(1.0 + ell.ep2 * c * c * c * c);
  } else {
    s.n = math::sin(phi0) / s.sin_B0;
  }
  const double e = registry::ELLRAL(ell, phi0).e;
  const double q0 = registry::ALMCEQ(phi0, e);
  s.K = math::pow(q0, s.n) / math::tan(math::kPi / 4.0 + B0 / 2.0);
  s.mirror = south_pole ? -1.0 : 1.0;
  s.easting = p.easting;
  s.northing = p.northing;
  return s;
}

// An origin beyond a pole gives a negative or NaN K, an ellipsoid with b > a a NaN
// eccentricity, axes of 0 a NaN radius: every such system would convert every point to NaN.
bool computable(const StereographicProjection& s) {
  for (const double v : {s.lam0, s.sin_B0, s.cos_B0, s.fe, s.fn, s.two_R0_k0, s.n, s.K}) {
    if (!std::isfinite(v)) return false;
  }
  return s.n > 0.0 && s.K > 0.0;
}

int DEFSYSNLS(int nr, int iproj, const UserDefinition& u) {
  if (!valid_system(nr)) return kBadSystem;
  int iell;
  double a = 0, b = 0;
  StereographicParameters params;
  if (iproj == kNetherlands) {
    iell = registry::kEllBessel;
    params = netherlands();
  } else if (iproj == kUserParameters) {
    if (!registry::definable_ellipsoid(u.iell)) return kBadEllipsoid;
    // A system without a positive scale would stay undefined.
    if (!(u.params.k0 > 0.0)) return kBadProjection;
    iell = u.iell;
    a = u.a;
    b = u.b;
    params = u.params;
  } else {
    return kBadProjection;
  }
  // The constants are derived before anything is stored, so that a definition that cannot be
  // computed leaves the system as it was.
  Ellipsoid ell;
  registry::ellipsoid_of_code(iell, a, b, ell);
  const StereographicProjection row = NLSPAR(ell, params);
  if (!computable(row)) return kBadProjection;
  registry::ELLPAR(stereographic_record(nr), iell, a, b);
  detail::NLS[nr - 1] = row;
  return 0;
}

int ISTSYSNLS(int nr) {
  if (!valid_system(nr)) return 1;
  return stereographic_ellipsoid(nr).a > 0.001 && stereographic_projection(nr).two_R0_k0 > 0.001 ? 0 : 1;
}

}  // namespace palvek::stereographic
