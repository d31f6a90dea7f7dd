// Geoid undulation models: what a host reaches before any load, and loads of a support-point
// file and a grid file with queries of the loaded slots.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/undulation_fixtures.h"
#include "conformance.h"
#include "palvek.h"

CONFORMANCE_CASE(geoid_before_any_load) {
  // Nonzero kd and kf and a text full of '-' make every byte UNDINF writes, or leaves alone,
  // visible. All 100 bytes are printed.
  int32_t kd = 5, kf = 6;
  char text[100];
  std::memset(text, '-', sizeof text);
  UNDINF(&kd, &kf, text, sizeof text);
  out.integer("UNDINF kd", kd);
  out.integer("UNDINF kf", kf);
  out.text("UNDINF text", text, sizeof text);
}

CONFORMANCE_CASE(geoid_query_without_a_model) {
  // None of these model numbers is loaded by this case, so the calls show what a query returns
  // with no model.
  for (int32_t model : {0, 9, 11}) {
    const double y = 3500000.0, x = 5600000.0;
    double u = -1.5;
    int32_t ierr = -1;
    UNDPUN(&model, &y, &x, &u, &ierr);
    out.integer("UNDPUN ierr", ierr);
    out.real("UNDPUN u", u);
  }
}

namespace {

void print_load(const conformance::Out& out, palvek_test::UndulationLoad& l, const std::string& bytes) {
  // The process id keeps the temporary names of concurrent runs apart. The file is unlinked as
  // soon as run returns, before anything is printed.
  l.file = "/tmp/palvek_conformance_und_" + std::to_string(::getpid()) + ".und";
  palvek_test::write_undulation_file(l.file, bytes);
  l.run();
  ::unlink(l.file.c_str());
  out.integer("UNDLES ierr", l.ierr);
  out.integer("UNDLES n", l.n);
  out.integer("UNDLES nhull", l.nhull);
  out.integer("UNDLES npmax", l.npmax);
  // Bounded by both the vector's size and the reported n, so neither a short vector nor a large n
  // reads past the data.
  for (std::size_t i = 0; i < l.ysu.size() && static_cast<int32_t>(i) < l.n; ++i) {
    out.real("ysu", l.ysu[i]);
    out.real("xsu", l.xsu[i]);
    out.real("usu", l.usu[i]);
  }
  for (double r : l.rsu) out.real("rsu", r);
  for (float h : l.hra) out.real("hra", h);
  // UNDINF is called until it reports kd -1. kf and the text of that last call are not printed.
  for (;;) {
    int32_t kd = 0, kf = 0;
    char text[100];
    std::memset(text, '-', sizeof text);
    UNDINF(&kd, &kf, text, sizeof text);
    out.integer("UNDINF kd", kd);
    if (kd == -1) break;
    out.integer("UNDINF kf", kf);
    out.text("UNDINF text", text, sizeof text);
  }
}

void print_queries(const conformance::Out& out, int32_t model, const std::vector<std::pair<double, double>>& points) {
  for (const auto& [y, x] : points) {
    double u = -1.5;
    int32_t ierr = -1;
    UNDPUN(&model, &y, &x, &u, &ierr);
    out.integer("UNDPUN ierr", ierr);
    out.real("UNDPUN u", u);
  }
}

}  // namespace

CONFORMANCE_CASE(geoid_load_support_points) {
  palvek_test::define_undulation_hosts();
  // The first character of ctran picks the host: "1" uses the GRS 80 host, "0" the plain one.
  for (const char* ctran : {"0", "1"}) {
    palvek_test::UndulationLoad l;
    l.model = 7;
    l.ctran = ctran;
    l.nsysu = ctran[0] == '1' ? palvek_test::kUndHostGrs80 : palvek_test::kUndHost;
    std::vector<std::string> lines = palvek_test::support_point_fixture();
    // Overwrites the fifth fixture line with a fixed set of seven comma-separated values before
    // the text is built.
    lines[4] = "598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 1.000008";
    print_load(out, l, palvek_test::undulation_text(lines));
    print_queries(out, l.model, {{3510000.0, 5508000.0}, {3500000.0, 5500000.0}, {3513000.0, 5517000.0},
                                 {3530000.0, 5530000.0}});
  }
}

CONFORMANCE_CASE(geoid_load_grid) {
  palvek_test::define_undulation_hosts();
  palvek_test::UndulationLoad l;
  l.model = 8;
  l.nwork = 9;
  print_load(out, l, palvek_test::undulation_text(palvek_test::geographic_grid_fixture()));
  std::vector<std::pair<double, double>> points;
  // The query points are given in latitude and longitude and converted with GEGGKO (mode 3, zone
  // kUndZone) into host coordinates. Its ierr is not checked.
  for (const auto& [phi, lam] : std::vector<std::pair<double, double>>{{47.25, 9.25}, {47.1, 9.9}, {47.75, 9.75}, {46.5, 9.2}}) {
    double y = 0, x = 0;
    int32_t zone = palvek_test::kUndZone, ierr = 0;
    const int32_t mode = 3;
    GEGGKO(&palvek_test::kUndHost, &phi, &lam, &zone, &y, &x, &mode, &ierr);
    points.emplace_back(y, x);
  }
  print_queries(out, l.model, points);
}
