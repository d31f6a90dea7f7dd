#pragma once
// Normal equations of an adjustment's points on source coordinates reduced to a point near them
// (the first point added, or on a restart the weighted mean of the previous pass), formed beside
// those on the host's coordinates, with the weighted mean and the products of deviations of the
// source points about that point (updated point by point, so that they do not cancel).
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
// scaled to a unit diagonal. With the translations estimated, the columns of a point's rows are
// those of 1 and of its source coordinates p; their weighted products are, per unit weight,
// [[1, c'], [c, C + c c']], c being the mean of the points and C their covariance about it.
// Scaled to a unit diagonal the columns of p carry C_ii + c_i^2 <= |c|^2 + trace C, while what
// is left of them once the translations are eliminated is C, of smallest eigenvalue lambda: the
// scaled matrix's smallest eigenvalue is at least of the order lambda / (|c|^2 + trace C) and
// its condition number grows as 4 rho^2, with rho = |c| / sqrt(lambda) the distance of the
// host's origin from the mean in units of the spread of the network across its thinnest
// direction (a spread per coordinate axis misses a long thin network lying diagonally to the
// axes, whose C_ii are large and lambda small). This rho is never below the largest per-axis
// measure |c_i| / sqrt(C_ii), as |c| >= |c_i| and lambda <= C_ii; for a network of the same
// spread in every direction it is at most sqrt(2) times that (in space, with the bound below,
// 2.6 times), so such networks are solved on the host's coordinates as they always were wherever
// the origin lies within some 700 (in space 380) spreads of their mean, as on local coordinates
// it does. Up to kFarFromTheOrigin = 1000 the condition
// number stays below 4e6, the cofactors are right to about 4e6 * 1.1e-16 = 5e-10 of their value
// (4.6e-10 at most in some thousand plane adjustments with weights of one size), and the host's
// coordinates are used as they are. Weights of very different sizes on few points cost digits of
// their own, which no reduction gives back.
inline constexpr double kFarFromTheOrigin = 1000.0;

template <std::size_t Packed, std::size_t Unknowns, std::size_t Dim>
struct ReducedEquations {
  using Point = std::array<double, Dim>;

  double normal[Packed];
  double rhs[Unknowns];
  double pll;     // their L'PL, not used: the kernel keeps the one that counts
  Point origin;   // the reduction point
  double weight;  // sum of the points' weights
  Point mean;     // weighted mean of the reduced source coordinates
  // weighted sums of the products of deviations from that mean, packed by columns
  // (xx, xy, yy, xz, yz, zz)
  std::array<double, Dim*(Dim + 1) / 2> m2;

  // Starts a pass of the points. The reduction point is the weighted mean of the previous pass
  // where there was one (a restart of the same adjustment), else the first point's source
  // coordinates. About the first point the normal equations still lose digits where the
  // network is long and thin: eps (|c|^2 + trace C) / lambda as above, |c| now the distance
  // of the first point from the mean (4e-8 in the sum of the redundancy numbers of a corridor
  // 60 km long and 2.5 m to either side of its line, reduced to its end); about the mean they
  // lose hardly any, so the solves of an iteration after the first keep them.
  void start(const Point& first) {
    Point next = first;
    if (weight > 0.0)
      for (std::size_t i = 0; i < Dim; ++i) next[i] = origin[i] + mean[i];
    *this = {};
    origin = next;
  }

  // Forgets the previous pass: a new adjustment starts from its first point.
  void forget() { weight = 0.0; }

  // Adds a point: its group of md observation rows on the reduced unknowns (as L2NORK takes
  // them) and its source coordinates p with the weight w to the mean and the products of
  // deviations (West's algorithm).
  void add(int32_t md, std::span<const int32_t> kkf, std::span<const double> fki, std::span<const double> plv,
           std::span<const double> aiv, const Point& p, double w) {
    adjust::add_group(md, md, kkf, fki, plv, aiv, normal, rhs, pll);
    weight += w;
    Point d, e;
    for (std::size_t i = 0; i < Dim; ++i) {
      d[i] = (p[i] - origin[i]) - mean[i];
      mean[i] += d[i] * (w / weight);
      e[i] = (p[i] - origin[i]) - mean[i];
    }
    for (std::size_t j = 0, k = 0; j < Dim; ++j)
      for (std::size_t i = 0; i <= j; ++i, ++k) m2[k] += w * d[i] * e[j];
  }

  // Whether a solve takes these equations: where the host's origin lies beyond
  // kFarFromTheOrigin spreads across the thinnest direction from the mean, and the reduction
  // point nearer to the mean than the host's origin, as it is wherever the points lie together
  // far from the origin.
  bool pay() const {
    double to_origin = 0, to_first = 0;
    for (std::size_t i = 0; i < Dim; ++i) {
      to_origin = std::hypot(to_origin, origin[i] + mean[i]);
      to_first = std::hypot(to_first, mean[i]);
    }
    if (to_origin == 0.0) return false;
    // The spread across the thinnest direction, squared (at least 0: a network on a line, or on
    // a plane in space, has none, and every distance from it is far).
    const double thin = std::fmax(0.0, thinnest_variance());
    return to_origin * to_origin > kFarFromTheOrigin * kFarFromTheOrigin * thin && to_first < to_origin;
  }

 private:
  // The smallest eigenvalue of the points' covariance in the plane; in space a lower bound of
  // it. In the plane it is det / lambda_max, lambda_max = (a + b) / 2 + sqrt(((a - b) / 2)^2 +
  // c^2) formed without cancellation; det = ab - c^2 cancels where the network is thin, to an
  // error of a few units in the last place of ab <= lambda_max^2, which moves the eigenvalue by
  // a few 1e-16 lambda_max: at Gauss-Krueger coordinates of a network 20 km long that leaves the
  // thinnest spread known to some 1e-4 m, the network still millions of such spreads from the
  // origin, so the switch is right wherever it matters. In space, with eigenvalues l1 <= l2 <=
  // l3, l2 l3 <= ((l2 + l3) / 2)^2 <= trace^2 / 4, so that l1 >= 4 det / trace^2: near l1 where
  // l2 = l3 >> l1 (a flat network), smaller (a switch to the reduced equations sooner) where the
  // network is thin across two directions, as a corridor is.
  double thinnest_variance() const {
    const double w = weight;
    if constexpr (Dim == 2) {
      const double a = m2[0] / w, c = m2[1] / w, b = m2[2] / w;
      const double largest = 0.5 * (a + b) + std::hypot(0.5 * (a - b), c);
      return largest == 0.0 ? 0.0 : (a * b - c * c) / largest;
    } else {
      const double a = m2[0] / w, d = m2[1] / w, b = m2[2] / w, e = m2[3] / w, f = m2[4] / w, c = m2[5] / w;
      const double trace = a + b + c;
      const double det = a * (b * c - f * f) - d * (d * c - f * e) + e * (d * f - b * e);
      return trace == 0.0 ? 0.0 : 4.0 * det / (trace * trace);
    }
  }
};

}  // namespace palvek::transform
