// Trend fits: straight line, plane, polynomial and their evaluation.
#include <cstdint>
#include <vector>

#include "../support/trend_fits.h"
#include "conformance.h"
#include "palvek.h"

namespace {

// Sample points in Gauss-Krueger coordinates with values that do not lie on a plane.
struct Samples {
  // x, y and u grow together, one entry per index, so all three have n entries.
  std::vector<double> x, y, u;
  explicit Samples(int n) {
    for (int i = 0; i < n; ++i) {
      x.push_back(3490000.0 + 731.25 * i + 17.0 * (i % 3));
      y.push_back(5790000.0 + 512.5 * (i % 5) - 93.0 * i);
      // For i = 2, x = 3491496.5 and y = 5790839, so u = 42.125 + 0.002 - 0.0012 + 0.014965 =
      // 42.140765.
      u.push_back(42.125 + 0.001 * i - 0.0003 * (i % 4) * (i % 4) + 1e-5 * (x.back() - 3490000.0));
    }
  }
};

void print_fit(const conformance::Out& out, int k, const double* tc, const double* sd, double s0, int32_t ierr) {
  out.integer("ierr", ierr);
  for (int i = 0; i < k; ++i) {
    out.real("tc", tc[i]);
    out.real("sd", sd[i]);
  }
  out.real("s0", s0);
}

}  // namespace

CONFORMANCE_CASE(trend_line) {
  // Counts 0, 1 and 2 cover empty and tiny inputs. ierr starts at -1, so a call that leaves it
  // untouched shows as -1.
  for (int32_t n : {0, 1, 2, 3, 7, 12}) {
    const Samples s(n);
    double tc[2] = {0, 0}, sd[2] = {0, 0}, s0 = 0;
    int32_t ierr = -1;
    TRGLOE(&n, s.y.data(), s.u.data(), tc, sd, &s0, &ierr);
    print_fit(out, 2, tc, sd, s0, ierr);
    // TRGPUN is handed tc even after a refused fit, which is why tc starts at zero. The value 0.0
    // lies far outside the sampled northings.
    for (double y : {5780000.0, 5790123.5, 0.0}) {
      double v = 0;
      TRGPUN(&y, &v, tc);
      out.real("value", v);
    }
  }
}

CONFORMANCE_CASE(trend_plane) {
  for (int32_t n : {0, 2, 3, 4, 9, 15}) {
    const Samples s(n);
    double tc[3] = {0, 0, 0}, sd[3] = {0, 0, 0}, s0 = 0;
    int32_t ierr = -1;
    TRSLOE(&n, s.x.data(), s.y.data(), s.u.data(), tc, sd, &s0, &ierr);
    print_fit(out, 3, tc, sd, s0, ierr);
    for (double x : {3489000.5, 3495000.25}) {
      const double y = 5791000.75;
      double v = 0;
      TRSPUN(&x, &y, &v, tc);
      out.real("value", v);
    }
  }
  // Collinear points: refused.
  std::vector<double> x, y, u;
  for (int i = 0; i < 6; ++i) {
    x.push_back(3512345.678 + 17.31 * i);
    // y falls by 0.7 for every unit of x, so all six points lie on one line with step (17.31,
    // -12.117).
    y.push_back(5712345.678 - 0.7 * 17.31 * i);
    u.push_back(0.5 * i);
  }
  const int32_t n = 6;
  double tc[3] = {0, 0, 0}, sd[3] = {0, 0, 0}, s0 = 0;
  int32_t ierr = -1;
  TRSLOE(&n, x.data(), y.data(), u.data(), tc, sd, &s0, &ierr);
  print_fit(out, 3, tc, sd, s0, ierr);
}

CONFORMANCE_CASE(trend_polynomial) {
  std::vector<double> y, u;
  for (int i = 0; i < 14; ++i) {
    // y runs from -2 to 2.0625 in steps of 0.3125, and u adds 0, 0.01 or 0.02 to a cubic in y.
    y.push_back(-2.0 + 0.3125 * i);
    u.push_back(1.5 - 0.25 * y.back() + 0.0625 * y.back() * y.back() * y.back() + 0.01 * (i % 3));
  }
  for (int32_t m : {-1, 0, 1, 2, 4, 7, 10, 11, 15}) {
    const int32_t n = 14;
    double ugs[10] = {}, sgs[10] = {}, s0 = 0;
    int32_t ierr = -1;
    TRPLOE(&n, y.data(), u.data(), &m, ugs, sgs, &s0, &ierr);
    // Orders outside 1 to 10 print no coefficients, which keeps the reads inside the ten-element
    // ugs and sgs. So m = 11 and m = 15 print none.
    print_fit(out, m > 0 && m <= 10 ? m : 0, ugs, sgs, s0, ierr);
    for (double at : {-2.5, 0.0, 1.75, 3.0}) {
      double v = 0;
      // terms is capped at 10 for the same ten-element array, while m = -1 and m = 0 pass through
      // unchanged.
      const int32_t terms = m <= 10 ? m : 10;
      TRPPUN(&at, &v, &terms, ugs);
      out.real("value", v);
    }
  }
}

// Polynomials at northings and eastings far from 0 beside their spread, where the coefficients
// are expanded from the reduced fit in double-double: accepted and refused alike.
CONFORMANCE_CASE(trend_polynomial_far) {
  for (const auto& [first, last] : {std::pair{5.8e6, 5.805e6}, std::pair{5.8e6, 5.85e6}, std::pair{5e5, 5.2e5},
                                    std::pair{3.25e7, 3.252e7}}) {
    const palvek_test::trend_fits::Samples s = palvek_test::trend_fits::noisy_curve(100, first, last);
    for (int32_t m = 3; m <= 7; ++m) {
      const int32_t n = 100;
      double ugs[10] = {}, sgs[10] = {}, s0 = 0;
      int32_t ierr = -1;
      TRPLOE(&n, s.y.data(), s.u.data(), &m, ugs, sgs, &s0, &ierr);
      print_fit(out, m, ugs, sgs, s0, ierr);
      // Each fit is evaluated at the start of its range, at the middle and at 100 beyond the end.
      for (double at : {first, (first + last) / 2, last + 100}) {
        double v = 0;
        TRPPUN(&at, &v, &m, ugs);
        out.real("value", v);
      }
    }
  }
}
