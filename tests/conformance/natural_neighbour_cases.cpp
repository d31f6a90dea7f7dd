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
    // These are 24 irregular points. i % 7 picks a column 731.25 apart and i / 7 a row 512.5
    // apart, and the product terms push them off the lattice; i = 0 gives exactly 3512345.678,
    // 5712345.678.
    for (int i = 0; i < 24; ++i) {
      y.push_back(3512345.678 + 731.25 * (i % 7) + 17.3 * (i % 3) * (i % 5));
      x.push_back(5712345.678 + 512.5 * (i / 7) - 93.1 * (i % 4) * (i % 2));
    }
    // Point 25 lies 0.4 mm and 0.2 mm from point 4 (index 3).
    y.push_back(y[3] + 0.0004);
    x.push_back(x[3] - 0.0002);
    // This adds a 3 by 3 grid with 100 m spacing, whose squares have four cocircular corners, for
    // 34 points in all.
    for (int i = 0; i < 9; ++i) {
      y.push_back(3514000.0 + 100.0 * (i % 3));
      x.push_back(5710000.0 + 100.0 * (i / 3));
    }
    // Values depend on the index only. For k = 6, v = 0.125 - 0.06 = 0.065 and w = 0.003 * (42 %
    // 11) = 0.027.
    for (std::size_t k = 0; k < y.size(); ++k) {
      v.push_back(0.125 * static_cast<double>(k % 5) - 0.01 * static_cast<double>(k));
      w.push_back(0.003 * static_cast<double>((k * 7) % 11));
    }
  }
  int32_t n() const { return static_cast<int32_t>(y.size()); }
};

// Edge arrays have a fixed capacity nthmax and start from nth 0; print walks only the first nth
// entries.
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
  // kst is shared by both runs and not cleared between them.
  std::vector<int32_t> kst(p.n());
  // Each capacity gets a fresh Edges, so its run starts from nth 0; the second run records the
  // result with only 40 slots.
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
    // ierr and idup are reset for each call, so each printed pair belongs to one insertion, while
    // e carries the structure from call to call.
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
  // kss is a second work array of n entries used by the interpolation calls.
  std::vector<int32_t> kst(p.n()), kss(p.n());
  Edges e(200);
  int32_t n = p.n(), ierr = -1, ndup = -1;
  NATNAEIN(&n, p.y.data(), p.x.data(), kst.data(), &e.nthmax, &e.nth, e.kti.data(), e.ktj.data(), e.sth.data(),
           e.ath.data(), e.bth.data(), &ierr, &ndup);
  // The queries are: one among the irregular points, the centre of a grid square (equidistant from
  // four corners), a grid node, point 1 itself, two far outside, 1e-9 below the grid's bottom row,
  // and midway along that row. That row has the lowest x of all points and so lies on the hull.
  const double queries[][2] = {{3513000.5, 5712600.25}, {3514050.0, 5710050.0}, {3514100.0, 5710100.0},
                               {3512345.678, 5712345.678}, {3509000.0, 5711000.0}, {3520000.0, 5713000.0},
                               {3514000.0, 5710000.0 - 1.0E-9}, {3514150.0, 5710000.0}};
  for (const auto& q : queries) {
    double u = 0, v = 0, w = 0;
    // NATNINT1 and NATNINT2 both read p.v as their first values, so u and v come from the same
    // data through the two routines.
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

// Points near 3.5e6 with pairs 2 mm and 3 micrometres apart, each inserted after its
// neighbours, and points of a turned lattice (near-ties, the exact tests of the kernel): the
// build, single insertion and queries on the close pairs and the lattice's circle centres.
CONFORMANCE_CASE(natn_close_pairs_and_near_ties) {
  // These are five scattered points; the first gets a partner about 2 mm away further down.
  std::vector<double> y = {3547459.3805685565, 3567311.9847341874, 3563523.1198113738, 3599892.0326700867,
                           3566606.1529151276},
                      x = {3526993.9504159479, 3536122.8262987356, 3508945.3186202729, 3560870.4119036328,
                           3522012.5989545765};
  const double c = 0.9612616959383189, s = 0.27563735581699916;  // 16 degrees
  // This builds a 4 by 4 lattice of 700 m squares around 3551000, 3515000, with k % 4 along u and
  // k / 4 along v, giving points 6 to 21.
  for (int k = 0; k < 16; ++k) {
    const double u = 700.0 * (k % 4), v = 700.0 * (k / 4);
    y.push_back(3551000.0 + u * c - v * s);
    x.push_back(3515000.0 + u * s + v * c);
  }
  // Point 22 differs from point 1 by about -0.47 mm in y and +2.02 mm in x.
  y.push_back(3547459.380103129);
  x.push_back(3526993.952435948);
  // Point 23 lies 3 and 1 micrometres from lattice point 8 (index 7), for 23 points in all.
  y.push_back(y[7] + 3.0E-6);
  x.push_back(x[7] - 1.0E-6);
  std::vector<double> v;
  // The values lie on a plane, so the exact value at any query is 2(y - 3.5e6) - 3(x - 3.5e6) + 7.
  for (std::size_t k = 0; k < y.size(); ++k) v.push_back(2 * (y[k] - 3.5e6) - 3 * (x[k] - 3.5e6) + 7);
  int32_t n = static_cast<int32_t>(y.size()), ierr = -1, ndup = -1;
  std::vector<int32_t> kst(n), kss(n);
  Edges all(200), one(200);
  NATNAEIN(&n, y.data(), x.data(), kst.data(), &all.nthmax, &all.nth, all.kti.data(), all.ktj.data(),
           all.sth.data(), all.ath.data(), all.bth.data(), &ierr, &ndup);
  out.integer("ierr", ierr);
  out.integer("ndup", ndup);
  all.print(out);
  // The same points are inserted one by one, in order, into a separate structure, to compare with
  // the build printed above.
  for (int32_t ip = 1; ip <= n; ++ip) {
    int32_t idup = -1;
    NATNPEIN(&ip, y.data(), x.data(), kst.data(), &one.nthmax, &one.nth, one.kti.data(), one.ktj.data(),
             one.sth.data(), one.ath.data(), one.bth.data(), &ierr, &idup);
    out.integer("ierr", ierr);
  }
  one.print(out);
  // The queries are: exactly on point 5, between point 1 and its 2 mm partner, and the centres of
  // two lattice squares whose four corners are cocircular.
  const double queries[][2] = {{3566606.1529151276, 3522012.5989545765}, {3547459.3804, 3526993.9514},
                               {3551000.0 + 350 * c - 350 * s, 3515000.0 + 350 * s + 350 * c},
                               {3551000.0 + 1050 * c - 350 * s, 3515000.0 + 1050 * s + 350 * c}};
  for (const auto& q : queries) {
    double u = 0;
    NATNINT1(&n, y.data(), x.data(), v.data(), kst.data(), kss.data(), &all.nth, all.kti.data(), all.ktj.data(),
             all.sth.data(), all.ath.data(), all.bth.data(), &q[0], &q[1], &u, &ierr);
    out.integer("ierr", ierr);
    out.real("u", u);
  }
}
