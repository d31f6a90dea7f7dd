// Residual distribution: the drivers' options and counters, set-up and one point.
#include "scatter/residual_distribution.h"

#include <cmath>

#include "projections/tm/conversions.h"
#include "transform/transform2d.h"

namespace palvek::scatter {

namespace detail {
ResidualOptions RKLCOM;
}  // namespace detail

namespace {

// Steps common to both set-ups: systems, zones and options stored, counters reset.
void store_options(const ResidualSystems& sys) {
  ResidualOptions& o = detail::RKLCOM;
  o.ISYS1 = sys.isys1;
  o.ISYS2 = sys.isys2;
  o.ISYS3 = sys.isys3;
  o.IGK = sys.igk == 1 ? 1 : 0;
  if (o.IGK == 1) o.IZON1 = sys.izon1;
  o.IMER = sys.imer == 1 ? 1 : 0;
  if (o.IMER == 1) o.IZON2 = sys.izon2;
  o.NOUT = 0;
  o.NERR = 0;
}

// A point whose conversion produced no coordinates: it is neither transformed nor
// interpolated, and only counts as failed.
ResidualPoint no_coordinates() {
  ++detail::RKLCOM.NERR;
  return {kConversionFailed, false, 0, 0};
}

using Interpolation = Interpolated<2> (*)(double, double);

ResidualPoint one_point(double y_in, double x_in, Interpolation interpolate) {
  ResidualOptions& o = detail::RKLCOM;
  // Working-frame position. A conversion warning that comes with coordinates (beyond the
  // false easting, outside the window) fails the point, which is still transformed and
  // interpolated, so that its status and NOUT hold, but gets no output.
  double y = y_in, x = x_in;
  bool failed = false;
  if (o.IGK == 1) {
    const tm::GeographicPoint g = tm::GKOGEG(o.ISYS1, y_in, x_in);
    if (!g.written) return no_coordinates();
    const tm::GridPoint w = tm::GEGGKO(o.ISYS3, g.phi, g.lam, o.IZON1, tm::kZoneGiven);
    if (!w.written) return no_coordinates();
    failed = g.code != 0 || w.code != 0;
    y = w.rw;
    x = w.hw;
  }

  // Without a solved transformation there are no coordinates to go on with.
  const transform::Point2d t = transform::TR2UMP(transform::kForward, y, x);
  if (t.code != 0) return no_coordinates();

  // The correction at the position before the transformation; none with status 3.
  const Interpolated<2> c = interpolate(y, x);
  double dy = 0, dx = 0;
  if (c.written) {
    dy = c.u[0];
    dx = c.u[1];
  }
  const double yt = t.x + dy, xt = t.y + dx;
  if (c.status == kOutsideSupport) ++o.NOUT;

  ResidualPoint out{c.status, false, 0, 0};
  // A point without finite coordinates (inverse distance over no identical points gives no
  // number) lies in no zone: it fails also where a zone change would pass it on unchanged,
  // the given zone of a system with one central meridian and no window.
  if (!std::isfinite(yt) || !std::isfinite(xt)) failed = true;
  if (!failed) {
    // Into the output zone, through temporaries: a conversion that warns writes nothing.
    const bool fixed = o.IMER == 1;
    const tm::ZoneChange z = tm::GKOMER(o.ISYS2, yt, xt, fixed ? o.IZON2 : 0,
                                        fixed ? tm::kTargetZoneGiven : tm::kContainingZone);
    if (z.code == 0) {
      out.written = true;
      out.yout = z.rw;
      out.xout = z.hw;
    } else {
      failed = true;
    }
  }
  if (failed) {
    out.ierr += kConversionFailed;
    ++o.NERR;
  }
  return out;
}

}  // namespace

Setup RKLINI(const ResidualSystems& sys, int32_t imeth, double pexp, int32_t iflag, const SetupArrays<2>& a) {
  store_options(sys);
  return INTPIN2(imeth, pexp, iflag, a);
}

Setup RKLINIR(const ResidualSystems& sys, int32_t& imeth, double pexp, int32_t iflag, const SetupArrays<2>& a) {
  store_options(sys);
  if (imeth == kMultiquadric) imeth = kMethodNone;
  return INTPIN2R(imeth, pexp, iflag, a);
}

ResidualPoint RKLPUN(double y, double x) { return one_point(y, x, INTPPU2); }

ResidualPoint RKLPUNR(double y, double x) { return one_point(y, x, INTPPU2R); }

ResidualCounters RKLEXP() {
  ResidualOptions& o = detail::RKLCOM;
  const ResidualCounters c{o.NOUT, o.NERR};
  o.NOUT = 0;
  o.NERR = 0;
  return c;
}

}  // namespace palvek::scatter
