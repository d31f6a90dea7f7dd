#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <cmath>
#include <limits>
#include <vector>

#include "palvek.h"

namespace {

// All arguments of GEODIM in one place, with recognisable values in every output.
struct Dim {
  double phi = -111, lam = -222;
  int32_t igb = -1, imb = -1;
  double sb = -1;
  int32_t igl = -1, iml = -1;
  double sl = -1;
  int32_t ivb = -9, ivl = -9;

  Dim& run(int32_t mode) {
    GEODIM(&phi, &lam, &igb, &imb, &sb, &igl, &iml, &sl, &mode, &ivb, &ivl);
    return *this;
  }
};

struct Dig {
  double phi = -111, lam = -222;
  int32_t igb = -1;
  double rmb = -1;
  int32_t igl = -1;
  double rml = -1;
  int32_t ivb = -9, ivl = -9;

  Dig& run(int32_t mode) {
    GEODIG(&phi, &lam, &igb, &rmb, &igl, &rml, &mode, &ivb, &ivl);
    return *this;
  }
};

const Dim fresh_dim;
const Dig fresh_dig;

Dim parts(int32_t d, int32_t m, double s, int32_t ivb = 0) {
  Dim x;
  x.igb = d;
  x.imb = m;
  x.sb = s;
  x.ivb = ivb;
  x.igl = 0;
  x.iml = 0;
  x.sl = 0;
  x.ivl = 0;
  return x;
}

TEST(Geodim, PartsToDecimalSigns) {
  struct Case {
    const char* name;
    int32_t d, m;
    double s;
    int32_t ivb;
    double phi;
  };
  const std::vector<Case> cases = {
      {"negative minutes with zero degrees", 0, -30, 0, 0, -0.5},
      {"minutes' sign ignored beside degrees", 10, -30, 0, 0, 10.5},
      {"negative seconds alone", 0, 0, -36, 0, -0.01},
      {"sign flag", 10, 30, 0, -1, -10.5},
      {"sign flag 0 leaves the parts' sign", 10, 30, 0, 0, 10.5},
      {"sign flag 1 leaves the parts' sign", -10, 30, 0, 1, -10.5},
      {"latitude normalised like a longitude", 200, 0, 0, 0, -160},
      {"degrees, minutes and seconds", 52, 30, 36, 0, 52.51},
  };
  for (const Case& c : cases) {
    for (int32_t mode : {1, 0, -5}) {  // every mode of 1 or less reads the parts
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
      Dim x = parts(c.d, c.m, c.s, c.ivb);
      x.run(mode);
      EXPECT_NEAR(x.phi, c.phi, 1e-13);
      EXPECT_EQ(x.lam, 0.0);
      EXPECT_EQ(x.igb, c.d);  // inputs stay
    }
  }
}

TEST(Geodig, PartsToDecimalSigns) {
  struct Case {
    const char* name;
    int32_t d;
    double m;
    int32_t ivb;
    double phi;
  };
  const std::vector<Case> cases = {
      {"negative minutes with zero degrees", 0, -30, 0, -0.5},
      {"minutes' sign ignored beside degrees", 10, -30, 0, 10.5},
      {"negative degrees", -10, 30, 0, -10.5},
      {"sign flag", 10, 30, -1, -10.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dig g;
    g.igb = c.d;
    g.rmb = c.m;
    g.ivb = c.ivb;
    g.igl = 0;
    g.rml = 0;
    g.ivl = 0;
    g.run(1);
    EXPECT_NEAR(g.phi, c.phi, 1e-13);
    EXPECT_EQ(g.lam, 0.0);
  }
}

TEST(Geodim, DecimalToPartsOnWholeMinutes) {
  Dim x;
  x.phi = -0.5;
  x.lam = 0;
  x.run(2);
  EXPECT_EQ(x.ivb, -1);
  EXPECT_EQ(x.igb, 0);
  EXPECT_EQ(x.imb, 30);
  EXPECT_EQ(x.sb, -1.44e-16);  // seconds on a whole minute come back just below 0
  // Zero: the offset carried through 60 * 60 cancels exactly.
  EXPECT_EQ(x.ivl, 1);
  EXPECT_EQ(x.igl, 0);
  EXPECT_EQ(x.iml, 0);
  EXPECT_EQ(x.sl, 0.0);

  Dig g;
  g.phi = 0;
  g.lam = 180;
  g.run(2);
  EXPECT_EQ(g.rmb, 0.0);
  EXPECT_EQ(g.ivb, 1);
  EXPECT_EQ(g.ivl, -1);  // 180 becomes -180
  EXPECT_EQ(g.igl, 180);
}

TEST(Geodim, LongitudeFrom0To360) {
  Dim x = parts(0, 0, 0);
  x.igl = -10;
  x.run(3);
  EXPECT_EQ(x.lam, 350);
  Dim y = parts(0, 0, 0);
  y.igl = 10;
  y.ivl = -1;
  y.run(3);
  EXPECT_EQ(y.lam, 350);

  Dim z;
  z.phi = 1;
  z.lam = -10;
  z.ivl = 77;
  z.run(4);
  EXPECT_EQ(z.igl, 350);
  EXPECT_EQ(z.iml, 0);
  EXPECT_EQ(z.ivl, 77);  // not written in mode 4
  EXPECT_EQ(z.ivb, 1);
}

TEST(Geodim, ModeFiveAndAboveChangeNothing) {
  for (int32_t mode : {5, 6, 1000}) {
    SCOPED_TRACE(mode);
    Dim x;
    x.run(mode);
    EXPECT_TRUE(x.phi == fresh_dim.phi && x.lam == fresh_dim.lam && x.igb == fresh_dim.igb && x.imb == fresh_dim.imb &&
                x.sb == fresh_dim.sb && x.igl == fresh_dim.igl && x.iml == fresh_dim.iml && x.sl == fresh_dim.sl &&
                x.ivb == fresh_dim.ivb && x.ivl == fresh_dim.ivl);
    Dig g;
    g.run(mode);
    EXPECT_TRUE(g.phi == fresh_dig.phi && g.lam == fresh_dig.lam && g.igb == fresh_dig.igb && g.rmb == fresh_dig.rmb &&
                g.igl == fresh_dig.igl && g.rml == fresh_dig.rml && g.ivb == fresh_dig.ivb && g.ivl == fresh_dig.ivl);
  }
}

TEST(Geodim, RoundTripsThroughParts) {
  for (double phi = -89.999; phi < 90; phi += 0.7431) {
    for (double lam : {-179.99, -3.25, 0.0, 13.7777777, 179.5}) {
      Dim x;
      x.phi = phi;
      x.lam = lam;
      x.run(2);
      EXPECT_GE(x.igb, 0);
      EXPECT_GE(x.imb, 0);
      EXPECT_LT(x.imb, 60);
      x.run(1);
      EXPECT_NEAR(x.phi, phi, 1e-12);
      EXPECT_NEAR(x.lam, lam, 1e-12);

      Dig g;
      g.phi = phi;
      g.lam = lam;
      g.ivl = 0;  // mode 4 leaves the longitude's sign flag as it is; mode 3 reads it
      g.run(4);
      g.run(3);
      EXPECT_NEAR(g.phi, phi, 1e-12);
      EXPECT_NEAR(g.lam, lam < 0 ? lam + 360 : lam, 1e-12);
    }
  }
}

TEST(Geodim, ExtremeInputsStayDefined) {
  // The most negative integer has no positive counterpart in 32 bits; its magnitude is taken
  // as a real.
  Dim x = parts(INT32_MIN, INT32_MIN, -1e300);
  x.run(1);
  EXPECT_TRUE(std::isfinite(x.phi));
  EXPECT_GE(x.phi, -180);
  EXPECT_LT(x.phi, 180);
  // Far below -1260 degrees the normalisation still lands in [-180, 180).
  Dim y;
  y.phi = -1e6 - 0.25;
  y.lam = -2000;
  y.run(2);
  EXPECT_LE(y.igb, 180);
  EXPECT_LE(y.igl, 180);
  y.run(1);
  EXPECT_NEAR(y.phi, 79.75, 1e-6);  // -1e6 - 0.25 = -2778 * 360 + 79.75
  EXPECT_NEAR(y.lam, 160, 1e-9);
  // A value without parts writes nothing.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    Dim z;
    z.phi = bad;
    z.lam = 0;
    z.run(2);
    EXPECT_EQ(z.igb, -1);
    EXPECT_EQ(z.igl, -1);
    EXPECT_EQ(z.ivl, -9);
    Dig g;
    g.phi = 0;
    g.lam = bad;
    g.run(4);
    EXPECT_EQ(g.igb, -1);
    EXPECT_EQ(g.rml, -1);
  }
}

}  // namespace
