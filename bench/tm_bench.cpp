// Per-point cost of the transverse Mercator conversions, called as a host calls them, on 1e5
// points of one 3-degree Gauss-Krueger zone on the Bessel ellipsoid (zone 3, central meridian
// 9 degrees E, latitudes 47..55 N), and of the same conversions in PROJ (etmerc and
// tmerc +approx through proj_trans, one point per call) and GeographicLib
// (TransverseMercator) on the same points, where those were found at configure time.
// At the end it prints each routine's time per point relative to PROJ etmerc in the same
// direction, and how far the peers' coordinates lie from this library's. The grid queries
// are timed beside them (grid_bench.cpp).
//
// Usage: palvek_bench [--benchmark_min_time=SECONDS] [other Google Benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_points.h"
#include "grid_bench.h"
#include "ntv2_bench.h"
#include "palvek.h"

#ifdef PALVEK_BENCH_PROJ
#include <proj.h>
#endif
#ifdef PALVEK_BENCH_GEOGRAPHICLIB
#include <GeographicLib/TransverseMercator.hpp>
#endif

namespace {

using palvek_bench::each_point;

constexpr int32_t kSystem = 1;
constexpr int32_t kZone = 3;
constexpr double kCentralMeridian = 9;
constexpr double kRho = 57.29577951308232;
constexpr std::size_t kPoints = 100000;

struct Points {
  std::vector<double> phi, lam;  // degrees
  std::vector<double> rw, hw;    // full Gauss-Krueger coordinates of zone 3
};

const Points& points() {
  static const Points p = [] {
    Points s;
    const int32_t iell = 1, iabb = 1;  // Bessel, Gauss-Krueger 3-degree zones
    int32_t ierr = -1;
    DEFSYSTEM(&kSystem, &iell, &iabb, &ierr);
    palvek_bench::Uniform uniform(0x9e3779b97f4a7c15ull);
    for (std::size_t i = 0; i < kPoints; ++i) {
      const double phi = 47 + 8 * uniform();
      const double lam = kCentralMeridian - 1.5 + 3 * uniform();
      int32_t zone = kZone;
      const int32_t mode = 3;
      double rw = 0, hw = 0;
      GEGGKO(&kSystem, &phi, &lam, &zone, &rw, &hw, &mode, &ierr);
      s.phi.push_back(phi);
      s.lam.push_back(lam);
      s.rw.push_back(rw);
      s.hw.push_back(hw);
    }
    return s;
  }();
  return p;
}

// --- this library ----------------------------------------------------------------------------


void palvek_GEGGKO(benchmark::State& state) {
  const Points& p = points();
  const int32_t mode = 3;
  each_point(state, kPoints, [&](std::size_t i) {
    int32_t zone = kZone, ierr;
    double rw, hw;
    GEGGKO(&kSystem, &p.phi[i], &p.lam[i], &zone, &rw, &hw, &mode, &ierr);
    benchmark::DoNotOptimize(rw);
    benchmark::DoNotOptimize(hw);
  });
}

void palvek_GKOGEG(benchmark::State& state) {
  const Points& p = points();
  each_point(state, kPoints, [&](std::size_t i) {
    int32_t ierr;
    double phi, lam;
    GKOGEG(&kSystem, &p.rw[i], &p.hw[i], &phi, &lam, &ierr);
    benchmark::DoNotOptimize(phi);
    benchmark::DoNotOptimize(lam);
  });
}

// Zone from the easting, as the geoid models call it.
void palvek_GKGGEG(benchmark::State& state) {
  const Points& p = points();
  const int32_t mode = -1;
  each_point(state, kPoints, [&](std::size_t i) {
    int32_t zone = 0, ierr;
    double phi, lam;
    GKGGEG(&kSystem, &p.rw[i], &p.hw[i], &zone, &phi, &lam, &mode, &ierr);
    benchmark::DoNotOptimize(phi);
    benchmark::DoNotOptimize(lam);
  });
}

// Zone change into the eastern neighbour: one inverse and one forward conversion.
void palvek_GKOMER(benchmark::State& state) {
  const Points& p = points();
  const int32_t mode = 1;
  each_point(state, kPoints, [&](std::size_t i) {
    int32_t zone = 0, ierr;
    double rw2, hw2;
    GKOMER(&kSystem, &p.rw[i], &p.hw[i], &zone, &rw2, &hw2, &mode, &ierr);
    benchmark::DoNotOptimize(rw2);
    benchmark::DoNotOptimize(hw2);
  });
}

void palvek_GKOMEM(benchmark::State& state) {
  const Points& p = points();
  each_point(state, kPoints, [&](std::size_t i) {
    int32_t ierr;
    double gamma, scale;
    GKOMEM(&kSystem, &p.rw[i], &p.hw[i], &gamma, &scale, &ierr);
    benchmark::DoNotOptimize(gamma);
    benchmark::DoNotOptimize(scale);
  });
}

// --- PROJ --------------------------------------------------------------------------------------

#ifdef PALVEK_BENCH_PROJ
// The same projection as a PROJ operation: input in radians (longitude first), output in
// metres with the zone prefix in the false easting.
PJ* proj_operation(const char* algorithm) {
  static PJ_CONTEXT* ctx = proj_context_create();
  const std::string def = std::string("+proj=") + algorithm + " +ellps=bessel +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0";
  return proj_create(ctx, def.c_str());
}

struct ProjPoints {
  std::vector<PJ_COORD> geographic, grid;
};

const ProjPoints& proj_points() {
  static const ProjPoints p = [] {
    ProjPoints s;
    const Points& q = points();
    for (std::size_t i = 0; i < kPoints; ++i) {
      s.geographic.push_back(proj_coord(q.lam[i] / kRho, q.phi[i] / kRho, 0, 0));
      s.grid.push_back(proj_coord(q.rw[i], q.hw[i], 0, 0));
    }
    return s;
  }();
  return p;
}

void proj_direction(benchmark::State& state, const char* algorithm, PJ_DIRECTION direction) {
  PJ* P = proj_operation(algorithm);
  const std::vector<PJ_COORD>& in = direction == PJ_FWD ? proj_points().geographic : proj_points().grid;
  each_point(state, kPoints, [&](std::size_t i) {
    PJ_COORD c = proj_trans(P, direction, in[i]);
    benchmark::DoNotOptimize(c);
  });
  proj_destroy(P);
}
void proj_forward(benchmark::State& state, const char* algorithm) { proj_direction(state, algorithm, PJ_FWD); }
void proj_inverse(benchmark::State& state, const char* algorithm) { proj_direction(state, algorithm, PJ_INV); }
#endif

// --- GeographicLib -------------------------------------------------------------------------------

#ifdef PALVEK_BENCH_GEOGRAPHICLIB
const GeographicLib::TransverseMercator& geographiclib_tm() {
  static const GeographicLib::TransverseMercator tm(6377397.155, 1 / 299.1528128, 1.0);
  return tm;
}

void geographiclib_forward(benchmark::State& state) {
  const auto& tm = geographiclib_tm();
  const Points& p = points();
  each_point(state, kPoints, [&](std::size_t i) {
    double x, y;
    tm.Forward(kCentralMeridian, p.phi[i], p.lam[i], x, y);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  });
}

void geographiclib_reverse(benchmark::State& state) {
  const auto& tm = geographiclib_tm();
  const Points& p = points();
  each_point(state, kPoints, [&](std::size_t i) {
    double phi, lam;
    tm.Reverse(kCentralMeridian, p.rw[i] - 3500000, p.hw[i], phi, lam);
    benchmark::DoNotOptimize(phi);
    benchmark::DoNotOptimize(lam);
  });
}
#endif

// --- report ----------------------------------------------------------------------------------------

// Keeps the time per point of every run besides printing it: the median where the run was
// repeated (--benchmark_repetitions), else the one measurement.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns_per_point;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
        ns_per_point[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void print_ratios(const std::map<std::string, double>& t) {
  struct Row {
    const char* name;
    const char* reference;
  };
  const Row rows[] = {
      {"palvek GEGGKO (zone given)", "PROJ etmerc forward"},
      {"palvek GKOGEG", "PROJ etmerc inverse"},
      {"palvek GKGGEG (zone from easting)", "PROJ etmerc inverse"},
      {"palvek GKOMER (zone change)", "PROJ etmerc inverse"},
      {"palvek GKOMEM", "PROJ etmerc inverse"},
      {"PROJ etmerc forward", "PROJ etmerc forward"},
      {"PROJ etmerc inverse", "PROJ etmerc inverse"},
      {"PROJ tmerc +approx forward", "PROJ etmerc forward"},
      {"PROJ tmerc +approx inverse", "PROJ etmerc inverse"},
      {"GeographicLib TransverseMercator forward", "PROJ etmerc forward"},
      {"GeographicLib TransverseMercator reverse", "PROJ etmerc inverse"},
  };
  std::printf("\n%-42s %10s  %s\n", "time per point", "ns", "ratio to PROJ etmerc, same direction");
  for (const Row& r : rows) {
    const auto it = t.find(r.name);
    if (it == t.end()) continue;
    const auto ref = t.find(r.reference);
    if (ref == t.end())
      std::printf("%-42s %10.1f\n", r.name, it->second);
    else
      std::printf("%-42s %10.1f  %.2f\n", r.name, it->second, it->second / ref->second);
  }
}

#ifdef PALVEK_BENCH_PROJ
// Largest distance between this library's grid coordinates and PROJ's over the points.
void print_agreement() {
  const Points& p = points();
  const ProjPoints& q = proj_points();
  for (const char* algorithm : {"etmerc", "tmerc +approx"}) {
    PJ* P = proj_operation(algorithm);
    double worst = 0;
    for (std::size_t i = 0; i < kPoints; ++i) {
      const PJ_COORD c = proj_trans(P, PJ_FWD, q.geographic[i]);
      worst = std::max(worst, std::hypot(c.xy.x - p.rw[i], c.xy.y - p.hw[i]));
    }
    proj_destroy(P);
    std::printf("largest distance to PROJ %s over the points: %.3g m\n", algorithm, worst);
  }
}
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  points();

  benchmark::RegisterBenchmark("palvek GEGGKO (zone given)", palvek_GEGGKO);
  benchmark::RegisterBenchmark("palvek GKOGEG", palvek_GKOGEG);
  benchmark::RegisterBenchmark("palvek GKGGEG (zone from easting)", palvek_GKGGEG);
  benchmark::RegisterBenchmark("palvek GKOMER (zone change)", palvek_GKOMER);
  benchmark::RegisterBenchmark("palvek GKOMEM", palvek_GKOMEM);
#ifdef PALVEK_BENCH_PROJ
  benchmark::RegisterBenchmark("PROJ etmerc forward", proj_forward, "etmerc");
  benchmark::RegisterBenchmark("PROJ etmerc inverse", proj_inverse, "etmerc");
  benchmark::RegisterBenchmark("PROJ tmerc +approx forward", proj_forward, "tmerc +approx");
  benchmark::RegisterBenchmark("PROJ tmerc +approx inverse", proj_inverse, "tmerc +approx");
#endif
#ifdef PALVEK_BENCH_GEOGRAPHICLIB
  benchmark::RegisterBenchmark("GeographicLib TransverseMercator forward", geographiclib_forward);
  benchmark::RegisterBenchmark("GeographicLib TransverseMercator reverse", geographiclib_reverse);
#endif
  register_grid_benchmarks();
  register_ntv2_benchmarks();

  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  print_ratios(collector.ns_per_point);
  print_ntv2_ratios(collector.ns_per_point);
#ifdef PALVEK_BENCH_PROJ
  print_agreement();
#endif
  benchmark::Shutdown();
  return 0;
}
