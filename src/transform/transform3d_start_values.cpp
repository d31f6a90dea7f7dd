// Spatial similarity through three identical points, as start values for the adjustment.
//
// The scale is the ratio of the triangles' sizes. Each triangle spans an orthonormal frame
// (first side, normal, in-plane perpendicular), and the rotation maps the source frame onto
// the target frame, R = F' F^T. The translation carries the centroid of the source points onto
// that of the target points, T = Qc - m R Pc. Everything the rotation is taken from is a
// difference of points, and the translation is fixed at the centroids, so that the result
// passes through its points as closely at earth-centred coordinates as at local ones: an error
// of the rotation moves the points by its size times their distance from the centroid, not
// from the origin of the coordinates.
#include <cmath>

#include "core/pmath.h"
#include "transform/transform3d.h"

namespace palvek::transform {

namespace {

Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator/(const Vec3& a, double s) { return {a.x / s, a.y / s, a.z / s}; }
double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(const Vec3& a) { return std::sqrt(dot(a, a)); }
double component(const Vec3& a, int i) { return i == 0 ? a.x : (i == 1 ? a.y : a.z); }

// Limit of the sine of the angle between the first two sides below which the points count as
// lying on one line.
constexpr double kDeterminantLimit = 1e-8;

// Orthonormal frame of a triangle: u along its first side, n normal to its plane, w = n x u.
struct Frame {
  Vec3 u, n, w;
};

// False for points on one line (including coincident ones), which span no plane.
bool frame_of(const Vec3& p1, const Vec3& p2, const Vec3& p3, Frame& f) {
  const Vec3 u = p2 - p1, v = p3 - p1;
  const Vec3 n = cross(u, v);
  const Vec3 w = cross(n, u);
  const double lu = length(u), ln = length(n), lw = length(w);
  if (!(ln > kDeterminantLimit * lu * length(v))) return false;
  f = {u / lu, n / ln, w / lw};
  return true;
}

// Angles of a rotation matrix R = Rz(a3) Ry(a2) Rx(a1), a2 in [-pi/2, pi/2].
void angles_of(const Rotation& r, Params3d& par) {
  const double r11 = r[0], r12 = r[1], r21 = r[3], r22 = r[4], r31 = r[6], r32 = r[7], r33 = r[8];
  const double s2 = std::fmax(-1.0, std::fmin(1.0, -r31));
  const double c = std::fmin(1.0, r32 * r32 + r33 * r33);
  const double c2 = std::sqrt(c);
  par[4] = math::atan2(s2, c2);
  if (c2 < kCosineVanishes) {  // a1 and a3 turn about the same axis: a1 is taken as 0
    par[3] = 0.0;
    par[5] = math::atan2(-r12, r22);  // R = Rz(a3) Ry(+-pi/2): r12 = -sin a3, r22 = cos a3
  } else {
    par[3] = math::atan2(r32, r33);
    par[5] = math::atan2(r21, r11);
  }
}

}  // namespace

StartValues3d TR3NAE(std::span<const double, 3> x1, std::span<const double, 3> y1, std::span<const double, 3> z1,
                     std::span<const double, 3> x2, std::span<const double, 3> y2, std::span<const double, 3> z2) {
  StartValues3d out;
  const Vec3 P[3] = {{x1[0], y1[0], z1[0]}, {x1[1], y1[1], z1[1]}, {x1[2], y1[2], z1[2]}};
  const Vec3 Q[3] = {{x2[0], y2[0], z2[0]}, {x2[1], y2[1], z2[1]}, {x2[2], y2[2], z2[2]}};

  // Scale from the sums of the squared sides.
  const double d = dot(P[1] - P[0], P[1] - P[0]) + dot(P[2] - P[0], P[2] - P[0]) + dot(P[2] - P[1], P[2] - P[1]);
  const double D = dot(Q[1] - Q[0], Q[1] - Q[0]) + dot(Q[2] - Q[0], Q[2] - Q[0]) + dot(Q[2] - Q[1], Q[2] - Q[1]);
  if (d < 1e-8 || D < 1e-8) {
    out.code = kPointsCoincide;
    return out;
  }
  const double m = std::sqrt(D / d);
  if (!std::isfinite(m)) {
    out.code = kPointsCoincide;
    return out;
  }
  Params3d& par = out.par;
  par[6] = m;
  auto refuse = [&] {
    out.code = kPointsCoincide;
    out.wrote_scale = true;
    return out;
  };

  // The frames of both triangles.
  Frame fs, ft;
  if (!frame_of(P[0], P[1], P[2], fs) || !frame_of(Q[0], Q[1], Q[2], ft)) return refuse();

  // R maps the source frame onto the target frame: R = [u' w' n'] [u w n]^T.
  Rotation R{};
  const Vec3 cs[3] = {fs.u, fs.w, fs.n}, ct[3] = {ft.u, ft.w, ft.n};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      R[static_cast<std::size_t>(3 * i + j)] = component(ct[0], i) * component(cs[0], j) +
                                               component(ct[1], i) * component(cs[1], j) +
                                               component(ct[2], i) * component(cs[2], j);
  angles_of(R, par);

  // Translation at the centroids, with the rotation of the angles returned.
  const Vec3 pc = {(P[0].x + P[1].x + P[2].x) / 3.0, (P[0].y + P[1].y + P[2].y) / 3.0,
                   (P[0].z + P[1].z + P[2].z) / 3.0};
  const Vec3 qc = {(Q[0].x + Q[1].x + Q[2].x) / 3.0, (Q[0].y + Q[1].y + Q[2].y) / 3.0,
                   (Q[0].z + Q[1].z + Q[2].z) / 3.0};
  const Vec3 r = rotate(rotation_matrix(sines_and_cosines(par[3], par[4], par[5])), pc.x, pc.y, pc.z);
  par[0] = qc.x - m * r.x;
  par[1] = qc.y - m * r.y;
  par[2] = qc.z - m * r.z;
  for (double v : par)
    if (!std::isfinite(v)) return refuse();
  return out;
}

}  // namespace palvek::transform
