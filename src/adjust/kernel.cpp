#include "adjust/kernel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "adjust/packed.h"
#include "adjust/solve.h"

namespace palvek::adjust {

namespace detail {
KernelState L2STAT;
}

namespace {

KernelState& st() { return detail::L2STAT; }

int fail(int code) {
  st().KSTAT = -code;
  return code;
}

// Largest n with n(n + 1)/2 <= lxmn (lxmn >= 0).
int32_t fitting_order(int32_t lxmn) {
  const double root = std::floor(std::sqrt(8.0 * static_cast<double>(lxmn) + 1.0));
  return (static_cast<int32_t>(root) - 1) / 2;
}

// Checks the unknown indices of an observation row against 1..NUMAX and raises NUSED.
bool indices_admissible(std::span<const int32_t> kkf) {
  bool ok = true;
  for (int32_t k : kkf) {
    if (k < 1 || k > st().NUMAX)
      ok = false;
    else
      st().NUSED = std::max(st().NUSED, k);
  }
  return ok;
}

// State check shared by L2NORA and L2NORK: 0 when observations are accepted.
int observation_state() {
  const int32_t s = st().KSTAT;
  if (s < 0) return -s;
  if (s != kInitialised && s != kObserved) return fail(kObservationOutOfOrder);
  return 0;
}

}  // namespace

int L2INIT(int32_t lxmn, int32_t nunk, std::span<double> xmn, std::span<double> aua) {
  KernelState& s = st();
  ++s.stamp;
  if (nunk < 0) return fail(kNegativeUnknowns);
  if (lxmn < 0) return fail(kNegativeStorage);
  const int32_t nfit = fitting_order(lxmn);
  const int ierr = nfit >= nunk ? 0 : kUnknownsReduced;
  const int32_t numax = std::min(nunk, nfit);
  std::fill_n(aua.begin(), numax, 0.0);
  std::fill_n(xmn.begin(), lxmn, 0.0);
  s.NFIT = nfit;
  s.NUMAX = numax;
  s.NUSED = 0;
  s.NRES = 0;
  s.NBTOT = 0;
  s.KRMIN = -99;
  s.PLL = 0.0;
  s.KSTAT = kInitialised;
  return ierr;
}

int L2NORA(std::span<const int32_t> kkf, std::span<const double> fki, double p, double l,
           std::span<double> xmn, std::span<double> aua) {
  if (const int code = observation_state()) return code;
  if (!indices_admissible(kkf)) return fail(kIndexOutside);
  const PackedMatrix n(xmn);
  for (std::size_t k = 0; k < kkf.size(); ++k) {
    const double w = fki[k] * p;
    for (std::size_t j = 0; j <= k; ++j) n(kkf[k], kkf[j]) += fki[j] * w;
    aua[kkf[k] - 1] -= l * w;
  }
  st().PLL += (l * l) * p;
  st().NBTOT += 1;
  st().KSTAT = kObserved;
  return 0;
}

void add_group(int32_t md, int32_t nb, std::span<const int32_t> kkf, std::span<const double> fki,
               std::span<const double> plv, std::span<const double> aiv, std::span<double> xmn,
               std::span<double> aua, double& pll) {
  const PackedMatrix n(xmn);
  const PackedView weight(plv);
  const int32_t nu = static_cast<int32_t>(kkf.size());
  // Coefficient of observation i (1..nb) on listed unknown j (1..nu).
  auto f = [&](int32_t i, int32_t j) { return fki[static_cast<std::size_t>(j - 1) * md + (i - 1)]; };
  for (int32_t i = 1; i <= nb; ++i) {
    for (int32_t j = 1; j <= nu; ++j) {
      double s = 0.0;
      for (int32_t m = 1; m <= nb; ++m) s += f(m, j) * weight(i, m);
      for (int32_t l = 1; l <= j; ++l) n(kkf[l - 1], kkf[j - 1]) += f(i, l) * s;
      aua[kkf[j - 1] - 1] -= aiv[i - 1] * s;
    }
    double t = 0.0;
    for (int32_t m = 1; m <= nb; ++m) t += aiv[i - 1] * aiv[m - 1] * weight(i, m);
    pll += t;
  }
}

int L2NORK(int32_t md, int32_t nb, std::span<const int32_t> kkf, std::span<const double> fki,
           std::span<const double> plv, std::span<const double> aiv, std::span<double> xmn,
           std::span<double> aua) {
  if (const int code = observation_state()) return code;
  if (!indices_admissible(kkf)) return fail(kIndexOutside);
  add_group(md, nb, kkf, fki, plv, aiv, xmn, aua, st().PLL);
  st().NBTOT += nb;
  st().KSTAT = kObserved;
  return 0;
}

int L2REST(std::span<const int32_t> kkf, std::span<const double> fki, std::span<double> xmn) {
  KernelState& s = st();
  if (s.KSTAT < 0) return -s.KSTAT;
  if (s.KSTAT != kObserved && s.KSTAT != kRestricted) return fail(kRestrictionOutOfOrder);
  if (kkf.empty()) return kIndexOutside;  // not stored: the adjustment goes on
  if (s.NUSED + s.NRES + 1 > s.NFIT) return fail(kNoRoomForRestriction);
  bool ok = true;
  for (int32_t k : kkf) {
    if (k < 1 || k > s.NUSED)
      ok = false;
    else if (s.KRMIN == -99 || s.KRMIN > k)
      s.KRMIN = k;
  }
  if (!ok) return fail(kIndexOutside);
  const PackedMatrix n(xmn);
  const int32_t c = s.NUSED + s.NRES + 1;
  for (std::size_t i = 0; i < kkf.size(); ++i) n(kkf[i], c) = fki[i];
  s.NRES += 1;
  s.KSTAT = kRestricted;
  return 0;
}

Solution L2LOES(std::span<double> xmn, std::span<const double> aua, std::span<double> aul) {
  // The restriction rows go in front of the last NRES unknowns for the inversion (NRES <
  // NUSED here, so the reordering happens) and back afterwards.
  return solve_accumulated(xmn, aua, aul, [&](int32_t order) {
    L2TAUR(1, xmn);
    const Inversion inv = L2INVS(order, xmn);
    if (inv.iret == 0) L2TAUR(2, xmn);
    return inv;
  });
}

int solved_check(int not_solved) {
  const int32_t s = st().KSTAT;
  if (s < 0) return -s;
  return s == kSolved ? 0 : not_solved;
}

bool within_solution(std::span<const int32_t> kkf) {
  return std::all_of(kkf.begin(), kkf.end(), [](int32_t k) { return k >= 1 && k <= st().NUSED; });
}

double L2MXVS(int32_t n, std::span<const double> xmn, std::span<const double> aua, std::span<double> aul) {
  const PackedView q(xmn);
  double skp = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    double sum = 0.0;
    for (int32_t k = 1; k <= n; ++k) sum += q(i, k) * aua[k - 1];
    aul[i - 1] = sum;
  }
  for (int32_t i = 1; i <= n; ++i) skp += aul[i - 1] * aua[i - 1];
  return skp;
}

Inversion L2INVS(int32_t n, std::span<double> xmn) {
  const PackedMatrix a(xmn);
  // The diagonal as passed, the scale of each pivot's test. A zero diagonal element (the row
  // of a restriction) gives no scale: its pivot is built from the elimination alone, and it
  // is tested against the limit itself, so that a restriction that depends on earlier ones
  // and leaves only rounding noise as pivot is refused.
  std::array<double, kPivotReferenceOrders> reference{};
  for (int32_t k = 1; k <= std::min(n, kPivotReferenceOrders); ++k) reference[k - 1] = std::fabs(a(k, k));
  for (int32_t k = 1; k <= n; ++k) {
    const double b = a(k, k);
    const double scale = k <= kPivotReferenceOrders && reference[k - 1] != 0.0 ? reference[k - 1] : 1.0;
    if (std::fabs(b) <= kRelativePivotLimit * scale) return {1, k};
    // Every element off row and column k, from the values before this step: a(i, j) gains
    // a(i, k) a(j, k)/b within the block already inverted (j < k) and loses it elsewhere.
    for (int32_t j = 1; j <= n; ++j) {
      if (j == k) continue;
      for (int32_t i = 1; i <= j; ++i) {
        if (i == k) continue;
        const double t = a(i, k) * a(j, k) / b;
        a(i, j) = j < k ? a(i, j) + t : a(i, j) - t;
      }
    }
    for (int32_t i = 1; i < k; ++i) a(i, k) = -a(i, k) / b;
    for (int32_t j = k + 1; j <= n; ++j) a(k, j) = a(k, j) / b;
    a(k, k) = 1.0 / b;
  }
  return {0, 0};
}

int L2TAUR(int mode, std::span<double> xmn) {
  const int32_t n = st().NUSED, r = st().NRES;
  if (r >= n) return 1;
  if (r == 0) return 0;
  const bool exchange = st().KRMIN > n - r;
  if (mode == 1) {
    if (exchange) L2TAU1(n + r, n - r, n, xmn);
    L2TAU2(n + r, r, xmn);
  } else {
    L2TAU2(n + r, r, xmn);
    if (exchange) L2TAU1(n + r, n - r, n, xmn);
  }
  return 0;
}

int L2TAU1(int32_t n, int32_t ia, int32_t ib, std::span<double> xmn) {
  if (ia < 1 || ia > n || ib < 1 || ib > n) return 1;
  if (ia == ib) return 0;
  const int32_t a = std::min(ia, ib), b = std::max(ia, ib);
  const PackedMatrix m(xmn);
  for (int32_t k = 1; k < a; ++k) std::swap(m(k, a), m(k, b));
  for (int32_t k = a + 1; k < b; ++k) std::swap(m(a, k), m(k, b));
  std::swap(m(a, a), m(b, b));
  for (int32_t k = b + 1; k <= n; ++k) std::swap(m(a, k), m(b, k));
  return 0;
}

int L2TAU2(int32_t n, int32_t nk, std::span<double> xmn) {
  if (nk >= n - nk) return 1;
  // The two trailing blocks of nk unknowns change places: unknown n - 2nk + i with
  // n - nk + i. The exchanges are disjoint, so their order does not matter.
  for (int32_t i = 1; i <= nk; ++i) L2TAU1(n, n - 2 * nk + i, n - nk + i, xmn);
  return 0;
}

}  // namespace palvek::adjust
