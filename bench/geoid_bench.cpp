// Per-point cost of the undulation query UNDPUN as a host calls it, one point per call, from a
// Gauss-Krueger host system (Bessel, zone 3): on a geographic grid model of 1000 by 1000 nodes
// (points inside, where the spline serves them) and on a support-point model of 2000 points,
// each without and with a datum step (GRS 80 file, Bessel host). Beside them, the parts of the
// grid query's road alone: the inverse conversion GKOGEG, the geocentric round trip with the
// inverse datum step, and the spline grid query BISPPUN1.
//
// The models are saved into their slots as a load leaves them, so that the query is timed alone
// without writing files of this size; the program links the library's objects for that.
//
// Usage: palvek_geoid_bench [--benchmark_min_time=SECONDS] [other Google Benchmark options]
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_points.h"
#include "geoid/datum_step.h"
#include "geoid/model.h"
#include "palvek.h"

namespace {

namespace geoid = palvek::geoid;

constexpr int32_t kHost = 1, kFile = 2;
constexpr int32_t kZone = 3;
constexpr std::size_t kPoints = 4096;
constexpr int32_t kGridSide = 1000;
constexpr int32_t kSupportPoints = 2000;

// Slots: grid without and with a datum step, support points without and with one.
constexpr int32_t kGridSlot = 1, kGridDatumSlot = 2, kSupportSlot = 3, kSupportDatumSlot = 4;

struct Setup {
  std::vector<float> hra;
  std::vector<double> ysu, xsu, usu, rsu, py, px;
  int32_t nhull = 0;
  std::vector<double> y, x;  // the host's query points
  std::vector<double> phi, lam;
};

void save(int32_t slot, int32_t kind, bool datum, const Setup& s) {
  geoid::WorkingState& w = geoid::detail::UNDAKT;
  w = geoid::WorkingState{};
  w.kind = kind;
  w.transformation = datum ? 1 : 0;
  w.NSYSD = kFile;
  w.geographic = 1;
  w.NSYSU = kHost;
  w.KSTR = kZone;
  w.N = static_cast<int32_t>(s.ysu.size());
  w.YSU = s.ysu.data();
  w.XSU = s.xsu.data();
  w.RSU = s.rsu.data();
  w.trend = s.rsu.data() + s.ysu.size();
  w.NHULL = s.nhull;
  w.PY = s.py.data();
  w.PX = s.px.data();
  w.HRA = s.hra.data();
  w.nodes = kGridSide * kGridSide;
  geoid::UNDORG(slot, geoid::kSave);
}

const Setup& setup() {
  static const Setup s = [] {
    Setup m;
    palvek_bench::Uniform uniform(0x9e3779b97f4a7c15ull);
    int32_t ierr = -1;
    const int32_t bessel = 1, grs80 = 4, gk = 1, utm = 2;
    DEFSYSTEM(&kHost, &bessel, &gk, &ierr);
    DEFSYSTEM(&kFile, &grs80, &utm, &ierr);

    // Grid: latitudes 47..56 N (X), longitudes 6..15 E (Y), a smooth surface.
    const double xmin = 47, ymin = 6, d = 9.0 / (kGridSide - 1), xmax = 56, ymax = 15, nodata = -9999;
    m.hra.resize(static_cast<std::size_t>(kGridSide) * kGridSide);
    for (int32_t j = 0; j < kGridSide; ++j)
      for (int32_t i = 0; i < kGridSide; ++i)
        m.hra[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * kGridSide] =
            static_cast<float>(45.0 + 3.0 * std::sin(0.01 * i) * std::cos(0.013 * j));
    for (int32_t slot : {kGridSlot, kGridDatumSlot}) {
      BISPINI(&slot, &xmin, &ymin, &xmax, &ymax, &d, &d, &kGridSide, &kGridSide, &nodata, &nodata, &ierr);
    }

    // Support points: 2000 points over about 100 by 100 km of zone 3.
    for (int32_t k = 0; k < kSupportPoints; ++k) {
      const double y = 3450000.0 + 100000.0 * uniform(), x = 5550000.0 + 100000.0 * uniform();
      m.ysu.push_back(y);
      m.xsu.push_back(x);
      m.usu.push_back(46.0 + 1e-5 * (y - 3450000.0) + 0.5 * std::sin((x - 5550000.0) / 20000.0));
    }
    m.rsu.resize(static_cast<std::size_t>(kSupportPoints) + 3);
    std::vector<float> hmx(static_cast<std::size_t>(kSupportPoints) * kSupportPoints);
    MQ2IN1(&kSupportPoints, m.ysu.data(), m.xsu.data(), m.usu.data(), m.rsu.data(), hmx.data(), &ierr);
    m.py.resize(kSupportPoints);
    m.px.resize(kSupportPoints);
    UMRPOL(&kSupportPoints, m.ysu.data(), m.xsu.data(), &m.nhull, m.py.data(), m.px.data());

    geoid::UNDT3I({0, 0, 0, 0, 0, 0, 1});
    save(kGridSlot, geoid::kGrid, false, m);
    save(kSupportSlot, geoid::kSupportPoints, false, m);
    geoid::UNDT3I({-598.1, -73.7, -418.2, -0.202, -0.045, 2.455, 1 - 6.7e-6});
    save(kGridDatumSlot, geoid::kGrid, true, m);
    save(kSupportDatumSlot, geoid::kSupportPoints, true, m);

    // Query points inside both models: zone 3 around 50.5 N, 9 E.
    for (std::size_t k = 0; k < kPoints; ++k) {
      const double y = 3460000.0 + 80000.0 * uniform(), x = 5560000.0 + 80000.0 * uniform();
      double phi = 0, lam = 0;
      GKOGEG(&kHost, &y, &x, &phi, &lam, &ierr);
      m.y.push_back(y);
      m.x.push_back(x);
      m.phi.push_back(phi);
      m.lam.push_back(lam);
    }
    return m;
  }();
  return s;
}

template <class F>
void each_point(benchmark::State& st, F f) {
  palvek_bench::each_point(st, kPoints, f);
}

void query(benchmark::State& st, int32_t slot) {
  const Setup& s = setup();
  each_point(st, [&](std::size_t i) {
    double u = 0;
    int32_t ierr;
    UNDPUN(&slot, &s.y[i], &s.x[i], &u, &ierr);
    benchmark::DoNotOptimize(u);
  });
}

void UNDPUN_grid(benchmark::State& st) { query(st, kGridSlot); }
void UNDPUN_grid_datum(benchmark::State& st) { query(st, kGridDatumSlot); }
void UNDPUN_support(benchmark::State& st) { query(st, kSupportSlot); }
void UNDPUN_support_datum(benchmark::State& st) { query(st, kSupportDatumSlot); }

// The parts of the grid road.
void part_GKOGEG(benchmark::State& st) {
  const Setup& s = setup();
  each_point(st, [&](std::size_t i) {
    double phi, lam;
    int32_t ierr;
    GKOGEG(&kHost, &s.y[i], &s.x[i], &phi, &lam, &ierr);
    benchmark::DoNotOptimize(phi);
    benchmark::DoNotOptimize(lam);
  });
}

void part_datum_round_trip(benchmark::State& st) {
  const Setup& s = setup();
  geoid::UNDT3I({-598.1, -73.7, -418.2, -0.202, -0.045, 2.455, 1 - 6.7e-6});
  const double h = 0;
  each_point(st, [&](std::size_t i) {
    double X, Y, Z, phi, lam, hh;
    int32_t ierr;
    GEGGEZ(&kHost, &s.phi[i], &s.lam[i], &h, &X, &Y, &Z, &ierr);
    const geoid::Vec3 f = geoid::inverse_datum_step({X, Y, Z});
    GEZGEG(&kFile, &f.x, &f.y, &f.z, &phi, &lam, &hh, &ierr);
    benchmark::DoNotOptimize(phi);
    benchmark::DoNotOptimize(lam);
  });
}

void part_BISPPUN1(benchmark::State& st) {
  const Setup& s = setup();
  const int32_t slot = kGridSlot;
  each_point(st, [&](std::size_t i) {
    double u;
    int32_t ierr;
    BISPPUN1(&slot, s.hra.data(), &s.phi[i], &s.lam[i], &u, &ierr);
    benchmark::DoNotOptimize(u);
  });
}

BENCHMARK(UNDPUN_grid);
BENCHMARK(UNDPUN_grid_datum);
BENCHMARK(UNDPUN_support);
BENCHMARK(UNDPUN_support_datum);
BENCHMARK(part_GKOGEG);
BENCHMARK(part_datum_round_trip);
BENCHMARK(part_BISPPUN1);

}  // namespace

BENCHMARK_MAIN();
