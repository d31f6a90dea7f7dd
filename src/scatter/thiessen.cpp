// Generation-1 Thiessen structure: single insertion and the build from all points.
#include "scatter/thiessen.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace palvek::scatter {

namespace {

// Calls visit(a, b) for the edges a-b of the lists that may name point i or j (by number or by
// its negative in the first list), in order; the others are passed over four at a time where
// the processor compares four numbers at once. A look-up reads the whole list, so this scan is
// what it costs.
template <class Visit>
void edges_near(std::span<const int32_t> kti, std::span<const int32_t> ktj, int32_t i, int32_t j, Visit&& visit) {
  std::size_t k = 0;
  const std::size_t n = kti.size();
#if defined(__SSE2__)
  const __m128i vi = _mm_set1_epi32(i), vj = _mm_set1_epi32(j);
  for (; k + 4 <= n; k += 4) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kti.data() + k));
    const __m128i sign = _mm_srai_epi32(a, 31);
    a = _mm_sub_epi32(_mm_xor_si128(a, sign), sign);  // |a|
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ktj.data() + k));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(a, vi), _mm_cmpeq_epi32(a, vj)),
                                     _mm_or_si128(_mm_cmpeq_epi32(b, vi), _mm_cmpeq_epi32(b, vj)));
    if (_mm_movemask_epi8(hit) != 0) {
      for (std::size_t t = k; t < k + 4; ++t) visit(kti[t], ktj[t]);
    }
  }
#endif
  for (; k < n; ++k) visit(kti[k], ktj[k]);
}

// The search among candidate third points on one side of i -> j: a candidate replaces the best
// so far when it lies inside the latter's circle with i and j, decided exactly, so that the
// best is the point whose circle reaches least far to that side (any one of several on that
// circle).
struct ThirdPointSearch {
  Point pi, pj;
  bool upper;
  int32_t best = 0;
  Point pb{};

  void offer(int32_t o, Point po) {
    if (o == best) return;
    const int side = upper ? -1 : 1;  // the upper end's third point lies to the right of i -> j
    if (orient2d(pi, pj, po) != side) return;
    if (best == 0 || (upper ? incircle(pj, pi, pb, po) : incircle(pi, pj, pb, po)) > 0) {
      best = o;
      pb = po;
    }
  }
};

}  // namespace

int32_t find_third_point(std::span<const int32_t> kti, std::span<const int32_t> ktj,
                         std::span<const PointPair> swallowed, bool swallowed_complete, int32_t i, int32_t j,
                         bool upper, int32_t exclude, std::span<const double> yst, std::span<const double> xst) {
  ThirdPointSearch search{support_point(yst, xst, i), support_point(yst, xst, j), upper};
  // The neighbours of i and of j; a point has few in a Thiessen diagram.
  constexpr int kMost = 256;
  int32_t of_i[kMost], of_j[kMost];
  int ni = 0, nj = 0;
  bool overflow = !swallowed_complete;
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
  if (!overflow) {
    edges_near(kti, ktj, i, j, visit);
    for (const PointPair& e : swallowed) visit(e.i, e.j);
  }
  if (overflow) {
    // Too many neighbours to hold, or edges of the structure deleted beyond those kept: the
    // third point of a Thiessen vertex is also the one whose circle reaches least far among all
    // points of the structure on that side (the circle holds no point), so every point named
    // by an edge is offered (a point keeps some edge of its cell through an insertion: the new
    // point adds one side to it, and a cell has at least two).
    for (std::size_t k = 0; k < kti.size(); ++k) {
      for (const int32_t o : {std::abs(kti[k]), ktj[k]}) {
        if (o != i && o != j && o != exclude) search.offer(o, support_point(yst, xst, o));
      }
    }
    return search.best;
  }
  for (int a = 0; a < ni; ++a) {
    const int32_t o = of_i[a];
    bool joined = false;
    for (int b = 0; b < nj && !joined; ++b) joined = of_j[b] == o;
    if (joined) search.offer(o, support_point(yst, xst, o));
  }
  return search.best;
}

int ThiessenVertices::place(Vertex& v, int32_t k) {
  int found = -1;
  for (int a = 0; a < v.n; ++a) found = v.point[a] == k ? a : found;  // without a branch per point
  if (found >= 0) return found;
  const Point q = at(k);
  if (v.n == kMostPoints || !in_exact_range(q) || incircle(at(v.point[0]), at(v.point[1]), at(v.point[2]), q) != 0) {
    return -1;
  }
  // q lies on the arc from one of the points counter-clockwise to the next: to the right of
  // that chord (points on one circle are never on one line), and of no other.
  int a = 0, steps = 0;
  while (orient2d(at(v.point[a]), at(v.point[v.next[a]]), q) >= 0) {
    if (++steps == v.n) return -1;  // not reached: the points are exactly on the circle
    a = v.next[a];
  }
  v.point[v.n] = k;
  v.next[v.n] = v.next[a];
  v.next[a] = static_cast<uint8_t>(v.n);
  return v.n++;
}

int ThiessenVertices::inside(Vertex& v) {
  if (v.inside == kUnknown) v.inside = incircle(at(v.point[0]), at(v.point[1]), at(v.point[2]), p_);
  return v.inside;
}

int ThiessenVertices::position(std::span<const int32_t> kti, std::span<const int32_t> ktj,
                               std::span<const PointPair> swallowed, bool swallowed_complete, int32_t i, int32_t j,
                               bool upper) {
  const bool usable = usable_ && in_exact_range(at(i)) && in_exact_range(at(j));
  if (usable) {
    for (int c = 0; c < count_; ++c) {
      Vertex& v = vertex_[c];
      const int a = place(v, i);
      if (a < 0) continue;
      const int b = place(v, j);
      // A point of the circle to the right of i -> j lies on the arc from i counter-clockwise to
      // j: there is one unless j follows i; to the left, unless i follows j.
      if (b >= 0 && (upper ? v.next[a] != b : v.next[b] != a)) return inside(v);
    }
  }
  const int32_t r = find_third_point(kti, ktj, swallowed, swallowed_complete, i, j, upper, exclude_, yst_, xst_);
  if (r <= 0) return kNoCircle;
  if (!usable || !in_exact_range(at(r))) return end_circle_position(at(i), at(j), at(r), p_, upper);
  // A vertex through i and j with no point known on this side may still be this end's.
  for (int c = 0; c < count_; ++c) {
    Vertex& v = vertex_[c];
    if (place(v, i) >= 0 && place(v, j) >= 0 && place(v, r) >= 0) return inside(v);
  }
  Vertex& v = vertex_[count_ < kMostVertices ? count_++ : std::exchange(oldest_, (oldest_ + 1) % kMostVertices)];
  // Counter-clockwise: the upper end's third point lies to the right of i -> j.
  v.point[0] = upper ? j : i;
  v.point[1] = upper ? i : j;
  v.point[2] = r;
  v.next[0] = 1;
  v.next[1] = 2;
  v.next[2] = 0;
  v.n = 3;
  v.inside = kUnknown;
  return inside(v);
}

Insertion NATNPEIN(int32_t ip, std::span<const double> yst, std::span<const double> xst, std::span<int32_t> kst,
                   EdgeList<Generation1>& e) {
  return insert_point<Generation1>(ip, yst, xst, kst, e, true);
}

Build NATNAEIN(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<int32_t> kst,
               EdgeList<Generation1>& e) {
  // The host's generation-1 structure keeps no third points: where an exact decision needs the
  // circle at an edge's end, it is a Thiessen vertex met earlier in the insertion or its third
  // point is looked up among the edges (ThiessenVertices).
  return build_structure<Generation1>(n, yst, xst, kst, e);
}

}  // namespace palvek::scatter
