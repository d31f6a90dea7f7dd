// Natural neighbours: insertion, the build from all points and interpolation.
#include <cstdint>
#include <vector>

#include "conformance.h"
#include "palvek.h"

namespace {

// Support points in Gauss-Krueger coordinates, with a near-duplicate, a grid part (cocircular
// points) and values that do not lie on a plane.
struct Points {
  std::vector<double> y, x, v, w;
  Points() {
    for (int i = 0; i < 24; ++i) {
      y.push_back(3512345.678 + 731.25 * (i % 7) + 17.3 * (i % 3) * (i % 5));
      x.push_back(5712345.678 + 512.5 * (i / 7) - 93.1 * (i % 4) * (i % 2));
    }
    y.push_back(y[3] + 0.0004);
    x.push_back(x[3] - 0.0002);
    for (int i = 0; i < 9; ++i) {
      y.push_back(3514000.0 + 100.0 * (i % 3));
      x.push_back(5710000.0 + 100.0 * (i / 3));
    }
    for (std::size_t k = 0; k < y.size(); ++k) {
      v.push_back(0.125 * static_cast<double>(k % 5) - 0.01 * static_cast<double>(k));
      w.push_back(0.003 * static_cast<double>((k * 7) % 11));
    }
  }
  int32_t n() const { return static_cast<int32_t>(y.size()); }
};

struct Edges {
  int32_t nthmax, nth = 0;
  std::vector<int32_t> kti, ktj;
  std::vector<double> sth, ath, bth;
  explicit Edges(int32_t m) : nthmax(m), kti(m), ktj(m), sth(m), ath(m), bth(m) {}
  void print(const conformance::Out& out) const {
    out.integer("nth", nth);
    for (int32_t k = 0; k < nth; ++k) {
      out.integer("kti", kti[k]);
      out.integer("ktj", ktj[k]);
      out.real("sth", sth[k]);
      out.real("ath", ath[k]);
      out.real("bth", bth[k]);
    }
  }
};

}  // namespace

CONFORMANCE_CASE(natn_build) {
  const Points p;
  std::vector<int32_t> kst(p.n());
  for (int32_t nthmax : {200, 40}) {
    Edges e(nthmax);
    int32_t n = p.n(), ierr = -1, ndup = -1;
    NATNAEIN(&n, p.y.data(), p.x.data(), kst.data(), &e.nthmax, &e.nth, e.kti.data(), e.ktj.data(), e.sth.data(),
             e.ath.data(), e.bth.data(), &ierr, &ndup);
    out.integer("ierr", ierr);
    out.integer("ndup", ndup);
    e.print(out);
  }
}

CONFORMANCE_CASE(natn_insert) {
  const Points p;
  std::vector<int32_t> kst(p.n());
  Edges e(200);
  // Reverse order, then the near-duplicate against point 4 refused.
  for (int32_t ip : {1, 24, 23, 22, 17, 12, 9, 8, 5, 4, 3, 2, 6, 7, 25}) {
    int32_t ierr = -1, idup = -1;
    NATNPEIN(&ip, p.y.data(), p.x.data(), kst.data(), &e.nthmax, &e.nth, e.kti.data(), e.ktj.data(), e.sth.data(),
             e.ath.data(), e.bth.data(), &ierr, &idup);
    out.integer("ierr", ierr);
    out.integer("idup", idup);
  }
  e.print(out);
}

CONFORMANCE_CASE(natn_interpolate) {
  const Points p;
  std::vector<int32_t> kst(p.n()), kss(p.n());
  Edges e(200);
  int32_t n = p.n(), ierr = -1, ndup = -1;
  NATNAEIN(&n, p.y.data(), p.x.data(), kst.data(), &e.nthmax, &e.nth, e.kti.data(), e.ktj.data(), e.sth.data(),
           e.ath.data(), e.bth.data(), &ierr, &ndup);
  const double queries[][2] = {{3513000.5, 5712600.25}, {3514050.0, 5710050.0}, {3514100.0, 5710100.0},
                               {3512345.678, 5712345.678}, {3509000.0, 5711000.0}, {3520000.0, 5713000.0},
                               {3514000.0, 5710000.0 - 1.0E-9}, {3514150.0, 5710000.0}};
  for (const auto& q : queries) {
    double u = 0, v = 0, w = 0;
    NATNINT1(&n, p.y.data(), p.x.data(), p.v.data(), kst.data(), kss.data(), &e.nth, e.kti.data(), e.ktj.data(),
             e.sth.data(), e.ath.data(), e.bth.data(), &q[0], &q[1], &u, &ierr);
    out.integer("ierr", ierr);
    out.real("u", u);
    NATNINT2(&n, p.y.data(), p.x.data(), p.v.data(), p.w.data(), kst.data(), kss.data(), &e.nth, e.kti.data(),
             e.ktj.data(), e.sth.data(), e.ath.data(), e.bth.data(), &q[0], &q[1], &v, &w, &ierr);
    out.integer("ierr", ierr);
    out.real("v", v);
    out.real("w", w);
  }
}
