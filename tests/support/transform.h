#pragma once
// Test support for the transformation families: another user of the least-squares kernel, and
// the value outputs hold before a call that must not write them.
#include <array>
#include <cstdint>

#include "adjust/kernel.h"

namespace palvek_test {

// A value no routine computes: an output that still holds it was not written.
inline constexpr double kUntouched = -777.25;
inline constexpr int32_t kUntouchedInt = -777;

// Another user of the single least-squares kernel runs a complete fit of its own (a plane
// through three samples), as a trend fit does between a transformation's start and its
// analysis.
inline void run_other_kernel_fit() {
  namespace adj = palvek::adjust;
  std::array<double, 6> xmn{};
  std::array<double, 3> aua{}, aul{};
  adj::L2INIT(6, 3, xmn, aua);
  const std::array<int32_t, 3> kkf = {1, 2, 3};
  const double samples[3][3] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
  for (const auto& s : samples) {
    const std::array<double, 3> row = {1.0, s[0], s[1]};
    adj::L2NORA(kkf, row, 1.0, -s[2], xmn, aua);
  }
  adj::L2LOES(xmn, aua, aul);
}

}  // namespace palvek_test
