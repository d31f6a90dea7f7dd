#include "projections/lambert/lambert.h"

#include <cmath>

#include "core/pmath.h"
#include "projections/conformal_latitude.h"

namespace palvek::lambert {

namespace {

using registry::Ellipsoid;

constexpr double kRho = math::kRadToDeg;  // degrees per radian

// A grid point seen from the apex: the angle theta = n (lam - lam0) and the latitude of the
// parallel circle through it.
struct FromApex {
  double theta;  // radians
  double phi;    // radians
  bool apex;     // the point is the apex itself
};

FromApex from_apex(const LambertProjection& p, const Ellipsoid& ell, double easting, double northing) {
  const double dE = easting - p.Xs;
  const double dN = northing - p.Ys;
  const double below_apex = p.Ys - northing;  // -dN, but +0 at the apex itself
  const double r = std::sqrt(dE * dE + dN * dN);
  // The radius r = K U^-n gives U directly; the iteration turns U into the latitude.
  const double U = math::pow(std::fabs(r / p.K), -1.0 / p.n);
  const double e = registry::ELLRAL(ell, 0.0).e;  // the eccentricity, whatever the latitude
  FromApex a;
  a.apex = dE == 0.0 && below_apex == 0.0;
  a.phi = projections::latitude_of_conformal(U, e);
  // On a southern cone r = K U^-n is negative (K < 0), so the point lies at the angle theta
  // + pi as seen from the apex: turning both legs by the sign of n recovers theta. At the
  // apex both legs are zero and the angle is that of the central meridian.
  const double s = p.n < 0 ? -1.0 : 1.0;
  a.theta = a.apex ? math::atan2(dE, below_apex) : math::atan2(s * dE, s * below_apex);
  return a;
}

}  // namespace

GridPoint GEOLAC(int isys, int irec, double phi_deg, double lam_deg) {
  const LambertProjection& p = detail::ALC[isys];
  const Ellipsoid& ell = registry::ellipsoid(irec);
  // The pole opposite the apex has U = 0 (or infinite): its parallel circle has no finite
  // radius.
  if ((p.n > 0 && phi_deg <= -90.0) || (p.n < 0 && phi_deg >= 90.0)) return {kOutsideWindow, false, 0, 0};
  GridPoint g;
  g.computed = true;
  // The pole on the apex's side is the apex itself, r = 0 at every longitude. Its latitude in
  // radians rounds to 6.1e-17 short of pi/2, where U is 1.6e16 instead of infinite, and
  // U^-n = exp(-37.3 n) leaves r of kilometres on a cone with a small n.
  if ((p.n > 0 && phi_deg == 90.0) || (p.n < 0 && phi_deg == -90.0)) {
    g.easting = p.Xs;
    g.northing = p.Ys;
  } else {
    const double phi = phi_deg / kRho;
    const double e = registry::ELLRAL(ell, phi).e;
    const double U = registry::ALMCEQ(phi, e);
    const double r = p.K * math::pow(U, -p.n);
    const double theta = p.n * (lam_deg - p.lam0) / kRho;
    double sin_theta, cos_theta;
    math::sincos(theta, sin_theta, cos_theta);
    g.easting = p.Xs + r * sin_theta;
    g.northing = p.Ys - r * cos_theta;
  }
  g.code = registry::inside(p.easting, p.northing, g.easting, g.northing) ? 0 : kOutsideWindow;
  return g;
}

GeographicPoint LACGEO(int isys, int irec, double easting, double northing) {
  const LambertProjection& p = detail::ALC[isys];
  if (!registry::inside(p.easting, p.northing, easting, northing)) return {kOutsideWindow, 0, 0};
  const FromApex a = from_apex(p, registry::ellipsoid(irec), easting, northing);
  return {0, a.phi * kRho, a.theta * kRho / p.n + p.lam0};
}

// Point scale k = n r(phi) / (nu cos phi), the ratio of the plane circle's radius to that of
// the parallel on the ellipsoid. Meridian convergence: every meridian is a straight line
// through the apex, so the angle between grid north and the meridian through a point is the
// angle at the apex between that meridian and the central one, theta = n (lam - lam0), the
// same all along the meridian (positive east of the central meridian on a northern cone).
ConvergenceAndScale LACMMA(int isys, int irec, double easting, double northing) {
  const LambertProjection& p = detail::ALC[isys];
  if (!registry::inside(p.easting, p.northing, easting, northing)) return {kOutsideWindow, 0, 0};
  const Ellipsoid& ell = registry::ellipsoid(irec);
  const FromApex a = from_apex(p, ell, easting, northing);
  const registry::EccentricityAndN q = registry::ELLRAL(ell, a.phi);
  const double U = registry::ALMCEQ(a.phi, q.e);
  ConvergenceAndScale c;
  c.code = 0;
  if (a.apex || std::fabs(a.phi) == math::kHalfPi) {
    // The pole's parallel circle is the apex itself, where n r / (nu cos phi) is 0 / 0: its
    // limit is the scale k0 at the pole of a polar plane (|n| = 1) and grows without bound
    // towards the apex of every other cone. So it is also at points whose latitude rounds to
    // the pole, where cos phi and U hold nothing but rounding.
    c.k = std::fabs(p.n) == 1.0 ? std::fabs(p.K) / polar_radius(ell) : HUGE_VAL;
  } else {
    c.k = p.K * p.n * math::pow(U, -p.n) / (q.N * math::cos(a.phi));
  }
  c.gamma = a.theta * kRho;
  return c;
}

}  // namespace palvek::lambert
