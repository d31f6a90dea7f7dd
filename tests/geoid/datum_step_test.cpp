/*
 * Checks the seven-parameter datum step held in one shared record. UNDT3I takes three
 * translations, three rotations in seconds of arc and a scale factor, and fills detail::UNDTRA,
 * including its row-major rotation matrix R. UNDT3P reads only that record to map a geocentric
 * point forward, and inverse_datum_step reads it to map the point back. Each test therefore calls
 * UNDT3I before transforming, and a later call replaces the earlier set wholly.
 */
#include "geoid/datum_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

namespace geoid = palvek::geoid;
using geoid::DatumValues;
using geoid::Vec3;

// pi / 648000; ten of them, about 4.85e-5 rad, are the angles used below.
constexpr double kSecond = 4.84813681109536e-6;  // one second of arc in radians

TEST(DatumStep, SevenZerosWithUnitScaleAreTheIdentity) {
  geoid::UNDT3I({0, 0, 0, 0, 0, 0, 1});
  const geoid::DatumStep& d = geoid::detail::UNDTRA;
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Zero angles give cosines of exactly 1 and sines of exactly 0, so the matrix and both
  // transforms are bit-exact here and EXPECT_EQ is used rather than a tolerance.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(d.R[static_cast<std::size_t>(k)], identity[k]) << k;
  const std::vector<Vec3> points = {{4157222.543, 664789.307, 4774952.099}, {-1.5, 2.25, -3.0}, {0, 0, 0}};
  for (const Vec3& p : points) {
    const Vec3 f = geoid::UNDT3P(p);
    EXPECT_EQ(f.x, p.x);
    EXPECT_EQ(f.y, p.y);
    EXPECT_EQ(f.z, p.z);
    const Vec3 b = geoid::inverse_datum_step(p);
    EXPECT_EQ(b.x, p.x);
    EXPECT_EQ(b.y, p.y);
    EXPECT_EQ(b.z, p.z);
  }
}

TEST(DatumStep, OneSecondAboutZ) {
  geoid::UNDT3I({0, 0, 0, 0, 0, 1, 1});
  const Vec3 q = geoid::UNDT3P({6378137, 0, 0});
  // A counter-clockwise turn of the X axis towards Y: (a cos rz, a sin rz, 0).
  EXPECT_NEAR(q.x, 6378137 * std::cos(kSecond), 1e-8);
  EXPECT_NEAR(q.y, 6378137 * std::sin(kSecond), 1e-9);
  EXPECT_EQ(q.z, 0.0);
  EXPECT_NEAR(q.x, 6378136.99992504, 1e-8);
  // Worked: y = 6378137 × 4.848e-6 ≈ 30.922 m, and x falls short of the axis by about a·kSecond²/2
  // ≈ 7.5e-5 m.
  EXPECT_NEAR(q.y, 30.92208078, 1e-8);
}

TEST(DatumStep, EachAxisTurnsCounterClockwise) {
  // Small angles: R is close to ((1, -rz, ry), (rz, 1, -rx), (-ry, rx, 1)).
  struct Case {
    const char* name;
    DatumValues values;
    Vec3 p, expected;
  };
  // Ten seconds on a 1e6 m axis: t ≈ 48.48 m sideways while c falls short of a by only about 1.2
  // mm, so a wrong sign in R misses by some 97 m.
  const double a = 1e6, t = a * std::sin(10 * kSecond), c = a * std::cos(10 * kSecond);
  // In the last case 10 + 1.5·2 = 13, −20 + 1.5·4 = −14 and 30 + 1.5·6 = 39: the scale multiplies
  // the point and the shift is added unscaled.
  const std::vector<Case> cases = {
      {"rx turns Y towards Z", {0, 0, 0, 10, 0, 0, 1}, {0, a, 0}, {0, c, t}},
      {"ry turns Z towards X", {0, 0, 0, 0, 10, 0, 1}, {0, 0, a}, {t, 0, c}},
      {"rz turns X towards Y", {0, 0, 0, 0, 0, 10, 1}, {a, 0, 0}, {c, t, 0}},
      {"translation and scale", {10, -20, 30, 0, 0, 0, 1.5}, {2, 4, 6}, {13, -14, 39}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    geoid::UNDT3I(k.values);
    const Vec3 q = geoid::UNDT3P(k.p);
    EXPECT_NEAR(q.x, k.expected.x, 1e-9);
    EXPECT_NEAR(q.y, k.expected.y, 1e-9);
    EXPECT_NEAR(q.z, k.expected.z, 1e-9);
  }
}

TEST(DatumStep, RotationIsOrthonormal) {
  struct Case {
    const char* name;
    double rx, ry, rz;  // seconds of arc
  };
  const std::vector<Case> cases = {
      {"datum-sized angles", 0.1, -0.35, 1.87},
      {"one second each", 1, 1, 1},
      {"one degree each", 3600, -3600, 3600},
      {"tens of degrees", 120000, 250000, -400000},
      {"ry at a quarter turn", 1000, 324000, -2000},
      {"full turns and beyond", 1296000, -2000000, 5000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    geoid::UNDT3I({0, 0, 0, c.rx, c.ry, c.rz, 1});
    const auto& R = geoid::detail::UNDTRA.R;
    // Determinant by cofactor expansion along the first row; +1 rules out a reflection.
    double det = R[0] * (R[4] * R[8] - R[5] * R[7]) - R[1] * (R[3] * R[8] - R[5] * R[6]) + R[2] * (R[3] * R[7] - R[4] * R[6]);
    // The 1e-14 bound must hold at tens of degrees and past full turns, where the small-angle form
    // above would already miss by more than 1e-4 at one degree.
    EXPECT_NEAR(det, 1.0, 1e-14);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        double dot = 0;
        for (int k = 0; k < 3; ++k) dot += R[static_cast<std::size_t>(3 * i + k)] * R[static_cast<std::size_t>(3 * j + k)];
        EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-14) << "rows " << i << ", " << j;
      }
    }
  }
}

TEST(DatumStep, ForwardThenInverseReturnsThePoint) {
  struct Case {
    const char* name;
    DatumValues values;
  };
  const std::vector<Case> cases = {
      {"DHDN-sized shift", {598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 1 + 6.7e-6}},
      {"negative parameters", {-582.0, -105.0, -414.0, -1.04, -0.35, 3.08, 1 - 8.3e-6}},
      {"large angles", {100, 200, 300, 36000, -72000, 180000, 1.00001}},
      {"scale below one", {0, 0, 0, 0, 0, 0, 0.99999}},
  };
  const std::vector<Vec3> points = {
      {4157222.543, 664789.307, 4774952.099},
      {3980581.0, 966.0, 4966824.0},
      {-2694045.0, -4293642.0, 3857878.0},
      {6378137.0, 0.0, 0.0},
      {0.0, 0.0, -6356752.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    geoid::UNDT3I(c.values);
    for (const Vec3& p : points) {
      // A micrometre bound even for the 10 to 50 degree set, so the inverse has to undo rotation
      // and scale in full.
      const Vec3 b = geoid::inverse_datum_step(geoid::UNDT3P(p));
      EXPECT_NEAR(b.x, p.x, 1e-6);
      EXPECT_NEAR(b.y, p.y, 1e-6);
      EXPECT_NEAR(b.z, p.z, 1e-6);
    }
  }
}

TEST(DatumStep, ALaterSetUpReplacesTheEarlierOne) {
  geoid::UNDT3I({598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 1.0000067});
  // Pure shift with unit scale gives 10 + 1, 20 + 2, 30 + 3 exactly, so nothing of the first set's
  // rotation or scale survives.
  geoid::UNDT3I({1, 2, 3, 0, 0, 0, 1});
  const Vec3 q = geoid::UNDT3P({10, 20, 30});
  EXPECT_EQ(q.x, 11.0);
  EXPECT_EQ(q.y, 22.0);
  EXPECT_EQ(q.z, 33.0);
}

}  // namespace
