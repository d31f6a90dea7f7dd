// Per-point cost of the grid queries, called as a host calls them: a grid of 1000 by 1000 nodes
// defined with BISPINI over 10 by 10 degrees (5..15 E, 45..55 N) holding a smooth
// two-component shift field in seconds of arc, queried at 1e5 random points inside it where
// the spline queries are served too. BILIINV2 takes the shifts in degrees (FAK 1/3600) to
// 1e-10 degrees.
#include "grid_bench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_points.h"
#include "palvek.h"

namespace {

constexpr int32_t kSlot = 1;
constexpr int32_t kNodes = 1000;
constexpr std::size_t kPoints = 100000;
constexpr double kXmin = 5, kYmin = 45, kExtent = 10;
constexpr double kSpacing = kExtent / (kNodes - 1);

struct Grid {
  std::vector<float> hrv, hrw;  // shifts of X and Y, seconds of arc
  std::vector<double> x, y;     // query points, degrees
};

const Grid& grid() {
  static const Grid g = [] {
    Grid s;
    const double xmax = kXmin + kExtent, ymax = kYmin + kExtent, nodata = -9999;
    int32_t ierr = -1;
    BISPINI(&kSlot, &kXmin, &kYmin, &xmax, &ymax, &kSpacing, &kSpacing, &kNodes, &kNodes, &nodata, &nodata, &ierr);
    for (int32_t j = 0; j < kNodes; ++j)
      for (int32_t i = 0; i < kNodes; ++i) {
        const double x = kXmin + i * kSpacing, y = kYmin + j * kSpacing;
        s.hrv.push_back(static_cast<float>(-3.5 + 0.8 * std::sin(0.4 * x) * std::cos(0.3 * y)));
        s.hrw.push_back(static_cast<float>(2.25 + 0.6 * std::cos(0.5 * x + 0.2 * y)));
      }
    palvek_bench::Uniform uniform(0x2545f4914f6cdd1dull);
    const double band = 3 * kSpacing;  // inside the spline queries' band
    for (std::size_t k = 0; k < kPoints; ++k) {
      s.x.push_back(kXmin + band + (kExtent - 2 * band) * uniform());
      s.y.push_back(kYmin + band + (kExtent - 2 * band) * uniform());
    }
    return s;
  }();
  return g;
}


void palvek_BILIPUN1(benchmark::State& state) {
  const Grid& g = grid();
  palvek_bench::each_point(state, kPoints, [&](std::size_t k) {
    double val;
    int32_t ierr;
    BILIPUN1(&kSlot, g.hrv.data(), &g.x[k], &g.y[k], &val, &ierr);
    benchmark::DoNotOptimize(val);
  });
}

void palvek_BILIPUN2(benchmark::State& state) {
  const Grid& g = grid();
  palvek_bench::each_point(state, kPoints, [&](std::size_t k) {
    double v1, v2;
    int32_t ierr;
    BILIPUN2(&kSlot, g.hrv.data(), g.hrw.data(), &g.x[k], &g.y[k], &v1, &v2, &ierr);
    benchmark::DoNotOptimize(v1);
    benchmark::DoNotOptimize(v2);
  });
}

void palvek_BISPPUN1(benchmark::State& state) {
  const Grid& g = grid();
  palvek_bench::each_point(state, kPoints, [&](std::size_t k) {
    double val;
    int32_t ierr;
    BISPPUN1(&kSlot, g.hrv.data(), &g.x[k], &g.y[k], &val, &ierr);
    benchmark::DoNotOptimize(val);
  });
}

void palvek_BISPPUN2(benchmark::State& state) {
  const Grid& g = grid();
  palvek_bench::each_point(state, kPoints, [&](std::size_t k) {
    double v1, v2;
    int32_t ierr;
    BISPPUN2(&kSlot, g.hrv.data(), g.hrw.data(), &g.x[k], &g.y[k], &v1, &v2, &ierr);
    benchmark::DoNotOptimize(v1);
    benchmark::DoNotOptimize(v2);
  });
}

void palvek_BILIINV2(benchmark::State& state) {
  const Grid& g = grid();
  const double fak = 1.0 / 3600, eps = 1e-10;
  palvek_bench::each_point(state, kPoints, [&](std::size_t k) {
    double x, y;
    int32_t ierr;
    BILIINV2(&kSlot, g.hrv.data(), g.hrw.data(), &fak, &eps, &g.x[k], &g.y[k], &x, &y, &ierr);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  });
}

}  // namespace

QueryGrid query_grid() {
  const Grid& g = grid();
  return {g.hrv.data(), g.hrw.data(), g.x.data(), g.y.data(), kPoints, kNodes, kXmin, kYmin, kSpacing};
}

void register_grid_benchmarks() {
  grid();
  benchmark::RegisterBenchmark("palvek BILIPUN1", palvek_BILIPUN1);
  benchmark::RegisterBenchmark("palvek BILIPUN2", palvek_BILIPUN2);
  benchmark::RegisterBenchmark("palvek BISPPUN1", palvek_BISPPUN1);
  benchmark::RegisterBenchmark("palvek BISPPUN2", palvek_BISPPUN2);
  benchmark::RegisterBenchmark("palvek BILIINV2", palvek_BILIINV2);
}
