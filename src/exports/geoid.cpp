// Geoid undulation models: the load, its messages and the undulation at a point.
#include <algorithm>
#include <cstddef>
#include <span>

#include "geoid/loader.h"
#include "geoid/messages.h"
#include "geoid/query.h"
#include "palvek.h"

namespace geoid = palvek::geoid;

namespace {

// A host array of count elements (none for a count of 0 or less).
template <class T>
std::span<T> host_array(T* p, int64_t count) {
  // The count is signed 64-bit, so sums such as npmax + 3 cannot overflow before the check. A
  // non-positive count gives an empty span.
  return count > 0 ? std::span<T>(p, static_cast<std::size_t>(count)) : std::span<T>();
}

}  // namespace

extern "C" {

PALVEK_API void UNDLES(const int32_t* model, const char* file, palvek_len file_len, const int32_t* lun,
                       const int32_t* nsysd, const int32_t* nsysu, const int32_t* kstr, const char* ctran,
                       palvek_len ctran_len, int32_t* npmax, double* ysu, double* xsu, double* usu, double* rsu,
                       double* py, double* px, const int32_t* nwork, float* hra, int32_t* n, int32_t* nhull,
                       int32_t* ierr) {
  // For example, with NPMAX = 100, RSU is seen as 103 elements and the other support arrays as
  // 100.
  const int64_t np = *npmax;
  const geoid::LoadArrays arrays{host_array(ysu, np),     host_array(xsu, np), host_array(usu, np),
                                 host_array(rsu, np + 3), host_array(py, np),  host_array(px, np),
                                 host_array(hra, int64_t{*nwork})};
  const geoid::LoadResult r = geoid::UNDLES(*model, palvek::Text{file, file_len}, *lun, *nsysd, *nsysu, *kstr,
                                            palvek::Text{ctran, ctran_len}, *npmax, arrays, *nwork);
  // NPMAX is both input and output: it is overwritten, together with N, only when the result
  // reports a read.
  if (r.read) {
    *npmax = r.npmax;
    *n = r.n;
  }
  // NHULL is set only when the result reports a surface. Otherwise it keeps the host's value.
  if (r.surface) *nhull = r.nhull;
  *ierr = r.code;
}

PALVEK_API void UNDINF(int32_t* kd, int32_t* kf, char* cmel, palvek_len cmel_len) {
  const geoid::Message m = geoid::UNDINF();
  *kd = m.kd;
  // KD is set on every call. KF and the text are left untouched when no message is found.
  if (!m.found) return;
  *kf = m.kf;
  // Never more than the host's text holds.
  const palvek_len n = std::min<palvek_len>(cmel_len, geoid::kMessageLength);
  // The copy does not pad with blanks. Positions beyond kMessageLength in a longer host text keep
  // their old contents.
  for (palvek_len i = 0; i < n; ++i) cmel[i] = m.text[i];
}

PALVEK_API void UNDPUN(const int32_t* model, const double* y, const double* x, double* u, int32_t* ierr) {
  const geoid::Undulation r = geoid::UNDPUN(*model, *y, *x);
  if (r.written) *u = r.u;
  *ierr = r.code;
}

}  // extern "C"
