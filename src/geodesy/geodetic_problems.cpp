#include "geodesy/geodetic_problems.h"

#include <cmath>

#include "core/pmath.h"
#include "registry/ellipsoid.h"
#include "registry/tm_system.h"

namespace palvek::geodesy {

namespace {

constexpr double kRho = math::kRadToDeg;  // 57.29577951308232 degrees per radian
constexpr double kPi = math::kPi;         // 3.141592653589793
constexpr double kTwoPi = math::kTwoPi;   // 6.283185307179586
// pi/2 in two roundings: the colatitude of the first point in the direct problem is formed
// with the lower, the latitude of the second point with the upper.
constexpr double kHalfPiLow = 1.570796326794896;
constexpr double kHalfPiHigh = 1.570796326794897;

constexpr int kMaxPasses = 25;
constexpr double kOmegaTolerance = 1e-12;  // radians

// An angle brought into [-pi, pi] by one correction each way.
double wrap(double v) {
  if (v > kPi) v = v - kTwoPi;
  if (v < -kPi) v = v + kTwoPi;
  return v;
}

// Third flattening n = (a - b)/(a + b), formed from e'^2.
double third_flattening(const registry::Ellipsoid& e) {
  const double w = std::sqrt(1.0 + e.ep2);
  return (w - 1.0) / (w + 1.0);
}

// Reduced latitude and its inverse, series in n to n^3 (radians).
double reduced_latitude(double phi, double n) {
  return phi - n * (math::sin(2.0 * phi) - n * (math::sin(4.0 * phi) / 2.0 - n * math::sin(6.0 * phi) / 3.0));
}
double geographic_latitude(double beta, double n) {
  return beta + n * (math::sin(2.0 * beta) + n * (math::sin(4.0 * beta) / 2.0 + n * math::sin(6.0 * beta) / 3.0));
}

// epsilon of a geodesic, formed like n from e'^2 cos^2 alpha0: (v - 1)/(v + 1) with
// v = sqrt(1 + e'^2 - e'^2 sin^2 alpha0).
double geodesic_epsilon(double ep2, double sin_alpha0) {
  const double v = std::sqrt(1.0 + ep2 - ep2 * (sin_alpha0 * sin_alpha0));
  return (v - 1.0) / (v + 1.0);
}

}  // namespace

DirectSolution GEOHA1(int nr, double phi1_deg, double lam1_deg, double az12_deg, double s) {
  if (registry::ISTELLI(nr) != 0) return {kUndefinedSystem, 0.0, 0.0, 0.0};
  const registry::Ellipsoid& el = registry::tm_ellipsoid(nr);
  const double ep2 = el.ep2;
  const double n = third_flattening(el);

  const double phi1 = phi1_deg / kRho;
  const double alpha = az12_deg / kRho;
  const double lam1 = lam1_deg / kRho;
  const double beta1 = reduced_latitude(phi1, n);
  const double cos_alpha = math::cos(alpha);
  const double cos_beta1 = math::cos(beta1);
  const double sin_alpha0 = math::sin(alpha) * cos_beta1;
  const double eps = geodesic_epsilon(ep2, sin_alpha0);
  const double E = eps * eps;

  // F: twice the spherical arc from the equator crossing to point 1.
  const double F = (cos_alpha == 0.0 && beta1 == 0.0) ? 0.0 : 2.0 * math::atan2(cos_beta1 * cos_alpha, math::sin(beta1));
  // Distance on the sphere: first approximation, then the periodic terms.
  const double sigma0 = s * (1.0 + ep2) * (1.0 - eps) / (el.c * (1.0 + E / 4.0));
  const double J = sigma0 - F - eps * math::sin(F) + (E / 8.0) * math::sin(2.0 * F);
  const double sigma = sigma0 - eps * (1.0 - 9.0 * E / 16.0) * math::cos(J) * math::sin(sigma0) +
                       (5.0 * E / 8.0) * math::cos(2.0 * J) * math::sin(2.0 * sigma0) -
                       (0.6041666666666666 * E * eps) * math::cos(3.0 * J) * math::sin(3.0 * sigma0);

  // Napier's analogies in the triangle pole - point 1 - point 2.
  const double P = ((kHalfPiLow - beta1) - sigma) / 2.0;
  const double Q = ((kHalfPiLow - beta1) + sigma) / 2.0;
  const double ch = math::cos(alpha / 2.0);
  const double sh = math::sin(alpha / 2.0);
  const double y1 = ch * math::sin(P);
  const double y2 = sh * math::sin(Q);
  const double x1 = ch * math::cos(P);
  const double x2 = sh * math::cos(Q);
  const double A = y1 * y1 + y2 * y2;
  const double B = x1 * x1 + x2 * x2;
  const double beta2 = A <= B ? kHalfPiHigh - 2.0 * math::atan(std::sqrt(A / B))
                              : 2.0 * math::atan(std::sqrt(B / A)) - kHalfPiHigh;
  const double u = (x1 == 0.0 && x2 == 0.0) ? 0.0 : math::atan2(x1, x2);
  const double v = (y1 == 0.0 && y2 == 0.0) ? kPi : math::atan2(y1, y2);
  const double alpha21 = wrap(-u - v);
  const double omega = wrap(u - v);  // longitude difference on the sphere

  // Longitude difference on the ellipsoid.
  const double dlam = (ep2 / (1.0 + ep2)) * sin_alpha0 *
                      (((n / 2.0 + 0.5) - eps / 4.0 - E / 8.0) * sigma - (eps / 4.0) * math::cos(J) * math::sin(sigma0) +
                       (3.0 * E / 16.0) * math::cos(2.0 * J) * math::sin(2.0 * sigma0));
  return {0, kRho * geographic_latitude(beta2, n), kRho * (lam1 + omega - dlam), kRho * alpha21};
}

InverseSolution GEOHA2(int nr, double phi1_deg, double lam1_deg, double phi2_deg, double lam2_deg) {
  if (registry::ISTELLI(nr) != 0) return {kUndefinedSystem, 0.0, 0.0, 0.0};
  const registry::Ellipsoid& el = registry::tm_ellipsoid(nr);
  const double n = third_flattening(el);

  const double l = lam2_deg / kRho - lam1_deg / kRho;  // not normalised
  const double beta1 = reduced_latitude(phi1_deg / kRho, n);
  const double beta2 = reduced_latitude(phi2_deg / kRho, n);
  const double beta_m = (beta1 + beta2) / 2.0;
  const double delta = (beta2 - beta1) / 2.0;
  const double cos_beta1 = math::cos(beta1);
  const double sin_beta1 = math::sin(beta1);
  const double cos_delta = math::cos(delta);
  const double sin_delta = math::sin(delta);
  const double cos_beta_m = math::cos(beta_m);
  const double sin_beta_m = math::sin(beta_m);

  // Iterate the longitude difference omega on the sphere until the ellipsoidal one it gives
  // is l.
  double omega = l;
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    double so, co;
    math::sincos(omega / 2.0, so, co);
    const double p1 = cos_delta * co;
    const double p2 = sin_beta_m * so;
    const double q1 = sin_delta * co;
    const double q2 = cos_beta_m * so;
    const double A = q1 * q1 + q2 * q2;
    const double B = p1 * p1 + p2 * p2;
    const double sigma = A < B ? 2.0 * math::atan(std::sqrt(A / B)) : kPi - 2.0 * math::atan(std::sqrt(B / A));
    const double u = math::atan2(p1, p2);
    const double v = math::atan2(q1, q2);
    const double alpha1 = wrap(u - v);
    const double cos_alpha1 = math::cos(alpha1);
    const double sin_alpha0 = math::sin(alpha1) * cos_beta1;
    const double eps = geodesic_epsilon(el.ep2, sin_alpha0);
    const double E = eps * eps;
    const double J =
        (cos_alpha1 == 0.0 && beta1 == 0.0) ? 0.0 : sigma - 2.0 * math::atan2(cos_alpha1 * cos_beta1, sin_beta1);
    const double omega_next =
        l + el.e2 * sin_alpha0 *
                (((n / 2.0 + 0.5) - eps / 4.0 - E / 8.0) * sigma - (eps / 4.0) * math::cos(J) * math::sin(sigma) +
                 (E / 16.0) * math::cos(2.0 * J) * math::sin(2.0 * sigma));
    if (std::fabs(omega - omega_next) < kOmegaTolerance) {
      const double alpha2 = wrap(-u - v);
      const double s = (sigma + eps * (1.0 - 3.0 * E / 8.0) * math::cos(J) * math::sin(sigma) -
                        (E / 8.0) * math::cos(2.0 * J) * math::sin(2.0 * sigma) +
                        (eps * E / 24.0) * math::cos(3.0 * J) * math::sin(3.0 * sigma)) *
                       el.c * ((E / 4.0 + 1.0) / (1.0 - eps)) / (1.0 + el.ep2);
      return {0, kRho * alpha1, kRho * alpha2, s};
    }
    omega = omega_next;
  }
  return {kNoConvergence, 0.0, 0.0, 0.0};
}

}  // namespace palvek::geodesy
