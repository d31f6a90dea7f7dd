#pragma once
// Ellipsoid records of the reference-system registry and the quantities derived from them.
//
// Forty records: transverse Mercator system NR uses record index NR - 1, Lambert conformal
// conic NR + 9, Cassini-Soldner NR + 19, oblique stereographic NR + 29. A record holds the
// semi-axes, the polar radius of curvature c = a^2/b, both eccentricities squared and the six
// coefficients of the meridian-arc series, computed once when the record is filled so that
// every later arc costs one sine and cosine. A record is empty while its a is 0.
#include <array>
#include <cmath>

#include "core/sine_series.h"
#include <cstdint>

namespace palvek::registry {

inline constexpr int kEllipsoidRecords = 40;
inline constexpr int kSystems = 10;  // systems per projection family, numbered 1..10

// First record index of each family (system NR uses base + NR - 1).
inline constexpr int kTmRecords = 0;
inline constexpr int kLambertRecords = 10;
inline constexpr int kCassiniRecords = 20;
inline constexpr int kStereographicRecords = 30;

// Ellipsoid codes of the definition routines.
inline constexpr int kEllBessel = 1;
inline constexpr int kEllHayford = 2;
inline constexpr int kEllWgs72 = 3;
inline constexpr int kEllGrs80 = 4;
inline constexpr int kEllKrassowsky = 5;
inline constexpr int kEllClarke1880 = 6;
inline constexpr int kEllUser = -1;

// An ellipsoid code that the projection families' definitions accept: built-in or the caller's.
inline bool definable_ellipsoid(int iell) { return (iell >= kEllBessel && iell <= kEllClarke1880) || iell == kEllUser; }

struct Ellipsoid {
  double a;    // semi-major axis (m)
  double b;    // semi-minor axis (m)
  double c;    // polar radius of curvature a^2/b (m)
  double e2;   // first eccentricity squared 1 - b/c
  double ep2;  // second eccentricity squared c/b - 1
  // Meridian arc G(phi) = c (g1 phi + g2 sin 2phi + g3 sin 4phi + g4 sin 6phi + g5 sin 8phi
  // + g6 sin 10phi): series in e'^2 to the fifth power.
  std::array<double, 6> arc;
  double inv_c;           // 1/c
  double inv_arc_radius;  // 1/(c g1): an arc G times this is the rectifying latitude mu
  // Footpoint latitude of an arc G as a series in the rectifying latitude mu = G / (c g1):
  // phi = mu + f1 sin 2mu + ... + f5 sin 10mu, the reversion of the arc's series to the fifth
  // order; on the built-in ellipsoids within 2e-16 rad of the latitude whose arc is G. A start
  // value for the footpoint iterations, filled with the arc coefficients.
  std::array<double, 5> footpoint;
};

namespace detail {
extern Ellipsoid ELL[kEllipsoidRecords];  // zero at load
}

// A system number of a projection family: 1..10.
inline bool valid_system(int nr) { return nr >= 1 && nr <= kSystems; }

inline bool valid_record(int index) { return index >= 0 && index < kEllipsoidRecords; }

// Record by index from 0; the caller passes a valid index.
inline const Ellipsoid& ellipsoid(int index) { return detail::ELL[index]; }

// The record of ellipsoid code iell (a, b read only for the caller's code -1), computed
// without storing it; false for any other code.
bool ellipsoid_of_code(int iell, double a, double b, Ellipsoid& out);

// Fills record index (0..39) with ellipsoid code iell (a, b read only for the caller's code
// -1). Any other code writes nothing.
void ELLPAR(int index, int iell, double a, double b);

// 0 when nr is 1..10 and transverse Mercator record nr holds an ellipsoid, 1 otherwise.
inline int ISTELLI(int nr) {
  if (!valid_system(nr)) return 1;
  return ellipsoid(kTmRecords + nr - 1).a != 0.0 ? 0 : 1;
}

// Meridian arc length (m) from the equator to latitude phi (radians). The five sine terms are
// summed as sin 2phi times a quartic in cos 2phi (core/sine_series.h), so that an arc costs
// one sine and cosine; this agrees with the term-by-term sum of the five sines to a few units in the last
// place of the arc (below 1e-8 m).
double meridian_arc(const Ellipsoid& e, double phi);
// The same for a caller that has sin phi and cos phi already.
inline double meridian_arc(const Ellipsoid& e, double phi, double sin_phi, double cos_phi) {
  const auto& g = e.arc;
  return e.c * (g[0] * phi + sine_series({g[1], g[2], g[3], g[4], g[5]}, sin_phi, cos_phi));
}

// Radii of curvature at latitude phi (radians).
struct Radii {
  double eta2;  // e'^2 cos^2 phi
  double M;     // meridian radius
  double N;     // prime-vertical radius
  double R;     // Gaussian mean radius sqrt(M N)
};
Radii ELLRAD(const Ellipsoid& e, double phi);

// The same radii from cos phi, for callers that already have it.
inline Radii radii_from_cos(const Ellipsoid& e, double cos_phi) {
  const double eta2 = e.ep2 * cos_phi * cos_phi;
  const double V = std::sqrt(1.0 + eta2);
  return {eta2, e.c / (V * V * V), e.c / V, e.c / (V * V)};
}

// First eccentricity and prime-vertical radius at latitude phi (radians), for the conformal
// projections.
struct EccentricityAndN {
  double e;
  double N;
};
EccentricityAndN ELLRAL(const Ellipsoid& e, double phi);

// Conformal-latitude function tan(pi/4 + phi/2) ((1 - e sin phi)/(1 + e sin phi))^(e/2).
double ALMCEQ(double phi, double e);

}  // namespace palvek::registry
