#pragma once
// The library's version text, day.month.year hours:minutes.
#include "text/text.h"

namespace palvek::text {

inline constexpr char kVersionText[] = "06.11.2014 10:00";
inline constexpr int kVersionLength = 16;

// Writes the version text into the first 16 characters of vdat (fewer when it is shorter); the
// rest of the text is left as it was.
void VERSKO(MutableText vdat);

}  // namespace palvek::text
