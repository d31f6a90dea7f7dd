// Inverse-distance weighting: one pass over the support points in index order.
#include "scatter/inverse_distance.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "core/pmath.h"

namespace palvek::scatter {

namespace {

// The weighted means of K value arrays at (y, x), all with the same weights.
template <std::size_t K>
std::array<double, K> weighted_means(std::span<const double> yst, std::span<const double> xst,
                                     const std::array<std::span<const double>, K>& values, double pexp, double y,
                                     double x) {
  double weight_sum = 0;
  std::array<double, K> value_sums{};
  std::array<double, K> coincident{};
  bool met_coincident = false;
  double nearest_d2 = 0;  // squared distance of the coincident point taken so far
  for (std::size_t i = 0; i < yst.size(); ++i) {
    const double dy = y - yst[i], dx = x - xst[i];
    const double d2 = dy * dy + dx * dx;
    const double d = std::sqrt(d2);
    if (d >= kCoincidence) {
      const double w = 1.0 / math::pow(d, pexp);
      weight_sum += w;
      for (std::size_t k = 0; k < K; ++k) value_sums[k] += w * values[k][i];
    } else if (d < kCoincidence) {
      // Of several coincident points the nearest answers, the last of equally near ones: on a
      // millimetre raster at a few million metres a neighbour 1 mm away computes as 0.99999993 mm
      // and falls inside the box too, while the query's own point lies at distance 0. The squared
      // distances are compared, which sqrt could merge.
      if (!met_coincident || d2 <= nearest_d2) {
        for (std::size_t k = 0; k < K; ++k) coincident[k] = values[k][i];
        nearest_d2 = d2;
      }
      met_coincident = true;
    }
    // A distance that is not a number passes neither test: the point takes no part.
  }
  if (met_coincident) return coincident;
  std::array<double, K> means{};
  for (std::size_t k = 0; k < K; ++k) means[k] = value_sums[k] / weight_sum;
  return means;
}

}  // namespace

double INTSN1(std::span<const double> yst, std::span<const double> xst, std::span<const double> ust, double pexp,
              double y, double x) {
  return weighted_means<1>(yst, xst, {ust}, pexp, y, x)[0];
}

TwoValues INTSN2(std::span<const double> yst, std::span<const double> xst, std::span<const double> vst,
                 std::span<const double> wst, double pexp, double y, double x) {
  const std::array<double, 2> m = weighted_means<2>(yst, xst, {vst, wst}, pexp, y, x);
  return {m[0], m[1]};
}

}  // namespace palvek::scatter
