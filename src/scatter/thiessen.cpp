// Generation-1 Thiessen structure: single insertion and the build from all points.
#include "scatter/thiessen.h"

#include <cmath>

namespace palvek::scatter {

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
  for (int32_t ip = 1; ip <= n; ++ip) {
    if (near_duplicate(ip, yst, xst)) {
      ++b.ndup;
      continue;
    }
    // The filter keeps every inserted point more than EPS1 from the others, so the insertion
    // needs no coincidence pass of its own.
    if (insert_point<Generation1>(ip, yst, xst, kst, e, false).ierr == kEdgeListFull) {
      b.ierr = kEdgeListFull;
      return b;
    }
  }
  return b;
}

}  // namespace palvek::scatter
