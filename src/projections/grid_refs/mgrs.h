#pragma once
// Military grid references: UTM zone, latitude band letter, the two letters of the 100 km
// square and an even number of digits (half easting, half northing), as in 32UNU0000033000.
#include "text/text.h"

namespace palvek::grid_refs {

// Error codes.
inline constexpr int kNoZone = 11;
inline constexpr int kBadZone = 12;
inline constexpr int kBadBand = 13;
inline constexpr int kBadColumn = 14;
inline constexpr int kBadRow = 15;
inline constexpr int kBadDigits = 16;

struct UtmReference {
  double easting = 0;   // zone 1 000 000 + UTM easting (false easting 500 000 included)
  double northing = 0;  // negative in the southern bands
  int code = 0;
};

// Reads a grid reference (trailing blanks ignored). On an error both coordinates are 0.
UtmReference MELUTM(Text cmel);

}  // namespace palvek::grid_refs
