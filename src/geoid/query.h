#pragma once
// The undulation at a point of the host's system, from the model kept in a slot.
//
// A support-point model is evaluated at the host's coordinates as they are (its support points
// were converted into the host's system when it was loaded): the multiquadric distance sum plus
// the trend plane, then the boundary-polygon test. A grid model takes the point to geographic
// coordinates of the host's system, back through the inverse datum step where the load used
// one, into the file's system (geographic, or projected in the zone of the grid origin), and
// interpolates the grid there: by bicubic spline, or bilinearly where the spline's 6 by 6 block
// does not fit or holds a missing node.
#include <cstdint>

namespace palvek::geoid {

// Codes of UNDPUN.
inline constexpr int32_t kOutsideBoundary = 1;  // warning: the value is computed all the same
inline constexpr int32_t kMissingNode = 2;       // the value is the no-data value rounded to 32 bits
inline constexpr int32_t kOutsideModel = 3;      // outside the grid, or the point cannot be converted
inline constexpr int32_t kNoModelInSlot = 20;    // slot outside 1..10, or no undulation model in it
inline constexpr int32_t kGridUnusable = 22;
inline constexpr int32_t kGridNotDefined = 32;
inline constexpr int32_t kGridArrayTooSmall = 33;

struct Undulation {
  int32_t code;
  bool written;  // u holds a value for the host
  double u;      // metres
};

// UNDPUN: restores the model of slot `model` (1..10) into the working state and evaluates it at
// the full easting y and northing x of the host's system.
Undulation UNDPUN(int32_t model, double y, double x);

}  // namespace palvek::geoid
