// Geoid undulation models: the load messages.
#include <algorithm>

#include "geoid/messages.h"
#include "palvek.h"

namespace geoid = palvek::geoid;

extern "C" {

PALVEK_API void UNDINF(int32_t* kd, int32_t* kf, char* cmel, palvek_len cmel_len) {
  const geoid::Message m = geoid::UNDINF();
  *kd = m.kd;
  if (!m.found) return;
  *kf = m.kf;
  // Never more than the host's text holds.
  const palvek_len n = std::min<palvek_len>(cmel_len, geoid::kMessageLength);
  for (palvek_len i = 0; i < n; ++i) cmel[i] = m.text[i];
}

}  // extern "C"
