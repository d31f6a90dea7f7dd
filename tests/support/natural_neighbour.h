#pragma once
// Test support for the natural-neighbour routines: support points and an edge list held the
// way a host holds them (arrays of exactly the sizes the routines are given), with the calls
// a host makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "palvek.h"

namespace palvek_test {

inline constexpr double kBig1 = 1.0E21;  // unbounded end of the generation-1 structure

// A support point: first coordinate (YST, easting) and second (XST, northing).
struct XY {
  double y, x;
};

// One edge as the host's arrays hold it.
struct Edge {
  int32_t kti, ktj;
  double sth, ath, bth;
};

// One slot of an edge list against its expected edge: the points exactly, the length and the
// bounded ends to 1e-15, unbounded ends (+-big) exactly.
inline void expect_edge(const Edge& got, const Edge& want, double big) {
  EXPECT_EQ(got.kti, want.kti);
  EXPECT_EQ(got.ktj, want.ktj);
  EXPECT_NEAR(got.sth, want.sth, 1e-15 * want.sth);
  for (auto [g, w] : {std::pair{got.ath, want.ath}, std::pair{got.bth, want.bth}}) {
    if (std::fabs(w) == big) {
      EXPECT_EQ(g, w);
    } else {
      EXPECT_NEAR(g, w, 1e-15);
    }
  }
}

class HostStructure {
 public:
  HostStructure(const std::vector<XY>& points, int32_t nthmax)
      : nthmax_(nthmax), kst_(points.size()), kss_(points.size()), kti_(nthmax), ktj_(nthmax), sth_(nthmax),
        ath_(nthmax), bth_(nthmax) {
    for (const XY& p : points) {
      yst_.push_back(p.y);
      xst_.push_back(p.x);
    }
  }

  int32_t n() const { return static_cast<int32_t>(yst_.size()); }
  int32_t nth() const { return nth_; }
  void set_nth(int32_t nth) { nth_ = nth; }

  // NATNPEIN for point ip; idup receives IDUP (left as it was where the routine does not write
  // it).
  int32_t insert(int32_t ip, int32_t* idup = nullptr) {
    int32_t ierr = -777, dup = -777;
    NATNPEIN(&ip, yst_.data(), xst_.data(), kst_.data(), &nthmax_, &nth_, kti_.data(), ktj_.data(), sth_.data(),
             ath_.data(), bth_.data(), &ierr, &dup);
    if (idup) *idup = dup;
    return ierr;
  }

  // NATNPEIN for the points in the given order; stops at the first failure and returns it.
  int32_t insert_in_order(const std::vector<int32_t>& order) {
    for (int32_t ip : order) {
      const int32_t ierr = insert(ip);
      if (ierr != 0) return ierr;
    }
    return 0;
  }

  // NATNAEIN over all points.
  int32_t build(int32_t* ndup = nullptr) {
    int32_t n = this->n(), ierr = -777, dup = -777;
    NATNAEIN(&n, yst_.data(), xst_.data(), kst_.data(), &nthmax_, &nth_, kti_.data(), ktj_.data(), sth_.data(),
             ath_.data(), bth_.data(), &ierr, &dup);
    if (ndup) *ndup = dup;
    return ierr;
  }

  // NATNINT1 with the values u at (y, x); value keeps what it held where nothing is written.
  int32_t interpolate(const std::vector<double>& u, double y, double x, double& value) {
    int32_t n = this->n(), ierr = -777;
    NATNINT1(&n, yst_.data(), xst_.data(), u.data(), kst_.data(), kss_.data(), &nth_, kti_.data(), ktj_.data(),
             sth_.data(), ath_.data(), bth_.data(), &y, &x, &value, &ierr);
    return ierr;
  }

  int32_t interpolate2(const std::vector<double>& v, const std::vector<double>& w, double y, double x, double& vv,
                       double& ww) {
    int32_t n = this->n(), ierr = -777;
    NATNINT2(&n, yst_.data(), xst_.data(), v.data(), w.data(), kst_.data(), kss_.data(), &nth_, kti_.data(),
             ktj_.data(), sth_.data(), ath_.data(), bth_.data(), &y, &x, &vv, &ww, &ierr);
    return ierr;
  }

  std::vector<Edge> edges() const {
    std::vector<Edge> e;
    for (int32_t k = 0; k < nth_; ++k) e.push_back({kti_[k], ktj_[k], sth_[k], ath_[k], bth_[k]});
    return e;
  }

  XY point(int32_t k) const { return {yst_[k - 1], xst_[k - 1]}; }

  // The whole edge arrays, also beyond NTH.
  bool same_arrays(const HostStructure& o) const {
    return nth_ == o.nth_ && kti_ == o.kti_ && ktj_ == o.ktj_ && sth_ == o.sth_ && ath_ == o.ath_ &&
           bth_ == o.bth_;
  }

  // Copies the edge list of another structure over the same points into this one's arrays,
  // which must be large enough for its count.
  void copy_edges_from(const HostStructure& o) {
    nth_ = o.nth_;
    for (int32_t k = 0; k < o.nth_; ++k) {
      kti_[k] = o.kti_[k];
      ktj_[k] = o.ktj_[k];
      sth_[k] = o.sth_[k];
      ath_[k] = o.ath_[k];
      bth_[k] = o.bth_[k];
    }
  }

 private:
  int32_t nthmax_;
  int32_t nth_ = 0;
  std::vector<double> yst_, xst_;
  std::vector<int32_t> kst_, kss_, kti_, ktj_;
  std::vector<double> sth_, ath_, bth_;
};

}  // namespace palvek_test
