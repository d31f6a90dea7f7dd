#pragma once
// Host arrays at the binary interface: a count and the address of the first element in, an
// array of fixed length out.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace palvek::exports {

// The host's n elements at p; none when n is 0 or less.
template <class T>
std::span<const T> host_array(const T* p, int32_t n) {
  return n > 0 ? std::span<const T>(p, static_cast<std::size_t>(n)) : std::span<const T>();
}

// The host's n elements at p that a routine may write (work lists, edge lists); none when n is
// 0 or less.
template <class T>
std::span<T> host_array_out(T* p, int32_t n) {
  return n > 0 ? std::span<T>(p, static_cast<std::size_t>(n)) : std::span<T>();
}

// Writes all elements of src to the host's array at dst.
template <class T, std::size_t N>
void put(T* dst, const std::array<T, N>& src) {
  std::copy(src.begin(), src.end(), dst);
}

}  // namespace palvek::exports
