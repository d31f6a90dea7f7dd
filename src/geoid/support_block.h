#pragma once
// The support-point block of an undulation file: the lines between a "UNDU" record and its
// "ENDE" record, one support point per line (a name, a position in the file's system and the
// undulation there). Each point is converted into the host's transverse Mercator system
// (through the file's datum step where the load selected one) and appended to the host's
// arrays. Point lines after a "CODE" record are stored scrambled (scramble.h).
#include <cstdint>
#include <span>

#include "core/file_units.h"

namespace palvek::geoid {

// End flags of UNDBLO.
inline constexpr int32_t kBlockContinues = 0;  // the line after "ENDE" is in the line buffer
inline constexpr int32_t kReadingEnds = 1;     // the file is exhausted, or the load stops (27)

// The host's support-point arrays: capacity npmax, each span holding at least npmax elements;
// n points are stored so far.
struct SupportPoints {
  int32_t npmax;
  std::span<double> YSU, XSU, USU;
  int32_t& n;
};

// UNDBLO: reads the block that follows the "UNDU" record on the unit of the working state,
// counting every line read in `record`, and returns the end flag. The file's system NSYSD, the
// host's NSYSU and zone KSTR, the geographic and transformation flags come from the working
// state; a stored point sets its model kind to support points, the capacity failure (27) back to
// none. ierr and the load messages follow the load's rules: 5 (malformed point line, blank
// line) and 17 (malformed "CODE" record) only while ierr is 0, 27 whatever it held.
//
// A point whose conversion writes no result (system not defined, a position outside the file
// system's window, a point at the centre of the ellipsoid) is a malformed point line. A line
// that cannot be read ends the block like the end of the file.
int32_t UNDBLO(SupportPoints points, char (&zeil)[core::kLineColumns], int32_t& record, int32_t& ierr);

}  // namespace palvek::geoid
