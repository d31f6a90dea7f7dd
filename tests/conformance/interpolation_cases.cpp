// Interpolation dispatch and a short residual distribution.
#include <array>
#include <cstdint>
#include <vector>

#include "conformance.h"
#include "palvek.h"

namespace {

// The host's arrays of one set-up, sized as the routines are told.
struct Host {
  // nthmax = 6n + 10 bounds the triangle arrays. For the 15 support points below it is 100.
  int32_t n, nthmax;
  std::vector<double> y, x, v, w, ypol, xpol, sth, ath, bth, vsk, wsk;
  std::vector<int32_t> kst, kss, kti, ktj;
  std::vector<float> hmx;
  // Outputs start at -1, so an output the routine does not write prints as -1.
  int32_t npol = -1, nth = -1, ierr = -1, ndup = -1;
  // vsk and wsk get n + 3 entries and hmx n·n floats, as the routines are told through n and
  // nthmax.
  Host(const std::vector<double>& ys, const std::vector<double>& xs, const std::vector<double>& vs,
       const std::vector<double>& ws)
      : n(static_cast<int32_t>(ys.size())), nthmax(6 * n + 10), y(ys), x(xs), v(vs), w(ws), ypol(n), xpol(n),
        sth(nthmax), ath(nthmax), bth(nthmax), vsk(n + 3), wsk(n + 3), kst(n), kss(n), kti(nthmax), ktj(nthmax),
        hmx(static_cast<std::size_t>(n) * n) {}
  void print(const conformance::Out& out) const {
    out.integer("ierr", ierr);
    out.integer("ndup", ndup);
    out.integer("nth", nth);
    out.integer("npol", npol);
    // At most n polygon points are printed, even if npol reports more.
    for (int32_t k = 0; k < npol && k < n; ++k) {
      out.real("ypol", ypol[k]);
      out.real("xpol", xpol[k]);
    }
  }
};

// Support points in Gauss-Krueger coordinates with values off a plane, and a near-duplicate.
Host support_points() {
  std::vector<double> y, x, v, w;
  for (int i = 0; i < 14; ++i) {
    // 14 points on a staggered pattern: column offsets from i % 4 and i % 3, row offsets from i /
    // 4 and i % 5.
    y.push_back(3512000.0 + 731.25 * (i % 4) + 97.5 * (i % 3));
    x.push_back(5712000.0 + 512.5 * (i / 4) - 43.25 * (i % 5));
  }
  // A fifteenth point 0.0004 and 0.0007 from point 5, the near-duplicate.
  y.push_back(y[5] + 0.0004);
  x.push_back(x[5] - 0.0007);
  for (std::size_t k = 0; k < y.size(); ++k) {
    // a and b are the offsets from the pattern's origin divided by 1000, so the values stay small.
    const double a = (y[k] - 3512000.0) / 1000.0, b = (x[k] - 5712000.0) / 1000.0;
    v.push_back(0.013 * a - 0.021 * b + 0.004 * a * b);
    w.push_back(-0.008 + 0.003 * a * a - 0.011 * b);
  }
  return Host(y, x, v, w);
}

// Point 0 of the pattern exactly (3512000, 5712000), interior points, points outside the pattern,
// and a point 0.0002 from point 0.
const double kQueries[][2] = {{3512800.5, 5712600.25}, {3512000.0, 5712000.0}, {3513100.0, 5712900.0},
                              {3511000.0, 5712500.0},  {3515000.0, 5714000.0}, {3512000.0 + 0.0002, 5712000.0}};

// One point through RKLPUN or RKLPUNR, and the counters.
using PointRoutine = void (*)(const double*, const double*, double*, double*, int32_t*);
void print_point(const conformance::Out& out, PointRoutine routine, double y, double x) {
  double yout = -1, xout = -1;
  int32_t ierr = -1;
  routine(&y, &x, &yout, &xout, &ierr);
  out.integer("ierr", ierr);
  out.real("yout", yout);
  out.real("xout", xout);
}
void print_counters(const conformance::Out& out) {
  int32_t nout = -1, nerr = -1;
  // Reads the two counters RKLEXP reports after a run of point calls.
  RKLEXP(&nout, &nerr);
  out.integer("nout", nout);
  out.integer("nerr", nerr);
}

}  // namespace

// The name sorts before intp_dispatch and rkl_distribution, so these calls run before either case
// sets anything up.
CONFORMANCE_CASE(intp_before_setup) {
  const double y = 3512800.5, x = 5712600.25;
  double u = -1, v = -1, w = -1;
  int32_t ierr = -1;
  INTPPU1(&y, &x, &u, &ierr);
  out.integer("INTPPU1 ierr", ierr);
  out.real("u", u);
  INTPPU2(&y, &x, &v, &w, &ierr);
  out.integer("INTPPU2 ierr", ierr);
  out.real("v", v);
  out.real("w", w);
  INTPPU2R(&y, &x, &v, &w, &ierr);
  out.integer("INTPPU2R ierr", ierr);
  out.real("v", v);
  out.real("w", w);
}

CONFORMANCE_CASE(intp_dispatch) {
  for (int32_t imeth : {0, 1, 2, 3, 7}) {
    out.integer("imeth", imeth);
    // Each set-up gets fresh arrays, so INTPIN2 does not start from what INTPIN1 wrote.
    Host one = support_points(), two = support_points();
    const double pexp = 1.75;
    const int32_t iflag = 0;
    INTPIN1(&imeth, &pexp, &iflag, &one.n, one.y.data(), one.x.data(), one.v.data(), &one.npol, one.ypol.data(),
            one.xpol.data(), one.kst.data(), one.kss.data(), &one.nthmax, &one.nth, one.kti.data(), one.ktj.data(),
            one.sth.data(), one.ath.data(), one.bth.data(), one.vsk.data(), one.hmx.data(), &one.ierr, &one.ndup);
    one.print(out);
    INTPIN2(&imeth, &pexp, &iflag, &two.n, two.y.data(), two.x.data(), two.v.data(), two.w.data(), &two.npol,
            two.ypol.data(), two.xpol.data(), two.kst.data(), two.kss.data(), &two.nthmax, &two.nth, two.kti.data(),
            two.ktj.data(), two.sth.data(), two.ath.data(), two.bth.data(), two.vsk.data(), two.wsk.data(),
            two.hmx.data(), &two.ierr, &two.ndup);
    two.print(out);
    for (const auto& q : kQueries) {
      double u = -1, v = -1, w = -1;
      int32_t ierr = -1;
      INTPPU1(&q[0], &q[1], &u, &ierr);
      out.integer("INTPPU1 ierr", ierr);
      out.real("u", u);
      INTPPU2(&q[0], &q[1], &v, &w, &ierr);
      out.integer("INTPPU2 ierr", ierr);
      out.real("v", v);
      out.real("w", w);
      INTPPU2R(&q[0], &q[1], &v, &w, &ierr);
      out.integer("INTPPU2R ierr", ierr);
      out.real("v", v);
      out.real("w", w);
    }
  }
}

CONFORMANCE_CASE(rkl_distribution) {
  // Input Gauss-Krueger (Bessel), working frame Gauss-Krueger zone 3, output UTM (GRS 80).
  int32_t ierr = -1;
  // Defines systems 7, 8 and 9 with their ellipsoid and iabb arguments.
  for (const auto& d : {std::array<int32_t, 3>{7, 1, 1}, std::array<int32_t, 3>{8, 1, 1},
                        std::array<int32_t, 3>{9, 4, 2}}) {
    DEFSYSTEM(&d[0], &d[1], &d[2], &ierr);
    out.integer("DEFSYSTEM", ierr);
  }
  // Identical points in the working frame; targets from a similarity and a quadratic field.
  std::vector<double> ys, xs, yt, xt;
  for (int i = 0; i < 9; ++i) {
    // Nine source points scattered about 9 to 18 km apart.
    ys.push_back(3525000.0 + 9000.0 * (i % 3) + 750.5 * (i % 2));
    xs.push_back(5645000.0 + 11000.0 * (i / 3) - 431.25 * (i % 4));
    const double dy = ys.back() - 3500000.0, dx = xs.back() - 5600000.0;
    const double a = dy / 1.0e5, b = dx / 1.0e5;
    // m scales. c and s form a rotation close to identity, since c² + s² ≈ 1 − 2.2e-10 + 2.25e-10
    // ≈ 1.
    const double m = 0.99960419, c = 0.99999999989, s = 1.5e-5;
    yt.push_back(32500012.3 + m * (c * dy + s * dx) + 0.03 * a * b - 0.01 * a);
    xt.push_back(5597905.6 + m * (-s * dy + c * dx) + 0.02 * a * a + 0.015 * b);
  }
  std::array<int32_t, 6> kps{};
  std::array<double, 6> dpk{}, wpk{}, fpk{}, wpz{};
  double vtpv = 0, s0 = 0;
  int32_t fg = 0, ising = 0;
  // Four passes of set-up, observations and adjustment. The first passes ityp 4 and the rest -1.
  // Each pass's TR2LOE status is printed.
  for (int pass = 0; pass < 4; ++pass) {
    int32_t ityp = pass == 0 ? 4 : -1, np = 0;
    // No extra arrays are given, matching np = 0.
    TR2INI(&ityp, &np, nullptr, nullptr, nullptr, &ierr);
    for (std::size_t k = 0; k < ys.size(); ++k) {
      const double p = 1;
      // p is a weight of 1, passed for both coordinates.
      TR2AVA(&ys[k], &xs[k], &yt[k], &xt[k], &p, &p, &ierr);
    }
    TR2LOE(kps.data(), dpk.data(), wpk.data(), fpk.data(), wpz.data(), &vtpv, &s0, &fg, &ierr, &ising);
    out.integer("TR2LOE", ierr);
  }
  // Corrections: target minus transformed source.
  std::vector<double> vc, wc;
  for (std::size_t k = 0; k < ys.size(); ++k) {
    const int32_t iart = 1;
    double ty = 0, tx = 0;
    // iart 1 transforms each source point. The correction is target minus that result.
    TR2UMP(&iart, &ys[k], &xs[k], &ty, &tx, &ierr);
    vc.push_back(yt[k] - ty);
    wc.push_back(xt[k] - tx);
    out.real("vc", vc.back());
    out.real("wc", wc.back());
  }
  // Points given in zone 4 of the input system; two of them fail.
  const double points[][2] = {{4330000.25, 5650111.5}, {4335000.0, 5662000.0}, {4322000.0, 5671500.0},
                              {4300000.0, 5640000.0},  {4500000.0, 12000000.0}, {4880000.0, 5655000.0}};
  struct Run {
    int32_t imeth, igk, imer, izon2;
  };
  // Each run sets imeth, igk, imer and izon2, and rebuilds a fresh Host from the same corrections.
  for (const Run& r : {Run{1, 1, 0, 0}, Run{2, 1, 1, 33}, Run{3, 1, 0, 0}, Run{3, 0, 1, 32}}) {
    Host h(ys, xs, vc, wc);
    const double pexp = 2;
    const int32_t iflag = 0, isys1 = 7, isys3 = 8, izon1 = 3, isys2 = 9;
    RKLINI(&r.imeth, &pexp, &iflag, &r.igk, &isys1, &isys3, &izon1, &r.imer, &isys2, &r.izon2, &h.n, h.y.data(),
           h.x.data(), h.v.data(), h.w.data(), &h.npol, h.ypol.data(), h.xpol.data(), h.kst.data(), h.kss.data(),
           &h.nthmax, &h.nth, h.kti.data(), h.ktj.data(), h.sth.data(), h.ath.data(), h.bth.data(), h.vsk.data(),
           h.wsk.data(), h.hmx.data(), &h.ierr, &h.ndup);
    h.print(out);
    for (const auto& p : points) {
      // With IGK 0 the eastings are shifted next to the working-frame ones.
      const double y = r.igk == 1 ? p[0] : p[0] - 795000.0;
      // Both point routines are called for every point, and the counters are read once after all
      // of them.
      for (PointRoutine routine : {RKLPUN, RKLPUNR}) print_point(out, routine, y, p[1]);
    }
    print_counters(out);
  }
  // Without the multiquadric method: IMETH 2 becomes 0.
  Host h(ys, xs, vc, wc);
  int32_t imeth = 2;
  const double pexp = 2;
  const int32_t iflag = 0, igk = 0, isys1 = 7, isys3 = 8, izon1 = 3, imer = 0, isys2 = 9, izon2 = 0;
  // RKLINIR takes no vsk, wsk or hmx arrays.
  RKLINIR(&imeth, &pexp, &iflag, &igk, &isys1, &isys3, &izon1, &imer, &isys2, &izon2, &h.n, h.y.data(), h.x.data(),
          h.v.data(), h.w.data(), &h.npol, h.ypol.data(), h.xpol.data(), h.kst.data(), h.kss.data(), &h.nthmax,
          &h.nth, h.kti.data(), h.ktj.data(), h.sth.data(), h.ath.data(), h.bth.data(), &h.ierr, &h.ndup);
  // imeth is printed after the call so the method actually used shows.
  out.integer("imeth", imeth);
  h.print(out);
  // Queries support point 4 exactly.
  print_point(out, RKLPUNR, ys[4], xs[4]);
  print_counters(out);
}
