// Combined datum grid files and binary raster grid files: scan, read, a few queries of the
// loaded slot and, for the combined file, its listing. The scans run in a temporary working
// directory.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/binary_grid_files.h"
#include "conformance.h"
#include "palvek.h"

namespace {

// Queries BILIPUN2 on every pair in xs × ys of the loaded model slot. qerr starts at -1, so a call
// that leaves it unset is visible in the output.
void queries(const conformance::Out& out, int32_t model, const std::vector<float>& hrv,
             const std::vector<float>& hrw, const std::vector<double>& xs, const std::vector<double>& ys) {
  for (double x : xs)
    for (double y : ys) {
      double v1 = 0, v2 = 0;
      int32_t qerr = -1;
      BILIPUN2(&model, hrv.data(), hrw.data(), &x, &y, &v1, &v2, &qerr);
      out.integer("bilipun2", qerr);
      out.real("v1", v1);
      out.real("v2", v2);
    }
}

// Prints the scan results in a fixed order. The lattice is the six doubles returned by the scan,
// and zmod is printed at its full 64 characters.
void print_scan(const conformance::Out& out, int32_t ierr, int32_t detail, const double (&v)[6], int32_t nanz,
                const char* zmod) {
  out.integer("scan ierr", ierr);
  out.integer("detail", detail);
  for (double x : v) out.real("lattice", x);
  out.integer("nanz", nanz);
  out.text("zmod", zmod, 64);
}

}  // namespace

CONFORMANCE_CASE(combined_datum_grid) {
  palvek_test::TempWorkDir wd;
  palvek_test::CombinedGrid g = palvek_test::small_combined_grid();
  g.g1.xmin = 10.1;
  g.g1.xmax = 11.1;
  // The values cover a tiny, a large, a negative and a negative-zero float, so the read and the
  // output show how each survives.
  g.v1 = {0.1f, -2.5f, 3.75f, 1e-7f, 123456.7f, -0.0f};
  palvek_test::write_file("grid.cdg", palvek_test::combined_file(g));
  const std::string path = "grid.cdg";
  // The model slot and unit numbers are passed by pointer, as are all the arguments, so each needs
  // a named variable.
  int32_t model = 6, lun = 61, nanz = 0, ierr = -1, irec = -1;
  double v[6] = {};
  char zmod[64];
  // The path is passed with its length given explicitly, and zmod with its buffer size of 64.
  BITCDANA(&model, path.data(), static_cast<palvek_len>(path.size()), &lun, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
           &nanz, zmod, 64, &ierr, &irec);
  print_scan(out, ierr, irec, v, nanz, zmod);
  // The scan writes a listing file, tcdg.lis, to the temporary working directory. If the file is
  // missing, the printed listing is empty.
  std::ifstream in("tcdg.lis", std::ios::binary);
  const std::string listing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  out.text("listing", listing.data(), listing.size());
  std::vector<float> hrv(6), hrw(6);
  int32_t nmax = 6;
  // Reads up to nmax = 6 values into each of hrv and hrw for the slot the scan set up.
  BITCDLES(&model, &nmax, hrv.data(), hrw.data(), &ierr);
  out.integer("read ierr", ierr);
  for (std::size_t e = 0; e < hrv.size(); ++e) {
    out.real("hrv", hrv[e]);
    out.real("hrw", hrw[e]);
  }
  queries(out, model, hrv, hrw, {10.2, 10.75}, {50.1, 50.6, 50.95});
}

CONFORMANCE_CASE(raster_grid) {
  palvek_test::TempWorkDir wd;
  const palvek_test::RasterGrid g = palvek_test::small_raster_grid();
  palvek_test::write_file("grid.rst", palvek_test::raster_file(g));
  const std::string path = "grid.rst";
  // idet is printed as the scan detail, in the same place as irec in the combined case.
  int32_t model = 7, lun = 62, nanz = 0, ivtyp = -1, ierr = -1, idet = -1;
  double v[6] = {};
  char zmod[64];
  BILSKANA(&model, path.data(), static_cast<palvek_len>(path.size()), &lun, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
           &nanz, zmod, 64, &ivtyp, &ierr, &idet);
  print_scan(out, ierr, idet, v, nanz, zmod);
  out.integer("ivtyp", ivtyp);
  std::vector<float> hrv(6), hrw(6);
  int32_t nmax = 6;
  BILSKLES(&model, &nmax, hrv.data(), hrw.data(), &ierr);
  out.integer("read ierr", ierr);
  for (std::size_t e = 0; e < hrv.size(); ++e) {
    out.real("hrv", hrv[e]);
    out.real("hrw", hrw[e]);
  }
  queries(out, model, hrv, hrw, {5.8, 6.1}, {11.5, 11.7, 11.95});
}
