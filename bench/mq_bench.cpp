// Multiquadric surfaces as a host uses them, on N = 500, 1000 and 2000 support points spread at
// random (fixed sequence) over a 10 km square of Gauss-Krueger coordinates with residuals of a
// few centimetres:
//   - the set-up MQ2IN1 through libpalvek64.so (trend, residuals, matrix, solve);
//   - the solve alone (the internal solver, linked from the library's objects) on the 32-bit
//     distance matrix, beside an independent dense single-precision solver on the same matrix
//     where one was found at configure time: OpenBLAS sgesv, single-threaded, or else Eigen's
//     partial-pivot LU (benchmark-only; the libraries never link them);
//   - one point per call of MQ2PU1 and MQ2PU2.
// At the end it prints the solve's time relative to the peer at each N.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "mq_bench.h"
#include "palvek.h"
#include "scatter/multiquadric.h"

#if defined(PALVEK_BENCH_OPENBLAS)
extern "C" {
void sgesv_(const int* n, const int* nrhs, float* a, const int* lda, int* ipiv, float* b, const int* ldb, int* info);
void openblas_set_num_threads(int threads);
}
#elif defined(PALVEK_BENCH_EIGEN)
#include <Eigen/Dense>
#endif

namespace {

constexpr int32_t kSizes[] = {500, 1000, 2000};
constexpr std::size_t kQueryPoints = 4096;

#if defined(PALVEK_BENCH_OPENBLAS)
constexpr const char* kPeer = "OpenBLAS sgesv (1 thread)";
#elif defined(PALVEK_BENCH_EIGEN)
constexpr const char* kPeer = "Eigen PartialPivLU<float>";
#else
constexpr const char* kPeer = nullptr;
#endif

struct Surface {
  int32_t n = 0;
  std::vector<double> y, x, u, v, w;
  std::vector<double> usk, vsk, wsk;
  std::vector<float> matrix;        // the 32-bit distance matrix, as the set-up builds it
  std::vector<double> residuals;    // right-hand side of the solve
  std::vector<double> qy, qx;       // query points
};

const Surface& surface(int32_t n) {
  static std::map<int32_t, Surface> all;
  auto it = all.find(n);
  if (it != all.end()) return it->second;
  Surface s;
  s.n = n;
  std::uint64_t state = 0x9e3779b97f4a7c15ull + static_cast<std::uint64_t>(n);
  auto unit = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  for (int32_t i = 0; i < n; ++i) {
    const double e = 10000.0 * unit(), nn = 10000.0 * unit();
    s.y.push_back(3500000.0 + e);
    s.x.push_back(5800000.0 + nn);
    s.u.push_back(0.05 + 3e-6 * e + 0.03 * std::sin(e / 1300.0) * std::cos(nn / 1900.0));
    s.v.push_back(-0.02 + 0.02 * std::cos(nn / 1100.0));
    s.w.push_back(0.01 * unit());
  }
  for (std::size_t i = 0; i < kQueryPoints; ++i) {
    s.qy.push_back(3500000.0 + 10000.0 * unit());
    s.qx.push_back(5800000.0 + 10000.0 * unit());
  }
  s.usk.resize(n + 3);
  s.vsk.resize(n + 3);
  s.wsk.resize(n + 3);
  std::vector<float> hmx(static_cast<std::size_t>(n) * n);
  int32_t ierr = -1;
  MQ2IN2(&n, s.y.data(), s.x.data(), s.v.data(), s.w.data(), s.vsk.data(), s.wsk.data(), hmx.data(), &ierr);
  MQ2IN1(&n, s.y.data(), s.x.data(), s.u.data(), s.usk.data(), hmx.data(), &ierr);
  if (ierr != 0) std::fprintf(stderr, "set-up of %d points failed: %d\n", n, ierr);
  s.matrix.resize(hmx.size());
  palvek::scatter::MQ2MAT(n, s.y, s.x, s.matrix);
  for (int32_t i = 0; i < n; ++i) {
    double t = 0;
    TRSPUN(&s.y[i], &s.x[i], &t, s.usk.data() + n);
    s.residuals.push_back(s.u[i] - t);
  }
  return all.emplace(n, std::move(s)).first->second;
}

void mq2in1(benchmark::State& state, int32_t n) {
  const Surface& s = surface(n);
  std::vector<double> usk(n + 3);
  std::vector<float> hmx(s.matrix.size());
  for (auto _ : state) {
    int32_t ierr;
    MQ2IN1(&n, s.y.data(), s.x.data(), s.u.data(), usk.data(), hmx.data(), &ierr);
    benchmark::DoNotOptimize(usk.data());
  }
}

void solve(benchmark::State& state, int32_t n) {
  const Surface& s = surface(n);
  std::vector<float> hmx;
  std::vector<double> r;
  for (auto _ : state) {
    state.PauseTiming();
    hmx = s.matrix;
    r = s.residuals;
    state.ResumeTiming();
    benchmark::DoNotOptimize(palvek::scatter::MQ2KO1(n, hmx, r));
  }
}

#if defined(PALVEK_BENCH_OPENBLAS) || defined(PALVEK_BENCH_EIGEN)
void peer_solve(benchmark::State& state, int32_t n) {
  const Surface& s = surface(n);
  std::vector<float> a;
  std::vector<float> b(n);
#if defined(PALVEK_BENCH_OPENBLAS)
  openblas_set_num_threads(1);
  std::vector<int> ipiv(n);
#endif
  for (auto _ : state) {
    state.PauseTiming();
    a = s.matrix;
    for (int32_t i = 0; i < n; ++i) b[i] = static_cast<float>(s.residuals[i]);
    state.ResumeTiming();
#if defined(PALVEK_BENCH_OPENBLAS)
    const int one = 1;
    int info = 0;
    sgesv_(&n, &one, a.data(), &n, ipiv.data(), b.data(), &n, &info);
    benchmark::DoNotOptimize(info);
#else
    Eigen::Map<Eigen::MatrixXf> A(a.data(), n, n);
    Eigen::Map<Eigen::VectorXf> B(b.data(), n);
    Eigen::PartialPivLU<Eigen::Ref<Eigen::MatrixXf>> lu(A);
    B = lu.solve(B).eval();
    benchmark::DoNotOptimize(b.data());
#endif
  }
}
#endif

void mq2pu1(benchmark::State& state, int32_t n) {
  const Surface& s = surface(n);
  std::size_t i = 0;
  for (auto _ : state) {
    double u;
    MQ2PU1(&n, s.y.data(), s.x.data(), s.usk.data(), &s.qy[i], &s.qx[i], &u);
    benchmark::DoNotOptimize(u);
    if (++i == kQueryPoints) i = 0;
  }
}

void mq2pu2(benchmark::State& state, int32_t n) {
  const Surface& s = surface(n);
  std::size_t i = 0;
  for (auto _ : state) {
    double v, w;
    MQ2PU2(&n, s.y.data(), s.x.data(), s.vsk.data(), s.wsk.data(), &s.qy[i], &s.qx[i], &v, &w);
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(w);
    if (++i == kQueryPoints) i = 0;
  }
}

std::string name(const char* what, int32_t n) { return std::string(what) + " N=" + std::to_string(n); }

}  // namespace

void register_multiquadric_benchmarks() {
  for (int32_t n : kSizes) {
    benchmark::RegisterBenchmark(name("palvek MQ2IN1", n).c_str(), mq2in1, n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(name("palvek solve", n).c_str(), solve, n)->Unit(benchmark::kMillisecond);
#if defined(PALVEK_BENCH_OPENBLAS) || defined(PALVEK_BENCH_EIGEN)
    benchmark::RegisterBenchmark(name(kPeer, n).c_str(), peer_solve, n)->Unit(benchmark::kMillisecond);
#endif
    benchmark::RegisterBenchmark(name("palvek MQ2PU1", n).c_str(), mq2pu1, n);
    benchmark::RegisterBenchmark(name("palvek MQ2PU2", n).c_str(), mq2pu2, n);
  }
}

void print_multiquadric_ratios(const std::map<std::string, double>& t) {
  if (kPeer == nullptr) {
    std::printf("\nmultiquadric solve: no peer solver found at configure time (OpenBLAS or Eigen)\n");
    return;
  }
  std::printf("\nmultiquadric solve beside %s (times in the benchmarks' units)\n", kPeer);
  for (int32_t n : kSizes) {
    const auto own = t.find(name("palvek solve", n)), peer = t.find(name(kPeer, n));
    if (own == t.end() || peer == t.end()) continue;
    std::printf("N=%-5d palvek %10.2f  peer %10.2f  ratio %.2f\n", n, own->second, peer->second,
                own->second / peer->second);
  }
}
