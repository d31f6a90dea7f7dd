#pragma once
// What the 2D and the 3D transformation adjustments share: their bookkeeping around the
// least-squares kernel (start, admission of points and analyses, the solve up to its
// unknowns), the angle range of solved rotations, and the analysis of one identical point.
//
// The functions on a record take TR2STAT or TR3STAT: both keep their normal matrix and
// right-hand side (normal, rhs), the number of points added (points), the state word (state)
// and the kernel's stamp after their own start (kernel_stamp).
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "adjust/kernel.h"
#include "adjust/packed.h"
#include "adjust/precision.h"
#include "core/angles.h"
#include "core/pmath.h"
#include "transform/transform_codes.h"

namespace palvek::transform {

using math::kPi;
using math::kTwoPi;

struct SinCos {
  double s, c;
};
inline SinCos sincos(double a) {
  SinCos r;
  math::sincos(a, r.s, r.c);
  return r;
}

// Parameters with status 0 or 1 are the unknowns, numbered in parameter order.
inline bool is_unknown(int32_t status) { return status == kNotGiven || status == kEstimated; }

template <std::size_t N>
int unknown_count(const std::array<int32_t, N>& status) {
  int u = 0;
  for (int32_t s : status) u += is_unknown(s) ? 1 : 0;
  return u;
}

// Starts the kernel on the record's normal equations, for as many unknowns as the right-hand
// side holds, and records the stamp that says the kernel is this adjustment's.
template <class Record>
void start_kernel(Record& st) {
  constexpr int32_t lxmn = static_cast<int32_t>(std::extent_v<decltype(Record::normal)>);
  constexpr int32_t nunk = static_cast<int32_t>(std::extent_v<decltype(Record::rhs)>);
  adjust::L2INIT(lxmn, nunk, st.normal, st.rhs);
  st.kernel_stamp = adjust::kernel_stamp();
  st.points = 0;
}

// True while no other user of the kernel has started an adjustment since the record's start.
template <class Record>
bool kernel_is_ours(const Record& st) {
  return adjust::kernel_stamp() == st.kernel_stamp;
}

// A point is taken while the adjustment is started or collecting and the kernel still
// collects for it; otherwise the stored failure, or kNotCollecting, which is stored.
template <class Record>
int admit_point(Record& st) {
  if (st.state.failed()) return st.state.stored_code();
  if ((st.state.value != kStarted && st.state.value != kCollecting) || !kernel_is_ours(st)) {
    st.state.store(kNotCollecting);
    return kNotCollecting;
  }
  return 0;
}

// A point is analysed in the solved state; before it kAnalysisBeforeSolve is stored. After
// another user of the kernel has started its own adjustment the kernel no longer holds this
// one's cofactors: the analysis is refused with the same code, but not stored, since the
// solution itself is intact and stays usable for transforming points.
template <class Record>
int admit_analysis(Record& st) {
  if (st.state.failed()) return st.state.stored_code();
  if (st.state.value != kSolved) {
    st.state.store(kAnalysisBeforeSolve);
    return kAnalysisBeforeSolve;
  }
  if (!kernel_is_ours(st)) return kAnalysisBeforeSolve;
  return 0;
}

// The solve up to its unknowns: state checks, redundancy (observations per point times points
// minus unknowns), the kernel's solution x in unknown order, v'Pv and the standard deviation of
// unit weight; with a singular normal matrix the parameter at whose unknown the kernel failed.
template <class Record, std::size_t N>
SolveOutcome solve_normal_equations(Record& st, const std::array<int32_t, N>& status, int per_point,
                                   std::array<double, N>& x) {
  SolveOutcome out;
  if (st.state.failed()) {
    out.code = st.state.stored_code();
    return out;
  }
  const int u = unknown_count(status);
  if ((st.state.value != kStarted && st.state.value != kCollecting) || (u >= 1 && st.state.value == kStarted)) {
    st.state.store(kSolveOutOfOrder);
    out.code = kSolveOutOfOrder;
    return out;
  }
  out.fg = per_point * st.points - u;
  out.wrote_fg = true;
  if (out.fg < 0) {
    st.state.store(kTooFewObservations);
    out.code = kTooFewObservations;
    return out;
  }
  // A kernel that another user has started since cannot solve this adjustment.
  const adjust::Solution sol =
      kernel_is_ours(st) ? adjust::L2LOES(st.normal, st.rhs, x) : adjust::Solution{adjust::kSolveOutOfOrder};
  if (sol.ierr != 0) {
    st.state.store(kSingular);
    out.code = kSingular;
    if (sol.ierr == adjust::kSingular && sol.ising >= 1 && sol.ising <= u) {
      for (int k = 1, j = 0; k <= static_cast<int>(N); ++k) {
        if (is_unknown(status[static_cast<std::size_t>(k - 1)]) && ++j == sol.ising) {
          out.ising = k;
          out.wrote_ising = true;
          break;
        }
      }
    }
    return out;
  }
  out.vtpv = sol.vtpv;
  out.s0 = out.fg > 0 ? std::sqrt(std::fabs(out.vtpv) / out.fg) : 0.0;
  return out;
}

// Standard deviation of unknown j (from 1) without the unit-weight factor.
template <class Record>
double cofactor_deviation(const Record& st, int j) {
  double sigma = 0;
  adjust::L2MIFE(j, 1, st.normal, std::span(&sigma, 1), std::span<double>{});
  return sigma;
}

// Solutions of the normal equations reduced to a point o (reduced_equations.h), brought to the
// host's origin. Their first md unknowns are the translations of the point o, t0 = t + g(o) d,
// g(o) being the coefficients of the other unknowns in the md rows of the point o itself (its
// rows at the host's coordinates, fki_at_o, nu unknowns): t = t0 - g(o) d. Corrects the
// translations of the solution x in place.
template <std::size_t N>
void translations_to_host_origin(int md, int nu, std::span<const double> fki_at_o, std::array<double, N>& x) {
  for (int a = 0; a < md; ++a) {
    double g = 0.0;
    for (int j = md; j < nu; ++j) g += fki_at_o[static_cast<std::size_t>(md * j + a)] * x[static_cast<std::size_t>(j)];
    x[static_cast<std::size_t>(a)] -= g;
  }
}

// Cofactor standard deviation, without the unit-weight factor, of the host's translation along
// axis a (from 0) after a solve of the reduced equations: of the function t = t0 - g(o) d.
template <class Record>
double host_translation_deviation(const Record& st, int md, int nu, std::span<const int32_t> kkf,
                                  std::span<const double> fki_at_o, int a) {
  constexpr std::size_t n = std::extent_v<decltype(Record::rhs)>;
  std::array<double, n> f{};
  for (int j = 0; j < nu; ++j)
    f[static_cast<std::size_t>(j)] = j < md ? (j == a ? 1.0 : 0.0) : -fki_at_o[static_cast<std::size_t>(md * j + a)];
  const std::size_t used = static_cast<std::size_t>(nu);
  const adjust::Cofactor q = adjust::L2GEWA(nu, kkf.first(used), std::span<const double>(f).first(used), st.normal);
  return q.qff >= 0.0 ? std::sqrt(q.qff) : 0.0;
}

// A rotation outside [-pi, pi] is brought back as (a + 3 pi) mod 2 pi - pi, the remainder
// taken towards minus infinity so that the result lies in [-pi, pi) however far a was out
// (the remainder with the sign of the dividend would leave values below -3 pi out of range).
// A rotation inside the closed interval, pi itself included, is left as it is.
inline double wrapped_rotation(double a) {
  if (a < -kPi || a > kPi) return floor_mod(a + 3.0 * kPi, kTwoPi) - kPi;
  return a;
}

// Redundancy numbers r_i = ((Q - QLN) P)(i, i) = 1 - p_i QLN(i, i) of a point's NB
// uncorrelated observations with weights p, from their rows (nu unknowns, fki NB x nu column by
// column) and the cofactor matrix of the unknowns after the solve. When the kernel refuses the
// cofactors QLN stays zero and the numbers are 1.
template <std::size_t NB>
std::array<double, NB> redundancy_numbers(const std::array<double, NB>& p, int32_t nu,
                                          std::span<const int32_t> kkf, std::span<const double> fki,
                                          std::span<const double> cofactors) {
  constexpr int n = static_cast<int>(NB);
  std::array<double, NB*(NB + 1) / 2> plv{}, qlv{}, qln{};
  for (int i = 1; i <= n; ++i) {
    plv[adjust::packed_index(i, i)] = p[i - 1];
    qlv[adjust::packed_index(i, i)] = 1.0 / p[i - 1];
  }
  adjust::L2GEWK(n, n, nu, kkf.first(static_cast<std::size_t>(nu)), fki, cofactors, qln);
  std::array<double, NB> r{};
  adjust::L2TREK(n, plv, qlv, qln, r);
  return r;
}

// Analysis of one observation: residual v (computed minus observed), redundancy number r and
// weight p give the normalised residual |v| sqrt(p) / sqrt(r) (without the unit-weight factor)
// and the estimate of a gross error -v / r, both 0 where r is not above kMinRedundancy. An
// observation whose weight is below kMinWeight has no meaningful normalisation: 0 as well.
struct ComponentAnalysis {
  double v, r, nv, g;
};
inline ComponentAnalysis analyse_component(double v, double r, double p) {
  ComponentAnalysis a{v, r, 0.0, 0.0};
  if (r > kMinRedundancy) {
    if (!(p < kMinWeight)) a.nv = std::fabs(v) * std::sqrt(p) / std::sqrt(r);
    a.g = -v / r;
  }
  return a;
}

}  // namespace palvek::transform
