#pragma once
// Natural-neighbour (Sibson) interpolation on a generation-1 Thiessen structure.
//
// The query point is inserted only virtually: the bisector kernel runs on every edge as an
// insertion would, nothing in the structure changes, and the areas that the query point's cell
// would take from its neighbours' cells are summed from the pieces of old edges it takes over.
// The area A_k taken from neighbour k is bounded by a piece of the query's bisector with k and
// by pieces of k's old edges; twice A_k is the sum over those pieces of their length times
// their distance from the midpoint of the query and k, which lies on the bisector piece (so
// that piece, and the ends of the query's own edges, add nothing). Inside the convex hull the
// value is sum A_k u_k / sum A_k. Where a piece's ends lie far out along their edge and far from
// that midpoint, a second pass takes its length from its ends' circles (see interpolate).
//
// Outside the hull the query point's cell is unbounded; the value then comes from the chain of
// hull sides that the point sees, each end of the chain weighted by its angle in the triangle
// with the query point, a hull point between two visible sides by the sum of its two angles
// minus pi (IERR 4). On a hull side between two support points the value is the linear
// interpolation along that side. A query that is not a finite point is outside too: IERR 4
// with values that are not numbers.
//
// At a support point: a query equal to a point of the structure gets that point's value at any
// scale; a query within EPS1 of a point it does not equal (a coincidence box of the kernel)
// gets the value of the first such point in slot order.
//
// KST and KSS are the host's scratch: the neighbours in order of discovery and their flags.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "scatter/thiessen.h"

namespace palvek::scatter {

inline constexpr int32_t kTooFewEdges = 3;   // fewer than 3 edges: no value written
inline constexpr int32_t kOutsideHull = 4;   // outside the convex hull: a fallback value

// Neighbour flags (KSS).
inline constexpr int32_t kUpperBounded = 1;  // the upper end of the virtual edge is bounded
inline constexpr int32_t kLowerBounded = 2;  // its lower end is bounded
inline constexpr int32_t kSeenHullSide = 4;  // the neighbour lies on a hull side the point sees

// The neighbour list: the host's KST and KSS with the count in use.
struct Neighbours {
  std::span<int32_t> kst, kss;
  int32_t count = 0;
};

// Add-neighbour: finds point k (the last matching entry) or appends it with no flags, adds the
// bit and returns the flags it had before.
int32_t NATNINTP(int32_t k, int32_t bit, Neighbours& nb);

// The edge list as the interpolation reads it: NTH edges, unchanged.
struct EdgeView {
  std::span<const int32_t> kti, ktj;
  std::span<const double> sth, ath, bth;
};

// Result for K components: IERR, and the values when `written`.
template <std::size_t K>
struct NeighbourValue {
  int32_t ierr = 0;
  bool written = false;
  std::array<double, K> u{};
};

// NATNINT1 and NATNINT2: the values of K components at the query point q, all with the same
// weights; nth < 3 gives IERR 3 with nothing written.
NeighbourValue<1> NATNINT1(std::span<const double> yst, std::span<const double> xst, std::span<const double> ust,
                           Neighbours nb, int32_t nth, const EdgeView& e, Point q);
NeighbourValue<2> NATNINT2(std::span<const double> yst, std::span<const double> xst, std::span<const double> vst,
                           std::span<const double> wst, Neighbours nb, int32_t nth, const EdgeView& e, Point q);

}  // namespace palvek::scatter
