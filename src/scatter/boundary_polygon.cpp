// Boundary polygon: incremental convex ring and crossing-count point location.
#include "scatter/boundary_polygon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "scatter/predicates.h"

namespace palvek::scatter {

namespace {

// A point in the plane: y the first coordinate, x the second.
struct Vertex {
  double y, x;
};

double distance(Vertex a, Vertex b) {
  const double dy = a.y - b.y, dx = a.x - b.x;
  return std::sqrt(dy * dy + dx * dx);
}

bool near(Vertex a, Vertex b) { return distance(a, b) < kNearDistance; }

// Whether p sees the directed side a -> b: p lies to the left of it, which for a clockwise
// ring is outside; a point on the side's line does not see it. Decided exactly.
bool sees(Vertex p, Vertex a, Vertex b) { return orient2d({a.y, a.x}, {b.y, b.x}, {p.y, p.x}) > 0; }

// Scalar product of p - a with b - a: negative when p lies beyond a, seen from b.
double along(Vertex p, Vertex a, Vertex b) { return (p.y - a.y) * (b.y - a.y) + (p.x - a.x) * (b.x - a.x); }

// The ring in the host's arrays, vertices counted from 1 as k = 1..n.
class Ring {
 public:
  Ring(std::span<double> y, std::span<double> x) : y_(y), x_(x) {}

  int n = 0;

  Vertex at(int k) const { return {y_[index(k)], x_[index(k)]}; }
  void put(int k, Vertex p) {
    y_[index(k)] = p.y;
    x_[index(k)] = p.x;
  }
  // Moves vertices first..last by shift places (to first + shift .. last + shift); the old
  // and the new places may overlap.
  void move(int first, int last, int shift) {
    if (shift == 0 || first > last) return;
    move_one(y_, first, last, shift);
    move_one(x_, first, last, shift);
  }

 private:
  static std::size_t index(int k) { return static_cast<std::size_t>(k - 1); }
  static void move_one(std::span<double> a, int first, int last, int shift) {
    const auto begin = a.begin() + static_cast<std::ptrdiff_t>(index(first));
    const auto end = a.begin() + static_cast<std::ptrdiff_t>(index(last) + 1);
    if (shift > 0)
      std::copy_backward(begin, end, end + shift);
    else
      std::copy(begin, end, begin + shift);
  }

  std::span<double> y_, x_;
};

// What a point sees of the ring: the visible sides, counted in c, form one chain that starts
// at vertex f. A point near a vertex sees nothing (near is set).
struct View {
  bool near = false;
  int c = 0;
  int f = 0;
};

// Examines the sides (V(n) -> V(1)), (V(1) -> V(2)), ..., (V(n-1) -> V(n)); for each side
// first whether p is near its end, then whether p sees it. The chain start f is the start
// vertex of a visible side that follows a side that is not visible; the closing side counts
// as following a visible one, so a chain through it keeps f = n.
View look(const Ring& ring, Vertex p) {
  View view{false, 0, ring.n};
  bool previous_visible = true;
  for (int k = 1; k <= ring.n; ++k) {
    const Vertex a = ring.at(k == 1 ? ring.n : k - 1), b = ring.at(k);
    if (near(p, b)) return {true, 0, 0};
    const bool visible = sees(p, a, b);
    if (visible) {
      ++view.c;
      if (!previous_visible) view.f = k - 1;
    }
    previous_visible = visible;
  }
  return view;
}

// Replaces the c - 1 vertices strictly inside the chain of visible sides from V(f) to V(e) by
// p, in place: the vertices behind the chain move by 2 - c places, never more than one
// element beyond the old end of the ring.
void insert(Ring& ring, Vertex p, int f, int c) {
  const int n = ring.n;
  const int e = (f + c - 1) % n + 1;
  if (f < e) {  // V(1) .. V(f), p, V(e) .. V(n)
    ring.move(e, n, f + 2 - e);
    ring.put(f + 1, p);
  } else {  // the chain passes from V(n) to V(1): p, V(e) .. V(f)
    ring.move(e, f, 2 - e);
    ring.put(1, p);
  }
  ring.n = n + 2 - c;
}

// A point on the line of a two-vertex ring: beyond one of the two vertices it takes that
// vertex's place, so that the segment always spans the collinear points read so far; between
// them it adds nothing.
void extend_segment(Ring& ring, Vertex p) {
  const Vertex a = ring.at(1), b = ring.at(2);
  if (along(p, a, b) < 0)
    ring.put(1, p);
  else if (along(p, b, a) < 0)
    ring.put(2, p);
}

}  // namespace

int32_t UMRPOL(std::span<const double> ymen, std::span<const double> xmen, std::span<double> ypol,
               std::span<double> xpol) {
  Ring ring(ypol, xpol);
  for (std::size_t i = 0; i < ymen.size(); ++i) {
    const Vertex p{ymen[i], xmen[i]};
    if (ring.n < 2) {
      if (ring.n == 1 && near(p, ring.at(1))) continue;
      ring.put(ring.n + 1, p);
      ++ring.n;
      continue;
    }
    const View view = look(ring, p);
    if (view.near) continue;
    if (view.c == 0) {
      if (ring.n == 2) extend_segment(ring, p);
      continue;
    }
    insert(ring, p, view.f, view.c);
  }
  return ring.n;
}

PointLocation UMRPIP(double y, double x, std::span<const double> ypol, std::span<const double> xpol) {
  // Crossing count along the ray from the point toward larger first coordinates. A vertex is
  // below or above the horizontal line through the point by the sign of d2, its second
  // coordinate minus x; a run of vertices on the line counts as a crossing only when the ring
  // leaves the line on the other side than it came from.
  // A point that is not finite lies in no polygon (and would make every side test a tie).
  if (!(std::isfinite(y) && std::isfinite(x))) return {kOutside, 0};
  const std::size_t n = ypol.size();
  const auto d1 = [&](std::size_t k) { return ypol[k] - y; };
  const auto d2 = [&](std::size_t k) { return xpol[k] - x; };
  std::size_t i0 = 0;
  while (i0 < n && !(d2(i0) != 0)) ++i0;
  if (i0 == n) {
    // Every vertex lies on the horizontal line through the point: the ring is degenerate (the
    // segment of support points on one line, or a single point), and the point lies on it when
    // it lies on one of its sides, between two consecutive vertices or on one.
    for (std::size_t k = 0; k < n; ++k) {
      const double a = d1(k), b = d1((k + 1) % n);
      if ((a <= 0 && b >= 0) || (a >= 0 && b <= 0)) return {kOnBoundary, 0};
    }
    return {kOutside, kNoVertexOffLine};
  }

  enum class State { kBelow, kAbove, kOnLine };
  State state = d2(i0) < 0 ? State::kBelow : State::kAbove;
  State came_from = State::kOnLine;  // the side from which the ring last came onto the line
  int count = 0;
  std::size_t prev = i0;
  for (std::size_t step = 1; step <= n; ++step) {
    const std::size_t k = (i0 + step) % n;
    bool crossing = false;
    switch (state) {
      case State::kBelow:
      case State::kAbove: {
        const bool below = state == State::kBelow;
        if (below ? d2(k) > 0 : d2(k) < 0) {
          state = below ? State::kAbove : State::kBelow;
          crossing = true;
        } else if (d2(k) == 0) {
          came_from = state;
          state = State::kOnLine;
          if (d1(k) == 0) return {kOnBoundary, 0};
        }
        break;
      }
      case State::kOnLine:
        if (d2(k) == 0) {
          if (d1(k) == 0 || (d1(k) < 0 && d1(prev) >= 0) || (d1(k) > 0 && d1(prev) <= 0)) return {kOnBoundary, 0};
        } else if (d2(k) > 0) {
          state = State::kAbove;
          crossing = came_from == State::kBelow;
        } else if (d2(k) < 0) {
          state = State::kBelow;
          crossing = came_from == State::kAbove;
        }
        break;
    }
    if (crossing) {
      // Where the side crosses the line, seen from the point along the ray: the sign of the
      // crossing's distance is the side of the point against the side's direction, decided
      // exactly (0: the point lies on the side).
      const int turn = orient2d({y, x}, {ypol[prev], xpol[prev]}, {ypol[k], xpol[k]});
      const int ahead = xpol[k] > xpol[prev] ? turn : -turn;
      if (ahead == 0) return {kOnBoundary, 0};
      if (ahead > 0) ++count;
    }
    prev = k;
  }
  return {count % 2 == 1 ? kInside : kOutside, 0};
}

}  // namespace palvek::scatter
