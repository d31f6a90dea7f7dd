// Spatial similarity: rotation matrix, start, observation rows, points and solve.
#include "transform/transform3d.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "adjust/kernel.h"
#include "transform/adjustment_common.h"

namespace palvek::transform {

namespace detail {
Tr3Stat TR3STAT;
Tr3Rot TR3ROT;
}  // namespace detail

namespace {

using detail::TR3ROT;
using detail::TR3STAT;

constexpr std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// The rotation matrix of the adjustment follows its angles.
void set_rotation_from_parameters() {
  const Params3d& w = TR3STAT.W7K;
  TR3STAT.angles = sines_and_cosines(w[at(kA1)], w[at(kA2)], w[at(kA3)]);
  TR3ROT.R = rotation_matrix(TR3STAT.angles);
}

}  // namespace

Angles3 sines_and_cosines(double a1, double a2, double a3) {
  const SinCos r1 = sincos(a1), r2 = sincos(a2), r3 = sincos(a3);
  return {r1.s, r1.c, r2.s, r2.c, r3.s, r3.c};
}

Rotation rotation_matrix(const Angles3& a) {
  const double s1 = a.s1, c1 = a.c1, s2 = a.s2, c2 = a.c2, s3 = a.s3, c3 = a.c3;
  return {c2 * c3, -c1 * s3 + s1 * s2 * c3, s1 * s3 + c1 * s2 * c3,
          c2 * s3, c1 * c3 + s1 * s2 * s3,  -s1 * c3 + c1 * s2 * s3,
          -s2,     s1 * c2,                 c1 * c2};
}

Vec3 rotate(const Rotation& r, double x, double y, double z) {
  return {r[0] * x + r[1] * y + r[2] * z, r[3] * x + r[4] * y + r[5] * z, r[6] * x + r[7] * y + r[8] * z};
}

double a2_third_row(double factor, const Angles3& a, const Vec3& p, double zr) {
  if (std::fabs(a.c2) < kCosineVanishes) return factor * (a.c2 * p.x + a.s2 * (a.s1 * p.y + a.c1 * p.z));
  return factor * (p.x + zr * a.s2) / a.c2;
}

int TR3INI(int ityp, const Settings& settings) {
  auto& st = TR3STAT;
  if (ityp != kHelmert && ityp != kRestart) {
    st.state.store(kUnknownType);
    return kUnknownType;
  }
  if (ityp == kRestart) {
    if (st.state.failed()) return st.state.stored_code();
    if (st.state.value != kSolved) {
      st.state.store(kRestartUnsolved);
      return kRestartUnsolved;
    }
    // W7K, K7K and the rotation matrix stay: the solved values start the next iteration.
    start_kernel(st);
    st.state.value = kStarted;
    return 0;
  }

  st.state.value = kStarted;
  st.W7K = {0, 0, 0, 0, 0, 0, 1};
  st.reduced.forget();
  st.K7K = {};
  int ierr = 0;
  // A failing setting does not end the loop: later ones are still applied and the code of the
  // last failure is returned.
  for (std::size_t i = 0; i < settings.kpi.size(); ++i) {
    const int32_t k = settings.kpi[i];
    const int32_t s = settings.kps[i];
    int code = 0;
    if (k < 1 || k > kParams3d) {
      code = kBadParameter;
    } else if (s < kNotGiven || s > kFixed) {
      code = kBadStatus;
    } else if (st.K7K[at(k)] != kNotGiven) {
      code = kGivenTwice;
    } else {
      st.K7K[at(k)] = s == kFixed ? kFixed : kEstimated;
      if (s != kNotGiven) st.W7K[at(k)] = settings.wpk[i];
    }
    if (code != 0) {
      ierr = code;
      st.state.store(code);
    }
  }
  if (ierr != 0) return ierr;  // rotation matrix, kernel and point count stay as they were
  set_rotation_from_parameters();
  start_kernel(st);
  return 0;
}

Rows3d TR3FGK(const Vec3& source, const Vec3& target) { return rows_about(source, target, {0.0, 0.0, 0.0}); }

Rows3d rows_about(const Vec3& source, const Vec3& target, const Vec3& o) {
  const auto& st = TR3STAT;
  const Rotation& R = TR3ROT.R;
  const Angles3& a = st.angles;
  const Params3d& w = st.W7K;
  const double m = w[at(kScale3)];
  const double f = kMicro * m;

  // Derivatives of m R X1 + T by each parameter, in the unit of its unknown, at the reduced
  // source point.
  const Vec3 p = {source.x - o.x, source.y - o.y, source.z - o.z};
  const double x = p.x, y = p.y, z = p.z;
  const Vec3 rp = rotate(R, x, y, z);
  const std::array<std::array<double, 3>, kParams3d> d = {{
      {1.0, 0.0, 0.0},
      {0.0, 1.0, 0.0},
      {0.0, 0.0, 1.0},
      {f * (R[2] * y - R[1] * z), f * (R[5] * y - R[4] * z), f * (R[8] * y - R[7] * z)},
      {f * rp.z * a.c3, f * rp.z * a.s3, a2_third_row(-f, a, p, rp.z)},
      {-f * rp.y, f * rp.x, 0.0},
      {kMicro * rp.x, kMicro * rp.y, kMicro * rp.z},
  }};

  Rows3d rows{};
  rows.nu = 0;
  for (int k = 1; k <= kParams3d; ++k) {
    if (!is_unknown(st.K7K[at(k)])) continue;
    const std::size_t j = static_cast<std::size_t>(rows.nu);
    rows.kkf[j] = rows.nu + 1;
    for (std::size_t i = 0; i < 3; ++i) rows.fki[3 * j + i] = d[at(k)][i];
    ++rows.nu;
  }
  if (o.x == 0.0 && o.y == 0.0 && o.z == 0.0) {
    const Vec3 r = rotate(R, source.x, source.y, source.z);
    rows.w[0] = m * r.x + w[at(kTx3)] - target.x;
    rows.w[1] = m * r.y + w[at(kTy3)] - target.y;
    rows.w[2] = m * r.z + w[at(kTz3)] - target.z;
    return rows;
  }
  // About a reduction point as in the plane: its image, rounded alike for every point, less the
  // target, plus the image of the reduced coordinates, each point's own terms rounded at the
  // size of the network.
  const Vec3 ro = rotate(R, o.x, o.y, o.z);
  rows.w[0] = (m * ro.x + w[at(kTx3)] - target.x) + m * rp.x;
  rows.w[1] = (m * ro.y + w[at(kTy3)] - target.y) + m * rp.y;
  rows.w[2] = (m * ro.z + w[at(kTz3)] - target.z) + m * rp.z;
  return rows;
}

int TR3AVA(const Vec3& source, const Vec3& target, double px, double py, double pz) {
  auto& st = TR3STAT;
  if (const int code = admit_point(st); code != 0) return code;
  const Rows3d r = TR3FGK(source, target);
  if (px < kMinWeight || py < kMinWeight || pz < kMinWeight) return kWeightTooSmall;
  const std::array<double, 6> plv = {px, 0.0, py, 0.0, 0.0, pz};
  const auto kkf = std::span(r.kkf).first(static_cast<std::size_t>(r.nu));
  adjust::L2NORK(3, 3, kkf, r.fki, plv, r.w, st.normal, st.rhs);

  // The same point in the normal equations reduced to a point near the points.
  detail::Reduced3d& red = st.reduced;
  if (st.points == 0) red.start({source.x, source.y, source.z});
  const Rows3d rr = rows_about(source, target, {red.origin[0], red.origin[1], red.origin[2]});
  red.add(3, kkf, rr.fki, plv, rr.w, {source.x, source.y, source.z}, px + py + pz);
  ++st.points;
  st.state.value = kCollecting;
  return 0;
}

Solve3d TR3LOE() {
  auto& st = TR3STAT;
  Solve3d out;
  std::array<double, kParams3d> x{};
  // With the three translations estimated, far from the host's origin the equations reduced to
  // a point near the points.
  const bool reduced = st.state.value == kCollecting && kernel_is_ours(st) && is_unknown(st.K7K[at(kTx3)]) &&
                       is_unknown(st.K7K[at(kTy3)]) && is_unknown(st.K7K[at(kTz3)]) && st.reduced.pay();
  if (reduced) {
    std::copy(std::begin(st.reduced.normal), std::end(st.reduced.normal), std::begin(st.normal));
    std::copy(std::begin(st.reduced.rhs), std::end(st.reduced.rhs), std::begin(st.rhs));
  }
  static_cast<SolveOutcome&>(out) = solve_normal_equations(st, st.K7K, 3, x);
  if (out.code != 0) return out;
  st.cofactor_origin = reduced ? Vec3{st.reduced.origin[0], st.reduced.origin[1], st.reduced.origin[2]}
                               : Vec3{0.0, 0.0, 0.0};

  // The reduced translations are those of the reduction point.
  const Rows3d at_o = TR3FGK(st.cofactor_origin, {0.0, 0.0, 0.0});
  if (reduced) translations_to_host_origin(3, at_o.nu, at_o.fki, x);

  Params3d& d = out.dpk;
  Params3d& w = out.wpk;
  w = st.W7K;
  for (int i = 1, j = 0; i <= kParams3d; ++i) {
    const std::size_t k = at(i);
    if (is_unknown(st.K7K[k])) {
      const double sigma = cofactor_deviation(st, j + 1);
      const double solution = x[static_cast<std::size_t>(j)];
      if (i <= kTz3) {
        d[k] = solution;
        w[k] += d[k];
        out.fpk[k] = out.s0 * (reduced ? host_translation_deviation(st, 3, at_o.nu, at_o.kkf, at_o.fki, i - kTx3) : sigma);
      } else {
        d[k] = kMicro * solution;
        w[k] += d[k];
        if (i != kScale3) w[k] = wrapped_rotation(w[k]);
        out.fpk[k] = kMicro * out.s0 * sigma;
      }
      out.kps[k] = kEstimated;
      ++j;
    } else {
      d[k] = 0;
      out.fpk[k] = 0;
      out.kps[k] = kFixed;
    }
  }
  out.wrote_results = true;
  // A scale of 0 or less maps the points through a point reflection or onto one point: no
  // similarity. The linearisation at no rotation cannot reach a half turn; the host starts
  // again from the three-point start values. The adjustment keeps its previous parameters.
  if (w[at(kScale3)] <= 0.0) {
    st.state.store(kNoSimilarity);
    out.code = kNoSimilarity;
    return out;
  }
  st.D7K = d;
  st.W7K = w;
  set_rotation_from_parameters();
  st.state.value = kSolved;
  return out;
}

}  // namespace palvek::transform
