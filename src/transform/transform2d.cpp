// Plane transformation: start, observation rows, points, solve, convergence measure, start
// values from two points and the iterating driver.
#include "transform/transform2d.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/angles.h"
#include "core/pmath.h"
#include "transform/adjustment_common.h"

namespace palvek::transform {

namespace detail {
Tr2Stat TR2STAT;
}

namespace {

using detail::TR2STAT;

// Index from 0 of parameter k (from 1).
constexpr std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// Ties of the model type: eps2 holds eps1 (types 4, 5), m2 holds m1 (type 4).
void tie(int k, int& ierr) {
  if (TR2STAT.K6K[at(k)] != kNotGiven) {
    ierr = kGivenTwice;
    TR2STAT.state.store(kGivenTwice);
    return;
  }
  TR2STAT.W6K[at(k)] = TR2STAT.W6K[at(k - 1)];
  TR2STAT.K6K[at(k)] = is_unknown(TR2STAT.K6K[at(k - 1)]) ? kTiedEstimated : kTiedFixed;
}

// Half a turn added to a rotation, as the flip of a negative scale needs: (a + 5 (2 pi)) mod
// 2 pi - pi, the remainder towards minus infinity, in [-pi, pi).
double half_turn(double a) { return floor_mod(a + 5.0 * kTwoPi, kTwoPi) - 0.5 * kTwoPi; }

}  // namespace

Forward2d forward_coefficients(const Params2d& w) {
  const SinCos e1 = sincos(w[at(kEps1)]), e2 = sincos(w[at(kEps2)]);
  const double m1 = w[at(kM1)], m2 = w[at(kM2)];
  return {m1 * e1.c, m2 * e2.s, -m1 * e1.s, m2 * e2.c, w[at(kTx)], w[at(kTy)]};
}

namespace {

Inverse2d inverse_of(const Params2d& z) {
  const SinCos e1 = sincos(z[at(kEps1)]), e2 = sincos(z[at(kEps2)]);
  return {e1.s, e1.c, e2.s, e2.c, z[at(kM1)], z[at(kM2)], z[at(kTx)], z[at(kTy)]};
}

}  // namespace

int TR2INI(int ityp, const Settings& settings) {
  auto& st = TR2STAT;
  if (ityp != kSimilarity && ityp != kFiveParameter && ityp != kAffine && ityp != kRestart) {
    st.state.store(kUnknownType);
    return kUnknownType;
  }
  int ierr = 0;
  if (ityp == kRestart) {
    if (st.state.failed()) return st.state.stored_code();
    if (st.state.value != kSolved) {
      st.state.store(kRestartUnsolved);
      return kRestartUnsolved;
    }
    st.state.value = kStarted;  // W6K and K6K stay: the solved values start the next iteration
  } else {
    st.state.value = kStarted;
    st.W6K = {0, 0, 0, 0, 1, 1};
    st.reduced.forget();
    st.K6K = {};
    // A failing setting does not end the loop: later ones are still applied and the code of
    // the last failure is returned.
    for (std::size_t i = 0; i < settings.kpi.size(); ++i) {
      const int32_t k = settings.kpi[i];
      const int32_t s = settings.kps[i];
      int code = 0;
      if (k < 1 || k > kParams2d) {
        code = kBadParameter;
      } else if (s < kNotGiven || s > kTiedFixed) {
        code = kBadStatus;
      } else if (st.K6K[at(k)] != kNotGiven) {
        code = kGivenTwice;
      } else if (s == kNotGiven || s == kEstimated) {
        st.K6K[at(k)] = kEstimated;
        if (s == kEstimated) st.W6K[at(k)] = settings.wpk[i];
      } else if (s == kFixed) {
        st.K6K[at(k)] = kFixed;
        st.W6K[at(k)] = settings.wpk[i];
      }  // a tie status as input counts as not given, so that TR2LOE's statuses can come back
      if (code != 0) {
        ierr = code;
        st.state.store(code);
      }
    }
    if (ityp == kSimilarity || ityp == kFiveParameter) tie(kEps2, ierr);
    if (ityp == kSimilarity) tie(kM2, ierr);
    if (st.state.failed()) return ierr;
  }
  start_kernel(st);
  return ierr;
}

Rows2d TR2FGK(double x, double y, double X, double Y) { return rows_about(x, y, X, Y, 0.0, 0.0); }

Rows2d rows_about(double x, double y, double X, double Y, double x0, double y0) {
  const auto& st = TR2STAT;
  const Params2d& w = st.W6K;
  const double tx = w[at(kTx)], ty = w[at(kTy)];
  const double eps1 = w[at(kEps1)], eps2 = w[at(kEps2)];
  const double m1 = w[at(kM1)], m2 = w[at(kM2)];
  const SinCos e1 = sincos(eps1), e2 = sincos(eps2);
  const double s1 = e1.s, c1 = e1.c, s2 = e2.s, c2 = e2.c;

  // Derivatives of (X, Y) by each parameter at the current values.
  const double xr = x - x0, yr = y - y0;
  const std::array<std::array<double, 2>, kParams2d> d = {{
      {1.0, 0.0},
      {0.0, 1.0},
      {-m1 * s1 * xr, -m1 * c1 * xr},
      {m2 * c2 * yr, -m2 * s2 * yr},
      {c1 * xr, -s1 * xr},
      {s2 * yr, c2 * yr},
  }};

  Rows2d r{};
  r.nu = 0;
  for (int k = 1; k <= kParams2d; ++k) {
    const int32_t s = st.K6K[at(k)];
    if (is_unknown(s)) {
      r.kkf[static_cast<std::size_t>(r.nu)] = r.nu + 1;
      r.fki[static_cast<std::size_t>(2 * r.nu)] = d[at(k)][0];
      r.fki[static_cast<std::size_t>(2 * r.nu + 1)] = d[at(k)][1];
      ++r.nu;
    } else if (s == kTiedEstimated && r.nu > 0) {
      // The tied parameter moves with the one before it, whose column was opened last.
      r.fki[static_cast<std::size_t>(2 * r.nu - 2)] += d[at(k)][0];
      r.fki[static_cast<std::size_t>(2 * r.nu - 1)] += d[at(k)][1];
    }
  }
  if (x0 == 0.0 && y0 == 0.0) {
    r.w[0] = m1 * c1 * x + m2 * s2 * y + tx - X;
    r.w[1] = -m1 * s1 * x + m2 * c2 * y + ty - Y;
    return r;
  }
  // About a reduction point: its image, rounded alike for every point (an error of the
  // translations, which they take up), less the target, a difference of the size of the network
  // (exact where the two lie within a factor of two, as they do far from the origin), plus the
  // image of the reduced coordinates. Each point's own terms are then rounded at the size of the
  // network, not at that of the host's coordinates, which would move the parameters fixed
  // across a thin network by that rounding over its width.
  const double X0 = m1 * c1 * x0 + m2 * s2 * y0 + tx, Y0 = -m1 * s1 * x0 + m2 * c2 * y0 + ty;
  r.w[0] = (X0 - X) + (m1 * c1 * xr + m2 * s2 * yr);
  r.w[1] = (Y0 - Y) + (-m1 * s1 * xr + m2 * c2 * yr);
  return r;
}

int TR2AVA(double x1, double y1, double x2, double y2, double px, double py) {
  auto& st = TR2STAT;
  if (const int code = admit_point(st); code != 0) return code;
  const Rows2d r = TR2FGK(x1, y1, x2, y2);
  if (px < kMinWeight || py < kMinWeight) return kWeightTooSmall;
  const std::array<double, 3> plv = {px, 0.0, py};
  const auto kkf = std::span(r.kkf).first(static_cast<std::size_t>(r.nu));
  adjust::L2NORK(2, 2, kkf, r.fki, plv, r.w, st.normal, st.rhs);

  // The same point in the normal equations reduced to a point near the points.
  detail::Reduced2d& red = st.reduced;
  if (st.points == 0) red.start({x1, y1});
  const Rows2d rr = rows_about(x1, y1, x2, y2, red.origin[0], red.origin[1]);
  red.add(2, kkf, rr.fki, plv, rr.w, {x1, y1}, px + py);

  ++st.points;
  st.state.value = kCollecting;
  return 0;
}

Solve2d TR2LOE() {
  auto& st = TR2STAT;
  Solve2d out;
  std::array<double, kParams2d> x{};
  // With both translations estimated, far from the host's origin the equations reduced to a
  // point near the points.
  const bool reduced = st.state.value == kCollecting && kernel_is_ours(st) && is_unknown(st.K6K[at(kTx)]) &&
                       is_unknown(st.K6K[at(kTy)]) && st.reduced.pay();
  if (reduced) {
    std::copy(std::begin(st.reduced.normal), std::end(st.reduced.normal), std::begin(st.normal));
    std::copy(std::begin(st.reduced.rhs), std::end(st.reduced.rhs), std::begin(st.rhs));
  }
  static_cast<SolveOutcome&>(out) = solve_normal_equations(st, st.K6K, 2, x);
  if (out.code != 0) return out;
  st.cofactor_x0 = reduced ? st.reduced.origin[0] : 0.0;
  st.cofactor_y0 = reduced ? st.reduced.origin[1] : 0.0;

  // The reduced translations are those of the reduction point.
  const Rows2d at_x0 = TR2FGK(st.cofactor_x0, st.cofactor_y0, 0.0, 0.0);
  if (reduced) translations_to_host_origin(2, at_x0.nu, at_x0.fki, x);

  for (int i = 1, j = 0; i <= kParams2d; ++i) {
    const std::size_t k = at(i);
    const int32_t s = st.K6K[k];
    if (is_unknown(s)) {
      out.dpk[k] = x[static_cast<std::size_t>(j)];
      out.wpk[k] = st.W6K[k] + out.dpk[k];
      const bool translation = i == kTx || i == kTy;
      out.fpk[k] = out.s0 * (reduced && translation
                                 ? host_translation_deviation(st, 2, at_x0.nu, at_x0.kkf, at_x0.fki, i - kTx)
                                 : cofactor_deviation(st, j + 1));
      out.kps[k] = kEstimated;
      ++j;
    } else if (s == kFixed) {
      out.dpk[k] = 0;
      out.wpk[k] = st.W6K[k];
      out.fpk[k] = 0;
      out.kps[k] = kFixed;
    } else {
      out.dpk[k] = out.dpk[k - 1];
      out.wpk[k] = out.wpk[k - 1];
      out.fpk[k] = 0;
      out.kps[k] = s;
    }
  }

  // A negative scale of x is a half turn of both axes with positive scales: the same
  // transformation. The scale corrections then change sign with the scales, so that the
  // convergence measure works in the parametrisation of the parameters it is applied at.
  Params2d d = out.dpk;
  Params2d& w = out.wpk;
  if (w[at(kM1)] < 0) {
    w[at(kEps1)] = half_turn(w[at(kEps1)]);
    w[at(kEps2)] = half_turn(w[at(kEps2)]);
    w[at(kM1)] = -w[at(kM1)];
    w[at(kM2)] = -w[at(kM2)];
    d[at(kM1)] = -d[at(kM1)];
    d[at(kM2)] = -d[at(kM2)];
  }
  w[at(kEps1)] = wrapped_rotation(w[at(kEps1)]);
  w[at(kEps2)] = wrapped_rotation(w[at(kEps2)]);
  out.wrote_results = true;

  // Inverse in row form: each target row with its own rotation and scale.
  const double tx = w[at(kTx)], ty = w[at(kTy)];
  const double eps1 = w[at(kEps1)], eps2 = w[at(kEps2)];
  const double c = math::cos(eps2 - eps1);
  const double d1 = w[at(kM1)] * c, d2 = w[at(kM2)] * c;
  const SinCos e1 = sincos(eps1), e2 = sincos(eps2);
  if (std::fabs(d1) < 1e-20 || std::fabs(d2) < 1e-20) {
    st.state.store(kNotInvertible);
    out.code = kNotInvertible;
    return out;
  }
  out.wpz[at(kTx)] = (ty * e2.s - tx * e2.c) / d1;
  out.wpz[at(kTy)] = -(tx * e1.s + ty * e1.c) / d2;
  out.wpz[at(kEps1)] = -eps2;
  out.wpz[at(kEps2)] = -eps1;
  out.wpz[at(kM1)] = 1.0 / d1;
  out.wpz[at(kM2)] = 1.0 / d2;
  out.wrote_inverse = true;

  st.D6K = d;
  st.W6K = w;
  st.W6Z = out.wpz;
  st.forward = forward_coefficients(st.W6K);
  st.inverse = inverse_of(st.W6Z);
  st.state.value = kSolved;
  return out;
}

Shift2d TR2EDU(double x, double y) {
  auto& st = TR2STAT;
  if (st.state.failed()) return {st.state.stored_code(), 0, 0};
  if (st.state.value != kSolved) {
    st.state.store(kShiftsBeforeSolve);
    return {kShiftsBeforeSolve, 0, 0};
  }
  const Params2d& w = st.W6K;
  const Params2d& d = st.D6K;
  const SinCos e1 = sincos(w[at(kEps1)]), e2 = sincos(w[at(kEps2)]);
  const double s1 = e1.s, c1 = e1.c, s2 = e2.s, c2 = e2.c;
  const double m1 = w[at(kM1)], m2 = w[at(kM2)];
  const double dtx = d[at(kTx)], dty = d[at(kTy)], de1 = d[at(kEps1)], de2 = d[at(kEps2)];
  const double dm1 = d[at(kM1)], dm2 = d[at(kM2)];
  const double dx = dtx - de1 * m1 * s1 * x + de2 * m2 * c2 * y + dm1 * c1 * x + dm2 * s2 * y;
  const double dy = dty - de1 * m1 * c1 * x - de2 * m2 * s2 * y - dm1 * s1 * x + dm2 * c2 * y;
  return {0, dx, dy};
}

namespace {

// The similarity through points whose source and target coordinates are reduced to a pair of
// corresponding points (x1, y1) -> (X1, Y1), from the sums s = sum(DX dy - DY dx),
// c = sum(DX dx + DY dy), q = sum(dx^2 + dy^2) and Q = sum(DX^2 + DY^2) of the reduced
// coordinates: rotation atan2(s, c), scale sqrt(Q / q). kPointsCoincide where either q or Q is
// below 1e-8, the points lying closer together than 1e-4 m.
StartValues2d similarity_from_sums(double s, double c, double q, double Q, double x1, double y1, double X1,
                                   double Y1) {
  StartValues2d r{0, {}};
  if (q < 1e-8 || Q < 1e-8) {
    r.code = kPointsCoincide;
    return r;
  }
  const double eps = math::atan2(s, c);
  const double m = std::sqrt(Q / q);
  const double a = s / q, b = c / q;
  r.par = {X1 - b * x1 - a * y1, Y1 + a * x1 - b * y1, eps, eps, m, m};
  return r;
}

}  // namespace

StartValues2d TR2NAE(std::span<const double, 2> x1, std::span<const double, 2> y1,
                     std::span<const double, 2> x2, std::span<const double, 2> y2) {
  const double dx = x1[1] - x1[0], dy = y1[1] - y1[0];
  const double DX = x2[1] - x2[0], DY = y2[1] - y2[0];
  const double q = dx * dx + dy * dy, Q = DX * DX + DY * DY;
  return similarity_from_sums(DX * dy - DY * dx, DX * dx + DY * dy, q, Q, x1[0], y1[0], x2[0], y2[0]);
}

namespace {

// The least-squares similarity of all points in closed form: the sums of TR2NAE taken over the
// coordinates reduced to their means, the means being the pair of corresponding points. For two
// points it is TR2NAE's similarity.
StartValues2d closed_form_similarity(std::span<const double> xss, std::span<const double> yss,
                                     std::span<const double> xsz, std::span<const double> ysz) {
  const std::size_t n = xss.size();
  double mx = 0, my = 0, MX = 0, MY = 0;
  for (std::size_t i = 0; i < n; ++i) {
    mx += xss[i];
    my += yss[i];
    MX += xsz[i];
    MY += ysz[i];
  }
  const double count = static_cast<double>(n);
  mx /= count;
  my /= count;
  MX /= count;
  MY /= count;
  double s = 0, c = 0, q = 0, Q = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double dx = xss[i] - mx, dy = yss[i] - my, DX = xsz[i] - MX, DY = ysz[i] - MY;
    s += DX * dy - DY * dx;
    c += DX * dx + DY * dy;
    q += dx * dx + dy * dy;
    Q += DX * DX + DY * DY;
  }
  return similarity_from_sums(s, c, q, Q, mx, my, MX, MY);
}

// The iteration of TR2PAR from the settings of its first start (none: the default start values).
Iteration2d iterate(int type, const Settings& first, std::span<const double> xss, std::span<const double> yss,
                    std::span<const double> xsz, std::span<const double> ysz, double p, int ikrit, double tol) {
  Iteration2d out;
  const std::size_t n = xss.size();
  bool finished = false;
  for (int solves = 0; out.code == 0 && !finished;) {
    out.code = TR2INI(solves == 0 ? type : kRestart, solves == 0 ? first : Settings{});
    if (out.code != 0) break;
    for (std::size_t i = 0; i < n && out.code == 0; ++i) out.code = TR2AVA(xss[i], yss[i], xsz[i], ysz[i], p, p);
    if (out.code != 0) break;

    const Solve2d s = TR2LOE();
    out.code = s.code;
    if (s.wrote_fg) {
      out.fg = s.fg;
      out.wrote_fg = true;
    }
    if (s.wrote_results) {
      out.kps = s.kps;
      out.wpk = s.wpk;
      out.fpk = s.fpk;
      out.vtpv = s.vtpv;
      out.s0 = s.s0;
      out.wrote_results = true;
    }
    if (out.code != 0) break;

    if (ikrit == 1) {
      finished = !(std::fabs(s.dpk[at(kTx)]) > tol || std::fabs(s.dpk[at(kTy)]) > tol);
    } else {
      finished = true;
      for (std::size_t i = 0; i < n; ++i) {
        const Shift2d e = TR2EDU(xss[i], yss[i]);
        if (std::fabs(e.dx) > tol || std::fabs(e.dy) > tol) finished = false;
      }
    }
    ++solves;
    if (!finished && solves >= kMaxSolves) out.code = kNoConvergence;
  }
  return out;
}

}  // namespace

Iteration2d TR2PAR(int ityp, std::span<const double> xss, std::span<const double> yss,
                   std::span<const double> xsz, std::span<const double> ysz, double p, int ikrit, double tol) {
  if (p < kMinWeight) {
    Iteration2d out;
    out.code = kWeightTooSmall;
    return out;
  }
  const int type = (ityp == kFiveParameter || ityp == kAffine) ? ityp : kSimilarity;
  const Iteration2d from_defaults = iterate(type, Settings{}, xss, yss, xsz, ysz, p, ikrit, tol);
  if (from_defaults.code != kNotInvertible && from_defaults.code != kNoConvergence) return from_defaults;

  // The linearisation at no rotation and scale 1 fails for large rotations: near a quarter turn
  // the first solve brings the scale to 0, so that the solution has no inverse, or the
  // iteration wanders. The closed-form similarity of the points starts it anew near the
  // solution; every parameter the type estimates gets its start value (the tied ones follow).
  const StartValues2d start = closed_form_similarity(xss, yss, xsz, ysz);
  if (start.code != 0) return from_defaults;
  static constexpr int32_t kAll[kParams2d] = {kTx, kTy, kEps1, kEps2, kM1, kM2};
  static constexpr int32_t kSimilar[4] = {kTx, kTy, kEps1, kM1};
  static constexpr int32_t kFive[5] = {kTx, kTy, kEps1, kM1, kM2};
  static constexpr int32_t kGiven[kParams2d] = {kEstimated, kEstimated, kEstimated, kEstimated, kEstimated, kEstimated};
  std::span<const int32_t> kpi = type == kAffine ? std::span<const int32_t>(kAll)
                                 : type == kFiveParameter ? std::span<const int32_t>(kFive)
                                                          : std::span<const int32_t>(kSimilar);
  std::array<double, kParams2d> values{};
  for (std::size_t i = 0; i < kpi.size(); ++i) values[i] = start.par[at(kpi[i])];
  const Settings settings{kpi, std::span(kGiven).first(kpi.size()), std::span(values).first(kpi.size())};
  return iterate(type, settings, xss, yss, xsz, ysz, p, ikrit, tol);
}

}  // namespace palvek::transform
