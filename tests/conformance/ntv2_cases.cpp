// NTv2 files of both forms: scan, read and a few queries of the loaded slot.
#include <unistd.h>

#include <string>
#include <vector>

#include "../support/ntv2_files.h"
#include "conformance.h"
#include "palvek.h"

namespace {

void load(const conformance::Out& out, bool text) {
  const palvek_test::Ntv2Grid g = palvek_test::small_ntv2_grid();
  // The process id keeps concurrent runs apart, and the suffix separates the text form from the
  // binary one.
  const std::string path = "/tmp/palvek_conformance_ntv2_" + std::to_string(::getpid()) + (text ? ".txt" : ".gsb");
  palvek_test::write_file(path, text ? palvek_test::ntv2_text(g) : palvek_test::ntv2_binary(g));
  // The scan, the read and every query pass this same model.
  int32_t model = 6, lun = 60, nanz = 0, ierr = -1, irec = -1;
  double slat = 0, wlon = 0, nlat = 0, elon = 0, dlat = 0, dlon = 0, majf = 0, minf = 0, majt = 0, mint = 0;
  // zebs and zebz are handed over with explicit lengths of eight and printed as exactly eight
  // characters, not as terminated strings.
  char zebs[8], zebz[8];
  (text ? BINTAANA : BINTBANA)(&model, path.data(), static_cast<palvek_len>(path.size()), &lun, &slat, &wlon, &nlat,
                               &elon, &dlat, &dlon, &nanz, &majf, &minf, &majt, &mint, zebs, 8, zebz, 8, &ierr, &irec);
  out.integer("scan ierr", ierr);
  out.integer("irec", irec);
  for (double v : {slat, wlon, nlat, elon, dlat, dlon, majf, minf, majt, mint}) out.real("header", v);
  out.integer("nanz", nanz);
  out.text("zebs", zebs, 8);
  out.text("zebz", zebz, 8);
  // Twelve values per component are read into hrv and hrw, and nmax gives the read routine that
  // capacity.
  std::vector<float> hrv(12), hrw(12);
  int32_t nmax = 12;
  (text ? BINTALES : BINTBLES)(&model, &nmax, hrv.data(), hrw.data(), &ierr);
  out.integer("read ierr", ierr);
  for (std::size_t e = 0; e < hrv.size(); ++e) {
    out.real("hrv", hrv[e]);
    out.real("hrw", hrw[e]);
  }
  // This is a 3 by 3 set of queries. BILIPUN2 writes v1 and v2, then BILIINV2 starts from the same
  // x and y and overwrites v1 and v2, which are printed as x and y.
  for (double x : {50.1, 50.55, 50.9})
    for (double y : {-9.95, -9.3, -8.6}) {
      double v1 = 0, v2 = 0;
      int32_t qerr = -1;
      BILIPUN2(&model, hrv.data(), hrw.data(), &x, &y, &v1, &v2, &qerr);
      out.integer("bilipun2", qerr);
      out.real("v1", v1);
      out.real("v2", v2);
      const double fak = 1.0 / 3600, eps = 1e-12;
      BILIINV2(&model, hrv.data(), hrw.data(), &fak, &eps, &x, &y, &v1, &v2, &qerr);
      out.integer("biliinv2", qerr);
      out.real("x", v1);
      out.real("y", v2);
    }
  ::unlink(path.c_str());
}

}  // namespace

CONFORMANCE_CASE(ntv2_binary) { load(out, false); }
CONFORMANCE_CASE(ntv2_text) { load(out, true); }
