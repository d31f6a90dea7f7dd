// Geoid undulation models: the load messages and the undulation at a point.
#include <algorithm>

#include "geoid/messages.h"
#include "geoid/query.h"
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

PALVEK_API void UNDPUN(const int32_t* model, const double* y, const double* x, double* u, int32_t* ierr) {
  const geoid::Undulation r = geoid::UNDPUN(*model, *y, *x);
  if (r.written) *u = r.u;
  *ierr = r.code;
}

}  // extern "C"
