#pragma once
// Formatted output of one real number under a format (a list of edit descriptors) in the notation of standard
// formatted output, e.g. (F10.3) or (1PE12.4,' m'), into a record of 256 characters.
//
// The notation read: a parenthesised list of items separated by commas, with blanks ignored and
// letters in either case; groups in parentheses with repeat counts; the data edit descriptors
// Fw.d (also F0.d, the narrowest field), Ew.d[Ee], Dw.d, ESw.d[Ee], ENw.d[Ee] and Gw.d[Ee], with
// repeat counts; nX; literal texts in apostrophes or quotation marks (a doubled quote stands for
// one); kP; SP, SS and S; BN and BZ (no effect on output); and the colon. The commas may be left
// out only after kP before a data edit descriptor and around a colon. The value goes into the
// first data edit descriptor; output then goes on through literal texts and blanks up to the
// next data edit descriptor, a colon or the end of the list.
//
// Numbers are rounded half away from zero on the exact binary value and written without any
// dependence on the process locale. A field too narrow for its value is filled with asterisks.
#include "text/text.h"

namespace palvek::text {

inline constexpr int kRecordLength = 256;

// Writes v into record under form; false, with the record all blank, when the format cannot be
// read (a syntax error, no data edit descriptor, another descriptor such as / or T, or a scale
// factor the exponent form cannot take). The record is blank behind the output; output beyond
// its 256 characters is dropped.
bool format_record(Text form, double v, char (&record)[kRecordLength]);

// WRITEFORT: the record's first characters into out, blanks beyond the 256th.
void WRITEFORT(Text form, double v, MutableText out);

}  // namespace palvek::text
