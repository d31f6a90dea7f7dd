#pragma once
// What the 2D and the 3D transformation adjustments share: the angle range of solved
// rotations, and the analysis of one identical point against a solved adjustment.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "adjust/packed.h"
#include "adjust/precision.h"
#include "core/angles.h"
#include "core/pmath.h"
#include "transform/transform_codes.h"

namespace palvek::transform {

inline constexpr double kPi = math::kPi;
inline constexpr double kTwoPi = 2.0 * math::kPi;

// A rotation outside [-pi, pi] is brought back as (a + 3 pi) mod 2 pi - pi, the remainder
// taken towards minus infinity so that the result lies in [-pi, pi) however far a was out
// (the remainder with the sign of the dividend would leave values below -3 pi out of range).
// A rotation inside the closed interval, pi itself included, is left as it is.
inline double wrapped_rotation(double a) {
  if (a < -kPi || a > kPi) return floor_mod(a + 3.0 * kPi, kTwoPi) - kPi;
  return a;
}

// Redundancy numbers r_i = ((Q - QLN) P)(i, i) = 1 - p_i QLN(i, i) of a point's NB
// uncorrelated observations with weights p, from their rows (nu unknowns, fki NB x nu column by
// column) and the cofactor matrix of the unknowns after the solve. When the kernel refuses the
// cofactors QLN stays zero and the numbers are 1.
template <std::size_t NB>
std::array<double, NB> redundancy_numbers(const std::array<double, NB>& p, int32_t nu,
                                          std::span<const int32_t> kkf, std::span<const double> fki,
                                          std::span<const double> cofactors) {
  constexpr int n = static_cast<int>(NB);
  std::array<double, NB*(NB + 1) / 2> plv{}, qlv{}, qln{};
  for (int i = 1; i <= n; ++i) {
    plv[adjust::packed_index(i, i)] = p[i - 1];
    qlv[adjust::packed_index(i, i)] = 1.0 / p[i - 1];
  }
  adjust::L2GEWK(n, n, nu, kkf.first(static_cast<std::size_t>(nu)), fki, cofactors, qln);
  std::array<double, NB> r{};
  adjust::L2TREK(n, plv, qlv, qln, r);
  return r;
}

// Analysis of one observation: residual v (computed minus observed), redundancy number r and
// weight p give the normalised residual |v| sqrt(p) / sqrt(r) (without the unit-weight factor)
// and the estimate of a gross error -v / r, both 0 where r is not above kMinRedundancy. An
// observation whose weight is below kMinWeight has no meaningful normalisation: 0 as well.
struct ComponentAnalysis {
  double v, r, nv, g;
};
inline ComponentAnalysis analyse_component(double v, double r, double p) {
  ComponentAnalysis a{v, r, 0.0, 0.0};
  if (r > kMinRedundancy) {
    if (!(p < kMinWeight)) a.nv = std::fabs(v) * std::sqrt(p) / std::sqrt(r);
    a.g = -v / r;
  }
  return a;
}

}  // namespace palvek::transform
