#pragma once
// Test support: an independent solution of the direct geodetic problem, to check the
// library's series against. It evaluates the exact integrals of the geodesic on the auxiliary
// sphere of reduced latitude,
//   s = b * integral of sqrt(1 + k^2 sin^2 sigma) d sigma,
//   lambda = omega - f sin alpha0 * integral of (2 - f) / (1 + (1 - f) sqrt(1 + k^2 sin^2 sigma)),
// with k^2 = e'^2 cos^2 alpha0 and sigma counted from the equator crossing, by composite
// Simpson quadrature, and finds the arc for a given distance by Newton's method. Uses the
// standard library's functions; good to about 1e-12 degrees and a micrometre for lines up to
// half the earth.
#include <cmath>

namespace palvek_test {

struct GeodesicEnd {
  double phi2;  // degrees
  double lam2;  // degrees: lam1 plus the longitude difference along the line (not normalised)
  double az21;  // degrees: azimuth at point 2 back towards point 1, in (-180, 180]
};

inline GeodesicEnd direct_geodesic(double a, double b, double phi1_deg, double lam1_deg, double az12_deg,
                                   double s) {
  const double pi = 3.14159265358979323846;
  const double rad = pi / 180;
  const double f = (a - b) / a;
  const double ep2 = (a * a - b * b) / (b * b);
  const double phi1 = phi1_deg * rad, alpha1 = az12_deg * rad;
  const double beta1 = std::atan2((1 - f) * std::sin(phi1), std::cos(phi1));
  const double sa0 = std::sin(alpha1) * std::cos(beta1);
  const double ca0 = std::hypot(std::cos(alpha1), std::sin(alpha1) * std::sin(beta1));
  const double sigma1 = std::atan2(std::sin(beta1), std::cos(alpha1) * std::cos(beta1));
  const double k2 = ep2 * ca0 * ca0;
  auto ds = [&](double t) { return std::sqrt(1 + k2 * std::sin(t) * std::sin(t)); };
  auto dl = [&](double t) { return (2 - f) / (1 + (1 - f) * ds(t)); };
  auto simpson = [](auto g, double x0, double x1) {
    const int n = 2000;
    const double h = (x1 - x0) / n;
    double sum = g(x0) + g(x1);
    for (int i = 1; i < n; ++i) sum += (i % 2 ? 4 : 2) * g(x0 + i * h);
    return sum * h / 3;
  };
  double sigma12 = s / b;
  for (int it = 0; it < 20; ++it) {
    const double err = b * simpson(ds, sigma1, sigma1 + sigma12) - s;
    sigma12 -= err / (b * ds(sigma1 + sigma12));
    if (std::fabs(err) < 1e-9) break;
  }
  const double sigma2 = sigma1 + sigma12;
  // Spherical longitude from the equator crossing: tan omega = sin alpha0 tan sigma, continued
  // over the poles (at sigma = m pi the line crosses the equator at omega = +-m pi).
  auto omega = [&](double sigma) {
    const double m = std::round(sigma / pi);
    const double t = sigma - m * pi;
    return (sa0 < 0 ? -1 : 1) * m * pi + std::atan2(sa0 * std::sin(t), std::cos(t));
  };
  const double lam12 = omega(sigma2) - omega(sigma1) - f * sa0 * simpson(dl, sigma1, sigma2);
  const double beta2 = std::atan2(ca0 * std::sin(sigma2), std::hypot(ca0 * std::cos(sigma2), sa0));
  const double phi2 = std::atan2(std::sin(beta2), (1 - f) * std::cos(beta2));
  const double alpha2 = std::atan2(sa0, ca0 * std::cos(sigma2));  // forward azimuth at point 2
  double back = alpha2 / rad + 180;
  if (back > 180) back -= 360;
  return {phi2 / rad, lam1_deg + lam12 / rad, back};
}

}  // namespace palvek_test
