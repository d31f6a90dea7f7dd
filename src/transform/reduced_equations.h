#pragma once
// Normal equations of an adjustment's points on source coordinates reduced to the first point
// added, formed beside those on the host's coordinates, with the weighted mean and spread of
// the source points about that point (updated point by point, so that they do not cancel).
//
// Far from the host's origin (Gauss-Krueger or earth-centred coordinates) the translations and
// the rotations and scales are nearly collinear unknowns in the host's coordinates, and their
// cofactors lose digits that the reduced equations keep. In the reduced unknowns the
// translations are those of the reduction point; the rotations and scales are the same.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "adjust/kernel.h"

namespace palvek::transform {

// The cofactors of the unknowns come from an inversion without pivot search, whose relative
// error is of the order of the unit roundoff times the condition number of the normal matrix
// scaled to a unit diagonal. With the translations estimated, that condition number grows as
// 4 rho^2, rho being the distance of the host's origin from the weighted mean of the source
// points in units of their weighted spread (per axis, the largest): up to kFarFromTheOrigin =
// 1000 it stays below 4e6, the cofactors are right to about 4e6 * 1.1e-16 = 5e-10 of their
// value (4.6e-10 at most in some thousand plane adjustments with weights of one size), and the
// host's coordinates are used as they are. Weights of very different sizes on few points cost
// digits of their own, which no reduction gives back.
inline constexpr double kFarFromTheOrigin = 1000.0;

template <std::size_t Packed, std::size_t Unknowns, std::size_t Dim>
struct ReducedEquations {
  using Point = std::array<double, Dim>;

  double normal[Packed];
  double rhs[Unknowns];
  double pll;     // their L'PL, not used: the kernel keeps the one that counts
  Point origin;   // the reduction point: source coordinates of the first point
  double weight;  // sum of the points' weights
  Point mean;     // weighted mean of the reduced source coordinates
  Point m2;       // weighted sums of squared deviations from that mean

  // Starts anew at the first point's source coordinates.
  void start(const Point& first) {
    *this = {};
    origin = first;
  }

  // Adds a point: its group of md observation rows on the reduced unknowns (as L2NORK takes
  // them) and its source coordinates p with the weight w to the mean and spread (West's
  // algorithm).
  void add(int32_t md, std::span<const int32_t> kkf, std::span<const double> fki, std::span<const double> plv,
           std::span<const double> aiv, const Point& p, double w) {
    adjust::add_group(md, md, kkf, fki, plv, aiv, normal, rhs, pll);
    weight += w;
    for (std::size_t i = 0; i < Dim; ++i) {
      const double d = (p[i] - origin[i]) - mean[i];
      mean[i] += d * (w / weight);
      m2[i] += w * d * ((p[i] - origin[i]) - mean[i]);
    }
  }

  // Whether a solve takes these equations: where the host's origin lies beyond
  // kFarFromTheOrigin spreads from the mean, and the reduction point nearer to it in those
  // units, as it does wherever the points lie together far from the origin.
  bool pay() const {
    double from_origin = 0, from_first = 0;
    for (std::size_t i = 0; i < Dim; ++i) {
      const double s = std::sqrt(m2[i] / weight);
      from_origin = std::fmax(from_origin, in_spreads(origin[i] + mean[i], s));
      from_first = std::fmax(from_first, in_spreads(mean[i], s));
    }
    return from_origin > kFarFromTheOrigin && from_first < from_origin;
  }

 private:
  // Distance |d| in units of the spread s; 0 for d = 0 whatever s is.
  static double in_spreads(double d, double s) { return d == 0.0 ? 0.0 : std::fabs(d) / s; }
};

}  // namespace palvek::transform
