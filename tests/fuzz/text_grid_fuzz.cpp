// libFuzzer target: the text grid readers (BISPANA1 and BISPLES1, BISPANA2 and BISPLES2; the
// first input byte chooses the form, the rest is the file). The input becomes a file, the scan
// validates it, the read fills arrays of exactly NANZ elements and a few queries of the slot
// follow. A malformed file must get a clear code and never a write outside the arrays (the
// sanitizers watch the heap arrays).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "palvek.h"

namespace {

// Above this node count the target passes a smaller NMAX and expects 4.
constexpr int32_t kNodeCap = 4'000'000;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "text grid fuzz: %s\n", what);
    std::abort();
  }
}

const std::string& input_path() {
  static const std::string path = "/tmp/palvek_fuzz_text_grid_" + std::to_string(::getpid());
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool two = (data[0] & 1) != 0;
  const std::string& path = input_path();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);

  const int32_t model = 1, lun = 78;
  const double nodata1 = -9999.0, nodata2 = 1.0e20;
  int32_t nanz = -1, ierr = -1, nzeil = -1;
  const palvek_len len = static_cast<palvek_len>(path.size());
  if (two) {
    BISPANA2(&model, path.data(), len, &lun, &nodata1, &nodata2, &nanz, &ierr, &nzeil);
  } else {
    BISPANA1(&model, path.data(), len, &lun, &nodata1, &nanz, &ierr, &nzeil);
  }
  check(ierr == 0 || ierr == 3 || ierr == 7, "scan code outside the scan's codes");
  check(ierr == 7 ? nzeil > 0 : ierr == 0 ? nzeil == 0 : nzeil >= 0, "NZEIL does not match IERR");

  auto read = [&](int32_t nmax, std::vector<float>& hrv, std::vector<float>& hrw, int32_t& nval, int32_t& line) {
    int32_t rerr = -1;
    if (two) {
      BISPLES2(&model, &nmax, hrv.data(), hrw.data(), &nval, &rerr, &line);
    } else {
      BISPLES1(&model, &nmax, hrv.data(), &nval, &rerr, &line);
    }
    return rerr;
  };
  int32_t nval = -1, line = -1;
  if (ierr != 0) {
    std::vector<float> hrv(1), hrw(1);
    check(read(1, hrv, hrw, nval, line) == ierr, "the read does not repeat the scan's code");
    check(nval == 0 && line == -1, "a refused read wrote NVAL or NZEIL");
    return 0;
  }
  check(nanz >= 4, "a successful scan with fewer than 2 by 2 nodes");
  const bool capped = nanz > kNodeCap;
  const int32_t nmax = capped ? 16 : nanz;
  std::vector<float> hrv(static_cast<size_t>(nmax)), hrw(static_cast<size_t>(nmax));
  const int32_t rerr = read(nmax, hrv, hrw, nval, line);
  if (capped) {
    check(rerr == 4, "a short array was not refused with 4");
    return 0;
  }
  // The file is unchanged since its scan: the read must accept every line the scan accepted.
  check(rerr == 0 && line == 0, "the read failed on a file its scan accepted");
  check(nval >= 0, "negative NVAL");

  double xmin, ymin, xmax, ymax, dx, dy;
  int32_t nx, ny, perr;
  BISPPAR(&model, &xmin, &ymin, &xmax, &ymax, &dx, &dy, &nx, &ny, &perr);
  check(perr == 0 && int64_t{nx} * ny == nanz, "the slot does not hold the scanned grid");
  const double xs[] = {xmin, xmax, (xmin + xmax) / 2, xmin + dx / 3, xmax + 1};
  const double ys[] = {ymin, ymax, (ymin + ymax) / 2, ymax - dy / 4, ymin - 1};
  for (double x : xs)
    for (double y : ys) {
      double v1, v2;
      int32_t qerr;
      if (two) {
        BILIPUN2(&model, hrv.data(), hrw.data(), &x, &y, &v1, &v2, &qerr);
        BISPPUN2(&model, hrv.data(), hrw.data(), &x, &y, &v1, &v2, &qerr);
        const double fak = 1.0, eps = 1e-6;
        BILIINV2(&model, hrv.data(), hrw.data(), &fak, &eps, &x, &y, &v1, &v2, &qerr);
      } else {
        BILIPUN1(&model, hrv.data(), &x, &y, &v1, &qerr);
        BISPPUN1(&model, hrv.data(), &x, &y, &v1, &qerr);
      }
    }
  return 0;
}
