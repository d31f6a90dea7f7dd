#pragma once
// The transverse Mercator projection of the library: the classic Gauss-Krueger series to the
// eighth order in the longitude difference on an ellipsoid record, with scale 1 about the
// central meridian ("raw" plane coordinates).
//
// Raw coordinates: the northing x counts from the equator (x = G(phi), the meridian arc, on the
// central meridian), the easting y from the central meridian, positive east; both in metres.
// Zones, false origins, the system's scale factors and windows are not known here
// (projections/tm/zones.h adds them).
//
// The series are the classic Gauss-Krueger expansions in powers of the longitude difference
// (forward) and of y/N about the footpoint latitude (inverse), evaluated in nested form.
// Within 3 degrees of the central meridian a forward and inverse round trip closes to about
// 1e-10 degrees; the truncation grows as the eighth power of the longitude difference.
//
// Evaluation: one sine and cosine of the latitude per point, without the general argument
// reduction (math::sincos_latitude); the meridian arc is summed from them
// (registry::meridian_arc). The footpoint iteration starts from the ellipsoid's footpoint
// series in the rectifying latitude, which on the built-in ellipsoids already meets the arc
// to 1e-9 m, so that the first pass is the one that ends it; the inverse series are evaluated
// at that pass's latitude, in parallel with its arc, and carried across its tiny step.
// Divisions by radii and by constants are written as products. The results agree with the
// term-by-term evaluation (five sines per arc, start X/a, the quotients as written) to below
// 1e-8 m and 1e-13 degrees.
#include <cmath>
#include <cstdint>

#include "core/pmath.h"
#include "registry/ellipsoid.h"
#include "registry/tm_system.h"

namespace palvek::tm {

// Flag of the inverse routines: the footpoint latitude could not be found within the
// meridian, because it lies beyond a pole (|x| beyond the quarter meridian) or the iteration
// did not settle (a coordinate that is not finite, or so large that its neighbouring values
// lie more than the iteration's tolerance apart).
inline constexpr int32_t kBeyondPole = 8;

// Raw plane coordinates (m).
struct RawPoint {
  double y;  // easting from the central meridian
  double x;  // northing from the equator
};

namespace detail {
// The series' brackets 1 + (z/a)(P + (z/b)(Q + (z/c) R)), expanded to 1 + c1 z + c2 z^2 + c3 z^3
// with c1 = P/a, c2 = Q/(ab), c3 = R/(abc) and evaluated in Estrin's scheme: the coefficients
// do not wait for z, and the chain after z is three products and two sums long instead of
// six and three.
inline double one_plus_cubic(double z, double c1, double c2, double c3) { return (1.0 + z * c1) + (z * z) * (c2 + z * c3); }
}  // namespace detail

// GEOGKA: latitude phi and longitude difference dlam (degrees) to raw coordinates. (Defined
// here: the forward conversions inline it.)
inline RawPoint GEOGKA(const registry::Ellipsoid& e, double phi_deg, double dlam_deg) {
  const double phi = phi_deg / math::kRadToDeg;
  const double l = dlam_deg / math::kRadToDeg;
  double s, c;
  math::sincos_latitude(phi, s, c);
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
  const double X = G + (N * s * l * A / 2.0) * detail::one_plus_cubic(B, P1 * (1.0 / 12.0), P2 * (1.0 / 360.0), P3 * (1.0 / 20160.0));

  const double Q1 = 1.0 - w + eta2;
  const double Q2 = w * (w - 18.0) + 5.0 + eta2 * (14.0 - 58.0 * w);
  const double Q3 = w * (w * (179.0 - w) - 479.0) + 61.0;
  const double Y = N * A * detail::one_plus_cubic(B, Q1 * (1.0 / 6.0), Q2 * (1.0 / 120.0), Q3 * (1.0 / 5040.0));
  return {Y, X};
}

// GKAGEO: raw coordinates to latitude and longitude difference (degrees). On ifehl
// kBeyondPole the two angles are not meaningful.
struct RawToGeographic {
  double phi;
  double dlam;
  double dlam_near;  // dlam before the footpoint's last step is carried in: known before the
                     // arc, and on the built-in ellipsoids within 1e-12 degrees of dlam
  int32_t ifehl;     // 0 or kBeyondPole
};
RawToGeographic GKAGEO(const registry::Ellipsoid& e, double y, double x);

// GKAMEM: meridian convergence (radians, positive where grid north lies east of true north)
// and point scale of the raw projection at raw coordinates. On ifehl kBeyondPole neither is
// meaningful.
struct ConvergenceAndScale {
  double gamma;
  double k;
  int32_t ifehl;  // 0 or kBeyondPole
};
ConvergenceAndScale GKAMEM(const registry::Ellipsoid& e, double y, double x);

// GKAMAS: a point scale of the raw projection times the magnitude of the system's northing
// scale factor.
inline double GKAMAS(const registry::TmProjection& p, double k) { return k * std::fabs(p.scale_north); }

// Passes of the footpoint iteration at most; three to five are usual from the textbook start
// X/a, one or two from the start value used here.
inline constexpr int kFootpointPasses = 30;

}  // namespace palvek::tm
