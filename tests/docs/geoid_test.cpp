// The page docs/geoid.md held to the library: its example files are taken from the page, loaded
// through UNDLES as a host loads them, and the messages, stored points and undulations stated
// beside them are compared with what UNDINF, the host's arrays and UNDPUN give. Where the page
// gives a reason for a value (a surface through the support points, a seven-parameter step, a
// linear grid field, a file scrambled by the stated rule), the test works the value out on its
// own as well. The code tables are compared with the library's message catalogue and codes in
// both directions, and every load code is provoked from a variant of an example file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "geoid/messages.h"
#include "geoid/query.h"
#include "geoid/scramble.h"
#include "palvek.h"
#include "code_rows.h"
#include "page_numbers.h"
#include "support/doc_pages.h"
#include "support/geoid.h"
#include "support/grids.h"
#include "support/registry.h"
#include "support/slot_table.h"
#include "support/tm.h"
#include "support/undulation_fixtures.h"

namespace {

namespace d = palvek_test::docs;
namespace geoid = palvek::geoid;
using d::words;
using palvek_test::undpun;
using palvek_test::UndQuery;
using palvek_test::undulation_text;
using palvek_test::tmerc::define_system;
using Lines = std::vector<std::string>;

const d::Page& page() { return d::shared_page("geoid.md"); }

// The settings of the page's table of loads: host system 1, the file's system 2, slot 1.
constexpr int32_t kHost = 1;
constexpr int32_t kFileSystem = 2;
constexpr int32_t kModel = 1;
// Systems of the test's own: a reference to compare the file's system with, and one never
// defined.
constexpr int32_t kReference = 3;
constexpr int32_t kUndefined = 4;
constexpr int32_t kUnit = 20;

// ---- reading the page ----------------------------------------------------------------------

// A message of the library (ISO 8859-1) as the page writes it (UTF-8).
std::string utf8(std::string_view latin1) {
  std::string out;
  for (const char ch : latin1) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string without_trailing_blanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The texts in backticks of a cell, in order.
std::vector<std::string> spans(const std::string& cell) {
  std::vector<std::string> out;
  for (std::size_t b = cell.find('`'); b != std::string::npos; b = cell.find('`', b + 1)) {
    const std::size_t e = cell.find('`', b + 1);
    if (e == std::string::npos) throw std::runtime_error("unpaired backtick: " + cell);
    out.push_back(cell.substr(b + 1, e - b - 1));
    b = e;
  }
  return out;
}

// An example file of the page as bytes: a text file, or the hex dump of a binary one.
std::string page_file(const std::string& name) {
  const std::string marker = "<!-- hexfile: " + name + " -->";
  for (const std::string& l : page().lines()) {
    if (d::trim(l) != marker) continue;
    const std::vector<uint8_t> bytes = page().hex_file(name);
    return std::string(bytes.begin(), bytes.end());
  }
  return page().text_file(name);
}

Lines page_lines(const std::string& name) { return d::split_lines(page().text_file(name)); }

// A number word as a point line reads it: three implied decimals when it has no decimal point.
double point_number(const std::string& word) {
  const double v = d::number(word);
  return word.find('.') == std::string::npos ? v / 1000.0 : v;
}

// ---- loading as a host ---------------------------------------------------------------------

std::string write_file(const std::string& name, const std::string& bytes) {
  namespace fs = std::filesystem;
  static int serial = 0;
  const fs::path dir = fs::temp_directory_path() / ("palvek_docs_geoid_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / (std::to_string(++serial) + "_" + name)).string();
  palvek_test::write_undulation_file(path, bytes);
  return path;
}

struct Loaded {
  palvek_test::UndulationLoad load;  // holds the host's arrays the model refers to
  std::vector<palvek_test::LoadMessage> messages;
};

// Loads `bytes` with the page's settings and the given host; the messages are read at once.
void load(Loaded& r, const std::string& name, const std::string& bytes, int32_t kstr, const std::string& ctran) {
  r.load.model = kModel;
  r.load.file = write_file(name, bytes);
  r.load.lun = kUnit;
  r.load.nsysd = kFileSystem;
  r.load.nsysu = kHost;
  r.load.kstr = kstr;
  r.load.ctran = ctran;
  r.load.run();
  r.messages = palvek_test::read_messages();
}

const d::Page::Row& load_row(const std::string& file) {
  static const std::vector<d::Page::Row> rows = page().rows("loads");
  for (const d::Page::Row& r : rows)
    if (r["file"] == file) return r;
  throw std::runtime_error("no load of " + file + " on the page");
}

// An example file loaded as the page's table of loads says.
void load_example(Loaded& r, const std::string& file) {
  const d::Page::Row& row = load_row(file);
  define_system(kHost, d::integer(row["host IELL"]), d::integer(row["host IABB"]));
  load(r, file, page_file(file), d::integer(row["KSTR"]), row["CTRAN"]);
}

struct Geographic {
  double phi, lam;
};

Geographic gkogeg(int32_t nr, double y, double x) {
  Geographic g{0, 0};
  int32_t ierr = -1;
  GKOGEG(&nr, &y, &x, &g.phi, &g.lam, &ierr);
  EXPECT_EQ(ierr, 0);
  return g;
}

struct Grid {
  double rw, hw;
};

Grid geggko(int32_t nr, double phi, double lam, int32_t mode, int32_t zone = 0) {
  Grid g{0, 0};
  int32_t ierr = -1;
  GEGGKO(&nr, &phi, &lam, &zone, &g.rw, &g.hw, &mode, &ierr);
  return g;
}

class DocsGeoid : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t nr : {kHost, kFileSystem, kReference, kUndefined}) palvek_test::clear_tm_system(nr);
  }
  void TearDown() override {
    for (int32_t nr : {kHost, kFileSystem, kReference, kUndefined}) palvek_test::clear_tm_system(nr);
    palvek_test::clear_slot_table();
  }
};

// The stated messages of a load, in both directions: the same number, each the same.
void expect_messages(const std::string& table, const std::vector<palvek_test::LoadMessage>& got) {
  SCOPED_TRACE(table);
  const std::vector<d::Page::Row> rows = page().rows(table);
  ASSERT_EQ(got.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kd, d::integer(rows[i]["KD"]));
    EXPECT_EQ(got[i].kf, d::integer(rows[i]["KF"]));
    const std::vector<std::string> s = spans(rows[i]["CMEL"]);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(utf8(without_trailing_blanks(got[i].text)), s[0]);
  }
}

// The stated undulations of a table of queries, asked of slot kModel.
void expect_queries(const std::string& table) {
  SCOPED_TRACE(table);
  for (const d::Page::Row& row : page().rows(table)) {
    SCOPED_TRACE(row["point"]);
    const UndQuery q = undpun(kModel, d::number(row["Y (m)"]), d::number(row["X (m)"]));
    EXPECT_EQ(q.ierr, d::integer(row["IERR"]));
    if (row["U (m)"] == "not written") {
      EXPECT_EQ(q.u, -777.0);
    } else {
      EXPECT_TRUE(d::agrees(q.u, row["U (m)"])) << q.u;
    }
  }
}

// ---- the example files ----------------------------------------------------------------------

TEST_F(DocsGeoid, ExampleFilesLoadAsStated) {
  struct Example {
    std::string file, messages, queries;
  };
  // user.und and coded.und load to the model of points.und, as the page says.
  const std::vector<Example> examples = {
      {"points.und", "messages-points", "queries-points"}, {"user.und", "messages-user", "queries-points"},
      {"datum.und", "messages-datum", "queries-datum"},    {"grid.und", "messages-grid", "queries-grid"},
      {"coded.und", "", "queries-points"},
  };
  std::set<std::string> covered;
  std::vector<double> points_y, points_x, points_u;  // the support points of points.und
  for (const Example& e : examples) {
    SCOPED_TRACE(e.file);
    covered.insert(e.file);
    Loaded r;
    load_example(r, e.file);
    if (e.file == "points.und") {
      points_y.assign(r.load.ysu.begin(), r.load.ysu.begin() + r.load.n);
      points_x.assign(r.load.xsu.begin(), r.load.xsu.begin() + r.load.n);
      points_u.assign(r.load.usu.begin(), r.load.usu.begin() + r.load.n);
    } else if (e.queries == "queries-points") {
      // The same points: scrambling changes no byte of a position; writing the system out
      // moves them only by the millimetre its semi-minor axis was rounded to.
      const double tolerance = e.file == "coded.und" ? 0.0 : 1e-3;
      ASSERT_EQ(static_cast<size_t>(r.load.n), points_y.size());
      for (size_t i = 0; i < points_y.size(); ++i) {
        EXPECT_NEAR(r.load.ysu[i], points_y[i], tolerance) << i;
        EXPECT_NEAR(r.load.xsu[i], points_x[i], tolerance) << i;
        EXPECT_EQ(r.load.usu[i], points_u[i]) << i;
      }
    }
    const d::Page::Row& row = load_row(e.file);
    EXPECT_EQ(r.load.ierr, d::integer(row["IERR"]));
    EXPECT_EQ(r.load.n, d::integer(row["N"]));
    if (row["NHULL"] == "not written") {
      EXPECT_EQ(r.load.nhull, -7);
    } else {
      EXPECT_EQ(r.load.nhull, d::integer(row["NHULL"]));
    }
    if (!e.messages.empty()) expect_messages(e.messages, r.messages);
    expect_queries(e.queries);
    palvek_test::clear_slot_table();
  }
  for (const d::Page::Row& row : page().rows("loads")) EXPECT_TRUE(covered.count(row["file"])) << row["file"];
}

// The surface of points.und worked out by the test in double precision: the least-squares
// plane, and the distance coefficients that make the surface pass through every support value.
TEST_F(DocsGeoid, SupportPointSurfaceWorkedOutIndependently) {
  std::vector<palvek_test::FilePoint> pts;
  bool in_block = false;
  for (const std::string& line : page_lines("points.und")) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    if (w[0] == "UNDU") in_block = true;
    else if (w[0] == "ENDE") in_block = false;
    else if (in_block) pts.push_back({point_number(w[1]), point_number(w[2]), point_number(w[3])});
  }
  ASSERT_EQ(pts.size(), 5u);
  const std::size_t n = pts.size();

  // The plane about the centroid, by its normal equations.
  const palvek_test::CentroidPlane plane = palvek_test::centroid_plane(pts);

  // The distance system D c = u - plane, by Gaussian elimination with row pivoting.
  std::vector<std::vector<double>> m(n, std::vector<double>(n + 1));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) m[i][j] = std::hypot(pts[i].y - pts[j].y, pts[i].x - pts[j].x);
    m[i][n] = pts[i].u - plane.at(pts[i].y, pts[i].x);
  }
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::fabs(m[i][k]) > std::fabs(m[p][k])) p = i;
    std::swap(m[k], m[p]);
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = m[i][k] / m[k][k];
      for (std::size_t j = k; j <= n; ++j) m[i][j] -= f * m[k][j];
    }
  }
  std::vector<double> c(n);
  for (std::size_t i = n; i-- > 0;) {
    double s = m[i][n];
    for (std::size_t j = i + 1; j < n; ++j) s -= m[i][j] * c[j];
    c[i] = s / m[i][i];
  }
  auto surface = [&](double y, double x) {
    double s = plane.at(y, x);
    for (std::size_t i = 0; i < n; ++i) s += c[i] * std::hypot(y - pts[i].y, x - pts[i].x);
    return s;
  };

  for (const d::Page::Row& row : page().rows("queries-points")) {
    SCOPED_TRACE(row["point"]);
    EXPECT_TRUE(d::agrees(surface(d::number(row["Y (m)"]), d::number(row["X (m)"])), row["U (m)"]));
  }
  // P5 is a support point: the stated value is the file's.
  EXPECT_TRUE(d::agrees(pts[4].u, page().rows("queries-points")[0]["U (m)"]));

  // The host's system is the file's own (Gauss-Krueger on Bessel) and no datum transformation
  // is selected: the stored points are the file's, unconverted.
  Loaded r;
  load_example(r, "points.und");
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(r.load.ysu[i], pts[i].y);
    EXPECT_EQ(r.load.xsu[i], pts[i].x);
    EXPECT_EQ(r.load.usu[i], pts[i].u);
  }
}

// The support points of datum.und carried by the test: degrees, minutes and seconds to decimal
// degrees, geocentric on Bessel, the seven-parameter step written out in the test (TRAN 2 of
// the file), back to the host's GRS 80, then into UTM zone 32.
TEST_F(DocsGeoid, DatumExampleFollowsTheSevenParameterStep) {
  const Lines lines = page_lines("datum.und");
  std::array<double, 7> step{};
  bool found = false;
  std::vector<std::vector<std::string>> point_lines;
  bool in_block = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> w = words(lines[i]);
    if (w.empty()) continue;
    if (w[0] == "TRAN" && w[1] == load_row("datum.und")["CTRAN"]) {
      const std::vector<std::string> v = words(lines.at(i + 1));
      ASSERT_EQ(v.size(), 7u);
      for (std::size_t k = 0; k < 7; ++k) step[k] = d::number(v[k]);
      found = true;
    } else if (w[0] == "UNDU") {
      in_block = true;
    } else if (w[0] == "ENDE") {
      in_block = false;
    } else if (in_block) {
      point_lines.push_back(w);
    }
  }
  ASSERT_TRUE(found);
  const std::vector<d::Page::Row> stored = page().rows("stored-datum");
  ASSERT_EQ(point_lines.size(), stored.size());

  Loaded r;
  load_example(r, "datum.und");
  ASSERT_EQ(r.load.n, static_cast<int32_t>(stored.size()));
  define_system(kReference, 1, 1);  // Bessel: the ellipsoid of the file
  const int32_t zone = d::integer(load_row("datum.und")["KSTR"]);
  for (std::size_t i = 0; i < point_lines.size(); ++i) {
    const std::vector<std::string>& w = point_lines[i];
    SCOPED_TRACE(w[0]);
    ASSERT_EQ(stored[i]["point"], w[0]);
    const double phi = d::number(w[1]) + d::number(w[2]) / 60 + point_number(w[3]) / 3600;
    const double lam = d::number(w[4]) + d::number(w[5]) / 60 + point_number(w[6]) / 3600;
    const double u = point_number(w[7]);
    double gx, gy, gz, phi2, lam2, h2;
    int32_t ierr = -1, nr = kReference, host = kHost;
    GEGGEZ(&nr, &phi, &lam, &u, &gx, &gy, &gz, &ierr);
    ASSERT_EQ(ierr, 0);
    const std::array<double, 3> t = palvek_test::seven_parameter_step(step, gx, gy, gz);
    GEZGEG(&host, &t[0], &t[1], &t[2], &phi2, &lam2, &h2, &ierr);
    ASSERT_EQ(ierr, 0);
    const Grid g = geggko(kHost, phi2, lam2, 3, zone);
    const auto k = static_cast<std::size_t>(i);
    EXPECT_NEAR(r.load.ysu[k], g.rw, 1e-6);
    EXPECT_NEAR(r.load.xsu[k], g.hw, 1e-6);
    EXPECT_NEAR(r.load.usu[k], h2, 1e-6);
    EXPECT_TRUE(d::agrees(g.rw, stored[i]["YSU (m)"])) << g.rw;
    EXPECT_TRUE(d::agrees(g.hw, stored[i]["XSU (m)"])) << g.hw;
    EXPECT_TRUE(d::agrees(h2, stored[i]["USU (m)"])) << h2;
  }
  // G5 is a support point: its query gives its stored undulation.
  const d::Page::Row g5 = page().rows("queries-datum")[0];
  EXPECT_TRUE(d::agrees(r.load.usu[4], g5["U (m)"]));
}

// grid.und holds the linear field the page states; its queries are that field at the point,
// and its nodes lie in HRA as the page says.
TEST_F(DocsGeoid, GridExampleIsItsLinearField) {
  auto field = [](double phi, double lam) { return 45 + (phi - 50) + 2 * (lam - 9); };
  double nodata = 999999;
  std::vector<std::array<double, 3>> nodes;
  bool in_grid = false;
  for (const std::string& line : page_lines("grid.und")) {
    const std::vector<std::string> w = words(line);
    if (in_grid) {
      ASSERT_EQ(w.size(), 3u) << line;
      nodes.push_back({d::number(w[0]), d::number(w[1]), d::number(w[2])});
      EXPECT_EQ(nodes.back()[2], field(nodes.back()[0], nodes.back()[1])) << line;
    } else if (w.at(0) == "PSEU") {
      nodata = d::number(w.at(1));
    } else if (w.at(0) == "GITT") {
      in_grid = true;
    }
  }

  Loaded r;
  load_example(r, "grid.und");
  ASSERT_EQ(r.load.ierr, 0);
  // Three latitudes 50.0 .. 50.5 along I, four longitudes 9.0 .. 9.75 along J: node (I, J) at
  // element I + (J - 1) NX; the node that no line gives holds the no-data value.
  constexpr int kNx = 3, kNy = 4;
  ASSERT_EQ(nodes.size(), static_cast<std::size_t>(kNx * kNy - 1));
  for (int j = 1; j <= kNy; ++j) {
    for (int i = 1; i <= kNx; ++i) {
      const double phi = 50 + 0.25 * (i - 1), lam = 9 + 0.25 * (j - 1);
      bool given = false;
      for (const auto& node : nodes) given = given || (node[0] == phi && node[1] == lam);
      EXPECT_EQ(r.load.hra[static_cast<std::size_t>(i - 1 + (j - 1) * kNx)],
                static_cast<float>(given ? field(phi, lam) : nodata))
          << i << " " << j;
    }
  }

  // The condition of each code's row in the table of UNDPUN's codes, by the code.
  std::map<int32_t, std::string> when;
  for (const d::Page::Row& row : page().rows("undpun-codes")) when[d::integer(row["IERR"])] = row["when"];
  for (const d::Page::Row& row : page().rows("queries-grid")) {
    SCOPED_TRACE(row["point"]);
    // A missing node's cell gives the code whose row names the no-data node, a point north of
    // the grid the code whose row names a point outside the grid.
    const int32_t code = d::integer(row["IERR"]);
    if (code == 2) {
      EXPECT_NE(when[code].find("holds the no-data value"), std::string::npos) << when[code];
    }
    if (code == 3) {
      EXPECT_NE(when[code].find("outside the grid"), std::string::npos) << when[code];
    }
    const Geographic g = gkogeg(kHost, d::number(row["Y (m)"]), d::number(row["X (m)"]));
    EXPECT_TRUE(d::agrees(g.phi, row["latitude"])) << g.phi;
    EXPECT_TRUE(d::agrees(g.lam, row["longitude"])) << g.lam;
    switch (d::integer(row["IERR"])) {
      case 0:
        EXPECT_TRUE(d::agrees(field(g.phi, g.lam), row["U (m)"]));
        break;
      case 2:
        EXPECT_EQ(d::number(row["U (m)"]), nodata);
        break;
      default:
        EXPECT_EQ(row["U (m)"], "not written");
        EXPECT_TRUE(g.phi > 50.5 || g.phi < 50 || g.lam > 9.75 || g.lam < 9);
    }
  }
}

// coded.und is coded-plain.und with its point lines scrambled by the page's rule, and loads to
// the support points of points.und.
TEST_F(DocsGeoid, ScrambledExampleIsThePlainFileScrambled) {
  const std::string coded = page_file("coded.und");
  std::string scrambled;
  geoid::ScrambleState state;
  for (std::string line : page_lines("coded-plain.und")) {
    geoid::scramble_file_line(state, palvek::MutableText{line.data(), static_cast<std::ptrdiff_t>(line.size())});
    scrambled += line + "\n";
  }
  EXPECT_EQ(scrambled, coded);

  // The pattern the page states is the library's, its lines joined.
  std::string pattern;
  for (const std::string& line : page_lines("scramble-pattern")) pattern += line;
  ASSERT_EQ(pattern.size(), 255u);
  EXPECT_EQ(pattern, geoid::ZMUS());

  // The rule as the page words it: after "CODE", column i of a point line holds (c + p_i) mod
  // 256 up to its last non-blank column, p_i from the page's pattern.
  const Lines plain = page_lines("coded-plain.und");
  const Lines bytes = d::split_lines(coded);
  ASSERT_EQ(plain.size(), bytes.size());
  bool after_code = false;
  for (std::size_t k = 0; k < plain.size(); ++k) {
    const std::string key = plain[k].substr(0, 4);
    std::string expected = plain[k];
    if (after_code && key != "ENDE" && key != "KOMM") {
      for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<char>((static_cast<unsigned char>(expected[i]) +
                                         static_cast<unsigned char>(pattern[i])) % 256);
    }
    after_code = after_code || key == "CODE";
    EXPECT_EQ(bytes[k], expected) << "line " << k + 1;
  }

#ifdef PALVEK_SCRAMBLE_PROGRAM
  // The command of the page writes the same bytes.
  const std::string in = write_file("coded-plain.und", page().text_file("coded-plain.und"));
  const std::string out = in + ".coded";
  const std::string cmd = std::string("'") + PALVEK_SCRAMBLE_PROGRAM + "' '" + in + "' '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(d::read_file(out), coded);
#endif

  Loaded plain_load, coded_load;
  load_example(plain_load, "points.und");
  load_example(coded_load, "coded.und");
  ASSERT_EQ(coded_load.load.n, plain_load.load.n);
  EXPECT_EQ(coded_load.load.ysu, plain_load.load.ysu);
  EXPECT_EQ(coded_load.load.xsu, plain_load.load.xsu);
  EXPECT_EQ(coded_load.load.usu, plain_load.load.usu);
}

// ---- projections and ellipsoids --------------------------------------------------------------

// points.und with line `k` (from 1) replaced.
Lines with_line(const std::string& file, std::size_t k, const std::string& text) {
  Lines l = page_lines(file);
  l.at(k - 1) = text;
  return l;
}

TEST_F(DocsGeoid, EllipsoidCodesDefineTheStatedEllipsoid) {
  for (const d::Page::Row& row : page().rows("elli-codes")) {
    SCOPED_TRACE(row["ELLI"]);
    if (row["a (m)"].empty()) continue;  // -1: the list's axes, as user.und shows
    Loaded r;
    define_system(kHost, 1, 1);
    const Lines lines = with_line("points.und", 3, "ELLI " + std::to_string(d::integer(row["ELLI"])));
    load(r, "elli.und", undulation_text(lines), 3, "0");
    ASSERT_EQ(r.load.ierr, 0);
    double a = 0, b = 0, ra = 0, rb = 0;
    int32_t ierr = -1, nr = kFileSystem, ref = kReference;
    GIBELLPAR(&nr, &a, &b, &ierr);
    EXPECT_TRUE(d::agrees(a, row["a (m)"])) << a;
    EXPECT_TRUE(d::agrees(b, row["b (m)"])) << b;
    define_system(kReference, d::integer(row["IELL"]), 1);
    GIBELLPAR(&ref, &ra, &rb, &ierr);
    EXPECT_EQ(a, ra);
    EXPECT_EQ(b, rb);
    palvek_test::clear_slot_table();
  }
}

TEST_F(DocsGeoid, ProjectionCodesDefineTheStatedProjection) {
  for (const d::Page::Row& row : page().rows("abbi-codes")) {
    const int32_t code = d::integer(row["ABBI"]), iabb = d::integer(row["IABB"]);
    SCOPED_TRACE(code);
    Loaded r;
    define_system(kHost, 1, 1);
    if (code == -1) {
      load_example(r, "user.und");  // written out as Gauss-Krueger on Bessel
    } else if (code == 9) {
      define_system(kFileSystem, 1, 1);  // a defined projection, to see what the load leaves of it
      load(r, "abbi9.und", page_file("datum.und"), 3, "0");
    } else {
      load(r, "abbi.und", undulation_text(with_line("points.und", 2, "ABBI " + std::to_string(code))), 3, "0");
    }
    ASSERT_EQ(r.load.ierr, 0);
    if (code == 9) {
      // Only the ellipsoid counts; the projection values are overwritten: central meridian 0,
      // false easting 0, scale factor 0, so that every northing is 0.
      EXPECT_EQ(iabb, -99);
      EXPECT_EQ(geggko(kFileSystem, 52.0, 10.0, 2).hw, 0.0);
      continue;
    }
    // The file's system converts as the library's system of projection code IABB on Bessel
    // (for -1, with b rounded to the millimetre).
    define_system(kReference, 1, code == -1 ? 1 : iabb);
    for (const Geographic p : {Geographic{50.5, 9.4}, Geographic{-33.0, 151.0}}) {
      const Grid f = geggko(kFileSystem, p.phi, p.lam, 2), g = geggko(kReference, p.phi, p.lam, 2);
      EXPECT_NEAR(f.rw, g.rw, code == -1 ? 1e-3 : 0.0);
      EXPECT_NEAR(f.hw, g.hw, code == -1 ? 1e-3 : 0.0);
    }
  }
}

// The warning of the page: the file's system goes into NSYSD, also when that is the host's.
TEST_F(DocsGeoid, SharingTheHostSystemNumberReplacesIt) {
  // A page file loaded with NSYSD = NSYSU = the host's system.
  auto load_shared = [](Loaded& r, const std::string& file, int32_t kstr) {
    r.load.nsysd = kHost;
    r.load.nsysu = kHost;
    r.load.kstr = kstr;
    r.load.file = write_file(file, page_file(file));
    r.load.run();
    r.messages = palvek_test::read_messages();
  };
  define_system(kReference, 1, 1);  // Gauss-Krueger on Bessel, the system of points.und
  const Grid gauss_krueger = geggko(kReference, 52.0, 10.0, 2);

  // A UTM host on GRS 80 loads points.und: IERR 0, and its system is gone.
  define_system(kHost, 4, 2);
  const Grid utm = geggko(kHost, 52.0, 10.0, 2);
  Loaded r;
  load_shared(r, "points.und", 32);
  EXPECT_EQ(r.load.ierr, 0);
  const Grid after = geggko(kHost, 52.0, 10.0, 2);
  EXPECT_NE(after.rw, utm.rw);
  EXPECT_EQ(after.rw, gauss_krueger.rw);
  EXPECT_EQ(after.hw, gauss_krueger.hw);

  // A geographic file leaves the host's system with scale 0: support points fail with 28, a
  // grid loads and its queries give 3.
  define_system(kHost, 1, 1);
  Loaded points;
  load_shared(points, "datum.und", 3);
  EXPECT_EQ(points.load.ierr, geoid::kSingularPlane);
  define_system(kHost, 1, 1);
  Loaded grid;
  load_shared(grid, "grid.und", 3);
  EXPECT_EQ(grid.load.ierr, 0);
  const d::Page::Row inside = page().rows("queries-grid")[0];
  EXPECT_EQ(undpun(kModel, d::number(inside["Y (m)"]), d::number(inside["X (m)"])).ierr, geoid::kOutsideModel);

  // With a number of its own for the file, the host's system stays.
  define_system(kHost, 4, 2);
  Loaded ok;
  load(ok, "points.und", page_file("points.und"), 32, "0");
  EXPECT_EQ(ok.load.ierr, 0);
  EXPECT_EQ(geggko(kHost, 52.0, 10.0, 2).rw, utm.rw);
}

// ---- codes and messages ---------------------------------------------------------------------

std::string count_text(int64_t count) {
  char field[16];
  std::snprintf(field, sizeof field, "%6lld", static_cast<long long>(count));
  return field;
}

// The text of load code `code` as the page's table gives it; 27 and 33 with their count.
std::string page_load_text(int32_t code, int64_t count = 0) {
  for (const d::Page::Row& row : page().rows("load-codes")) {
    if (d::integer(row["IERR"]) != code) continue;
    const std::vector<std::string> s = spans(row["message"]);
    if (s.size() == 2) return s[0] + count_text(count) + s[1];
    return s.at(0);
  }
  throw std::runtime_error("no load code " + std::to_string(code) + " on the page");
}

TEST_F(DocsGeoid, LoadCodeTableIsTheLibrarysCatalogue) {
  std::set<int32_t> on_page;
  for (const d::Page::Row& row : page().rows("load-codes")) {
    const int32_t code = d::integer(row["IERR"]);
    SCOPED_TRACE(code);
    on_page.insert(code);
    const std::vector<std::string> s = spans(row["message"]);
    if (code == 0) {
      EXPECT_TRUE(s.empty());
    } else if (code == geoid::kTooManyPoints || code == geoid::kTooManyNodes) {
      // Composed with the count: "Mehr als", six columns, " Stützpunkte".
      ASSERT_EQ(s.size(), 2u);
      EXPECT_EQ(s[0], "Mehr als");
      EXPECT_EQ(s[1], utf8(" St\xFC" "tzpunkte"));
    } else {
      ASSERT_EQ(s.size(), 1u);
      EXPECT_EQ(s[0], utf8(geoid::error_text(code)));
    }
  }
  // The other direction: every code with a message in the library is on the page.
  std::set<int32_t> in_library = {0, geoid::kTooManyPoints, geoid::kTooManyNodes};
  for (int32_t code = 1; code < 100; ++code)
    if (!geoid::error_text(code).empty()) in_library.insert(code);
  EXPECT_EQ(on_page, in_library);
}

TEST_F(DocsGeoid, InformationTableIsTheLibrarysCatalogue) {
  std::multiset<std::string> on_page, in_library;
  for (const d::Page::Row& row : page().rows("info-messages")) on_page.insert(spans(row["text"]).at(0));
  for (int k = 0; k <= static_cast<int>(geoid::Info::kPseudoValuePrefix); ++k)
    in_library.insert(utf8(geoid::info_text(static_cast<geoid::Info>(k))));
  EXPECT_EQ(on_page, in_library);
}

TEST_F(DocsGeoid, UndpunCodeTableIsTheLibrarys) {
  std::set<int32_t> on_page;
  for (const d::Page::Row& row : page().rows("undpun-codes")) on_page.insert(d::integer(row["IERR"]));
  const std::set<int32_t> in_library = {geoid::kOutsideBoundary, geoid::kMissingNode,    geoid::kOutsideModel,
                                        geoid::kNoModelInSlot,   geoid::kGridUnusable,   geoid::kGridNotDefined,
                                        geoid::kGridArrayTooSmall};
  EXPECT_EQ(on_page, in_library);

  // 20: a slot number outside 1..10, and a slot never loaded; U stays.
  EXPECT_EQ(undpun(11, 3600000, 5740000).ierr, geoid::kNoModelInSlot);
  EXPECT_EQ(undpun(kModel, 3600000, 5740000).ierr, geoid::kNoModelInSlot);
  EXPECT_EQ(undpun(kModel, 3600000, 5740000).u, -777.0);

  // 22: a grid file that cannot be opened, scanned and read into the slot of a grid model.
  Loaded r;
  load_example(r, "grid.und");
  const d::Page::Row inside = page().rows("queries-grid")[0];
  ASSERT_EQ(undpun(kModel, d::number(inside["Y (m)"]), d::number(inside["X (m)"])).ierr, 0);
  const std::string missing = "no-such-grid.txt";
  const int32_t model = kModel, lun = kUnit;
  const double nodata = -99;
  int32_t nanz = 0, ierr = -1, nzeil = 0;
  BISPANA1(&model, missing.data(), static_cast<palvek_len>(missing.size()), &lun, &nodata, &nanz, &ierr, &nzeil);
  ASSERT_NE(ierr, 0);
  const int32_t nmax = 1;
  float node = 0;
  int32_t nval = 0;
  BISPLES1(&model, &nmax, &node, &nval, &ierr, &nzeil);
  ASSERT_NE(ierr, 0);
  const UndQuery q = undpun(kModel, d::number(inside["Y (m)"]), d::number(inside["X (m)"]));
  EXPECT_EQ(q.ierr, geoid::kGridUnusable);
  EXPECT_EQ(q.u, -777.0);
}

// Every load code of the page's table, provoked from a variant of an example file, with the
// record and text of its message and whether the slot holds a model afterwards.
// The cause each variant of the test below provokes, as the "when" of its code's row must
// state it: a page that swaps two conditions fails, though it keeps codes and messages.
const std::map<std::string, std::string> kLoadCause = {
    {"a point line of three words", "a malformed point line"},
    {"an empty line after the grid", "a line of the grid block that is not three numbers"},
    {"an unknown key", "a line outside a block with another key"},
    {"ABBI 7 before ABBI 0", "\"ABBI\" without an integer code"},
    {"ABBI -1 with a word in its list", "the list after \"ABBI −1\" cannot be read"},
    {"ELLI 9 before ELLI 0", "\"ELLI\" without an integer code"},
    {"ELLI -1 with b > a", "not 0 < b ≤ a"},
    {"a selected TRAN with scale 0, then a good one", "its scale factor is 0"},
    {"CODE 0", "a \"CODE\" record without an integer"},
    {"PSEU without a number", "\"PSEU\" without a number"},
    {"two record faults: the first counts", "a line outside a block with another key"},
    {"MODEL 0", "`MODEL` outside 1..10"},
    {"NSYSU 11", "`NSYSU` outside 1..10"},
    {"NSYSU not defined", "`NSYSU` not defined"},
    {"a missing file", "the file cannot be opened"},
    {"no ABBI", "without a valid \"ABBI\""},
    {"no ELLI", "without a valid \"ELLI\""},
    {"CTRAN 2 without TRAN records", "before the selected \"TRAN\" record"},
    {"two points", "fewer than three points"},
    {"NPMAX 4", "when `NPMAX` points are stored"},
    {"three points on one line", "the plane through the points cannot be fitted"},
    {"P5 twice", "the distance matrix is singular"},
    {"GITT after the block", "\"GITT\" after a block that stored support points"},
    {"one grid line", "fewer than two different values of a coordinate"},
    {"NWORK 11 for 12 nodes", "more nodes than `NWORK`"},
};

// Where the prose states the code of a variant of the test below: the words before the code.
const std::map<std::string, std::vector<const char*>> kLoadCodeInProse = {
    {"two points", {"Fewer than three points give code "}},
    {"three points on one line", {"points that all lie on one line (no plane fits them) code "}},
    {"P5 twice", {"and two points at the same place code "}},
    {"no ABBI", {"\"ABBI\" and \"ELLI\" always (codes "}},
    {"CTRAN 2 without TRAN records", {"the selected \"TRAN\" record when the host selects one (code ",
                                      "A block that starts while the selected record has not been read gives code "}},
    {"GITT after the block", {"A \"GITT\" record after a block that stored support points is refused (code "}},
    {"an empty line after the grid",
     {"no \"ENDE\", no comment, no empty line (code ", "A line that is not three numbers of at most 20 characters gives code "}},
    {"an unknown key", {"An empty line outside a block is a record without a key (code "}},
    {"a point line of three words", {"are reported with code "}},
    {"ABBI -1 with a word in its list", {"A list that cannot be read gives the record's code "}},
    {"ELLI -1 with b > a", {"0 < b ≤ a is required (code "}},
    {"a selected TRAN with scale 0, then a good one", {"A scale factor of 0 is refused (code "}},
    {"NPMAX 4", {"the load stops with code "}},
    {"one grid line", {"fewer than two different values of a coordinate code "}},
    {"NWORK 11 for 12 nodes", {"than the host's array holds code "}},
    {"CODE 0", {"A \"CODE\" record without a number, or with another number, gives code "}},
};

TEST_F(DocsGeoid, LoadCodesArise) {
  struct Case {
    std::string name;
    std::string file;                       // the example the variant starts from
    std::function<void(Lines&)> change;     // lines counted from 0 here
    std::function<void(palvek_test::UndulationLoad&)> settings;
    int32_t ierr;
    std::vector<std::pair<int32_t, int32_t>> errors;  // (KD, KF) of the messages with KF != 0
    bool model;                             // the slot holds a model afterwards
    int64_t count = 0;                      // of the text of 27 and 33
  };
  auto none = [](Lines&) {};
  auto plain = [](palvek_test::UndulationLoad&) {};
  auto insert = [](std::size_t before, Lines add) {
    return [before, add](Lines& l) { l.insert(l.begin() + static_cast<std::ptrdiff_t>(before), add.begin(), add.end()); };
  };
  auto erase = [](std::size_t at, std::size_t count) {
    return [at, count](Lines& l) {
      l.erase(l.begin() + static_cast<std::ptrdiff_t>(at), l.begin() + static_cast<std::ptrdiff_t>(at + count));
    };
  };
  const std::vector<Case> cases = {
      {"a point line of three words", "points.und", insert(9, {"P6  3600000.000 5740000.000"}), plain, 5, {{10, 5}}, true},
      {"an empty line after the grid", "grid.und", [](Lines& l) { l.push_back(""); }, plain, 6, {{17, 6}}, false},
      {"an unknown key", "points.und", insert(0, {"XYZ 1"}), plain, 11, {{1, 11}}, true},
      {"ABBI 7 before ABBI 0", "points.und", insert(1, {"ABBI 7"}), plain, 12, {{2, 12}}, true},
      {"ABBI -1 with a word in its list", "points.und", insert(1, {"ABBI -1 faulty", "3 3 x 500 0 1"}), plain, 13,
       {{3, 13}}, true},
      {"ELLI 9 before ELLI 0", "points.und", insert(2, {"ELLI 9"}), plain, 14, {{3, 14}}, true},
      {"ELLI -1 with b > a", "points.und", insert(2, {"ELLI -1 faulty", "6356078.963 6377397.155"}), plain, 15,
       {{4, 15}}, true},
      {"a selected TRAN with scale 0, then a good one", "datum.und",
       insert(5, {"TRAN 2 faulty", "598.1 73.7 418.2 0.202 0.045 -2.455 0"}), plain, 16, {{7, 16}}, true},
      {"CODE 0", "points.und", insert(4, {"CODE 0"}), plain, 17, {{5, 17}}, true},
      {"PSEU without a number", "points.und", insert(3, {"PSEU x"}), plain, 18, {{4, 18}}, true},
      {"two record faults: the first counts", "points.und", insert(0, {"XYZ 1", "ABBI 7"}), plain, 11,
       {{1, 11}, {2, 12}}, true},
      {"MODEL 0", "points.und", none, [](palvek_test::UndulationLoad& l) { l.model = 0; }, 20, {{0, 20}}, true},
      {"NSYSU 11", "points.und", none, [](palvek_test::UndulationLoad& l) { l.nsysu = 11; }, 21, {{0, 21}}, false},
      {"NSYSU not defined", "points.und", none, [](palvek_test::UndulationLoad& l) { l.nsysu = kUndefined; }, 21,
       {{0, 21}}, false},
      {"a missing file", "points.und", none, [](palvek_test::UndulationLoad& l) { l.file += ".missing"; }, 22,
       {{0, 22}}, false},
      {"no ABBI", "points.und", erase(1, 1), plain, 23, {{3, 23}}, false},
      {"no ELLI", "points.und", erase(2, 1), plain, 24, {{3, 24}}, false},
      {"CTRAN 2 without TRAN records", "points.und", none, [](palvek_test::UndulationLoad& l) { l.ctran = "2"; }, 25,
       {{4, 25}}, false},
      {"two points", "points.und", erase(6, 3), plain, 26, {{7, 26}}, false},
      {"NPMAX 4", "points.und", none, [](palvek_test::UndulationLoad& l) { l.npmax = 4; }, 27, {{9, 27}}, false, 4},
      {"three points on one line", "points.und",
       [](Lines& l) {
         l.erase(l.begin() + 4, l.begin() + 9);
         l.insert(l.begin() + 4, {"A 3590000.000 5730000.000 1", "B 3600000.000 5730000.000 2",
                                  "C 3610000.000 5730000.000 3"});
       },
       plain, 28, {{8, 28}}, false},
      {"P5 twice", "points.und", insert(9, {"P6  3601000.000 5742000.000 41.640"}), plain, 29, {{11, 29}}, false},
      {"GITT after the block", "points.und", [](Lines& l) { l.push_back("GITT"); }, plain, 31, {{11, 31}}, true},
      {"one grid line", "grid.und", erase(6, 10), plain, 32, {{6, 32}}, false},
      {"NWORK 11 for 12 nodes", "grid.und", none, [](palvek_test::UndulationLoad& l) { l.nwork = 11; }, 33,
       {{16, 33}}, false, 11},
  };

  std::set<int32_t> provoked;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const d::Page::Row& row = load_row(c.file);
    define_system(kHost, d::integer(row["host IELL"]), d::integer(row["host IABB"]));
    // A model in the slot first: every load that reaches the slot must replace it.
    Loaded before;
    load_example(before, "points.und");
    ASSERT_EQ(undpun(kModel, 3600000, 5740000).ierr, 0);
    define_system(kHost, d::integer(row["host IELL"]), d::integer(row["host IABB"]));

    Lines lines = page_lines(c.file);
    c.change(lines);
    Loaded r;
    r.load.model = kModel;
    r.load.file = write_file(c.file, undulation_text(lines));
    r.load.lun = kUnit;
    r.load.nsysd = kFileSystem;
    r.load.nsysu = kHost;
    r.load.kstr = d::integer(row["KSTR"]);
    r.load.ctran = row["CTRAN"];
    c.settings(r.load);
    r.load.run();
    r.messages = palvek_test::read_messages();

    EXPECT_EQ(r.load.ierr, c.ierr);
    // The code as the prose states it where the prose names this condition.
    const auto stated = kLoadCodeInProse.find(c.name);
    if (stated != kLoadCodeInProse.end()) {
      for (const char* lead : stated->second) {
        EXPECT_EQ(r.load.ierr, d::integer_after(page(), lead)) << "the prose: " << lead;
      }
    }
    std::vector<std::pair<int32_t, int32_t>> errors;
    for (const palvek_test::LoadMessage& m : r.messages) {
      if (m.kf == 0) continue;
      errors.emplace_back(m.kd, m.kf);
      EXPECT_EQ(utf8(without_trailing_blanks(m.text)), page_load_text(m.kf, c.count)) << m.kf;
      provoked.insert(m.kf);
    }
    EXPECT_EQ(errors, c.errors);

    // The slot: a model, or empty.
    const UndQuery q = undpun(kModel, 3600000, 5740000);
    const bool holds_model = q.ierr != geoid::kNoModelInSlot;
    EXPECT_EQ(holds_model, c.model);

    // What the page's row of the code says: the record of its message where it gives a number,
    // nothing written when the reading did not start, a model after a record code (each variant
    // here has a valid block), the slot's state.
    for (const d::Page::Row& code_row : page().rows("load-codes")) {
      if (d::integer(code_row["IERR"]) != c.ierr) continue;
      // The row's condition is the cause this variant provoked.
      ASSERT_TRUE(kLoadCause.count(c.name));
      EXPECT_NE(code_row["when"].find(kLoadCause.at(c.name)), std::string::npos) << "when: " << code_row["when"];
      if (!code_row["KD"].empty() && std::isdigit(static_cast<unsigned char>(code_row["KD"][0]))) {
        EXPECT_EQ(c.errors.back().first, d::integer(code_row["KD"]));
      }
      const std::string& reading = code_row["reading"];
      EXPECT_TRUE(reading == "record" || reading == "ends" || reading == "not started") << reading;
      if (reading == "not started") {
        EXPECT_EQ(r.load.n, -7);
      } else {
        EXPECT_NE(r.load.n, -7);
      }
      if (reading == "record") {
        EXPECT_TRUE(holds_model);
      }
      const std::string& slot = code_row["slot afterwards"];
      if (slot == "empty") {
        EXPECT_FALSE(holds_model);
      } else if (slot == "not touched" || slot == "the points of earlier blocks" ||
                 slot == "the model, if the rest of the file gives one") {
        EXPECT_TRUE(holds_model);
      } else {
        EXPECT_EQ(slot, "the points of earlier blocks, if any");  // none in these variants
        EXPECT_FALSE(holds_model);
      }

      // After an earlier record fault, a record code leaves IERR at that fault's 11, every other
      // code replaces it.
      Lines faulty = lines;
      faulty.insert(faulty.begin(), "XYZ 1");
      if (std::filesystem::exists(r.load.file))
        palvek_test::write_undulation_file(r.load.file, undulation_text(faulty));
      r.load.run();
      EXPECT_EQ(r.load.ierr, reading == "record" ? geoid::kRecordKeyFault : c.ierr);
      palvek_test::read_messages();
    }
    palvek_test::clear_slot_table();
  }
  // Every code of the page's table arose.
  for (const d::Page::Row& row : page().rows("load-codes")) {
    const int32_t code = d::integer(row["IERR"]);
    if (code != 0) {
      EXPECT_TRUE(provoked.count(code)) << code;
    }
  }
}

TEST_F(DocsGeoid, LoadReducesNpmaxToTheRootOfNwork) {
  // The grid variant of the table above leaves NPMAX at the whole part of the root of 11.
  Loaded r;
  define_system(kHost, 1, 1);
  r.load.nwork = 11;
  load(r, "grid.und", page_file("grid.und"), 3, "0");
  EXPECT_EQ(r.load.ierr, geoid::kTooManyNodes);
  EXPECT_EQ(r.load.npmax, 3);
}

// UNDINF as the page describes it: each message once, the first min(100, length) characters,
// nothing written with KD = -1, at most 20 messages.
TEST_F(DocsGeoid, UndinfHandsOutEachMessageOnce) {
  Loaded r;
  load_example(r, "points.und");
  ASSERT_EQ(r.messages.size(), page().rows("messages-points").size());
  // All were read by the load above: the list is spent until the next load.
  int32_t kd = 5, kf = 5;
  char text[48];
  std::string(sizeof text, '#').copy(text, sizeof text);
  UNDINF(&kd, &kf, text, 40);
  EXPECT_EQ(kd, -1);
  EXPECT_EQ(kf, 5);
  EXPECT_EQ(std::string(text, sizeof text), std::string(sizeof text, '#'));

  // A new load fills the list anew; a host text of 40 characters receives the first 40
  // characters of the first message and nothing beyond.
  r.load.run();
  UNDINF(&kd, &kf, text, 40);
  EXPECT_EQ(kd, 1);
  EXPECT_EQ(std::string(text, 40), r.messages.at(0).text.substr(0, 40));
  EXPECT_EQ(std::string(text + 40, sizeof text - 40), std::string(sizeof text - 40, '#'));

  // A host text of 120 characters receives the second message's 100 and keeps the rest.
  char wide[120];
  std::string(sizeof wide, '#').copy(wide, sizeof wide);
  UNDINF(&kd, &kf, wide, sizeof wide);
  EXPECT_EQ(kd, 2);
  EXPECT_EQ(std::string(wide, 100), r.messages.at(1).text);
  EXPECT_EQ(std::string(wide + 100, 20), std::string(20, '#'));

  // points.und behind 25 comments: the first 20 messages are kept, in order, the rest dropped.
  Lines lines = page_lines("points.und");
  for (int i = 25; i >= 1; --i) lines.insert(lines.begin(), "KOMM " + std::to_string(i));
  Loaded many;
  load(many, "comments.und", undulation_text(lines), 3, "0");
  EXPECT_EQ(many.load.ierr, 0);
  ASSERT_EQ(many.messages.size(), 20u);
  for (std::size_t i = 0; i < many.messages.size(); ++i) {
    EXPECT_EQ(many.messages[i].kd, static_cast<int32_t>(i + 1));
    EXPECT_EQ(without_trailing_blanks(many.messages[i].text), "Kommentar: " + std::to_string(i + 1));
  }
}

// ---- accuracy at the support points and at the grid's edge -------------------------------

// A support-point file of the given points, with the host in the file's own system, so that the
// stored points are the file's; the largest miss of UNDPUN at the points.
struct SupportPoint {
  double y, x, u;
};
double largest_miss(const std::vector<SupportPoint>& pts) {
  define_system(kHost, 1, 1);
  Lines lines = {"ABBI 0", "ELLI 0", "UNDU"};
  for (std::size_t i = 0; i < pts.size(); ++i) {
    char l[100];
    std::snprintf(l, sizeof l, "P%zu %.3f %.3f %.3f", i + 1, pts[i].y, pts[i].x, pts[i].u);
    lines.push_back(l);
  }
  lines.push_back("ENDE");
  Loaded r;
  r.load.npmax = static_cast<int32_t>(pts.size());
  r.load.nwork = r.load.npmax * r.load.npmax;
  load(r, "accuracy.und", undulation_text(lines), 3, "0");
  EXPECT_EQ(r.load.ierr, 0);
  double miss = 0;
  for (const SupportPoint& p : pts) {
    const UndQuery q = undpun(kModel, p.y, p.x);
    EXPECT_EQ(q.ierr, 0);
    miss = std::max(miss, std::fabs(q.u - p.u));
  }
  return miss;
}

// n points at random (to the millimetre) over a square of 20 km in Gauss-Krueger zone 3, at
// least `apart` metres from each other, their undulations within 1 m of 45 m; with `pair` > 0
// the last point lies `pair` metres east of the first.
std::vector<SupportPoint> random_points(std::mt19937& rng, int n, double apart, double pair) {
  std::uniform_real_distribution<double> at(0, 20000), u(44, 46);
  auto mm = [](double v) { return std::round(v * 1000) / 1000; };
  std::vector<SupportPoint> pts;
  const int spread = pair > 0 ? n - 1 : n;
  while (static_cast<int>(pts.size()) < spread) {
    const SupportPoint p{mm(3590000 + at(rng)), mm(5730000 + at(rng)), mm(u(rng))};
    bool far = true;
    for (const SupportPoint& q : pts) far = far && std::hypot(p.y - q.y, p.x - q.x) >= apart;
    if (far) pts.push_back(p);
  }
  if (pair > 0) pts.push_back({mm(pts[0].y + pair), pts[0].x, mm(u(rng))});
  return pts;
}

TEST_F(DocsGeoid, AccuracyAtTheSupportPoints) {
  std::mt19937 rng(4302);
  for (const d::Page::Row& row : page().rows("support-accuracy")) {
    SCOPED_TRACE(row["support points"] + ", " + row["closest pair (m)"]);
    const std::string counts = row["support points"];
    std::vector<int> ns;
    if (counts.find(" to ") != std::string::npos) {
      const int lo = d::integer(counts.substr(0, counts.find(' '))), hi = d::integer(counts.substr(counts.rfind(' ') + 1));
      ns = {lo, (lo + hi) / 2, hi};
    } else {
      ns = {d::integer(counts)};
    }
    const double closest = d::number(row["closest pair (m)"]), bound = d::number(row["miss at the support points up to (m)"]);
    // Rows whose closest pair is closer than the spread points are a spread set and one pair.
    const bool one_pair = closest < 100;
    double worst = 0;
    for (int n : ns)
      for (int k = 0; k < 8; ++k)
        worst = std::max(worst, largest_miss(random_points(rng, n, one_pair ? 100 : closest, one_pair ? closest : 0)));
    EXPECT_LE(worst, bound);
    // The bound is the cost of the row, not a loose guess: the worst miss reaches a tenth of it.
    EXPECT_GE(worst, bound / 10);
  }
}

// Points beyond the border of a grid model by a little less than the page's bound are answered,
// a little more gives 3; the host converts them into its own system first (UTM on Bessel for a
// projected grid, Gauss-Krueger for a geographic one), so the query converts them back.
TEST_F(DocsGeoid, GridEdgeBounds) {
  define_system(kReference, 1, 2);  // UTM on Bessel
  define_system(kHost, 1, 1);
  for (const d::Page::Row& row : page().rows("grid-edge")) {
    const bool geographic = row["file's coordinates"] == "geographic";
    SCOPED_TRACE(row["file's coordinates"]);
    const double bound = d::number(row["taken onto the border up to"]);
    // A 3 by 3 grid: 3500000..3510000 by 5540000..5550000, or 50..51 N by 9..10 E.
    Lines lines = {geographic ? "ABBI 9" : "ABBI 0", "ELLI 0", "GITT"};
    const double first0 = geographic ? 50.0 : 3500000.0, second0 = geographic ? 9.0 : 5540000.0;
    const double step = geographic ? 0.5 : 5000.0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        char l[100];
        std::snprintf(l, sizeof l, "%.1f %.1f %d", first0 + i * step, second0 + j * step, 45 + i + j);
        lines.push_back(l);
      }
    Loaded r;
    r.load.model = kModel;
    r.load.file = write_file("edge.und", undulation_text(lines));
    r.load.lun = kUnit;
    r.load.nsysd = kFileSystem;
    r.load.nsysu = geographic ? kHost : kReference;
    r.load.kstr = geographic ? 3 : 32;
    r.load.nwork = 9;
    r.load.run();
    ASSERT_EQ(r.load.ierr, 0);
    for (const double beyond : {0.9 * bound, 1.1 * bound}) {
      SCOPED_TRACE(beyond);
      // Beyond the last column, in the middle of the second coordinate.
      const double first = first0 + 2 * step + beyond, second = second0 + step;
      Geographic g{first, second};
      if (!geographic) g = gkogeg(kFileSystem, first, second);
      const Grid h = geggko(r.load.nsysu, g.phi, g.lam, 3, r.load.kstr);
      const UndQuery q = undpun(kModel, h.rw, h.hw);
      EXPECT_EQ(q.ierr, beyond < bound ? 0 : 3);
      if (q.ierr == 0) {
        EXPECT_NEAR(q.u, 48.0, 1e-6);  // the border's value, 45 + i + j at node (2, 1) from 0
      }
    }
  }
}

}  // namespace

namespace {

// A query point that is not a number, on a support-point model: the row of the code table that
// names it gives the code, and what the call writes.
TEST_F(DocsGeoid, UndpunOnANonFinitePoint) {
  Loaded r;
  load_example(r, "points.und");
  std::vector<d::Page::Row> rows;
  for (const d::Page::Row& row : page().rows("undpun-codes")) {
    if (row["when"].find("not a number") != std::string::npos) rows.push_back(row);
  }
  ASSERT_EQ(rows.size(), 1u) << "rows of undpun-codes that name a point that is not a number";
  const d::Page::Row inside = page().rows("queries-points")[0];
  const double y = d::number(inside["Y (m)"]), x = d::number(inside["X (m)"]), nan = std::nan("");
  for (const auto& [name, qy, qx] : {std::tuple{"Y", nan, x}, std::tuple{"X", y, nan}}) {
    SCOPED_TRACE(std::string(name) + " not a number");
    const UndQuery q = undpun(kModel, qy, qx);
    EXPECT_EQ(q.ierr, d::integer(rows[0]["IERR"]));
    EXPECT_EQ(q.u != -777.0, rows[0]["what is written"] != "nothing");
    EXPECT_TRUE(std::isnan(q.u)) << "the row says U is then not a number";
  }
}

}  // namespace

namespace {

// The point of a query table's row named POINT.
std::pair<double, double> query_point(const std::string& table, const std::string& point) {
  const d::Page::Row row = page().row_with(table, "point", point);
  return {d::number(row["Y (m)"]), d::number(row["X (m)"])};
}

// Scans FILE as a text grid into the slot of the model and reads it with NMAX elements.
int32_t grid_read_into_model(const std::string& file, int32_t nmax) {
  const int32_t model = kModel, lun = kUnit;
  const double nodata = -99;
  int32_t nanz = 0, ierr = -1, nzeil = 0, nval = 0;
  BISPANA1(&model, file.data(), static_cast<palvek_len>(file.size()), &lun, &nodata, &nanz, &ierr, &nzeil);
  std::vector<float> nodes(static_cast<size_t>(std::max(nmax, 1)), 0.0f);
  BISPLES1(&model, &nmax, nodes.data(), &nval, &ierr, &nzeil);
  return ierr;
}

// Every row of UNDPUN's codes, found by the condition a query provoked, with what it wrote.
TEST_F(DocsGeoid, UndpunCodesComeFromTheirConditions) {
  d::CodeRows t(page(), "undpun-codes");
  const auto nothing = [&](const UndQuery& q, const std::string& cause) {
    t.says(t.provoked(cause, q.ierr), "what is written", "nothing");
    EXPECT_EQ(q.u, -777.0);
  };
  {
    Loaded r;
    load_example(r, "points.und");
    const auto [y, x] = query_point("queries-points", "10 km east of the square");
    const UndQuery q = undpun(kModel, y, x);
    t.says(t.provoked("the point lies outside the polygon around the support points", q.ierr), "what is written", "`U`");
    EXPECT_EQ(q.ierr, d::integer_after(page(), "points the value is extrapolated and comes with `IERR` "));
    EXPECT_NE(q.u, -777.0);
  }
  Loaded r;
  load_example(r, "grid.und");
  const auto [y, x] = query_point("queries-grid", "inside");
  const auto reload = [&] {
    load_example(r, "grid.und");
    ASSERT_EQ(undpun(kModel, y, x).ierr, 0);
  };
  {
    const auto [my, mx] = query_point("queries-grid", "in the cell of the missing node");
    const UndQuery q = undpun(kModel, my, mx);
    t.says(t.provoked("a grid node that the interpolation needs holds the no-data value", q.ierr), "what is written",
           "`U` = the no-data value, rounded to single precision");
    EXPECT_EQ(q.u, static_cast<double>(static_cast<float>(-99.0)));
    const auto [ny, nx] = query_point("queries-grid", "north of the grid");
    nothing(undpun(kModel, ny, nx), "the point lies outside the grid");
  }
  nothing(undpun(11, y, x), "`MODEL` outside 1..10");
  nothing(undpun(0, y, x), "`MODEL` outside 1..10");
  nothing(undpun(kModel + 5, y, x), "the slot holds no undulation model");
  // "a file with no block, or an empty block, gives 0 with an empty slot".
  {
    Loaded empty;
    load(empty, "empty.und", "ABBI 0\nELLI 0\nUNDU\nENDE\n", 3, "0");
    EXPECT_EQ(empty.load.ierr, d::integer_after(page(), "a file with no block, or an empty block, gives "));
    nothing(undpun(kModel, y, x), "its last load gave none");
    reload();
  }
  // The same codes as the prose states them.
  EXPECT_EQ(undpun(kModel + 5, y, x).ierr, d::integer_after(page(), "`UNDPUN` returns "));
  {
    const auto [ny, nx] = query_point("queries-grid", "north of the grid");
    EXPECT_EQ(undpun(kModel, ny, nx).ierr, d::integer_after(page(), "a point farther out gives "));
  }

  // The slot's grid entries taken by grid reads after the load.
  reload();
  EXPECT_NE(grid_read_into_model("no-such-grid-for-undpun.txt", 1), 0);
  nothing(undpun(kModel, y, x), "by a grid read that failed");
  reload();
  const palvek_test::GridDef larger = palvek_test::regular_grid(9.0, 50.0, 0.05, 0.05, 40, 40);
  ASSERT_EQ(palvek_test::define_grid(kModel, larger), 0);
  nothing(undpun(kModel, y, x), "by a grid with more nodes than the model's");
  reload();
  EXPECT_EQ(grid_read_into_model(write_file("one-line.txt", "9.1 50.1 1\n"), 4), 3);
  nothing(undpun(kModel, y, x), "by a grid file whose points form no grid");
  reload();
  EXPECT_EQ(grid_read_into_model(write_file("four-nodes.txt", "0 0 1\n1 0 2\n0 1 3\n1 1 4\n"), 3), 4);
  nothing(undpun(kModel, y, x), "by a grid read whose node array was too small");
  t.expect_complete();
}

}  // namespace

namespace {

// "So `41640` is 41.640, `4164E1` is 41.64": each word of the prose as the undulation of P5
// of points.und, read back at P5 (the surface passes through its support points).
TEST_F(DocsGeoid, ImpliedDecimalsOfThePointLines) {
  const std::vector<std::string> w = page().words_after("also before an exponent. So ");
  const auto [y, x] = query_point("queries-points", "P5, a support point");
  const std::string file = page_file("points.und");
  const std::string p5 = "5742000000  41640";
  ASSERT_NE(file.find(p5), std::string::npos);
  int checked = 0;
  for (size_t k = 0; k + 2 < w.size() && checked < 2; k += 3) {
    const std::string word = d::text_cell(w[k]);
    ASSERT_EQ(w[k + 1], "is");
    std::string stated = w[k + 2];
    while (!stated.empty() && (stated.back() == ',' || stated.back() == '.')) stated.pop_back();
    SCOPED_TRACE(word + " is " + stated);
    std::string changed = file;
    changed.replace(changed.find(p5), p5.size(), "5742000000  " + word);
    const d::Page::Row& row = load_row("points.und");
    define_system(kHost, d::integer(row["host IELL"]), d::integer(row["host IABB"]));
    Loaded r;
    load(r, "points.und", changed, d::integer(row["KSTR"]), row["CTRAN"]);
    const UndQuery q = undpun(kModel, y, x);
    ASSERT_EQ(q.ierr, 0);
    EXPECT_NEAR(q.u, d::number(stated), 1e-6);
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

}  // namespace

namespace {

// "An empty line outside a block is a record without a key (code 11); inside a block of support
// points it is a malformed point line (code 5)."
TEST_F(DocsGeoid, EmptyLinesOfTheProse) {
  const d::Page::Row& row = load_row("points.und");
  Lines lines = page_lines("points.und");
  for (const bool inside : {false, true}) {
    SCOPED_TRACE(inside ? "inside the block" : "outside a block");
    Lines changed = lines;
    changed.insert(changed.begin() + (inside ? 6 : 1), "");
    define_system(kHost, d::integer(row["host IELL"]), d::integer(row["host IABB"]));
    Loaded r;
    load(r, "points.und", undulation_text(changed), d::integer(row["KSTR"]), row["CTRAN"]);
    EXPECT_EQ(r.load.ierr, d::integer_after(page(), inside ? "inside a block of support points it is a malformed point line (code "
                                                           : "An empty line outside a block is a record without a key (code "));
  }
}

}  // namespace

namespace {

// "`ABB 0` has the key "ABB " (its fourth character is the blank) and is refused (code 11)";
// "Every number word has at most 20 characters": a point's undulation word of 20 characters is
// read, one of 21 makes a malformed point line.
TEST_F(DocsGeoid, KeysAndWordLengthsOfTheProse) {
  const d::Page::Row& row = load_row("points.und");
  const auto load_changed = [&](Lines lines) {
    define_system(kHost, d::integer(row["host IELL"]), d::integer(row["host IABB"]));
    Loaded r;
    load(r, "points.und", undulation_text(lines), d::integer(row["KSTR"]), row["CTRAN"]);
    return r.load.ierr;
  };
  Lines lines = page_lines("points.und");
  Lines blank_key = lines;
  blank_key.insert(blank_key.begin() + 1, "ABB 0");
  EXPECT_EQ(load_changed(blank_key), d::integer_after(page(), "(its fourth character is the blank) and is refused (code "));
  const int32_t longest = d::integer_after(page(), "Every number word has at most ");
  for (const int32_t length : {longest, longest + 1}) {
    Lines changed = lines;
    std::string& p1 = changed.at(4);
    const std::string value = "41.210";
    ASSERT_EQ(p1.substr(p1.size() - value.size()), value) << p1;
    p1 = p1.substr(0, p1.size() - value.size()) + std::string(static_cast<size_t>(length) - value.size(), '0') + value;
    const int32_t ierr = load_changed(changed);
    if (length <= longest) {
      EXPECT_EQ(ierr, 0) << length << " characters";
    } else {
      EXPECT_EQ(ierr, d::integer_after(page(), "are reported with code ")) << length << " characters";
    }
  }
}

}  // namespace
