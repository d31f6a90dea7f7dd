#pragma once
// The distance-matrix solve written as plain row-by-row loops, one statement per rounded
// operation, as a reference for the blocked solver: Gaussian elimination with row pivoting
// (strictly greater magnitude replaces the pivot, rows exchanged in columns K..N only, row K
// divided by the pivot in float, a_IJ = fl(a_IJ - fl(a_IK a_KJ)), multiplier left in place),
// right-hand sides in double, then back substitution. Slow on purpose: every row step walks
// the column-major matrix across its columns.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace palvek_test {

// Returns 0, or the failing column (from 1) on a zero pivot.
inline int32_t literal_solve(int32_t n, float* hmx, const std::vector<double*>& rhs) {
  auto h = [&](int32_t i, int32_t j) -> float& {  // (I, J) from 1
    return hmx[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n)];
  };
  for (int32_t k = 1; k <= n; ++k) {
    float pivot = 0.0f;
    int32_t p = k;
    for (int32_t i = k; i <= n; ++i) {
      if (std::fabs(h(i, k)) > std::fabs(pivot)) {
        pivot = h(i, k);
        p = i;
      }
    }
    if (!(std::fabs(pivot) > 0.0f)) return k;
    for (int32_t j = k; j <= n; ++j) {
      const float t = h(k, j);
      h(k, j) = h(p, j);
      h(p, j) = t;
    }
    for (int32_t j = k; j <= n; ++j) h(k, j) = h(k, j) / pivot;
    for (double* r : rhs) {
      const double t = r[p - 1];
      r[p - 1] = r[k - 1];
      r[k - 1] = t / static_cast<double>(pivot);
    }
    if (k == n) continue;
    for (int32_t i = k + 1; i <= n; ++i) {
      for (int32_t j = k + 1; j <= n; ++j) {
        const float product = h(i, k) * h(k, j);
        h(i, j) = h(i, j) - product;
      }
      for (double* r : rhs) r[i - 1] = r[i - 1] - static_cast<double>(h(i, k)) * r[k - 1];
    }
  }
  for (int32_t s = 1; s <= n - 1; ++s) {
    const int32_t r = n - s;
    for (double* x : rhs)
      for (int32_t c = n; c >= r + 1; --c) x[r - 1] = x[r - 1] - static_cast<double>(h(r, c)) * x[c - 1];
  }
  return 0;
}

}  // namespace palvek_test
