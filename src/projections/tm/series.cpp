#include "projections/tm/series.h"

#include <array>
#include <cmath>

#include "core/pmath.h"
#include "core/sine_series.h"

namespace palvek::tm {

namespace {

// Divisions by constants in the series are written as products with the constants'
// reciprocals, which the compiler folds: a product costs a fraction of a division, and the
// results differ from the quotients by at most a unit in the last place of a term.

constexpr double kFootpointTolerance = 1e-7;  // m of meridian arc
// A footpoint whose cosine is this small or negative lies on or beyond a pole.
constexpr double kPoleCosine = 1e-21;

// Sine and cosine of mu + eps from those of mu, for a small eps: the addition theorem with
// sin eps and cos eps - 1 from their Taylor series, whose omitted terms (eps^9 / 9!,
// eps^8 / 8!) stay below a tenth of the last bit for |eps| <= 0.02; the built-in ellipsoids
// have |eps| < 0.003.
constexpr double kSmallAngle = 0.02;
[[gnu::always_inline]] inline void add_small_angle(double& s, double& c, double eps) {
  const double e2 = eps * eps;
  const double e4 = e2 * e2;
  const double sin_eps = eps + (eps * e2) * ((-1.0 / 6.0 + e2 * (1.0 / 120.0)) - e4 * (1.0 / 5040.0));
  const double cos_eps_m1 = e2 * ((-0.5 + e2 * (1.0 / 24.0)) - e4 * (1.0 / 720.0));
  const double s0 = s;
  s = s0 + (s0 * cos_eps_m1 + c * sin_eps);
  c = c + (c * cos_eps_m1 - s0 * sin_eps);
}

// Footpoint latitude: the latitude whose meridian arc equals x, by Newton's iteration
// phi += (x - G(phi)) / M(phi) until a pass corrects by less than 1e-7 m of arc (that pass's
// correction applied), at most kFootpointPasses passes, from the start value of the
// ellipsoid's footpoint series.
//
// It gives the latitude of the last pass with what the inverse series need there (sine,
// cosine, secant, V = sqrt(1 + eta^2)) and that pass's correction step, below 1e-7 m of arc,
// that is 2e-14 rad: the footpoint latitude is phi + step. The callers evaluate their series
// at phi, where everything is known before the arc is, and carry the results across the step
// to first order; so only a product and a sum wait for the arc.
struct Footpoint {
  double phi;  // radians, of the last pass
  double step;
  double sin_phi, cos_phi, sec_phi;
  double V;
  bool found;  // false: beyond a pole, not settled, or not finite
};

// Inlined into its two callers: its results then stay in registers.
[[gnu::always_inline]] inline Footpoint footpoint(const registry::Ellipsoid& e, double x) {
  const double mu = x * e.inv_arc_radius;
  double s, c;
  math::sincos_latitude(mu, s, c);
  const double eps = sine_series(e.footpoint, s, c);
  double phi = mu + eps;
  if (std::fabs(eps) <= kSmallAngle)
    add_small_angle(s, c, eps);
  else
    math::sincos_latitude(phi, s, c);
  for (int pass = 0; pass < kFootpointPasses; ++pass) {
    if (pass > 0) math::sincos_latitude(phi, s, c);
    const double V2 = 1.0 + e.ep2 * c * c;
    const double V = std::sqrt(V2);
    const double sec = 1.0 / c;
    const double delta = x - registry::meridian_arc(e, phi, s, c);
    if (!std::isfinite(delta)) break;
    const double step = delta * (V2 * V * e.inv_c);  // delta / M with M = c / V^3
    if (std::fabs(delta) < kFootpointTolerance) return {phi, step, s, c, sec, V, c - s * step > kPoleCosine};
    phi += step;
  }
  return {phi, 0.0, 0.0, 0.0, 0.0, 0.0, false};
}

}  // namespace

// The radii enter the inverse series only as y/N and as N/M, which are y V / c and V^2 with
// V^2 = 1 + eta^2 (N = c/V, M = c/V^3): written so, the series needs no division by a radius.
RawToGeographic GKAGEO(const registry::Ellipsoid& e, double y, double x) {
  const Footpoint f = footpoint(e, x);
  if (!f.found) return {0.0, 0.0, 0.0, kBeyondPole};
  const double sec = f.sec_phi;
  const double l = e.ep2 * f.cos_phi * f.cos_phi;  // eta^2
  const double V2 = 1.0 + l;
  const double t = f.sin_phi * sec;
  const double r = t * t;
  const double yn = y * f.V * e.inv_c;  // y / N
  const double o = yn * yn;

  const double R1 = r * (3.0 - 9.0 * l) + 5.0 + l * (1.0 - 4.0 * l);
  const double R2 = r * (90.0 - 252.0 * l + 45.0 * r) + 61.0 + 46.0 * l;
  const double R3 = r * (r * (1575.0 * r + 4095.0) + 3633.0) + 1385.0;
  // d / M = t q with d = (t N o / 2) (1 - ...)
  const double q = (V2 * o / 2.0) * detail::one_plus_cubic(o, -R1 * (1.0 / 12.0), R2 * (1.0 / 360.0), -R3 * (1.0 / 20160.0));
  const double d_M = t * q;

  const double S1 = 2.0 * r + 1.0 + l;
  const double S2 = r * (24.0 * r + 28.0 + 8.0 * l) + 5.0 + 6.0 * l;
  const double S3 = r * (r * (720.0 * r + 1320.0) + 662.0) + 61.0;
  const double dlam = math::kRadToDeg * yn * detail::one_plus_cubic(o, -S1 * (1.0 / 6.0), S2 * (1.0 / 120.0), -S3 * (1.0 / 5040.0)) * sec;

  // Across the step: d/M grows by (1 + t^2) q per radian of footpoint latitude (the change of
  // t; those of eta^2 and of the brackets are a few percent of it), the longitude by
  // t / V^2 = t (1 - eta^2) times itself (the changes of the secant and of y/N). On the
  // built-in ellipsoids the step stays below 2e-16 rad, as the start value already meets the
  // arc to 1e-9 m, and what these first-order terms leave out is far below 1e-16 degrees.
  const double phi = math::kRadToDeg * ((f.phi - d_M) + f.step * (1.0 - (1.0 + r) * q));
  return {phi, dlam + (dlam * (t * (1.0 - l))) * f.step, dlam, 0};
}

ConvergenceAndScale GKAMEM(const registry::Ellipsoid& e, double y, double x) {
  const Footpoint f = footpoint(e, x);
  if (!f.found) return {0.0, 0.0, kBeyondPole};
  // Sine, cosine and tangent carried across the step to first order, which keeps them within
  // a unit in the last place (V moves by less than half a unit there).
  const double t0 = f.sin_phi * f.sec_phi;
  const double t = t0 + (1.0 + t0 * t0) * f.step;
  const double cf = f.cos_phi - f.sin_phi * f.step;
  const double eta2 = e.ep2 * cf * cf;
  const double t2 = t * t;
  const double g = y * f.V * e.inv_c;  // y / N
  const double g2 = g * g;
  const double gamma = t * g * (1.0 - (g2 * (1.0 / 3.0)) * (t2 + 1.0 - eta2 - (g2 * (1.0 / 5.0)) * (5.0 * t2 + 2.0 + 3.0 * t2 * t2)));
  const double k = 1.0 + (g2 / 2.0) * (1.0 + eta2 + g2 * (1.0 / 12.0));
  return {gamma, k, 0};
}

}  // namespace palvek::tm
