/*
 * Holds the projection rows and kinds of transverse Mercator systems 1..10 and the routines that
 * define them. Each definition checks its codes, fills the system's ellipsoid record through
 * ELLPAR and then its projection through ABBPAR, which reads that record for the origin latitude's
 * meridian arc. DEFELL and DEFABB change only one half and accept systems 1..3 alone.
 * same_tm_definition compares two defined systems value by value.
 */
#include "registry/tm_system.h"

namespace palvek::registry {

namespace detail {
// Index NR - 1 per system; a KABS of kUndefined (0) marks a system that ISTSYSTEM reports as
// undefined.
TmProjection ABB[kSystems];
int32_t KABS[kSystems];
}  // namespace detail

namespace {

bool builtin_ellipsoid(int iell) { return iell >= 1 && iell <= 6; }
bool builtin_projection(int iabb) { return iabb >= 1 && iabb <= 4; }

// Built-in projections, all with origin latitude 0. The UTM rows end their easting window at
// 61 000 000 so that zone 60 (full eastings about 60 166 000 .. 60 834 000) lies inside.
TmProjection builtin_row(int iabb) {
  switch (iabb) {
    case kGaussKrueger3:
      return {3, 3, 1000000, 500000, 0, 1, 1, {0, 120000000}, {-10000000, 10000000}};
    case kUtm:
      return {6, -177, 1000000, 500000, 0, 0.9996, 0.9996, {0, 61000000}, {-10000000, 10000000}};
    case kSixDegreeFrom3E:
      return {6, 3, 1000000, 500000, 0, 0.9996, 0.9996, {0, 10000000}, {-10000000, 10000000}};
    default:  // kUtmSouth
      return {6, -177, 1000000, 500000, 10000000, 0.9996, 0.9996, {0, 61000000}, {0, 20000000}};
  }
}

}  // namespace

void ABBPAR(int isys, int irec, int iabb, const UserProjection& u) {
  // Negative codes other than -1 and -2 pass this guard and replace only the common values below.
  if (isys < 0 || isys >= kSystems || iabb == 0 || iabb > 4) return;
  TmProjection& p = detail::ABB[isys];
  int32_t& kind = detail::KABS[isys];
  // Built-in rows read neither u nor the ellipsoid record.
  if (iabb > 0) {
    p = builtin_row(iabb);
    kind = kZoned;
    return;
  }
  if (iabb == kUserZoned) {
    p.zone_width = u.zb;
    p.zone_factor = u.kz;
    kind = kZoned;
  } else if (iabb == kUserFixedMeridian) {
    p.zone_width = 360;
    p.zone_factor = 0;
    kind = kFixedMeridian;
  }
  p.l0 = u.l0;
  p.false_easting = u.fe;
  // Degrees to radians. With phi0 = 0 the arc is 0 and northing_offset equals fn.
  const double t = u.phi0 / 57.29577951308232;
  p.northing_offset = u.fn - meridian_arc(ellipsoid(irec), t);
  p.scale_north = u.mx;
  p.scale_east = u.my;
  p.easting = {u.rmin, u.rmax};
  p.northing = {u.hmin, u.hmax};
}

int DEFSYSTEM(int nr, int iell, int iabb) {
  if (!valid_system(nr)) return kBadSystem;
  if (!builtin_ellipsoid(iell)) return kBadEllipsoid;
  if (!builtin_projection(iabb)) return kBadProjection;
  // The ellipsoid goes first; a caller's projection reads this record for its arc.
  ELLPAR(kTmRecords + nr - 1, iell, 0, 0);
  ABBPAR(nr - 1, kTmRecords + nr - 1, iabb, UserProjection{});
  return 0;
}

int DEFSYSENH(int nr, int iell, int iabb, double a, double b, const UserProjection& u) {
  if (!valid_system(nr)) return kBadSystem;
  if (!builtin_ellipsoid(iell) && iell != kEllUser) return kBadEllipsoid;
  if (!builtin_projection(iabb) && !user_projection_code(iabb)) return kBadProjection;
  ELLPAR(kTmRecords + nr - 1, iell, a, b);
  ABBPAR(nr - 1, kTmRecords + nr - 1, iabb, u);
  return 0;
}

int DEFELL(int nr, int iell, double a, double b) {
  // Systems 1..3 only, and ellipsoid codes 1..5: Clarke 1880 (6) is refused here.
  if (nr < 1 || nr > 3) return kBadSystem;
  if ((iell < 1 || iell > 5) && iell != kEllUser) return kBadEllipsoid;
  ELLPAR(kTmRecords + nr - 1, iell, a, b);
  return 0;
}

int DEFABB(int nr, int iabb, double zb, double l0, double kz, double fe, double fn, double m0) {
  if (nr < 1 || nr > 3) return kBadSystem;
  if (iabb != kGaussKrueger3 && iabb != kUtm && iabb != kUserZoned) return kBadProjection;
  // The row is written directly with the fixed wide windows, both scale factors m0.
  if (iabb == kUserZoned) {
    // Origin latitude 0, so the false northing needs no meridian arc.
    detail::ABB[nr - 1] = {zb, l0, kz, fe, fn, m0, m0, {0, 120000000}, {-10000000, 10000000}};
    detail::KABS[nr - 1] = kZoned;
  } else {
    ABBPAR(nr - 1, kTmRecords + nr - 1, iabb, UserProjection{});
  }
  return 0;
}

namespace {

bool same_window(const Window& a, const Window& b) { return a.min == b.min && a.max == b.max; }

bool same_projection(const TmProjection& a, const TmProjection& b) {
  return a.zone_width == b.zone_width && a.l0 == b.l0 && a.zone_factor == b.zone_factor &&
         a.false_easting == b.false_easting && a.northing_offset == b.northing_offset &&
         a.scale_north == b.scale_north && a.scale_east == b.scale_east && same_window(a.easting, b.easting) &&
         same_window(a.northing, b.northing);
}

// The derived quantities of a record follow from its semi-axes; they are compared all the same,
// so that two records count as one only when every value a conversion reads is equal.
bool same_ellipsoid(const Ellipsoid& a, const Ellipsoid& b) {
  // Exact floating-point equality: records filled from the same code and axes compare equal.
  return a.a == b.a && a.b == b.b && a.c == b.c && a.e2 == b.e2 && a.ep2 == b.ep2 && a.arc == b.arc &&
         a.inv_c == b.inv_c && a.inv_arc_radius == b.inv_arc_radius && a.footpoint == b.footpoint;
}

}  // namespace

bool same_tm_definition(int nr1, int nr2) {
  // An undefined system never matches, not even itself.
  if (ISTSYSTEM(nr1) != 0 || ISTSYSTEM(nr2) != 0) return false;
  if (nr1 == nr2) return true;
  return tm_kind(nr1) == tm_kind(nr2) && same_projection(tm_projection(nr1), tm_projection(nr2)) &&
         same_ellipsoid(tm_ellipsoid(nr1), tm_ellipsoid(nr2));
}

}  // namespace palvek::registry
