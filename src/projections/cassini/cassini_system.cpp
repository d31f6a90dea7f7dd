/*
 * Holds the table of Cassini systems and fills it. PRKPAR stores an origin, false offsets and a
 * window, together with the meridian arc of the origin latitude. DEFSYSPRK sets up a system from
 * user parameters or from one of the tabulated origins (codes 15..40, on the Bessel ellipsoid with
 * a window of ±100 km), or from origin 18 with false offsets of 40000 and 10000. Each branch calls
 * ELLPAR before PRKPAR, because PRKPAR reads the ellipsoid record to compute G0. ISTSYSPRK reports
 * a system as undefined while its record or origin is still empty.
 */
#include "projections/cassini/cassini_system.h"

#include "core/pmath.h"
#include "text/degrees.h"

namespace palvek::cassini {

namespace detail {
// Indexed by nr - 1. Static storage starts at zero, so an undefined entry has phi0 = lam0 = 0.
CassiniSystem PRK[registry::kSystems];
}

namespace {

struct Dms {
  int32_t deg, min;
  double sec;
};
struct Origin {
  Dms lat;
  Dms lon_ferro;  // east of Ferro
};

// Origins of codes 15..40.
constexpr Origin kOrigins[kLastBuiltinOrigin - kFirstBuiltinOrigin + 1] = {
    {{51, 55, 44.5335}, {32, 19, 43.6659}},  // 15
    {{53, 6, 6.6450}, {32, 22, 5.2034}},     // 16
    {{54, 5, 49.1594}, {31, 2, 43.7053}},    // 17
    {{52, 25, 7.1338}, {31, 17, 37.9332}},   // 18
    {{52, 26, 14.1346}, {30, 23, 43.7870}},  // 19
    {{51, 33, 40.9038}, {30, 40, 27.3695}},  // 20
    {{51, 10, 35.6276}, {29, 18, 29.0172}},  // 21
    {{50, 51, 8.5674}, {28, 8, 3.9542}},     // 22
    {{52, 7, 34.5112}, {29, 18, 7.8117}},    // 23
    {{54, 28, 12.6744}, {26, 54, 2.7995}},   // 24
    {{53, 49, 6.2171}, {27, 42, 31.9268}},   // 25
    {{54, 12, 39.9835}, {28, 23, 34.9115}},  // 26
    {{52, 37, 32.6709}, {27, 44, 54.8477}},  // 27
    {{51, 47, 47.2820}, {27, 56, 28.1079}},  // 28
    {{53, 43, 52.4446}, {26, 43, 27.8973}},  // 29
    {{52, 52, 51.1814}, {25, 11, 50.2361}},  // 30
    {{51, 54, 46.8593}, {26, 30, 25.8667}},  // 31
    {{51, 57, 55.7151}, {25, 17, 24.0598}},  // 32
    {{51, 29, 1.4472}, {24, 53, 16.1696}},   // 33
    {{51, 15, 53.2853}, {25, 46, 24.7338}},  // 34
    {{51, 19, 6.4736}, {27, 10, 7.3106}},    // 35
    {{50, 20, 25.7627}, {25, 38, 41.0936}},  // 36
    {{50, 11, 15.4516}, {25, 16, 21.3944}},  // 37
    {{50, 56, 33.2607}, {24, 37, 32.3136}},  // 38
    {{50, 40, 2.5936}, {23, 57, 21.6853}},   // 39
    {{49, 28, 40.8655}, {24, 25, 31.1162}},  // 40
};

// The tabulated origin that kBuiltinWithOffsets uses.
constexpr int kOriginOfOffsets = 18;
// Half-width of the window on each side of the origin, in both y and x.
constexpr double kBuiltinWindow = 100000.0;

using registry::valid_system;

struct GreenwichOrigin {
  double phi0, lam0;
};

// Decimal degrees of a tabulated origin, as the degree conversion gives them, with the longitude
// taken from Ferro to Greenwich in two steps (17 deg, then 40').
GreenwichOrigin builtin_origin(int code) {
  // The code must lie within 15..40; the callers check this range before calling.
  const Origin& o = kOrigins[code - kFirstBuiltinOrigin];
  const double phi0 = text::normalised_latitude(text::dms_value(o.lat.deg, o.lat.min, o.lat.sec, 1));
  double lam0 = text::normalised_longitude(text::dms_value(o.lon_ferro.deg, o.lon_ferro.min, o.lon_ferro.sec, 1),
                                           text::DegreeMode::kToDecimal);
  // Origin 15, for example, lies 32°19'43.6659" east of Ferro, which is 32.328796 degrees; after
  // subtracting 17 and then 40' it becomes 14.662129 degrees east of Greenwich.
  lam0 = lam0 - 17.0;
  lam0 = lam0 - 0.6666666666666666;
  return {phi0, lam0};
}

}  // namespace

void PRKPAR(int isys, int irec, double phi0, double lam0, double fe, double fn, double ymin, double ymax,
            double xmin, double xmax) {
  // With an invalid index or ellipsoid record the entry is left exactly as it was.
  if (isys < 0 || isys >= registry::kSystems || !registry::valid_record(irec)) return;
  const double G0 = registry::meridian_arc(registry::ellipsoid(irec), phi0 / math::kRadToDeg);
  detail::PRK[isys] = {phi0, lam0, G0, fe, fn, {ymin, ymax}, {xmin, xmax}, 0.0};
}

int DEFSYSPRK(int nr, int iprk, const UserCassini& u) {
  if (!valid_system(nr)) return kBadSystem;
  const int irec = cassini_record(nr);
  if (iprk == kUserParameters) {
    if (!((u.iell >= 1 && u.iell <= 6) || u.iell == registry::kEllUser)) return kBadEllipsoid;
    registry::ELLPAR(irec, u.iell, u.a, u.b);
    PRKPAR(nr - 1, irec, u.phi0, u.lam0, u.fe, u.fn, u.ymin, u.ymax, u.xmin, u.xmax);
    return 0;
  }
  if (iprk >= kFirstBuiltinOrigin && iprk <= kLastBuiltinOrigin) {
    const GreenwichOrigin o = builtin_origin(iprk);
    registry::ELLPAR(irec, registry::kEllBessel, 0, 0);
    PRKPAR(nr - 1, irec, o.phi0, o.lam0, 0, 0, -kBuiltinWindow, kBuiltinWindow, -kBuiltinWindow, kBuiltinWindow);
    return 0;
  }
  if (iprk == kBuiltinWithOffsets) {
    const GreenwichOrigin o = builtin_origin(kOriginOfOffsets);
    registry::ELLPAR(irec, registry::kEllBessel, 0, 0);
    PRKPAR(nr - 1, irec, o.phi0, o.lam0, 40000, 10000, 0, 0, 0, 0);
    return 0;
  }
  return kBadProjection;
}

int ISTSYSPRK(int nr) {
  if (!valid_system(nr)) return 1;
  // A semi-major axis of at most 0.001 means the ellipsoid record was never set.
  if (cassini_ellipsoid(nr).a <= 0.001) return 1;
  const CassiniSystem& s = cassini_system(nr);
  // An origin at exactly 0, 0 counts as undefined, so a system deliberately placed there also
  // reads as undefined.
  return (s.phi0 == 0 && s.lam0 == 0) ? 1 : 0;
}

}  // namespace palvek::cassini
