#pragma once
// Cassini-Soldner reference systems 1..10: origin, meridian arc of the origin latitude, false
// offsets and validity window of each system. The ellipsoid of system NR is ellipsoid record
// NR + 19 (counted from 0), which no other family writes.
//
// The built-in systems are the Prussian Soldner origins of the cadastral surveys on the Bessel
// ellipsoid, tabulated east of Ferro; their longitudes are taken to Greenwich by subtracting
// 17 deg 40'.
#include <cstdint>

#include "registry/ellipsoid.h"
#include "registry/window.h"

namespace palvek::cassini {

// Projection codes.
inline constexpr int kFirstBuiltinOrigin = 15;
inline constexpr int kLastBuiltinOrigin = 40;
inline constexpr int kBuiltinWithOffsets = 88;  // origin 18 with false easting 40 000 m, northing 10 000 m
inline constexpr int kUserParameters = -1;

// Error codes of the definition.
inline constexpr int kBadSystem = 1;
inline constexpr int kBadEllipsoid = 2;
inline constexpr int kBadProjection = 3;

struct CassiniSystem {
  double phi0;           // origin latitude (degrees)
  double lam0;           // origin meridian, east of Greenwich (degrees)
  double G0;             // meridian arc of phi0 on the system's ellipsoid (m)
  double fe;             // false easting, added to Soldner y (m)
  double fn;             // false northing, added to Soldner x (m)
  registry::Window y;    // full y, false easting included
  registry::Window x;    // full x, false northing included
  double reserved;       // unused, stays 0
};

namespace detail {
extern CassiniSystem PRK[registry::kSystems];  // zero at load
}

// System nr (1..10) and its ellipsoid; the caller checks nr.
inline const CassiniSystem& cassini_system(int nr) { return detail::PRK[nr - 1]; }
inline int cassini_record(int nr) { return registry::kCassiniRecords + nr - 1; }
inline const registry::Ellipsoid& cassini_ellipsoid(int nr) { return registry::ellipsoid(cassini_record(nr)); }

// The caller's parameters of code -1 (read only for that code).
struct UserCassini {
  int iell;
  double a, b;
  double phi0, lam0, fe, fn, ymin, ymax, xmin, xmax;
};

// Stores the projection values of system index isys (NR - 1) and the meridian arc of phi0 on
// ellipsoid record irec, which must already be filled.
void PRKPAR(int isys, int irec, double phi0, double lam0, double fe, double fn, double ymin, double ymax,
            double xmin, double xmax);

// Defines system nr with projection code iprk; returns 0 or an error code, and writes nothing
// on an error.
int DEFSYSPRK(int nr, int iprk, const UserCassini& u);

// 0 when system nr is 1..10, its ellipsoid has a semi-major axis above 1 mm and its origin is
// not (0, 0); 1 otherwise.
int ISTSYSPRK(int nr);

}  // namespace palvek::cassini
