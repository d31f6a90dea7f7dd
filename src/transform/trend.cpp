#include "transform/trend.h"

#include <algorithm>
#include <cmath>

#include "adjust/kernel.h"
#include "adjust/packed.h"
#include "adjust/precision.h"

namespace palvek::trend {

namespace {

// Kernel storage of the largest fit, the polynomial: 10 unknowns, 55 packed elements.
constexpr int32_t kMaxUnknowns = kMaxPolynomialTerms;
constexpr int32_t kMaxPacked = 55;

// Fits m coefficients to n sample points: starts the kernel for lxmn packed elements and nunk
// unknowns, adds row(i) for every point with weight 1, solves, and scales the constant term
// back when it is carried in units of 1e6. Without points nothing is solved and the result
// holds zeros.
template <int K, class RowOf>
TrendFit<K> fit(int32_t n, int32_t lxmn, int32_t nunk, int32_t m, bool scaled_constant, RowOf row) {
  std::array<double, kMaxPacked> xmn{};
  std::array<double, kMaxUnknowns> aua{}, aul{};
  adjust::L2INIT(lxmn, nunk, xmn, aua);
  for (int32_t i = 0; i < n; ++i) {
    const TrendRow r = row(i);
    adjust::L2NORA(std::span(r.kkf).first(r.nu), std::span(r.fki).first(r.nu), 1.0, r.w, xmn, aua);
  }
  const adjust::Solution s = adjust::L2LOES(xmn, aua, aul);
  TrendFit<K> f;
  if (s.ierr != 0) {
    f.ierr = kKernelFailed;
    return f;
  }
  // An exact fit may leave v'Pv a rounding error below 0.
  f.s0 = n > m ? std::sqrt(std::max(s.vtpv, 0.0) / static_cast<double>(n - m)) : 0.0;
  std::array<double, kMaxUnknowns> sigma{};
  std::array<double, adjust::strict_size(kMaxUnknowns)> correlations{};
  adjust::L2MIFE(1, m, xmn, sigma, correlations);
  for (int32_t k = 0; k < m; ++k) {
    f.tc[k] = aul[k];
    f.sd[k] = sigma[k] * f.s0;
  }
  if (scaled_constant) {
    f.tc[0] = aul[0] * kConstantUnit;
    f.sd[0] = sigma[0] * kConstantUnit * f.s0;
  }
  return f;
}

int32_t count(std::span<const double> u) { return static_cast<int32_t>(u.size()); }

}  // namespace

TrendRow TRGFGK(double y, double u) {
  TrendRow r;
  r.w = -u;
  r.nu = 2;
  r.kkf = {1, 2};
  r.fki = {kConstantUnit, y};
  return r;
}

TrendRow TRSFGK(double x, double y, double u) {
  TrendRow r;
  r.w = -u;
  r.nu = 3;
  r.kkf = {1, 2, 3};
  r.fki = {kConstantUnit, x, y};
  return r;
}

TrendRow TRKFGK(double x, double y, double z, double u) {
  TrendRow r;
  r.w = -u;
  r.nu = 4;
  r.kkf = {1, 2, 3, 4};
  r.fki = {kConstantUnit, x, y, z};
  return r;
}

TrendRow TRPFGK(double y, double u, int32_t m) {
  TrendRow r;
  r.w = -u;
  r.nu = std::clamp(m, 0, kMaxPolynomialTerms);
  double power = 1.0;
  for (int32_t k = 0; k < r.nu; ++k) {
    r.kkf[k] = k + 1;
    r.fki[k] = power;
    power *= y;
  }
  return r;
}

LineFit TRGLOE(std::span<const double> y, std::span<const double> u) {
  return fit<2>(count(u), 3, 2, 2, true, [&](int32_t i) { return TRGFGK(y[i], u[i]); });
}

PlaneFit TRSLOE(std::span<const double> x, std::span<const double> y, std::span<const double> u) {
  return fit<3>(count(u), 6, 3, 3, true, [&](int32_t i) { return TRSFGK(x[i], y[i], u[i]); });
}

LinearFit TRKLOE(std::span<const double> x, std::span<const double> y, std::span<const double> z,
                 std::span<const double> u) {
  return fit<4>(count(u), 10, 4, 4, true, [&](int32_t i) { return TRKFGK(x[i], y[i], z[i], u[i]); });
}

PolynomialFit TRPLOE(std::span<const double> y, std::span<const double> u, int32_t m) {
  if (m > kMaxPolynomialTerms || m > count(u)) {
    PolynomialFit f;
    f.ierr = kTooManyCoefficients;
    return f;
  }
  // The kernel is started for ten unknowns whatever m is.
  return fit<kMaxPolynomialTerms>(count(u), kMaxPacked, kMaxUnknowns, m, false,
                                  [&](int32_t i) { return TRPFGK(y[i], u[i], m); });
}

double TRGPUN(double y, std::span<const double> tc) { return tc[0] + tc[1] * y; }

double TRSPUN(double x, double y, std::span<const double> tc) { return tc[0] + tc[1] * x + tc[2] * y; }

double TRKPUN(double x, double y, double z, std::span<const double> tc) {
  return tc[0] + tc[1] * x + tc[2] * y + tc[3] * z;
}

double TRPPUN(double y, int32_t m, std::span<const double> ugs) {
  double value = 0.0, power = 1.0;
  for (int32_t k = 0; k < m; ++k) {
    value = value + ugs[k] * power;
    power *= y;
  }
  return value;
}

}  // namespace palvek::trend
