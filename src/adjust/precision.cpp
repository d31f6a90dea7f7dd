/*
 * Turns the cofactor matrix Q, held packed in the caller's XMN after a solve, into precision
 * measures: deviations and correlations of a block of unknowns, the cofactor matrix or single
 * cofactor of linear functions, and partial redundancies. The readers of Q first ask solved_check,
 * so they run only on a solved adjustment, then check indices against NUSED. L2TREK uses no state.
 * Every failure is returned without changing the kernel.
 */
#include "adjust/precision.h"

#include <algorithm>
#include <cmath>

#include "adjust/kernel.h"
#include "adjust/packed.h"

namespace palvek::adjust {

namespace {

// Listed unknowns over which an outer sum may run: nus, but never beyond the row.
int32_t outer_count(int32_t nus, std::span<const int32_t> kkf) {
  return std::min(nus, static_cast<int32_t>(kkf.size()));
}

}  // namespace

int L2MIFE(int32_t k1, int32_t nk, std::span<const double> xmn, std::span<double> sup, std::span<double> rsp) {
  if (nk > 0) std::fill_n(sup.begin(), nk, 0.0);
  if (nk > 1) std::fill_n(rsp.begin(), strict_size(nk), kNoCorrelation);
  if (const int code = solved_check(kPrecisionNotSolved)) return code;
  // The block must lie inside the solved unknowns; nk = 0 passes for any k1 up to NUSED + 1.
  if (k1 < 1 || k1 + nk - 1 > kernel_state().NUSED) return kIndexOutside;
  const PackedView q(xmn);
  for (int32_t j = 1; j <= nk; ++j) {
    const double d = q(k1 + j - 1, k1 + j - 1);
    // A negative cofactor leaves the 0 written by the fill, so every pair with that unknown keeps
    // the marker.
    if (d >= 0.0) sup[j - 1] = std::sqrt(d);
    for (int32_t k = 1; k < j; ++k) {
      const double product = sup[j - 1] * sup[k - 1];
      if (product > 1.0e-60) rsp[strict_index(k, j)] = q(k1 + k - 1, k1 + j - 1) / product;
    }
  }
  return 0;
}

int L2GEWK(int32_t md, int32_t nf, int32_t nus, std::span<const int32_t> kkf, std::span<const double> fki,
           std::span<const double> xmn, std::span<double> qln) {
  std::fill_n(qln.begin(), packed_size(nf), 0.0);
  if (const int code = solved_check(kCofactorNotSolved)) return code;
  if (!within_solution(kkf)) return kIndexOutside;
  const int32_t nu = static_cast<int32_t>(kkf.size());
  const int32_t outer = outer_count(nus, kkf);
  if (outer < 1) return 0;
  const PackedView q(xmn);
  const PackedMatrix result(qln);
  // Element (i, k) sits column by column with leading dimension md; with md = 3, f(2, 2) is index
  // 4.
  auto f = [&](int32_t i, int32_t k) { return fki[static_cast<std::size_t>(k - 1) * md + (i - 1)]; };
  for (int32_t i = 1; i <= nf; ++i) {
    for (int32_t j = 1; j <= outer; ++j) {
      double s = 0.0;
      // s = (F Q)(i, j), summed over all NU listed unknowns.
      for (int32_t k = 1; k <= nu; ++k) s += f(i, k) * q(kkf[k - 1], kkf[j - 1]);
      // Adding f(m, j) s over the outer j builds (F Q F')(m, i); only m <= i is formed, the upper
      // triangle of the symmetric result.
      for (int32_t m = 1; m <= i; ++m) result(m, i) += f(m, j) * s;
    }
  }
  return 0;
}

void L2TREK(int32_t nb, std::span<const double> plv, std::span<const double> qlv, std::span<const double> qln,
            std::span<double> rii) {
  const PackedView p(plv), qv(qlv), qn(qln);
  for (int32_t i = 1; i <= nb; ++i) {
    double r = 0.0;
    // Uses p(i, j) where the product needs P(j, i); the two agree because the weight matrix is
    // symmetric.
    for (int32_t j = 1; j <= nb; ++j) r += (qv(i, j) - qn(i, j)) * p(i, j);
    rii[i - 1] = r;
  }
}

Cofactor L2GEWA(int32_t nus, std::span<const int32_t> kkf, std::span<const double> fki, std::span<const double> xmn) {
  Cofactor c;
  if ((c.ierr = solved_check(kCofactorNotSolved)) != 0) return c;
  if (!within_solution(kkf)) {
    c.ierr = kIndexOutside;
    return c;
  }
  const PackedView q(xmn);
  const int32_t nu = static_cast<int32_t>(kkf.size());
  for (int32_t i = 1; i <= outer_count(nus, kkf); ++i) {
    double s = 0.0;
    for (int32_t j = 1; j <= nu; ++j) s += fki[j - 1] * q(kkf[j - 1], kkf[i - 1]);
    // Accumulates qff = sum_i f_i sum_j f_j Q(kkf_j, kkf_i), the outer index stopping at nus.
    c.qff += fki[i - 1] * s;
  }
  return c;
}

}  // namespace palvek::adjust
