#include "projections/tm/reductions.h"

#include "core/pmath.h"
#include "projections/tm/conversions.h"
#include "projections/tm/series.h"
#include "projections/tm/zones.h"
#include "registry/tm_system.h"

namespace palvek::tm {

namespace {

// The two points of a line as raw coordinates and the quantities of the line's mean point:
// t = tan(phi_m), eta^2 and the Gaussian mean radius R at the latitude phi_m of the mean raw
// coordinates, and the coordinates in units of R (u = y/R, v = x/R).
struct Line {
  int32_t code;
  double t, eta2;
  double u1, u2, du, dv, um;
  double k;  // magnitude of the system's northing scale factor
};

Line line(int nr, double rw1, double hw1, double rw2, double hw2) {
  Line l{};
  if (registry::ISTSYSTEM(nr) != 0) {
    l.code = kNotDefined;
    return l;
  }
  const System s = tm_system(nr);
  const FullToRaw p1 = GKKABB_to_raw(s, rw1, hw1, true, 0);
  const FullToRaw p2 = GKKABB_to_raw(s, rw2, hw2, true, 0);
  if (p1.ifehl == kInputOutside || p2.ifehl == kInputOutside) {
    l.code = kOutsideWindow;
    return l;
  }
  const RawToGeographic m = GKAGEO(s.e, (p1.y + p2.y) / 2.0, (p1.x + p2.x) / 2.0);
  if (m.ifehl != 0) {
    l.code = kOutsideWindow;
    return l;
  }
  const double phim = m.phi / math::kRadToDeg;
  const registry::Radii r = registry::ELLRAD(s.e, phim);
  l.t = math::tan(phim);
  l.eta2 = r.eta2;
  l.u1 = p1.y / r.R;
  l.u2 = p2.y / r.R;
  l.du = l.u2 - l.u1;
  l.dv = (p2.x - p1.x) / r.R;
  l.um = (l.u1 + l.u2) / 2.0;
  l.k = GKAMAS(s.p, 1.0);
  return l;
}

}  // namespace

Reduction GKMRED(int nr, double rw, double hw) {
  if (registry::ISTSYSTEM(nr) != 0) return {kNotDefined, 0.0};
  const System s = tm_system(nr);
  const FullToRaw p = GKKABB_to_raw(s, rw, hw, true, 0);
  if (p.ifehl == kInputOutside) return {kOutsideWindow, 0.0};
  const ConvergenceAndScale m = GKAMEM(s.e, p.y, p.x);
  if (m.ifehl != 0) return {kOutsideWindow, 0.0};
  return {0, -m.gamma};
}

Reduction GKRRED(int nr, double rw1, double hw1, double rw2, double hw2) {
  const Line l = line(nr, rw1, hw1, rw2, hw2);
  if (l.code != 0) return {l.code, 0.0};
  const double um2 = l.um * l.um;
  const double red = -(2.0 * l.u1 + l.u2) * l.dv / 6.0 -
                     l.eta2 * l.t * (um2 * l.du - 2.0 * l.um * (l.dv * l.dv - l.du * l.du) / 3.0) +
                     um2 * l.dv * (2.0 * l.um + 3.0 * l.du) / 12.0;
  return {0, red};
}

Reduction GKSRED(int nr, double rw1, double hw1, double rw2, double hw2, double s) {
  const Line l = line(nr, rw1, hw1, rw2, hw2);
  if (l.code != 0) return {l.code, 0.0};
  const double um2 = l.um * l.um;
  const double F = 1.0 - (l.u1 * l.u1 + l.u1 * l.u2 + l.u2 * l.u2) / 6.0 + l.eta2 * l.t * l.um * l.dv * l.du +
                   um2 * (10.0 * um2 - 2.0 * l.dv * l.dv + 5.0 * l.du * l.du) / 48.0;
  return {0, s * (l.k / F - 1.0)};
}

}  // namespace palvek::tm
