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

TEST(Geodim, AnglesOnWholeMinutesAndSecondsComeBackOnThem) {
  // The angles: printed with four decimals of seconds they read 10 05' 60.0000 when the
  // split loses the angle's low bits and truncates a minute low.
  struct Case {
    double v;
    int32_t deg, min;
  };
  for (const Case& c : std::vector<Case>{{10.1, 10, 6}, {0.1, 0, 6}, {0.05, 0, 3}, {1.0 / 60, 0, 1}, {179.9, 179, 54}}) {
    SCOPED_TRACE(c.v);
    Dim x;
    x.phi = c.v;
    x.lam = -c.v;
    x.run(2);
    EXPECT_EQ(x.igb, c.deg);
    EXPECT_EQ(x.imb, c.min);
    EXPECT_NEAR(x.sb, 0, 1e-9);
    EXPECT_EQ(x.igl, c.deg);
    EXPECT_EQ(x.iml, c.min);
    EXPECT_NEAR(x.sl, 0, 1e-9);
    EXPECT_EQ(x.ivl, -1);
  }
  // Every whole-second angle of -180..180 degrees (minutes and seconds 0..59), as the double
  // nearest to it (N / 3600, one rounding) and as a host's sum d + m/60 + s/3600: GEODIM gives
  // its degrees and minutes and the seconds within 1e-9, GEODIG its degrees and the minutes
  // within 1e-9 seconds; in mode 2, and in mode 4 for the longitude in 0..360.
  int failures = 0;
  for (int32_t sign : {1, -1}) {
    for (int32_t total = 0; total <= 180 * 3600 && failures < 10; ++total) {
      const int32_t d = total / 3600, m = total / 60 % 60, sec = total % 60;
      const double nearest = sign * (total / 3600.0);
      const double summed = sign * (d + m / 60.0 + sec / 3600.0);
      for (double v : {nearest, summed}) {
        // In -180..180, +180 becomes -180; in 0..360 a negative angle gains a turn.
        const int32_t s180 = total == 180 * 3600 ? -1 : (sign < 0 && total != 0 ? -1 : 1);
        const int32_t t360 = sign < 0 && total != 0 ? 360 * 3600 - total : total;
        Dim x;
        x.phi = v;
        x.lam = v;
        x.run(2);
        Dig g;
        g.phi = v;
        g.lam = v;
        g.run(2);
        Dim x4;
        x4.phi = v;
        x4.lam = v;
        x4.run(4);
        Dig g4;
        g4.phi = v;
        g4.lam = v;
        g4.run(4);
        const bool ok =
            x.igb == d && x.imb == m && std::fabs(x.sb - sec) <= 1e-9 && x.ivb == s180 && x.igl == d && x.iml == m &&
            std::fabs(x.sl - sec) <= 1e-9 && x.ivl == s180 && g.igb == d && g.ivb == s180 &&
            std::fabs(g.rmb - (m + sec / 60.0)) <= 1e-9 / 60 && g.igl == d &&
            std::fabs(g.rml - (m + sec / 60.0)) <= 1e-9 / 60 && x4.igl == t360 / 3600 &&
            x4.iml == t360 / 60 % 60 && std::fabs(x4.sl - t360 % 60) <= 1e-9 && g4.igl == t360 / 3600 &&
            std::fabs(g4.rml - (t360 / 60 % 60 + t360 % 60 / 60.0)) <= 1e-9 / 60;
        if (!ok) {
          ++failures;
          ADD_FAILURE() << sign << " " << d << " " << m << " " << sec << " as " << std::hexfloat << v
                        << std::defaultfloat << ": " << x.igb << " " << x.imb << " " << x.sb << " / " << x.igl
                        << " " << x.iml << " " << x.sl << " / " << g.igb << " " << g.rmb << " / " << x4.igl << " "
                        << x4.iml << " " << x4.sl << " / " << g4.igl << " " << g4.rml;
        }
      }
    }
  }
}

TEST(Geodim, AnglesInRangeAreSplitAsGivenOutOfRangeExactly) {
  // An angle in range keeps its low bits: the parts give it back to the last few units of its
  // double, which the normalisation's + 1260 would round away (its unit there is 2.3e-13).
  for (double v : {10.1, -0.1, 1e-10, 179.99999999999997, -180.0, 57.29577951308232}) {
    SCOPED_TRACE(v);
    Dim x;
    x.phi = v;
    x.lam = 0;
    x.run(2);
    const double back = x.ivb * (x.igb + (x.imb + x.sb / 60) / 60);
    EXPECT_NEAR(back, v, 4 * std::fabs(v) * std::numeric_limits<double>::epsilon() + 1e-300);
  }
  // Out of range: a whole number of turns away, reduced without rounding.
  struct Case {
    double v;
    int32_t deg, min;
    double sec;
    int32_t sign;
  };
  for (const Case& c : std::vector<Case>{{370.25, 10, 15, 0, 1}, {-369.75, 9, 45, 0, -1}, {540.0, 180, 0, 0, -1},
                                         {-540.0, 180, 0, 0, -1}, {720.5, 0, 30, 0, 1}, {1e6 + 0.25, 79, 45, 0, -1}}) {
    SCOPED_TRACE(c.v);
    Dim x;
    x.phi = c.v;
    x.lam = 0;
    x.run(2);
    EXPECT_EQ(x.igb, c.deg);
    EXPECT_EQ(x.imb, c.min);
    EXPECT_NEAR(x.sb, c.sec, 1e-9);
    EXPECT_EQ(x.ivb, c.sign);
  }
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

namespace {

// The angle the parts of GEODIM and GEODIG stand for, and whether their whole degrees lie in
// the stated range: [-180, 180) with the sign, or [0, 360) for the longitude of mode 4.
struct SplitAngle {
  double angle;
  bool in_range;
};
SplitAngle dms_angle(int32_t sign, int32_t deg, int32_t min, double sec, int32_t top) {
  const double a = sign * (deg + (min + sec / 60) / 60);
  const bool ok = deg >= 0 && min >= 0 && min < 60 && (sign < 0 ? deg <= 180 : deg < top);
  return {a, ok};
}

}  // namespace

TEST(Geodim, AnglesJustBelowTheTopOfTheRangeStayInIt) {
  // An angle within its last bits of a whole minute is carried onto it, but never onto the
  // top of the range: 180 for a positive angle split into [-180, 180), 360 for the longitude
  // of mode 4, where a host may use the degrees as an index.
  const double below180 = std::nextafter(180.0, 0.0);
  const double below360 = std::nextafter(360.0, 0.0);
  struct Case {
    double phi, lam;
    int32_t mode;
  };
  for (const Case& c : std::vector<Case>{{below180, below180, 2},
                                         {std::nextafter(below180, 0.0), -below180, 2},
                                         {below180 - 360.0, below180 + 360.0, 2},
                                         {0.0, below360, 4},
                                         {0.0, std::nextafter(below360, 0.0), 4},
                                         {0.0, -1e-13, 4},
                                         {0.0, -5e-14, 4}}) {
    SCOPED_TRACE(::testing::Message() << c.phi << " " << c.lam << " mode " << c.mode);
    const int32_t top = c.mode == 4 ? 360 : 180;
    Dim x;
    x.phi = c.phi;
    x.lam = c.lam;
    x.run(c.mode);
    const SplitAngle b = dms_angle(x.ivb, x.igb, x.imb, x.sb, 180);
    const SplitAngle l = dms_angle(c.mode == 4 ? 1 : x.ivl, x.igl, x.iml, x.sl, top);
    EXPECT_TRUE(b.in_range) << x.ivb << " " << x.igb << " " << x.imb << " " << x.sb;
    EXPECT_TRUE(l.in_range) << x.igl << " " << x.iml << " " << x.sl;
    // The parts stand for the angle, a whole number of turns away, to its last bits.
    EXPECT_NEAR(std::remainder(b.angle - c.phi, 360.0), 0.0, 1e-12);
    EXPECT_NEAR(std::remainder(l.angle - c.lam, 360.0), 0.0, 1e-12);

    Dig y;
    y.phi = c.phi;
    y.lam = c.lam;
    y.run(c.mode);
    EXPECT_TRUE(y.igb >= 0 && y.rmb < 60 && (y.ivb < 0 ? y.igb <= 180 : y.igb < 180)) << y.igb << " " << y.rmb;
    EXPECT_TRUE(y.igl >= 0 && y.rml < 60 && ((c.mode != 4 && y.ivl < 0) ? y.igl <= 180 : y.igl < top))
        << y.igl << " " << y.rml;
  }
}
