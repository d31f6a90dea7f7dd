#pragma once
// Test support for the interpolation dispatch and the residual distribution: the arrays a host
// keeps for one set-up, sized exactly as the routines are told (polygon and work lists of N,
// edge arrays of NTHMAX, coefficient arrays of N + 3, HMX of N*N), every output holding a
// marker first so that a test sees what a call wrote, and the calls a host makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "palvek.h"
#include "scatter/interpolation.h"
#include "scatter/residual_distribution.h"
#include "support/natural_neighbour.h"

namespace palvek_test::interp {

inline constexpr double kMark = -777.25;
inline constexpr int32_t kMarkInt = -777;
inline constexpr float kMarkFloat = -777.25f;

// A support point: first coordinate (YST) and second (XST).
using YX = palvek_test::XY;

// Systems, zones and options of a residual distribution, in RKLINI's argument order.
struct Systems {
  int32_t igk = 0, isys1 = 0, isys3 = 0, izon1 = 0, imer = 0, isys2 = 0, izon2 = 0;
};

class HostSetup {
 public:
  // Support points with two value lists (the first also serves the one-component set-up).
  HostSetup(const std::vector<YX>& points, std::vector<double> v, std::vector<double> w, int32_t nthmax = 0)
      : v_(std::move(v)),
        w_(std::move(w)),
        nthmax_(nthmax > 0 ? nthmax : 6 * static_cast<int32_t>(points.size()) + 10) {
    for (const YX& p : points) {
      y_.push_back(p.y);
      x_.push_back(p.x);
    }
    const std::size_t n = points.size();
    ypol.assign(n, kMark);
    xpol.assign(n, kMark);
    kst.assign(n, kMarkInt);
    kss.assign(n, kMarkInt);
    kti.assign(nthmax_, kMarkInt);
    ktj.assign(nthmax_, kMarkInt);
    sth.assign(nthmax_, kMark);
    ath.assign(nthmax_, kMark);
    bth.assign(nthmax_, kMark);
    vsk.assign(n + 3, kMark);
    wsk.assign(n + 3, kMark);
    hmx.assign(n * n, kMarkFloat);
  }

  int32_t n() const { return static_cast<int32_t>(y_.size()); }
  std::vector<double>& values1() { return v_; }
  std::vector<double>& values2() { return w_; }

  // Outputs of the last set-up (markers where it wrote nothing).
  int32_t npol = kMarkInt, nth = kMarkInt, ierr = kMarkInt, ndup = kMarkInt;
  std::vector<double> ypol, xpol, sth, ath, bth, vsk, wsk;
  std::vector<int32_t> kst, kss, kti, ktj;
  std::vector<float> hmx;

  void reset_outputs() {
    npol = nth = ierr = ndup = kMarkInt;
  }

  void intpin1(int32_t imeth, double pexp = 2, int32_t iflag = 0) {
    int32_t n = this->n();
    INTPIN1(&imeth, &pexp, &iflag, &n, y_.data(), x_.data(), v_.data(), &npol, ypol.data(), xpol.data(), kst.data(),
            kss.data(), &nthmax_, &nth, kti.data(), ktj.data(), sth.data(), ath.data(), bth.data(), vsk.data(),
            hmx.data(), &ierr, &ndup);
  }

  void intpin2(int32_t imeth, double pexp = 2, int32_t iflag = 0) {
    int32_t n = this->n();
    INTPIN2(&imeth, &pexp, &iflag, &n, y_.data(), x_.data(), v_.data(), w_.data(), &npol, ypol.data(), xpol.data(),
            kst.data(), kss.data(), &nthmax_, &nth, kti.data(), ktj.data(), sth.data(), ath.data(), bth.data(),
            vsk.data(), wsk.data(), hmx.data(), &ierr, &ndup);
  }

  void rklini(const Systems& s, int32_t imeth, double pexp = 2, int32_t iflag = 0) {
    int32_t n = this->n();
    RKLINI(&imeth, &pexp, &iflag, &s.igk, &s.isys1, &s.isys3, &s.izon1, &s.imer, &s.isys2, &s.izon2, &n, y_.data(),
           x_.data(), v_.data(), w_.data(), &npol, ypol.data(), xpol.data(), kst.data(), kss.data(), &nthmax_, &nth,
           kti.data(), ktj.data(), sth.data(), ath.data(), bth.data(), vsk.data(), wsk.data(), hmx.data(), &ierr,
           &ndup);
  }

  void rklinir(const Systems& s, int32_t& imeth, double pexp = 2, int32_t iflag = 0) {
    int32_t n = this->n();
    RKLINIR(&imeth, &pexp, &iflag, &s.igk, &s.isys1, &s.isys3, &s.izon1, &s.imer, &s.isys2, &s.izon2, &n,
            y_.data(), x_.data(), v_.data(), w_.data(), &npol, ypol.data(), xpol.data(), kst.data(), kss.data(),
            &nthmax_, &nth, kti.data(), ktj.data(), sth.data(), ath.data(), bth.data(), &ierr, &ndup);
  }

  // The boundary polygon UMRPOL gives for these points.
  struct Polygon {
    int32_t npol;
    std::vector<double> y, x;
  };
  Polygon polygon() const {
    int32_t n = this->n();
    Polygon p{kMarkInt, std::vector<double>(y_.size(), kMark), std::vector<double>(y_.size(), kMark)};
    UMRPOL(&n, y_.data(), x_.data(), &p.npol, p.y.data(), p.x.data());
    return p;
  }

  // The set-up wrote exactly this polygon (the first NPOL vertices).
  void expect_polygon_built() const {
    const Polygon p = polygon();
    ASSERT_EQ(npol, p.npol);
    for (int32_t k = 0; k < p.npol; ++k) {
      EXPECT_EQ(ypol[k], p.y[k]);
      EXPECT_EQ(xpol[k], p.x[k]);
    }
  }

  void expect_polygon_untouched() const {
    EXPECT_EQ(npol, kMarkInt);
    for (std::size_t k = 0; k < ypol.size(); ++k) {
      EXPECT_EQ(ypol[k], kMark);
      EXPECT_EQ(xpol[k], kMark);
    }
  }

 private:
  std::vector<double> y_, x_, v_, w_;
  int32_t nthmax_;
};

struct Value1 {
  double u = kMark;
  int32_t ierr = kMarkInt;
};
inline Value1 intppu1(double y, double x) {
  Value1 r;
  INTPPU1(&y, &x, &r.u, &r.ierr);
  return r;
}

struct Value2 {
  double v = kMark, w = kMark;
  int32_t ierr = kMarkInt;
};
// A point routine: Y, X in, two reals and IERR out.
using PointCall2 = void (*)(const double*, const double*, double*, double*, int32_t*);
inline Value2 call2(PointCall2 f, double y, double x) {
  Value2 r;
  f(&y, &x, &r.v, &r.w, &r.ierr);
  return r;
}
inline Value2 intppu2(double y, double x) { return call2(INTPPU2, y, x); }
inline Value2 intppu2r(double y, double x) { return call2(INTPPU2R, y, x); }

struct Output {
  double y = kMark, x = kMark;
  int32_t ierr = kMarkInt;
  bool untouched() const { return y == kMark && x == kMark; }
};
inline Output call_out(PointCall2 f, double y, double x) {
  Output r;
  f(&y, &x, &r.y, &r.x, &r.ierr);
  return r;
}
inline Output rklpun(double y, double x) { return call_out(RKLPUN, y, x); }
inline Output rklpunr(double y, double x) { return call_out(RKLPUNR, y, x); }

struct Counters {
  int32_t nout = kMarkInt, nerr = kMarkInt;
};
inline Counters rklexp() {
  Counters c;
  RKLEXP(&c.nout, &c.nerr);
  return c;
}

// The records as the library holds them when it is loaded. A test fixture puts them back after
// each test, since the records would otherwise keep the addresses of a finished test's arrays.
inline void reset_records_to_load_state() {
  palvek::scatter::detail::INTP1COM = {};
  palvek::scatter::detail::INTP2COM = {};
  palvek::scatter::detail::RKLCOM = {};
}

}  // namespace palvek_test::interp
