#include "projections/stereographic/stereographic.h"

#include <cmath>

#include "core/pmath.h"
#include "projections/conformal_latitude.h"

namespace palvek::stereographic {

namespace {

using registry::Ellipsoid;

constexpr double kRho = math::kRadToDeg;  // degrees per radian

// Largest |sin B| whose sphere latitude is taken by the arcsine (see NLSGEO).
constexpr double kArcsineLimit = 0.9;

}  // namespace

GridPoint GEONLS(int isys, int irec, double phi_deg, double lam_deg) {
  const StereographicProjection& p = detail::NLS[isys];
  const Ellipsoid& ell = registry::ellipsoid(irec);
  // Ellipsoid onto the conformal sphere; a south-polar system works on the mirrored latitude.
  const double phi = p.mirror * phi_deg / kRho;
  const double e = registry::ELLRAL(ell, phi).e;
  const double q = registry::ALMCEQ(phi, e);
  const double B = 2.0 * math::atan(math::pow(q, p.n) / p.K) - math::kHalfPi;
  const double L = p.n * (lam_deg - p.lam0) / kRho;
  // Sphere onto the plane: stereographic from the antipode of the origin.
  double sin_B, cos_B, sin_L, cos_L;
  math::sincos(B, sin_B, cos_B);
  math::sincos(L, sin_L, cos_L);
  const double D = (1.0 + sin_B * p.sin_B0 + cos_B * p.cos_B0 * cos_L) / p.two_R0_k0;
  GridPoint g;
  g.easting = cos_B * sin_L / D + p.fe;
  g.northing = p.mirror * ((sin_B * p.cos_B0 - cos_B * p.sin_B0 * cos_L) / D) + p.fn;
  g.code = registry::inside(p.easting, p.northing, g.easting, g.northing) ? 0 : kOutsideWindow;
  return g;
}

GeographicPoint NLSGEO(int isys, int irec, double easting, double northing) {
  const StereographicProjection& p = detail::NLS[isys];
  if (!registry::inside(p.easting, p.northing, easting, northing)) return {kOutsideWindow, 0, 0};
  const Ellipsoid& ell = registry::ellipsoid(irec);
  // Azimuth alpha (clockwise from grid north) and spherical distance psi from the origin.
  const double dx = easting - p.fe, dy = p.mirror * (northing - p.fn);
  const double r = std::sqrt(dx * dx + dy * dy);
  double sin_a = 0.0, cos_a = 1.0;
  if (!(r < 1e-5)) {
    sin_a = dx / r;
    cos_a = dy / r;
  }
  const double psi = 2.0 * math::atan(r / p.two_R0_k0);
  double sin_psi, cos_psi;
  math::sincos(psi, sin_psi, cos_psi);
  // Point at distance psi and azimuth alpha from the origin on the sphere, as its unit vector:
  // sin B along the axis, cos B cos L and cos B sin L in the equator.
  const double sin_B = cos_a * p.cos_B0 * sin_psi + p.sin_B0 * cos_psi;
  const double cos_B_cos_L = p.cos_B0 * cos_psi - p.sin_B0 * sin_psi * cos_a;
  const double cos_B_sin_L = sin_a * sin_psi;
  // The arcsine magnifies the rounding of its argument by 1/cos B: by no more than 2.3 up to
  // |sin B| = 0.9 (B about 64 degrees), but some 1e-7 degrees a few centimetres from a pole.
  // Beyond, the latitude comes from the axial component against the equatorial length, which
  // stays well conditioned up to the pole.
  const double B = std::fabs(sin_B) <= kArcsineLimit
                       ? math::asin(sin_B)
                       : math::atan2(sin_B, std::sqrt(cos_B_cos_L * cos_B_cos_L + cos_B_sin_L * cos_B_sin_L));
  const double L = math::atan2(cos_B_sin_L, cos_B_cos_L);
  // Sphere back onto the ellipsoid.
  const double t = math::pow(math::tan(B / 2.0 + math::kPi / 4.0) * p.K, 1.0 / p.n);
  const double e = registry::ELLRAL(ell, 0.0).e;  // the eccentricity, whatever the latitude
  const double phi = projections::latitude_of_conformal(t, e);
  return {0, p.mirror * (phi * kRho), L / p.n * kRho + p.lam0};
}

}  // namespace palvek::stereographic
