// libFuzzer target: the undulation loader UNDLES. The first three input bytes choose NPMAX
// (0..39), NWORK (16 times the byte, less 16: -16..4064) and the transformation code ("0",
// "1", "2" or blank); the rest is the file. The host's arrays are heap arrays of exactly the
// sizes the host declares, so the sanitizers see every write outside them. The messages are
// read into a text shorter than 100 characters and into one of 100, and the slot is queried at
// a few points. A malformed file must end with a documented code and its messages.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "palvek.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "undulation fuzz: %s\n", what);
    std::abort();
  }
}

const std::string& input_path() {
  static const std::string path = "/tmp/palvek_fuzz_undulation_" + std::to_string(::getpid());
  return path;
}

bool documented_load_code(int32_t c) {
  switch (c) {
    case 0: case 5: case 6: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18:
    case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28: case 29:
    case 31: case 32: case 33:
      return true;
    default:
      return false;
  }
}

bool documented_query_code(int32_t c) {
  return c == 0 || c == 1 || c == 2 || c == 3 || c == 20 || c == 22 || c == 32 || c == 33;
}

template <class T>
std::unique_ptr<T[]> host_array(int32_t n) {
  return std::make_unique<T[]>(n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static const bool systems = [] {
    // The host's Gauss-Krueger system on Bessel's ellipsoid; system 2 is reserved for the file.
    const int32_t nr = 1, bessel = 1, gauss_krueger = 1;
    int32_t ierr = -1;
    DEFSYSTEM(&nr, &bessel, &gauss_krueger, &ierr);
    return ierr == 0;
  }();
  check(systems, "the host system cannot be defined");

  const int32_t npmax_in = data[0] % 40;
  const int32_t nwork = 16 * static_cast<int32_t>(data[1]) - 16;
  static const char* const codes[] = {"0", "1", "2", " "};
  const std::string ctran = codes[data[2] % 4];
  const std::string& path = input_path();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  if (size > 3) std::fwrite(data + 3, 1, size - 3, f);
  std::fclose(f);

  const int32_t model = 5, lun = 91, nsysd = 2, nsysu = 1, kstr = 3;
  int32_t npmax = npmax_in;
  auto ysu = host_array<double>(npmax), xsu = host_array<double>(npmax), usu = host_array<double>(npmax);
  auto rsu = host_array<double>(npmax + 3), py = host_array<double>(npmax), px = host_array<double>(npmax);
  auto hra = host_array<float>(nwork);
  int32_t n = -7, nhull = -7, ierr = -7;
  UNDLES(&model, path.data(), static_cast<palvek_len>(path.size()), &lun, &nsysd, &nsysu, &kstr, ctran.data(),
         static_cast<palvek_len>(ctran.size()), &npmax, ysu.get(), xsu.get(), usu.get(), rsu.get(), py.get(), px.get(),
         &nwork, hra.get(), &n, &nhull, &ierr);
  check(documented_load_code(ierr), "IERR outside the documented codes");
  check(npmax >= 0 && npmax <= npmax_in, "NPMAX grew or went negative");
  // Only a refused system or file leaves N unwritten.
  check(ierr == 21 || ierr == 22 ? n == -7 : n >= 0, "N not written or negative");
  check(nhull == -7 || (nhull >= 1 && nhull <= n && n <= npmax), "NHULL does not fit the points");

  // Every message, alternately into 40 and 100 characters (exact heap arrays).
  int messages = 0;
  for (;;) {
    const palvek_len len = messages % 2 == 0 ? 40 : 100;
    auto text = std::make_unique<char[]>(static_cast<std::size_t>(len));
    int32_t kd = -7, kf = -7;
    UNDINF(&kd, &kf, text.get(), len);
    if (kd == -1) break;
    check(kd >= 0, "a negative record number");
    check(kf == 0 || documented_load_code(kf), "a message code outside the documented codes");
    check(++messages <= 20, "more than 20 messages");
  }
  check(messages >= 1 || ierr == 0, "a failed load without a message");

  // Queries: at the first support points, in the middle of the host's zone and far away.
  double ys[4] = {3500000.0, 3510000.0, 9000000.0, 3530000.0};
  double xs[4] = {5500000.0, 5508000.0, 100.0, 5530000.0};
  if (nhull >= 1) {
    ys[0] = ysu[0];
    xs[0] = xsu[0];
  }
  for (int k = 0; k < 4; ++k) {
    double u = -777.0;
    int32_t qerr = -7;
    UNDPUN(&model, &ys[k], &xs[k], &u, &qerr);
    check(documented_query_code(qerr), "a query code outside the documented codes");
  }
  return 0;
}
