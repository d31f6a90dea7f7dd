// The query benchmark's 1000 by 1000 grid written as an NTv2 file in both forms (latitude the
// first grid coordinate, 5..15 N; longitude 45..55 E), timed as scan plus read into the host's
// arrays, beside one plain read of the binary file's bytes into memory; and PROJ's hgridshift on
// the same .gsb through proj_trans, one point per call, at the points of BILIPUN2.
#include "ntv2_bench.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "grid_bench.h"
#include "palvek.h"

#ifdef PALVEK_BENCH_PROJ
#include <proj.h>
#endif

namespace {

// Slot 2 keeps these loads apart from slot 1, where the grid queries define their grid with
// BISPINI.
constexpr int32_t kSlot = 2;

// The process id in the name keeps two runs at once from writing the same file. The atexit handler
// rebuilds the same names from it.
std::string path(const char* ext) { return "/tmp/palvek_bench_ntv2_" + std::to_string(::getpid()) + ext; }

// count is the number of nodes, n * n, which is also the length of each shift array a load fills.
struct Files {
  std::string binary, text;
  int32_t count;
};

// Every binary record is 16 bytes in the host's byte order: an 8-byte key, then the value, padded
// with zeros to 8 bytes for an int.
void put(std::string& f, const void* p, std::size_t n) { f.append(static_cast<const char*>(p), n); }
void key_int(std::string& f, const char* key, int32_t v) {
  put(f, key, 8);
  put(f, &v, 4);
  put(f, "\0\0\0\0", 4);
}
void key_real(std::string& f, const char* key, double v) {
  put(f, key, 8);
  put(f, &v, 8);
}
void key_text(std::string& f, const char* key, const char* v) {
  put(f, key, 8);
  put(f, v, 8);
}

// Built once, on first use: both files are written from query_grid's arrays.
const Files& files() {
  static const Files fs = [] {
    const QueryGrid q = query_grid();
    const int32_t n = q.nodes;
    // Seconds; longitudes positive west.
    const double s_lat = q.xmin * 3600, n_lat = (q.xmin + (n - 1) * q.spacing) * 3600;
    const double w_long = -q.ymin * 3600, e_long = -(q.ymin + (n - 1) * q.spacing) * 3600;
    const double inc = q.spacing * 3600;
    // The header is 11 overview and 11 subgrid records of 16 bytes, 352 bytes before the first
    // node.
    std::string b;
    key_int(b, "NUM_OREC", 11);
    key_int(b, "NUM_SREC", 11);
    key_int(b, "NUM_FILE", 1);
    key_text(b, "GS_TYPE ", "SECONDS ");
    key_text(b, "VERSION ", "NTv2.0  ");
    key_text(b, "SYSTEM_F", "BENCH_F ");
    key_text(b, "SYSTEM_T", "BENCH_T ");
    key_real(b, "MAJOR_F ", 6378137.0);
    key_real(b, "MINOR_F ", 6356752.314);
    key_real(b, "MAJOR_T ", 6378137.0);
    key_real(b, "MINOR_T ", 6356752.314);
    for (const char* k : {"SUB_NAME", "PARENT  ", "CREATED ", "UPDATED "}) key_text(b, k, "BENCH   ");
    key_real(b, "S_LAT   ", s_lat);
    key_real(b, "N_LAT   ", n_lat);
    key_real(b, "E_LONG  ", e_long);
    key_real(b, "W_LONG  ", w_long);
    key_real(b, "LAT_INC ", inc);
    key_real(b, "LONG_INC", inc);
    key_int(b, "GS_COUNT", n * n);
    char line[256];
    std::string t;
    // The fixed part of the text header comes to 239 characters, which fits the 256 of line.
    std::snprintf(line, sizeof line,
                  "NUM_OREC 11\nNUM_SREC 11\nNUM_FILE  1\nGS_TYPE SECONDS\nVERSION NTv2.0\nSYSTEM_FBENCH_F\n"
                  "SYSTEM_TBENCH_T\nMAJOR_F  6378137.000\nMINOR_F  6356752.314\nMAJOR_T  6378137.000\n"
                  "MINOR_T  6356752.314\nSUB_NAMEBENCH\nPARENT  BENCH\nCREATED BENCH\nUPDATED BENCH\n");
    t += line;
    for (auto [key, v] : {std::pair{"S_LAT   ", s_lat}, {"N_LAT   ", n_lat}, {"E_LONG  ", e_long},
                          {"W_LONG  ", w_long}, {"LAT_INC ", inc}, {"LONG_INC", inc}}) {
      std::snprintf(line, sizeof line, "%s%15.6f\n", key, v);
      t += line;
    }
    std::snprintf(line, sizeof line, "GS_COUNT%15d\n", n * n);
    t += line;
    // Rows from the south, each from its eastern node westward; longitude shifts positive west.
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = n - 1; j >= 0; --j) {
        const std::size_t e = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n;
        // Each node holds a latitude shift, a negated longitude shift and two zero accuracies, in
        // both forms.
        const float rec[4] = {q.hrv[e], -q.hrw[e], 0.0f, 0.0f};
        put(b, rec, 16);
        std::snprintf(line, sizeof line, "%10.6f%10.6f%10.6f%10.6f\n", rec[0], rec[1], 0.0, 0.0);
        t += line;
      }
    // The END record is padded to 16 bytes, so the binary file is count * 16 + 368 bytes long.
    put(b, "END     \0\0\0\0\0\0\0\0", 16);
    t += "END\n";
    Files r{path(".gsb"), path(".txt"), n * n};
    // Both are opened with "wb", so the text file's newlines are written unchanged.
    for (auto [p, bytes] : {std::pair{&r.binary, &b}, {&r.text, &t}}) {
      FILE* f = std::fopen(p->c_str(), "wb");
      std::fwrite(bytes->data(), 1, bytes->size(), f);
      std::fclose(f);
    }
    std::atexit([] {
      ::unlink(path(".gsb").c_str());
      ::unlink(path(".txt").c_str());
    });
    return r;
  }();
  return fs;
}

// Each iteration times the scan plus the read of one form; text picks the A routines. The scan's
// header outputs in v, nanz, zebs and zebz are not used. ierr is checked only after the read.
void load(benchmark::State& state, bool text) {
  const Files& f = files();
  const std::string& p = text ? f.text : f.binary;
  std::vector<float> hrv(static_cast<std::size_t>(f.count)), hrw(hrv.size());
  for (auto _ : state) {
    int32_t lun = 90, nanz, ierr, irec, nmax = f.count;
    double v[10];
    char zebs[8], zebz[8];
    (text ? BINTAANA : BINTBANA)(&kSlot, p.data(), static_cast<palvek_len>(p.size()), &lun, &v[0], &v[1], &v[2],
                                 &v[3], &v[4], &v[5], &nanz, &v[6], &v[7], &v[8], &v[9], zebs, 8, zebz, 8, &ierr,
                                 &irec);
    (text ? BINTALES : BINTBLES)(&kSlot, &nmax, hrv.data(), hrw.data(), &ierr);
    if (ierr != 0) state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(hrv.data());
  }
}

void read_bytes_once(benchmark::State& state) {
  const Files& f = files();
  // The buffer has the file's exact size: 1000 * 1000 * 16 + 368 = 16,000,368 bytes.
  std::vector<char> bytes(static_cast<std::size_t>(f.count) * 16 + 368);
  for (auto _ : state) {
    FILE* in = std::fopen(f.binary.c_str(), "rb");
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    benchmark::DoNotOptimize(got);
  }
}

#ifdef PALVEK_BENCH_PROJ
// hgridshift uses the binary file. The points are query_grid's, the same ones BILIPUN2 is timed
// at.
void proj_hgridshift(benchmark::State& state) {
  const QueryGrid q = query_grid();
  const std::string grids = "+proj=hgridshift +grids=" + files().binary;
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* P = proj_create(ctx, grids.c_str());
  // If PROJ cannot open the grid, the context is destroyed and the benchmark ends with an error.
  if (P == nullptr) {
    state.SkipWithError("PROJ cannot use the grid");
    proj_context_destroy(ctx);
    return;
  }
  constexpr double kRad = 3.14159265358979323846 / 180;
  std::vector<PJ_COORD> in(q.points);
  // proj_coord takes longitude first, in radians. q.y is the longitude and q.x the latitude.
  for (std::size_t k = 0; k < q.points; ++k) in[k] = proj_coord(q.y[k] * kRad, q.x[k] * kRad, 0, 0);
  std::size_t k = 0;
  for (auto _ : state) {
    const PJ_COORD c = proj_trans(P, PJ_FWD, in[k]);
    benchmark::DoNotOptimize(c);
    if (++k == q.points) k = 0;
  }
  proj_destroy(P);
  proj_context_destroy(ctx);
}
#endif

}  // namespace

void register_ntv2_benchmarks() {
  benchmark::RegisterBenchmark("palvek BINTBANA+BINTBLES 1000x1000", load, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("palvek BINTAANA+BINTALES 1000x1000", load, true)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("read the .gsb bytes once", read_bytes_once)->Unit(benchmark::kMillisecond);
#ifdef PALVEK_BENCH_PROJ
  benchmark::RegisterBenchmark("PROJ hgridshift", proj_hgridshift);
#endif
}

// Each ratio divides the first time by the second, and is printed only when both names ran. The
// PROJ line therefore drops out when PROJ was not built in.
void print_ntv2_ratios(const std::map<std::string, double>& t) {
  auto ratio = [&](const char* a, const char* b, const char* what) {
    const auto x = t.find(a), y = t.find(b);
    if (x != t.end() && y != t.end()) std::printf("%-50s %.3f\n", what, x->second / y->second);
  };
  std::printf("\n");
  ratio("palvek BILIPUN2", "PROJ hgridshift", "BILIPUN2 / PROJ hgridshift, per point");
  ratio("palvek BINTBANA+BINTBLES 1000x1000", "read the .gsb bytes once", "NTv2 binary scan+read / one read of the bytes");
  ratio("palvek BINTAANA+BINTALES 1000x1000", "read the .gsb bytes once", "NTv2 text scan+read / one read of the .gsb bytes");
}
