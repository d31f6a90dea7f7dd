// The projection series against a term-by-term evaluation written out here: the meridian arc
// as c times the six terms with five sines, radii from cos(phi), tan(phi) as sin/cos, the
// footpoint iteration from X/a with its stopping rule, and the nested series as the textbook
// writes them. The library sums the arc by a recurrence, shares one sine and cosine per point
// and starts the footpoint iteration closer; its results must stay within 1e-8 m and 1e-13
// degrees of this reference everywhere.
#include "projections/tm/series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "palvek.h"
#include "registry/ellipsoid.h"
#include "support/degrees.h"

namespace {

namespace reg = palvek::registry;
namespace tm = palvek::tm;
using palvek_test::kRho;

struct LiteralRadii {
  double eta2, M, N;
};

double literal_arc(const reg::Ellipsoid& e, double phi) {
  const auto& g = e.arc;
  return e.c * (g[0] * phi + g[1] * std::sin(2 * phi) + g[2] * std::sin(4 * phi) + g[3] * std::sin(6 * phi) +
                g[4] * std::sin(8 * phi) + g[5] * std::sin(10 * phi));
}

LiteralRadii literal_radii(const reg::Ellipsoid& e, double phi) {
  const double eta2 = e.ep2 * std::cos(phi) * std::cos(phi);
  const double V = std::sqrt(1 + eta2);
  return {eta2, e.c / (V * V * V), e.c / V};
}

tm::RawPoint literal_forward(const reg::Ellipsoid& e, double PHI, double DLAM) {
  const double phi = PHI / kRho, l = DLAM / kRho;
  const double G = literal_arc(e, phi);
  const LiteralRadii r = literal_radii(e, phi);
  const double t = std::sin(phi) / std::cos(phi), w = t * t;
  const double A = l * std::cos(phi), B = A * A;
  const double P1 = 5 - w + r.eta2 * (4 * r.eta2 + 9);
  const double P2 = w * (w - 58) + 61 + r.eta2 * (270 - 330 * w);
  const double P3 = w * (w * (543 - w) - 3111) + 1385;
  const double X = G + (r.N * std::sin(phi) * l * A / 2) * (1 + (B / 12) * (P1 + (B / 30) * (P2 + (B / 56) * P3)));
  const double Q1 = 1 - w + r.eta2;
  const double Q2 = w * (w - 18) + 5 + r.eta2 * (14 - 58 * w);
  const double Q3 = w * (w * (179 - w) - 479) + 61;
  const double Y = r.N * A * (1 + (B / 6) * (Q1 + (B / 20) * (Q2 + (B / 42) * Q3)));
  return {Y, X};
}

double literal_footpoint(const reg::Ellipsoid& e, double X) {
  double phi = X / e.a, delta = 1e99;
  for (int pass = 0; std::fabs(delta) >= 1e-7 && pass < 100; ++pass) {
    delta = X - literal_arc(e, phi);
    phi += delta / literal_radii(e, phi).M;
  }
  return phi;
}

struct LiteralInverse {
  double phi, dlam;
};

LiteralInverse literal_inverse(const reg::Ellipsoid& e, double Y, double X) {
  const double pf = literal_footpoint(e, X);
  const LiteralRadii rr = literal_radii(e, pf);
  const double l = rr.eta2, M = rr.M, N = rr.N;
  const double t = std::sin(pf) / std::cos(pf), r = t * t, o = (Y / N) * (Y / N);
  const double R1 = r * (3 - 9 * l) + 5 + l * (1 - 4 * l);
  const double R2 = r * (90 - 252 * l + 45 * r) + 61 + 46 * l;
  const double R3 = r * (r * (1575 * r + 4095) + 3633) + 1385;
  const double d = (t * N * o / 2) * (1 - (o / 12) * (R1 - (o / 30) * (R2 - (o / 56) * R3)));
  const double S1 = 2 * r + 1 + l;
  const double S2 = r * (24 * r + 28 + 8 * l) + 5 + 6 * l;
  const double S3 = r * (r * (720 * r + 1320) + 662) + 61;
  return {kRho * (pf - d / M), kRho * (Y / N) * (1 - (o / 6) * (S1 - (o / 20) * (S2 - (o / 42) * S3))) / std::cos(pf)};
}

tm::ConvergenceAndScale literal_convergence(const reg::Ellipsoid& e, double Y, double X) {
  const double pf = literal_footpoint(e, X);
  const LiteralRadii rr = literal_radii(e, pf);
  const double t = std::sin(pf) / std::cos(pf), g = Y / rr.N, g2 = g * g;
  const double gamma = t * g * (1 - (g2 / 3) * (t * t + 1 - rr.eta2 - (g2 / 5) * (5 * t * t + 2 + 3 * t * t * t * t)));
  return {gamma, 1 + (g2 / 2) * (1 + rr.eta2 + g2 / 12), 0};
}

void define(int32_t nr, int32_t iell) {
  const int32_t iabb = 1;
  int32_t ierr = -1;
  DEFSYSTEM(&nr, &iell, &iabb, &ierr);
  ASSERT_EQ(ierr, 0);
}

// Every built-in ellipsoid and a sphere, at latitudes up to a quarter degree from the poles
// and longitude differences of up to 6 degrees (beyond a 3-degree zone, as zone changes reach).
//
// Within 2 degrees of a pole the longitude is ill-conditioned in either evaluation: it is
// divided by cos(phi_f), so one unit in the last place of the footpoint latitude moves it by
// tan(phi_f) times that, up to 3e-13 degrees at 89.75 degrees; the convergence, a multiple of
// tan(phi_f), likewise. There the longitude is held to the 1e-8 m of the arc it spans on the
// parallel instead, and the convergence to the change that a footpoint moved by 1e-8 m of
// meridian arc makes in it.
TEST(TmSeries, AgreesWithTermByTermEvaluation) {
  constexpr double kMetres = 1e-8, kDegrees = 1e-13, kScale = 1e-15, kPolarCap = 88;
  double worst_m = 0, worst_deg = 0, worst_k = 0;
  for (int32_t iell = 0; iell <= 6; ++iell) {
    SCOPED_TRACE(iell);
    if (iell == 0) {
      const int32_t nr = 1, user = -1, iabb = 1;
      const double a = 6371000, zero = 0;
      int32_t ierr = -1;
      DEFSYSENH(&nr, &user, &iabb, &a, &a, &zero, &zero, &zero, &zero, &zero, &zero, &zero, &zero, &zero, &zero,
                &zero, &zero, &ierr);
      ASSERT_EQ(ierr, 0);
    } else {
      define(1, iell);
    }
    const reg::Ellipsoid& e = reg::tm_ellipsoid(1);
    for (double phi = -89.75; phi <= 89.75; phi += 0.25) {
      const double rad = phi / kRho;
      double g = 0;
      const int32_t nell = 0;
      MERBOG(&nell, &rad, &g);
      ASSERT_NEAR(g, literal_arc(e, rad), kMetres) << phi;
      for (double dlam = -6; dlam <= 6; dlam += 0.375) {
        const tm::RawPoint fast = tm::GEOGKA(e, phi, dlam);
        const tm::RawPoint lit = literal_forward(e, phi, dlam);
        worst_m = std::max({worst_m, std::fabs(fast.x - lit.x), std::fabs(fast.y - lit.y)});
        ASSERT_NEAR(fast.x, lit.x, kMetres) << phi << " " << dlam;
        ASSERT_NEAR(fast.y, lit.y, kMetres) << phi << " " << dlam;

        const tm::RawToGeographic inv = tm::GKAGEO(e, lit.y, lit.x);
        const LiteralInverse linv = literal_inverse(e, lit.y, lit.x);
        ASSERT_EQ(inv.ifehl, 0);
        worst_deg = std::max(worst_deg, std::fabs(inv.phi - linv.phi));
        if (std::fabs(phi) <= kPolarCap) worst_deg = std::max(worst_deg, std::fabs(inv.dlam - linv.dlam));
        ASSERT_NEAR(inv.phi, linv.phi, kDegrees) << phi << " " << dlam;
        if (std::fabs(phi) <= kPolarCap) {
          ASSERT_NEAR(inv.dlam, linv.dlam, kDegrees) << phi << " " << dlam;
        } else {
          const double parallel = literal_radii(e, rad).N * std::cos(rad) / kRho;  // m per degree
          ASSERT_NEAR(inv.dlam * parallel, linv.dlam * parallel, kMetres) << phi << " " << dlam;
        }

        const tm::ConvergenceAndScale mem = tm::GKAMEM(e, lit.y, lit.x);
        const tm::ConvergenceAndScale lmem = literal_convergence(e, lit.y, lit.x);
        ASSERT_EQ(mem.ifehl, 0);
        worst_k = std::max(worst_k, std::fabs(mem.k - lmem.k));
        if (std::fabs(phi) <= kPolarCap) {
          worst_deg = std::max(worst_deg, kRho * std::fabs(mem.gamma - lmem.gamma));
          ASSERT_NEAR(kRho * mem.gamma, kRho * lmem.gamma, kDegrees) << phi << " " << dlam;
        } else {
          const double dphi = kMetres / literal_radii(e, rad).M;
          const double conditioning = 1 / std::fabs(std::sin(rad) * std::cos(rad));  // d ln(tan phi) / d phi
          ASSERT_NEAR(mem.gamma, lmem.gamma, std::fabs(lmem.gamma) * conditioning * dphi) << phi << " " << dlam;
        }
        ASSERT_NEAR(mem.k, lmem.k, kScale) << phi << " " << dlam;
      }
    }
  }
  std::printf("largest differences: %.3g m, %.3g deg, %.3g in scale\n", worst_m, worst_deg, worst_k);
}

// On the central meridian the inverse is the footpoint latitude alone. On flattened user
// ellipsoids the footpoint's start value is only approximate, and for the strongest one its
// correction to the rectifying latitude exceeds 0.1 rad: the iteration must still settle on
// the latitude whose arc the northing is.
TEST(TmSeries, FootpointOnFlattenedEllipsoids) {
  for (double flattening : {0.0, 1 / 298.257222101, 1 / 50.0, 0.2}) {
    SCOPED_TRACE(flattening);
    const int32_t nr = 2, user = -1, iabb = -1;
    const double a = 6378137, b = a * (1 - flattening), l0 = 9, zero = 0, zb = 3, kz = 1e6, fe = 5e5, one = 1;
    int32_t ierr = -1;
    DEFSYSENH(&nr, &user, &iabb, &a, &b, &l0, &zero, &zb, &kz, &fe, &zero, &one, &one, &zero, &zero, &zero, &zero,
              &ierr);
    ASSERT_EQ(ierr, 0);
    for (double phi = -89; phi <= 89; phi += 0.5) {
      const int32_t nell = 1, mode = 3;
      const double rad = phi / kRho;
      double arc = 0;
      MERBOG(&nell, &rad, &arc);
      int32_t zone = 1;  // its central meridian is l0
      double rw = 0, hw = 0, p = 0, lam = 0;
      const double meridian = 9;
      GEGGKO(&nr, &phi, &meridian, &zone, &rw, &hw, &mode, &ierr);
      ASSERT_EQ(ierr, 0);
      EXPECT_EQ(rw, 1500000.0);
      EXPECT_EQ(hw, arc);
      GKOGEG(&nr, &rw, &hw, &p, &lam, &ierr);
      ASSERT_EQ(ierr, 0);
      EXPECT_NEAR(p, phi, 1e-12) << phi;
      EXPECT_EQ(lam, 9.0);
    }
  }
}

}  // namespace
