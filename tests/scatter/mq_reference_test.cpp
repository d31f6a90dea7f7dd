// The multiquadric surface against an independent double-precision computation of the same
// scheme: the least-squares plane by LAPACK's QR solver (dgels) on centred coordinates, the
// residuals, the matrix of unrounded distances solved by LAPACK's LU solver (dgesv), the
// distance sum plus the plane. LAPACK is a test-only dependency of the 64-bit builds.
#include <gtest/gtest.h>

#ifdef PALVEK_TEST_LAPACK

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "palvek.h"

extern "C" {
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b, const int* ldb, int* info);
void dgels_(const char* trans, const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b,
            const int* ldb, double* work, const int* lwork, int* info, std::size_t trans_length);
}

namespace {

struct ReferenceSurface {
  std::vector<double> y, x, c;  // support points and distance coefficients
  double y0 = 0, x0 = 0;         // centre of the plane's coordinates
  double a0 = 0, a1 = 0, a2 = 0;  // plane a0 + a1 (y - y0) + a2 (x - x0)

  ReferenceSurface(const std::vector<double>& ys, const std::vector<double>& xs, const std::vector<double>& u)
      : y(ys), x(xs) {
    const int n = static_cast<int>(y.size());
    for (int i = 0; i < n; ++i) {
      y0 += y[i] / n;
      x0 += x[i] / n;
    }
    std::vector<double> a(3 * n), b = u;
    for (int i = 0; i < n; ++i) {
      a[i] = 1.0;
      a[i + n] = y[i] - y0;
      a[i + 2 * n] = x[i] - x0;
    }
    const int three = 3, one = 1, lwork = 64 * n;
    std::vector<double> work(lwork);
    int info = -1;
    dgels_("N", &n, &three, &one, a.data(), &n, b.data(), &n, work.data(), &lwork, &info, 1);
    EXPECT_EQ(info, 0);
    a0 = b[0];
    a1 = b[1];
    a2 = b[2];

    std::vector<double> d(static_cast<std::size_t>(n) * n);
    c.resize(n);
    for (int i = 0; i < n; ++i) {
      c[i] = u[i] - plane(y[i], x[i]);
      for (int j = 0; j < n; ++j) d[i + static_cast<std::size_t>(j) * n] = std::hypot(y[i] - y[j], x[i] - x[j]);
    }
    std::vector<int> ipiv(n);
    dgesv_(&n, &one, d.data(), &n, ipiv.data(), c.data(), &n, &info);
    EXPECT_EQ(info, 0);
  }
  double plane(double py, double px) const { return a0 + a1 * (py - y0) + a2 * (px - x0); }
  double at(double py, double px) const {
    double s = 0;
    for (std::size_t i = 0; i < y.size(); ++i) s += c[i] * std::hypot(y[i] - py, x[i] - px);
    return s + plane(py, px);
  }
};

}  // namespace

// A few hundred points spread over a 10 km square with residuals of a few centimetres: the
// surface returns every support value within 1e-6 m and agrees with the double-precision
// scheme within 1e-6 m between the points.
TEST(MultiquadricReference, AgreesWithDoublePrecisionSolve) {
  const int32_t n = 300;
  std::mt19937 gen(77);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> y(n), x(n), u(n);
  for (int32_t i = 0; i < n; ++i) {
    const double e = 10000.0 * unit(gen), nn = 10000.0 * unit(gen);
    y[i] = 3500000.0 + e;
    x[i] = 5800000.0 + nn;
    u[i] = 0.05 + 3e-6 * e - 1e-6 * nn + 0.03 * std::sin(e / 1300.0) * std::cos(nn / 1900.0) + 0.005 * unit(gen);
  }
  std::vector<double> usk(n + 3);
  std::vector<float> hmx(static_cast<std::size_t>(n) * n);
  int32_t ierr = -1;
  MQ2IN1(&n, y.data(), x.data(), u.data(), usk.data(), hmx.data(), &ierr);
  ASSERT_EQ(ierr, 0);
  const ReferenceSurface ref(y, x, u);

  auto surface = [&](double py, double px) {
    double v = 0;
    MQ2PU1(&n, y.data(), x.data(), usk.data(), &py, &px, &v);
    return v;
  };
  for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(surface(y[i], x[i]), u[i], 1e-6) << "support point " << i;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const double py = 0.5 * (y[i] + y[i + 1]), px = 0.5 * (x[i] + x[i + 1]);
    EXPECT_NEAR(surface(py, px), ref.at(py, px), 1e-6) << "between points " << i << " and " << i + 1;
  }
}

#endif  // PALVEK_TEST_LAPACK
