// Multiquadric surfaces: set-ups, evaluation and the progress record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "exports/host_arrays.h"
#include "palvek.h"
#include "scatter/multiquadric.h"

namespace mq = palvek::scatter;
using palvek::exports::coefficient_array;
using palvek::exports::host_array;
using palvek::exports::work_matrix;

namespace {

// Coefficient arrays are shaped from N and this count. Every plane set-up and plane evaluation
// uses kPlane (3), and the space pair uses kSpace (4). An evaluation must read a coefficient array
// with the same count its set-up used, as each pair below does.
constexpr std::size_t kPlane = 3, kSpace = 4;  // trend values behind the distance coefficients

}  // namespace

extern "C" {

// Fills USK with one component's coefficients, using HMX as a single-precision work matrix shaped
// from N. The status goes to IERR. MQ2PU1 later reads USK together with the same station
// coordinates.
PALVEK_API void MQ2IN1(const int32_t* n, const double* yst, const double* xst, const double* ust, double* usk,
                       float* hmx, int32_t* ierr) {
  // N is read once and shapes every array view. Each host array must therefore hold at least N
  // stations, and USK must hold the coefficient shape for N and kPlane.
  const int32_t N = *n;
  *ierr = mq::MQ2IN1(N, host_array(yst, N), host_array(xst, N), host_array(ust, N),
                     coefficient_array(usk, N, kPlane), work_matrix(hmx, N));
}

// The two components share the stations and one work matrix, but each writes its own coefficient
// array.
PALVEK_API void MQ2IN2(const int32_t* n, const double* yst, const double* xst, const double* vst,
                       const double* wst, double* vsk, double* wsk, float* hmx, int32_t* ierr) {
  // VSK and WSK are shaped alike, so MQ2PU2 can read them back with the same N.
  const int32_t N = *n;
  *ierr = mq::MQ2IN2(N, host_array(yst, N), host_array(xst, N), host_array(vst, N), host_array(wst, N),
                     coefficient_array(vsk, N, kPlane), coefficient_array(wsk, N, kPlane), work_matrix(hmx, N));
}

// Three plane components, with USK, VSK and WSK filled in one set-up over a shared HMX.
PALVEK_API void MQ2IN3(const int32_t* n, const double* yst, const double* xst, const double* ust,
                       const double* vst, const double* wst, double* usk, double* vsk, double* wsk, float* hmx,
                       int32_t* ierr) {
  // All three coefficient arrays use kPlane, matching MQ2PU3.
  const int32_t N = *n;
  *ierr = mq::MQ2IN3(N, host_array(yst, N), host_array(xst, N), host_array(ust, N), host_array(vst, N),
                     host_array(wst, N), coefficient_array(usk, N, kPlane), coefficient_array(vsk, N, kPlane),
                     coefficient_array(wsk, N, kPlane), work_matrix(hmx, N));
}

// The space set-up takes coordinates in X, Y, Z order, whereas every plane routine takes Y before
// X. It uses kSpace for each coefficient array.
PALVEK_API void MQ3IN3(const int32_t* n, const double* xst, const double* yst, const double* zst,
                       const double* ust, const double* vst, const double* wst, double* usk, double* vsk,
                       double* wsk, float* hmx, int32_t* ierr) {
  // N shapes the three coordinate arrays, the three value arrays, the coefficients and HMX.
  const int32_t N = *n;
  *ierr = mq::MQ3IN3(N, host_array(xst, N), host_array(yst, N), host_array(zst, N), host_array(ust, N),
                     host_array(vst, N), host_array(wst, N), coefficient_array(usk, N, kSpace),
                     coefficient_array(vsk, N, kSpace), coefficient_array(wsk, N, kSpace), work_matrix(hmx, N));
}

// Evaluates at (Y, X) from coefficients that MQ2IN1 filled over the same stations. U is always
// overwritten.
PALVEK_API void MQ2PU1(const int32_t* n, const double* yst, const double* xst, const double* usk, const double* y,
                       const double* x, double* u) {
  // The same N and kPlane shape as the set-up let the coefficient view line up with what was
  // written.
  const int32_t N = *n;
  *u = mq::MQ2PU1(N, host_array(yst, N), host_array(xst, N), coefficient_array(usk, N, kPlane), *y, *x);
}

// Evaluates two components, which must come from MQ2IN2 or from two matching set-ups.
PALVEK_API void MQ2PU2(const int32_t* n, const double* yst, const double* xst, const double* vsk,
                       const double* wsk, const double* y, const double* x, double* v, double* w) {
  const int32_t N = *n;
  // Element 0 of the result is V and element 1 is W.
  const auto r = mq::MQ2PU2(N, host_array(yst, N), host_array(xst, N), coefficient_array(vsk, N, kPlane),
                            coefficient_array(wsk, N, kPlane), *y, *x);
  *v = r[0];
  *w = r[1];
}

// Three plane components at one point.
PALVEK_API void MQ2PU3(const int32_t* n, const double* yst, const double* xst, const double* usk,
                       const double* vsk, const double* wsk, const double* y, const double* x, double* u, double* v,
                       double* w) {
  // One N serves every view, so the stations and coefficients must come from the same set-up.
  const int32_t N = *n;
  // The result order is U, V, W, matching the argument order.
  const auto r = mq::MQ2PU3(N, host_array(yst, N), host_array(xst, N), coefficient_array(usk, N, kPlane),
                            coefficient_array(vsk, N, kPlane), coefficient_array(wsk, N, kPlane), *y, *x);
  *u = r[0];
  *v = r[1];
  *w = r[2];
}

// Uses X, Y, Z order for both the stations and the evaluation point, as MQ3IN3 does.
PALVEK_API void MQ3PU3(const int32_t* n, const double* xst, const double* yst, const double* zst,
                       const double* usk, const double* vsk, const double* wsk, const double* x, const double* y,
                       const double* z, double* u, double* v, double* w) {
  // The coefficient views use kSpace here, matching MQ3IN3.
  const int32_t N = *n;
  // Elements 0 to 2 are U, V and W.
  const auto r = mq::MQ3PU3(N, host_array(xst, N), host_array(yst, N), host_array(zst, N),
                            coefficient_array(usk, N, kSpace), coefficient_array(vsk, N, kSpace),
                            coefficient_array(wsk, N, kSpace), *x, *y, *z);
  *u = r[0];
  *v = r[1];
  *w = r[2];
}

// Takes no input and copies out the progress record held by the scatter code.
PALVEK_API void MQFORS(int32_t* iphase, int32_t* icount) {
  // Both IPHASE and ICOUNT are overwritten on every call.
  const mq::MqProgress p = mq::MQFORS();
  *iphase = p.phase;
  *icount = p.counter;
}

}  // extern "C"
