#include "grids/kernels.h"

#include "grids/grid_codes.h"

namespace palvek::grids {

namespace {

// Lagrange basis of the nodes 0, 1, 2 at t, in expanded form:
// L0 = (t - 1)(t - 2)/2, L1 = -t(t - 2), L2 = t(t - 1)/2.
std::array<double, 3> quadratic_weights(double t) {
  return {((t * t - 3 * t) + 2) * 0.5, 0 - (t * t - (t + t)), (t * t - t) * 0.5};
}

// Lagrange basis of the nodes 0..3 at t, in expanded form:
// L0 = -(t - 1)(t - 2)(t - 3)/6, L1 = t(t - 2)(t - 3)/2, L2 = -t(t - 1)(t - 3)/2, L3 = t(t - 1)(t - 2)/6.
std::array<double, 4> cubic_weights(double t) {
  const double t3 = t * t * t;
  return {-(((t3 - 6 * t * t) + 11 * t) - 6) / 6, ((t3 - 5 * t * t) + 6 * t) * 0.5,
          -((t3 - 4 * t * t) + 3 * t) * 0.5, ((t3 - 3 * t * t) + t + t) / 6};
}

// Row sums first, each added in increasing column, then the column sum in increasing row.
template <std::size_t P1>
double lagrange_sum(std::span<const double, P1 * P1> f, const std::array<double, P1>& wt,
                    const std::array<double, P1>& wu) {
  double val = 0;
  for (std::size_t j = 0; j < P1; ++j) {
    double row = f[P1 * j] * wt[0];
    for (std::size_t i = 1; i < P1; ++i) row += f[i + P1 * j] * wt[i];
    val = j == 0 ? row * wu[0] : val + row * wu[j];
  }
  return val;
}

int block_flag(const Block& b, int p, double x, double y) {
  return outside_block_flag(b.x0, b.y0, p * b.dx, p * b.dy, x, y);
}

}  // namespace

int outside_block_flag(double x0, double y0, double wx, double wy, double x, double y) {
  const bool outside = x - x0 < -kBlockTolerance || x - (x0 + wx) > kBlockTolerance ||
                       y - y0 < -kBlockTolerance || y - (y0 + wy) > kBlockTolerance;
  return outside ? kOutsideBlock : 0;
}

KernelValue BILIINT1(const Block& b, std::span<const double, 4> f, double x, double y) {
  const double t = (x - b.x0) / b.dx, u = (y - b.y0) / b.dy;
  return {bilinear(f, t, u), block_flag(b, 1, x, y)};
}

KernelValue2 BILIINT2(const Block& b, std::span<const double, 4> f, std::span<const double, 4> g, double x,
                      double y) {
  const double t = (x - b.x0) / b.dx, u = (y - b.y0) / b.dy;
  return {bilinear(f, t, u), bilinear(g, t, u), block_flag(b, 1, x, y)};
}

namespace {

template <std::size_t P1, class Weights>
KernelValue lagrange1(const Block& b, std::span<const double, P1 * P1> f, double x, double y, Weights weights) {
  const auto wt = weights((x - b.x0) / b.dx), wu = weights((y - b.y0) / b.dy);
  return {lagrange_sum<P1>(f, wt, wu), block_flag(b, static_cast<int>(P1) - 1, x, y)};
}

template <std::size_t P1, class Weights>
KernelValue2 lagrange2(const Block& b, std::span<const double, P1 * P1> f, std::span<const double, P1 * P1> g,
                       double x, double y, Weights weights) {
  const auto wt = weights((x - b.x0) / b.dx), wu = weights((y - b.y0) / b.dy);
  return {lagrange_sum<P1>(f, wt, wu), lagrange_sum<P1>(g, wt, wu), block_flag(b, static_cast<int>(P1) - 1, x, y)};
}

}  // namespace

KernelValue BIQUINT1(const Block& b, std::span<const double, 9> f, double x, double y) {
  return lagrange1<3>(b, f, x, y, quadratic_weights);
}

KernelValue2 BIQUINT2(const Block& b, std::span<const double, 9> f, std::span<const double, 9> g, double x,
                      double y) {
  return lagrange2<3>(b, f, g, x, y, quadratic_weights);
}

KernelValue BIKUINT1(const Block& b, std::span<const double, 16> f, double x, double y) {
  return lagrange1<4>(b, f, x, y, cubic_weights);
}

KernelValue2 BIKUINT2(const Block& b, std::span<const double, 16> f, std::span<const double, 16> g, double x,
                      double y) {
  return lagrange2<4>(b, f, g, x, y, cubic_weights);
}

ContourCrossings BILIISO1(std::span<const double, 4> f, double z) {
  // Edges as (start corner, end corner), corners counted from 0: left side upward, top side
  // eastward, right side downward, bottom side westward.
  constexpr int kStart[4] = {0, 2, 3, 1};
  constexpr int kEnd[4] = {2, 3, 1, 0};
  ContourCrossings r{};
  for (int e = 0; e < 4; ++e) {
    const double a = f[kStart[e]], b = f[kEnd[e]];
    // A level equal to a corner value counts on the edge leaving that corner only.
    if ((a <= z && z < b) || (b < z && z <= a)) {
      r.edge[r.count] = e + 1;
      r.fraction[r.count] = (z - a) / (b - a);
      ++r.count;
    }
  }
  // Edges 3 and 4 run against their axis: measure their fractions from the other end.
  for (int c = 0; c < r.count; ++c)
    if (r.edge[c] >= 3) r.fraction[c] = 1 - r.fraction[c];
  r.n = r.count / 2;
  return r;
}

}  // namespace palvek::grids
