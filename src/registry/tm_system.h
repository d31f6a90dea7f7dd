#pragma once
// Transverse Mercator reference systems 1..10: the projection half of the registry (zone
// layout, false origin, scale factors, window) and its definition routines. The ellipsoid of
// system NR is transverse Mercator record NR - 1 (registry/ellipsoid.h).
#include <cstdint>

#include "registry/ellipsoid.h"
#include "registry/window.h"

namespace palvek::registry {

// Projection kinds.
inline constexpr int kUndefined = 0;
inline constexpr int kZoned = 1;
inline constexpr int kFixedMeridian = 2;

// Projection codes.
inline constexpr int kGaussKrueger3 = 1;
inline constexpr int kUtm = 2;
inline constexpr int kSixDegreeFrom3E = 3;
inline constexpr int kUtmSouth = 4;
inline constexpr int kUserZoned = -1;
inline constexpr int kUserFixedMeridian = -2;
inline constexpr int kUserCommonValues = -99;

// Error codes of the definition routines.
inline constexpr int kBadSystem = 1;
inline constexpr int kBadEllipsoid = 2;
inline constexpr int kBadProjection = 3;

struct TmProjection {
  double zone_width;       // degrees; 360 for one fixed central meridian
  double l0;               // central meridian of zone 1, or the fixed one (degrees)
  double zone_factor;      // metres per zone number in a full easting; 0 when fixed
  double false_easting;    // m
  double northing_offset;  // false northing minus the unscaled meridian arc of the origin latitude (m)
  double scale_north;      // scale factor of the northing
  double scale_east;       // scale factor of the easting
  Window easting;          // full eastings
  Window northing;         // full northings
};

namespace detail {
extern TmProjection ABB[kSystems];  // zero at load
extern int32_t KABS[kSystems];      // projection kind per system
}  // namespace detail

// Projection and kind of system nr (1..10); the caller checks nr.
inline const TmProjection& tm_projection(int nr) { return detail::ABB[nr - 1]; }
inline int tm_kind(int nr) { return detail::KABS[nr - 1]; }
inline const Ellipsoid& tm_ellipsoid(int nr) { return ellipsoid(kTmRecords + nr - 1); }

// True for the projection codes that read the caller's projection values.
inline bool user_projection_code(int iabb) {
  return iabb == kUserZoned || iabb == kUserFixedMeridian || iabb == kUserCommonValues;
}

// The caller's projection values, read only by the user codes.
struct UserProjection {
  double zb, l0, phi0, kz, fe, fn, mx, my, rmin, rmax, hmin, hmax;
};

// Stores projection code iabb for system index isys (NR - 1), with the origin latitude's
// meridian arc taken on ellipsoid record irec. Codes 1..4 store the built-in rows, -1 and -2
// the caller's zoned and fixed-meridian projections, other negative codes replace only the
// common values (as -99); code 0 and codes above 4 store nothing.
void ABBPAR(int isys, int irec, int iabb, const UserProjection& u);

int DEFSYSTEM(int nr, int iell, int iabb);
int DEFSYSENH(int nr, int iell, int iabb, double a, double b, const UserProjection& u);
int DEFELL(int nr, int iell, double a, double b);
int DEFABB(int nr, int iabb, double zb, double l0, double kz, double fe, double fn, double m0);

// True when systems nr1 and nr2 are both defined and are the same definition: the same
// number, or the same projection kind with equal projection values (windows included) and
// equal ellipsoid records. A point then has the same coordinates in both, and converting it
// from one into the other in the same zone is the identity.
bool same_tm_definition(int nr1, int nr2);

// 0 when system nr is 1..10, has a projection kind and an ellipsoid; 1 otherwise.
// (Defined here: every conversion of the family asks it first, per point.)
inline int ISTSYSTEM(int nr) {
  if (!valid_system(nr)) return 1;
  return tm_kind(nr) != kUndefined && ISTELLI(nr) == 0 ? 0 : 1;
}

}  // namespace palvek::registry
