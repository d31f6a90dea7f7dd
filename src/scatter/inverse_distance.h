#pragma once
// Inverse-distance weighting of values given at scattered support points.
//
// u(P) = sum w_i u_i / sum w_i with w_i = 1 / d_i^p, d_i the Euclidean distance of support
// point i from P, over every support point (no search radius, no neighbour limit). A support
// point closer than kCoincidence to P is taken as coincident: then the result is its value;
// of several such points the nearest one's (by the computed squared distance), the last in
// index order of equally near ones. A support point at a distance that is not a
// number (coordinates that are not numbers) takes no part. Without any support point the
// result is 0/0, not a number. No state: any thread may call these.
//
// For a point in the plane y is the first coordinate and x the second.
#include <span>

namespace palvek::scatter {

// Distance below which a support point coincides with the query point (coordinate unit).
inline constexpr double kCoincidence = 0.001;

struct TwoValues {
  double v, w;
};

// INTSN1: one value per support point; yst, xst and ust hold N elements each.
double INTSN1(std::span<const double> yst, std::span<const double> xst, std::span<const double> ust, double pexp,
              double y, double x);

// INTSN2: two values per support point, weighted alike; the same bits as two INTSN1 calls.
TwoValues INTSN2(std::span<const double> yst, std::span<const double> xst, std::span<const double> vst,
                 std::span<const double> wst, double pexp, double y, double x);

}  // namespace palvek::scatter
