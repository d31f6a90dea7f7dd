#pragma once
// One libFuzzer run of the combined datum or binary raster reader, the way a host loads a file:
// the input becomes a file, the scan validates it, the read fills arrays of exactly NANZ
// elements and a few queries of the slot follow. A malformed file must get a clear code and
// never a write outside the arrays (the sanitizers watch the heap arrays). The scans run in a
// temporary working directory, where the combined scan writes its listing; the fuzzer's own
// working directory (its corpus paths may be relative) is restored after each scan.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "palvek.h"

namespace binary_grid_fuzz {

// Above this node count the target passes a smaller NMAX and expects 4.
constexpr int32_t kNodeCap = 4'000'000;

inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "binary grid fuzz: %s\n", what);
    std::abort();
  }
}

// A temporary directory made once per process.
inline const std::string& work_dir() {
  static const std::string dir = [] {
    char d[] = "/tmp/palvek_fuzz_grid_XXXXXX";
    check(::mkdtemp(d) != nullptr, "no working directory");
    return std::string(d);
  }();
  return dir;
}

inline const std::string& input_path() {
  static const std::string path = work_dir() + "/input";
  return path;
}

// Runs f with the temporary directory as the working directory.
template <class F>
void in_work_dir(F f) {
  const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  check(here >= 0 && ::chdir(work_dir().c_str()) == 0, "cannot change the working directory");
  f();
  check(::fchdir(here) == 0, "cannot restore the working directory");
  ::close(here);
}

inline bool write_input(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(input_path().c_str(), "wb");
  if (f == nullptr) return false;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return true;
}

struct Lattice {
  double xmin, ymin, xmax, ymax, dx, dy;
  int32_t nanz = -1, ierr = -1, detail = -1;
};

using ReadFn = decltype(&BITCDLES);

inline void read_and_query(ReadFn read, int32_t model, const Lattice& s) {
  check(s.ierr == 0 || (s.ierr >= 2 && s.ierr <= 14), "scan code outside the family's codes");
  check(s.ierr == 0 || s.ierr == 2 || s.detail >= 1, "no item for a failure");
  if (s.ierr != 0) {
    std::vector<float> hrv(1), hrw(1);
    int32_t nmax = 1, rerr = -1;
    read(&model, &nmax, hrv.data(), hrw.data(), &rerr);
    check(rerr == s.ierr, "the read does not repeat the scan's code");
    return;
  }
  check(s.nanz >= 1, "a successful scan with no node");
  const bool capped = s.nanz > kNodeCap;
  const int32_t nmax = capped ? 16 : s.nanz;
  std::vector<float> hrv(static_cast<size_t>(nmax)), hrw(static_cast<size_t>(nmax));
  int32_t rerr = -1;
  read(&model, &nmax, hrv.data(), hrw.data(), &rerr);
  if (capped) {
    check(rerr == 4, "a short array was not refused with 4");
    return;
  }
  check(rerr == 0, "the read of a file that passed its scan failed");
  const double xs[] = {s.xmin, s.xmax, (s.xmin + s.xmax) / 2, s.xmin + s.dx / 3, s.xmax + 1};
  const double ys[] = {s.ymin, s.ymax, (s.ymin + s.ymax) / 2, s.ymax - s.dy / 4, s.ymin - 1};
  for (double x : xs)
    for (double y : ys) {
      double v1, v2;
      int32_t qerr;
      BILIPUN2(&model, hrv.data(), hrw.data(), &x, &y, &v1, &v2, &qerr);
      BISPPUN2(&model, hrv.data(), hrw.data(), &x, &y, &v1, &v2, &qerr);
      const double fak = 1e-3, eps = 1e-9;
      BILIINV2(&model, hrv.data(), hrw.data(), &fak, &eps, &x, &y, &v1, &v2, &qerr);
    }
}

inline int run_combined(const uint8_t* data, size_t size) {
  if (!write_input(data, size)) return 0;
  const std::string& path = input_path();
  int32_t model = 1, lun = 78;
  Lattice s;
  char zmod[64];
  in_work_dir([&] {
    BITCDANA(&model, path.data(), static_cast<palvek_len>(path.size()), &lun, &s.xmin, &s.ymin, &s.xmax, &s.ymax,
             &s.dx, &s.dy, &s.nanz, zmod, 64, &s.ierr, &s.detail);
  });
  read_and_query(BITCDLES, model, s);
  return 0;
}

inline int run_raster(const uint8_t* data, size_t size) {
  if (!write_input(data, size)) return 0;
  const std::string& path = input_path();
  int32_t model = 2, lun = 79, ivtyp = -1;
  Lattice s;
  char zmod[64];
  BILSKANA(&model, path.data(), static_cast<palvek_len>(path.size()), &lun, &s.xmin, &s.ymin, &s.xmax, &s.ymax,
           &s.dx, &s.dy, &s.nanz, zmod, 64, &ivtyp, &s.ierr, &s.detail);
  check(s.ierr != 0 || ivtyp == 0 || ivtyp == 1, "value type flag other than 0 and 1");
  read_and_query(BILSKLES, model, s);
  return 0;
}

}  // namespace binary_grid_fuzz
