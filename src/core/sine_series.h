#pragma once
// Sine series in even multiples of an angle, sum of c[k] sin(2(k+1) phi) for k = 0..4, from
// sin phi and cos phi: Clenshaw's recurrence on sin 2phi = 2 sin cos and 2 cos 2phi =
// 2 (cos - sin)(cos + sin), so that the whole series costs one sine and cosine of phi. The
// meridian arc and its inverse, the footpoint latitude, are such series.
#include <array>

namespace palvek {

inline double sine_series(const std::array<double, 5>& coef, double sin_phi, double cos_phi) {
  const double s2 = 2.0 * sin_phi * cos_phi;
  const double two_c2 = 2.0 * ((cos_phi - sin_phi) * (cos_phi + sin_phi));
  // b_k = c_k + 2 cos 2phi b_(k+1) - b_(k+2) from the highest term down; the sum is b_1 sin 2phi.
  double b1 = coef[4];
  double b2 = 0.0;
  for (int k = 3; k >= 0; --k) {
    const double b = (coef[k] - b2) + two_c2 * b1;
    b2 = b1;
    b1 = b;
  }
  return b1 * s2;
}

}  // namespace palvek
