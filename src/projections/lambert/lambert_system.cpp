#include "projections/lambert/lambert_system.h"

#include <cmath>

#include "core/pmath.h"

namespace palvek::lambert {

namespace detail {
LambertProjection ALC[registry::kSystems];
}

namespace {

using registry::Ellipsoid;

constexpr double kRho = math::kRadToDeg;  // degrees per radian

struct BuiltInGrid {
  int iell;
  LambertParameters cone;
};

// The published grids. Codes 3 to 7 are the French zones on the Paris meridian
// (2 deg 20' 14.025" east of Greenwich); code 2 carries the Belgian 1972 parallels
// 49 deg 50' 00.00204" and 51 deg 10' 00.00204" with its origin moved from the pole to
// 50 deg 47' 57.704". None has a window.
BuiltInGrid builtin_grid(int iproj) {
  constexpr double paris = 2.337229166666667;
  switch (iproj) {
    case kEtrs89Europe: return {registry::kEllGrs80, {2, 35, 65, 10, 52, 4000000, 2800000, 1, {}, {}}};
    case kBelgianLambert72:
      return {registry::kEllHayford,
              {2, 49.8333339, 51.16666723333333, 4.367486666666666, 50.79936222222222, 150000.01256, 165372.95628, 1, {}, {}}};
    case kLambertI: return {registry::kEllClarke1880, {1, 0, 0, paris, 49.5, 600000, 200000, 0.99987734, {}, {}}};
    case kLambertII: return {registry::kEllClarke1880, {1, 0, 0, paris, 46.8, 600000, 200000, 0.99987742, {}, {}}};
    case kLambertIIExtended:
      return {registry::kEllClarke1880, {1, 0, 0, paris, 46.8, 600000, 2200000, 0.99987742, {}, {}}};
    case kLambertIII: return {registry::kEllClarke1880, {1, 0, 0, paris, 44.1, 600000, 200000, 0.9998775, {}, {}}};
    case kLambertIV: return {registry::kEllClarke1880, {1, 0, 0, paris, 42.165, 234.358, 185861.369, 0.99994471, {}, {}}};
    default:  // kLambert93
      return {registry::kEllGrs80, {2, 44, 49, 3, 46.5, 700000, 6600000, 1, {}, {}}};
  }
}

bool builtin_projection(int iproj) { return iproj >= kEtrs89Europe && iproj <= kLambert93; }

}  // namespace

// Cone constants (Snyder, Map Projections: A Working Manual, 1987, ch. 15).
// One standard parallel phi0 with scale k0 there: n = sin phi0, r0 = k0 nu0 / tan phi0 and
// K = r0 U0^n. Two standard parallels phi1, phi2, both true to scale: the parallel circles
// r = nu cos phi agree there, so n = ln(nu2 cos phi2 / (nu1 cos phi1)) / ln(U1 / U2) and
// K = nu1 cos phi1 U1^n / n; the origin latitude then only places the false northing.
LambertProjection LACPAR(const Ellipsoid& ell, const LambertParameters& p) {
  LambertProjection c{};
  if (two_parallel_form(p)) {
    const double phi1 = p.phi1 / kRho, phi2 = p.phi2 / kRho;
    const registry::EccentricityAndN q1 = registry::ELLRAL(ell, phi1);
    const registry::EccentricityAndN q2 = registry::ELLRAL(ell, phi2);
    const double e = q1.e;
    const double U1 = registry::ALMCEQ(phi1, e), U2 = registry::ALMCEQ(phi2, e);
    const double m1 = q1.N * math::cos(phi1), m2 = q2.N * math::cos(phi2);
    c.n = math::log(m2 / m1) / math::log(U1 / U2);
    c.K = m1 * math::pow(U1, c.n) / c.n;
    const double phi0 = p.phi0 / kRho;
    // An origin at a pole is the apex itself.
    if (std::fabs(std::fabs(phi0) - 90.0 / kRho) <= 1e-8) {
      c.Ys = p.fn;
    } else {
      c.Ys = p.fn + c.K * math::pow(registry::ALMCEQ(phi0, e), -c.n);
    }
  } else {
    const double k0 = p.k0 <= 1e-10 ? 1.0 : p.k0;
    const double phi0 = p.phi0 / kRho;
    const registry::EccentricityAndN q0 = registry::ELLRAL(ell, phi0);
    const double U0 = registry::ALMCEQ(phi0, q0.e);
    const double tan_phi0 = math::tan(phi0);
    c.n = math::sin(phi0);
    c.K = k0 * q0.N * math::pow(U0, c.n) / tan_phi0;
    c.Ys = p.fn + k0 * q0.N / tan_phi0;
  }
  c.lam0 = p.lam0;
  c.Xs = p.fe;
  c.easting = p.easting;
  c.northing = p.northing;
  return c;
}

bool finite_cone(const LambertProjection& c) {
  return std::isfinite(c.n) && c.n != 0.0 && std::isfinite(c.K) && std::isfinite(c.Ys);
}

int DEFSYSLAC(int nr, int iproj, const UserDefinition& u) {
  if (!valid_system(nr)) return kBadSystem;
  int iell;
  double a = 0, b = 0;
  LambertParameters cone;
  if (builtin_projection(iproj)) {
    const BuiltInGrid g = builtin_grid(iproj);
    iell = g.iell;
    cone = g.cone;
  } else if (iproj == kUserParameters) {
    if (!registry::definable_ellipsoid(u.iell)) return kBadEllipsoid;
    iell = u.iell;
    a = u.a;
    b = u.b;
    cone = u.cone;
  } else {
    return kBadProjection;
  }
  // The cone is derived before anything is stored, so that a definition without a finite cone
  // leaves the system as it was.
  Ellipsoid ell;
  registry::ellipsoid_of_code(iell, a, b, ell);
  const LambertProjection row = LACPAR(ell, cone);
  if (!finite_cone(row)) return kBadProjection;
  registry::ELLPAR(lambert_record(nr), iell, a, b);
  detail::ALC[nr - 1] = row;
  return 0;
}

int ISTSYSLAC(int nr) {
  if (!valid_system(nr)) return 1;
  const LambertProjection& p = lambert_projection(nr);
  return p.n != 0.0 || p.K != 0.0 ? 0 : 1;
}

}  // namespace palvek::lambert
