// Natural neighbours as a host calls them: NATNAEIN building the Thiessen edge list of 1e4
// points at random (fixed seed) in a 10 km square, of a 100 by 100 and a 70 by 70 grid
// (cocircular everywhere) and of the 180 integer points on a circle of radius 5525 with its
// centre, the centre inserted first or last (before it, every end of every edge is the
// centre and every decision a tie); and NATNINT1 at one point per call on the random and grid
// sets at 1e3 and 1e4 points. Both the build and the evaluation visit every edge (no spatial
// index): the build is quadratic, an evaluation linear in the number of points.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "palvek.h"

namespace {

struct SupportSet {
  std::vector<double> y, x, u;
  int32_t n() const { return static_cast<int32_t>(y.size()); }
};

// Random points in a 10 km square of Gauss-Krueger coordinates, or a square grid with the
// same extent; values of a smooth surface.
SupportSet support(int n, bool grid) {
  SupportSet s;
  std::uint64_t state = 0x2545f4914f6cdd1dull;  // fixed sequence
  auto uniform = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  int side = 1;
  while (side * side < n) ++side;
  for (int k = 0; k < n; ++k) {
    const double a = grid ? (k % side) / double(side - 1) : uniform();
    const double b = grid ? (k / side) / double(side - 1) : uniform();
    s.y.push_back(3500000 + 10000 * a);
    s.x.push_back(5600000 + 10000 * b);
    s.u.push_back(0.01 * a * b + 0.02 * a);
  }
  return s;
}

// The 180 integer points (x, y) with x^2 + y^2 = 5525^2 (5525 = 5^2 13 17) around a centre
// at Gauss-Krueger magnitudes, in the order of x, and the centre first or last.
SupportSet circle(bool centre_first) {
  constexpr long R = 5525;
  SupportSet s;
  const auto add = [&s](long x, long y) {
    s.y.push_back(3500000.0 + static_cast<double>(x));
    s.x.push_back(5600000.0 + static_cast<double>(y));
    s.u.push_back(0.001 * static_cast<double>(x + 2 * y));
  };
  if (centre_first) add(0, 0);
  for (long x = -R; x <= R; ++x) {
    for (long y = 0; y * y <= R * R - x * x; ++y) {
      if (x * x + y * y != R * R) continue;
      add(x, y);
      if (y != 0) add(x, -y);
    }
  }
  if (!centre_first) add(0, 0);
  return s;
}

struct Structure {
  int32_t nthmax, nth = 0;
  std::vector<int32_t> kst, kss, kti, ktj;
  std::vector<double> sth, ath, bth;
  explicit Structure(int32_t n, int32_t capacity = 0)
      : nthmax(capacity > 0 ? capacity : 4 * n + 100), kst(n), kss(n), kti(nthmax), ktj(nthmax), sth(nthmax),
        ath(nthmax), bth(nthmax) {}
  int32_t build(const SupportSet& s) {
    int32_t n = s.n(), ierr = -1, ndup = -1;
    NATNAEIN(&n, s.y.data(), s.x.data(), kst.data(), &nthmax, &nth, kti.data(), ktj.data(), sth.data(), ath.data(),
             bth.data(), &ierr, &ndup);
    return ierr;
  }
};

void build_each(benchmark::State& state, const SupportSet& s, int32_t nthmax) {
  Structure t(s.n(), nthmax);
  for (auto _ : state) {
    if (t.build(s) != 0) state.SkipWithError("edge list full");
    benchmark::DoNotOptimize(t.nth);
  }
  state.counters["edges"] = t.nth;
}

void BM_NATNAEIN(benchmark::State& state, bool grid) {
  const SupportSet s = support(static_cast<int>(state.range(0)), grid);
  build_each(state, s, 4 * s.n() + 100);
}

// Before the centre, points on one circle have an edge for every pair, n(n - 1)/2; n more
// leave room for an insertion under way.
void BM_NATNAEIN_circle(benchmark::State& state, bool centre_first) {
  const SupportSet s = circle(centre_first);
  build_each(state, s, s.n() * (s.n() + 1) / 2);
}

void BM_NATNINT1(benchmark::State& state, bool grid) {
  const SupportSet s = support(static_cast<int>(state.range(0)), grid);
  Structure t(s.n());
  if (t.build(s) != 0) state.SkipWithError("edge list full");
  std::vector<double> qy, qx;
  std::uint64_t seed = 0x9e3779b97f4a7c15ull;
  for (int k = 0; k < 1024; ++k) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    qy.push_back(3500000 + 10000 * (static_cast<double>(seed >> 11) / 9007199254740992.0));
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    qx.push_back(5600000 + 10000 * (static_cast<double>(seed >> 11) / 9007199254740992.0));
  }
  const int32_t n = s.n();
  std::size_t i = 0;
  for (auto _ : state) {
    double u = 0;
    int32_t ierr = 0;
    NATNINT1(&n, s.y.data(), s.x.data(), s.u.data(), t.kst.data(), t.kss.data(), &t.nth, t.kti.data(),
             t.ktj.data(), t.sth.data(), t.ath.data(), t.bth.data(), &qy[i], &qx[i], &u, &ierr);
    benchmark::DoNotOptimize(u);
    i = (i + 1) % qy.size();
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_NATNAEIN, random, false)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_NATNAEIN, grid, true)->Arg(4900)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_NATNAEIN_circle, centre_last, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_NATNAEIN_circle, centre_first, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_NATNINT1, random, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NATNINT1, grid, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
