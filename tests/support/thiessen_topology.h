#pragma once
// Test support for the Thiessen structure with topology: support points and an edge list with
// third points held the way a host holds them (arrays of exactly the sizes the routines are
// given), with the calls a host makes: insertion, trimming and the two walks.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "palvek.h"
#include "support/natural_neighbour.h"

namespace palvek_test {

inline constexpr double kBig2 = 1.0E200;  // unbounded end of the structure with topology

// One edge with its third points as the host's arrays hold it.
struct TopoEdge {
  int32_t kti, ktj, ktl, ktr;
  double sth, ath, bth;
};

using Side = std::pair<int32_t, int32_t>;

// A boundary walk as the host runs it: the sides returned with ISTAT 0 (the start side first),
// and how it ended.
struct Ring {
  std::vector<Side> sides;
  std::vector<int32_t> edges;
  Side last{0, 0};  // the pair returned with ISTAT 1
  int32_t istat = -777, ierr = -777;
  int calls = 0;
};

// One side of a cell walk.
struct CellSide {
  int32_t iedge, inb;
  XY a, b;
};

// A cell walk as the host runs it: the sides returned with IEND 0, and the IEND it ended with.
struct Cell {
  std::vector<CellSide> sides;
  int32_t iend = -777;
  int calls = 0;
};

class TopologyHost {
 public:
  TopologyHost(const std::vector<XY>& points, int32_t nthmax)
      : nthmax_(nthmax), kst_(nthmax), kti_(nthmax), ktj_(nthmax), ktl_(nthmax), ktr_(nthmax), sth_(nthmax),
        ath_(nthmax), bth_(nthmax) {
    for (const XY& p : points) {
      yst_.push_back(p.y);
      xst_.push_back(p.x);
    }
  }

  int32_t n() const { return static_cast<int32_t>(yst_.size()); }
  int32_t nth() const { return nth_; }
  XY point(int32_t k) const { return {yst_[k - 1], xst_[k - 1]}; }

  // NNEIPEIN for point ip; idup receives IDUP (-777 where the routine does not write it).
  int32_t insert(int32_t ip, int32_t* idup = nullptr) {
    int32_t ierr = -777, dup = -777;
    NNEIPEIN(&ip, yst_.data(), xst_.data(), kst_.data(), &nthmax_, &nth_, kti_.data(), ktj_.data(), ktl_.data(),
             ktr_.data(), sth_.data(), ath_.data(), bth_.data(), &ierr, &dup);
    if (idup) *idup = dup;
    return ierr;
  }

  // NNEIPEIN for the points in the given order, or 1..N; stops at the first failure.
  int32_t insert_in_order(const std::vector<int32_t>& order) {
    for (int32_t ip : order) {
      const int32_t ierr = insert(ip);
      if (ierr != 0) return ierr;
    }
    return 0;
  }
  int32_t build() {
    std::vector<int32_t> order;
    for (int32_t k = 1; k <= n(); ++k) order.push_back(k);
    return insert_in_order(order);
  }

  // NNEIRAUS with the angle limit wink (gon).
  int32_t trim(double wink) {
    int32_t ierr = -777;
    NNEIRAUS(&nth_, kti_.data(), ktj_.data(), ktl_.data(), ktr_.data(), sth_.data(), ath_.data(), bth_.data(), &wink,
             &ierr);
    return ierr;
  }

  // One NNEIUMRI call on the host's walk state.
  int32_t boundary_step(int32_t& iedge, int32_t& ip1, int32_t& ip2, int32_t& istat) {
    int32_t ierr = -777;
    NNEIUMRI(&nth_, kti_.data(), ktj_.data(), ktl_.data(), ktr_.data(), &iedge, &ip1, &ip2, &istat, &ierr);
    return ierr;
  }

  // The whole boundary walk: a start, then calls while ISTAT is 0, at most max_calls in all.
  Ring boundary(int max_calls = 10000) {
    Ring r;
    int32_t iedge = -5, ip1 = -5, ip2 = -5, istat = -1;
    while (r.calls < max_calls) {
      ++r.calls;
      r.ierr = boundary_step(iedge, ip1, ip2, istat);
      r.istat = istat;
      if (istat != 0) break;
      r.sides.push_back({ip1, ip2});
      r.edges.push_back(iedge);
    }
    if (r.istat == 1) r.last = {ip1, ip2};
    return r;
  }

  // The host's variables of a cell walk.
  struct CellState {
    int32_t iedge = -5;
    double y1 = -5, x1 = -5, y2 = -5, x2 = -5;
    int32_t iplast = 0, inb = -5, inext = -5, ifirst = -5, iend = -5, imark = -5;
  };

  // One NNEINEXS call for point ip.
  void cell_step(int32_t ip, CellState& s) {
    NNEINEXS(&ip, yst_.data(), xst_.data(), &nth_, kti_.data(), ktj_.data(), ktl_.data(), ktr_.data(), sth_.data(),
             ath_.data(), bth_.data(), &s.iedge, &s.y1, &s.x1, &s.y2, &s.x2, &s.iplast, &s.inb, &s.inext, &s.ifirst,
             &s.iend, &s.imark);
  }

  // The whole cell walk of point ip: a start, then calls until IEND is not 0, at most max_calls.
  Cell cell(int32_t ip, int max_calls = 10000) {
    Cell c;
    CellState s;
    s.iplast = ip == 0 ? -1 : 0;
    while (c.calls < max_calls) {
      ++c.calls;
      cell_step(ip, s);
      c.iend = s.iend;
      if (s.iend != 0) break;
      c.sides.push_back({s.iedge, s.inb, {s.y1, s.x1}, {s.y2, s.x2}});
    }
    return c;
  }

  std::vector<TopoEdge> edges() const {
    std::vector<TopoEdge> e;
    for (int32_t k = 0; k < nth_; ++k) e.push_back({kti_[k], ktj_[k], ktl_[k], ktr_[k], sth_[k], ath_[k], bth_[k]});
    return e;
  }

  // The whole edge arrays, also beyond NTH.
  bool same_arrays(const TopologyHost& o) const {
    return nth_ == o.nth_ && kti_ == o.kti_ && ktj_ == o.ktj_ && ktl_ == o.ktl_ && ktr_ == o.ktr_ &&
           sth_ == o.sth_ && ath_ == o.ath_ && bth_ == o.bth_;
  }

  // Direct access to the host's arrays, for lists a host might hand over by mistake.
  int32_t& kti(int32_t k) { return kti_[k - 1]; }
  int32_t& ktj(int32_t k) { return ktj_[k - 1]; }
  int32_t& ktl(int32_t k) { return ktl_[k - 1]; }
  int32_t& ktr(int32_t k) { return ktr_[k - 1]; }
  void set_nth(int32_t nth) { nth_ = nth; }

 private:
  int32_t nthmax_;
  int32_t nth_ = 0;
  std::vector<double> yst_, xst_;
  std::vector<int32_t> kst_, kti_, ktj_, ktl_, ktr_;
  std::vector<double> sth_, ath_, bth_;
};

}  // namespace palvek_test
