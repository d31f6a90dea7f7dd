#pragma once
// Packed storage of a symmetric matrix: the upper triangle column by column, so that element
// (i, j), i <= j, counted from 1, sits at position i + j(j - 1)/2 counted from 1. Every
// packed index in the adjustment code goes through these helpers.
#include <cstddef>
#include <span>
#include <utility>

namespace palvek::adjust {

// Number of elements of a packed symmetric matrix of order n.
constexpr std::size_t packed_size(int n) { return n > 0 ? static_cast<std::size_t>(n) * (n + 1) / 2 : 0; }

// Array index (from 0) of element (i, j), both counted from 1, in either order.
constexpr std::size_t packed_index(int i, int j) {
  if (i > j) std::swap(i, j);
  return static_cast<std::size_t>(i) - 1 + static_cast<std::size_t>(j) * (j - 1) / 2;
}

// A packed symmetric matrix seen through its elements (i, j) counted from 1.
template <class T>
class Packed {
 public:
  explicit Packed(std::span<T> a) : a_(a) {}
  T& operator()(int i, int j) const { return a_[packed_index(i, j)]; }
  std::span<T> data() const { return a_; }

 private:
  std::span<T> a_;
};

using PackedMatrix = Packed<double>;
using PackedView = Packed<const double>;

// Strictly triangular packing of the coefficients of pairs k < j (correlations), column by
// column: the pair (k, j) at position k + (j - 1)(j - 2)/2 counted from 1. Array index from 0.
constexpr std::size_t strict_index(int k, int j) {
  if (k > j) std::swap(k, j);
  return static_cast<std::size_t>(k) - 1 + static_cast<std::size_t>(j - 1) * (j - 2) / 2;
}
constexpr std::size_t strict_size(int n) { return n > 1 ? static_cast<std::size_t>(n) * (n - 1) / 2 : 0; }

}  // namespace palvek::adjust
