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

// True when phi (radians) lies within 1e-8 of a pole.
bool at_pole(double phi) { return std::fabs(std::fabs(phi) - 90.0 / kRho) <= 1e-8; }

// Parallels closer than this (degrees) take the cone constant from the weighted mean below;
// farther apart the closed form keeps all but a few units of 1e-16 of n.
constexpr double kCloseParallels = 0.1;

// Cone constant of a cone cut by the parallels phi1 and phi2 (radians, both off the poles)
// that lie closer than kCloseParallels. With psi = ln U the isometric latitude,
// dpsi/dphi = (1 - e^2) / ((1 - e^2 sin^2 phi) cos phi) and d ln(nu cos phi)/dphi =
// -sin phi dpsi/dphi, so the closed form -ln(m2/m1) / (psi2 - psi1) is the mean of sin phi
// over the parallels between phi1 and phi2, weighted by dpsi. The closed form divides two
// small differences, each rounded to about 1e-16, and loses as many digits as the parallels
// are close; the mean has no difference to lose them in, and tends to sin phi1 (the tangent
// cone) as phi2 tends to phi1. Eight-point Gauss-Legendre quadrature takes it exactly to the
// last bits over a tenth of a degree.
double close_parallels_n(double phi1, double phi2, double e) {
  // Nodes x_i and weights w_i on [-1, 1], in symmetric pairs (Abramowitz and Stegun, 25.4.30).
  static constexpr double kNodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                       0.9602898564975363};
  static constexpr double kWeights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                         0.1012285362903763};
  const double mid = 0.5 * (phi1 + phi2), half = 0.5 * (phi2 - phi1);
  const double e2 = e * e;
  double weighted_sin = 0, weight = 0;
  for (int i = 0; i < 4; ++i) {
    for (const double side : {-1.0, 1.0}) {
      double s, c;
      math::sincos(mid + side * half * kNodes[i], s, c);
      const double dpsi = kWeights[i] / ((1 - e2 * s * s) * c);  // (1 - e^2) cancels
      weighted_sin += dpsi * s;
      weight += dpsi;
    }
  }
  return weighted_sin / weight;
}

}  // namespace

// The radius constant 2 c ((1 - e)/(1 + e))^(e/2) of the polar stereographic plane with scale 1
// at its pole (c the polar radius of curvature): the limit of k0 nu0 U0^n / tan phi0 as the
// standard parallel phi0 of a tangent cone tends to the north pole, n to 1.
double polar_radius(const Ellipsoid& ell) {
  const registry::EccentricityAndN q = registry::ELLRAL(ell, 90.0 / kRho);
  return 2 * q.N * math::pow((1 - q.e) / (1 + q.e), q.e / 2);
}

// Cone constants (Snyder, Map Projections: A Working Manual, 1987, ch. 15).
// One standard parallel phi0 with scale k0 there: n = sin phi0, r0 = k0 nu0 / tan phi0 and
// K = r0 U0^n. At a pole the cone is the plane of the polar stereographic projection, n = +-1
// and K = +-k0 polar_radius, with the apex at the origin; there tan phi0 and U0 hold nothing
// but rounding, so the limit is taken instead. Two standard parallels phi1, phi2, both true to
// scale: the parallel circles r = nu cos phi agree there, so n = ln(nu2 cos phi2 / (nu1 cos
// phi1)) / ln(U1 / U2) (or its close-parallel form above) and K = nu1 cos phi1 U1^n / n; the
// origin latitude then only places the false northing.
LambertProjection LACPAR(const Ellipsoid& ell, const LambertParameters& p) {
  LambertProjection c{};
  if (two_parallel_form(p)) {
    const double phi1 = p.phi1 / kRho, phi2 = p.phi2 / kRho;
    const registry::EccentricityAndN q1 = registry::ELLRAL(ell, phi1);
    const registry::EccentricityAndN q2 = registry::ELLRAL(ell, phi2);
    const double e = q1.e;
    const double U1 = registry::ALMCEQ(phi1, e), U2 = registry::ALMCEQ(phi2, e);
    const double m1 = q1.N * math::cos(phi1), m2 = q2.N * math::cos(phi2);
    if (std::fabs(p.phi1 - p.phi2) < kCloseParallels && !at_pole(phi1) && !at_pole(phi2) &&
        std::fabs(p.phi1) < 90 && std::fabs(p.phi2) < 90) {
      c.n = close_parallels_n(phi1, phi2, e);
    } else {
      c.n = math::log(m2 / m1) / math::log(U1 / U2);
    }
    c.K = m1 * math::pow(U1, c.n) / c.n;
    const double phi0 = p.phi0 / kRho;
    // An origin at a pole is the apex itself.
    if (at_pole(phi0)) {
      c.Ys = p.fn;
    } else {
      c.Ys = p.fn + c.K * math::pow(registry::ALMCEQ(phi0, e), -c.n);
    }
  } else {
    const double k0 = p.k0 <= 1e-10 ? 1.0 : p.k0;
    const double phi0 = p.phi0 / kRho;
    if (at_pole(phi0)) {
      const double pole = phi0 > 0 ? 1.0 : -1.0;
      c.n = pole;
      c.K = pole * k0 * polar_radius(ell);
      c.Ys = p.fn;
    } else {
      const registry::EccentricityAndN q0 = registry::ELLRAL(ell, phi0);
      const double U0 = registry::ALMCEQ(phi0, q0.e);
      const double tan_phi0 = math::tan(phi0);
      c.n = math::sin(phi0);
      c.K = k0 * q0.N * math::pow(U0, c.n) / tan_phi0;
      c.Ys = p.fn + k0 * q0.N / tan_phi0;
    }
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
