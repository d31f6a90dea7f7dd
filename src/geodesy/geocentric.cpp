#include "geodesy/geocentric.h"

#include <cmath>

#include "core/pmath.h"
#include "registry/tm_system.h"

namespace palvek::geodesy {

namespace {
constexpr double kRho = math::kRadToDeg;  // 57.29577951308232 degrees per radian
}

Geocentric GEOGEZ(const registry::Ellipsoid& e, const Geographic& g) {
  const double phi = g.phi / kRho;
  const double lam = g.lam / kRho;
  double s, cphi, slam, clam;
  math::sincos(phi, s, cphi);
  math::sincos(lam, slam, clam);
  const double N = e.a / std::sqrt(1.0 - e.e2 * (s * s));  // prime-vertical radius
  return {(N + g.h) * cphi * clam, (N + g.h) * cphi * slam, (N * (1.0 - e.e2) + g.h) * s};
}

GeographicFromGeocentric GEOGEZ(const registry::Ellipsoid& e, const Geocentric& x) {
  const double X = x.X, Y = x.Y, Z = x.Z;
  const double a = e.a, b = e.b, e2 = e.e2;
  GeographicFromGeocentric r{0, {0.0, kRho * math::atan2(Y, X), 0.0}};

  const double p2 = X * X + Y * Y;
  const double r2 = p2 + Z * Z;
  if (r2 < 1e-6) {
    r.ifehl = 1;
    return r;
  }
  const double p = std::sqrt(p2);
  const double rr = std::sqrt(r2);

  // First height from the distance to the centre, corrected for the flattening.
  const double h0 = (rr - a) + (a - b) * (Z * Z) / r2;
  const double q = a + h0;
  const double q2 = q * q;
  const double q4 = q2 * q2;
  // Tangent of the angle of the normal, with the e^4 term of the series. On the polar axis it
  // is infinite, and so close to it that T^2 overflows the cosine below would vanish together
  // with the sine; the latitude is +-90 degrees to double precision there and the height is
  // the distance beyond the pole.
  const double T =
      p == 0.0 ? 0.0 : q * q * Z / (b + h0) / (b + h0) / p * (e2 * 0.25 * e2 * h0 * a * (Z * Z - p2) / q4 + 1.0);
  if (p == 0.0 || std::isinf(T * T)) {
    r.g.phi = Z < 0 ? -90.0 : 90.0;
    if (p == 0.0) r.g.lam = 0.0;
    r.g.h = std::fabs(Z) - b;
    return r;
  }

  const double cT = std::sqrt(1.0 / (T * T + 1.0));
  const double sT = cT * T;
  // One Newton step of (p/(a+h))^2 + (Z/(b+h))^2 = 1 for the height.
  const double U = ((p - h0 * cT) / a) * ((p - h0 * cT) / a);
  const double V = ((Z - h0 * sT) / b) * ((Z - h0 * sT) / b);
  const double H = h0 + ((U + V - 1.0) * 0.5) / (U / a + V / b);
  r.g.phi = kRho * math::atan((a * a / b / b) * (Z - e2 * H * sT) / p);
  r.g.h = H;
  return r;
}

GeocentricResult GEGGEZ(int nr, const Geographic& g) {
  if (registry::ISTELLI(nr) != 0) return {kUndefinedSystem, {}};
  return {0, GEOGEZ(registry::tm_ellipsoid(nr), g)};
}

GeographicResult GEZGEG(int nr, const Geocentric& x) {
  if (registry::ISTELLI(nr) != 0) return {kUndefinedSystem, {}};
  const GeographicFromGeocentric r = GEOGEZ(registry::tm_ellipsoid(nr), x);
  return {r.ifehl == 0 ? 0 : kNearCentre, r.g};
}

}  // namespace palvek::geodesy
