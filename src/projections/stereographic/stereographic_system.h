#pragma once
// Oblique stereographic reference systems 1..10 (double projection): the ellipsoid is mapped
// conformally onto the Gauss conformal sphere of radius R0 (the Gaussian mean radius at the
// origin latitude), on which longitudes are n times the ellipsoidal ones and the latitude B
// follows tan(pi/4 + B/2) = U(phi)^n / K; the sphere is then projected stereographically from
// the point opposite the origin onto the plane tangent at the origin, scaled by k0.
// The ellipsoid of system NR is record NR + 29 (registry/ellipsoid.h).
#include "registry/ellipsoid.h"
#include "registry/window.h"

namespace palvek::stereographic {

// Projection codes.
inline constexpr int kNetherlands = 1;  // Rijksdriehoeksmeting on Bessel 1841
inline constexpr int kUserParameters = -1;

// Error codes of the definition.
inline constexpr int kBadSystem = 1;
inline constexpr int kBadEllipsoid = 2;
inline constexpr int kBadProjection = 3;  // also: k0 not positive, constants not computable

struct StereographicProjection {
  double lam0;         // origin longitude as given (degrees)
  double sin_B0;       // B0 = origin latitude on the conformal sphere
  double cos_B0;
  double fe, fn;       // false easting and northing (m)
  double two_R0_k0;    // diameter of the sphere times the origin's scale factor (m)
  double n;            // sphere longitude = n times the ellipsoidal longitude
  double K;            // constant of the conformal latitude mapping
  // +1, or -1 for an origin at the south pole: that system is the mirror image of the one at
  // the north pole, computed with latitudes and northings (from the false northing) negated.
  double mirror;
  registry::Window easting;
  registry::Window northing;
};

namespace detail {
extern StereographicProjection NLS[registry::kSystems];  // zero at load
}

using registry::valid_system;

// Row and ellipsoid of system nr (1..10); the caller checks nr.
inline const StereographicProjection& stereographic_projection(int nr) { return detail::NLS[nr - 1]; }
inline int stereographic_record(int nr) { return registry::kStereographicRecords + nr - 1; }
inline const registry::Ellipsoid& stereographic_ellipsoid(int nr) {
  return registry::ellipsoid(stereographic_record(nr));
}

// Origin, false origin, scale and window of a system; angles in degrees.
struct StereographicParameters {
  double phi0, lam0;
  double fe, fn, k0;
  registry::Window easting;
  registry::Window northing;
};

// Constants of the system on ellipsoid e. An origin at the south pole gives the mirror image of
// the north-polar system (mirror -1); values that make no system (an origin beyond a pole, an
// ellipsoid without a real eccentricity) leave constants that computable() refuses.
StereographicProjection NLSPAR(const registry::Ellipsoid& e, const StereographicParameters& p);

// True when the constants are finite numbers that the conversions can compute with.
bool computable(const StereographicProjection& s);

// The caller's definition: ellipsoid code (1..6, or -1 with a and b) and the parameters.
struct UserDefinition {
  int iell;
  double a, b;
  StereographicParameters params;
};

// Defines system nr: projection code 1 (u not read) or -1. Returns 0 or an error code; a
// refused definition writes nothing.
int DEFSYSNLS(int nr, int iproj, const UserDefinition& u);

// 0 when nr is 1..10, its ellipsoid has a > 0.001 m and its 2 R0 k0 exceeds 0.001 m; else 1.
int ISTSYSNLS(int nr);

}  // namespace palvek::stereographic
