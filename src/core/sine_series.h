#pragma once
// Sine series in even multiples of an angle, sum of c[k] sin(2(k+1) phi) for k = 0..4, from
// sin phi and cos phi, so that the whole series costs one sine and cosine of phi. The
// meridian arc and its inverse, the footpoint latitude, are such series.
//
// With S = sin 2phi = 2 sin cos and C = cos 2phi = (cos - sin)(cos + sin), sin 2k phi is S
// times the Chebyshev polynomial U_(k-1)(C) (1, 2C, 4C^2 - 1, 8C^3 - 4C, 16C^4 - 12C^2 + 1),
// so the series is S times a quartic in C. Its coefficients follow from c[] in a few
// operations that do not wait for the angle, and the quartic is evaluated in Estrin's
// scheme, whose chain of dependent operations is half as long as a recurrence over the terms.
// The coefficients fall off by a factor 1e-3 from term to term, so the sum keeps the accuracy
// of the Clenshaw recurrence (a few units in the last place of the sum).
#include <array>

namespace palvek {

inline double sine_series(const std::array<double, 5>& coef, double sin_phi, double cos_phi) {
  const double p0 = coef[0] - coef[2] + coef[4];
  const double p1 = 2.0 * coef[1] - 4.0 * coef[3];
  const double p2 = 4.0 * coef[2] - 12.0 * coef[4];
  const double p3 = 8.0 * coef[3];
  const double p4 = 16.0 * coef[4];
  const double S = 2.0 * sin_phi * cos_phi;
  const double C = (cos_phi - sin_phi) * (cos_phi + sin_phi);
  const double C2 = C * C;
  return S * ((p0 + p1 * C) + C2 * ((p2 + p3 * C) + p4 * C2));
}

}  // namespace palvek
