// Plane transformation: adjustment, analysis and application.
#include <array>
#include <vector>

#include "conformance.h"
#include "palvek.h"

namespace {

// Identical points of an affine transformation with small disturbances, formed with the basic
// operations only so that both builds start from the same bits.
struct Point {
  // x1, y1 are the source coordinates and x2, y2 the disturbed targets. px, py travel beside them
  // into TR2AVA and TR2ANA.
  double x1, y1, x2, y2, px, py;
};

std::vector<Point> points() {
  // t is the shift and a the linear part. For (1000, 2000), X = 88.5 + 1000.27 + 38 = 1126.77 and
  // Y = -17.25 - 21 + 1998.84 = 1960.59 before the disturbance.
  const double t[2] = {88.5, -17.25}, a[2][2] = {{1.00027, 0.019}, {-0.021, 0.99942}};
  const double src[8][2] = {{1000, 2000},   {3500, 1800}, {2200, 4100},  {-1500, 3000},
                            {-2500, -1200}, {500, -3300}, {4200, -2500}, {-300, 800}};
  std::vector<Point> pts;
  for (int i = 0; i < 8; ++i) {
    const double x = src[i][0], y = src[i][1];
    // ex is -0.0078125, 0 or +0.0078125 for i % 3 = 0, 1, 2. ey is -0.00390625 for even i and
    // +0.00390625 for odd i, so point 0 is moved by (-0.0078125, -0.00390625).
    const double ex = (i % 3 - 1) * 0.0078125, ey = (i % 2 ? 1 : -1) * 0.00390625;
    const double X = t[0] + a[0][0] * x + a[0][1] * y;
    const double Y = t[1] + a[1][0] * x + a[1][1] * y;
    // px cycles 1, 2, 3 and py cycles 2, 1.75, 1.5, 1.25, so point 3 carries px = 1 and py = 1.25.
    pts.push_back({x, y, X + ex, Y + ey, 1.0 + i % 3, 2.0 - 0.25 * (i % 4)});
  }
  return pts;
}

// The outputs that TR2LOE and TR2PAR share.
void print_results(const conformance::Out& out, const int32_t* kps, const double* wpk, const double* fpk, double vtpv,
                   double s0, int32_t fg) {
  for (int i = 0; i < 6; ++i) {
    out.integer("kps", kps[i]);
    out.real("wpk", wpk[i]);
    out.real("fpk", fpk[i]);
  }
  out.real("vtpv", vtpv);
  out.real("s0", s0);
  out.integer("fg", fg);
}

void print_solve(const conformance::Out& out) {
  // These outputs are not initialised, which is why only ierr is printed when TR2LOE reports an
  // error.
  int32_t kps[6], fg = 0, ierr = 0, ising = 0;
  double dpk[6], wpk[6], fpk[6], wpz[6], vtpv = 0, s0 = 0;
  TR2LOE(kps, dpk, wpk, fpk, wpz, &vtpv, &s0, &fg, &ierr, &ising);
  out.integer("ierr", ierr);
  if (ierr != 0) return;
  print_results(out, kps, wpk, fpk, vtpv, s0, fg);
  for (int i = 0; i < 6; ++i) {
    out.real("dpk", dpk[i]);
    out.real("wpz", wpz[i]);
  }
}

}  // namespace

CONFORMANCE_CASE(transform2d_adjustment) {
  const auto pts = points();
  for (int32_t ityp : {4, 5, 6}) {
    for (int pass = 0; pass < 4; ++pass) {
      // Only pass 0 hands TR2INI the type ityp. Passes 1 to 3 hand it -1 and feed the same eight
      // points again, so each type records one run under ityp and three under -1.
      const int32_t t = pass == 0 ? ityp : -1, np = 0;
      int32_t ierr = 0;
      // Here np is 0 and all three arrays are null, unlike the case below, which passes np = 6
      // with kpi, kps and wpk.
      TR2INI(&t, &np, nullptr, nullptr, nullptr, &ierr);
      out.integer("ini", ierr);
      for (const Point& p : pts) {
        TR2AVA(&p.x1, &p.y1, &p.x2, &p.y2, &p.px, &p.py, &ierr);
        out.integer("ava", ierr);
      }
      print_solve(out);
      for (const Point& p : pts) {
        double dx = 0, dy = 0;
        TR2EDU(&p.x1, &p.y1, &dx, &dy, &ierr);
        out.real("edu dx", dx);
        out.real("edu dy", dy);
      }
    }
    for (const Point& p : pts) {
      double v[8] = {};
      int32_t ierr = 0;
      TR2ANA(&p.x1, &p.y1, &p.x2, &p.y2, &p.px, &p.py, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &ierr);
      out.integer("ana", ierr);
      for (double x : v) out.real("ana", x);
      for (int32_t iart = 1; iart <= 4; ++iart) {
        double xt = 0, yt = 0;
        TR2UMP(&iart, &p.x1, &p.y1, &xt, &yt, &ierr);
        out.real("ump x", xt);
        out.real("ump y", yt);
      }
    }
  }
}

CONFORMANCE_CASE(transform2d_fixed_and_normalised) {
  // Fixed rotations out of range and negative scales pass through the normalisation.
  const double eps[] = {3.5, -3.5, -10.0, 40.0, 0.5, 3.141592653589793};
  const double m[] = {1.0, -2.0, 0.75};
  // Six values of e times three of s give 18 runs, each a fresh TR2INI followed by print_solve.
  for (double e : eps) {
    for (double s : m) {
      const int32_t ityp = 6, np = 6;
      const int32_t kpi[6] = {1, 2, 3, 4, 5, 6}, kps[6] = {2, 2, 2, 2, 2, 2};
      // The third and fourth entries both follow e, 0.125 apart, and the fifth takes s, so s =
      // -2.0 puts a negative value there.
      const double wpk[6] = {12.5, -7.25, e, e + 0.125, s, 1.5};
      int32_t ierr = 0;
      TR2INI(&ityp, &np, kpi, kps, wpk, &ierr);
      print_solve(out);
    }
  }
}

CONFORMANCE_CASE(transform2d_driver_and_start_values) {
  const auto pts = points();
  std::vector<double> xs, ys, xz, yz;
  for (const Point& p : pts) {
    xs.push_back(p.x1);
    ys.push_back(p.y1);
    xz.push_back(p.x2);
    yz.push_back(p.y2);
  }
  for (int32_t ityp : {4, 5, 6}) {
    // Three types times ikrit 1 and 2 give six TR2PAR calls over the same eight pairs.
    for (int32_t ikrit : {1, 2}) {
      const int32_t np = static_cast<int32_t>(pts.size());
      const double p = 1.5, tol = 1e-9;
      int32_t kps[6], fg = 0, ierr = 0;
      double wpk[6], fpk[6], vtpv = 0, s0 = 0;
      TR2PAR(&ityp, &np, xs.data(), ys.data(), xz.data(), yz.data(), &p, &ikrit, &tol, kps, wpk, fpk, &vtpv, &s0,
             &fg, &ierr);
      out.integer("ierr", ierr);
      print_results(out, kps, wpk, fpk, vtpv, s0, fg);
    }
  }
  // The bound i + 1 < size avoids the unsigned wrap of size() - 1. With eight points it forms the
  // seven neighbouring pairs, 0-1 through 6-7.
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const double x1[2] = {pts[i].x1, pts[i + 1].x1}, y1[2] = {pts[i].y1, pts[i + 1].y1};
    const double x2[2] = {pts[i].x2, pts[i + 1].x2}, y2[2] = {pts[i].y2, pts[i + 1].y2};
    double par[6] = {};
    int32_t ierr = 0;
    TR2NAE(x1, y1, x2, y2, par, &ierr);
    out.integer("nae", ierr);
    for (double v : par) out.real("par", v);
    // The par that TR2NAE builds from one pair is applied to all eight points, not only to that
    // pair.
    for (int32_t iart = 1; iart <= 2; ++iart) {
      for (const Point& p : pts) {
        double xt = 0, yt = 0;
        TRFUMP(&iart, par, &p.x1, &p.y1, &xt, &yt, &ierr);
        out.real("fump x", xt);
        out.real("fump y", yt);
      }
    }
  }
}
