// Generation-1 Thiessen structure: single insertion and the build from all points.
#include "scatter/thiessen.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace palvek::scatter {

int32_t find_third_point(std::span<const int32_t> kti, std::span<const int32_t> ktj,
                         std::span<const PointPair> swallowed, int32_t i, int32_t j, bool upper, int32_t exclude,
                         std::span<const double> yst, std::span<const double> xst) {
  // The neighbours of i and of j; a point has few in a Thiessen diagram, and a point with more
  // than this is left to the parameters.
  constexpr int kMost = 256;
  int32_t of_i[kMost], of_j[kMost];
  int ni = 0, nj = 0;
  bool overflow = false;
  const auto visit = [&](int32_t a, int32_t b) {
    a = std::abs(a);
    if (a == exclude || b == exclude) return;
    if (a == i || b == i) {
      const int32_t o = a == i ? b : a;
      if (o != j) {
        if (ni == kMost) overflow = true; else of_i[ni++] = o;
      }
    }
    if (a == j || b == j) {
      const int32_t o = a == j ? b : a;
      if (o != i) {
        if (nj == kMost) overflow = true; else of_j[nj++] = o;
      }
    }
  };
  for (std::size_t k = 0; k < kti.size(); ++k) visit(kti[k], ktj[k]);
  for (const PointPair& e : swallowed) visit(e.i, e.j);
  if (overflow) return 0;
  const Point pi = support_point(yst, xst, i), pj = support_point(yst, xst, j);
  const int side = upper ? -1 : 1;  // the upper end's third point lies to the right of i -> j
  int32_t best = 0;
  Point pb{};
  for (int a = 0; a < ni; ++a) {
    const int32_t o = of_i[a];
    bool joined = false;
    for (int b = 0; b < nj && !joined; ++b) joined = of_j[b] == o;
    if (!joined || o == best) continue;
    const Point po = support_point(yst, xst, o);
    if (orient2d(pi, pj, po) != side) continue;
    // o replaces the best so far when it lies inside the latter's circle with i and j.
    if (best == 0 || (upper ? incircle(pj, pi, pb, po) : incircle(pi, pj, pb, po)) > 0) {
      best = o;
      pb = po;
    }
  }
  return best;
}

Insertion NATNPEIN(int32_t ip, std::span<const double> yst, std::span<const double> xst, std::span<int32_t> kst,
                   EdgeList<Generation1>& e) {
  return insert_point<Generation1>(ip, yst, xst, kst, e, true);
}

namespace {

// Near-duplicate filter of the build: a point within 0.001 in both coordinates of an earlier
// point, skipped or not.
constexpr double kDuplicateDistance = 0.001;

bool near_duplicate(int32_t ip, std::span<const double> yst, std::span<const double> xst) {
  const Point p = support_point(yst, xst, ip);
  for (int32_t k = 1; k < ip; ++k) {
    const Point q = support_point(yst, xst, k);
    if (std::fabs(p.x - q.x) < kDuplicateDistance && std::fabs(p.y - q.y) < kDuplicateDistance) return true;
  }
  return false;
}

}  // namespace

Build NATNAEIN(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<int32_t> kst,
               EdgeList<Generation1>& e) {
  Build b;
  // The host's generation-1 structure keeps no third points: where an exact decision needs the
  // point at an edge's end, the kernel looks it up among the edge's neighbours.
  for (int32_t ip = 1; ip <= n; ++ip) {
    if (near_duplicate(ip, yst, xst)) {
      ++b.ndup;
      continue;
    }
    // The filter keeps every inserted point more than EPS1 from the others, so the insertion
    // needs no coincidence pass of its own.
    if (insert_point<Generation1>(ip, yst, xst, kst, e, false).ierr == kEdgeListFull) {
      b.ierr = kEdgeListFull;
      break;
    }
  }
  return b;
}

}  // namespace palvek::scatter
