#pragma once
// An independent least-squares reference for the trend fits: u fitted by the columns of a
// design matrix as given (no centring), by LAPACK's singular value decomposition (dgesvd) of
// the matrix with its columns scaled to unit length. The scaling leaves the solution as it is
// and makes the decomposition accurate to the condition of the scaled matrix. LAPACK is a
// test-only dependency of the 64-bit builds.
#ifdef PALVEK_TEST_LAPACK

#include <cmath>
#include <cstddef>
#include <vector>

extern "C" void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a, const int* lda,
                        double* s, double* u, const int* ldu, double* vt, const int* ldvt, double* work,
                        const int* lwork, int* info, std::size_t jobu_length, std::size_t jobvt_length);

namespace palvek_test {

struct LeastSquares {
  int info = -1;
  std::vector<double> coefficients;
  std::vector<double> cofactor_roots;  // sqrt(Q(k, k)), Q = (A'A)^-1
  std::vector<double> fitted;          // A x at the samples
  double s0 = 0;                       // sqrt(v'v / (N - M)), 0 without redundancy
  double condition = 0;                // of the matrix with unit columns
  double sample_norm = 0;              // ||u||
};

// columns[k][i]: basis function k at sample i.
inline LeastSquares least_squares(const std::vector<std::vector<double>>& columns, const std::vector<double>& u) {
  LeastSquares r;
  const int n = static_cast<int>(u.size()), m = static_cast<int>(columns.size());
  std::vector<double> a(static_cast<std::size_t>(n) * m), scale(m);
  for (int k = 0; k < m; ++k) {
    double s = 0;
    for (int i = 0; i < n; ++i) s += columns[k][i] * columns[k][i];
    scale[k] = std::sqrt(s);
    for (int i = 0; i < n; ++i) a[i + static_cast<std::size_t>(k) * n] = columns[k][i] / scale[k];
  }
  std::vector<double> sv(m), left(static_cast<std::size_t>(n) * m), vt(static_cast<std::size_t>(m) * m);
  const int lwork = 64 * (n + m);
  std::vector<double> work(lwork);
  dgesvd_("S", "A", &n, &m, a.data(), &n, sv.data(), left.data(), &n, vt.data(), &m, work.data(), &lwork, &r.info, 1,
          1);
  if (r.info != 0) return r;
  r.condition = sv[0] / sv[m - 1];
  // x = D^-1 V S^-1 U'u, Q(k, k) = sum_j (V(k, j) / s_j)^2 / d_k^2, A x = U U'u.
  std::vector<double> utu(m);
  for (int j = 0; j < m; ++j) {
    double s = 0;
    for (int i = 0; i < n; ++i) s += left[i + static_cast<std::size_t>(j) * n] * u[i];
    utu[j] = s;
  }
  r.coefficients.assign(m, 0.0);
  r.cofactor_roots.assign(m, 0.0);
  for (int k = 0; k < m; ++k) {
    double x = 0, q = 0;
    for (int j = 0; j < m; ++j) {
      const double v = vt[j + static_cast<std::size_t>(k) * m];  // V(k, j) = VT(j, k)
      x += v * utu[j] / sv[j];
      q += (v / sv[j]) * (v / sv[j]);
    }
    r.coefficients[k] = x / scale[k];
    r.cofactor_roots[k] = std::sqrt(q) / scale[k];
  }
  r.fitted.assign(n, 0.0);
  double vtv = 0, utu2 = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) r.fitted[i] += left[i + static_cast<std::size_t>(j) * n] * utu[j];
    vtv += (u[i] - r.fitted[i]) * (u[i] - r.fitted[i]);
    utu2 += u[i] * u[i];
  }
  r.s0 = n > m ? std::sqrt(vtv / (n - m)) : 0.0;
  r.sample_norm = std::sqrt(utu2);
  return r;
}

}  // namespace palvek_test

#endif  // PALVEK_TEST_LAPACK
