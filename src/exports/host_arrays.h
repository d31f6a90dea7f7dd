#pragma once
// Host arrays at the binary interface: a count and the address of the first element in, an
// array of fixed length out.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace palvek::exports {

// The host's n elements at p; none when n is 0 or less (the span still holds the host's
// address, which a set-up remembers).
template <class T>
std::span<const T> host_array(const T* p, int32_t n) {
  return std::span<const T>(p, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// The host's n elements at p that a routine may write (work lists, edge lists); none when n is
// 0 or less.
template <class T>
std::span<T> host_array_out(T* p, int32_t n) {
  return std::span<T>(p, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// A multiquadric coefficient array: n distance coefficients followed by `trend` trend values;
// with n <= 0 no distance coefficient, the trend first.
template <class T>
std::span<T> coefficient_array(T* p, int32_t n, std::size_t trend) {
  return {p, (n > 0 ? static_cast<std::size_t>(n) : 0) + trend};
}

// The multiquadric work matrix: its first n*n elements, whatever the host's array size.
inline std::span<float> work_matrix(float* p, int32_t n) {
  return {p, n > 0 ? static_cast<std::size_t>(n) * static_cast<std::size_t>(n) : 0};
}

// Writes all elements of src to the host's array at dst.
template <class T, std::size_t N>
void put(T* dst, const std::array<T, N>& src) {
  std::copy(src.begin(), src.end(), dst);
}

}  // namespace palvek::exports
