#pragma once
// Spatial similarity (seven-parameter Helmert transformation) between two Cartesian systems,
// estimated from identical points by iterated least squares, analysed point by point and
// applied.
//
// Seven parameters, always in this order: tx, ty, tz (m), a1, a2, a3 (rad, rotations about the
// first, second and third axis), m (scale factor). A source point X1 maps to
//   X2 = T + m R X1,  R = Rz(a3) Ry(a2) Rx(a1),
// rigorous for any angles. Inside the normal equations the rotations are in units of 1e-6 rad
// and the scale in units of 1e-6, so that all unknowns are of one size; at the interface
// everything is radians and plain factors. The model is not linear in its rotations and
// scale: every solve linearises it at the current values (TR3FGK) and the host restarts from
// the solved values (TR3INI with type -1) until the corrections are small.
//
// The adjustment is one record, TR3STAT, with its rotation matrix in TR3ROT. As in the plane
// family, the record keeps the least-squares kernel's stamp of its own start, and a point, a
// solve or an analysis after another user of the kernel has started its own adjustment fails.
#include <array>
#include <cstdint>
#include <span>

#include "transform/reduced_equations.h"
#include "transform/transform_codes.h"

namespace palvek::transform {

inline constexpr int kParams3d = 7;
inline constexpr int kPacked3d = 28;  // packed normal matrix of seven unknowns

// Parameter numbers (from 1).
inline constexpr int kTx3 = 1, kTy3 = 2, kTz3 = 3, kA1 = 4, kA2 = 5, kA3 = 6, kScale3 = 7;

// Model type of a new 3D adjustment.
inline constexpr int kHelmert = 1;

// Units of the rotation and scale unknowns inside the normal equations.
inline constexpr double kMicro = 1e-6;

using Params3d = std::array<double, kParams3d>;

struct Vec3 {
  double x, y, z;
};

// Rotation matrix, row by row (r11, r12, r13, r21, ...).
using Rotation = std::array<double, 9>;

// Sines and cosines of the three rotations.
struct Angles3 {
  double s1, c1, s2, c2, s3, c3;
};

Angles3 sines_and_cosines(double a1, double a2, double a3);
Rotation rotation_matrix(const Angles3& a);
// R v, each row summed from the left.
Vec3 rotate(const Rotation& r, double x, double y, double z);

// Below this |cos a2| its square is less than half an ulp of 1: a2 is +-pi/2 to working
// precision. (x + zr sin a2) / cos a2 has then lost its digits to cancellation, and the split
// of the remaining rotation into a1 and a3 is lost in rounding.
inline constexpr double kCosineVanishes = 1.0 / 134217728.0;  // 2^-27

// factor (x + zr sin a2) / cos a2 for the source point p, zr being the third component of R p:
// the third row's derivative by a2, negated. Where cos a2 vanishes (a2 at +-pi/2 to working
// precision, or the zero state before any start) it is taken in the division-free form
// factor (cos a2 x + sin a2 (sin a1 y + cos a1 z)), which is the same expression.
double a2_third_row(double factor, const Angles3& a, const Vec3& p, double zr);

namespace detail {
using Reduced3d = ReducedEquations<kPacked3d, kParams3d, 3>;
struct Tr3Stat {
  double normal[kPacked3d];   // normal matrix, after a solve the cofactor matrix of the unknowns
  double rhs[kParams3d];      // right-hand side of the normal equations
  Params3d W7K;               // parameters: start values before a solve, solved values after it
  Params3d D7K;               // corrections of the last solve (rad, factor)
  std::array<int32_t, kParams3d> K7K;  // status per parameter: 0, 1 estimated, 2 fixed
  int32_t points;             // identical points added since the last start or restart
  StateWord state;
  Angles3 angles;             // of W7K, taken whenever the rotation matrix is set from W7K
  uint32_t kernel_stamp;      // the kernel's stamp after this adjustment's start
  Reduced3d reduced;          // the same points reduced to the first one
  Vec3 cofactor_origin;       // source point to which the cofactors of the last solve refer
};
// Rotation matrix of the adjustment, and the scale and translation that only D3TRPA sets.
struct Tr3Rot {
  Rotation R;
  double scale;
  Vec3 translation;
};
extern Tr3Stat TR3STAT;  // zero at load
extern Tr3Rot TR3ROT;    // zero at load
}  // namespace detail

// ---- adjustment ------------------------------------------------------------------------------

// Starts an adjustment (ityp 1) with the settings (status 0, 1, 2), or restarts the solved one
// from its solved values (-1; the settings are not read). Returns 0 or a code 1..5.
int TR3INI(int ityp, const Settings& settings);

// The three linearised observation rows of one identical point at the current parameters:
// misclosures computed minus observed, and the coefficients of the unknowns in the kernel's row
// form (fki(i, j) at [i - 1 + 3 (j - 1)]); columns beyond nu are zero. No state is checked.
struct Rows3d {
  std::array<double, 3> w;
  int32_t nu;
  std::array<int32_t, kParams3d> kkf;
  std::array<double, 3 * kParams3d> fki;
};
Rows3d TR3FGK(const Vec3& source, const Vec3& target);

// The same rows with the coefficients taken at the source point reduced to the point o: the rows
// of the reduced unknowns, whose translations are those of o. The misclosures are those of the
// host's coordinates. With o = (0, 0, 0) these are TR3FGK's rows bit for bit.
Rows3d rows_about(const Vec3& source, const Vec3& target, const Vec3& o);

// Adds an identical point with the weights px, py, pz of its target coordinates.
int TR3AVA(const Vec3& source, const Vec3& target, double px, double py, double pz);

// Outputs of a solve and which of them a given outcome writes.
struct Solve3d : SolveOutcome {
  bool wrote_results = false;  // kps, dpk, wpk, fpk, vtpv, s0
  std::array<int32_t, kParams3d> kps{};
  Params3d dpk{}, wpk{}, fpk{};
};
Solve3d TR3LOE();

// The similarity through three identical points as start values. Code 0, or kPointsCoincide
// with nothing written (wrote_scale false) or with only the scale written.
struct StartValues3d {
  int code = 0;
  bool wrote_scale = false;
  Params3d par{};
};
StartValues3d TR3NAE(std::span<const double, 3> x1, std::span<const double, 3> y1, std::span<const double, 3> z1,
                     std::span<const double, 3> x2, std::span<const double, 3> y2, std::span<const double, 3> z2);

// ---- analysis and application ----------------------------------------------------------------

// Residuals (transformed source minus target), redundancy numbers, normalised residuals
// (without the unit-weight factor) and gross-error estimates of one identical point.
struct Analysis3d {
  int code;
  Vec3 v, r, nv, g;
};
Analysis3d TR3ANA(const Vec3& source, const Vec3& target, double px, double py, double pz);

struct Point3d {
  int code;
  Vec3 p;
};

// Shift of the transformed position of source point p caused by the last corrections.
Point3d TR3EDU(const Vec3& p);

// Transforms a point with the solved adjustment (mode 1 with, 2 without translation).
Point3d TR3UMP(int iart, const Vec3& p);

// Transforms a point with the parameters par: the rigorous rotation, or its small-angle form.
Point3d TRRUMP(int iart, const Params3d& par, const Vec3& p);
Point3d TRRUMPAPR(int iart, const Params3d& par, const Vec3& p);

// East, north and up components of the vector d at the point p, in the frame of the point's
// spherical latitude and longitude.
Vec3 TR3HOR(const Vec3& p, const Vec3& d);

// Sets TR3ROT from parameters with rotations in seconds of arc, and transforms a point with it.
void D3TRPA(const Params3d& par);
Vec3 D3TRPU(const Vec3& p);

}  // namespace palvek::transform
