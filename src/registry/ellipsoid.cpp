#include "registry/ellipsoid.h"

#include <cmath>

#include "core/pmath.h"

namespace palvek::registry {

namespace detail {
Ellipsoid ELL[kEllipsoidRecords];
}

namespace {

struct Axes {
  double a;
  double b;
};

// Built-in ellipsoids: b is the stored flattening factor times a (WGS 72 stores b itself).
bool builtin_axes(int iell, double a_user, double b_user, Axes& out) {
  switch (iell) {
    case kEllBessel: out = {6377397.155, 6377397.155 * 0.9966572268183839}; return true;
    case kEllHayford: out = {6378388.0, 6378388.0 * 0.9966329966329966}; return true;
    case kEllWgs72: out = {6378135.0, 6356750.52}; return true;
    case kEllGrs80: out = {6378137.0, 6378137.0 * 0.9966471893188177}; return true;
    case kEllKrassowsky: out = {6378245.0, 6378245.0 * 0.9966476701307408}; return true;
    case kEllClarke1880: out = {6378249.2, 6378249.2 * 0.9965924504800584}; return true;
    case kEllUser: out = {a_user, b_user}; return true;
    default: return false;
  }
}

// Coefficients of the meridian arc in x = e'^2, to x^5.
std::array<double, 6> arc_coefficients(double x) {
  const double x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x;
  return {
      1.0 - (3.0 / 4.0) * x + (45.0 / 64.0) * x2 - (175.0 / 256.0) * x3 + (11025.0 / 16384.0) * x4 -
          (43659.0 / 65536.0) * x5,
      -(3.0 / 8.0) * x + (15.0 / 32.0) * x2 - (525.0 / 1024.0) * x3 + (2205.0 / 4096.0) * x4 -
          (72765.0 / 131072.0) * x5,
      (15.0 / 256.0) * x2 - (105.0 / 1024.0) * x3 + (2205.0 / 16384.0) * x4 - (10395.0 / 65536.0) * x5,
      -(35.0 / 3072.0) * x3 + (315.0 / 12288.0) * x4 - (31185.0 / 786432.0) * x5,
      (315.0 / 131072.0) * x4 - (3465.0 / 524288.0) * x5,
      -(693.0 / 1310720.0) * x5,
  };
}

// Coefficients f_k of the footpoint latitude as a series in the rectifying latitude mu,
//   phi = mu + sum f_k sin 2k mu,   mu = G / (c g1),
// the reversion (Lagrange) of the arc's own series mu = phi + sum a_k sin 2k phi with
// a_k = g_(k+1) / g1, to the fifth order (a_k counting as order k). On the built-in
// ellipsoids it meets the arc to 2e-16 rad (1e-9 m of arc).
std::array<double, 5> footpoint_coefficients(const std::array<double, 6>& g) {
  const double inv_g1 = 1.0 / g[0];
  const double a1 = g[1] * inv_g1, a2 = g[2] * inv_g1, a3 = g[3] * inv_g1, a4 = g[4] * inv_g1, a5 = g[5] * inv_g1;
  const double a1s = a1 * a1, a1c = a1s * a1, a1q = a1s * a1s;
  return {
      -a1 - a1 * a2 + a1c / 2.0 - a2 * a3 + a1 * a2 * a2 - a1s * a3 / 2.0 + a1c * a2 / 3.0 - a1q * a1 / 12.0,
      -a2 + a1s - 2.0 * a1 * a3 + 4.0 * a1s * a2 - 4.0 * a1q / 3.0,
      -a3 + 3.0 * a1 * a2 - 3.0 * a1c / 2.0 - 3.0 * a1 * a4 + 9.0 * a1s * a3 + 9.0 * a1 * a2 * a2 / 2.0 -
          27.0 * a1c * a2 / 2.0 + 27.0 * a1q * a1 / 8.0,
      -a4 + 4.0 * a1 * a3 + 2.0 * a2 * a2 - 8.0 * a1s * a2 + 8.0 * a1q / 3.0,
      -a5 + 5.0 * a1 * a4 + 5.0 * a2 * a3 - 25.0 * a1s * a3 / 2.0 - 25.0 * a1 * a2 * a2 / 2.0 +
          125.0 * a1c * a2 / 6.0 - 125.0 * a1q * a1 / 24.0,
  };
}

}  // namespace

bool ellipsoid_of_code(int iell, double a_user, double b_user, Ellipsoid& out) {
  Axes ax;
  if (!builtin_axes(iell, a_user, b_user, ax)) return false;
  Ellipsoid e;
  e.a = ax.a;
  e.b = ax.b;
  e.c = ax.a * ax.a / ax.b;
  e.e2 = 1.0 - ax.b / e.c;
  e.ep2 = e.c / ax.b - 1.0;
  e.arc = arc_coefficients(e.ep2);
  e.inv_c = 1.0 / e.c;
  e.inv_arc_radius = 1.0 / (e.c * e.arc[0]);
  e.footpoint = footpoint_coefficients(e.arc);
  out = e;
  return true;
}

void ELLPAR(int index, int iell, double a_user, double b_user) {
  Ellipsoid e;
  if (!valid_record(index) || !ellipsoid_of_code(iell, a_user, b_user, e)) return;
  detail::ELL[index] = e;
}

double meridian_arc(const Ellipsoid& e, double phi) {
  double s, c;
  math::sincos_latitude(phi, s, c);
  return meridian_arc(e, phi, s, c);
}

Radii ELLRAD(const Ellipsoid& e, double phi) { return radii_from_cos(e, math::cos(phi)); }

EccentricityAndN ELLRAL(const Ellipsoid& e, double phi) {
  const double cphi = math::cos(phi);
  return {std::sqrt(e.e2), e.c / std::sqrt(1.0 + e.ep2 * cphi * cphi)};
}

double ALMCEQ(double phi, double e) {
  const double quarter_pi = 2.0 * math::kPi * 0.125;
  const double esin = e * math::sin(phi);
  return math::tan(quarter_pi + phi / 2.0) * math::pow((1.0 - esin) / (1.0 + esin), e / 2.0);
}

}  // namespace palvek::registry
