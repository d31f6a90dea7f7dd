#pragma once
// The Thiessen structure with topology (generation 2): the edge list of thiessen.h with, for
// every edge, the third point of the circle at each end (KTL at the BTH end, to the left of
// KTI -> KTJ; KTR at the ATH end, to the right). An edge with both third points set is the
// common side of the Delaunay triangles (KTI, KTJ, KTL) and (KTI, KTJ, KTR); an edge with one
// of them 0 is a side of the convex hull.
//
// On this structure:
// - NNEIPEIN inserts one point, as the generation-1 insertion does, with BIG 1.0E200;
// - NNEIRAUS trims elongated triangles off the boundary of the triangulation. It changes only
//   signs: a removed edge has KTI negative, a removed triangle is marked at each of its edges
//   by a negative third point. Every call starts from the unmarked structure;
// - NNEIUMRI walks the boundary ring of the (trimmed) triangulation one side per call,
//   clockwise (the remaining triangle on the right of each side); the library remembers the
//   start side, one walk at a time;
// - NNEINEXS walks the Thiessen cell of one point one side per call, clockwise, its state in
//   the host's variables.
// Nothing in the library calls them; they serve hosts that draw the triangulation's boundary
// and the Thiessen cells. Edges are looked up by point pair with a plain scan.
#include <cstdint>
#include <span>

#include "scatter/thiessen.h"

namespace palvek::scatter {

// NNEIPEIN: inserts point ip into the generation-2 structure, refusing a coincident point
// before the diagram changes. Trimming marks left on the structure are cleared first (they
// are signs on point numbers, never indices).
Insertion NNEIPEIN(int32_t ip, std::span<const double> yst, std::span<const double> xst, std::span<int32_t> kst,
                   EdgeList<Generation2>& e);

// Error codes of the trimming and the boundary walk.
inline constexpr int32_t kAngleLimitOutside = 5;  // the angle limit lies outside 100..200 gon
inline constexpr int32_t kRingOpen = 1;           // the boundary ring does not close

// The edge list as trimming changes it: signs of KTI, KTL and KTR; NTH elements each.
struct MarkedEdges {
  std::span<int32_t> kti;
  std::span<const int32_t> ktj;
  std::span<int32_t> ktl, ktr;
  std::span<const double> sth, ath, bth;
};

// The edge list as the walks read it, NTH elements each.
struct TopologyView {
  std::span<const int32_t> kti, ktj, ktl, ktr;
  std::span<const double> sth, ath, bth;
};

// The largest point number that an edge names: the extent of the support point arrays that the
// cell walk may read.
int32_t highest_point(std::span<const int32_t> kti, std::span<const int32_t> ktj);

// NNEIRAUS: clears the marks of an earlier call, then (for an angle limit `wink` in gon of at
// least 100 and below 200) removes boundary triangles whose angle opposite the boundary side
// reaches the limit, pass after pass, and finally the zero-length edges. Returns IERR.
int32_t NNEIRAUS(const MarkedEdges& e, double wink);

// State of the boundary walk that the host holds: the side last returned, from ip1 to ip2, its
// edge and the status (-1 start, 0 a side returned, 1 the ring is closed).
struct BoundaryWalk {
  int32_t iedge, ip1, ip2, istat;
};

// NNEIUMRI: the next side of the boundary ring; updates w and returns IERR. From the end of each
// side the ring goes on along the first present edge clockwise, so it returns every side with no
// remaining triangle on its left once, passing a point more than once where the trimmed boundary
// touches itself or dangling edges meet a triangle at a corner. A walk that cannot close (a
// side beyond the 2 NTH a ring can have, a missing edge or hull side, a pivot across more than
// NTH removed edges, an edge number outside 1..NTH) ends with ISTAT 1 and IERR 1, nothing else
// changed.
int32_t NNEIUMRI(const TopologyView& e, BoundaryWalk& w);

// State and outputs of the cell walk: iplast, inext, ifirst, imark held by the host between
// calls; iedge, the side (y1, x1) -> (y2, x2), inb and iend outputs.
struct CellWalk {
  int32_t iedge;
  double y1, x1, y2, x2;
  int32_t iplast, inb, inext, ifirst, iend, imark;
};

// Cell walk ends (IEND).
inline constexpr int32_t kCellSide = 0;        // a side was returned
inline constexpr int32_t kCellClosed = 1;      // the closed cell is complete
inline constexpr int32_t kCellOpen = 2;        // the open cell is complete, or nothing to walk
inline constexpr int32_t kCellBroken = 3;      // the walk cannot be completed

// NNEINEXS: the next side of the Thiessen cell of point ip; updates w.
void NNEINEXS(int32_t ip, std::span<const double> yst, std::span<const double> xst, const TopologyView& e,
              CellWalk& w);

}  // namespace palvek::scatter
