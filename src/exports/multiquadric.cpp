// Multiquadric surfaces: set-ups, evaluation and the progress record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "palvek.h"
#include "scatter/multiquadric.h"

namespace mq = palvek::scatter;

namespace {

// The host's first n values; none for n <= 0.
std::span<const double> points(const double* a, int32_t n) {
  return {a, n > 0 ? static_cast<std::size_t>(n) : 0};
}

// A coefficient array: n distance coefficients and the trend (extra values); none for n <= 0.
std::span<double> coefficients(double* a, int32_t n, std::size_t extra) {
  return {a, n > 0 ? static_cast<std::size_t>(n) + extra : 0};
}
std::span<const double> coefficients(const double* a, int32_t n, std::size_t extra) {
  return {a, n > 0 ? static_cast<std::size_t>(n) + extra : 0};
}

// The work matrix: its first n*n elements, whatever the host's array size.
std::span<float> matrix(float* a, int32_t n) {
  return {a, n > 0 ? static_cast<std::size_t>(n) * static_cast<std::size_t>(n) : 0};
}

constexpr std::size_t kPlane = 3, kSpace = 4;  // trend values behind the distance coefficients

}  // namespace

extern "C" {

PALVEK_API void MQ2IN1(const int32_t* n, const double* yst, const double* xst, const double* ust, double* usk,
                       float* hmx, int32_t* ierr) {
  const int32_t N = *n;
  *ierr = mq::MQ2IN1(N, points(yst, N), points(xst, N), points(ust, N), coefficients(usk, N, kPlane),
                     matrix(hmx, N));
}

PALVEK_API void MQ2IN2(const int32_t* n, const double* yst, const double* xst, const double* vst,
                       const double* wst, double* vsk, double* wsk, float* hmx, int32_t* ierr) {
  const int32_t N = *n;
  *ierr = mq::MQ2IN2(N, points(yst, N), points(xst, N), points(vst, N), points(wst, N),
                     coefficients(vsk, N, kPlane), coefficients(wsk, N, kPlane), matrix(hmx, N));
}

PALVEK_API void MQ2IN3(const int32_t* n, const double* yst, const double* xst, const double* ust,
                       const double* vst, const double* wst, double* usk, double* vsk, double* wsk, float* hmx,
                       int32_t* ierr) {
  const int32_t N = *n;
  *ierr = mq::MQ2IN3(N, points(yst, N), points(xst, N), points(ust, N), points(vst, N), points(wst, N),
                     coefficients(usk, N, kPlane), coefficients(vsk, N, kPlane), coefficients(wsk, N, kPlane),
                     matrix(hmx, N));
}

PALVEK_API void MQ3IN3(const int32_t* n, const double* xst, const double* yst, const double* zst,
                       const double* ust, const double* vst, const double* wst, double* usk, double* vsk,
                       double* wsk, float* hmx, int32_t* ierr) {
  const int32_t N = *n;
  *ierr = mq::MQ3IN3(N, points(xst, N), points(yst, N), points(zst, N), points(ust, N), points(vst, N),
                     points(wst, N), coefficients(usk, N, kSpace), coefficients(vsk, N, kSpace),
                     coefficients(wsk, N, kSpace), matrix(hmx, N));
}

PALVEK_API void MQ2PU1(const int32_t* n, const double* yst, const double* xst, const double* usk, const double* y,
                       const double* x, double* u) {
  const int32_t N = *n;
  *u = mq::MQ2PU1(N, points(yst, N), points(xst, N), coefficients(usk, N, kPlane), *y, *x);
}

PALVEK_API void MQ2PU2(const int32_t* n, const double* yst, const double* xst, const double* vsk,
                       const double* wsk, const double* y, const double* x, double* v, double* w) {
  const int32_t N = *n;
  const auto r = mq::MQ2PU2(N, points(yst, N), points(xst, N), coefficients(vsk, N, kPlane),
                            coefficients(wsk, N, kPlane), *y, *x);
  *v = r[0];
  *w = r[1];
}

PALVEK_API void MQ2PU3(const int32_t* n, const double* yst, const double* xst, const double* usk,
                       const double* vsk, const double* wsk, const double* y, const double* x, double* u, double* v,
                       double* w) {
  const int32_t N = *n;
  const auto r = mq::MQ2PU3(N, points(yst, N), points(xst, N), coefficients(usk, N, kPlane),
                            coefficients(vsk, N, kPlane), coefficients(wsk, N, kPlane), *y, *x);
  *u = r[0];
  *v = r[1];
  *w = r[2];
}

PALVEK_API void MQ3PU3(const int32_t* n, const double* xst, const double* yst, const double* zst,
                       const double* usk, const double* vsk, const double* wsk, const double* x, const double* y,
                       const double* z, double* u, double* v, double* w) {
  const int32_t N = *n;
  const auto r = mq::MQ3PU3(N, points(xst, N), points(yst, N), points(zst, N), coefficients(usk, N, kSpace),
                            coefficients(vsk, N, kSpace), coefficients(wsk, N, kSpace), *x, *y, *z);
  *u = r[0];
  *v = r[1];
  *w = r[2];
}

PALVEK_API void MQFORS(int32_t* iphase, int32_t* icount) {
  const mq::MqProgress p = mq::MQFORS();
  *iphase = p.phase;
  *icount = p.counter;
}

}  // extern "C"
