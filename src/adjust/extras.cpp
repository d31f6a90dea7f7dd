/*
 * Holds the kernel's extra routines over packed symmetric matrices. They are a second solver with
 * a diagonal pivot search, covariance and weight matrices built from standard deviations and
 * correlations, partial redundancies, a test statistic over a group of unknowns, and an appended
 * text listing. L2LIKE reads the shared kernel state through solved_check and within_solution, so
 * it gives a statistic only once that state reports a solution.
 */
#include "adjust/extras.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "adjust/packed.h"
#include "adjust/solve.h"

namespace palvek::adjust {

namespace {

// Scaling of the running pivot product of L2INVP.
constexpr double kProductHigh = 1.0e+40;
constexpr double kProductLow = 1.0e-19;
constexpr double kProductDown = 1.0e-20;
constexpr double kProductUp = 1.0e+20;

}  // namespace

Solution L2LOEP(std::span<double> xmn, std::span<const double> aua, std::span<double> aul, std::span<double> auh,
                std::span<int32_t> kuw) {
  // The solver gets an inverter that runs L2INVP at the order it asks for, with auh and kuw as
  // work arrays.
  return solve_accumulated(xmn, aua, aul, [&](int32_t order) { return L2INVP(order, xmn, auh, kuw); });
}

Inversion L2INVP(int32_t n, std::span<double> xmn, std::span<double> auh, std::span<int32_t> kuw) {
  if (n <= 0) return {0, 0};
  std::fill_n(kuw.begin(), n, 0);
  // Sweeping every pivot of -A leaves A^-1.
  for (double& v : xmn.first(packed_size(n))) v = -v;
  const PackedMatrix a(xmn);
  double det = 1.0;  // running product of the pivots, times 1e20 per scaling
  int scalings = 0;
  for (int32_t step = 1; step <= n; ++step) {
    int32_t c = 0;
    double best = 0.0;
    for (int32_t k = 1; k <= n; ++k) {
      // The strict comparison keeps the lower index on ties and never picks a zero diagonal, so c
      // stays 0 when every remaining pivot is zero.
      if (kuw[k - 1] == 0 && std::fabs(a(k, k)) > best) {
        best = std::fabs(a(k, k));
        c = k;
      }
    }
    if (c == 0) return {1, step};
    kuw[c - 1] = 1;
    const double b = a(c, c);
    // Column c is saved first because the update overwrites it while every other element still
    // needs its old values.
    for (int32_t l = 1; l <= n; ++l) auh[l - 1] = a(l, c);
    for (int32_t j = 1; j <= n; ++j) {
      if (j == c) continue;
      for (int32_t i = 1; i <= j; ++i) {
        if (i == c) continue;
        a(i, j) = a(i, j) + (-auh[i - 1] / b) * auh[j - 1];
      }
    }
    for (int32_t i = 1; i <= n; ++i)
      if (i != c) a(i, c) = -auh[i - 1] / b;
    a(c, c) = -1.0 / b;

    if (std::fabs(det) > kProductHigh) {
      det *= kProductDown;
      ++scalings;
    }
    det *= b;
    // The low test is repeated on the unscaled product, so only a product that is truly small is
    // refused. For example, 1e41 is scaled to 1e21, and a pivot of 1e-45 gives 1e-24; undoing the
    // scaling gives 1e-4, which passes with scalings back at 0.
    if (std::fabs(det) < kProductLow) {
      for (; scalings > 0; --scalings) det *= kProductUp;
      if (std::fabs(det) < kProductLow) return {1, step};
    }
  }
  return {0, 0};
}

void L2QMAT(int32_t n, std::span<const double> sim, std::span<const double> rrm, std::span<double> qlv,
            std::span<double> plv) {
  if (n < 1) return;
  const PackedMatrix q(qlv);
  q(1, 1) = sim[0] * sim[0];
  for (int32_t i = 2; i <= n; ++i) {
    // Upper element (j, i) is the covariance s_i s_j r_ji, and the diagonal holds the variances.
    for (int32_t j = 1; j < i; ++j) q(j, i) = sim[i - 1] * sim[j - 1] * rrm[strict_index(j, i)];
    q(i, i) = sim[i - 1] * sim[i - 1];
  }
  const std::size_t size = packed_size(n);
  std::copy_n(qlv.begin(), size, plv.begin());
  // The inversion works on the copy, so qlv keeps the covariances.
  if (L2INVS(n, plv).iret != 0) std::fill_n(plv.begin(), size, 0.0);
}

void L2TRKK(int32_t n, std::span<const double> plv, std::span<double> qlv, std::span<const double> qln,
            std::span<const double> qlk, std::span<double> rii, std::span<double> rik) {
  const std::size_t size = packed_size(n);
  for (std::size_t d = 0; d < size; ++d) qlv[d] = qlv[d] - qln[d];
  const PackedView p(plv), qv(qlv), qk(qlk);
  for (int32_t i = 1; i <= n; ++i) {
    double ri = 0.0, rk = 0.0;
    for (int32_t j = 1; j <= n; ++j) {
      // Because P is symmetric, row i of Q times row i of P gives (Q P)(i, i).
      ri += qv(i, j) * p(i, j);
      rk += qk(i, j) * p(i, j);
    }
    rii[i - 1] = ri;
    rik[i - 1] = rk;
  }
}

Statistic L2LIKE(std::span<const int32_t> kpi, std::span<const double> pat, std::span<const double> xmn, double sig) {
  Statistic r;
  // A negative KSTAT returns its stored code; any state other than solved gives
  // kCofactorNotSolved.
  if ((r.ierr = solved_check(kCofactorNotSolved)) != 0) return r;
  if (!within_solution(kpi)) {
    r.ierr = kIndexOutside;
    return r;
  }
  // An empty group leaves both tst and ierr at 0.
  if (kpi.empty()) return r;
  const PackedView q(xmn);
  double sum = 0.0;
  for (int32_t ki : kpi) {
    double inner = 0.0;
    // With kpi = {2}, pat[1] = 3, q(2, 2) = 0.5 and sig = 1, sum is 4.5 and tst is 4.5.
    for (int32_t kj : kpi) inner += pat[kj - 1] * q(kj, ki);
    sum += pat[ki - 1] * inner;
  }
  const double divisor = (sig * sig) * static_cast<double>(kpi.size());
  if (divisor == 0.0) {
    r.ierr = kZeroDivisor;
    return r;
  }
  r.tst = sum / divisor;
  return r;
}

namespace {

// One record of the listing, written as it is built; write failures are ignored.
class ListingLine {
 public:
  explicit ListingLine(std::FILE* f) : f_(f) {}
  void text(Text t) {
    for (std::ptrdiff_t i = 0; i < t.length; ++i) std::fputc(t.at(i), f_);
  }
  // A blank, then the value with 17 significant digits (std::to_chars ignores the locale).
  void number(double v) {
    char buf[40];
    buf[0] = ' ';
    // Seventeen significant digits are enough to read any double back unchanged.
    const auto res = std::to_chars(buf + 1, buf + sizeof buf, v, std::chars_format::general, 17);
    std::fwrite(buf, 1, static_cast<std::size_t>(res.ptr - buf), f_);
  }
  void end() { std::fputc('\n', f_); }

 private:
  std::FILE* f_;
};

}  // namespace

void L2WRIA(std::span<const double> ham, std::span<const double> aua, int32_t n, Text txt) {
  // Appends, or creates the file when it is missing.
  std::FILE* f = std::fopen(kListingFile, "a");
  if (f == nullptr) return;
  ListingLine line(f);
  line.text(txt);
  line.end();
  const PackedView h(ham);
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t k = 1; k <= i; ++k) line.number(h(k, i));
    line.end();
  }
  line.end();
  for (int32_t i = 1; i <= n; ++i) line.number(aua[i - 1]);
  line.end();
  std::fclose(f);
}

void L2VERS(MutableText vdat) {
  static constexpr char kVersion[] = "13.08.2013 12:00";
  // Only the 16 visible characters are copied; the terminating zero of kVersion is not.
  for (int i = 0; i < 16; ++i) vdat.put(i, kVersion[i]);
}

void L2FELM() {}

}  // namespace palvek::adjust
