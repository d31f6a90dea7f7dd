#pragma once
// Test support for the least-squares kernel: its state record is global and shared by all
// tests of the program, so a test that needs the kernel "as at load" clears it first, and
// tests that build small adjustments use one set of caller arrays.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "adjust/kernel.h"
#include "adjust/packed.h"

namespace palvek_test {

// The kernel as the library is loaded: state 0, every member zero (the stamp goes on, so that
// a family still sees the change).
inline void reset_kernel() {
  const uint32_t stamp = palvek::adjust::detail::L2STAT.stamp;
  palvek::adjust::detail::L2STAT = {};
  palvek::adjust::detail::L2STAT.stamp = stamp + 1;
}

// Caller arrays of an adjustment of up to 10 unknowns (55 packed elements), filled with a
// marker so that untouched elements show.
struct KernelArrays {
  static constexpr double kMarker = -777.0;
  std::array<double, 55> xmn;
  std::array<double, 10> aua;
  std::array<double, 10> aul;
  KernelArrays() {
    xmn.fill(kMarker);
    aua.fill(kMarker);
    aul.fill(kMarker);
  }

  int init(int32_t lxmn, int32_t nunk) { return palvek::adjust::L2INIT(lxmn, nunk, xmn, aua); }

  // One observation sum_k f_k x(k_k) + l, weight p.
  int observe(std::initializer_list<int32_t> kkf, std::initializer_list<double> fki, double l, double p = 1.0) {
    const std::vector<int32_t> k(kkf);
    const std::vector<double> f(fki);
    return palvek::adjust::L2NORA(k, f, p, l, xmn, aua);
  }

  int restriction(std::initializer_list<int32_t> kkf, std::initializer_list<double> fki) {
    const std::vector<int32_t> k(kkf);
    const std::vector<double> f(fki);
    return palvek::adjust::L2REST(k, f, xmn);
  }

  palvek::adjust::Solution solve() { return palvek::adjust::L2LOES(xmn, aua, aul); }

  // Element (i, j) of the packed matrix, from 1.
  double q(int i, int j) const { return xmn[palvek::adjust::packed_index(i, j)]; }
};

}  // namespace palvek_test
