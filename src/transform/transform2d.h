#pragma once
// Plane transformation between two coordinate systems, estimated from identical points by
// iterated least squares, analysed point by point and applied forward and inversely.
//
// Six parameters, always in this order: tx, ty (m), eps1, eps2 (rad, rotations of the source
// x and y axes), m1, m2 (scales of x and y):
//   X = tx + m1 cos(eps1) x + m2 sin(eps2) y
//   Y = ty - m1 sin(eps1) x + m2 cos(eps2) y
// Model type 4 ties eps2 to eps1 and m2 to m1 (similarity), type 5 only eps2 to eps1, type 6
// ties nothing (affine). The model is not linear in its rotations and scales: every solve
// linearises it at the current values (TR2FGK) and the host restarts from the solved values
// (TR2INI with type -1) until the corrections are small; TR2PAR runs that loop.
//
// The adjustment is one record, TR2STAT. Its normal equations are formed and solved by the
// least-squares kernel (adjust/), which holds one adjustment at a time: the record keeps the
// kernel's stamp of its own start, and a point, a solve or an analysis after another user of
// the kernel has started its own adjustment fails instead of working on someone else's counts.
// Solved parameters stay usable for transforming points whatever the kernel does.
#include <array>
#include <cstdint>
#include <span>

#include "transform/reduced_equations.h"
#include "transform/transform_codes.h"

namespace palvek::transform {

inline constexpr int kParams2d = 6;
inline constexpr int kPacked2d = 21;  // packed normal matrix of six unknowns

// Parameter numbers (from 1).
inline constexpr int kTx = 1, kTy = 2, kEps1 = 3, kEps2 = 4, kM1 = 5, kM2 = 6;

// Model types.
inline constexpr int kSimilarity = 4;
inline constexpr int kFiveParameter = 5;
inline constexpr int kAffine = 6;

// Parameter statuses of ties, besides those of transform_codes.h.
inline constexpr int32_t kTiedEstimated = 3;  // holds the preceding parameter, which is estimated
inline constexpr int32_t kTiedFixed = 4;      // holds the preceding parameter, which is fixed

// Largest number of solves TR2PAR makes.
inline constexpr int kMaxSolves = 100;

using Params2d = std::array<double, kParams2d>;

// Coefficients of the forward transformation without translation, and the sines and cosines
// of the inverse rotations, taken once per solve for the per-point transformations.
struct Forward2d {
  double a11, a12;  // m1 cos(eps1), m2 sin(eps2)
  double a21, a22;  // -m1 sin(eps1), m2 cos(eps2)
  double tx, ty;
};
struct Inverse2d {
  double s1, c1;    // sin, cos of eps1' (first inverse row)
  double s2, c2;    // sin, cos of eps2' (second inverse row)
  double m1, m2;    // row scales
  double tx, ty;
};

// Forward coefficients and translation of the parameters w.
Forward2d forward_coefficients(const Params2d& w);

namespace detail {
using Reduced2d = ReducedEquations<kPacked2d, kParams2d, 2>;
struct Tr2Stat {
  double normal[kPacked2d];   // normal matrix, after a solve the cofactor matrix of the unknowns
  double rhs[kParams2d];      // right-hand side of the normal equations
  Params2d W6K;               // parameters: start values before a solve, solved values after it
  Params2d D6K;               // corrections of the last solve, in the parametrisation of W6K
  Params2d W6Z;               // parameters of the inverse transformation
  std::array<int32_t, kParams2d> K6K;  // status per parameter
  int32_t points;             // identical points added since the last start or restart
  StateWord state;
  uint32_t kernel_stamp;      // the kernel's stamp after this adjustment's start
  Forward2d forward;          // of W6K, taken by the last successful solve
  Inverse2d inverse;          // of W6Z, likewise
  Reduced2d reduced;          // the same points reduced to the first one
  double cofactor_x0, cofactor_y0;  // source point to which the cofactors of the last solve refer
};
extern Tr2Stat TR2STAT;  // zero at load
}  // namespace detail

// ---- adjustment ------------------------------------------------------------------------------

// Starts an adjustment of model type ityp (4, 5, 6) with the settings, or restarts the solved
// one from its solved values (-1; the settings are not read). Returns 0 or a code 1..5.
int TR2INI(int ityp, const Settings& settings);

// The two linearised observation rows of one identical point (x, y) -> (X, Y) at the current
// parameters: misclosures computed minus observed, and the coefficients of the unknowns in
// the kernel's row form (fki(i, j) at [i - 1 + 2 (j - 1)], row 1 for X, row 2 for Y).
struct Rows2d {
  std::array<double, 2> w;
  int32_t nu;
  std::array<int32_t, kParams2d> kkf;
  std::array<double, 2 * kParams2d> fki;
};
Rows2d TR2FGK(double x, double y, double X, double Y);

// The same rows with the coefficients taken at the source coordinates reduced to (x0, y0): the
// rows of the reduced unknowns, in which the translations are those of the point (x0, y0). The
// misclosures are those of the host's coordinates. With (x0, y0) = (0, 0) these are TR2FGK's
// rows bit for bit.
Rows2d rows_about(double x, double y, double X, double Y, double x0, double y0);

// Adds an identical point with the weights px, py of its target coordinates.
int TR2AVA(double x1, double y1, double x2, double y2, double px, double py);

// Outputs of a solve and which of them a given outcome writes.
struct Solve2d : SolveOutcome {
  bool wrote_results = false;   // kps, dpk, wpk, fpk, vtpv, s0
  bool wrote_inverse = false;   // wpz
  std::array<int32_t, kParams2d> kps{};
  Params2d dpk{}, wpk{}, fpk{}, wpz{};
};
Solve2d TR2LOE();

// Shift of the transformed position of source point (x, y) caused by the last corrections.
struct Shift2d {
  int code;
  double dx, dy;
};
Shift2d TR2EDU(double x, double y);

// Similarity through two identical points, as start values in parameter order. Source point
// k is (x1[k], y1[k]), target point k is (x2[k], y2[k]). Code 0 or kPointsCoincide.
struct StartValues2d {
  int code;
  Params2d par;
};
StartValues2d TR2NAE(std::span<const double, 2> x1, std::span<const double, 2> y1,
                     std::span<const double, 2> x2, std::span<const double, 2> y2);

// Whole iteration from coordinate lists: model type 5 or 6 (anything else: 4), one weight for
// every coordinate, convergence on the translation corrections (ikrit 1) or on the point shifts,
// tolerance tol (m). The outputs are those of TR2LOE as its calls wrote them. An iteration from
// the default start values that ends in kNotInvertible or kNoConvergence (a quarter turn, say)
// is run once more from the closed-form similarity of all points, and its outcome is returned.
struct Iteration2d {
  int code = 0;
  bool wrote_fg = false;
  bool wrote_results = false;   // kps, wpk, fpk, vtpv, s0
  std::array<int32_t, kParams2d> kps{};
  Params2d wpk{}, fpk{};
  double vtpv = 0, s0 = 0;
  int32_t fg = 0;
};
Iteration2d TR2PAR(int ityp, std::span<const double> xss, std::span<const double> yss,
                   std::span<const double> xsz, std::span<const double> ysz, double p, int ikrit, double tol);

// ---- analysis and application ----------------------------------------------------------------

// Residuals (transformed source minus target), redundancy numbers, normalised residuals
// (without the unit-weight factor) and gross-error estimates of one identical point.
struct Analysis2d {
  int code;
  double vx, vy, rx, ry, nvx, nvy, gx, gy;
};
Analysis2d TR2ANA(double x1, double y1, double x2, double y2, double px, double py);

// Inverse transformation modes, besides the forward ones of transform_codes.h.
inline constexpr int kInverse = 3;
inline constexpr int kInverseNoShift = 4;

struct Point2d {
  int code;
  double x, y;
};

// Transforms a point with the solved adjustment. This is the per-point routine of the residual
// distribution: in the solved state it does the formula and nothing else.
Point2d TR2UMP(int iart, double x, double y);

// Transforms a point with the parameters par (forward modes only); no state.
Point2d TRFUMP(int iart, const Params2d& par, double x, double y);

}  // namespace palvek::transform
