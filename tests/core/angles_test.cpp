#include "core/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// The remainder by 360 from a rounded quotient gives the exact remainder, the same bits as
// the general one, also next to every multiple of 360 and every odd multiple of 180, where
// the rounded quotient lands on either side of an integer.
TEST(Angles, RemainderBy360IsExact) {
  std::vector<double> values = {0.0, -0.0, 1e-300, 359.99999999999994, 360.0, 719.9999999999999, 1260.0, 1440.0,
                                2159.9999999999995, 4294967295.9999995, 4294967296.0, 1e17, -1e-300, -1.0, -360.0,
                                179.99999999999997, 180.0, 180.00000000000003, 540.0, 2251799813685247.5,
                                std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  for (int k = 0; k < 3000; ++k) {
    const double m = 360.0 * k;
    values.push_back(m);
    values.push_back(std::nextafter(m, 0.0));
    values.push_back(std::nextafter(m, 1e300));
    values.push_back(m + 0.1 * k);
    values.push_back(m + 180.0);
    values.push_back(std::nextafter(m + 180.0, 0.0));
  }
  for (double x : values) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(same_bits(palvek::mod360(x), palvek::floor_mod(x, 360.0))) << palvek::mod360(x);
    const double r = palvek::mod360(x);
    if (std::isfinite(x)) {
      EXPECT_GE(r, 0.0);
      EXPECT_LT(r, 360.0);
    }
  }
  // With the turns counted from a nearby value, or from one too far for that (the general
  // remainder then), the same bits.
  for (double x : values) {
    for (double x0 : {x, std::nextafter(x, 0.0), std::nextafter(x, 1e300), x - 1e-9, x + 1e-9, x - 0.9, x + 0.9,
                      x - 1000.0, x + 1e6, -x, 0.0}) {
      SCOPED_TRACE(x0);
      EXPECT_TRUE(same_bits(palvek::mod360_near(x, x0), palvek::floor_mod(x, 360.0))) << x;
    }
  }
  // Across the turn at 180 degrees, whichever side the earlier value lies on.
  EXPECT_EQ(palvek::norm180_near(179.9999999999, 180.0), palvek::norm180(179.9999999999));
  EXPECT_NEAR(palvek::norm180_near(179.9999999999, 180.0), 179.9999999999, 1e-12);
  EXPECT_EQ(palvek::norm180_near(180.0, 179.9999999999), -180.0);
  EXPECT_EQ(palvek::norm180_near(-180.0000000001, -180.0), palvek::norm180(-180.0000000001));
  EXPECT_EQ(palvek::norm180(180.0), -180.0);
  EXPECT_EQ(palvek::norm180(-1450.5), -10.5);
  EXPECT_EQ(palvek::wrap360(-0.5), 359.5);
}

}  // namespace
