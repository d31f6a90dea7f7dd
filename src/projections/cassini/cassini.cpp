/*
 * Converts between geographic degrees and Soldner coordinates for the systems stored in
 * detail::PRK, each with the ellipsoid record it is given. GEGPRK and PRKGEG first check system nr
 * with ISTSYSPRK, then pass index nr - 1 and the system's ellipsoid record to GEOPRK or PRKGEO.
 * The forward direction always fills y and x and only flags a point outside the window. The
 * inverse checks the window before any work and fills nothing when that check or the footpoint
 * search fails.
 */
#include "projections/cassini/cassini.h"

#include <cmath>

#include "core/pmath.h"
#include "projections/cassini/cassini_system.h"
#include "registry/ellipsoid.h"

namespace palvek::cassini {

namespace {

// tan phi from sin and cos; 0 where cos phi vanishes.
double tangent(double s, double c) { return std::fabs(c) > 1e-21 ? s / c : 0.0; }

}  // namespace

SoldnerResult GEOPRK(int isys, int irec, double phi_deg, double lam_deg) {
  const CassiniSystem& p = detail::PRK[isys];
  const registry::Ellipsoid& ell = registry::ellipsoid(irec);

  const double phi = phi_deg / math::kRadToDeg;
  const double l = (lam_deg - p.lam0) / math::kRadToDeg;  // not reduced to +-180 degrees
  const double G = registry::meridian_arc(ell, phi);
  const registry::Radii r = registry::ELLRAD(ell, phi);
  double s, c;
  math::sincos(phi, s, c);
  const double t = tangent(s, c);
  const double l2 = l * l;

  SoldnerResult out;
  // The series gives y relative to the origin meridian, then adds the false easting fe.
  out.y = r.N * l * c * (1.0 - l2 * s * s * (l2 * c * c * (8.0 - t * t) / 20.0 + 1.0) / 6.0) + p.fe;
  // The meridian arc G counts from the equator, so subtracting the origin's arc G0 makes x count
  // from the origin latitude before fn is added.
  out.x = G + r.N * l2 * s * c * (l2 * c * c * (5.0 - t * t + 5.0 * r.eta2) / 12.0 + 1.0) * 0.5 - p.G0 + p.fn;
  out.code = (p.y.contains(out.y) && p.x.contains(out.x)) ? 0 : kOutsideWindow;
  return out;
}

GeographicResult PRKGEO(int isys, int irec, double y, double x) {
  const CassiniSystem& p = detail::PRK[isys];
  const registry::Ellipsoid& ell = registry::ellipsoid(irec);
  GeographicResult out;
  if (!p.y.contains(y) || !p.x.contains(x)) {
    out.code = kOutsideWindow;
    return out;
  }

  // Footpoint latitude: the latitude whose meridian arc is the arc of the point's x.
  const double Gx = p.G0 + x - p.fn;
  // The arc divided by the semi-major axis is the first guess, close to the footpoint because the
  // meridian radius is near a.
  double phi = Gx / ell.a;
  bool converged = false;
  for (int pass = 0; pass < kMaxFootpointPasses; ++pass) {
    const double d = Gx - registry::meridian_arc(ell, phi);
    // Newton step: the derivative of the meridian arc with respect to latitude is the meridian
    // radius M.
    phi = phi + d / registry::ELLRAD(ell, phi).M;
    // A non-finite latitude stops the search with converged still false, which gives code 8.
    if (!std::isfinite(phi)) break;
    // d is measured before this pass's step, so the accepted latitude has had one more correction
    // than the residual that was tested.
    if (std::fabs(d) < 1e-7) {
      converged = true;
      break;
    }
  }
  if (!converged) {
    out.code = kOutsideWindow;
    return out;
  }

  const registry::Radii r = registry::ELLRAD(ell, phi);
  double s, c;
  math::sincos(phi, s, c);
  // The same cosine threshold as tangent(); below it the footpoint is taken to be at a pole.
  if (std::fabs(c) > 1e-21) {
    const double t = tangent(s, c);
    const double t2 = t * t;
    // m is the easting without its false offset, divided by the normal radius at the footpoint.
    const double m = (y - p.fe) / r.N;
    const double m2 = m * m;
    out.phi = math::kRadToDeg *
              (phi - (1.0 + r.eta2) * t * m2 * (1.0 - m2 * (3.0 * t2 + 1.0 + r.eta2 - 9.0 * r.eta2 * t2) / 12.0) * 0.5);
    out.lam = p.lam0 + math::kRadToDeg * m * (1.0 - m2 * (t2 - m2 * t2 * (3.0 * t2 + 1.0) / 5.0) / 3.0) / c;
  } else {
    out.phi = 90.0;  // footpoint at a pole
    out.lam = 0.0;
  }
  return out;
}

SoldnerResult GEGPRK(int nr, double phi, double lam) {
  // Both coordinates are zero with code 1, so written() is false.
  if (ISTSYSPRK(nr) != 0) return {0, 0, kUndefinedSystem};
  return GEOPRK(nr - 1, cassini_record(nr), phi, lam);
}

GeographicResult PRKGEG(int nr, double y, double x) {
  if (ISTSYSPRK(nr) != 0) return {0, 0, kUndefinedSystem};
  return PRKGEO(nr - 1, cassini_record(nr), y, x);
}

}  // namespace palvek::cassini
