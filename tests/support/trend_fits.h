#pragma once
// The table of trend fits the reference tests hold to an independent least-squares solve:
// polynomials, planes and lines whose abscissae (and nearly collinear points) lie far from the
// origin, exact and with noise, and how to run and evaluate each through the exported routines.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "palvek.h"

#ifdef PALVEK_TEST_QUADMATH
#include <quadmath.h>
#endif

namespace palvek_test::trend_fits {

enum class Family { kLine, kPlane, kPolynomial };

struct Case {
  std::string name;
  Family family;
  std::vector<double> x, y, u;
  int32_t m = 0;          // coefficients
  bool exact = false;     // u lies exactly on the fitted function
  bool accept = false;    // the fit must not be refused
};

struct Result {
  int32_t ierr = -1;
  std::vector<double> tc, sd;
  double s0 = 0;
};

inline Case named(const std::string& name, Family family) {
  Case c;
  c.name = name;
  c.family = family;
  return c;
}

inline Result run(const Case& c) {
  const int32_t n = static_cast<int32_t>(c.u.size());
  Result r;
  r.tc.assign(10, 0.0);
  r.sd.assign(10, 0.0);
  int32_t m = c.m;
  switch (c.family) {
    case Family::kLine: TRGLOE(&n, c.y.data(), c.u.data(), r.tc.data(), r.sd.data(), &r.s0, &r.ierr); break;
    case Family::kPlane: TRSLOE(&n, c.x.data(), c.y.data(), c.u.data(), r.tc.data(), r.sd.data(), &r.s0, &r.ierr); break;
    case Family::kPolynomial: TRPLOE(&n, c.y.data(), c.u.data(), &m, r.tc.data(), r.sd.data(), &r.s0, &r.ierr); break;
  }
  return r;
}

// The fitted function at sample i, through the exported evaluation routines.
inline double value(const Case& c, const Result& r, std::size_t i) {
  double v = 0;
  double x = c.x.empty() ? 0.0 : c.x[i], y = c.y[i];
  int32_t m = c.m;
  switch (c.family) {
    case Family::kLine: TRGPUN(&y, &v, r.tc.data()); break;
    case Family::kPlane: TRSPUN(&x, &y, &v, r.tc.data()); break;
    case Family::kPolynomial: TRPPUN(&y, &v, &m, r.tc.data()); break;
  }
  return v;
}

// The design matrix as posed: 1, y (line); 1, x, y (plane); 1, y, ..., y^(M-1) (polynomial).
inline std::vector<std::vector<double>> columns(const Case& c) {
  std::vector<std::vector<double>> a;
  const std::size_t n = c.u.size();
  a.emplace_back(n, 1.0);
  if (c.family == Family::kPlane) a.push_back(c.x);
  if (c.family != Family::kPolynomial) {
    a.push_back(c.y);
    return a;
  }
  for (int32_t k = 1; k < c.m; ++k) {
    std::vector<double> p(n);
    for (std::size_t i = 0; i < n; ++i) p[i] = a.back()[i] * c.y[i];
    a.push_back(p);
  }
  return a;
}

// Noise of about a millimetre, the same pattern in every case.
inline double noise(std::size_t i) {
  static const double pattern[] = {1, -1, -1, 1, 0.5, -1, 1, -0.5, -1, 1, -1, 0.5};
  return 0.001 * pattern[i % 12];
}

inline std::vector<Case> cases() {
  std::vector<Case> out;
  // Ten samples at y = 100..109 of u = 2 + 0.5 y, exact and with noise.
  for (bool noisy : {false, true}) {
    for (int32_t m : {4, 5}) {
      Case c = named(std::string(noisy ? "noisy" : "exact") + " line at 100..109, M " + std::to_string(m),
                     Family::kPolynomial);
      for (int i = 0; i < 10; ++i) {
        c.y.push_back(100 + i);
        c.u.push_back(2 + 0.5 * (100 + i) + (noisy ? noise(i) : 0.0));
      }
      c.m = m;
      c.exact = !noisy;
      c.accept = true;
      out.push_back(c);
    }
  }
  // Five points one millimetre off a line 3 km long.
  out.push_back({"plane, one point 1 mm off the line", Family::kPlane, {0, 1000, 2000, 3000, 1500},
                 {0, 500, 1000.001, 1500, 750}, {1, 2, 3, 4.1, 2.45}, 3, false, true});

  // Polynomials of 2 to 10 coefficients on twelve abscissae at offsets 0 to 1e6 spread over 1
  // to 1000: a straight line exactly, and a curve with noise.
  for (double offset : {0.0, 100.0, 1e4, 1e6}) {
    for (double spread : {1.0, 10.0, 100.0, 1000.0}) {
      for (int32_t m = 2; m <= 10; ++m) {
        for (bool noisy : {false, true}) {
          Case c = named("polynomial M " + std::to_string(m) + " at " + std::to_string(offset) + " over " +
                             std::to_string(spread) + (noisy ? ", curve with noise" : ", exact line"),
                         Family::kPolynomial);
          for (int i = 0; i < 12; ++i) {
            const double t = spread * i / 11;
            c.y.push_back(offset + t);
            c.u.push_back(noisy ? 2 + 0.5 * t / spread + 0.3 * (t / spread) * (t / spread) + noise(i)
                                : 2 + 0.5 * (offset + t));
          }
          c.m = m;
          c.exact = !noisy;
          c.accept = offset == 0;
          out.push_back(c);
        }
      }
    }
  }

  // Planes over nine points along a 1 km line, the middle one 1 mm, 1 cm or 1 m off it, in
  // local and in projected coordinates.
  const double ce = std::cos(0.6), sn = std::sin(0.6);
  for (const auto& [e0, n0] : {std::pair{0.0, 0.0}, std::pair{3.5e6, 5.8e6}, std::pair{3.25e7, 5.8e6}}) {
    for (double off : {0.001, 0.01, 1.0}) {
      for (bool noisy : {false, true}) {
        Case c = named("plane at " + std::to_string(e0) + ", " + std::to_string(n0) + ", middle point " +
                           std::to_string(off) + " m off the line" + (noisy ? ", with noise" : ", exact"),
                       Family::kPlane);
        for (int i = 0; i < 9; ++i) {
          const double s = 125.0 * i, d = i == 4 ? off : 0.0;
          const double e = s * ce - d * sn, nn = s * sn + d * ce;
          c.x.push_back(e0 + e);
          c.y.push_back(n0 + nn);
          c.u.push_back(40 + 1e-3 * e - 2e-3 * nn + (noisy ? noise(i) : 0.0));
        }
        c.m = 3;
        c.exact = !noisy;
        c.accept = off >= 0.01;
        out.push_back(c);
      }
    }
  }

  // Straight lines over seven abscissae 1 cm to 1 km wide, at offsets up to a full easting.
  for (double offset : {0.0, 1e4, 1e6, 3.25e7}) {
    for (double spread : {0.01, 1.0, 1000.0}) {
      for (bool noisy : {false, true}) {
        Case c = named("line at " + std::to_string(offset) + " over " + std::to_string(spread) +
                           (noisy ? ", with noise" : ", exact"),
                       Family::kLine);
        for (int i = 0; i < 7; ++i) {
          const double t = spread * i / 6;
          c.y.push_back(offset + t);
          c.u.push_back(3 - 0.25 * t / spread + (noisy ? noise(i) : 0.0));
        }
        c.m = 2;
        c.exact = !noisy;
        c.accept = true;
        out.push_back(c);
      }
    }
  }
  return out;
}

// n samples evenly spread over [first, last] (first and last included) of a gentle curve,
// 40 + 0.5 s - 0.3 s^2 with s = (y - first)/(last - first) running from 0 to 1, plus noise of
// up to 1 cm, uniform and pseudo-random: a 64-bit linear congruential sequence (Knuth's MMIX
// multiplier and increment) from a seed, 12345 unless another is given, its top 53 bits as a
// fraction of 1.
struct Samples {
  std::vector<double> y, u;
};
constexpr uint64_t kNoiseMultiplier = 6364136223846793005ull, kNoiseIncrement = 1442695040888963407ull;
constexpr uint64_t kNoiseSeed = 12345;
inline Samples noisy_curve(int n, double first, double last, uint64_t seed = kNoiseSeed) {
  Samples s;
  uint64_t state = seed;
  for (int i = 0; i < n; ++i) {
    state = state * kNoiseMultiplier + kNoiseIncrement;
    const double r = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    const double y = first + (last - first) * i / (n - 1), t = (y - first) / (last - first);
    s.y.push_back(y);
    s.u.push_back(40 + 0.5 * t - 0.3 * t * t + 0.01 * (2 * r - 1));
  }
  return s;
}

// How far the values of a polynomial's coefficients at the samples may lie from the fit:
// share of the samples' range of values u, at least units of roundoff (2^-53) of the largest
// |u|.
inline double carried_bound(const std::vector<double>& u, double share, double units) {
  const auto [lo, hi] = std::minmax_element(u.begin(), u.end());
  return std::max(share * (*hi - *lo), units * std::ldexp(1.0, -53) * std::max(std::fabs(*lo), std::fabs(*hi)));
}

#ifdef PALVEK_TEST_QUADMATH
// The polynomial fit solved independently in binary128 (about 34 digits), on abscissae reduced
// to the middle of their range and scaled by its half-width: its normal equations there have a
// condition small enough for the layouts of the tests (at most 10 coefficients, well spread
// samples) to keep over 25 digits.
using Quad = __float128;

// The least-squares polynomial of m coefficients in binary128: its values at the samples, S0,
// and the cofactor roots sqrt(Q(k, k)) of the coefficients of the powers of y.
struct Reference {
  std::vector<Quad> fitted, raw;  // values at the samples; coefficients of the powers of y
  std::vector<double> cofactor_roots;
  double s0 = 0;
};

inline Reference reference(const std::vector<double>& y, const std::vector<double>& u, int m) {
  const std::size_t n = y.size(), k = static_cast<std::size_t>(m);
  const auto [lo, hi] = std::minmax_element(y.begin(), y.end());
  const Quad c = (static_cast<Quad>(*lo) + *hi) / 2, h = (static_cast<Quad>(*hi) - *lo) / 2;
  std::vector<std::vector<Quad>> a(n, std::vector<Quad>(k));
  for (std::size_t i = 0; i < n; ++i) {
    const Quad t = (y[i] - c) / h;
    Quad p = 1;
    for (std::size_t j = 0; j < k; ++j, p *= t) a[i][j] = p;
  }
  // Normal equations [N | A'u | I], reduced by Gauss-Jordan: b and N^-1 (the cofactors of b).
  std::vector<std::vector<Quad>> g(k, std::vector<Quad>(2 * k + 1, 0));
  for (std::size_t r = 0; r < k; ++r) {
    for (std::size_t s = 0; s < k; ++s)
      for (std::size_t i = 0; i < n; ++i) g[r][s] += a[i][r] * a[i][s];
    for (std::size_t i = 0; i < n; ++i) g[r][k] += a[i][r] * u[i];
    g[r][k + 1 + r] = 1;
  }
  for (std::size_t p = 0; p < k; ++p) {
    const Quad pivot = g[p][p];
    for (Quad& e : g[p]) e /= pivot;
    for (std::size_t r = 0; r < k; ++r) {
      if (r == p) continue;
      const Quad f = g[r][p];
      for (std::size_t s = 0; s < 2 * k + 1; ++s) g[r][s] -= f * g[p][s];
    }
  }
  Reference ref;
  Quad vv = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Quad v = 0;
    for (std::size_t j = 0; j < k; ++j) v += a[i][j] * g[j][k];
    ref.fitted.push_back(v);
    vv += (u[i] - v) * (u[i] - v);
  }
  ref.s0 = n > k ? static_cast<double>(sqrtq(vv / (n - k))) : 0.0;
  // T: t^j = ((y - c)/h)^j = sum_l C(j, l) (-c)^(j - l) y^l / h^j; raw = T b, Q = T N^-1 T'.
  std::vector<std::vector<Quad>> t(k, std::vector<Quad>(k, 0));
  t[0][0] = 1;
  for (std::size_t j = 1; j < k; ++j)
    for (std::size_t l = 0; l <= j; ++l) t[l][j] = ((l > 0 ? t[l - 1][j - 1] : 0) - c * t[l][j - 1]) / h;
  for (std::size_t l = 0; l < k; ++l) {
    Quad coefficient = 0, q = 0;
    for (std::size_t j = 0; j < k; ++j) {
      coefficient += t[l][j] * g[j][k];
      for (std::size_t s = 0; s < k; ++s) q += t[l][j] * g[j][k + 1 + s] * t[l][s];
    }
    ref.raw.push_back(coefficient);
    ref.cofactor_roots.push_back(static_cast<double>(sqrtq(q)));
  }
  return ref;
}

inline double evaluate(double y, int32_t m, const double* ugs) {
  double v = 0;
  TRPPUN(&y, &v, &m, ugs);
  return v;
}

// Largest difference at the samples between coefficients evaluated by TRPPUN and the
// reference fit.
inline double largest_difference(const std::vector<double>& y, int32_t m, const double* ugs, const Reference& ref) {
  double d = 0;
  for (std::size_t i = 0; i < y.size(); ++i)
    d = std::max(d, static_cast<double>(fabsq(evaluate(y[i], m, ugs) - ref.fitted[i])));
  return d;
}
#endif  // PALVEK_TEST_QUADMATH

}  // namespace palvek_test::trend_fits
