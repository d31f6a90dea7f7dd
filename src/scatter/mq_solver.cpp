// Solver of the multiquadric distance matrix: Gaussian elimination with row pivoting, then back
// substitution, in place in the host's arrays.
//
// The arithmetic is fixed element by element. At step K (columns counted from 1):
//   - the pivot is the element of largest magnitude in rows K..N of column K, the lowest row on
//     ties, never a NaN (a candidate replaces the pivot only when strictly greater in magnitude);
//     a pivot of magnitude 0 stops the solve (the tiniest nonzero one is accepted);
//   - rows K and P are exchanged in columns K..N only, and row K in columns K..N is divided by
//     the pivot in single precision (so the reduced matrix is unit upper triangular);
//   - every element (I, J), I, J > K, becomes fl(a_IJ - fl(a_IK * a_KJ)): the product and the
//     difference each rounded to float, never fused;
//   - the right-hand sides (double) are exchanged, R(K) divided by the widened pivot, and
//     R(I) -= a_IK * R(K) with the multiplier a_IK widened exactly; the multiplier stays in place.
// Back substitution: R(r) -= a_rc * R(c) for c = N down to r + 1, in double precision.
//
// The order of the loops is free as long as every element receives that same sequence of
// rounded operations, k increasing. Here the matrix is reduced a panel of kPanel columns at a
// time (it is held by columns): the panel is factored with its rows exchanged across the whole
// panel, so that its multipliers follow their rows; the exchanges are then applied to the
// columns right of the panel, the panel's rows of those columns are reduced (the rows of U),
// and the rest of the matrix receives the panel's kPanel updates of each element in pivot
// order, which is a matrix multiply-subtract with every product and difference rounded on its
// own: register tiles of several columns, vectors over the rows. Finally the exchanges are
// undone in the panel's columns left of each step's own column, where the row-by-row
// elimination never exchanges. Every element, every right-hand side and so the solution get
// the bits of the row-by-row loops; only after a zero pivot do the matrix's partly reduced
// contents differ from them.
//
// Vectors: every lane does the same single-precision multiply and subtract as the scalar code,
// so the vector width changes no bit. The baseline build uses 128-bit vectors (SSE2, present
// on every x86-64 and required of the 32-bit build); where the processor has AVX2, the same
// loops run with 256-bit vectors, chosen at run time.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "scatter/multiquadric.h"

namespace palvek::scatter {

namespace {

constexpr std::size_t kPanel = 64;     // columns factored together
constexpr std::size_t kTileCols = 6;   // columns of a register tile
constexpr std::size_t kRowBlock = 128;  // rows of the multipliers copied together (a multiple of every tile height)

using v4sf = float __attribute__((vector_size(16)));
using v8sf = float __attribute__((vector_size(32)));

// The host's N by N matrix, held by columns with leading dimension N; indices from 0, formed
// in pointer width.
struct Matrix {
  float* a;
  std::size_t n;
  float* col(std::size_t j) const { return a + j * n; }
  float& operator()(std::size_t i, std::size_t j) const { return a[i + j * n]; }
};

// One to three right-hand sides of length N.
struct RightHandSides {
  std::array<double*, 3> r{};
  int count = 0;
};

// Vector loads, stores and broadcasts, by reference so that no vector crosses a call (they are
// always inlined; a 256-bit vector by value would change the calling convention).
template <class V>
[[gnu::always_inline]] inline void load(V& v, const float* p) {
  std::memcpy(&v, p, sizeof v);
}

template <class V>
[[gnu::always_inline]] inline void store(float* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

template <class V>
[[gnu::always_inline]] inline void splat(V& v, float x) {
  for (std::size_t l = 0; l < sizeof(V) / sizeof(float); ++l) v[l] = x;
}

// c[i] = fl(c[i] - fl(l[i] * b)) for i in [from, to).
template <class V>
[[gnu::always_inline]] inline void column_update(float* c, const float* l, float b, std::size_t from,
                                                 std::size_t to) {
  constexpr std::size_t W = sizeof(V) / sizeof(float);
  std::size_t i = from;
  V bv, cv, lv;
  splat(bv, b);
  for (; i + W <= to; i += W) {
    load(cv, c + i);
    load(lv, l + i);
    cv = cv - lv * bv;
    store(c + i, cv);
  }
  for (; i < to; ++i) c[i] = c[i] - l[i] * b;
}

// One register tile: rows [0, 2W) of the packed multipliers a (kc columns of 2W rows each),
// columns c[j * ldc], j < kTileCols, with their pivot-row elements u[j][k], k < kc.
template <class V>
[[gnu::always_inline]] inline void tile(const float* a, const float* const* u, float* c, std::size_t ldc,
                                        std::size_t kc) {
  constexpr std::size_t W = sizeof(V) / sizeof(float);
  V c0[kTileCols], c1[kTileCols];
  for (std::size_t j = 0; j < kTileCols; ++j) {
    load(c0[j], c + j * ldc);
    load(c1[j], c + j * ldc + W);
  }
  for (std::size_t k = 0; k < kc; ++k) {
    V a0, a1;
    load(a0, a + k * 2 * W);
    load(a1, a + k * 2 * W + W);
    for (std::size_t j = 0; j < kTileCols; ++j) {
      V b;
      splat(b, u[j][k]);
      c0[j] = c0[j] - a0 * b;
      c1[j] = c1[j] - a1 * b;
    }
  }
  for (std::size_t j = 0; j < kTileCols; ++j) {
    store(c + j * ldc, c0[j]);
    store(c + j * ldc + W, c1[j]);
  }
}

// Rows and columns [k1, n) receive the updates of pivot columns k0..k1-1 in this order:
// a_IJ = fl(a_IJ - fl(a_Ik * a_kJ)).
template <class V>
[[gnu::always_inline]] inline void update_trailing(Matrix m, std::size_t k0, std::size_t k1) {
  constexpr std::size_t W = sizeof(V) / sizeof(float);
  constexpr std::size_t kTileRows = 2 * W;
  static_assert(kRowBlock % kTileRows == 0);
  const std::size_t n = m.n, kc = k1 - k0;
  const std::size_t tiled_rows_end = k1 + (n - k1) / kTileRows * kTileRows;
  const std::size_t tiled_cols_end = k1 + (n - k1) / kTileCols * kTileCols;
  alignas(32) float packed[kRowBlock * kPanel];

  // Whole tiles: multipliers of a block of rows copied tile by tile, k-major, then every
  // group of kTileCols columns over the block.
  for (std::size_t ib = k1; ib < tiled_rows_end; ib += kRowBlock) {
    const std::size_t rows = std::min(kRowBlock, tiled_rows_end - ib);
    for (std::size_t t = 0; t < rows; t += kTileRows)
      for (std::size_t k = 0; k < kc; ++k)
        std::memcpy(packed + t * kc + k * kTileRows, &m(ib + t, k0 + k), kTileRows * sizeof(float));
    for (std::size_t jb = k1; jb < tiled_cols_end; jb += kTileCols) {
      const float* u[kTileCols];
      for (std::size_t j = 0; j < kTileCols; ++j) u[j] = m.col(jb + j) + k0;
      for (std::size_t t = 0; t < rows; t += kTileRows) tile<V>(packed + t * kc, u, &m(ib + t, jb), n, kc);
    }
  }
  // The rest: columns beyond the last whole group (all rows), rows beyond the last whole tile
  // (the grouped columns), column by column with k increasing.
  for (std::size_t j = k1; j < n; ++j) {
    const std::size_t from = j < tiled_cols_end ? tiled_rows_end : k1;
    if (from == n) continue;
    float* c = m.col(j);
    for (std::size_t k = k0; k < k1; ++k) column_update<V>(c, m.col(k), c[k], from, n);
  }
}

// The same with 256-bit vectors, where the processor has them.
[[gnu::target("avx2")]] void update_trailing_avx2(Matrix m, std::size_t k0, std::size_t k1) {
  update_trailing<v8sf>(m, k0, k1);
}

void update_trailing_baseline(Matrix m, std::size_t k0, std::size_t k1) { update_trailing<v4sf>(m, k0, k1); }

using TrailingUpdate = void (*)(Matrix, std::size_t, std::size_t);

TrailingUpdate trailing_update() {
  return __builtin_cpu_supports("avx2") ? update_trailing_avx2 : update_trailing_baseline;
}

// Pivot of column k among rows k..n-1: strictly greater magnitude replaces, so the lowest row
// wins ties and a NaN never wins. Returns the row; pivot 0 when every candidate is 0 or NaN.
std::size_t find_pivot(Matrix m, std::size_t k, float& pivot) {
  const float* c = m.col(k);
  pivot = 0.0f;
  std::size_t p = k;
  for (std::size_t i = k; i < m.n; ++i) {
    if (std::fabs(c[i]) > std::fabs(pivot)) {
      pivot = c[i];
      p = i;
    }
  }
  return p;
}

// Right-hand sides at step k: exchange, divide by the widened pivot, eliminate below.
void reduce_right_hand_sides(Matrix m, std::size_t k, std::size_t p, float pivot, const RightHandSides& rhs) {
  const float* l = m.col(k);
  const double w = pivot;
  for (int s = 0; s < rhs.count; ++s) {
    double* r = rhs.r[s];
    const double t = r[p];
    r[p] = r[k];
    r[k] = t / w;
    const double rk = r[k];
    for (std::size_t i = k + 1; i < m.n; ++i) r[i] = r[i] - static_cast<double>(l[i]) * rk;
  }
}

// Factors columns [k0, k1) (all their updates from earlier columns applied), exchanging rows
// across the whole panel. Records each step's pivot row and pivot. Returns the failing column
// (from 0) on a zero pivot, else k1.
std::size_t factor_panel(Matrix m, std::size_t k0, std::size_t k1, const RightHandSides& rhs,
                         std::size_t* pivot_rows, float* pivots) {
  for (std::size_t k = k0; k < k1; ++k) {
    float pivot;
    const std::size_t p = find_pivot(m, k, pivot);
    if (!(std::fabs(pivot) > 0.0f)) return k;
    pivot_rows[k - k0] = p;
    pivots[k - k0] = pivot;
    if (p != k)
      for (std::size_t j = k0; j < k1; ++j) std::swap(m(k, j), m(p, j));
    for (std::size_t j = k; j < k1; ++j) m(k, j) = m(k, j) / pivot;
    reduce_right_hand_sides(m, k, p, pivot, rhs);
    const float* l = m.col(k);
    for (std::size_t j = k + 1; j < k1; ++j) {
      float* c = m.col(j);
      column_update<v4sf>(c, l, c[k], k + 1, m.n);
    }
    mq_write_counter(static_cast<int32_t>(k + 2));
  }
  return k1;
}

// Columns right of the factored panel [k0, k1): the panel's row exchanges in order, then the
// panel's rows of U (each divided by its pivot after the updates from the panel's earlier
// columns).
void reduce_pivot_rows(Matrix m, std::size_t k0, std::size_t k1, const std::size_t* pivot_rows,
                       const float* pivots) {
  for (std::size_t j = k1; j < m.n; ++j) {
    float* c = m.col(j);
    for (std::size_t k = k0; k < k1; ++k) std::swap(c[k], c[pivot_rows[k - k0]]);
    for (std::size_t k = k0; k < k1; ++k) {
      c[k] = c[k] / pivots[k - k0];
      column_update<v4sf>(c, m.col(k), c[k], k + 1, k1);
    }
  }
}

// Undoes the exchanges of step k in the panel's columns k0..k-1, last step first.
void restore_panel_rows(Matrix m, std::size_t k0, std::size_t k1, const std::size_t* pivot_rows) {
  for (std::size_t k = k1; k-- > k0;) {
    const std::size_t p = pivot_rows[k - k0];
    if (p != k)
      for (std::size_t j = k0; j < k; ++j) std::swap(m(k, j), m(p, j));
  }
}

void back_substitute(Matrix m, const RightHandSides& rhs) {
  const std::size_t n = m.n;
  for (std::size_t s = 1; s < n; ++s) {
    const std::size_t r = n - 1 - s;
    for (std::size_t c = n; c-- > r + 1;) {
      const double a = m(r, c);
      for (int t = 0; t < rhs.count; ++t) rhs.r[t][r] = rhs.r[t][r] - a * rhs.r[t][c];
    }
    mq_write_counter(static_cast<int32_t>(s + 1));
  }
}

int32_t solve(int32_t n_in, std::span<float> hmx, const RightHandSides& rhs) {
  mq_write_phase(kPhaseElimination);
  mq_write_counter(1);
  const std::size_t n = n_in > 0 ? static_cast<std::size_t>(n_in) : 0;
  const Matrix m{hmx.data(), n};
  const TrailingUpdate update = trailing_update();
  for (std::size_t k0 = 0; k0 < n; k0 += kPanel) {
    const std::size_t k1 = std::min(n, k0 + kPanel);
    std::size_t pivot_rows[kPanel];
    float pivots[kPanel];
    const std::size_t failed = factor_panel(m, k0, k1, rhs, pivot_rows, pivots);
    if (failed != k1) return kZeroPivot;  // counter: the failing column, from 1
    if (k1 < n) {
      reduce_pivot_rows(m, k0, k1, pivot_rows, pivots);
      update(m, k0, k1);
    }
    restore_panel_rows(m, k0, k1, pivot_rows);
  }
  mq_write_phase(kPhaseBackSubstitution);
  mq_write_counter(1);
  back_substitute(m, rhs);
  mq_write_phase(kPhaseSolved);
  return 0;
}

}  // namespace

int32_t MQ2KO1(int32_t n, std::span<float> hmx, std::span<double> usk) {
  return solve(n, hmx, {{usk.data()}, 1});
}

int32_t MQ2KO2(int32_t n, std::span<float> hmx, std::span<double> vsk, std::span<double> wsk) {
  return solve(n, hmx, {{vsk.data(), wsk.data()}, 2});
}

int32_t MQ2KO3(int32_t n, std::span<float> hmx, std::span<double> usk, std::span<double> vsk,
               std::span<double> wsk) {
  return solve(n, hmx, {{usk.data(), vsk.data(), wsk.data()}, 3});
}

// The solver does not depend on the dimension of the points that produced the matrix.
int32_t MQ3KO3(int32_t n, std::span<float> hmx, std::span<double> usk, std::span<double> vsk,
               std::span<double> wsk) {
  return MQ2KO3(n, hmx, usk, vsk, wsk);
}

}  // namespace palvek::scatter
