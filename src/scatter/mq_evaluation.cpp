// Multiquadric evaluation: per component the sum over the support points of distance
// coefficient times distance, accumulated in index order in double precision (the distance
// itself not rounded to float, unlike in the set-up's matrix), plus the component's trend.
// Several components share each distance and accumulate side by side, so each one gets exactly
// the bits of its evaluation alone.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "scatter/multiquadric.h"
#include "transform/trend.h"

namespace palvek::scatter {

namespace {

// A negative or zero n counts as no support points: the sums stay zero and the trend is read from
// the first elements of each coefficient array.
std::size_t count(int32_t n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// Distance sums of C components over the support points; distance(i) gives d_i.
template <std::size_t C, class Distance>
std::array<double, C> distance_sums(int32_t n, const std::array<std::span<const double>, C>& coefficients,
                                    Distance distance) {
  std::array<double, C> sums{};
  // The distance of point i is computed once and used for every component, so evaluating several
  // components together adds each one's terms in the same index order as evaluating it alone.
  for (std::size_t i = 0; i < count(n); ++i) {
    const double d = distance(i);
    for (std::size_t c = 0; c < C; ++c) sums[c] = sums[c] + d * coefficients[c][i];
  }
  return sums;
}

template <std::size_t C>
std::array<double, C> plane_sums(int32_t n, std::span<const double> yst, std::span<const double> xst,
                                 const std::array<std::span<const double>, C>& coefficients, double y, double x) {
  // The lambda captures the query point by reference; each call gives the plane distance of
  // support point i in double precision, for example a point 3 east and 4 north of the query gives
  // 5.
  return distance_sums<C>(n, coefficients, [&](std::size_t i) {
    const double dy = yst[i] - y, dx = xst[i] - x;
    return std::sqrt(dy * dy + dx * dx);
  });
}

// Adds each component's plane at (y, x), the first coordinate first.
template <std::size_t C>
std::array<double, C> add_plane(int32_t n, std::array<double, C> sums,
                                const std::array<std::span<const double>, C>& coefficients, double y, double x) {
  // Each component's trend sits directly behind its N distance coefficients: with N = 5 elements
  // 5, 6 and 7 are passed to TRSPUN, so every coefficient array needs at least N + 3 elements.
  for (std::size_t c = 0; c < C; ++c) sums[c] = sums[c] + trend::TRSPUN(y, x, coefficients[c].subspan(count(n), 3));
  return sums;
}

}  // namespace

// The VE functions return only the distance sums; the PU functions below add the trend to these
// sums.
double MQ2VE1(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<const double> usk,
              double y, double x) {
  return plane_sums<1>(n, yst, xst, {usk}, y, x)[0];
}

std::array<double, 2> MQ2VE2(int32_t n, std::span<const double> yst, std::span<const double> xst,
                             std::span<const double> vsk, std::span<const double> wsk, double y, double x) {
  return plane_sums<2>(n, yst, xst, {vsk, wsk}, y, x);
}

std::array<double, 3> MQ2VE3(int32_t n, std::span<const double> yst, std::span<const double> xst,
                             std::span<const double> usk, std::span<const double> vsk,
                             std::span<const double> wsk, double y, double x) {
  return plane_sums<3>(n, yst, xst, {usk, vsk, wsk}, y, x);
}

// The space versions take the first coordinate as x, then y and z, unlike the plane versions,
// where y comes first.
std::array<double, 3> MQ3VE3(int32_t n, std::span<const double> xst, std::span<const double> yst,
                             std::span<const double> zst, std::span<const double> usk,
                             std::span<const double> vsk, std::span<const double> wsk, double x, double y,
                             double z) {
  return distance_sums<3>(n, {usk, vsk, wsk}, [&](std::size_t i) {
    const double dx = xst[i] - x, dy = yst[i] - y, dz = zst[i] - z;
    // The squares are summed as (dx² + dy²) + dz², the same grouping as MQ3MAT uses when it builds
    // the set-up's matrix.
    return std::sqrt((dx * dx + dy * dy) + dz * dz);
  });
}

double MQ2PU1(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<const double> usk,
              double y, double x) {
  // The distance sum is formed first and the trend added to it afterwards, so PU1 gives the VE1
  // value plus the plane.
  return add_plane<1>(n, {MQ2VE1(n, yst, xst, usk, y, x)}, {usk}, y, x)[0];
}

std::array<double, 2> MQ2PU2(int32_t n, std::span<const double> yst, std::span<const double> xst,
                             std::span<const double> vsk, std::span<const double> wsk, double y, double x) {
  return add_plane<2>(n, MQ2VE2(n, yst, xst, vsk, wsk, y, x), {vsk, wsk}, y, x);
}

std::array<double, 3> MQ2PU3(int32_t n, std::span<const double> yst, std::span<const double> xst,
                             std::span<const double> usk, std::span<const double> vsk,
                             std::span<const double> wsk, double y, double x) {
  return add_plane<3>(n, MQ2VE3(n, yst, xst, usk, vsk, wsk, y, x), {usk, vsk, wsk}, y, x);
}

std::array<double, 3> MQ3PU3(int32_t n, std::span<const double> xst, std::span<const double> yst,
                             std::span<const double> zst, std::span<const double> usk,
                             std::span<const double> vsk, std::span<const double> wsk, double x, double y,
                             double z) {
  // This space version adds its trend in its own loop, since add_plane handles only the plane's
  // three coefficients.
  std::array<double, 3> sums = MQ3VE3(n, xst, yst, zst, usk, vsk, wsk, x, y, z);
  const std::array<std::span<const double>, 3> coefficients{usk, vsk, wsk};
  for (std::size_t c = 0; c < 3; ++c)
    sums[c] = sums[c] + trend::TRKPUN(x, y, z, coefficients[c].subspan(count(n), 4));
  return sums;
}

}  // namespace palvek::scatter
