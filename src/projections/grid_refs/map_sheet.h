#pragma once
// Sheet numbers of the 1:25 000 topographic map series: sheets of 6' of latitude by 10' of
// longitude between 46 and 56 deg north, numbered RRCC with the row RR counted from the north
// and the column CC from the west. The main strip, 5 deg 40' to 20 deg 40' east, has columns
// 00..89; the western strip, 4 deg 00' to 5 deg 40' east, columns 90..99 with the rows one
// lower, so that the sheet west of RR00 is RR00 minus one. Positions are in minutes of arc.
#include "text/text.h"

namespace palvek::grid_refs {

// The number of a position outside the sheet area, and a coordinate left undetermined.
inline constexpr char kNoSheet[] = "....";
inline constexpr double kUndetermined = -99;

// The four characters of the sheet that holds (phi, lam), or "....".
struct SheetNumber {
  char text[4];
};
SheetNumber BL2TK25(double phi, double lam);

// South-west corner of a sheet from the first four characters of tk (characters beyond the
// text are blanks); a coordinate that the number does not determine is -99.
struct SheetCorner {
  double phi = kUndetermined;
  double lam = kUndetermined;
};
SheetCorner TK252BL(Text tk);

}  // namespace palvek::grid_refs
