#pragma once
// Exact geometric decisions for the coordinates as given: the side of a line and the position
// against a circle through three points.
//
// Each predicate first evaluates its determinant in floating point together with a proven
// bound on the rounding error; only when the value lies within that bound is the determinant
// evaluated exactly, as a sum of non-overlapping doubles (expansion arithmetic after
// Shewchuk). The result is the sign of the exact determinant, so every caller that asks about
// the same points gets the same answer, however the points were computed.
//
// Both builds round alike (SSE2, no contraction), so the decisions are the same bits in both.
//
// Range: the answers are exact for coordinates that are 0 or of magnitude between 1.0E-60 and
// 1.0E60. The in-circle determinant has terms of degree 4 in the coordinate differences, and
// the exact evaluation needs every partial product among the normal doubles: a difference of
// two such coordinates is a multiple of 2^-252 and below 2^201, so the terms stay between
// 2^-1008 and about 2^810. Beyond that range a product can overflow or underflow, and an answer
// may be 0 (a tie) or wrong (at 1.0E-70 a point exactly on a circle is answered outside). The
// orientation, of degree 2, has the wider range; the same bounds are stated for both.

#include <cmath>
#include <cstdint>

namespace palvek::scatter {

// A point in the plane: x the first coordinate, y the second.
struct Point {
  double x, y;
  bool operator==(const Point&) const = default;  // both coordinates equal, as given
};

// Whether both coordinates of a point lie in the range above (0, or of magnitude 1.0E-60 to
// 1.0E60).
inline bool in_exact_range(Point p) {
  const auto ok = [](double c) { return c == 0 || (std::fabs(c) >= 1.0E-60 && std::fabs(c) <= 1.0E60); };
  return ok(p.x) && ok(p.y);
}

// The orientation determinant (a - c) x (b - c) in floating point and a bound on its error:
// |value - exact| <= bound. The bound (Shewchuk's first filter, (3 + 16 eps) eps times the sum
// of the two products' magnitudes, eps = 2^-53) covers the rounding of the coordinate
// differences too. Inline, since the bisector kernel takes it for every edge it examines.
struct OrientEstimate {
  double value, bound;
};
inline OrientEstimate orient2d_estimate(Point a, Point b, Point c) {
  constexpr double kEps = 0x1p-53;
  const double left = (a.x - c.x) * (b.y - c.y);
  const double right = (a.y - c.y) * (b.x - c.x);
  return {left - right, (3 + 16 * kEps) * kEps * (std::fabs(left) + std::fabs(right))};
}

// +1 when c lies to the left of the directed line a -> b (a, b, c counter-clockwise with the
// first coordinate drawn to the right and the second upward), -1 to its right, 0 on the line.
int orient2d(Point a, Point b, Point c);

// The determinant whose sign orient2d gives, (a - c) x (b - c): twice the signed area of the
// triangle, with the exact sign and a relative error below 2^-40 (the floating-point value
// where its rounding bound allows, else the exact determinant rounded).
double orient2d_value(Point a, Point b, Point c);

// The in-circle determinant whose sign incircle gives, with relative error below 2^-40 (the
// floating-point value where its rounding bound allows, else the exact determinant rounded).
double incircle_value(Point a, Point b, Point c, Point d);

// For a, b, c counter-clockwise: +1 when d lies inside the circle through a, b and c, -1
// outside, 0 on it. For a clockwise triple the sign is reversed; for collinear a, b, c the
// sign tells on which side of their line d lies.
int incircle(Point a, Point b, Point c, Point d);

}  // namespace palvek::scatter
