// Thiessen structure with topology: insertion, trimming at several limits, the boundary ring
// and the cell walks.
#include <cstdint>
#include <vector>

#include "conformance.h"
#include "palvek.h"

namespace {

// Support points in Gauss-Krueger coordinates: an irregular part, a flat triangle on the
// boundary and a small grid (cocircular points).
struct Points {
  std::vector<double> y, x;
  Points() {
    // These are 20 points: i % 6 picks the column and i / 6 the row, 0 to 3, with the product
    // terms pushing them off the lattice.
    for (int i = 0; i < 20; ++i) {
      y.push_back(3512345.678 + 731.25 * (i % 6) + 17.3 * (i % 3) * (i % 5));
      x.push_back(5712345.678 + 512.5 * (i / 6) - 93.1 * (i % 4) * (i % 2));
    }
    // Point 21 comes next, then nine grid points 100 m apart, for 30 points in all.
    y.push_back(3514000.0);
    x.push_back(5712300.0);
    for (int i = 0; i < 9; ++i) {
      y.push_back(3516000.0 + 100.0 * (i % 3));
      x.push_back(5714000.0 + 100.0 * (i / 3));
    }
  }
  int32_t n() const { return static_cast<int32_t>(y.size()); }
};

struct Structure {
  // nthmax must match the 160 entries every array is given here.
  int32_t nthmax = 160, nth = 0;
  // kst also gets 160 entries, more than the points used.
  std::vector<int32_t> kst, kti, ktj, ktl, ktr;
  std::vector<double> sth, ath, bth;
  Structure() : kst(160), kti(160), ktj(160), ktl(160), ktr(160), sth(160), ath(160), bth(160) {}

  // ip is a copy so its address can be passed. The return value is ierr, and idup comes back
  // through the reference.
  int32_t insert(const Points& p, int32_t ip, int32_t& idup) {
    int32_t ierr = -1;
    NNEIPEIN(&ip, p.y.data(), p.x.data(), kst.data(), &nthmax, &nth, kti.data(), ktj.data(), ktl.data(), ktr.data(),
             sth.data(), ath.data(), bth.data(), &ierr, &idup);
    return ierr;
  }
  void print(const conformance::Out& out) const {
    out.integer("nth", nth);
    for (int32_t k = 0; k < nth; ++k) {
      out.integer("kti", kti[k]);
      out.integer("ktj", ktj[k]);
      out.integer("ktl", ktl[k]);
      out.integer("ktr", ktr[k]);
      out.real("sth", sth[k]);
      out.real("ath", ath[k]);
      out.real("bth", bth[k]);
    }
  }
};

// Points 1 to n are inserted in order, and each ierr and idup is ignored; the cases print the
// resulting structure.
Structure built(const Points& p) {
  Structure s;
  for (int32_t ip = 1; ip <= p.n(); ++ip) {
    int32_t idup = -1;
    s.insert(p, ip, idup);
  }
  return s;
}

}  // namespace

CONFORMANCE_CASE(nnei_insert) {
  const Points p;
  Structure s = built(p);
  s.print(out);
  // A point on point 4, refused.
  Points q = p;
  // Point 31 sits 0.4 micrometres from point 4 in the copy q, while s still holds only the 30
  // points of p.
  q.y.push_back(q.y[3] + 0.0000004);
  q.x.push_back(q.x[3]);
  int32_t idup = -1;
  out.integer("ierr", s.insert(q, q.n(), idup));
  out.integer("idup", idup);
}

CONFORMANCE_CASE(nnei_trim_and_walk) {
  const Points p;
  Structure s = built(p);
  // s is not rebuilt between limits, so each limit trims the structure left by the previous one,
  // in increasing order.
  for (double wink : {100.0, 130.0, 170.0, 199.5, 200.0, 250.0}) {
    int32_t ierr = -1;
    NNEIRAUS(&s.nth, s.kti.data(), s.ktj.data(), s.ktl.data(), s.ktr.data(), s.sth.data(), s.ath.data(),
             s.bth.data(), &wink, &ierr);
    out.integer("ierr", ierr);
    // Only kti, ktl and ktr are printed after trimming.
    for (int32_t k = 0; k < s.nth; ++k) {
      out.integer("kti", s.kti[k]);
      out.integer("ktl", s.ktl[k]);
      out.integer("ktr", s.ktr[k]);
    }
    // The walk state is reset for each limit. The loop stops when istat becomes 1 or after 2 * nth
    // + 1 calls.
    int32_t iedge = 0, ip1 = 0, ip2 = 0, istat = -1;
    for (int call = 0; call < 2 * s.nth + 1 && istat != 1; ++call) {
      NNEIUMRI(&s.nth, s.kti.data(), s.ktj.data(), s.ktl.data(), s.ktr.data(), &iedge, &ip1, &ip2, &istat, &ierr);
      out.integer("iedge", iedge);
      out.integer("ip1", ip1);
      out.integer("ip2", ip2);
      out.integer("istat", istat);
      out.integer("ierr", ierr);
    }
  }
}

CONFORMANCE_CASE(nnei_cells) {
  const Points p;
  Structure s = built(p);
  // Only iplast is reset per point; iedge and the other outputs carry over from one point's walk
  // into the next point's first call.
  int32_t iedge = 0, iplast = 0, inb = 0, inext = 0, ifirst = 0, iend = 0, imark = 0;
  double y1 = 0, x1 = 0, y2 = 0, x2 = 0;
  // The loop runs one past the last point, recording the result for a number that has no point.
  for (int32_t ip = 1; ip <= p.n() + 1; ++ip) {
    iplast = 0;
    // Each point gets at most 20 steps, ending early once iend is nonzero.
    for (int call = 0; call < 20; ++call) {
      NNEINEXS(&ip, p.y.data(), p.x.data(), &s.nth, s.kti.data(), s.ktj.data(), s.ktl.data(), s.ktr.data(),
               s.sth.data(), s.ath.data(), s.bth.data(), &iedge, &y1, &x1, &y2, &x2, &iplast, &inb, &inext, &ifirst,
               &iend, &imark);
      out.integer("iedge", iedge);
      out.real("y1", y1);
      out.real("x1", x1);
      out.real("y2", y2);
      out.real("x2", x2);
      out.integer("inb", inb);
      out.integer("inext", inext);
      out.integer("ifirst", ifirst);
      out.integer("iend", iend);
      out.integer("imark", imark);
      if (iend != 0) break;
    }
  }
}

CONFORMANCE_CASE(nnei_pinched_ring) {
  // A trimmed boundary that touches itself: the walk passes the point twice and closes.
  Points p;
  // Six points replace the 30 set by the constructor before building.
  p.y = {-9.93, 2.89, 1.39, -9.94, -2.41, 5.03};
  p.x = {-1.15, -9.57, -2.7, -1.1, 0.09, -8.64};
  Structure s = built(p);
  // A single limit of 120 is used for this small set.
  double wink = 120;
  int32_t ierr = -1;
  NNEIRAUS(&s.nth, s.kti.data(), s.ktj.data(), s.ktl.data(), s.ktr.data(), s.sth.data(), s.ath.data(), s.bth.data(),
           &wink, &ierr);
  out.integer("ierr", ierr);
  int32_t iedge = 0, ip1 = 0, ip2 = 0, istat = -1;
  for (int call = 0; call < 2 * s.nth + 1 && istat != 1; ++call) {
    NNEIUMRI(&s.nth, s.kti.data(), s.ktj.data(), s.ktl.data(), s.ktr.data(), &iedge, &ip1, &ip2, &istat, &ierr);
    out.integer("iedge", iedge);
    out.integer("ip1", ip1);
    out.integer("ip2", ip2);
    out.integer("istat", istat);
    out.integer("ierr", ierr);
  }
}
