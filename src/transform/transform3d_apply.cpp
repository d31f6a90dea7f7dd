// Spatial similarity: analysis of a point against the solution, the convergence measure, the
// transformation of points with the solution or with given parameters, and local east, north
// and up components of a vector.
#include <array>
#include <cmath>

#include "transform/adjustment_common.h"
#include "transform/transform3d.h"

namespace palvek::transform {

namespace {

using detail::TR3ROT;
using detail::TR3STAT;

constexpr std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

// t + m R p, the translation added in mode 1 only.
Point3d similarity(const Rotation& R, double m, const Vec3& t, bool with_translation, const Vec3& p) {
  const Vec3 r = rotate(R, p.x, p.y, p.z);
  Vec3 q = {m * r.x, m * r.y, m * r.z};
  if (with_translation) q = {q.x + t.x, q.y + t.y, q.z + t.z};
  return {0, q};
}

}  // namespace

Analysis3d TR3ANA(const Vec3& source, const Vec3& target, double px, double py, double pz) {
  auto& st = TR3STAT;
  Analysis3d a{};
  a.code = admit_analysis(st);
  if (a.code != 0) return a;

  // The rows of the unknowns the last solve's cofactors belong to: reduced to its reduction
  // point, or the host's (0, 0, 0).
  const Rows3d rows = rows_about(source, target, st.cofactor_origin);
  std::array<double, 3> r = {1.0, 1.0, 1.0};
  const bool weights_too_small = px < kMinWeight || py < kMinWeight || pz < kMinWeight;
  if (!weights_too_small) r = redundancy_numbers<3>({px, py, pz}, rows.nu, rows.kkf, rows.fki, st.normal);

  const ComponentAnalysis ax = analyse_component(rows.w[0], r[0], px);
  const ComponentAnalysis ay = analyse_component(rows.w[1], r[1], py);
  const ComponentAnalysis az = analyse_component(rows.w[2], r[2], pz);
  a.code = weights_too_small ? kWeightTooSmall : 0;
  a.v = {ax.v, ay.v, az.v};
  a.r = {ax.r, ay.r, az.r};
  a.nv = {ax.nv, ay.nv, az.nv};
  a.g = {ax.g, ay.g, az.g};
  return a;
}

Point3d TR3EDU(const Vec3& p) {
  auto& st = TR3STAT;
  if (st.state.failed()) return {st.state.stored_code(), {}};
  if (st.state.value != kSolved) {
    st.state.store(kShiftsBeforeSolve);
    return {kShiftsBeforeSolve, {}};
  }
  // The rows of TR3FGK at the solved values, without the unit factors, times the corrections.
  const Rotation& R = TR3ROT.R;
  const Angles3& a = st.angles;
  const Params3d& d = st.D7K;
  const double m = st.W7K[at(kScale3)];
  const double x = p.x, y = p.y, z = p.z;
  const Vec3 r = rotate(R, x, y, z);
  const double dtx = d[at(kTx3)], dty = d[at(kTy3)], dtz = d[at(kTz3)];
  const double da1 = d[at(kA1)], da2 = d[at(kA2)], da3 = d[at(kA3)], dm = d[at(kScale3)];
  const double dx = dtx + da1 * m * (R[2] * y - R[1] * z) + da2 * m * r.z * a.c3 - da3 * m * r.y + dm * r.x;
  const double dy = dty + da1 * m * (R[5] * y - R[4] * z) + da2 * m * r.z * a.s3 + da3 * m * r.x + dm * r.y;
  const double dz = dtz + da1 * m * (R[8] * y - R[7] * z) - a2_third_row(da2 * m, a, p, r.z) + dm * r.z;
  return {0, {dx, dy, dz}};
}

Point3d TR3UMP(int iart, const Vec3& p) {
  auto& st = TR3STAT;
  if (st.state.failed()) return {st.state.stored_code(), {}};
  if (st.state.value != kSolved) {
    st.state.store(kTransformBeforeSolve);
    return {kTransformBeforeSolve, {}};
  }
  if (!forward_mode(iart)) {
    // The solution is unusable until the next start.
    st.state.store(kUnknownMode);
    return {kUnknownMode, {}};
  }
  const Params3d& w = st.W7K;
  return similarity(TR3ROT.R, w[at(kScale3)], {w[at(kTx3)], w[at(kTy3)], w[at(kTz3)]}, iart == kForward, p);
}

Point3d TRRUMP(int iart, const Params3d& par, const Vec3& p) {
  if (!forward_mode(iart)) return {kUnknownMode, {}};
  const Rotation R = rotation_matrix(sines_and_cosines(par[at(kA1)], par[at(kA2)], par[at(kA3)]));
  return similarity(R, par[at(kScale3)], {par[at(kTx3)], par[at(kTy3)], par[at(kTz3)]}, iart == kForward, p);
}

Point3d TRRUMPAPR(int iart, const Params3d& par, const Vec3& p) {
  if (!forward_mode(iart)) return {kUnknownMode, {}};
  // Small-angle rotation ((1, -a3, a2), (a3, 1, -a1), (-a2, a1, 1)).
  const double a1 = par[at(kA1)], a2 = par[at(kA2)], a3 = par[at(kA3)], m = par[at(kScale3)];
  const double x = p.x, y = p.y, z = p.z;
  Vec3 q = {m * (x - a3 * y + a2 * z), m * (a3 * x + y - a1 * z), m * (-a2 * x + a1 * y + z)};
  if (iart == kForward) q = {q.x + par[at(kTx3)], q.y + par[at(kTy3)], q.z + par[at(kTz3)]};
  return {0, q};
}

Vec3 TR3HOR(const Vec3& p, const Vec3& d) {
  const double rho = std::sqrt(p.x * p.x + p.y * p.y);
  const double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  double sphi = 0, cphi = 1, slam = 0, clam = 1;  // at the origin and on the axis: the frame at (1, 0, 0)
  if (r >= 1e-14) {
    sphi = p.z / r;
    cphi = rho / r;
  }
  if (rho >= 1e-14) {
    slam = p.y / rho;
    clam = p.x / rho;
  }
  return {-slam * d.x + clam * d.y, -sphi * clam * d.x - sphi * slam * d.y + cphi * d.z,
          cphi * clam * d.x + cphi * slam * d.y + sphi * d.z};
}

void D3TRPA(const Params3d& par) {
  // Rotations in seconds of arc.
  auto radians = [](double seconds) { return seconds / 3600.0 / 57.29577951308232; };
  TR3ROT.R = rotation_matrix(sines_and_cosines(radians(par[at(kA1)]), radians(par[at(kA2)]), radians(par[at(kA3)])));
  TR3ROT.scale = par[at(kScale3)];
  TR3ROT.translation = {par[at(kTx3)], par[at(kTy3)], par[at(kTz3)]};
}

Vec3 D3TRPU(const Vec3& p) { return similarity(TR3ROT.R, TR3ROT.scale, TR3ROT.translation, true, p).p; }

}  // namespace palvek::transform
