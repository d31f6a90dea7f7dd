#pragma once
// Degrees per radian as the library divides by it: the double nearest 180/pi. One constant for
// every test that turns the library's degrees into radians or back.
namespace palvek_test {

inline constexpr double kRho = 57.29577951308232;

}  // namespace palvek_test
