#pragma once
// Lambert conformal conic reference systems 1..10: the cone constants of each system and
// their definition from one of eight published grids or from the caller's parameters.
//
// The parallel of latitude phi is the circle of radius r(phi) = K U(phi)^-n about the apex of
// the cone, U being the conformal-latitude function ALMCEQ; a longitude difference dlam turns
// into the plane angle n dlam about the apex. Easting = Xs + r sin(theta), northing =
// Ys - r cos(theta). The ellipsoid of system NR is record NR + 9 (registry/ellipsoid.h).
#include <cmath>

#include "registry/ellipsoid.h"
#include "registry/window.h"

namespace palvek::lambert {

// Projection codes: 1..8 the built-in grids, -1 the caller's parameters.
inline constexpr int kEtrs89Europe = 1;
inline constexpr int kBelgianLambert72 = 2;
inline constexpr int kLambertI = 3;
inline constexpr int kLambertII = 4;
inline constexpr int kLambertIIExtended = 5;
inline constexpr int kLambertIII = 6;
inline constexpr int kLambertIV = 7;
inline constexpr int kLambert93 = 8;
inline constexpr int kUserParameters = -1;

// Error codes of the definition.
inline constexpr int kBadSystem = 1;
inline constexpr int kBadEllipsoid = 2;
inline constexpr int kBadProjection = 3;  // also: constants of the cone not finite

struct LambertProjection {
  double n;        // cone constant
  double K;        // radius constant (m): r(phi) = K U(phi)^-n
  double lam0;     // central meridian (degrees)
  double Xs;       // easting of the apex = false easting (m)
  double Ys;       // northing of the apex = false northing + r(origin latitude) (m)
  registry::Window easting;
  registry::Window northing;
};

namespace detail {
extern LambertProjection ALC[registry::kSystems];  // zero at load
}

using registry::valid_system;

// Row and ellipsoid of system nr (1..10); the caller checks nr.
inline const LambertProjection& lambert_projection(int nr) { return detail::ALC[nr - 1]; }
inline int lambert_record(int nr) { return registry::kLambertRecords + nr - 1; }
inline const registry::Ellipsoid& lambert_ellipsoid(int nr) { return registry::ellipsoid(lambert_record(nr)); }

// What defines a cone: the two-parallel form on phi1 and phi2 when parallels is 2 and they
// differ by more than 1e-10 degree, else the one-parallel form on phi0 with scale k0 there
// (k0 <= 1e-10 meaning 1; phi0 at a pole gives the polar stereographic plane). Angles in
// degrees.
struct LambertParameters {
  int parallels;
  double phi1, phi2;  // standard parallels, read in the two-parallel form only
  double lam0;
  double phi0;  // latitude of origin (the standard parallel in the one-parallel form)
  double fe, fn, k0;
  registry::Window easting;
  registry::Window northing;
};

// True when p takes the two-parallel form; k0 then has no effect.
inline bool two_parallel_form(const LambertParameters& p) {
  return p.parallels == 2 && std::fabs(p.phi1 - p.phi2) > 1e-10;
}

// The caller's definition: ellipsoid code (1..6, or -1 with a and b) and the cone.
struct UserDefinition {
  int iell;
  double a, b;
  LambertParameters cone;
};

// Constants of the cone on ellipsoid e. Not finite (n = 0 at an equatorial origin or with
// parallels symmetric about the equator) means no cone; the caller checks.
LambertProjection LACPAR(const registry::Ellipsoid& e, const LambertParameters& p);

// Radius constant K of the polar stereographic plane (a one-parallel cone at a pole) with
// scale 1 at its pole on ellipsoid e; with scale k0 there K = +-k0 polar_radius(e).
double polar_radius(const registry::Ellipsoid& e);
bool finite_cone(const LambertProjection& p);

// Defines system nr: projection code iproj 1..8 (u not read) or -1 (u read). Returns 0 or an
// error code; a refused definition writes nothing.
int DEFSYSLAC(int nr, int iproj, const UserDefinition& u);

// 0 when nr is 1..10 and the system has a cone constant or a radius constant, 1 otherwise.
int ISTSYSLAC(int nr);

}  // namespace palvek::lambert
