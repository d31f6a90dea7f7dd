#pragma once
// What every per-point benchmark shares: a fixed sequence of uniform numbers, so that every
// run times the same points, and the loop that calls a routine on one point per iteration.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace palvek_bench {

// Uniform numbers in [0, 1) from a 64-bit linear congruential generator with a fixed seed.
class Uniform {
 public:
  explicit Uniform(std::uint64_t seed) : state_(seed) {}
  double operator()() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

 private:
  std::uint64_t state_;
};

// Calls `call(i)` on point i of n, cycling through the points, one call per iteration.
template <class F>
void each_point(benchmark::State& state, std::size_t n, F call) {
  std::size_t i = 0;
  for (auto _ : state) {
    call(i);
    if (++i == n) i = 0;
  }
}

}  // namespace palvek_bench
