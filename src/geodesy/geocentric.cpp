#include "geodesy/geocentric.h"

#include <cmath>

#include "core/pmath.h"
#include "registry/tm_system.h"

namespace palvek::geodesy {

namespace {

constexpr double kRho = math::kRadToDeg;  // 57.29577951308232 degrees per radian

// First height below which the closed formula is left for the nearest point of the ellipsoid.
// Its first height comes from the distance to the centre, a poorer start the nearer the point
// lies to the centre: within its stated accuracy down to 100 km below the ellipsoid, 1e-9
// degree at 1000 km, and of no use some 1400 km from the centre.
constexpr double kDeepest = -100000.0;  // m

// Latitude (radians) and height of the point at distance p from the polar axis and height z
// above the equatorial plane (p > 0), as its nearest point on the meridian ellipse of semi-axes
// a > b. The foot point of the normal through (p, z) is (a^2 p/(t + a^2), b^2 z/(t + b^2)) for
// a root t of F(t) = (a p/(t + a^2))^2 + (b z/(t + b^2))^2 - 1; F falls strictly for t > -b^2,
// and the nearest point is its root there. In w = (t + b^2)/b^2, which keeps its relative
// precision near 0 where a point near the centre puts it,
//   F = (r p/a/(w + e'^2))^2 + (|z|/b/w)^2 - 1,  r = a^2/b^2 = 1 + e'^2,
// the root is bracketed by w = |z|/b (F >= 0) and by w = 1 where F(1) < 0, else by
// w = |(r p/a, |z|/b)| (F <= 0), and
// found by bisection to the last bit: every point gets its nearest point, however deep,
// without a start value. On the equatorial plane within (a^2 - b^2)/a of the centre (some
// 43 km on the Earth's ellipsoids) two points are nearest, symmetric about the equator: the one
// on the side of the sign of z is taken.
struct FootPoint {
  double phi, h;
};
FootPoint nearest_on_ellipse(const registry::Ellipsoid& e, double p, double z) {
  const double a = e.a, b = e.b, ep2 = e.ep2;
  const double az = std::fabs(z);
  const double r = 1.0 + ep2;
  const double z0 = r * p / a, z1 = az / b;
  double x0, x1;  // the foot point
  if (z1 > 0) {
    auto F = [&](double w) {
      const double u = z0 / (w + ep2), v = z1 / w;
      return u * u + v * v - 1.0;
    };
    double lo = z1;
    double hi = F(1.0) < 0 ? 1.0 : std::sqrt(z0 * z0 + z1 * z1);
    double w = lo;
    constexpr int kMaxHalvings = 2200;  // more than any interval of doubles needs to shrink to two neighbours
    for (int i = 0; i < kMaxHalvings; ++i) {
      w = 0.5 * (lo + hi);
      if (w == lo || w == hi) break;
      const double f = F(w);
      if (f > 0) {
        lo = w;
      } else if (f < 0) {
        hi = w;
      } else {
        break;
      }
    }
    x0 = r * p / (w + ep2);
    x1 = az / w;
  } else {
    const double c = (a * p) / (a * a - b * b);  // cosine of the parametric latitude of the foot
    if (c < 1.0) {
      x0 = a * c;
      x1 = b * std::sqrt(1.0 - c * c);
    } else {
      x0 = a;
      x1 = 0.0;
    }
  }
  // The normal at the foot point is (x0/a^2, x1/b^2); the height is the point's distance along
  // it, negative inside the ellipsoid.
  const double phi = math::atan2(x1 * r, x0);
  double sphi, cphi;
  math::sincos(phi, sphi, cphi);
  const double h = (p - x0) * cphi + (az - x1) * sphi;
  return {std::signbit(z) ? -phi : phi, h};
}

}  // namespace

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

  if (h0 < kDeepest) {
    const FootPoint f = nearest_on_ellipse(e, p, Z);
    r.g.phi = kRho * f.phi;
    r.g.h = f.h;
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
