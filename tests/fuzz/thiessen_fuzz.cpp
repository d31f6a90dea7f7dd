// libFuzzer target: the Thiessen structures and natural-neighbour values over support points on
// a coarse raster (thiessen_fuzz_input.h), where points on one line and on one circle are
// frequent, judged by exact rational arithmetic on the doubles as they are:
// - NATNAEIN skips exactly the points that its near-duplicate rule names;
// - NNEIPEIN builds the same points one by one, and every triangle of that structure (an edge
//   with a third point) has its third point on its side and no support point strictly inside
//   its circle;
// - NATNINT1 gives IERR 0 and the linear value at every query on the half raster strictly
//   inside the convex hull (Sibson interpolation reproduces linear data exactly; the bound is
//   1e-9 of the data's range).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "palvek.h"
#include "support/exact_plane.h"
#include "support/thiessen_fuzz_input.h"

namespace {

namespace ex = palvek_test::exact;
namespace tf = palvek_test::thiessen_fuzz;

[[noreturn]] void fail(const char* what, double y, double x) {
  std::fprintf(stderr, "thiessen fuzz: %s (%.17g, %.17g)\n", what, y, x);
  std::abort();
}

struct Structure2 {
  std::vector<int32_t> kti, ktj, ktl, ktr;
  int32_t nth = 0;
};

// NNEIPEIN over all points in order.
Structure2 build2(const std::vector<double>& y, const std::vector<double>& x) {
  const auto n = static_cast<int32_t>(y.size());
  int32_t nthmax = n * (n - 1) / 2 + 10;
  Structure2 s;
  std::vector<int32_t> kst(y.size());
  std::vector<double> sth(nthmax), ath(nthmax), bth(nthmax);
  s.kti.resize(nthmax);
  s.ktj.resize(nthmax);
  s.ktl.resize(nthmax);
  s.ktr.resize(nthmax);
  for (int32_t ip = 1; ip <= n; ++ip) {
    int32_t ierr = -1, idup = -1;
    NNEIPEIN(&ip, y.data(), x.data(), kst.data(), &nthmax, &s.nth, s.kti.data(), s.ktj.data(), s.ktl.data(),
             s.ktr.data(), sth.data(), ath.data(), bth.data(), &ierr, &idup);
    if (ierr != 0) fail("NNEIPEIN refuses a point", y[ip - 1], x[ip - 1]);
  }
  return s;
}

// Every triangle: the third point on its side of KTI -> KTJ (KTR to the right, KTL to the
// left) and no point strictly inside the circle.
void check_triangles(const Structure2& s, const std::vector<ex::Q2>& p, const std::vector<double>& y,
                     const std::vector<double>& x) {
  for (int32_t k = 0; k < s.nth; ++k) {
    const ex::Q2& a = p[static_cast<std::size_t>(s.kti[k] - 1)];
    const ex::Q2& b = p[static_cast<std::size_t>(s.ktj[k] - 1)];
    for (const auto& [third, want] : {std::pair{s.ktr[k], -1}, std::pair{s.ktl[k], 1}}) {
      if (third <= 0) continue;
      const ex::Q2& c = p[static_cast<std::size_t>(third - 1)];
      const int side = ex::orientation(a, b, c);
      if (side != want) {
        fail("a third point lies on the wrong side of its edge", y[static_cast<std::size_t>(third - 1)],
             x[static_cast<std::size_t>(third - 1)]);
      }
      for (std::size_t m = 0; m < p.size(); ++m) {
        const int in = side > 0 ? ex::incircle(a, b, c, p[m]) : ex::incircle(b, a, c, p[m]);
        if (in > 0) fail("a point lies inside the circle of a triangle", y[m], x[m]);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tf::Input in = tf::decode(data, size);
  const int64_t oy = tf::kOrigins[in.origin][0], ox = tf::kOrigins[in.origin][1], d = tf::kRasters[in.raster];
  std::vector<double> y, x;
  for (std::size_t k = 0; k < in.steps.size(); k += 2) {
    y.push_back(tf::coordinate(oy, d, 2 * in.steps[k]));
    x.push_back(tf::coordinate(ox, d, 2 * in.steps[k + 1]));
  }
  if (y.size() < 3) return 0;
  // The near-duplicate rule of the build: a point within 0.001 in both coordinates of an earlier
  // one (skipped ones included) is skipped.
  std::vector<double> ky, kx;
  int32_t skipped = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    bool near = false;
    for (std::size_t k = 0; k < i; ++k)
      near = near || (std::fabs(y[i] - y[k]) < 0.001 && std::fabs(x[i] - x[k]) < 0.001);
    if (near) {
      ++skipped;
    } else {
      ky.push_back(y[i]);
      kx.push_back(x[i]);
    }
  }
  auto n = static_cast<int32_t>(y.size());
  int32_t nthmax = n * (n - 1) / 2 + 10, nth = 0, ierr = -1, ndup = -1;
  std::vector<int32_t> kst(y.size()), kss(y.size()), kti(nthmax), ktj(nthmax);
  std::vector<double> sth(nthmax), ath(nthmax), bth(nthmax);
  NATNAEIN(&n, y.data(), x.data(), kst.data(), &nthmax, &nth, kti.data(), ktj.data(), sth.data(), ath.data(),
           bth.data(), &ierr, &ndup);
  if (ierr != 0) fail("NATNAEIN fails", y[0], x[0]);
  if (ndup != skipped) fail("NATNAEIN skips other points than its rule names", y[0], x[0]);

  std::vector<ex::Q2> sites;
  for (std::size_t k = 0; k < ky.size(); ++k) sites.push_back(ex::rational(ky[k], kx[k]));
  check_triangles(build2(ky, kx), sites, ky, kx);

  // Linear data over the raster box; queries on the half raster, at most about 400.
  int lo_y = 127, hi_y = -128, lo_x = 127, hi_x = -128;
  for (std::size_t k = 0; k < in.steps.size(); k += 2) {
    lo_y = std::min(lo_y, in.steps[k]);
    hi_y = std::max(hi_y, in.steps[k]);
    lo_x = std::min(lo_x, in.steps[k + 1]);
    hi_x = std::max(hi_x, in.steps[k + 1]);
  }
  const double y0 = tf::coordinate(oy, d, 0), x0 = tf::coordinate(ox, d, 0);
  const double extent = static_cast<double>(std::max(hi_y - lo_y, hi_x - lo_x) + 1) / static_cast<double>(d);
  const auto linear = [&](double qy, double qx) { return 3 + 2 * (qy - y0) / extent - 1.5 * (qx - x0) / extent; };
  std::vector<double> u;
  double umin = HUGE_VAL, umax = -HUGE_VAL;
  for (std::size_t k = 0; k < y.size(); ++k) {
    u.push_back(linear(y[k], x[k]));
    umin = std::min(umin, u.back());
    umax = std::max(umax, u.back());
  }
  const std::vector<ex::Q2> corners = ex::hull(sites);
  const int stride = 1 + 2 * std::max(hi_y - lo_y, hi_x - lo_x) / 20;
  for (int qy = 2 * lo_y + 1; qy < 2 * hi_y; qy += stride) {
    for (int qx = 2 * lo_x + 1; qx < 2 * hi_x; qx += stride) {
      const double py = tf::coordinate(oy, d, qy), px = tf::coordinate(ox, d, qx);
      if (!ex::strictly_inside(corners, ex::rational(py, px))) continue;
      double value = -777;
      int32_t e = -1;
      NATNINT1(&n, y.data(), x.data(), u.data(), kst.data(), kss.data(), &nth, kti.data(), ktj.data(), sth.data(),
               ath.data(), bth.data(), &py, &px, &value, &e);
      if (e != 0) fail("NATNINT1 calls a point strictly inside the hull outside", py, px);
      if (!(std::fabs(value - linear(py, px)) <= 1e-9 * (umax - umin))) {
        fail("NATNINT1 misses the linear value", py, px);
      }
    }
  }
  return 0;
}
