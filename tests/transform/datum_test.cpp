/*
 * Tests four datum routines from palvek.h, each called through apply, which passes a latitude and
 * longitude by pointer and gathers both outputs into a Point. The checks pin one ETRS result,
 * bound the ETRS round trip, and fix the ED50 shift and its return.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "palvek.h"

namespace {

using Routine = void (*)(const double*, const double*, double*, double*);

struct Point {
  double phi, lam;
};

Point apply(Routine f, Point p) {
  // Outputs start at -1, so a routine that leaves one unwritten shows up as a wrong value.
  Point q{-1, -1};
  f(&p.phi, &p.lam, &q.phi, &q.lam);
  return q;
}

TEST(DatumFormulas, StatedEtrsToDhdnExample) {
  const Point d = apply(ETRS2DHDN_N, {50, 10});
  EXPECT_EQ(d.phi, 50.001153110171025);
  EXPECT_EQ(d.lam, 10.001206361108622);
}

TEST(DatumFormulas, EtrsRoundTripWithinAThousandthOfASecond) {
  // The way back has constants of its own: not the exact inverse, but within 0.0011" over
  // 47..55 N and 5..16 E; the shift itself is several arc seconds.
  double worst = 0;
  for (double phi = 47; phi <= 55; phi += 0.25)
    for (double lam = 5; lam <= 16; lam += 0.25) {
      const Point d = apply(ETRS2DHDN_N, {phi, lam});
      const Point e = apply(DHDN2ETRS_N, d);
      // Degrees times 3600 gives arc seconds: an error of 3e-7 degrees counts as 0.00108".
      worst = std::fmax(worst, std::fmax(std::fabs(e.phi - phi), std::fabs(e.lam - lam)) * 3600);
      // Each point must move over one arc second, far beyond the round-trip bound.
      EXPECT_GT(std::fabs(d.phi - phi) * 3600, 1.0);
    }
  EXPECT_LE(worst, 0.0011);
  EXPECT_GT(worst, 0.0);
}

TEST(DatumFormulas, Ed50ShiftAndRoundTrip) {
  for (Point p : std::vector<Point>{{50, 10}, {47.5, 5.25}, {55, 16}, {-33.3, -70.1}}) {
    const Point d = apply(ED502DHDN_N, p);
    // The shift is constant everywhere, even at the southern, western point.
    EXPECT_NEAR((d.phi - p.phi) * 3600, 1.9, 1e-9);
    EXPECT_NEAR((d.lam - p.lam) * 3600, -1.2, 1e-9);
    const Point e = apply(DHDN2ED50_N, d);
    EXPECT_NEAR(e.phi, p.phi, 1e-13);
    EXPECT_NEAR(e.lam, p.lam, 1e-13);
  }
}

TEST(DatumFormulas, OutputMayBeTheInputVariables) {
  for (Routine f : {ETRS2DHDN_N, DHDN2ETRS_N, ED502DHDN_N, DHDN2ED50_N}) {
    const Point separate = apply(f, {51.25, 7.5});
    double phi = 51.25, lam = 7.5;
    // Inputs and outputs share storage here, so writing the first output must not change the
    // second input.
    f(&phi, &lam, &phi, &lam);
    EXPECT_EQ(phi, separate.phi);
    EXPECT_EQ(lam, separate.lam);
  }
}

}  // namespace
