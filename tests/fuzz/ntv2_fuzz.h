#pragma once
// One libFuzzer run of an NTv2 reader, the way a host loads a file: the input becomes a file,
// the scan validates it, the read fills arrays of exactly NANZ elements and a few queries of
// the slot follow. A malformed file must get a clear code and never a write outside the arrays
// (the sanitizers watch the heap arrays).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "palvek.h"

namespace ntv2_fuzz {

using ScanFn = decltype(&BINTBANA);
using ReadFn = decltype(&BINTBLES);

// Above this node count the target passes a smaller NMAX and expects 4.
constexpr int32_t kNodeCap = 4'000'000;

inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "ntv2 fuzz: %s\n", what);
    std::abort();
  }
}

inline const std::string& input_path() {
  static const std::string path = "/tmp/palvek_fuzz_ntv2_" + std::to_string(::getpid());
  return path;
}

inline int run(ScanFn scan, ReadFn read, const uint8_t* data, size_t size) {
  const std::string& path = input_path();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  int32_t model = 1, lun = 77, nanz = -1, ierr = -1, irec = -1;
  double slat, wlon, nlat, elon, dlat, dlon, majf, minf, majt, mint;
  char zebs[8], zebz[8];
  scan(&model, path.data(), static_cast<palvek_len>(path.size()), &lun, &slat, &wlon, &nlat, &elon, &dlat, &dlon,
       &nanz, &majf, &minf, &majt, &mint, zebs, 8, zebz, 8, &ierr, &irec);
  check(ierr == 0 || (ierr >= 2 && ierr <= 13), "scan code outside the family's codes");
  check((ierr == 0) == (irec == 0) || ierr == 2, "IREC does not match IERR");

  if (ierr != 0) {
    std::vector<float> hrv(1), hrw(1);
    int32_t nmax = 1, rerr = -1;
    read(&model, &nmax, hrv.data(), hrw.data(), &rerr);
    check(rerr == ierr, "the read does not repeat the scan's code");
    return 0;
  }
  check(nanz >= 1, "a successful scan with no node");
  const bool capped = nanz > kNodeCap;
  const int32_t nmax = capped ? 16 : nanz;
  std::vector<float> hrv(static_cast<size_t>(nmax)), hrw(static_cast<size_t>(nmax));
  int32_t rerr = -1;
  read(&model, &nmax, hrv.data(), hrw.data(), &rerr);
  if (capped) {
    check(rerr == 4, "a short array was not refused with 4");
    return 0;
  }
  check(rerr == 0 || rerr == 7 || rerr == 13, "read code outside the read's codes");
  if (rerr != 0) return 0;

  const double xs[] = {slat, nlat, (slat + nlat) / 2, slat + dlat / 3, nlat + 1};
  const double ys[] = {wlon, elon, (wlon + elon) / 2, elon - dlon / 4, wlon - 1};
  for (double x : xs)
    for (double y : ys) {
      double v1, v2;
      int32_t qerr;
      BILIPUN2(&model, hrv.data(), hrw.data(), &x, &y, &v1, &v2, &qerr);
      BISPPUN2(&model, hrv.data(), hrw.data(), &x, &y, &v1, &v2, &qerr);
      const double fak = 1.0 / 3600, eps = 1e-9;
      BILIINV2(&model, hrv.data(), hrw.data(), &fak, &eps, &x, &y, &v1, &v2, &qerr);
    }
  return 0;
}

}  // namespace ntv2_fuzz
