// Both transformation families on clean data, as a new user tries them: exact quarter and half
// turns from the default start values, the precision measures of a plane adjustment at
// Gauss-Krueger coordinates against the same adjustment on centred coordinates and against a
// least-squares solution in binary128 written here, and the three-point start values at
// earth-centred coordinates.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/transform.h"
#include "transform/transform2d.h"
#include "transform/transform3d.h"

namespace {

using palvek_test::kUnwrittenInt;
using palvek_test::Setting;

constexpr double kPi = 3.141592653589793;

// ---- plane family ----------------------------------------------------------------------------

struct Plane {
  std::vector<double> x, y, X, Y, px, py;
  int size() const { return static_cast<int>(x.size()); }
};

struct Solve2 {
  std::array<int32_t, 6> kps{};
  std::array<double, 6> dpk{}, wpk{}, fpk{}, wpz{};
  double vtpv = 0, s0 = 0;
  int32_t fg = kUnwrittenInt, ierr = kUnwrittenInt, ising = 0;
};

// One solve of the points after a start (ityp 4..6 with the settings) or a restart (-1).
Solve2 plane_solve(int32_t ityp, const Plane& d, const std::vector<Setting>& settings = {}) {
  Solve2 r;
  EXPECT_EQ(palvek_test::start(TR2INI, ityp, settings), 0);
  for (int i = 0; i < d.size(); ++i) {
    int32_t ierr = kUnwrittenInt;
    TR2AVA(&d.x[i], &d.y[i], &d.X[i], &d.Y[i], &d.px[i], &d.py[i], &ierr);
    EXPECT_EQ(ierr, 0);
  }
  TR2LOE(r.kps.data(), r.dpk.data(), r.wpk.data(), r.fpk.data(), r.wpz.data(), &r.vtpv, &r.s0, &r.fg, &r.ierr,
         &r.ising);
  return r;
}

// Solves and restarts until no point moves by more than 1e-9 m (at most 30 solves), the way the
// page's calling order gives it.
Solve2 plane_iterate(int32_t ityp, const Plane& d, const std::vector<Setting>& settings = {}) {
  Solve2 r;
  for (int solve = 0; solve < 30; ++solve) {
    r = plane_solve(solve == 0 ? ityp : -1, d, settings);
    if (r.ierr != 0) return r;
    double largest = 0;
    for (int i = 0; i < d.size(); ++i) {
      double dx, dy;
      int32_t ierr;
      TR2EDU(&d.x[i], &d.y[i], &dx, &dy, &ierr);
      largest = std::fmax(largest, std::fmax(std::fabs(dx), std::fabs(dy)));
    }
    if (largest < 1e-9) break;
  }
  return r;
}

struct Par2 {
  int32_t ierr = kUnwrittenInt, fg = 0;
  std::array<int32_t, 6> kps{};
  std::array<double, 6> wpk{}, fpk{};
  double vtpv = 0, s0 = -1;
};

Par2 plane_par(int32_t ityp, const Plane& d, int32_t ikrit) {
  Par2 r;
  int32_t np = d.size();
  double p = d.px[0], tol = 1e-6;
  TR2PAR(&ityp, &np, d.x.data(), d.y.data(), d.X.data(), d.Y.data(), &p, &ikrit, &tol, r.kps.data(), r.wpk.data(),
         r.fpk.data(), &r.vtpv, &r.s0, &r.fg, &r.ierr);
  return r;
}

// The square of the issue, 1 km across about the origin, turned by `turn` (rad, anticlockwise:
// the model's eps is -turn) and shifted by (100, 200). Quarter turns are built exactly.
Plane turned_square(double turn) {
  Plane d;
  const double c = std::cos(turn), s = std::sin(turn);
  for (const auto& [x, y] : {std::pair{-500.0, -500.0}, {500.0, -500.0}, {500.0, 500.0}, {-500.0, 500.0}}) {
    d.x.push_back(x);
    d.y.push_back(y);
    if (turn == kPi / 2) {
      d.X.push_back(100 - y);
      d.Y.push_back(200 + x);
    } else if (turn == -kPi / 2) {
      d.X.push_back(100 + y);
      d.Y.push_back(200 - x);
    } else {
      d.X.push_back(100 + c * x - s * y);
      d.Y.push_back(200 + s * x + c * y);
    }
    d.px.push_back(1);
    d.py.push_back(1);
  }
  return d;
}

// Difference of two angles, brought into (-pi, pi].
double angle_difference(double a, double b) { return std::remainder(a - b, 2 * kPi); }

void expect_turned_square(const std::array<double, 6>& w, double turn, double s0) {
  EXPECT_NEAR(w[0], 100, 1e-9);
  EXPECT_NEAR(w[1], 200, 1e-9);
  EXPECT_NEAR(angle_difference(w[2], -turn), 0, 1e-12);
  EXPECT_NEAR(angle_difference(w[3], -turn), 0, 1e-12);
  EXPECT_NEAR(w[4], 1, 1e-12);
  EXPECT_NEAR(w[5], 1, 1e-12);
  EXPECT_LT(s0, 1e-9);
}

// ---- spatial family --------------------------------------------------------------------------

struct P3 {
  double x, y, z;
};

// A point turned by a quarter (q = 1) or half (q = 2) turn, or not (q = 0), about axis 0, 1, 2,
// anticlockwise seen from the axis' positive end; exact.
P3 turned(const P3& p, int axis, int q) {
  P3 r = p;
  for (int k = 0; k < q; ++k) {
    if (axis == 0) r = {r.x, -r.z, r.y};
    if (axis == 1) r = {r.z, r.y, -r.x};
    if (axis == 2) r = {-r.y, r.x, r.z};
  }
  return r;
}

std::vector<P3> cube() {
  std::vector<P3> c;
  for (int k = 0; k < 8; ++k) c.push_back({k & 1 ? 10.0 : -10.0, k & 2 ? 10.0 : -10.0, k & 4 ? 10.0 : -10.0});
  return c;
}
const std::vector<P3> kThreePoints = {{10, 0, 0}, {0, 10, 0}, {0, 0, 10}};

struct Solve3 {
  std::array<int32_t, 7> kps{};
  std::array<double, 7> dpk{}, wpk{}, fpk{};
  double vtpv = 0, s0 = 0;
  int32_t fg = 0, ierr = kUnwrittenInt, ising = 0;
  int solves = 0;
};

// The page's calling order: start, points, solve, shifts, restart ... until no point moves by
// more than 1e-9 m, at most 30 solves.
Solve3 space_iterate(const std::vector<P3>& src, const std::vector<P3>& dst, const std::vector<Setting>& settings) {
  Solve3 r;
  for (r.solves = 1; r.solves <= 30; ++r.solves) {
    EXPECT_EQ(palvek_test::start(TR3INI, r.solves == 1 ? 1 : -1, settings), 0);
    for (std::size_t k = 0; k < src.size(); ++k) {
      double p = 1;
      int32_t ierr = kUnwrittenInt;
      TR3AVA(&src[k].x, &src[k].y, &src[k].z, &dst[k].x, &dst[k].y, &dst[k].z, &p, &p, &p, &ierr);
      EXPECT_EQ(ierr, 0);
    }
    TR3LOE(r.kps.data(), r.dpk.data(), r.wpk.data(), r.fpk.data(), &r.vtpv, &r.s0, &r.fg, &r.ierr, &r.ising);
    if (r.ierr != 0) return r;
    double largest = 0;
    for (const P3& s : src) {
      double dx, dy, dz;
      int32_t ierr;
      TR3EDU(&s.x, &s.y, &s.z, &dx, &dy, &dz, &ierr);
      largest = std::fmax(largest, std::fmax(std::fabs(dx), std::fmax(std::fabs(dy), std::fabs(dz))));
    }
    if (largest < 1e-9) break;
  }
  return r;
}

struct Nae3 {
  std::array<double, 7> par{};
  int32_t ierr = kUnwrittenInt;
};

Nae3 three_point_start(const std::array<P3, 3>& src, const std::array<P3, 3>& dst) {
  double x1[3], y1[3], z1[3], x2[3], y2[3], z2[3];
  for (int k = 0; k < 3; ++k) {
    x1[k] = src[k].x;
    y1[k] = src[k].y;
    z1[k] = src[k].z;
    x2[k] = dst[k].x;
    y2[k] = dst[k].y;
    z2[k] = dst[k].z;
  }
  Nae3 r;
  TR3NAE(x1, y1, z1, x2, y2, z2, r.par.data(), &r.ierr);
  return r;
}

// Largest coordinate difference between the points transformed with par and their targets.
double miss(const std::array<double, 7>& par, const std::vector<P3>& src, const std::vector<P3>& dst) {
  double worst = 0;
  for (std::size_t k = 0; k < src.size(); ++k) {
    int32_t iart = 1, ierr;
    double x, y, z;
    TRRUMP(&iart, par.data(), &src[k].x, &src[k].y, &src[k].z, &x, &y, &z, &ierr);
    worst = std::fmax(worst, std::fmax(std::fabs(x - dst[k].x), std::fmax(std::fabs(y - dst[k].y), std::fabs(z - dst[k].z))));
  }
  return worst;
}

std::vector<Setting> all_given(const std::array<double, 7>& par) {
  std::vector<Setting> s;
  for (int k = 0; k < 7; ++k) s.push_back({k + 1, 1, par[k]});
  return s;
}

// ---- a least-squares oracle in binary128 -----------------------------------------------------

// The plane adjustment of the points, solved by Gauss-Newton in binary128 on the host's
// coordinates as they are (no reduction: 113 bits hold the normal equations of Gauss-Krueger
// coordinates with weights 1e6 to some 1e-18), with its redundancy numbers, v'Pv and the
// cofactor standard deviations of the parameters (tied ones give none). Unknowns in the
// parameter order of the model type: similarity (tx, ty, eps, m), five parameters (tx, ty, eps,
// m1, m2), affine (tx, ty, eps1, eps2, m1, m2).
struct Oracle {
  std::vector<double> r;           // rx, ry per point
  std::array<double, 6> sigma{};   // cofactor standard deviations by parameter number
  double vtpv = 0;
};

#ifdef PALVEK_TEST_QUADMATH
}  // namespace
#include <quadmath.h>
namespace {
using Wide = __float128;
Wide wsin(Wide a) { return sinq(a); }
Wide wcos(Wide a) { return cosq(a); }
Wide wsqrt(Wide a) { return sqrtq(a); }
Wide wabs(Wide a) { return a < 0 ? -a : a; }

Oracle oracle(int type, const Plane& d, std::array<double, 6> start) {
  const int u = type == 4 ? 4 : type == 5 ? 5 : 6;
  const int param_of[3][6] = {{0, 1, 2, 4}, {0, 1, 2, 4, 5}, {0, 1, 2, 3, 4, 5}};
  const int* param = param_of[type - 4];
  std::array<Wide, 6> w;
  for (int k = 0; k < 6; ++k) w[k] = start[k];
  Wide N[6][12];
  // Rows of point i at w: misclosures f - obs and the derivatives by the unknowns.
  auto rows = [&](int i, Wide* fx, Wide* fy, Wide& vx, Wide& vy) {
    const Wide x = d.x[i], y = d.y[i];
    const Wide s1 = wsin(w[2]), c1 = wcos(w[2]), s2 = wsin(w[3]), c2 = wcos(w[3]), m1 = w[4], m2 = w[5];
    vx = w[0] + m1 * c1 * x + m2 * s2 * y - Wide(d.X[i]);
    vy = w[1] - m1 * s1 * x + m2 * c2 * y - Wide(d.Y[i]);
    const Wide dX[6] = {1, 0, -m1 * s1 * x, m2 * c2 * y, c1 * x, s2 * y};
    const Wide dY[6] = {0, 1, -m1 * c1 * x, -m2 * s2 * y, -s1 * x, c2 * y};
    for (int j = 0; j < u; ++j) {
      fx[j] = dX[param[j]];
      fy[j] = dY[param[j]];
    }
    if (type != 6) {  // eps2 moves with eps1
      fx[2] += dX[3];
      fy[2] += dY[3];
    }
    if (type == 4) {  // m2 moves with m1
      fx[3] += dX[5];
      fy[3] += dY[5];
    }
  };
  for (int iter = 0; iter < 8; ++iter) {
    Wide rhs[6] = {};
    for (auto& row : N)
      for (Wide& e : row) e = 0;
    for (int i = 0; i < d.size(); ++i) {
      Wide fx[6], fy[6], vx, vy;
      rows(i, fx, fy, vx, vy);
      for (int a = 0; a < u; ++a) {
        rhs[a] -= Wide(d.px[i]) * fx[a] * vx + Wide(d.py[i]) * fy[a] * vy;
        for (int b = 0; b < u; ++b) N[a][b] += Wide(d.px[i]) * fx[a] * fx[b] + Wide(d.py[i]) * fy[a] * fy[b];
      }
    }
    for (int a = 0; a < u; ++a) {
      for (int b = 0; b < u; ++b) N[a][u + b] = a == b ? 1 : 0;
    }
    // Gauss-Jordan with row pivoting: N becomes its inverse in columns u..2u-1.
    for (int k = 0; k < u; ++k) {
      int p = k;
      for (int i = k + 1; i < u; ++i)
        if (wabs(N[i][k]) > wabs(N[p][k])) p = i;
      for (int j = 0; j < 2 * u; ++j) std::swap(N[k][j], N[p][j]);
      const Wide piv = N[k][k];
      for (int j = 0; j < 2 * u; ++j) N[k][j] /= piv;
      for (int i = 0; i < u; ++i) {
        if (i == k) continue;
        const Wide f = N[i][k];
        for (int j = 0; j < 2 * u; ++j) N[i][j] -= f * N[k][j];
      }
    }
    for (int a = 0; a < u; ++a) {
      Wide dx = 0;
      for (int b = 0; b < u; ++b) dx += N[a][u + b] * rhs[b];
      w[param[a]] += dx;
    }
    if (type != 6) w[3] = w[2];
    if (type == 4) w[5] = w[4];
  }
  Oracle o;
  Wide vtpv = 0;
  for (int i = 0; i < d.size(); ++i) {
    Wide fx[6], fy[6], vx, vy;
    rows(i, fx, fy, vx, vy);
    Wide qx = 0, qy = 0;
    for (int a = 0; a < u; ++a)
      for (int b = 0; b < u; ++b) {
        qx += fx[a] * N[a][u + b] * fx[b];
        qy += fy[a] * N[a][u + b] * fy[b];
      }
    o.r.push_back(static_cast<double>(1 - Wide(d.px[i]) * qx));
    o.r.push_back(static_cast<double>(1 - Wide(d.py[i]) * qy));
    vtpv += Wide(d.px[i]) * vx * vx + Wide(d.py[i]) * vy * vy;
  }
  o.vtpv = static_cast<double>(vtpv);
  for (int a = 0; a < u; ++a) o.sigma[param[a]] = static_cast<double>(wsqrt(N[a][u + a]));
  return o;
}
#endif

// ---- row C: the data -------------------------------------------------------------------------

// The six points of the issue at Gauss-Krueger coordinates (or moved by -(3500000, 5500000)),
// targets shifted by (100, 200) and disturbed by up to 2 cm; the first point weighted 1e6 or
// all weighted alike.
Plane row_c(bool centred, bool heavy_first) {
  const double xs[6] = {3499500, 3500500, 3500500, 3499500, 3500000, 3500250};
  const double ys[6] = {5499500, 5499500, 5500500, 5500500, 5500000, 5499900};
  const double noise[6][2] = {{0.004, -0.011}, {-0.017, 0.006}, {0.012, 0.019}, {-0.008, -0.015},
                              {0.020, -0.003}, {-0.006, 0.009}};
  const double ox = centred ? 3500000 : 0, oy = centred ? 5500000 : 0;
  Plane d;
  for (int i = 0; i < 6; ++i) {
    d.x.push_back(xs[i] - ox);
    d.y.push_back(ys[i] - oy);
    d.X.push_back(xs[i] - ox + 100 + noise[i][0]);
    d.Y.push_back(ys[i] - oy + 200 + noise[i][1]);
    const double p = heavy_first && i == 0 ? 1e6 : 1;
    d.px.push_back(p);
    d.py.push_back(p);
  }
  return d;
}

// A road corridor at Gauss-Krueger coordinates (or moved by -(3500000, 5500000), sources and
// targets alike, which keeps every coordinate exact): 15 points along a diagonal of `length` m,
// up to `across` m to either side of it, mapped by small rotations and scales (different per
// axis) and a shift, targets rounded to the millimetre. The per-axis spread is a quarter of the
// length; across the corridor it is some 0.6 `across`.
Plane corridor(bool centred, double length, double across) {
  const double ox = centred ? 3500000 : 0, oy = centred ? 5500000 : 0;
  Plane d;
  for (int k = 0; k < 15; ++k) {
    const double a = length * (k / 14.0 - 0.5) / std::sqrt(2.0);
    const double b = across * ((k * 7) % 5 - 2) / 2.0 / std::sqrt(2.0);
    const double x = std::round((3500000 + a + b) * 1000) / 1000, y = std::round((5500000 - a + b) * 1000) / 1000;
    const double X = std::round((1234.5 + 1.00002 * (x * std::cos(0.01) + y * std::sin(0.0102))) * 1000) / 1000;
    const double Y = std::round((-4321.25 - 1.00002 * std::sin(0.01) * x + 0.99995 * std::cos(0.0102) * y) * 1000) / 1000;
    d.x.push_back(x - ox);
    d.y.push_back(y - oy);
    d.X.push_back(X - ox);
    d.Y.push_back(Y - oy);
    d.px.push_back(1);
    d.py.push_back(1);
  }
  return d;
}

struct Analysis2 {
  double vx, vy, rx, ry, nvx, nvy, gx, gy;
};
std::vector<Analysis2> analyse(const Plane& d) {
  std::vector<Analysis2> out;
  for (int i = 0; i < d.size(); ++i) {
    Analysis2 a{};
    int32_t ierr = kUnwrittenInt;
    TR2ANA(&d.x[i], &d.y[i], &d.X[i], &d.Y[i], &d.px[i], &d.py[i], &a.vx, &a.vy, &a.rx, &a.ry, &a.nvx, &a.nvy,
           &a.gx, &a.gy, &ierr);
    EXPECT_EQ(ierr, 0);
    out.push_back(a);
  }
  return out;
}

// ---- the table -------------------------------------------------------------------------------

enum class Via { kDriverOnShifts, kDriverOnTranslations, kStepByStep };

struct Case {
  char row;
  std::string input;
  int model;      // A, C: ITYP; B: the axis of the half turn
  double turn;    // A: the quarter turn (rad)
  Via via;        // A
  bool cube;      // B: the cube, or the three points
  bool heavy;     // C: first point weighted 1e6
  double length = 0;  // C: a corridor of this length (m) instead of the square
  double across = 0;  // C: the corridor's half width (m)
};

std::vector<Case> table() {
  std::vector<Case> t;
  for (int ityp : {4, 5, 6})
    for (double turn : {kPi / 2, -kPi / 2})
      for (Via via : {Via::kDriverOnShifts, Via::kDriverOnTranslations, Via::kStepByStep})
        t.push_back({'A', "square turned by " + std::to_string(turn) + " rad, ITYP " + std::to_string(ityp) +
                              (via == Via::kStepByStep ? ", step by step"
                                                       : via == Via::kDriverOnShifts ? ", TR2PAR IKRIT 0" : ", TR2PAR IKRIT 1"),
                     ityp, turn, via, false, false});
  for (bool c : {true, false})
    for (int axis : {0, 1, 2})
      t.push_back({'B', std::string(c ? "cube" : "three points") + " turned by 180 degrees about axis " +
                            std::to_string(axis + 1),
                   axis, 0, Via::kStepByStep, c, false});
  for (int ityp : {4, 5, 6})
    for (bool heavy : {true, false})
      t.push_back({'C', "Gauss-Krueger coordinates, ITYP " + std::to_string(ityp) +
                            (heavy ? ", first point weighted 1e6" : ", equal weights"),
                   ityp, 0, Via::kStepByStep, false, heavy});
  // Long thin corridors lying diagonally to the axes: their spread per axis is large, across
  // them small, and the normal equations of the host's coordinates lose digits.
  for (int ityp : {4, 5, 6})
    for (const auto& [length, across] : {std::pair{30000.0, 5.0}, {60000.0, 50.0}})
      t.push_back({'C', "Gauss-Krueger corridor " + std::to_string(length) + " m long, +-" + std::to_string(across) +
                            " m across, ITYP " + std::to_string(ityp),
                   ityp, 0, Via::kStepByStep, false, false, length, across});
  return t;
}

void row_a(const Case& c) {
  const Plane d = turned_square(c.turn);
  if (c.via != Via::kStepByStep) {
    // The driver restarts from the closed-form similarity where the default start values run
    // the first solve onto a scale of 0.
    const Par2 r = plane_par(c.model, d, c.via == Via::kDriverOnTranslations ? 1 : 0);
    ASSERT_EQ(r.ierr, 0);
    expect_turned_square(r.wpk, c.turn, r.s0);
    return;
  }
  // Step by step the first solve from the default start values refuses the scale of 0 with 15;
  // the page's remedy is a new start from the two-point start values.
  const Solve2 first = plane_solve(c.model, d);
  ASSERT_EQ(first.ierr, 15);
  EXPECT_EQ(first.wpk[4], 0.0);
  double x1[2] = {d.x[0], d.x[1]}, y1[2] = {d.y[0], d.y[1]}, x2[2] = {d.X[0], d.X[1]}, y2[2] = {d.Y[0], d.Y[1]};
  double par[6];
  int32_t ierr = kUnwrittenInt;
  TR2NAE(x1, y1, x2, y2, par, &ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<Setting> s = {{1, 1, par[0]}, {2, 1, par[1]}, {3, 1, par[2]}, {5, 1, par[4]}};
  if (c.model != 4) s.push_back({6, 1, par[5]});
  if (c.model == 6) s.push_back({4, 1, par[3]});
  const Solve2 r = plane_iterate(c.model, d, s);
  ASSERT_EQ(r.ierr, 0);
  expect_turned_square(r.wpk, c.turn, r.s0);
}

void row_b(const Case& c) {
  const std::vector<P3> src = c.cube ? cube() : kThreePoints;
  std::vector<P3> dst;
  for (const P3& p : src) dst.push_back(turned(p, c.model, 2));
  // From the default start values: refused with 17, never accepted with a scale of 0 or less.
  const Solve3 from_defaults = space_iterate(src, dst, {});
  EXPECT_EQ(from_defaults.ierr, 17);
  EXPECT_LE(from_defaults.wpk[6], 0.0);
  // The page's remedy: start values from three of the points.
  const Nae3 start = three_point_start({src[0], src[1], src[2]}, {dst[0], dst[1], dst[2]});
  ASSERT_EQ(start.ierr, 0);
  const Solve3 r = space_iterate(src, dst, all_given(start.par));
  ASSERT_EQ(r.ierr, 0);
  EXPECT_LE(r.solves, 2);
  EXPECT_NEAR(r.wpk[6], 1.0, 1e-12);
  EXPECT_LT(r.s0, 1e-9);
  EXPECT_LT(miss(r.wpk, src, dst), 1e-9);
}

void row_c(const Case& c) {
  const Plane centred = c.length > 0 ? corridor(true, c.length, c.across) : row_c(true, c.heavy);
  const Plane gk = c.length > 0 ? corridor(false, c.length, c.across) : row_c(false, c.heavy);
  const Solve2 rc = plane_iterate(c.model, centred);
  ASSERT_EQ(rc.ierr, 0);
  const std::vector<Analysis2> ac = analyse(centred);
  const Solve2 rg = plane_iterate(c.model, gk);
  ASSERT_EQ(rg.ierr, 0);
  const std::vector<Analysis2> ag = analyse(gk);
  ASSERT_EQ(rg.fg, rc.fg);

  // The redundancy numbers lie in [0, 1], add up to FG, and are those of the centred points.
  double sum = 0;
  for (int i = 0; i < gk.size(); ++i) {
    SCOPED_TRACE(i);
    for (double r : {ag[i].rx, ag[i].ry}) {
      EXPECT_GE(r, 0.0);
      EXPECT_LE(r, 1.0);
      sum += r;
    }
    EXPECT_NEAR(ag[i].rx, ac[i].rx, 1e-8);
    EXPECT_NEAR(ag[i].ry, ac[i].ry, 1e-8);
    // The residual tests: the residuals themselves are known to the rounding of coordinates of
    // 5e6 m (1e-9 m), which the normalised residuals carry over.
    EXPECT_NEAR(ag[i].nvx, ac[i].nvx, 1e-8);
    EXPECT_NEAR(ag[i].nvy, ac[i].nvy, 1e-8);
    EXPECT_NEAR(ag[i].gx, ac[i].gx, 1e-8);
    EXPECT_NEAR(ag[i].gy, ac[i].gy, 1e-8);
  }
  EXPECT_NEAR(sum, rg.fg, 1e-8);
  // Rotations and scales and their standard deviations do not depend on the origin; the
  // standard deviation of unit weight only to the rounding of the residuals.
  EXPECT_NEAR(rg.s0, rc.s0, 1e-6 * rc.s0);
  for (int k = 2; k < 6; ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_NEAR(rg.wpk[k], rc.wpk[k], 1e-12);
    EXPECT_NEAR(rg.fpk[k] / rg.s0, rc.fpk[k] / rc.s0, 1e-8 * rc.fpk[k] / rc.s0);
  }

#ifdef PALVEK_TEST_QUADMATH
  // Against the binary128 solution at the host's coordinates: redundancy numbers, and the
  // cofactor standard deviations of all parameters, the translations at the host's origin.
  const Oracle o = oracle(c.model, gk, rg.wpk);
  for (int i = 0; i < gk.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(ag[i].rx, o.r[2 * i], 1e-8);
    EXPECT_NEAR(ag[i].ry, o.r[2 * i + 1], 1e-8);
  }
  EXPECT_NEAR(rg.vtpv, o.vtpv, 1e-6 * o.vtpv);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k + 1);
    if (rg.kps[k] != 1) continue;
    EXPECT_NEAR(rg.fpk[k] / rg.s0, o.sigma[k], 1e-8 * o.sigma[k]);
  }
#endif
}

TEST(TransformationsOnCleanData, TheIssuesRows) {
  for (const Case& c : table()) {
    SCOPED_TRACE(std::string(1, c.row) + ": " + c.input);
    if (c.row == 'A') row_a(c);
    if (c.row == 'B') row_b(c);
    if (c.row == 'C') row_c(c);
  }
}

// Every whole degree of an exact plane rotation, through the driver with each model type.
TEST(TransformationsOnCleanData, EveryWholeDegreeOfAPlaneRotationIsSolved) {
  for (int ityp : {4, 5, 6}) {
    for (int degrees = -180; degrees <= 180; ++degrees) {
      SCOPED_TRACE("ITYP " + std::to_string(ityp) + ", " + std::to_string(degrees) + " degrees");
      const double turn = degrees == 90 ? kPi / 2 : degrees == -90 ? -kPi / 2 : degrees * kPi / 180;
      const Par2 r = plane_par(ityp, turned_square(turn), 0);
      ASSERT_EQ(r.ierr, 0);
      EXPECT_LT(r.s0, 1e-6);
      EXPECT_NEAR(angle_difference(r.wpk[2], -turn), 0, 1e-9);
      EXPECT_NEAR(r.wpk[4], 1, 1e-9);
    }
  }
}

// Quarter and half turns about each axis from the default start values: solved with a positive
// scale, or refused with a code of the page (9 where the second rotation reaches the gimbal
// lock, 17 for a scale of 0 or less); never accepted with a scale of 0 or less.
TEST(TransformationsOnCleanData, SpatialTurnsFromTheDefaultStartValuesNeverEndInAReflection) {
  for (bool use_cube : {true, false}) {
    const std::vector<P3> src = use_cube ? cube() : kThreePoints;
    for (int axis : {0, 1, 2}) {
      for (int q : {0, 1, 2}) {
        SCOPED_TRACE(std::string(use_cube ? "cube" : "three points") + ", axis " + std::to_string(axis + 1) + ", " +
                     std::to_string(90 * q) + " degrees");
        std::vector<P3> dst;
        for (const P3& p : src) dst.push_back(turned(p, axis, q));
        const Solve3 r = space_iterate(src, dst, {});
        if (r.ierr == 0) {
          EXPECT_GT(r.wpk[6], 0.0);
          EXPECT_LT(miss(r.wpk, src, dst), 1e-6);
        } else {
          EXPECT_TRUE(r.ierr == 9 || r.ierr == 17) << r.ierr;
        }
        if (q == 0) {
          EXPECT_EQ(r.ierr, 0);
        }
        if (q == 2) {
          EXPECT_EQ(r.ierr, 17);
        }
      }
    }
  }
}

// The three-point start values pass through their points within 1e-6 m at earth-centred
// coordinates as at local ones.
TEST(TransformationsOnCleanData, ThreePointStartValuesPassThroughTheirPoints) {
  struct Three {
    const char* name;
    std::array<P3, 3> src, dst;
  };
  const std::array<P3, 3> far = {P3{6378000, 0, 0}, P3{0, 6378000, 0}, P3{4510000, 4510000, 1}};
  // 9 R with R = [[1, -4, 8], [8, 4, 1], [-4, 7, 4]] / 9, a rotation: exact in integers.
  auto nine_r = [](const P3& p) {
    return P3{p.x - 4 * p.y + 8 * p.z, 8 * p.x + 4 * p.y + p.z, -4 * p.x + 7 * p.y + 4 * p.z};
  };
  const double c45 = std::sqrt(0.5);
  auto turn45 = [c45](const P3& p) { return P3{c45 * (p.x - p.y), c45 * (p.x + p.y), p.z}; };
  // A triangle of 10 km sides at earth-centred coordinates, and a datum shift of the usual size.
  const std::array<P3, 3> tri = {P3{3710514.2712, 587687.7262, 5136233.8422}, P3{3717514.2712, 589687.7262, 5131233.8422},
                                 P3{3712514.2712, 596687.7262, 5134233.8422}};
  auto shift = [](const P3& p) {
    const double a1 = 1e-6, a2 = 2e-7, a3 = -1.2e-5, m = 1 + 6.7e-6;
    return P3{598.1 + m * (p.x - a3 * p.y + a2 * p.z), 73.7 + m * (a3 * p.x + p.y - a1 * p.z),
              418.2 + m * (-a2 * p.x + a1 * p.y + p.z)};
  };
  std::vector<Three> cases;
  for (double size : {1.0, 1e-3}) {  // earth-centred, and the same at local size
    auto scaled = [size](std::array<P3, 3> a) {
      for (P3& p : a) p = {p.x * size, p.y * size, p.z * size};
      return a;
    };
    const std::array<P3, 3> f = scaled(far), t = scaled(tri);
    const bool local = size != 1.0;
    cases.push_back({local ? "9 R, local" : "9 R", f, {nine_r(f[0]), nine_r(f[1]), nine_r(f[2])}});
    cases.push_back({local ? "45 degrees, local" : "45 degrees", f, {turn45(f[0]), turn45(f[1]), turn45(f[2])}});
    cases.push_back({local ? "triangle, local" : "10 km triangle", t, {shift(t[0]), shift(t[1]), shift(t[2])}});
  }
  for (const Three& c : cases) {
    SCOPED_TRACE(c.name);
    const Nae3 r = three_point_start(c.src, c.dst);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_LT(miss(r.par, {c.src.begin(), c.src.end()}, {c.dst.begin(), c.dst.end()}), 1e-6);
  }
}

// A spatial network 1 km across at earth-centred coordinates, and the same moved to the origin:
// the same redundancy numbers, adding up to FG, and the same standard deviations of the
// rotations and the scale. Where the points lie about the origin the solve takes the host's
// coordinates as they are; at earth-centred coordinates those reduced to a point near the points
// (the mean of the points, the last solve being a restart).
void expect_spatial_precision(const std::vector<P3>& offsets, const std::vector<P3>& noise) {
  const auto& st = palvek::transform::detail::TR3STAT;
  const P3 centre = {3900000, 700000, 4950000};
  struct Analysis3 {
    double v[12];
  };
  struct Run {
    Solve3 solve;
    std::vector<Analysis3> analysis;
    palvek::transform::Vec3 origin;
  };
  auto run = [&](bool centred) {
    std::vector<P3> src, dst;
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      const P3 c = centred ? P3{0, 0, 0} : centre;
      const P3 s = {c.x + offsets[k].x, c.y + offsets[k].y, c.z + offsets[k].z};
      src.push_back(s);
      // A small rotation about the third axis, scale 1 + 5e-6, a shift of some 100 m.
      const double a3 = 1e-5, m = 1 + 5e-6;
      dst.push_back({s.x + 598.1 + (m - 1) * offsets[k].x - m * a3 * offsets[k].y + noise[k].x,
                     s.y + 73.7 + (m - 1) * offsets[k].y + m * a3 * offsets[k].x + noise[k].y,
                     s.z + 418.2 + (m - 1) * offsets[k].z + noise[k].z});
    }
    Run r;
    r.solve = space_iterate(src, dst, {});
    r.origin = st.cofactor_origin;
    for (std::size_t k = 0; k < src.size(); ++k) {
      Analysis3 a{};
      double p = 1;
      int32_t ierr = kUnwrittenInt;
      double* v = a.v;
      TR3ANA(&src[k].x, &src[k].y, &src[k].z, &dst[k].x, &dst[k].y, &dst[k].z, &p, &p, &p, v, v + 1, v + 2, v + 3,
             v + 4, v + 5, v + 6, v + 7, v + 8, v + 9, v + 10, v + 11, &ierr);
      EXPECT_EQ(ierr, 0);
      r.analysis.push_back(a);
    }
    return r;
  };
  const Run local = run(true), far = run(false);
  ASSERT_EQ(local.solve.ierr, 0);
  ASSERT_EQ(far.solve.ierr, 0);
  EXPECT_EQ(local.origin.x, 0.0);
  double mean_x = 0;  // weights of one
  for (const P3& o : offsets) mean_x += centre.x + o.x;
  EXPECT_NEAR(far.origin.x, mean_x / static_cast<double>(offsets.size()), 1e-6);
  double sum = 0;
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    SCOPED_TRACE(k);
    for (int i = 3; i < 6; ++i) {  // redundancy numbers
      EXPECT_GE(far.analysis[k].v[i], 0.0);
      EXPECT_LE(far.analysis[k].v[i], 1.0);
      EXPECT_NEAR(far.analysis[k].v[i], local.analysis[k].v[i], 1e-8);
      sum += far.analysis[k].v[i];
    }
  }
  EXPECT_NEAR(sum, far.solve.fg, 1e-8);
  for (int k = 3; k < 7; ++k) {
    SCOPED_TRACE(k + 1);
    const double want = local.solve.fpk[k] / local.solve.s0;
    EXPECT_NEAR(far.solve.fpk[k] / far.solve.s0, want, 1e-8 * want);
  }
}

TEST(TransformationsOnCleanData, SpatialPrecisionAtEarthCentredCoordinates) {
  {
    SCOPED_TRACE("network 1 km across");
    expect_spatial_precision(
        {{-379.0, -224.6, 372.5}, {-231.0, 403.2, 172.8}, {560.2, 316.1, -453.6}, {202.1, -431.6, -47.8}},
        {{0.004, -0.002, 0.001}, {-0.003, 0.005, -0.004}, {0.002, 0.001, 0.006}, {-0.005, -0.003, 0.002}});
  }
  // Corridors 30 and 60 km long lying diagonally to the axes, up to 5 m to either side of their
  // line: kilometres of spread per axis, a few metres across.
  for (double length : {30000.0, 60000.0}) {
    SCOPED_TRACE("corridor " + std::to_string(length) + " m long");
    std::vector<P3> offsets, noise;
    for (int k = 0; k < 12; ++k) {
      const double a = length * (k / 11.0 - 0.5) / std::sqrt(3.0);
      const double b = 5.0 * ((k * 7) % 5 - 2) / 2.0, c = 5.0 * ((k * 3) % 4 - 1.5) / 1.5;
      // along (1, 1, 1) / sqrt 3; across (1, -1, 0) / sqrt 2 and (1, 1, -2) / sqrt 6
      offsets.push_back({std::round((a + b / std::sqrt(2.0) + c / std::sqrt(6.0)) * 1000) / 1000,
                         std::round((a - b / std::sqrt(2.0) + c / std::sqrt(6.0)) * 1000) / 1000,
                         std::round((a - 2 * c / std::sqrt(6.0)) * 1000) / 1000});
      noise.push_back({0.001 * ((k * 5) % 7 - 3), 0.001 * ((k * 3) % 7 - 3), 0.001 * ((k * 2) % 7 - 3)});
    }
    expect_spatial_precision(offsets, noise);
  }
}

// Where the host's origin lies among the points of a network that is not thin, as in every
// adjustment of local coordinates, the solve takes the normal equations of the host's
// coordinates as they are: the computation of the plain solve, bit for bit. Far from the origin
// it takes those reduced to a point near the points, and so it does for a corridor whose
// spread per axis is large but across it small.
TEST(TransformationsOnCleanData, LocalCoordinatesAreSolvedAsTheyAre) {
  const auto& st = palvek::transform::detail::TR2STAT;
  struct Local {
    const char* name;
    Plane d;
    bool reduced;
  };
  Plane site;  // the page's example: a site grid tied to Gauss-Krueger coordinates
  site.x = {1000.0, 1800.0, 1300.0};
  site.y = {1000.0, 1100.0, 1900.0};
  site.X = {4469019.862, 4469821.725, 4469337.813};
  site.Y = {5432979.842, 5433063.851, 5433873.704};
  site.px = site.py = {1, 1, 1};
  const std::vector<Local> cases = {
      {"site grid", site, false},
      {"centred square, first point weighted 1e6", row_c(true, true), false},
      {"centred square, equal weights", row_c(true, false), false},
      {"square turned by 30 degrees", turned_square(kPi / 6), false},
      {"Gauss-Krueger square, first point weighted 1e6", row_c(false, true), true},
      {"Gauss-Krueger square, equal weights", row_c(false, false), true},
      {"corridor about the origin", corridor(true, 30000, 5), false},
      {"Gauss-Krueger corridor", corridor(false, 30000, 5), true},
  };
  for (const Local& c : cases) {
    for (int ityp : {4, 5, 6}) {
      SCOPED_TRACE(std::string(c.name) + ", ITYP " + std::to_string(ityp));
      const Solve2 r = plane_iterate(ityp, c.d);
      ASSERT_EQ(r.ierr, 0);
      EXPECT_EQ(st.cofactor_x0 != 0.0 || st.cofactor_y0 != 0.0, c.reduced);
      if (c.reduced) {  // the last solve is a restart: about the mean of the points
        double w = 0, mx = 0, my = 0;
        for (int i = 0; i < c.d.size(); ++i) {
          w += c.d.px[i] + c.d.py[i];
          mx += (c.d.px[i] + c.d.py[i]) * c.d.x[i];
          my += (c.d.px[i] + c.d.py[i]) * c.d.y[i];
        }
        EXPECT_NEAR(st.cofactor_x0, mx / w, 1e-6);
        EXPECT_NEAR(st.cofactor_y0, my / w, 1e-6);
      }
    }
  }
}

}  // namespace
