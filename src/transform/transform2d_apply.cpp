// Plane transformation: analysis of a point against the solution, and the transformation of
// points forward and inversely.
#include <array>
#include <cmath>

#include "transform/adjustment_common.h"
#include "transform/transform2d.h"

namespace palvek::transform {

namespace {

using detail::TR2STAT;

Point2d forward(const Forward2d& f, bool with_translation, double x, double y) {
  double xt = f.a11 * x + f.a12 * y;
  double yt = f.a21 * x + f.a22 * y;
  if (with_translation) {
    xt += f.tx;
    yt += f.ty;
  }
  return {0, xt, yt};
}

// The inverse in row form: x = tx' + m1' (cos(eps1') X + sin(eps1') Y),
// y = ty' + m2' (-sin(eps2') X + cos(eps2') Y); the exact inverse of the forward model.
Point2d inverse(const Inverse2d& g, bool with_translation, double x, double y) {
  double xt = g.m1 * (g.c1 * x + g.s1 * y);
  double yt = g.m2 * (-g.s2 * x + g.c2 * y);
  if (with_translation) {
    xt += g.tx;
    yt += g.ty;
  }
  return {0, xt, yt};
}

}  // namespace

Analysis2d TR2ANA(double x1, double y1, double x2, double y2, double px, double py) {
  auto& st = TR2STAT;
  Analysis2d a{};
  a.code = admit_analysis(st);
  if (a.code != 0) return a;

  // The rows of the unknowns the last solve's cofactors belong to: reduced to its reduction
  // point, or the host's (0, 0).
  const Rows2d rows = rows_about(x1, y1, x2, y2, st.cofactor_x0, st.cofactor_y0);
  std::array<double, 2> r = {1.0, 1.0};
  const bool weights_too_small = px < kMinWeight || py < kMinWeight;
  if (!weights_too_small) r = redundancy_numbers<2>({px, py}, rows.nu, rows.kkf, rows.fki, st.normal);

  const ComponentAnalysis ax = analyse_component(rows.w[0], r[0], px);
  const ComponentAnalysis ay = analyse_component(rows.w[1], r[1], py);
  a.code = weights_too_small ? kWeightTooSmall : 0;
  a.vx = ax.v;
  a.rx = ax.r;
  a.nvx = ax.nv;
  a.gx = ax.g;
  a.vy = ay.v;
  a.ry = ay.r;
  a.nvy = ay.nv;
  a.gy = ay.g;
  return a;
}

Point2d TR2UMP(int iart, double x, double y) {
  auto& st = TR2STAT;
  if (st.state.value != kSolved) {
    if (st.state.failed()) return {st.state.stored_code(), 0, 0};
    st.state.store(kTransformBeforeSolve);
    return {kTransformBeforeSolve, 0, 0};
  }
  switch (iart) {
    case kForward: return forward(st.forward, true, x, y);
    case kForwardNoShift: return forward(st.forward, false, x, y);
    case kInverse: return inverse(st.inverse, true, x, y);
    case kInverseNoShift: return inverse(st.inverse, false, x, y);
    default:
      // The solution is unusable until the next start.
      st.state.store(kUnknownMode);
      return {kUnknownMode, 0, 0};
  }
}

Point2d TRFUMP(int iart, const Params2d& par, double x, double y) {
  if (!forward_mode(iart)) return {kUnknownMode, 0, 0};
  return forward(forward_coefficients(par), iart == kForward, x, y);
}

}  // namespace palvek::transform
