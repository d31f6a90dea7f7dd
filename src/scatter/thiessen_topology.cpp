// Thiessen structure with topology: insertion, boundary trimming, the boundary walk and the cell
// walk.
#include "scatter/thiessen_topology.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/pmath.h"

namespace palvek::scatter {

namespace {

using Gen = Generation2;

// The walks under way. The boundary walk's start side belongs to the library (one walk at a
// time); beside it the library counts the sides returned since the start, and for the cell walk
// the sides returned for its point, so that a walk that cannot close ends.
struct WalkState {
  int32_t start_ip1, start_ip2;  // start side of the boundary walk
  int32_t ring_sides;            // sides returned since that start
  int32_t cell_point;            // point of the cell walk under way
  int32_t cell_sides;            // sides returned for it since its start
};
WalkState g_walk;

// The first NTH edges of the list without trimming marks.
void clear_marks(int32_t nth, std::span<int32_t> kti, std::span<int32_t> ktl, std::span<int32_t> ktr) {
  for (int32_t k = 0; k < nth; ++k) {
    kti[k] = std::abs(kti[k]);
    ktl[k] = std::abs(ktl[k]);
    ktr[k] = std::abs(ktr[k]);
  }
}

// Removes the triangle (a, b, t) that lies to the left of a -> b: the edges a - t and t - b
// take the mark on the side that faces it. Edges already removed (negative first point) match
// no point and take no mark.
void mark_triangle(const MarkedEdges& e, int32_t a, int32_t b, int32_t t) {
  const std::size_t nth = e.kti.size();
  for (std::size_t k = 0; k < nth; ++k) {
    const int32_t i = e.kti[k], j = e.ktj[k];
    if ((i == a && j == t) || (i == t && j == b)) e.ktr[k] = -std::abs(e.ktr[k]);
    if ((i == t && j == a) || (i == b && j == t)) e.ktl[k] = -std::abs(e.ktl[k]);
  }
}

}  // namespace

Insertion NNEIPEIN(int32_t ip, std::span<const double> yst, std::span<const double> xst, std::span<int32_t> kst,
                   EdgeList<Generation2>& e) {
  if (ip >= 2) clear_marks(e.nth, e.kti, e.third.ktl, e.third.ktr);
  return insert_point<Gen>(ip, yst, xst, kst, e, true);
}

int32_t highest_point(std::span<const int32_t> kti, std::span<const int32_t> ktj) {
  int32_t n = 0;
  for (std::size_t k = 0; k < kti.size(); ++k) n = std::max({n, std::abs(kti[k]), ktj[k]});
  return n;
}

// Trimming. For a boundary side whose remaining triangle has the angle g at its third point,
// the circle centre of that triangle lies at -(STH/2) cot g on the edge (left triangle, the BTH
// end) or at +(STH/2) cot g (right triangle, the ATH end); with c the cotangent of the limit,
// BTH >= -c STH/2 says g >= limit and -ATH > -c STH/2 says g > limit.
int32_t NNEIRAUS(const MarkedEdges& e, double wink) {
  const int32_t nth = static_cast<int32_t>(e.kti.size());
  if (nth <= 0) return 0;
  clear_marks(nth, e.kti, e.ktl, e.ktr);
  if (wink == 200) return 0;
  if (wink < 100 || wink > 200) return kAngleLimitOutside;
  const double c = 1 / math::tan(wink * math::kTwoPi / 400);
  for (bool removed = true; removed;) {
    removed = false;
    for (int32_t k = 0; k < nth; ++k) {
      if (e.kti[k] < 0) continue;
      const int32_t i = e.kti[k], j = e.ktj[k], l = e.ktl[k], r = e.ktr[k];
      if (r < 1 && e.bth[k] >= -c * e.sth[k] * 0.5) {
        mark_triangle(e, i, j, std::abs(l));
        e.kti[k] = -std::abs(e.kti[k]);
        removed = true;
      }
      if (l < 1 && -e.ath[k] > -c * e.sth[k] * 0.5) {
        // The triangle (i, j, r) lies to the left of j -> i.
        mark_triangle(e, j, i, std::abs(r));
        e.kti[k] = -std::abs(e.kti[k]);
        removed = true;
      }
    }
  }
  for (int32_t k = 0; k < nth; ++k) {
    if (std::fabs(e.ath[k] - e.bth[k]) < Gen::EPS1) e.kti[k] = -std::abs(e.kti[k]);
  }
  return 0;
}

namespace {

// The first edge between points a and b, in either order, removed or not; 0 when there is none.
// A structure built in increasing point order has the larger number first; other insertion
// orders need the other order as well.
int32_t edge_between(const TopologyView& e, int32_t a, int32_t b) {
  for (std::size_t k = 0; k < e.kti.size(); ++k) {
    const int32_t i = std::abs(e.kti[k]), j = e.ktj[k];
    if ((i == a && j == b) || (i == b && j == a)) return static_cast<int32_t>(k + 1);
  }
  return 0;
}

// The third point beyond edge k (numbered from 1), seen from the side that ends at ip2.
int32_t outer_point(const TopologyView& e, int32_t k, int32_t ip2) {
  if (std::abs(e.kti[k - 1]) == ip2) return std::abs(e.ktr[k - 1]);
  if (e.ktj[k - 1] == ip2) return std::abs(e.ktl[k - 1]);
  return 0;
}

// The edge of the untrimmed hull side that leaves ip2 (its outer third point 0 on the left of
// ip2 -> the other point), removed or not; 0 when there is none. Every point on the hull has one,
// except that where all points lie on one line an inner point has two, one of them the edge k
// just arrived by, and an end point only that one: the walk turns back along it.
int32_t hull_side_from(const TopologyView& e, int32_t ip2, int32_t k) {
  int32_t back = 0;
  for (int32_t q = 1; q <= static_cast<int32_t>(e.kti.size()); ++q) {
    const int32_t i = std::abs(e.kti[q - 1]), j = e.ktj[q - 1];
    if (!((j == ip2 && e.ktr[q - 1] == 0) || (i == ip2 && e.ktl[q - 1] == 0))) continue;
    if (q != k) return q;
    back = q;
  }
  return back;
}

}  // namespace

int32_t NNEIUMRI(const TopologyView& e, BoundaryWalk& w) {
  const int32_t nth = static_cast<int32_t>(e.kti.size());
  if (w.istat == -1) {
    w.iedge = 0;
    w.istat = 1;
    g_walk.ring_sides = 0;
    for (int32_t k = 1; k <= nth; ++k) {
      const int32_t i = e.kti[k - 1], j = e.ktj[k - 1];
      if (i < 0 || (e.ktl[k - 1] >= 1 && e.ktr[k - 1] >= 1)) continue;
      // Oriented with the remaining triangle on the right.
      if (e.ktr[k - 1] < 1) {
        w.ip1 = j;
        w.ip2 = i;
      } else {
        w.ip1 = i;
        w.ip2 = j;
      }
      w.iedge = k;
      w.istat = 0;
      g_walk.start_ip1 = w.ip1;
      g_walk.start_ip2 = w.ip2;
      g_walk.ring_sides = 1;
      break;
    }
    return 0;
  }
  if (w.istat != 0) return 0;
  const auto ring_open = [&w] {
    w.istat = 1;
    return kRingOpen;
  };
  if (w.iedge < 1 || w.iedge > nth) return ring_open();
  const int32_t ip2 = w.ip2;
  int32_t next1 = 0, next2 = 0, iedge = w.iedge;
  int32_t crossed = 0;
  // Pivot clockwise around ip2 from the side just returned, across everything that lies outside
  // the trimmed triangulation, to the first present edge: across removed triangles, and across
  // the exterior of the hull to the hull side that leaves ip2. Where trimming leaves several
  // boundary edges at ip2 (a dangling edge meeting a triangle at its corner), only this order
  // keeps the remaining triangles on the right of every side.
  for (int32_t k = w.iedge;;) {
    const int32_t m = outer_point(e, k, ip2);
    // Beyond the removed triangle (m != 0) the edge to its third point, beyond the hull (m == 0)
    // the hull side that leaves ip2.
    const int32_t q = m != 0 ? edge_between(e, ip2, m) : hull_side_from(e, ip2, k);
    if (q == 0) return ring_open();
    if (e.kti[q - 1] > 0) {
      next1 = ip2;
      next2 = std::abs(e.kti[q - 1]) == ip2 ? e.ktj[q - 1] : std::abs(e.kti[q - 1]);
      iedge = q;
      break;
    }
    if (++crossed > nth) return ring_open();
    k = q;
  }
  int32_t istat = 0;
  if (next1 == g_walk.start_ip1 && next2 == g_walk.start_ip2) {
    istat = 1;
  } else {
    // A ring has at most one side per open side of a present edge.
    if (g_walk.ring_sides >= 2 * static_cast<int64_t>(nth)) return ring_open();
    ++g_walk.ring_sides;
  }
  w.iedge = iedge;
  w.ip1 = next1;
  w.ip2 = next2;
  w.istat = istat;
  return 0;
}

namespace {

// An unbounded side of a cell is drawn this far beyond its bounded end (coordinate units).
constexpr double kOpenSideLength = 20000;

// The point at parameter t on the bisector of edge k (numbered from 1).
Point bisector_point(std::span<const double> yst, std::span<const double> xst, const TopologyView& e, int32_t k,
                     double t) {
  const Point pi = support_point(yst, xst, e.kti[k - 1]), pj = support_point(yst, xst, e.ktj[k - 1]);
  const double s = e.sth[k - 1];
  return {(pi.x + pj.x) / 2 + t * (pj.y - pi.y) / s, (pi.y + pj.y) / 2 - t * (pj.x - pi.x) / s};
}

void set_side(CellWalk& w, std::span<const double> yst, std::span<const double> xst, const TopologyView& e,
              int32_t k, double t1, double t2) {
  const Point a = bisector_point(yst, xst, e, k, t1), b = bisector_point(yst, xst, e, k, t2);
  w.iedge = k;
  w.y1 = a.x;
  w.x1 = a.y;
  w.y2 = b.x;
  w.x2 = b.y;
}

// Start of a cell walk: the last edge in slot order whose side follows an open side, or the
// first edge of the point when its cell is closed. Removed edges are passed over.
void start_cell(int32_t ip, std::span<const double> yst, std::span<const double> xst, const TopologyView& e,
                CellWalk& w) {
  const int32_t nth = static_cast<int32_t>(e.kti.size());
  w.imark = 10;
  int32_t start = 0;
  bool forward = true;  // from the BTH end to the ATH end
  for (int32_t k = 1; k <= nth; ++k) {
    const int32_t i = e.kti[k - 1], j = e.ktj[k - 1], l = e.ktl[k - 1], r = e.ktr[k - 1];
    if (i < 0) continue;
    if (i == ip && (w.imark == 10 || l < 1)) {
      start = k;
      forward = true;
      w.inb = j;
      w.ifirst = l == 0 ? 0 : j;
      w.inext = r;
      w.imark = 0;
    }
    if (j == ip && (w.imark == 10 || r < 1)) {
      start = k;
      forward = false;
      w.inb = i;
      w.ifirst = r == 0 ? 0 : i;
      w.inext = l;
      w.imark = 0;
    }
  }
  if (w.imark == 0 && w.ifirst != 0 && !(e.ath[start - 1] > e.bth[start - 1])) {
    // A closed cell starts at its first side of positive length: a side of length 0 (points
    // on one circle) has a third point at either end that names only one of the points on
    // that circle, and a walk from it need not come back to it.
    for (int32_t k = 1; k <= nth; ++k) {
      const int32_t i = e.kti[k - 1], j = e.ktj[k - 1];
      if (i < 0 || (i != ip && j != ip) || !(e.ath[k - 1] > e.bth[k - 1])) continue;
      start = k;
      forward = i == ip;
      w.inb = forward ? j : i;
      w.ifirst = w.inb;
      w.inext = forward ? e.ktr[k - 1] : e.ktl[k - 1];
      break;
    }
  }
  w.iplast = ip;
  g_walk.cell_point = ip;
  g_walk.cell_sides = 0;
  if (start == 0) {
    w.iend = kCellOpen;  // nothing to walk
    return;
  }
  const double ath = e.ath[start - 1], bth = e.bth[start - 1];
  if (forward) {
    set_side(w, yst, xst, e, start, e.ktl[start - 1] == 0 ? ath - kOpenSideLength : bth, ath);
  } else {
    set_side(w, yst, xst, e, start, e.ktr[start - 1] == 0 ? bth + kOpenSideLength : ath, bth);
  }
  w.iend = kCellSide;
  g_walk.cell_sides = 1;
}

// The next side: along the edge between ip and the neighbour inext. The next neighbour depends
// only on the current one, so a walk that ends returns at most one side per edge of the point;
// a walk that would return more goes round a cycle that does not lead back to its start.
void continue_cell(int32_t ip, std::span<const double> yst, std::span<const double> xst, const TopologyView& e,
                   CellWalk& w) {
  if (w.inext == w.ifirst) {
    w.iend = w.inext == 0 ? kCellOpen : kCellClosed;
    return;
  }
  if (g_walk.cell_point != ip) {
    g_walk.cell_point = ip;
    g_walk.cell_sides = 0;
  }
  int32_t found = 0, edges = 0;
  for (int32_t k = 1; k <= static_cast<int32_t>(e.kti.size()); ++k) {
    const int32_t i = e.kti[k - 1], j = e.ktj[k - 1];
    if (i < 0 || (i != ip && j != ip)) continue;
    ++edges;
    if (found == 0 && ((i == ip && j == w.inext) || (j == ip && i == w.inext))) found = k;
  }
  if (found == 0 || g_walk.cell_sides >= edges) {
    w.iend = kCellBroken;
    return;
  }
  ++g_walk.cell_sides;
  const double ath = e.ath[found - 1], bth = e.bth[found - 1];
  const int32_t l = e.ktl[found - 1], r = e.ktr[found - 1];
  if (e.kti[found - 1] == ip) {
    set_side(w, yst, xst, e, found, bth, r == 0 ? bth + kOpenSideLength : ath);
    w.inb = e.ktj[found - 1];
    w.inext = r;
  } else {
    set_side(w, yst, xst, e, found, ath, l == 0 ? ath - kOpenSideLength : bth);
    w.inb = e.kti[found - 1];
    w.inext = l;
  }
  w.iend = kCellSide;
}

}  // namespace

void NNEINEXS(int32_t ip, std::span<const double> yst, std::span<const double> xst, const TopologyView& e,
              CellWalk& w) {
  if (ip != w.iplast) {
    start_cell(ip, yst, xst, e, w);
  } else if (w.imark == 0) {
    continue_cell(ip, yst, xst, e, w);
  }
}

}  // namespace palvek::scatter
