#pragma once
// Boundary polygon of scattered support points and the point-in-polygon test.
//
// The ring is the convex hull of the support points as an open clockwise ring (first
// coordinate drawn to the right, second upward; vertex 1 is not repeated at the end), built
// incrementally in one pass over the points in the order given. Every vertex is a copy of one
// support point; any two vertices lie at least kNearDistance apart, and a point closer than
// that to a vertex is skipped. The ring is convex but not strictly: a vertex may lie on the
// straight line between its neighbours. The ring depends on the order of the points.
//
// Naming follows the library: for a point in the plane y is the first coordinate (the
// easting) and x the second (the northing); every pair of arrays gives the y member first.
#include <cstdint>
#include <span>

namespace palvek::scatter {

// Two points closer than this (Euclidean distance, in the coordinate unit) are one vertex.
inline constexpr double kNearDistance = 1.0E-4;

// UMRPOL: builds the boundary polygon of the points (ymen(i), xmen(i)), i = 0..N-1 with
// N = ymen.size(), into ypol and xpol, and returns NPOL, the number of vertices (0 for no
// points). xmen, ypol and xpol must hold at least N elements each; nothing beyond element N
// is ever touched, and elements beyond NPOL hold leftovers of the construction.
int32_t UMRPOL(std::span<const double> ymen, std::span<const double> xmen, std::span<double> ypol,
               std::span<double> xpol);

// UMRPIP's ILAGE: where the point lies with respect to the ring.
inline constexpr int32_t kOutside = 0;
inline constexpr int32_t kInside = 1;
inline constexpr int32_t kOnBoundary = 2;  // on a side or on a vertex
// UMRPIP's IERR: no vertex lies off the horizontal line through the point (also no vertex at
// all) and the point lies on none of the ring's sides; ILAGE is then kOutside. A point on such
// a degenerate ring (a segment along the first coordinate, or a single point) is on its
// boundary, kOnBoundary with IERR 0, as it is on a segment in any other direction.
inline constexpr int32_t kNoVertexOffLine = 1;

struct PointLocation {
  int32_t ilage = kOutside;
  int32_t ierr = 0;
};

// UMRPIP: locates the point (y, x) against the closed ring (ypol(k), xpol(k)),
// k = 0..NPOL-1 with NPOL = ypol.size() (xpol holds as many), in either orientation and
// convex or not, as long as its sides do not cross. Coordinates are compared exactly. With no
// vertex the arrays are not read.
PointLocation UMRPIP(double y, double x, std::span<const double> ypol, std::span<const double> xpol);

}  // namespace palvek::scatter
