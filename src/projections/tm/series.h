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
// Evaluation: one sine and cosine of the latitude per point; the meridian arc is summed from
// them (registry::meridian_arc). The footpoint iteration starts from the ellipsoid's
// footpoint series in the rectifying latitude, which on the built-in ellipsoids already meets
// the arc to 1e-9 m, so that the first pass is the one that ends it. Divisions by radii and
// by constants are written as products. The results agree with the term-by-term evaluation
// (five sines per arc, start X/a, the quotients as written) to below 1e-8 m and 1e-13 degrees.
#include <cmath>
#include <cstdint>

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

// GEOGKA: latitude phi and longitude difference dlam (degrees) to raw coordinates.
RawPoint GEOGKA(const registry::Ellipsoid& e, double phi, double dlam);

// GKAGEO: raw coordinates to latitude and longitude difference (degrees). On ifehl
// kBeyondPole the two angles are not meaningful.
struct RawToGeographic {
  double phi;
  double dlam;
  int32_t ifehl;  // 0 or kBeyondPole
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
