/*
 * Copies the library's version text into a host-supplied text, character by character.
 */
#include "text/version.h"

namespace palvek::text {

void VERSKO(MutableText vdat) {
  // put ignores indices past vdat.length, so a shorter text receives only a prefix.
  for (int i = 0; i < kVersionLength; ++i) vdat.put(i, kVersionText[i]);
}

}  // namespace palvek::text
