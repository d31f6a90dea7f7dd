#pragma once
// Interpolation inside one small block of equally spaced nodes: bilinear (2 by 2 nodes),
// biquadratic and bicubic Lagrange (3 by 3 and 4 by 4 nodes), one or two components, and the
// contour crossings of one bilinear cell.
//
// Node (i, j), i, j = 0..p, lies at (x0 + i*dx, y0 + j*dy); its value is element i + (p + 1)j of
// the value array (X fastest). The kernels return the polynomial's value at any point and flag
// a point outside the block by more than kBlockTolerance (absolute, in coordinate units).
#include <array>
#include <cstdint>
#include <span>

namespace palvek::grids {

struct KernelValue {
  double val;
  int flag;  // 0 inside the block, kOutsideBlock outside (val extrapolated)
};

struct KernelValue2 {
  double val1, val2;
  int flag;
};

// Block of nodes: first column's X, first row's Y and the spacings.
struct Block {
  double x0, y0, dx, dy;
};

// The bilinear value in nested form at the block coordinates t = (x - x0)/dx, u = (y - y0)/dy:
// along X on both rows, then along Y. BILIINT1 and BILIINT2 return it with their flag; the grid
// queries, which drop the flag, call it directly.
// T is double, or a vector of doubles whose lanes carry several components through the same
// operations, each lane rounded as the scalar code rounds.
template <class T>
[[gnu::always_inline]] inline T bilinear(T f0, T f1, T f2, T f3, T t, T u) {
  const T a = f0 + (f1 - f0) * t;
  const T b = f2 + (f3 - f2) * t;
  return a + (b - a) * u;
}

[[gnu::always_inline]] inline double bilinear(std::span<const double, 4> f, double t, double u) {
  return bilinear(f[0], f[1], f[2], f[3], t, u);
}

KernelValue BILIINT1(const Block& b, std::span<const double, 4> f, double x, double y);
KernelValue2 BILIINT2(const Block& b, std::span<const double, 4> f, std::span<const double, 4> g, double x, double y);
KernelValue BIQUINT1(const Block& b, std::span<const double, 9> f, double x, double y);
KernelValue2 BIQUINT2(const Block& b, std::span<const double, 9> f, std::span<const double, 9> g, double x, double y);
KernelValue BIKUINT1(const Block& b, std::span<const double, 16> f, double x, double y);
KernelValue2 BIKUINT2(const Block& b, std::span<const double, 16> f, std::span<const double, 16> g, double x,
                      double y);

// Contour crossings of one cell at level z: c crossings (0..4), each with its edge (1..4) and
// its position along the edge as a fraction from the end with the smaller coordinate; n = c/2.
struct ContourCrossings {
  int32_t n;
  int count;
  std::array<int32_t, 4> edge;
  std::array<double, 4> fraction;
};

ContourCrossings BILIISO1(std::span<const double, 4> f, double z);

// kOutsideBlock when (x, y) lies outside x0..x0 + wx, y0..y0 + wy by more than kBlockTolerance.
int outside_block_flag(double x0, double y0, double wx, double wy, double x, double y);

}  // namespace palvek::grids
