// Dates, version text and number formatting.
#include "palvek.h"
#include "text/dates.h"
#include "text/version.h"
#include "text/writefort.h"

namespace tx = palvek::text;

extern "C" {

PALVEK_API void BERDAT(int32_t* idat, int32_t* ijahr, int32_t* imon, int32_t* itag, int32_t* ntag,
                       const int32_t* mode, int32_t* ierr) {
  // The host's five fields go in as they are. tx::BERDAT marks in w which of them it set, and only
  // those are copied back; the others keep the host's values. ierr is always written.
  tx::DateFields f{*idat, *ijahr, *imon, *itag, *ntag};
  tx::DateWrites w;
  const int code = tx::BERDAT(f, *mode, w);
  if (w.idat) *idat = f.idat;
  if (w.year) *ijahr = f.year;
  if (w.month) *imon = f.month;
  if (w.day) *itag = f.day;
  if (w.ntag) *ntag = f.ntag;
  *ierr = code;
}

// The host's buffer is wrapped together with the length the host passes, so the text is bounded by
// vdat_len.
PALVEK_API void VERSKO(char* vdat, palvek_len vdat_len) { tx::VERSKO(palvek::MutableText{vdat, vdat_len}); }

PALVEK_API void WRITEFORT(const char* form, palvek_len form_len, const double* x, char* writestring,
                          palvek_len writestring_len) {
  // The format text is bounded by form_len and the output by writestring_len.
  tx::WRITEFORT(palvek::Text{form, form_len}, *x, palvek::MutableText{writestring, writestring_len});
}

}  // extern "C"
