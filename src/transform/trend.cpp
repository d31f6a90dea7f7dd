#include "transform/trend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "adjust/kernel.h"
#include "adjust/packed.h"
#include "adjust/precision.h"
#include "core/trig_kernels.h"

namespace palvek::trend {

namespace {

// Kernel storage of the largest fit, the polynomial: 10 unknowns, 55 packed elements.
constexpr int32_t kMaxUnknowns = kMaxPolynomialTerms;
constexpr int32_t kMaxPacked = 55;

using Vector = std::array<double, kMaxUnknowns>;
using Square = std::array<Vector, kMaxUnknowns>;

// A fit as the kernel solves it, with the cofactor roots sqrt(Q(k, k)) in the units of the
// returned coefficients.
template <int K>
struct KernelFit {
  TrendFit<K> f;
  std::array<double, K> sigma{};
  double vtpv = 0;
};

// Fits m coefficients to n sample points: starts the kernel for lxmn packed elements and nunk
// unknowns, adds row(i) for every point with weight 1, solves, and scales the constant term
// back when it is carried in units of 1e6. Without points nothing is solved and the result
// holds zeros.
template <int K, class RowOf>
KernelFit<K> kernel_fit(int32_t n, int32_t lxmn, int32_t nunk, int32_t m, bool scaled_constant, RowOf row) {
  std::array<double, kMaxPacked> xmn{};
  std::array<double, kMaxUnknowns> aua{}, aul{};
  adjust::L2INIT(lxmn, nunk, xmn, aua);
  for (int32_t i = 0; i < n; ++i) {
    const TrendRow r = row(i);
    adjust::L2NORA(std::span(r.kkf).first(r.nu), std::span(r.fki).first(r.nu), 1.0, r.w, xmn, aua);
  }
  const adjust::Solution s = adjust::L2LOES(xmn, aua, aul);
  KernelFit<K> k;
  TrendFit<K>& f = k.f;
  if (s.ierr != 0) {
    f.ierr = kKernelFailed;
    return k;
  }
  // An exact fit may leave v'Pv a rounding error below 0. The redundancy n - m is formed in
  // reals: a polynomial may come with any negative m, and n - m need not fit 32 bits.
  const double redundancy = static_cast<double>(n) - static_cast<double>(m);
  k.vtpv = std::max(s.vtpv, 0.0);
  f.s0 = n > m ? std::sqrt(k.vtpv / redundancy) : 0.0;
  std::array<double, kMaxUnknowns> sigma{};
  std::array<double, adjust::strict_size(kMaxUnknowns)> correlations{};
  adjust::L2MIFE(1, m, xmn, sigma, correlations);
  for (int32_t j = 0; j < m; ++j) {
    f.tc[j] = aul[j];
    f.sd[j] = sigma[j] * f.s0;
    k.sigma[j] = sigma[j];
  }
  if (scaled_constant) {
    f.tc[0] = aul[0] * kConstantUnit;
    f.sd[0] = sigma[0] * kConstantUnit * f.s0;
    k.sigma[0] = sigma[0] * kConstantUnit;
  }
  return k;
}

// --- the same fit on centred and scaled coordinates ----------------------------------------------
//
// The kernel solves the normal equations of the coordinates as given, which squares the
// condition of the fit: far from the origin, or with powers of a coordinate whose spread is
// small beside its size, the normal matrix loses every digit of the solution while its pivots
// still pass. The same fit on coordinates centred on the middle of their range and scaled by
// its half-width is well conditioned unless the points themselves leave it undetermined (a plane
// over points on one line), whatever their distance from the origin. It is solved here by
// Givens's orthogonal triangularisation of the column-normalised design matrix, row by row (no
// normal equations, and no storage for the rows), and expanded into the coefficients of the
// coordinates as given, a = T b, with the cofactors of a from T R^-1.

// Limit of the condition number of the centred, scaled and column-normalised design matrix: a
// fit beyond it is not determined by its points to the digits double precision carries.
constexpr double kConditionLimit = 1.0e10;
// Points whose centred coordinates, scaled alike, have a condition above this lie on one line
// (or one plane) to a part in 1e7 of their spread: the kernel's pivot limit of 1e-14, which
// applies to squares of coordinates, measured against the points' own spread instead of their
// distance from the origin.
constexpr double kFlatLimit = 1.0e7;
// The coefficients as given must reproduce the solved fit at the sample points to within this
// fraction of the residuals' norm, plus kValueRounding of the samples' norm and the rounding
// of the evaluation itself (kEvaluationRounding of the terms it adds up): otherwise they
// cannot carry the fit, which is refused.
constexpr double kCarriedFraction = 1.0e-3;
constexpr double kValueRounding = 1.0e-10;
constexpr double kEvaluationRounding = 16 * std::numeric_limits<double>::epsilon();
// The kernel's solution is kept where it is the centred one to the digits that matter: its
// values at the sample points within kKeptFraction of the residuals' norm (plus kValueRounding
// of the samples' norm), its cofactor roots within kKeptRelative, and v'Pv within kKeptSum of
// itself or, for fits that are nearly exact, kSumRounding of L'PL (its formula L'PL - AUA'x
// cannot resolve less).
constexpr double kKeptFraction = 1.0e-7;
constexpr double kKeptRelative = 1.0e-6;
constexpr double kKeptSum = 1.0e-3;
constexpr double kSumRounding = 1.0e-10;

// Middle and half-width of a coordinate's range; a coordinate without spread keeps width 1
// (its centred column is then zero and the fit undetermined).
struct Axis {
  double centre = 0, half = 1;
  double spread = 0;  // the half-width itself, 0 without spread
  static Axis of(std::span<const double> v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    Axis a;
    a.centre = *lo / 2 + *hi / 2;
    a.spread = *hi / 2 - *lo / 2;
    if (a.spread > 0) a.half = a.spread;
    return a;
  }
  double operator()(double v) const { return (v - centre) / half; }
};

// Orthogonal triangularisation by Givens rotations, one row at a time, so that no matrix of
// all the rows is held: r becomes the triangle R and qtb the first cols elements of Q'b of the
// rows x cols matrix whose row i row(i, ...) writes and the right-hand side b(i). False when a
// column is dependent on those before it to the last bit.
template <class Row, class Rhs>
bool triangularise(std::size_t rows, std::size_t cols, Row row, Rhs rhs, Square& r, Vector& qtb) {
  r = Square{};
  qtb = Vector{};
  Vector a{};
  for (std::size_t i = 0; i < rows; ++i) {
    row(i, std::span(a).first(cols));
    double z = rhs(i);
    for (std::size_t k = 0; k < cols; ++k) {
      if (a[k] == 0) continue;
      // The rotation that takes a[k] into r[k][k].
      const double rho = std::sqrt(r[k][k] * r[k][k] + a[k] * a[k]);
      const double c = r[k][k] / rho, s = a[k] / rho;
      r[k][k] = rho;
      for (std::size_t j = k + 1; j < cols; ++j) {
        const double t = r[k][j];
        r[k][j] = c * t + s * a[j];
        a[j] = c * a[j] - s * t;
      }
      const double t = qtb[k];
      qtb[k] = c * t + s * z;
      z = c * z - s * t;
    }
  }
  for (std::size_t k = 0; k < cols; ++k)
    if (!(r[k][k] != 0)) return false;
  return true;
}

// R^-1 of the triangle r into ri, and the condition estimate ||R||_F ||R^-1||_F, which lies
// within a factor cols of the ratio of the largest to the smallest singular value.
double condition(const Square& r, std::size_t cols, Square& ri) {
  double rn = 0, rin = 0;
  for (std::size_t j = 0; j < cols; ++j) {
    ri[j][j] = 1 / r[j][j];
    for (std::size_t i = j; i-- > 0;) {
      double s = 0;
      for (std::size_t l = i + 1; l <= j; ++l) s += r[i][l] * ri[l][j];
      ri[i][j] = -s / r[i][i];
    }
    for (std::size_t i = 0; i <= j; ++i) {
      rn += r[i][j] * r[i][j];
      rin += ri[i][j] * ri[i][j];
    }
  }
  return std::sqrt(rn) * std::sqrt(rin);
}

template <int K>
struct CentredFit {
  bool solved = false;      // the centred system solved within kConditionLimit
  bool determined = false;  // solved, and the fit as posed not beyond kConditionLimit
  bool carried = false;     // the coefficients as given reproduce the fit
  double shift = 0;         // the values fitted are u - shift
  double condition = 0;     // ||R||_F ||R^-1||_F of the normalised design, at least its condition
  TrendFit<K> f;
  std::array<double, K> sigma{};
  Vector b{};       // coefficients of the centred basis
  Square factor{};  // D^-1 R^-1: the cofactors of b are factor factor'
  std::size_t cols = 0;
  double vtpv = 0, ltpl = 0;

  // The fit's value at sample i from the centred basis.
  template <class Basis>
  double fitted(std::size_t i, Basis basis) const {
    Vector row{};
    basis(i, std::span(row).first(cols));
    double v = 0;
    for (std::size_t j = 0; j < cols; ++j) v += row[j] * b[j];
    return v;
  }
};

bool all_finite(std::span<const double> v) {
  return std::all_of(v.begin(), v.end(), [](double a) { return std::isfinite(a); });
}

// Least-squares fit of u - shift by m basis functions: basis(i, row) writes the m values of
// sample i on centred and scaled coordinates, t the expansion into the coefficients as given,
// value(i, a) the value of coefficients a at sample i as the evaluation routines form it. The
// shift is 0 but where the polynomial's coefficients are expanded anew; with another shift,
// f (its constant term without the shift), S0 and carried are those of the shifted values.
template <int K, class Basis, class Posed, class Value>
CentredFit<K> centred_fit(int32_t n, int32_t m, std::span<const double> u, const Square& t, Basis basis,
                          Posed posed, bool limit_posed, Value value, double shift = 0) {
  CentredFit<K> c;
  const std::size_t rows = static_cast<std::size_t>(n), cols = static_cast<std::size_t>(m);
  c.cols = cols;
  c.shift = shift;
  Vector row{}, norm{};
  for (std::size_t i = 0; i < rows; ++i) {
    basis(i, std::span(row).first(cols));
    for (std::size_t j = 0; j < cols; ++j) norm[j] += row[j] * row[j];
  }
  for (std::size_t j = 0; j < cols; ++j) {
    norm[j] = std::sqrt(norm[j]);
    if (!(norm[j] > 0)) return c;
  }
  const auto normalised = [&](std::size_t i, std::span<double> r) {
    basis(i, r);
    for (std::size_t j = 0; j < cols; ++j) r[j] /= norm[j];
  };
  Square r{}, ri{};
  Vector q{};  // Q'u
  if (!triangularise(rows, cols, normalised, [&](std::size_t i) { return u[i] - shift; }, r, q)) return c;
  c.condition = condition(r, cols, ri);
  if (!(c.condition <= kConditionLimit)) return c;
  c.solved = c.determined = true;

  // Centred coefficients b = D^-1 R^-1 Q'u, their expansion a = T b and G = T D^-1 R^-1.
  for (std::size_t j = 0; j < cols; ++j) {
    double s = 0;
    for (std::size_t l = j; l < cols; ++l) s += ri[j][l] * q[l];
    c.b[j] = s / norm[j];
    for (std::size_t l = 0; l <= j; ++l) c.factor[l][j] = ri[l][j] / norm[l];
  }
  for (std::size_t k = 0; k < cols; ++k) {
    double s = 0, g2 = 0;
    for (std::size_t j = 0; j < cols; ++j) {
      s += t[k][j] * c.b[j];
      double g = 0;
      for (std::size_t l = 0; l <= j; ++l) g += t[k][l] * ri[l][j] / norm[l];
      g2 += g * g;
    }
    c.f.tc[k] = s;
    c.sigma[k] = std::sqrt(g2);
  }
  // The condition of the fit as posed, on the coordinates as given with normalised columns,
  // from the cofactors of its coefficients: beyond kConditionLimit the powers of a polynomial
  // do not determine their coefficients to their digits, however the fit is solved. (Not so
  // for the line, plane and linear function: their constant term far from the points is as
  // well determined as the values and slopes it is formed from.) The residuals below are
  // formed all the same, for S0 of a fit whose coefficients are expanded anew.
  if (limit_posed) {
    Vector posed_norm{};
    for (std::size_t i = 0; i < rows; ++i) {
      posed(i, std::span(row).first(cols));
      for (std::size_t j = 0; j < cols; ++j) posed_norm[j] += row[j] * row[j];
    }
    double inverse = 0;
    for (std::size_t j = 0; j < cols; ++j) inverse += c.sigma[j] * c.sigma[j] * posed_norm[j];
    c.determined = std::sqrt(static_cast<double>(cols)) * std::sqrt(inverse) <= kConditionLimit;
  }

  // Residuals from the centred fit itself, and how well the coefficients as given carry it.
  double carry = 0, terms = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    const double v = c.fitted(i, basis), w = u[i] - shift;
    c.vtpv += (w - v) * (w - v);
    c.ltpl += w * w;
    const double e = value(i, std::span<const double>(c.f.tc).first(cols)) - v;
    carry += e * e;
    posed(i, std::span(row).first(cols));
    double magnitude = 0;  // of the terms the evaluation adds
    for (std::size_t j = 0; j < cols; ++j) magnitude += std::fabs(row[j] * c.f.tc[j]);
    terms += magnitude * magnitude;
  }
  c.f.s0 = n > m ? std::sqrt(c.vtpv / (static_cast<double>(n) - static_cast<double>(m))) : 0.0;
  for (std::size_t k = 0; k < cols; ++k) c.f.sd[k] = c.sigma[k] * c.f.s0;
  c.carried = std::sqrt(carry) <= kCarriedFraction * std::sqrt(c.vtpv) + kValueRounding * std::sqrt(c.ltpl) +
                                      kEvaluationRounding * std::sqrt(terms);
  return c;
}

// True when the kernel's solution is the centred one to the digits the kernel can give.
template <int K, class Basis, class Value>
bool kernel_agrees(const KernelFit<K>& k, const CentredFit<K>& c, int32_t n, int32_t m, Basis basis, Value value) {
  const std::size_t rows = static_cast<std::size_t>(n), cols = static_cast<std::size_t>(m);
  double d = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    const double e = value(i, std::span<const double>(k.f.tc).first(cols)) - c.fitted(i, basis);
    d += e * e;
  }
  if (!(std::sqrt(d) <= kKeptFraction * std::sqrt(c.vtpv) + kValueRounding * std::sqrt(c.ltpl))) return false;
  for (std::size_t j = 0; j < cols; ++j)
    if (!(std::fabs(k.sigma[j] - c.sigma[j]) <= kKeptRelative * c.sigma[j])) return false;
  // Without redundancy s0 is 0 whatever v'Pv is.
  return rows <= cols || std::fabs(k.vtpv - c.vtpv) <= kKeptSum * c.vtpv + kSumRounding * c.ltpl;
}

template <int K>
TrendFit<K> refused() {
  TrendFit<K> f;
  f.ierr = kKernelFailed;
  return f;
}

// The fit: the kernel's solution where it agrees with the centred one, else the centred
// solution where its expansion in doubles carries it, else what expanded(c) makes of a
// centred fit that its points determine (the polynomial's coefficients expanded anew; the
// line, plane and linear function refuse), or kKernelFailed where the points do not determine
// the fit. Without points, coefficients or finite samples the kernel decides.
template <int K, class RowOf, class Basis, class Posed, class Value, class Spread, class Expanded>
TrendFit<K> fit(int32_t n, int32_t lxmn, int32_t nunk, int32_t m, bool scaled_constant, RowOf row,
                std::span<const double> u, bool finite, const Square& t, Basis basis, Posed posed,
                bool limit_posed, Value value, Spread spread, Expanded expanded) {
  const KernelFit<K> k = kernel_fit<K>(n, lxmn, nunk, m, scaled_constant, row);
  if (n <= 0 || m <= 0 || !finite || !all_finite(u.first(static_cast<std::size_t>(n)))) return k.f;
  if (!spread()) return refused<K>();
  const CentredFit<K> c = centred_fit<K>(n, m, u, t, basis, posed, limit_posed, value);
  if (k.f.ierr == 0 && c.determined && kernel_agrees(k, c, n, m, basis, value)) return k.f;
  if (c.determined && c.carried) return c.f;
  if (c.solved) return expanded(c);
  return refused<K>();
}

// Expansion of a linear function of centred coordinates, b0 + sum b_k (v_k - c_k)/h_k, into
// a0 + sum a_k v_k.
template <std::size_t V>
Square linear_expansion(const std::array<Axis, V>& axes) {
  Square t{};
  t[0][0] = 1;
  for (std::size_t k = 0; k < V; ++k) {
    t[0][k + 1] = -axes[k].centre / axes[k].half;
    t[k + 1][k + 1] = 1 / axes[k].half;
  }
  return t;
}

// Linear fit of u over V coordinates (line, plane, linear function of three coordinates).
template <int K, std::size_t V, class RowOf, class Value>
TrendFit<K> linear_fit(const std::array<std::span<const double>, V>& coords, std::span<const double> u,
                       int32_t lxmn, RowOf row, Value value) {
  const int32_t n = static_cast<int32_t>(u.size());
  std::array<Axis, V> axes{};
  bool finite = true;
  const std::size_t count = u.size();
  for (std::size_t k = 0; k < V; ++k) {
    finite = finite && all_finite(coords[k].first(count));
    if (count > 0 && finite) axes[k] = Axis::of(coords[k].first(count));
  }
  const auto basis = [&](std::size_t i, std::span<double> r) {
    r[0] = 1;
    for (std::size_t k = 0; k < V; ++k) r[k + 1] = axes[k](coords[k][i]);
  };
  // The points span the line, plane or space of their coordinates when their centred
  // coordinates, all scaled by the same half-width, are not too close to dependent.
  const auto spread = [&] {
    double half = 0;
    for (const Axis& a : axes) half = std::max(half, a.spread);
    if (!(half > 0)) return false;
    const auto centred = [&](std::size_t i, std::span<double> r) {
      for (std::size_t k = 0; k < V; ++k) r[k] = (coords[k][i] - axes[k].centre) / half;
    };
    Square r{}, ri{};
    Vector qtb{};
    return triangularise(count, V, centred, [](std::size_t) { return 0.0; }, r, qtb) &&
           condition(r, V, ri) <= kFlatLimit;
  };
  const auto posed = [&](std::size_t i, std::span<double> r) {
    r[0] = 1;
    for (std::size_t k = 0; k < V; ++k) r[k + 1] = coords[k][i];
  };
  return fit<K>(n, lxmn, K, K, true, row, u, finite, linear_expansion(axes), basis, posed, false, value, spread,
                [](const CentredFit<K>&) { return refused<K>(); });
}

// --- the polynomial's coefficients expanded in double-double ----------------------------------
//
// Where the expansion a = T b in doubles cannot carry the centred polynomial, or its powers as
// posed are too ill-conditioned to trust it, the centred fit is solved again on the values less
// the middle of their range, ubar (the same least-squares polynomial less the constant ubar,
// its rounding now a share of the values' range rather than of their size), expanded in
// double-double arithmetic (about 106 bits, from the error-free sums and products of
// core/trig_kernels.h, so both builds give the same bits), ubar added to the constant term, and
// each coefficient rounded to a double once. Whether those coefficients carry the fit is judged
// by their values: evaluated at the samples as TRPPUN evaluates them, they must stay within
//   B = max(kCarriedShare * (range of u), kCarriedUnits * 2^-53 * max |u|)
// of the least-squares fit, a bound free of the values' unit. The second term is there because
// no double lies nearer the fit than half an ulp (2^-53 |u|) and TRPPUN's M products and sums
// each round by as much again where its partial sums are about the value: 32 units leave room
// for 10 coefficients. Beyond B the coefficients this expansion gives do not carry the fit
// (other doubles may: the expansion gives no proof that none does), and the fit is refused.
//
// The check compares with the shifted centred fit in doubles, so it keeps room for that fit's
// own error at the samples. To first order, with eps = 2^-52, n samples and m columns of unit
// norm:
// - Givens's triangularisation and the solve give the exact least-squares solution of a design
//   and values perturbed columnwise by eta = 4 (n + 1) m eps of their norms (Higham, Accuracy
//   and Stability of Numerical Algorithms, 19.10 and 20.3; the rounding of the centred
//   abscissae and of u - ubar, a few eps, fall within it), so by at most sqrt(m) eta of
//   ||A||_2 >= 1 in the 2-norm;
// - the fitted values, the values v = u - ubar less the residuals, then move by at most
//   (1 + 2 kappa) sqrt(m) eta ||v|| through the residual (Wedin's bound, Higham 20.1, with
//   kappa <= ||R||_F ||R^-1||_F, valid for kappa sqrt(m) eta < 1), and by (1 + kappa) sqrt(m)
//   eta ||v|| more through the perturbations of the values and of the design times the
//   solution (whose norm is at most kappa ||v||): E = (2 + 3 kappa) sqrt(m) eta ||v||, a bound
//   in the 2-norm over the samples and so at each;
// - forming the fitted value from the coefficients b: (m + 2) eps sum_j |t^j b_j|;
// - the differences TRPPUN - ubar and then minus the fitted value: eps of each.
// Beyond first order the bounds grow by 1/(1 - kappa sqrt(m) eta), at most 4/3 where
// kappa sqrt(m) eta <= 1/4, which is required (else the fit is refused); kErrorMargin covers
// that and the rounding of the room itself.
constexpr double kCarriedShare = 1.0e-6;
constexpr double kCarriedUnits = 32;
constexpr double kErrorMargin = 1.5;
constexpr double kEps = std::numeric_limits<double>::epsilon();

using math::detail::DD;

// Double-double sums and products: each keeps the rounding error of its head in its tail; the
// relative error of one operation is a few units of 2^-104.
DD dd_add(DD a, DD b) {
  DD s = math::detail::two_sum(a.hi, b.hi);
  const DD t = math::detail::two_sum(a.lo, b.lo);
  s = math::detail::fast_two_sum(s.hi, s.lo + t.hi);
  return math::detail::fast_two_sum(s.hi, s.lo + t.lo);
}
DD dd_mul(DD a, DD b) {
  const DD p = math::detail::two_prod(a.hi, b.hi);
  return math::detail::fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
DD dd_mul(DD a, double b) { return dd_mul(a, DD{b, 0.0}); }
DD dd_neg(DD a) { return {-a.hi, -a.lo}; }

using Expansion = std::array<DD, kMaxUnknowns>;

// Coefficients of sum_j p_j ((y - c)/h)^j, j < m, in powers of y: p_j scaled by h^-j, then
// shifted by c in Horner's scheme on the coefficients, q <- q (y - c) + p_j h^-j.
Expansion expand(std::span<const double> p, double c, double h) {
  const std::size_t m = p.size();
  // 1/h = r + e/h with e = 1 - h r, exact up to the rounding of its last step.
  const double r = 1 / h;
  const DD hr = math::detail::two_prod(h, r);
  const DD reciprocal = math::detail::fast_two_sum(r, ((1 - hr.hi) - hr.lo) / h);
  Expansion scaled{}, q{};
  DD power{1.0, 0.0};
  for (std::size_t j = 0; j < m; ++j) {
    scaled[j] = dd_mul(power, p[j]);
    power = dd_mul(power, reciprocal);
  }
  for (std::size_t j = m; j-- > 0;) {
    // q of degree m - 2 - j times (y - c), plus the next coefficient.
    for (std::size_t k = m - 1 - j; k > 0; --k) q[k] = dd_add(q[k - 1], dd_neg(dd_mul(q[k], c)));
    q[0] = dd_add(dd_neg(dd_mul(q[0], c)), scaled[j]);
  }
  return q;
}

// The polynomial fit from the centred one c of u - c.shift with its coefficients expanded in
// double-double and rounded once, and their deviations from the cofactors of c through the
// same expansion; refused where the rounded coefficients do not carry the fit at the samples y
// (the bound and the room for c's own rounding above).
template <class Basis>
PolynomialFit expanded_polynomial(const CentredFit<kMaxPolynomialTerms>& c, const Axis& axis,
                                  std::span<const double> y, std::span<const double> u, int32_t m, Basis basis) {
  const std::size_t cols = static_cast<std::size_t>(m);
  PolynomialFit f;
  if (!c.solved) return refused<kMaxPolynomialTerms>();
  Expansion a = expand(std::span<const double>(c.b).first(cols), axis.centre, axis.half);
  a[0] = dd_add(a[0], DD{c.shift, 0.0});
  for (std::size_t k = 0; k < cols; ++k) f.tc[k] = a[k].hi + a[k].lo;
  const auto [lo, hi] = std::minmax_element(u.begin(), u.end());
  const double bound = std::max(kCarriedShare * (*hi - *lo),
                                kCarriedUnits * (kEps / 2) * std::max(std::fabs(*lo), std::fabs(*hi)));
  const double eta = std::sqrt(static_cast<double>(m)) * 4 * (static_cast<double>(y.size()) + 1) * m * kEps;
  if (!(c.condition * eta <= 0.25)) return refused<kMaxPolynomialTerms>();
  const double solved = (2 + 3 * c.condition) * eta * std::sqrt(c.ltpl);
  Vector row{};
  for (std::size_t i = 0; i < y.size(); ++i) {
    basis(i, std::span(row).first(cols));
    double fitted = 0, terms = 0;
    for (std::size_t j = 0; j < cols; ++j) {
      fitted += row[j] * c.b[j];
      terms += std::fabs(row[j] * c.b[j]);
    }
    const double e = TRPPUN(y[i], m, f.tc) - c.shift, d = std::fabs(e - fitted);
    const double room = kErrorMargin * (solved + (m + 2) * kEps * terms + kEps * (std::fabs(e) + d));
    if (!(d + room <= bound)) return refused<kMaxPolynomialTerms>();
  }
  // Cofactors of the coefficients G G' with G = T D^-1 R^-1: column j of G is the expansion
  // of the centred polynomial whose coefficients are column j of D^-1 R^-1.
  Expansion square{};
  for (std::size_t j = 0; j < cols; ++j) {
    Vector column{};
    for (std::size_t l = 0; l <= j; ++l) column[l] = c.factor[l][j];
    const Expansion g = expand(std::span<const double>(column).first(cols), axis.centre, axis.half);
    for (std::size_t k = 0; k < cols; ++k) square[k] = dd_add(square[k], dd_mul(g[k], g[k]));
  }
  f.s0 = c.f.s0;
  for (std::size_t k = 0; k < cols; ++k) {
    f.sd[k] = std::sqrt(square[k].hi + square[k].lo) * f.s0;
    if (!std::isfinite(f.tc[k]) || !std::isfinite(f.sd[k])) return refused<kMaxPolynomialTerms>();
  }
  return f;
}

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
  return linear_fit<2, 1>({y}, u, 3, [&](int32_t i) { return TRGFGK(y[i], u[i]); },
                          [&](std::size_t i, std::span<const double> a) { return TRGPUN(y[i], a); });
}

PlaneFit TRSLOE(std::span<const double> x, std::span<const double> y, std::span<const double> u) {
  return linear_fit<3, 2>({x, y}, u, 6, [&](int32_t i) { return TRSFGK(x[i], y[i], u[i]); },
                          [&](std::size_t i, std::span<const double> a) { return TRSPUN(x[i], y[i], a); });
}

LinearFit TRKLOE(std::span<const double> x, std::span<const double> y, std::span<const double> z,
                 std::span<const double> u) {
  return linear_fit<4, 3>({x, y, z}, u, 10, [&](int32_t i) { return TRKFGK(x[i], y[i], z[i], u[i]); },
                          [&](std::size_t i, std::span<const double> a) { return TRKPUN(x[i], y[i], z[i], a); });
}

PolynomialFit TRPLOE(int32_t n, std::span<const double> y, std::span<const double> u, int32_t m) {
  // m is checked against the caller's n, also when n is not positive and no sample is read.
  if (m > kMaxPolynomialTerms || m > n) {
    PolynomialFit f;
    f.ierr = kTooManyCoefficients;
    return f;
  }
  // Powers of t = (y - c)/h expand into those of y: t^j = sum_k C(j, k) (-c)^(j-k) y^k / h^j.
  const std::size_t samples = u.size();
  const bool finite = all_finite(y.first(samples));
  const Axis axis = samples > 0 && finite ? Axis::of(y.first(samples)) : Axis{};
  // Column j of T from column j - 1: t^j = t^(j-1) (y - c)/h.
  Square t{};
  if (m > 0) t[0][0] = 1;
  for (int32_t j = 1; j < std::max(m, 0); ++j)
    for (int32_t k = 0; k <= j; ++k)
      t[k][j] = ((k > 0 ? t[k - 1][j - 1] : 0.0) - axis.centre * t[k][j - 1]) / axis.half;
  const auto powers = [](double v, std::span<double> r) {
    double power = 1.0;
    for (double& e : r) {
      e = power;
      power *= v;
    }
  };
  const auto basis = [&](std::size_t i, std::span<double> r) { powers(axis(y[i]), r); };
  const auto posed = [&](std::size_t i, std::span<double> r) { powers(y[i], r); };
  const auto value = [&](std::size_t i, std::span<const double> a) { return TRPPUN(y[i], m, a); };
  // The kernel is started for ten unknowns whatever m is.
  return fit<kMaxPolynomialTerms>(
      static_cast<int32_t>(samples), kMaxPacked, kMaxUnknowns, m, false, [&](int32_t i) { return TRPFGK(y[i], u[i], m); }, u, finite,
      t, basis, posed, true, value,
      [] { return true; },
      [&](const CentredFit<kMaxPolynomialTerms>&) {
        // The same fit again on the values less the middle of their range.
        const double shift = Axis::of(u.first(samples)).centre;
        const CentredFit<kMaxPolynomialTerms> c = centred_fit<kMaxPolynomialTerms>(
            static_cast<int32_t>(samples), m, u.first(samples), t, basis, posed, true, value, shift);
        return expanded_polynomial(c, axis, y.first(samples), u.first(samples), m, basis);
      });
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
