#pragma once
// Latitude and longitude between decimal degrees and sexagesimal parts (degrees, minutes and
// seconds, or degrees and decimal minutes). The sign travels in the parts or in a sign flag
// (-1 negative, 1 positive); decimal angles come back normalised like longitudes.
#include <cstdint>

namespace palvek::text {

// What a MODE asks for: 1 or less and 3 parts to decimal (3 with longitudes in [0, 360)),
// 2 and 4 decimal to parts (4 with the longitude in [0, 360) and no longitude sign flag),
// 5 or more nothing.
enum class DegreeMode { kToDecimal, kToDecimal360, kToParts, kToParts360, kNothing };
DegreeMode degree_mode(int mode);

// Signed value of degrees, minutes and seconds: negative when the first non-zero part is
// negative or the sign flag is negative; the parts' own signs count only through that.
double dms_value(int32_t deg, int32_t min, double sec, int32_t sign_flag);
// The same for degrees and decimal minutes.
double dm_value(int32_t deg, double min, int32_t sign_flag);

// Parts of an angle with its sign flag; degrees and minutes never negative.
struct DmsParts {
  int32_t deg = 0;
  int32_t min = 0;
  double sec = 0;
  int32_t sign = 1;
};
struct DmParts {
  int32_t deg = 0;
  double min = 0;
  int32_t sign = 1;
};

// Splits an angle already brought into range (split_latitude, split_longitude). False for a
// value that is not finite, which has no parts (nothing is then to be written). An angle
// within the resolution of its double below a whole minute (a whole degree for the decimal
// minutes) comes back on it, with seconds (minutes) a few units of 1e-12 below zero at most,
// so that angles on whole minutes and seconds are split into those; a positive angle is not
// carried onto top degrees, the exclusive top of its range (180, or 360 for the longitude of
// kToParts360), so the degrees stay in range.
bool dms_parts(double v, DmsParts& out, int32_t top);
bool dm_parts(double v, DmParts& out, int32_t top);
// The exclusive top of the degrees of a split longitude in the mode.
int32_t split_top(DegreeMode mode);

// Decimal degrees of a GEODIM/GEODIG latitude or longitude in the normalisation of the mode
// (parts to decimal), the projections' normalisation.
double normalised_latitude(double v);
double normalised_longitude(double v, DegreeMode mode);

// The angle to split (decimal to parts) in [-180, 180), or [0, 360) for the longitude of
// kToParts360, reduced exactly: an angle in range is split as given, keeping the low bits that
// the normalisation's offset would round away.
double split_latitude(double v);
double split_longitude(double v, DegreeMode mode);

}  // namespace palvek::text
