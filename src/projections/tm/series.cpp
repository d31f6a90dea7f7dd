#include "projections/tm/series.h"

#include <array>
#include <cmath>

#include "core/pmath.h"
#include "core/sine_series.h"

namespace palvek::tm {

namespace {

constexpr double kRho = 57.29577951308232;  // degrees per radian
constexpr double kFootpointTolerance = 1e-7;  // m of meridian arc
// A footpoint whose cosine is this small or negative lies on or beyond a pole.
constexpr double kPoleCosine = 1e-21;

}  // namespace

RawPoint GEOGKA(const registry::Ellipsoid& e, double phi_deg, double dlam_deg) {
  const double phi = phi_deg / kRho;
  const double l = dlam_deg / kRho;
  double s, c;
  math::sincos(phi, s, c);
  const double G = registry::meridian_arc(e, phi, s, c);
  const registry::Radii r = registry::radii_from_cos(e, c);
  const double eta2 = r.eta2;
  const double N = r.N;
  const double t = s / c;
  const double w = t * t;
  const double A = l * c;
  const double B = A * A;

  const double P1 = 5.0 - w + eta2 * (4.0 * eta2 + 9.0);
  const double P2 = w * (w - 58.0) + 61.0 + eta2 * (270.0 - 330.0 * w);
  const double P3 = w * (w * (543.0 - w) - 3111.0) + 1385.0;
  // N t A^2 / 2 written as N sin(phi) l A / 2, which stays finite at the poles.
  const double X = G + (N * s * l * A / 2.0) * (1.0 + (B / 12.0) * (P1 + (B / 30.0) * (P2 + (B / 56.0) * P3)));

  const double Q1 = 1.0 - w + eta2;
  const double Q2 = w * (w - 18.0) + 5.0 + eta2 * (14.0 - 58.0 * w);
  const double Q3 = w * (w * (179.0 - w) - 479.0) + 61.0;
  const double Y = N * A * (1.0 + (B / 6.0) * (Q1 + (B / 20.0) * (Q2 + (B / 42.0) * Q3)));
  return {Y, X};
}

namespace {

// Coefficients b_k of the footpoint latitude as a series in the rectifying latitude mu,
//   phi = mu + sum b_k sin 2k mu,   mu = x / (c g1),
// the reversion (Lagrange) of the arc's own series mu = phi + sum a_k sin 2k phi with
// a_k = g_(k+1) / g1, to the fifth order (a_k counting as order k). On the built-in ellipsoids
// it meets the arc to 2e-16 rad (1e-9 m of arc), so that the iteration normally ends after
// one pass; on others it is only a start value.
std::array<double, 5> footpoint_series(const registry::Ellipsoid& e) {
  const auto& g = e.arc;
  const double a1 = g[1] / g[0], a2 = g[2] / g[0], a3 = g[3] / g[0], a4 = g[4] / g[0], a5 = g[5] / g[0];
  const double a1s = a1 * a1, a1c = a1s * a1, a1q = a1s * a1s;
  return {
      -a1 - a1 * a2 + a1c / 2.0 - a2 * a3 + a1 * a2 * a2 - a1s * a3 / 2.0 + a1c * a2 / 3.0 - a1q * a1 / 12.0,
      -a2 + a1s - 2.0 * a1 * a3 + 4.0 * a1s * a2 - 4.0 * a1q / 3.0,
      -a3 + 3.0 * a1 * a2 - 3.0 * a1c / 2.0 - 3.0 * a1 * a4 + 9.0 * a1s * a3 + 9.0 * a1 * a2 * a2 / 2.0 -
          27.0 * a1c * a2 / 2.0 + 27.0 * a1q * a1 / 8.0,
      -a4 + 4.0 * a1 * a3 + 2.0 * a2 * a2 - 8.0 * a1s * a2 + 8.0 * a1q / 3.0,
      -a5 + 5.0 * a1 * a4 + 5.0 * a2 * a3 - 25.0 * a1s * a3 / 2.0 - 25.0 * a1 * a2 * a2 / 2.0 +
          125.0 * a1c * a2 / 6.0 - 125.0 * a1q * a1 / 24.0,
  };
}

// Sine and cosine of mu + eps from those of mu, for a small eps: the addition theorem with
// sin eps and cos eps - 1 from their Taylor series, whose omitted terms stay below 1e-20 for
// |eps| <= 0.1.
constexpr double kSmallAngle = 0.1;
void add_small_angle(double& s, double& c, double eps) {
  const double e2 = eps * eps;
  const double sin_eps = eps * (1.0 - e2 / 6.0 * (1.0 - e2 / 20.0 * (1.0 - e2 / 42.0 * (1.0 - e2 / 72.0))));
  const double cos_eps_m1 = -e2 / 2.0 * (1.0 - e2 / 12.0 * (1.0 - e2 / 30.0 * (1.0 - e2 / 56.0)));
  const double s0 = s;
  s = s0 + (s0 * cos_eps_m1 + c * sin_eps);
  c = c + (c * cos_eps_m1 - s0 * sin_eps);
}

}  // namespace

Footpoint footpoint(const registry::Ellipsoid& e, double x) {
  const double inv_c = 1.0 / e.c;
  const double mu = x * (1.0 / (e.c * e.arc[0]));
  double s, c;
  math::sincos(mu, s, c);
  const double eps = sine_series(footpoint_series(e), s, c);
  double phi = mu + eps;
  if (std::fabs(eps) <= kSmallAngle)
    add_small_angle(s, c, eps);
  else
    math::sincos(phi, s, c);
  for (int pass = 0; pass < kFootpointPasses; ++pass) {
    if (pass > 0) math::sincos(phi, s, c);
    const double delta = x - registry::meridian_arc(e, phi, s, c);
    if (!std::isfinite(delta)) break;
    // delta / M with M = c / V^3
    const double V2 = 1.0 + e.ep2 * c * c;
    const double step = delta * (V2 * std::sqrt(V2) * inv_c);
    phi += step;
    if (std::fabs(delta) < kFootpointTolerance) {
      // The last step is below 2e-14 rad: its sine and cosine follow to first order, the
      // second-order terms lying far below the last bit.
      const double sf = s + c * step;
      const double cf = c - s * step;
      return {phi, sf, cf, cf > kPoleCosine};
    }
  }
  return {phi, 0.0, 0.0, false};
}

// The radii enter the inverse series only as y/N and as N/M, which are y V / c and V^2 with
// V^2 = 1 + eta^2 (N = c/V, M = c/V^3): written so, the series needs no division by a radius
// on its critical path. tan(phi_f) and the division by cos(phi_f) use one reciprocal.
RawToGeographic GKAGEO(const registry::Ellipsoid& e, double y, double x) {
  const double inv_c = 1.0 / e.c;
  const Footpoint f = footpoint(e, x);
  if (!f.found) return {0.0, 0.0, kBeyondPole};
  const double sec = 1.0 / f.cos_phi;
  const double l = e.ep2 * f.cos_phi * f.cos_phi;  // eta^2
  const double V2 = 1.0 + l;
  const double V = std::sqrt(V2);
  const double t = f.sin_phi * sec;
  const double r = t * t;
  const double yn = y * V * inv_c;  // y / N
  const double o = yn * yn;

  const double R1 = r * (3.0 - 9.0 * l) + 5.0 + l * (1.0 - 4.0 * l);
  const double R2 = r * (90.0 - 252.0 * l + 45.0 * r) + 61.0 + 46.0 * l;
  const double R3 = r * (r * (1575.0 * r + 4095.0) + 3633.0) + 1385.0;
  // d / M with d = (t N o / 2) (1 - ...)
  const double d_M = (t * V2 * o / 2.0) * (1.0 - (o / 12.0) * (R1 - (o / 30.0) * (R2 - (o / 56.0) * R3)));
  const double phi = kRho * (f.phi - d_M);

  const double S1 = 2.0 * r + 1.0 + l;
  const double S2 = r * (24.0 * r + 28.0 + 8.0 * l) + 5.0 + 6.0 * l;
  const double S3 = r * (r * (720.0 * r + 1320.0) + 662.0) + 61.0;
  const double dlam = kRho * yn * (1.0 - (o / 6.0) * (S1 - (o / 20.0) * (S2 - (o / 42.0) * S3))) * sec;
  return {phi, dlam, 0};
}

ConvergenceAndScale GKAMEM(const registry::Ellipsoid& e, double y, double x) {
  const double inv_c = 1.0 / e.c;
  const Footpoint f = footpoint(e, x);
  if (!f.found) return {0.0, 0.0, kBeyondPole};
  const double eta2 = e.ep2 * f.cos_phi * f.cos_phi;
  const double t = f.sin_phi / f.cos_phi;
  const double t2 = t * t;
  const double g = y * std::sqrt(1.0 + eta2) * inv_c;  // y / N
  const double g2 = g * g;
  const double gamma = t * g * (1.0 - (g2 / 3.0) * (t2 + 1.0 - eta2 - (g2 / 5.0) * (5.0 * t2 + 2.0 + 3.0 * t2 * t2)));
  const double k = 1.0 + (g2 / 2.0) * (1.0 + eta2 + g2 / 12.0);
  return {gamma, k, 0};
}

}  // namespace palvek::tm
