// Spatial similarity: adjustment, analysis and application.
#include <array>
#include <vector>

#include "conformance.h"
#include "palvek.h"

namespace {

struct Point {
  // x1, y1, z1 are the source coordinates and x2, y2, z2 their transformed and disturbed images.
  double x1, y1, z1, x2, y2, z2;
};

// Identical points of a datum shift, the targets formed with the basic operations only (a
// small-angle rotation with scale) so that both builds start from the same bits, and disturbed
// by some millimetres.
std::vector<Point> points() {
  const double src[6][3] = {{4157222.543, 664789.307, 4774952.099}, {4149043.131, 702842.520, 4775941.287},
                            {4180810.234, 681236.876, 4753089.410}, {4123391.782, 671501.845, 4797745.624},
                            {4166011.929, 640148.332, 4771301.117}, {4138675.447, 690031.275, 4785604.580}};
  // t is the translation and m the scale. a1, a2 and a3 enter as the off-diagonal terms of a
  // linearised rotation, as in x' = t[0] + m(x - a3*y + a2*z).
  const double t[3] = {598.1, 73.7, 418.2}, a1 = 0.98e-6, a2 = 0.22e-6, a3 = -1.19e-5, m = 1.0000067;
  std::vector<Point> pts;
  for (int i = 0; i < 6; ++i) {
    const double x = src[i][0], y = src[i][1], z = src[i][2];
    // e cycles through -0.00390625, 0 and +0.00390625 with i % 3. It enters as +e in x, -e in y
    // and +2e in z, so point 0 is moved by (-0.00390625, +0.00390625, -0.0078125).
    const double e = (i % 3 - 1) * 0.00390625;
    pts.push_back({x, y, z, t[0] + m * (x - a3 * y + a2 * z) + e, t[1] + m * (a3 * x + y - a1 * z) - e,
                   t[2] + m * (-a2 * x + a1 * y + z) + 2 * e});
  }
  return pts;
}

void print_solve(const conformance::Out& out) {
  // These outputs are not initialised, so everything but ierr is printed only when TR3LOE returns
  // 0.
  int32_t kps[7], fg = 0, ierr = 0, ising = 0;
  double dpk[7], wpk[7], fpk[7], vtpv = 0, s0 = 0;
  TR3LOE(kps, dpk, wpk, fpk, &vtpv, &s0, &fg, &ierr, &ising);
  out.integer("ierr", ierr);
  if (ierr != 0) return;
  for (int i = 0; i < 7; ++i) {
    out.integer("kps", kps[i]);
    out.real("dpk", dpk[i]);
    out.real("wpk", wpk[i]);
    out.real("fpk", fpk[i]);
  }
  out.real("vtpv", vtpv);
  out.real("s0", s0);
  out.integer("fg", fg);
}

void print_point(const conformance::Out& out, const char* label, double x, double y, double z) {
  out.real(label, x);
  out.real(label, y);
  out.real(label, z);
}

}  // namespace

CONFORMANCE_CASE(transform3d_adjustment) {
  const auto pts = points();
  for (int pass = 0; pass < 4; ++pass) {
    // Pass 0 hands TR3INI the value 1 and passes 1 to 3 hand it -1. Each pass is followed by the
    // same six points and one TR3LOE solve.
    const int32_t t = pass == 0 ? 1 : -1, np = 0;
    int32_t ierr = 0;
    TR3INI(&t, &np, nullptr, nullptr, nullptr, &ierr);
    out.integer("ini", ierr);
    for (const Point& p : pts) {
      // Every point gets px = 1, py = 2 and pz = 0.5, the same three values TR3ANA receives below.
      const double px = 1.0, py = 2.0, pz = 0.5;
      TR3AVA(&p.x1, &p.y1, &p.z1, &p.x2, &p.y2, &p.z2, &px, &py, &pz, &ierr);
      out.integer("ava", ierr);
    }
    print_solve(out);
    for (const Point& p : pts) {
      double d[3] = {};
      TR3EDU(&p.x1, &p.y1, &p.z1, &d[0], &d[1], &d[2], &ierr);
      print_point(out, "edu", d[0], d[1], d[2]);
    }
  }
  for (const Point& p : pts) {
    const double px = 1.0, py = 2.0, pz = 0.5;
    double v[12] = {};
    int32_t ierr = 0;
    // The twelve outputs of TR3ANA are kept in v in argument order and printed in that order.
    TR3ANA(&p.x1, &p.y1, &p.z1, &p.x2, &p.y2, &p.z2, &px, &py, &pz, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
           &v[7], &v[8], &v[9], &v[10], &v[11], &ierr);
    out.integer("ana", ierr);
    for (double x : v) out.real("ana", x);
    for (int32_t iart = 1; iart <= 2; ++iart) {
      double q[3] = {};
      TR3UMP(&iart, &p.x1, &p.y1, &p.z1, &q[0], &q[1], &q[2], &ierr);
      print_point(out, "ump", q[0], q[1], q[2]);
    }
    double w[3] = {}, fki[21] = {};
    int32_t nu = 0, kkf[7] = {};
    // Of TR3FGK's outputs, w, nu and the 21 entries of fki are printed.
    TR3FGK(&p.x1, &p.y1, &p.z1, &p.x2, &p.y2, &p.z2, w, &nu, kkf, fki);
    out.integer("nu", nu);
    print_point(out, "w", w[0], w[1], w[2]);
    for (double f : fki) out.real("fki", f);
  }
}

CONFORMANCE_CASE(transform3d_start_values_and_application) {
  // Three local points, their images under a large rotation written out with basic operations:
  // Rz(pi/2) then the scale 1.5 and a translation, and a second set in the plane z = 0 under a
  // quarter turn about the second axis (the rotation then comes from the two triangles).
  const double sets[2][6][3] = {
      {{120.5, 35.25, 10.0}, {-80.0, 140.75, 4.5}, {15.0, -95.5, 22.0},
       {10 - 1.5 * 35.25, 20 + 1.5 * 120.5, 30 + 1.5 * 10.0},
       {10 - 1.5 * 140.75, 20 + 1.5 * -80.0, 30 + 1.5 * 4.5},
       {10 - 1.5 * -95.5, 20 + 1.5 * 15.0, 30 + 1.5 * 22.0}},
      {{100, 0, 0}, {0, 100, 0}, {-30, -40, 0}, {0, 0, -100}, {0, 100, 0}, {0, -40, 30}},
  };
  for (const auto& s : sets) {
    double x1[3], y1[3], z1[3], x2[3], y2[3], z2[3];
    // Rows 0 to 2 of a set are the local points and rows 3 to 5 their images. For the first set,
    // (120.5, 35.25, 10) maps to (10 - 52.875, 20 + 180.75, 30 + 15) = (-42.875, 200.75, 45).
    for (int k = 0; k < 3; ++k) {
      x1[k] = s[k][0];
      y1[k] = s[k][1];
      z1[k] = s[k][2];
      x2[k] = s[k + 3][0];
      y2[k] = s[k + 3][1];
      z2[k] = s[k + 3][2];
    }
    double par[7] = {};
    int32_t ierr = 0;
    TR3NAE(x1, y1, z1, x2, y2, z2, par, &ierr);
    out.integer("nae", ierr);
    for (double v : par) out.real("par", v);
    for (int32_t iart = 1; iart <= 2; ++iart) {
      for (int k = 0; k < 3; ++k) {
        double q[3] = {};
        TRRUMP(&iart, par, &x1[k], &y1[k], &z1[k], &q[0], &q[1], &q[2], &ierr);
        print_point(out, "rump", q[0], q[1], q[2]);
        // TRRUMPAPR writes into the same q as TRRUMP, so each result is printed before the next
        // call overwrites it.
        TRRUMPAPR(&iart, par, &x1[k], &y1[k], &z1[k], &q[0], &q[1], &q[2], &ierr);
        print_point(out, "rumpapr", q[0], q[1], q[2]);
      }
    }
  }
  // These five positions, the origin among them, each get the same dx, dy and dz for TR3HOR.
  const double at[5][3] = {{6378137, 0, 0}, {0, 0, 6356752}, {0, 0, 0}, {4157222.543, 664789.307, 4774952.099},
                           {-2000000.5, -3000000.25, -4000000.125}};
  for (const auto& p : at) {
    const double dx = 0.3, dy = -1.2, dz = 2.5;
    double e = 0, n = 0, u = 0;
    TR3HOR(&p[0], &p[1], &p[2], &dx, &dy, &dz, &e, &n, &u);
    print_point(out, "hor", e, n, u);
  }
}
