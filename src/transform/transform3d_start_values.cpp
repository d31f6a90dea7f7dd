// Spatial similarity through three identical points, as start values for the adjustment.
//
// The scale is the ratio of the triangles' sizes. Each triangle spans an orthonormal frame
// (first side, normal, in-plane perpendicular); the source origin is located in the source
// frame and carried into the target frame, which gives the translation. The third and second
// rows of the rotation then come from the coordinates of the points as linear systems, solved
// by Cramer's rule. Where those systems are singular (the plane of the source points passes
// through the source origin, or a2 is +-pi/2 so that the second system degenerates) the
// rotation is taken from the two frames instead, R = F' F^T.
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

double det3(const Vec3& r1, const Vec3& r2, const Vec3& r3) { return dot(r1, cross(r2, r3)); }

// Limit of the determinants that decide whether a frame's plane coordinates, and the systems
// of the rotation rows, can be solved: determinants of unit vectors, and the determinant of the
// source coordinates relative to the product of the points' distances from the origin.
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

  // The source origin in the source frame: height h above the plane, plane coordinates (s, t)
  // of its foot F relative to P1, from the first pair of components whose determinant passes.
  Frame fs;
  if (!frame_of(P[0], P[1], P[2], fs)) return refuse();
  const double h = dot(fs.n, Vec3{0.0 - P[0].x, 0.0 - P[0].y, 0.0 - P[0].z});
  const Vec3 F = {-h * fs.n.x, -h * fs.n.y, -h * fs.n.z};
  const Vec3 e = F - P[0];
  double s = 0, t = 0;
  bool solved = false;
  for (const auto& [i, k] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
    const double ui = component(fs.u, i), uk = component(fs.u, k);
    const double wi = component(fs.w, i), wk = component(fs.w, k);
    const double det = ui * wk - uk * wi;
    if (std::fabs(det) >= kDeterminantLimit) {
      s = (component(e, i) * wk - component(e, k) * wi) / det;
      t = (ui * component(e, k) - uk * component(e, i)) / det;
      solved = true;
      break;
    }
  }
  if (!solved) return refuse();

  // The same construction on the target points reduced by the scale carries the origin over.
  const Vec3 Qm[3] = {Q[0] / m, Q[1] / m, Q[2] / m};
  Frame ft;
  if (!frame_of(Qm[0], Qm[1], Qm[2], ft)) return refuse();
  const Vec3 O = {Qm[0].x + s * ft.u.x + t * ft.w.x + h * ft.n.x, Qm[0].y + s * ft.u.y + t * ft.w.y + h * ft.n.y,
                  Qm[0].z + s * ft.u.z + t * ft.w.z + h * ft.n.z};
  const double tx = m * O.x, ty = m * O.y, tz = m * O.z;
  par[0] = tx;
  par[1] = ty;
  par[2] = tz;

  // Third row of R from r3 . Pk = (Z2(k) - tz) / m.
  const Vec3 cx = {P[0].x, P[1].x, P[2].x}, cy = {P[0].y, P[1].y, P[2].y}, cz = {P[0].z, P[1].z, P[2].z};
  const double detS = det3(cx, cy, cz);
  const bool source_system_regular =
      std::fabs(detS) > kDeterminantLimit * length(P[0]) * length(P[1]) * length(P[2]);
  bool from_frames = !source_system_regular;
  if (source_system_regular) {
    const Vec3 b = {(Q[0].z - tz) / m, (Q[1].z - tz) / m, (Q[2].z - tz) / m};
    const double r31 = det3(b, cy, cz) / detS;
    const double r32 = det3(cx, b, cz) / detS;
    const double r33 = det3(cx, cy, b) / detS;
    const double sin_a2 = std::fmax(-1.0, std::fmin(1.0, -r31));
    const double c = std::fmin(1.0, r32 * r32 + r33 * r33);  // cos^2 a2
    if (c < kDeterminantLimit) {
      from_frames = true;  // the second row's system below degenerates with cos a2
    } else {
      // Second row: (Y2(k) - ty) / m = alpha Ak + beta Bk + gamma Ck, where alpha = sin a3 / cos a2
      // and gamma = cos a3 / cos a2.
      double a[3], b2[3], c3[3], y[3];
      for (int k = 0; k < 3; ++k) {
        a[k] = c * P[k].x;
        b2[k] = r32 * P[k].y + r33 * P[k].z;
        c3[k] = r33 * P[k].y - r32 * P[k].z;
        y[k] = (Q[k].y - ty) / m;
      }
      const Vec3 A = {a[0], a[1], a[2]}, B = {b2[0], b2[1], b2[2]}, C = {c3[0], c3[1], c3[2]};
      const Vec3 Y = {y[0], y[1], y[2]};
      const double det = det3(A, B, C);
      const double alpha = det3(Y, B, C) / det;
      const double gamma = det3(A, B, Y) / det;
      par[3] = math::atan2(r32, r33);
      par[4] = math::atan2(sin_a2, std::sqrt(c));
      par[5] = math::atan2(alpha, gamma);
    }
  }
  if (from_frames) {
    // R maps the source frame onto the target frame: R = [u' w' n'] [u w n]^T.
    Rotation R{};
    const Vec3 cs[3] = {fs.u, fs.w, fs.n}, ct[3] = {ft.u, ft.w, ft.n};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        R[static_cast<std::size_t>(3 * i + j)] = component(ct[0], i) * component(cs[0], j) +
                                                 component(ct[1], i) * component(cs[1], j) +
                                                 component(ct[2], i) * component(cs[2], j);
    angles_of(R, par);
  }
  for (double v : par)
    if (!std::isfinite(v)) return refuse();
  return out;
}

}  // namespace palvek::transform
