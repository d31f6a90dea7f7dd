#pragma once
// Trend fits: least-squares straight line u = a0 + a1 y (TRG), plane u = a0 + a1 x + a2 y
// (TRS), linear function of three coordinates u = a0 + a1 x + a2 y + a3 z (TRK) and polynomial
// u = c1 + c2 y + ... + cM y^(M-1), M <= 10 (TRP), each fitted with unit weights through the
// least-squares kernel (adjust/kernel.h), which every fit starts anew.
//
// The kernel's normal equations of the coordinates as given lose the solution's digits far
// from the origin and with powers of y. Every fit is therefore also solved on coordinates
// centred and scaled on their range, by an orthogonal factorisation, and expanded into the
// coefficients as given: the kernel's solution is returned where it agrees with that one, the
// centred solution where it does not, and kKernelFailed where the points do not determine the
// fit (points on one line or plane, measured against their own spread) or the coefficients as
// given cannot carry it. A polynomial whose coefficients, expanded in doubles, cannot is
// expanded again in double-double and accepted when those coefficients, each rounded once,
// reproduce the centred fit at the samples to 1e-6 of the values' range (at least 1e-6).
//
// TrendCoefficients, as written by the fits and read by the evaluation routines: constant term
// first, then the coefficient of each coordinate in order. In the line, plane and linear
// function the constant term's unknown is carried in units of 1e6 (its column holds 1e6), which
// keeps its normal-equation column of the size of metre coordinates; the fits scale it back.
// The polynomial is not scaled.
//
// Standard deviations come in the same layout and units as the coefficients; s0 is the
// standard deviation of unit weight sqrt(v'Pv / (N - unknowns)), 0 without redundancy.
#include <array>
#include <cstdint>
#include <span>

namespace palvek::trend {

// Error codes of the fits.
inline constexpr int kKernelFailed = 1;        // fewer points than unknowns, singular, or undetermined
inline constexpr int kTooManyCoefficients = 2;  // polynomial with M > 10 or M > N

inline constexpr int kMaxPolynomialTerms = 10;
// Unit of the constant term's unknown in the line, plane and linear function.
inline constexpr double kConstantUnit = 1000000.0;

// Result of a fit of K coefficients; tc, sd and s0 are meaningful when ierr is 0 (a fit with
// no points gives zeros). The polynomial uses the first M of its ten.
template <int K>
struct TrendFit {
  int ierr = 0;
  std::array<double, K> tc{};
  std::array<double, K> sd{};
  double s0 = 0;
};
using LineFit = TrendFit<2>;
using PlaneFit = TrendFit<3>;
using LinearFit = TrendFit<4>;
using PolynomialFit = TrendFit<kMaxPolynomialTerms>;

// One observation row of a sample point in the form the kernel takes: misclosure w (trend at
// zero coefficients minus observed value), nu unknowns numbered 1..nu in kkf, coefficients fki.
struct TrendRow {
  double w = 0;
  int32_t nu = 0;
  std::array<int32_t, kMaxPolynomialTerms> kkf{};
  std::array<double, kMaxPolynomialTerms> fki{};
};

TrendRow TRGFGK(double y, double u);
TrendRow TRSFGK(double x, double y, double u);
TrendRow TRKFGK(double x, double y, double z, double u);
// Columns 1, y, y^2, ..., y^(m-1) (powers by repeated multiplication; y^0 = 1 also for y = 0).
TrendRow TRPFGK(double y, double u, int32_t m);

// The fits. The sample arrays have one element per point, all of the same length N (the
// length of u).
LineFit TRGLOE(std::span<const double> y, std::span<const double> u);
PlaneFit TRSLOE(std::span<const double> x, std::span<const double> y, std::span<const double> u);
LinearFit TRKLOE(std::span<const double> x, std::span<const double> y, std::span<const double> z,
                 std::span<const double> u);
// Polynomial of m coefficients; kTooManyCoefficients (kernel untouched) when m > 10 or m > n.
// n is the caller's count of points, which may be 0 or negative; y and u hold max(n, 0)
// values.
PolynomialFit TRPLOE(int32_t n, std::span<const double> y, std::span<const double> u, int32_t m);

// Evaluation at a point; tc holds the TrendCoefficients (2, 3 or 4 values).
double TRGPUN(double y, std::span<const double> tc);
double TRSPUN(double x, double y, std::span<const double> tc);
double TRKPUN(double x, double y, double z, std::span<const double> tc);
// sum of ugs(k) y^(k-1) for k = 1..m, accumulated in order; 0 for m <= 0.
double TRPPUN(double y, int32_t m, std::span<const double> ugs);

}  // namespace palvek::trend
