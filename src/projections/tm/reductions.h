#pragma once
// Reductions of observations from the ellipsoid to the transverse Mercator plane of a system
// (1..10), from full coordinates; each point is taken in the zone its own easting names.
//
//   GKMRED  convergence reduction at a point (radians): the negated meridian convergence,
//           which turns an azimuth into a grid bearing.
//   GKRRED  direction (arc-to-chord) reduction of the line from point 1 to point 2 (radians),
//           from the mean-latitude series of the conformal projection.
//   GKSRED  distance reduction (m): S + DS is the plane length of a line whose ellipsoidal
//           length is S, including the system's scale factor.
//
// Codes: 0 success (an easting beyond the false easting of its zone is not reported),
// 1 system number outside 1..10 or not defined, 8 a point outside the window or a footpoint
// latitude beyond a pole. Only code 0 gives a value.
#include <cstdint>

namespace palvek::tm {

struct Reduction {
  int32_t code;
  double value;
};

Reduction GKMRED(int nr, double rw, double hw);
Reduction GKRRED(int nr, double rw1, double hw1, double rw2, double hw2);
Reduction GKSRED(int nr, double rw1, double hw1, double rw2, double hw2, double s);

}  // namespace palvek::tm
