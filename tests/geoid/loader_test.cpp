// The undulation loader as a host calls it: fixtures written from the record descriptions,
// loaded with UNDLES, read back with UNDINF and queried with UNDPUN.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "geoid/scramble.h"
#include "palvek.h"
#include "support/geoid.h"
#include "support/grids.h"
#include "support/registry.h"
#include "support/slot_table.h"
#include "support/transform.h"
#include "support/undulation_fixtures.h"

namespace {

namespace geoid = palvek::geoid;
using palvek_test::FilePoint;
using palvek_test::kUndFile;
using palvek_test::kUndHost;
using palvek_test::kUndHostGrs80;
using palvek_test::kUndZone;
using palvek_test::undpun;
using palvek_test::UndQuery;
using palvek_test::UndulationLoad;
using Lines = std::vector<std::string>;

// Each load writes a file of its own.
std::string fixture_path(const std::string& name) {
  namespace fs = std::filesystem;
  // The counter lives for the whole test process, so repeated calls with the same name still get
  // distinct files: the first call gives fixture_1.und, the next fixture_2.und, and so on.
  static int serial = 0;
  // The folder name carries the process id, so test processes running side by side write into
  // different folders.
  const fs::path dir = fs::temp_directory_path() / ("palvek_loader_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The pre-increment makes the first serial 1; each path is new, so no load reads a file left by
  // an earlier load.
  return (dir / (name + "_" + std::to_string(++serial) + ".und")).string();
}

// One load message as the tests compare it: the record it refers to (0 for faults found before any
// record is read), its code (0 for an information message) and its text.
struct Message {
  int32_t record;
  int32_t code;
  std::string text;  // without trailing blanks
};

// The messages of the last load as the host reads them, without their trailing blanks.
std::vector<Message> read_messages() {
  // Maps the host's kd and kf onto record and code, in the order the loader reported them.
  std::vector<Message> out;
  for (const palvek_test::LoadMessage& m : palvek_test::read_messages()) {
    std::string t = m.text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    // A text made only of blanks ends up empty here, so an expectation such as "Kommentar:" can
    // match it exactly.
    out.push_back({m.kd, m.kf, t});
  }
  return out;
}

// Reduces a message list to (record, code) pairs, so whole lists can be compared with one
// EXPECT_EQ while the texts are checked separately.
std::vector<std::pair<int32_t, int32_t>> records_and_codes(const std::vector<Message>& m) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const Message& x : m) out.emplace_back(x.record, x.code);
  return out;
}

// A load of `lines` with the settings of `base`; the messages are read back at once.
struct Loaded {
  // Holds both the settings a test sets before the load (model, nsysu, npmax, nwork, ctran, kstr,
  // nsysd) and the results read after it (ierr, n, nhull, ysu, xsu, usu, rsu, hra).
  UndulationLoad load;
  std::vector<Message> messages;
};

// load_into always overwrites load.file, so callers set every other input first. It reads the
// messages straight after run because read_messages reports only the most recent load; a second
// load would replace them.
void load_into(Loaded& r, const std::string& bytes) {
  r.load.file = fixture_path("fixture");
  palvek_test::write_undulation_file(r.load.file, bytes);
  r.load.run();
  r.messages = read_messages();
}

// The projected coordinates in the same (y, x) order as the loader's ysu and xsu.
struct HostPoint {
  double y, x;
};

// ierr starts at -1 so that a call which never writes it fails the EXPECT_EQ below instead of
// passing by accident.
HostPoint to_host(int32_t nr, double phi, double lam) {
  int32_t zone = kUndZone, ierr = -1;
  const int32_t mode = 3;
  HostPoint p{0, 0};
  // GEGGKO receives the system number, latitude, longitude and the zone by pointer and writes the
  // projected y and x into p.
  GEGGKO(&nr, &phi, &lam, &zone, &p.y, &p.x, &mode, &ierr);
  EXPECT_EQ(ierr, 0);
  return p;
}

// The surface value the load's coefficients give at (y, x): the distance sum plus the plane.
double surface_value(const UndulationLoad& l, double y, double x) {
  // The first n coefficients weight the distance to each stored support point; the three after
  // them are the plane constant, y slope and x slope.
  double s = 0;
  for (int32_t i = 0; i < l.n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    s += l.rsu[k] * std::hypot(y - l.ysu[k], x - l.xsu[k]);
  }
  // With n = 5, t is 5, so rsu[5] is the constant, rsu[6] the y slope and rsu[7] the x slope,
  // which are the entries fixture 1 checks against the centroid plane.
  const auto t = static_cast<std::size_t>(l.n);
  // The plane is added with the same grouping as the checks on the plane use, constant plus y term
  // first, then the x term.
  return s + (l.rsu[t] + l.rsu[t + 1] * y) + l.rsu[t + 2] * x;
}

// The escapes are single Latin-1 bytes. Ending the literal right after each one makes sure no
// following letter is read as a further hex digit.
const std::string kGaussKrueger = "Abbildungssystem: Gau\xDF" "-Kr\xFC" "ger (3-Grad-Streifen)";
// The loader's echo right-aligns the no-data value in a 20-character field: 17 blanks, then the
// three characters of -99.
const std::string kPseudo99 = "Pseudowert: " + std::string(17, ' ') + "-99";
// The echo of seven zero-or-one parameters: three values with 5 decimals, three with 7, each 13
// characters wide, and the last with 11 decimals in 16 characters.
const std::string kIdentityEcho =
    "      0.00000      0.00000      0.00000    0.0000000    0.0000000    0.0000000   1.00000000000";

// A system number that SetUp clears, so a load that names it as the host system must be refused.
constexpr int32_t kUndefinedHost = 7;

class Loader : public ::testing::Test {
 protected:
  // Every test starts with the host systems defined and both the file's reserved system and
  // kUndefinedHost cleared; ReservedSystemIsDefinedOnlyAtABlockStart depends on the reserved
  // system starting out cleared.
  void SetUp() override {
    palvek_test::define_undulation_hosts();
    palvek_test::clear_tm_system(kUndFile);
    palvek_test::clear_tm_system(kUndefinedHost);
  }
  // Empties all model slots, so a model loaded in one test cannot answer a query in the next.
  void TearDown() override { palvek_test::clear_slot_table(); }
};

// ---- fixture 1: support points, projected --------------------------------------------------

TEST_F(Loader, SupportPointsProjected) {
  // Fixture 1 has fourteen records: comment, ABBI, ELLI, TRAN, its parameters, PSEU, UNDU, five
  // points P1 to P5, ENDE and a closing comment.
  Loaded r;
  load_into(r, palvek_test::undulation_text(palvek_test::support_point_fixture()));
  const UndulationLoad& l = r.load;
  ASSERT_EQ(l.ierr, 0);
  EXPECT_EQ(l.n, 5);
  // NPMAX comes back as passed, because the default NWORK leaves room for it.
  EXPECT_EQ(l.npmax, 20);

  // Every record is echoed with its number; the last comment shows that all 14 lines were read.
  const std::vector<Message> expected = {{1, 0, "Kommentar: Testmodell Harz"},
                                         {2, 0, kGaussKrueger},
                                         {3, 0, "Ellipsoid: Bessel"},
                                         {6, 0, kPseudo99},
                                         {14, 0, "Kommentar: Ende der Datei"}};
  // ASSERT rather than EXPECT, so the loop below never indexes past the end of the message list.
  ASSERT_EQ(r.messages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.messages[i].record, expected[i].record);
    EXPECT_EQ(r.messages[i].code, expected[i].code);
    EXPECT_EQ(r.messages[i].text, expected[i].text);
  }

  // The host's system is the file's: the points come back where the file puts them.
  const std::vector<FilePoint> pts = palvek_test::support_point_fixture_points();
  for (std::size_t i = 0; i < pts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(l.ysu[i], pts[i].y, 1e-4);
    EXPECT_NEAR(l.xsu[i], pts[i].x, 1e-4);
    EXPECT_EQ(l.usu[i], pts[i].u);
  }

  // The boundary: the four corners; the inner point is no vertex.
  ASSERT_EQ(l.nhull, 4);
  // This checks only that each of the four hull vertices lies on one of the first four file
  // points, the corners; it does not check that the four vertices are distinct.
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    bool corner = false;
    for (std::size_t i = 0; i < 4; ++i)
      corner = corner || (std::abs(l.py[static_cast<std::size_t>(k)] - pts[i].y) < 1e-3 &&
                          std::abs(l.px[static_cast<std::size_t>(k)] - pts[i].x) < 1e-3);
    EXPECT_TRUE(corner);
  }

  // The trend behind the coefficients is the least-squares plane of the five stored points.
  std::vector<FilePoint> stored;
  for (std::size_t i = 0; i < 5; ++i) stored.push_back({l.ysu[i], l.xsu[i], l.usu[i]});
  const palvek_test::CentroidPlane plane = palvek_test::centroid_plane(stored);
  // The slopes are compared with a relative tolerance because their size depends on the units of
  // the coordinates.
  EXPECT_NEAR(l.rsu[6], plane.a1, 1e-7 * std::abs(plane.a1));
  EXPECT_NEAR(l.rsu[7], plane.a2, 1e-7 * std::abs(plane.a2));
  // The plane evaluated at the centroid of the points must give their mean value, which checks the
  // constant term without relying on its raw size.
  EXPECT_NEAR((l.rsu[5] + l.rsu[6] * plane.ym) + l.rsu[7] * plane.xm, plane.um, 1e-7);

  // Queries: the inner point, a vertex, a point outside.
  const UndQuery inner = undpun(l.model, l.ysu[4], l.xsu[4]);
  EXPECT_EQ(inner.ierr, 0);
  EXPECT_NEAR(inner.u, 47.41, 1e-4);
  const UndQuery vertex = undpun(l.model, l.ysu[2], l.xsu[2]);
  EXPECT_EQ(vertex.ierr, 0);
  EXPECT_NEAR(vertex.u, 47.8, 1e-4);
  // A point outside the hull gives ierr 1 but still a value, namely the surface evaluated there.
  const UndQuery outside = undpun(l.model, 3530000.0, 5530000.0);
  EXPECT_EQ(outside.ierr, 1);
  EXPECT_NEAR(outside.u, surface_value(l, 3530000.0, 5530000.0), 1e-6);
}

// Twelve support points in a 2 m square at full Gauss-Krueger coordinates span a plane against
// their own spread: the model loads, with its trend the least-squares plane of the points, and
// returns its values at them.
TEST_F(Loader, SupportPointsInATwoMetreSquare) {
  Lines lines = palvek_test::support_point_fixture();
  // Removes the five point records (the eighth to twelfth lines) and inserts the twelve new points
  // at the same place, before ENDE.
  lines.erase(lines.begin() + 7, lines.begin() + 12);
  std::vector<FilePoint> pts;
  for (int i = 0; i < 12; ++i) {
    // A 4 by 3 grid 0.6 m apart, each point moved a few centimetres, values a tilt and a bump.
    const double e = 0.6 * (i % 4) + 0.03 * (i % 3), n = 0.9 * (i / 4) + 0.02 * (i % 5);
    pts.push_back({3510000.0 + e, 5508000.0 + n, 47.0 + 0.01 * e - 0.02 * n + 0.005 * (i % 2)});
  }
  for (std::size_t i = 0; i < pts.size(); ++i) {
    char line[80];
    // Coordinates are written with three decimals (millimetres) and values with four, named Q1 to
    // Q12 in the file's point-record layout.
    std::snprintf(line, sizeof line, "Q%zu %.3f %.3f %.4f", i + 1, pts[i].y, pts[i].x, pts[i].u);
    lines.insert(lines.begin() + 7 + static_cast<std::ptrdiff_t>(i), line);
  }
  Loaded r;
  load_into(r, palvek_test::undulation_text(lines));
  const UndulationLoad& l = r.load;
  ASSERT_EQ(l.ierr, 0);
  // With n = 12 the plane coefficients are rsu[12], rsu[13] and rsu[14].
  ASSERT_EQ(l.n, 12);
  std::vector<FilePoint> stored;
  for (std::size_t i = 0; i < 12; ++i) stored.push_back({l.ysu[i], l.xsu[i], l.usu[i]});
  const palvek_test::CentroidPlane plane = palvek_test::centroid_plane(stored);
  EXPECT_NEAR(l.rsu[13], plane.a1, 1e-6 * std::abs(plane.a1));
  EXPECT_NEAR(l.rsu[14], plane.a2, 1e-6 * std::abs(plane.a2));
  EXPECT_NEAR((l.rsu[12] + l.rsu[13] * plane.ym) + l.rsu[14] * plane.xm, plane.um, 1e-7);
  // Each stored point must come back with its own value to within 1e-6, even though the points are
  // close together and far from the coordinate origin.
  for (std::size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const UndQuery q = undpun(l.model, l.ysu[i], l.xsu[i]);
    EXPECT_NEAR(q.u, l.usu[i], 1e-6);
  }
}

// ---- fixture 2: the same through a datum step ----------------------------------------------

Lines with_transformation(const std::string& values) {
  // Index 4 is the fifth record, the parameter line of the TRAN record; the TRAN header record
  // itself is kept.
  Lines lines = palvek_test::support_point_fixture();
  lines[4] = values;
  return lines;
}

TEST_F(Loader, IdentityDatumStepGivesTheSameModel) {
  Loaded plain;
  load_into(plain, palvek_test::undulation_text(palvek_test::support_point_fixture()));
  ASSERT_EQ(plain.load.ierr, 0);

  Loaded r;
  // Slot 2 keeps the plain model, which sits in the default slot, untouched for comparison; the
  // query below is made on slot 2.
  r.load.model = 2;
  // ctran "1" selects the fixture's TRAN record, so its header and parameters are echoed as
  // records 4 and 5.
  r.load.ctran = "1";
  load_into(r, palvek_test::undulation_text(with_transformation("0 0 0 0 0 0 1")));
  ASSERT_EQ(r.load.ierr, 0);
  ASSERT_EQ(r.load.n, 5);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // The identity step still goes through geocentric coordinates and back, so equality is only
    // expected to 0.2 mm.
    EXPECT_NEAR(r.load.ysu[i], plain.load.ysu[i], 2e-4);
    EXPECT_NEAR(r.load.xsu[i], plain.load.xsu[i], 2e-4);
    EXPECT_NEAR(r.load.usu[i], plain.load.usu[i], 2e-4);
  }
  // Seven messages: records 1, 2, 3, then the selected TRAN header 4 and parameters 5, then 6 and
  // the closing comment 14.
  ASSERT_EQ(r.messages.size(), 7u);
  EXPECT_EQ(r.messages[3].record, 4);
  EXPECT_EQ(r.messages[3].text, "Transformation: DHDN nach ETRS89");
  EXPECT_EQ(r.messages[4].record, 5);
  EXPECT_EQ(r.messages[4].code, 0);
  EXPECT_EQ(r.messages[4].text, kIdentityEcho);
  EXPECT_EQ(r.messages[5].text, kPseudo99);
  const UndQuery q = undpun(2, plain.load.ysu[4], plain.load.xsu[4]);
  EXPECT_EQ(q.ierr, 0);
  EXPECT_NEAR(q.u, 47.41, 2e-4);
}

TEST_F(Loader, RealisticDatumStepMatchesTheTestsOwnComputation) {
  // Three translations, three rotations and a scale factor, matching the seven fields of the
  // parameter echo.
  const std::array<double, 7> p = {598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 1.000008};
  Loaded r;
  r.load.ctran = "1";
  // The host works on the GRS 80 system, so the loaded points must come out on that ellipsoid.
  r.load.nsysu = kUndHostGrs80;
  load_into(r, palvek_test::undulation_text(with_transformation("598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 1.000008")));
  const UndulationLoad& l = r.load;
  ASSERT_EQ(l.ierr, 0);
  ASSERT_EQ(l.n, 5);
  const std::vector<FilePoint> pts = palvek_test::support_point_fixture_points();
  for (std::size_t i = 0; i < pts.size(); ++i) {
    SCOPED_TRACE(i);
    // The file's position on Bessel (the load defined the file's system), carried through the
    // seven-parameter formula onto GRS 80.
    double phi = 0, lam = 0, X = 0, Y = 0, Z = 0;
    int32_t ierr = -1;
    // This recomputes the chain independently: file coordinates to latitude and longitude on the
    // file's system, then to geocentric coordinates with the file's undulation used as a height.
    GKOGEG(&kUndFile, &pts[i].y, &pts[i].x, &phi, &lam, &ierr);
    ASSERT_EQ(ierr, 0);
    GEGGEZ(&kUndFile, &phi, &lam, &pts[i].u, &X, &Y, &Z, &ierr);
    ASSERT_EQ(ierr, 0);
    const std::array<double, 3> t = palvek_test::seven_parameter_step(p, X, Y, Z);
    double phi2 = 0, lam2 = 0, h = 0;
    // The geocentric point after the step, converted back on the host system; its height is what
    // the loader must store as the undulation.
    GEZGEG(&kUndHostGrs80, &t[0], &t[1], &t[2], &phi2, &lam2, &h, &ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(l.usu[i], h, 1e-6);
    // A shift of more than a metre makes sure that skipping the step could not pass the tolerance.
    EXPECT_GT(std::abs(h - pts[i].u), 1.0);  // the step changes the undulation noticeably
    const HostPoint hp = to_host(kUndHostGrs80, phi2, lam2);
    EXPECT_NEAR(l.ysu[i], hp.y, 1e-6);
    EXPECT_NEAR(l.xsu[i], hp.x, 1e-6);
    const UndQuery q = undpun(l.model, l.ysu[i], l.xsu[i]);
    // ierr 0 or 1 is accepted, that is, on or outside the hull, as long as the value matches.
    EXPECT_LE(q.ierr, 1);
    EXPECT_NEAR(q.u, h, 1e-4);
  }
  // The realistic parameters echoed in the same fixed widths as kIdentityEcho.
  const std::string echo = "    598.10000     73.70000    418.20000    0.2020000    0.0450000   -2.4550000   1.00000800000";
  ASSERT_GE(r.messages.size(), 5u);
  EXPECT_EQ(r.messages[4].text, echo);
}

// ---- fixture 3: the scrambled form ---------------------------------------------------------

TEST_F(Loader, ScrambledPointLinesGiveTheSameModel) {
  Loaded plain;
  load_into(plain, palvek_test::undulation_text(palvek_test::support_point_fixture()));
  ASSERT_EQ(plain.load.ierr, 0);

  Lines lines = palvek_test::support_point_fixture();
  // "CODE 5" becomes the eighth record, so P1 moves to the ninth record, index 8, which is checked
  // below.
  lines.insert(lines.begin() + 7, "CODE 5");
  geoid::ScrambleState state;
  int scrambled = 0;
  for (std::string& line : lines) {
    // Lines are scrambled in place, in file order, through one shared state; each call's outcome
    // depends on the lines that came before it.
    const geoid::ScrambleOutcome o = geoid::scramble_file_line(state, palvek::MutableText{line.data(), static_cast<std::ptrdiff_t>(line.size())});
    ASSERT_NE(o, geoid::ScrambleOutcome::kHighCode);
    ASSERT_NE(o, geoid::ScrambleOutcome::kControlKey);
    if (o == geoid::ScrambleOutcome::kScrambled) ++scrambled;
  }
  // Exactly the five point records after CODE are expected to be scrambled.
  ASSERT_EQ(scrambled, 5);
  EXPECT_NE(lines[8].substr(0, 2), "P1");

  Loaded r;
  r.load.model = 2;
  load_into(r, palvek_test::undulation_text(lines));
  ASSERT_EQ(r.load.ierr, 0);
  ASSERT_EQ(r.load.n, 5);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Exact equality is expected: the scrambled records must read back to the same numbers as the
    // plain ones.
    EXPECT_EQ(r.load.ysu[i], plain.load.ysu[i]);
    EXPECT_EQ(r.load.xsu[i], plain.load.xsu[i]);
    EXPECT_EQ(r.load.usu[i], plain.load.usu[i]);
  }
  ASSERT_EQ(r.messages.size(), plain.messages.size());
  // The CODE record shifts every later record by one, so the closing comment is record 15.
  EXPECT_EQ(r.messages.back().record, 15);  // one line more than the plain file
  EXPECT_EQ(r.messages.back().text, "Kommentar: Ende der Datei");
}

// ---- fixture 4: the geographic form --------------------------------------------------------

TEST_F(Loader, GeographicSupportPoints) {
  // Degrees, minutes and seconds. For example, 49 40 30 is 49 + 40/60 + 30/3600 = 49.675, and 9 07
  // 30 is 9.125.
  const Lines lines = {"ABBI 9", "ELLI 0", "UNDU",
                       "G1 49 40 30.000 9 00 00.000 47.100",
                       "G2 49 40 30.000 9 15 00.000 47.300",
                       "G3 49 51 00.000 9 15 00.000 47.800",
                       "G4 49 51 00 9 00 00 47500",  // implied decimals in seconds and undulation
                       "G5 49 45 36.000 9 07 30.000 47.410",
                       "ENDE"};
  Loaded r;
  load_into(r, palvek_test::undulation_text(lines));
  ASSERT_EQ(r.load.ierr, 0);
  ASSERT_EQ(r.load.n, 5);
  // G4's "47500" with three implied decimals is 47.5, and its "00" seconds are 0.
  const double phi[] = {49.675, 49.675, 49.85, 49.85, 49.76};
  const double lam[] = {9.0, 9.25, 9.25, 9.0, 9.125};
  const double u[] = {47.1, 47.3, 47.8, 47.5, 47.41};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const HostPoint h = to_host(kUndHost, phi[i], lam[i]);
    EXPECT_NEAR(r.load.ysu[i], h.y, 1e-6);
    EXPECT_NEAR(r.load.xsu[i], h.x, 1e-6);
    // The undulations are compared exactly, since geographic input involves no datum step.
    EXPECT_EQ(r.load.usu[i], u[i]);
  }
  EXPECT_EQ(r.load.nhull, 4);
  // The file has no comment record, so only two messages are expected, the first being the
  // projection echo.
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[0].text, "Abbildungssystem: Geographische Koordinaten");
}

// ---- fixture 5: a geographic grid ----------------------------------------------------------

TEST_F(Loader, GeographicGrid) {
  Loaded r;
  // Slot 4 and NWORK 9: the 3 by 3 grid fits exactly.
  r.load.model = 4;
  r.load.nwork = 9;
  load_into(r, palvek_test::undulation_text(palvek_test::geographic_grid_fixture()));
  const UndulationLoad& l = r.load;
  ASSERT_EQ(l.ierr, 0);
  EXPECT_EQ(l.n, 8);
  EXPECT_EQ(l.npmax, 3);  // reduced to the square root of NWORK
  // -7 is the value the test leaves in nhull, so this checks that the grid load never writes the
  // hull.
  EXPECT_EQ(l.nhull, -7);  // no surface was set up

  double xmin, ymin, xmax, ymax, dx, dy;
  int32_t nx, ny, perr;
  // The grid's x runs over latitude from 47 to 48 and its y over longitude from 9 to 10, with 0.5
  // degree spacing, giving 3 nodes each way.
  BISPPAR(&l.model, &xmin, &ymin, &xmax, &ymax, &dx, &dy, &nx, &ny, &perr);
  EXPECT_EQ(perr, 0);
  EXPECT_EQ(nx, 3);
  EXPECT_EQ(ny, 3);
  EXPECT_EQ(xmin, 47.0);
  EXPECT_EQ(xmax, 48.0);
  EXPECT_EQ(ymin, 9.0);
  EXPECT_EQ(ymax, 10.0);
  EXPECT_EQ(dx, 0.5);
  EXPECT_EQ(dy, 0.5);

  // Node (I, J) at I + (J - 1) NX: latitude fastest.
  const std::vector<float> nodes = {47.0F, 47.2F, 47.3F, 47.4F, 47.6F, 47.7F, 47.8F, 48.0F, 999999.0F};
  EXPECT_EQ(l.hra, nodes);

  ASSERT_EQ(r.messages.size(), 3u);
  EXPECT_EQ(records_and_codes(r.messages), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(r.messages[0].text, "Kommentar: Gitter");

  // The middle of the first cell: the mean of its four corners as 32-bit values.
  const HostPoint c = to_host(kUndHost, 47.25, 9.25);
  const UndQuery q = undpun(l.model, c.y, c.x);
  EXPECT_EQ(q.ierr, 0);
  // The float values are widened before averaging; 47.2F and 47.6F are not exact, which is why the
  // mean is 47.3000002 and not 47.3.
  const double mean = (static_cast<double>(47.0F) + 47.2F + 47.4F + 47.6F) / 4;
  EXPECT_NEAR(q.u, mean, 1e-9);
  EXPECT_NEAR(q.u, 47.3000002, 1e-7);

  // The cell (47.5 to 48, 9.5 to 10) has the filled node as a corner, so the query gives ierr 2
  // and returns the no-data value.
  const HostPoint corner = to_host(kUndHost, 47.75, 9.75);  // the cell of the missing node
  const UndQuery m = undpun(l.model, corner.y, corner.x);
  EXPECT_EQ(m.ierr, 2);
  EXPECT_EQ(m.u, 999999.0);
  // A latitude of 46.5 lies south of the grid, which gives ierr 3.
  const HostPoint away = to_host(kUndHost, 46.5, 9.25);
  EXPECT_EQ(undpun(l.model, away.y, away.x).ierr, 3);
}

TEST_F(Loader, LargerGeographicGridAgreesWithBilinearAndSplineValues) {
  // 9 by 9 nodes, 0.25 degrees apart from (50, 8), values without structure.
  auto value = [](int i, int j) { return 40.0 + 0.125 * ((i * 7 + j * 13 + i * j * 5) % 17); };
  Lines lines = {"ABBI 9", "ELLI 0", "GITT"};
  // The file lists longitude descending and latitude ascending, so the loader has to reorder the
  // nodes into its latitude-fastest storage.
  for (int j = 8; j >= 0; --j)
    for (int i = 0; i < 9; ++i)
      lines.push_back(std::to_string(50.0 + 0.25 * i) + " " + std::to_string(8.0 + 0.25 * j) + " " +
                      std::to_string(value(i, j)));
  Loaded r;
  // 81 = 9 × 9 nodes, so NWORK is exactly full.
  r.load.nwork = 81;
  load_into(r, palvek_test::undulation_text(lines));
  ASSERT_EQ(r.load.ierr, 0);
  ASSERT_EQ(r.load.n, 81);

  struct Case {
    const char* name;
    double phi, lam;
    bool spline;
  };
  // The spline cases have their 6 by 6 block, i−2..i+3 by j−2..j+3, inside the nodes 0..8. For
  // example, 51.03 and 8.97 give i = 4 and j = 3. The bilinear cases lack that block: i = 0 in the
  // first case, j + 3 = 10 in the second.
  const std::vector<Case> cases = {{"first column, bilinear", 50.1, 9.05, false},
                                   {"last row, bilinear", 51.2, 9.93, false},
                                   {"middle, spline", 51.03, 8.97, true},
                                   {"off centre, spline", 50.55, 9.45, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Truncation gives the lower-left node of the cell, since the offsets are positive. For
    // example, (51.03 − 50) / 0.25 = 4.12 gives i = 4.
    const int i = static_cast<int>((c.phi - 50.0) / 0.25), j = static_cast<int>((c.lam - 8.0) / 0.25);
    double expected = 0;
    if (c.spline) {
      // A natural spline along each column of the 6 by 6 block, then along the row of values.
      std::vector<double> row;
      for (int a = i - 2; a <= i + 3; ++a) {
        std::vector<double> column;
        for (int b = j - 2; b <= j + 3; ++b) column.push_back(value(a, b));
        // Interpolates along longitude within latitude column a; the spline's first abscissa is
        // the block's first longitude.
        row.push_back(palvek_test::natural_spline(column, 8.0 + (j - 2) * 0.25, 0.25, c.lam));
      }
      expected = palvek_test::natural_spline(row, 50.0 + (i - 2) * 0.25, 0.25, c.phi);
    } else {
      // s and t are the fractions of the cell covered in latitude and longitude; for 50.1, s =
      // 0.4.
      const double s = (c.phi - 50.0) / 0.25 - i, t = (c.lam - 8.0) / 0.25 - j;
      expected = (1 - s) * (1 - t) * value(i, j) + s * (1 - t) * value(i + 1, j) + (1 - s) * t * value(i, j + 1) +
                 s * t * value(i + 1, j + 1);
    }
    const HostPoint p = to_host(kUndHost, c.phi, c.lam);
    const UndQuery q = undpun(r.load.model, p.y, p.x);
    EXPECT_EQ(q.ierr, 0);
    EXPECT_NEAR(q.u, expected, 1e-6);
  }
}

TEST_F(Loader, GridNodesThroughADatumStep) {
  const std::array<double, 7> p = {598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 1.000008};
  Lines lines = palvek_test::geographic_grid_fixture();
  // The TRAN record and its parameters go before the fourth record, and ctran "7" selects them by
  // their number.
  lines.insert(lines.begin() + 3, {"TRAN 7 DHDN nach ETRS89", "598.1 73.7 418.2 0.202 0.045 -2.455 1.000008"});
  Loaded r;
  r.load.nwork = 9;
  r.load.ctran = "7";
  r.load.nsysu = kUndHostGrs80;
  load_into(r, palvek_test::undulation_text(lines));
  ASSERT_EQ(r.load.ierr, 0);
  const float file_nodes[] = {47.0F, 47.2F, 47.3F, 47.4F, 47.6F, 47.7F, 47.8F, 48.0F};
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    // Node k sits at latitude 47 + 0.5·(k mod 3) and longitude 9 + 0.5·(k / 3), matching the
    // latitude-fastest storage. The file value enters as a height.
    double phi = 47.0 + 0.5 * (k % 3), lam = 9.0 + 0.5 * (k / 3), h0 = file_nodes[k], X, Y, Z;
    int32_t ierr = -1;
    GEGGEZ(&kUndFile, &phi, &lam, &h0, &X, &Y, &Z, &ierr);
    const std::array<double, 3> t = palvek_test::seven_parameter_step(p, X, Y, Z);
    double phi2, lam2, h;
    GEZGEG(&kUndHostGrs80, &t[0], &t[1], &t[2], &phi2, &lam2, &h, &ierr);
    // Node values are stored as float, so the comparison is made on the float of the recomputed
    // height.
    EXPECT_NEAR(r.load.hra[static_cast<std::size_t>(k)], static_cast<float>(h), 1e-5);
  }
  // The filled node keeps its no-data value and is not carried through the step.
  EXPECT_EQ(r.load.hra[8], 999999.0F);
}

// ---- fixture 6: a projected grid with a two-line parameter list ----------------------------

TEST_F(Loader, ProjectedGridWithUserProjection) {
  // ABBI -1 takes its parameters from the following records. Here they run over two lines, which
  // is why the next message refers to record 3.
  const Lines lines = {"ABBI -1 Gauss-Krueger, eigene Parameter",  // 1
                       "3 3 1000",                                  // 2
                       "500 0 1",                                   // 3
                       "ELLI 0",                                    // 4
                       "GITT",                                      // 5
                       "3501000 5500000 47", "3500000 5501000 46", "3500000 5500000 46", "3501000 5501000 47"};
  Loaded r;
  r.load.kstr = 4;  // the host works in zone 4; the grid lies in zone 3
  r.load.nwork = 4;
  load_into(r, palvek_test::undulation_text(lines));
  ASSERT_EQ(r.load.ierr, 0);
  EXPECT_EQ(r.load.n, 4);
  // The file lists the nodes out of order; storage puts the first coordinate fastest: (3500000,
  // 5500000) = 46, (3501000, 5500000) = 47, then the 5501000 row, 46 and 47.
  EXPECT_EQ(r.load.hra, (std::vector<float>{46.0F, 47.0F, 46.0F, 47.0F}));
  ASSERT_EQ(r.messages.size(), 3u);
  EXPECT_EQ(records_and_codes(r.messages), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {3, 0}, {4, 0}}));
  EXPECT_EQ(r.messages[0].text, "Abbildungssystem: Gauss-Krueger, eigene Parameter");
  // The list echo scales 1000 and 500 up to 1000000. and 500000.
  EXPECT_EQ(r.messages[1].text, "  3.0    3.0  1000000.   500000.        0. 1.00000");
  // The query projects into the model's zone: zone 4 would miss the grid.
  const UndQuery q = undpun(r.load.model, 3500500.0, 5500500.0);
  EXPECT_EQ(q.ierr, 0);
  EXPECT_NEAR(q.u, 46.5, 1e-6);
}

// ---- fixture 7: CRLF line ends -------------------------------------------------------------

TEST_F(Loader, CrLfLineEndsLoadIdentically) {
  Loaded lf, crlf;
  load_into(lf, palvek_test::undulation_text(palvek_test::support_point_fixture()));
  crlf.load.model = 2;
  // Slot 2, so both models stay loaded; everything, including rsu, must be bit-identical.
  load_into(crlf, palvek_test::undulation_text(palvek_test::support_point_fixture(), "\r\n"));
  ASSERT_EQ(crlf.load.ierr, 0);
  EXPECT_EQ(crlf.load.n, lf.load.n);
  EXPECT_EQ(crlf.load.nhull, lf.load.nhull);
  EXPECT_EQ(crlf.load.ysu, lf.load.ysu);
  EXPECT_EQ(crlf.load.xsu, lf.load.xsu);
  EXPECT_EQ(crlf.load.usu, lf.load.usu);
  EXPECT_EQ(crlf.load.rsu, lf.load.rsu);
  ASSERT_EQ(crlf.messages.size(), lf.messages.size());
  for (std::size_t i = 0; i < lf.messages.size(); ++i) {
    EXPECT_EQ(crlf.messages[i].record, lf.messages[i].record);
    EXPECT_EQ(crlf.messages[i].text, lf.messages[i].text);
  }
}

// ---- edge cases: one-line variants of the fixtures -----------------------------------------

Lines fixture() { return palvek_test::support_point_fixture(); }
// These helpers count records from 1, the way the loader numbers its messages, so a case can name
// the record it changes.
Lines replaced(Lines l, std::size_t line, const std::string& by) {
  l[line - 1] = by;
  return l;
}
Lines inserted(Lines l, std::size_t before_line, const Lines& more) {
  l.insert(l.begin() + static_cast<std::ptrdiff_t>(before_line - 1), more.begin(), more.end());
  return l;
}
Lines erased(Lines l, std::size_t first_line, std::size_t count) {
  l.erase(l.begin() + static_cast<std::ptrdiff_t>(first_line - 1),
          l.begin() + static_cast<std::ptrdiff_t>(first_line - 1 + count));
  return l;
}

using Codes = std::vector<std::pair<int32_t, int32_t>>;  // (record, code) of every message

// Aggregate initialisation fills the fields in declaration order, so a case that sets a later
// field must also spell out every field before it.
struct EdgeCase {
  std::string name;
  Lines lines;
  int32_t ierr;
  int32_t n;          // -7: not written
  Codes messages;
  bool model;         // the slot holds a model afterwards
  std::string text = {};  // a message text that must be in the list
  // The defaults are slot 1, the host system, NPMAX 20, NWORK 400 and ctran "0".
  int32_t model_no = 1, nsysu = kUndHost, npmax = 20, nwork = 400;
  std::string ctran = "0";
  bool missing_file = false;
  int32_t npmax_out = -1;  // expected NPMAX on return; -1: as passed
};

// The information messages of fixture 1 (comment, projection, ellipsoid, no-data value) with
// their records shifted by `shift`, and the closing comment at `last`.
Codes header(int shift = 0) { return {{1 + shift, 0}, {2 + shift, 0}, {3 + shift, 0}, {6 + shift, 0}}; }
Codes plus(Codes a, const Codes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Six Q points inserted before ENDE, which is the thirteenth record, make eleven points on records
// 8 to 18, with ENDE on record 19.
Lines eleven_points() {
  Lines l = fixture();
  Lines more;
  for (int k = 0; k < 6; ++k)
    more.push_back("Q" + std::to_string(k) + " " + std::to_string(3502500 + 1000 * k) + ".000 " +
                   std::to_string(5511300 + 700 * k) + ".000 47.0");
  return inserted(l, 13, more);
}

TEST_F(Loader, EdgeCases) {
  const std::string more_than_10 = "Mehr als    10 St\xFC" "tzpunkte";
  const std::string more_than_0 = "Mehr als     0 St\xFC" "tzpunkte";
  // Records follow fixture 1: 1 comment, 2 ABBI, 3 ELLI, 4 TRAN, 5 parameters, 6 PSEU, 7 UNDU,
  // 8–12 points, 13 ENDE, 14 comment. Edits shift later records; erasing three points puts the
  // closing comment at 11. NWORK 100 caps the points at 10, so NPMAX 50 comes back as 10, and the
  // eleventh point, on record 18, gives 27. The count is right-aligned in five characters ("
  // 10", "    0").
  std::vector<EdgeCase> cases = {
      {"MODEL 0", fixture(), 20, -7, {{0, 20}}, false, "Modellindex nicht erlaubt", 0},
      {"missing file", fixture(), 22, -7, {{0, 22}}, false, {}, 1, kUndHost, 20, 400, "0", true},
      {"NSYSU not defined", fixture(), 21, -7, {{0, 21}}, false, "Bezugssystemindex nicht erlaubt", 1, kUndefinedHost},
      {"NWORK 100, NPMAX 50: eleven points", eleven_points(), 27, 10, plus(header(), {{18, 27}}), false, more_than_10,
       1, kUndHost, 50, 100, "0", false, 10},
      {"negative NWORK", fixture(), 27, 0, plus(header(), {{8, 27}}), false, more_than_0, 1, kUndHost, 20, -5, "0",
       false, 0},
      {"two points", erased(fixture(), 10, 3), 26, 2, plus(header(), {{11, 0}, {11, 26}}), false},
      {"coinciding points", replaced(fixture(), 11, "P4 3500000.000 5500000.000 47.100"), 29, 5,
       plus(header(), {{14, 0}, {14, 29}}), false},
      {"unknown first key", inserted(fixture(), 1, {"XXXX Kopf"}), 11, 5, plus({{1, 11}}, plus(header(1), {{15, 0}})),
       true},
      {"header records only", erased(fixture(), 7, 8), 0, 0, header(), false},
      {"key abbi", replaced(fixture(), 2, "abbi 0"), 0, 5, plus(header(), {{14, 0}}), true},
      {"key Abbildung", replaced(fixture(), 2, "Abbildung 0"), 0, 5, plus(header(), {{14, 0}}), true},
      {"key ABB", replaced(fixture(), 2, "ABB 0"), 23, 0, {{1, 0}, {2, 11}, {3, 0}, {6, 0}, {7, 23}}, false},
      {"numbers 02, +2 and 2.0 do not select 2",
       inserted(erased(fixture(), 4, 2), 4, {"TRAN 02 a", "1 2 3 0 0 0 1", "TRAN +2 b", "1 2 3 0 0 0 1", "TRAN 2.0 c",
                                              "1 2 3 0 0 0 1"}),
       25, 0, {{1, 0}, {2, 0}, {3, 0}, {10, 0}, {11, 25}}, false, {}, 1, kUndHost, 20, 400, "2"},
      {"number 2 selects 2",
       inserted(erased(fixture(), 4, 2), 4, {"TRAN 02 a", "1 2 3 0 0 0 1", "TRAN 2 d", "0 0 0 0 0 0 1"}), 0, 5,
       {{1, 0}, {2, 0}, {3, 0}, {6, 0}, {7, 0}, {8, 0}, {16, 0}}, true, "Transformation: d", 1, kUndHost, 20, 400, "2"},
      {"unselected TRAN list over two lines", inserted(fixture(), 6, {"0.202 0.045 -2.455 6.7"}), 11, 5,
       plus({{1, 0}, {2, 0}, {3, 0}, {6, 11}, {7, 0}}, {{15, 0}}), true},
      {"order 23, 24, 25", erased(fixture(), 2, 2), 25, 0, {{1, 0}, {4, 0}, {5, 23}, {5, 24}, {5, 25}}, false, {}, 1,
       kUndHost, 20, 400, "9"},
      {"two UNDU blocks", inserted(fixture(), 10, {"ENDE", "UNDU"}), 0, 5, plus(header(), {{16, 0}}), true},
      {"UNDU ... ENDE then GITT", inserted(fixture(), 14, {"GITT", "1 2 3"}), 31, 5, plus(header(), {{14, 31}}),
       true, "Unerlaubter zweiter St\xFC" "tzpunktblock"},
      {"GITT: 31 before 23", inserted(fixture(), 14, {"ABBI x", "GITT"}), 23, 5,
       plus(header(), {{14, 12}, {15, 31}, {15, 23}}), true},
      {"ENDE first", inserted(fixture(), 1, {"ENDE"}), 0, 0, {}, false},
      {"first word in column 98", inserted(fixture(), 1, {std::string(97, ' ') + "KOMM"}), 11, 5,
       plus({{1, 11}}, plus(header(1), {{15, 0}})), true},
      {"ELLI -1 with b > a", inserted(replaced(fixture(), 3, "ELLI -1 verkehrt"), 4, {"6377397.155 6378137.0"}), 24, 0,
       {{1, 0}, {2, 0}, {3, 0}, {4, 15}, {7, 0}, {8, 24}}, false, "Ellipsoid: verkehrt"},
      {"ELLI -1 with b = 0", inserted(replaced(fixture(), 3, "ELLI -1 flach"), 4, {"6377397.155, 0"}), 24, 0,
       {{1, 0}, {2, 0}, {3, 0}, {4, 15}, {7, 0}, {8, 24}}, false},
      {"scale factor 0", replaced(fixture(), 5, "598.1 73.7 418.2 0.202 0.045 -2.455 0"), 25, 0,
       {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 16}, {6, 0}, {7, 25}}, false, "Transformation: DHDN nach ETRS89", 1,
       kUndHost, 20, 400, "1"},
      {"empty UNDU block", erased(fixture(), 8, 5), 0, 0, plus(header(), {{9, 0}}), false},
      {"UNDU on the last line", erased(fixture(), 8, 7), 0, 0, header(), false},
      {"ctran with a leading blank", fixture(), 25, 0, {{1, 0}, {2, 0}, {3, 0}, {6, 0}, {7, 25}}, false, {}, 1, kUndHost,
       20, 400, " 1"},
      {"blank ctran", fixture(), 0, 5, plus(header(), {{14, 0}}), true, {}, 1, kUndHost, 20, 400, "    "},
  };
  // Each case starts with empty slots, so a model left by an earlier case cannot satisfy the query
  // at the end.
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    palvek_test::clear_slot_table();
    Loaded r;
    r.load.model = c.model_no;
    r.load.nsysu = c.nsysu;
    r.load.npmax = c.npmax;
    r.load.nwork = c.nwork;
    r.load.ctran = c.ctran;
    // The path is new and never written, so the open must fail.
    if (c.missing_file) {
      r.load.file = fixture_path("missing");
      r.load.run();
      r.messages = read_messages();
    } else {
      load_into(r, palvek_test::undulation_text(c.lines));
    }
    EXPECT_EQ(r.load.ierr, c.ierr);
    EXPECT_EQ(r.load.n, c.n);
    // npmax_out is -1 unless the load is expected to reduce NPMAX.
    EXPECT_EQ(r.load.npmax, c.npmax_out == -1 ? c.npmax : c.npmax_out);
    EXPECT_EQ(records_and_codes(r.messages), c.messages);
    if (!c.text.empty()) {
      bool found = false;
      for (const Message& m : r.messages) found = found || m.text == c.text;
      EXPECT_TRUE(found) << c.text;
    }
    // Only slot numbers the loader accepts are queried; the MODEL 0 case skips this.
    if (c.model_no >= 1 && c.model_no <= 10) {
      // The query point lies near the fixture's inner point, which carries the value 47.41; an
      // empty slot answers with ierr 20.
      const UndQuery q = undpun(c.model_no, 3510000.0, 5508000.0);
      if (c.model) {
        EXPECT_LE(q.ierr, 1);
        EXPECT_NEAR(q.u, 47.41, 1e-3);
      } else {
        EXPECT_EQ(q.ierr, 20);
      }
    }
  }
}

// A failed grid block ends the reading with its code, whatever a faulty record set before, and
// leaves the slot empty. The grid fixture behind a line without a key: the key fault is record
// 1, the "GITT" record 5, the grid lines 6..13.
TEST_F(Loader, GridBlockFailuresOverrideAnEarlierRecordFault) {
  // "XX" becomes the first record, a fault with code 11. The grid fixture then shifts by one:
  // header records 2 to 4, GITT on record 5 and nodes on records 6 to 13.
  const Lines grid = inserted(palvek_test::geographic_grid_fixture(), 1, {"XX"});
  const Codes header_codes = {{1, 11}, {2, 0}, {3, 0}, {4, 0}};
  struct Case {
    std::string name;
    Lines lines;
    int32_t nwork;
    int32_t ierr;
    int32_t record;     // of the failure message
    std::string text;
  };
  // Eight nodes with NWORK 8 fail on the last node record, because the 3 by 3 grid needs 9
  // entries. Negative NWORK is reported as 0. Removing all the node records leaves GITT last.
  const std::vector<Case> cases = {
      {"nodes beyond NWORK", grid, 8, 33, 13, "Mehr als     8 St\xFC" "tzpunkte"},
      {"negative NWORK", grid, -5, 33, 13, "Mehr als     0 St\xFC" "tzpunkte"},
      {"a grid line of two numbers", replaced(grid, 8, "47.0 9.0"), 9, 6, 8,
       "Formeller Fehler in Gitterpunktdatensatz"},
      {"GITT on the last line", erased(grid, 6, 8), 9, 32, 5, "Kein Gitter gefunden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    palvek_test::clear_slot_table();
    Loaded r;
    r.load.model = 4;
    r.load.nwork = c.nwork;
    load_into(r, palvek_test::undulation_text(c.lines));
    EXPECT_EQ(r.load.ierr, c.ierr);
    // Exactly one failure message follows the header, and the final ierr is the grid code, not the
    // earlier 11.
    EXPECT_EQ(records_and_codes(r.messages), plus(header_codes, {{c.record, c.ierr}}));
    ASSERT_EQ(r.messages.size(), 5u);
    EXPECT_EQ(r.messages[4].text, c.text);
    const HostPoint p = to_host(kUndHost, 47.25, 9.25);
    EXPECT_EQ(undpun(4, p.y, p.x).ierr, 20);
  }
}

// A failed load empties the slot that held a model; a refused slot number touches no slot.
TEST_F(Loader, FailedLoadEmptiesTheSlot) {
  Loaded first;
  first.load.model = 3;
  load_into(first, palvek_test::undulation_text(fixture()));
  ASSERT_EQ(first.load.ierr, 0);
  // Slot 3 holds a model before the two failing loads.
  ASSERT_EQ(undpun(3, 3510000.0, 5508000.0).ierr, 0);

  Loaded refused;
  refused.load.model = 11;
  load_into(refused, palvek_test::undulation_text(fixture()));
  // Slot 11 is refused with 20, and slot 3 keeps its model.
  EXPECT_EQ(refused.load.ierr, 20);
  EXPECT_EQ(undpun(3, 3510000.0, 5508000.0).ierr, 0);

  Loaded bad_system;
  bad_system.load.model = 3;
  // An undefined host system number with a valid slot empties that slot and reports the fault on
  // record 0.
  bad_system.load.nsysu = 11;
  load_into(bad_system, palvek_test::undulation_text(fixture()));
  EXPECT_EQ(bad_system.load.ierr, 21);
  EXPECT_EQ(records_and_codes(bad_system.messages), (Codes{{0, 21}}));
  EXPECT_EQ(undpun(3, 3510000.0, 5508000.0).ierr, 20);
}

// The file's name is the host's text without its trailing blanks; a name the open refuses gives
// 22 and an empty slot.
TEST_F(Loader, FileNames) {
  Loaded padded;
  padded.load.file = fixture_path("padded");
  palvek_test::write_undulation_file(padded.load.file, palvek_test::undulation_text(fixture()));
  // Four trailing blanks must be dropped before the open; the file exists only under the name
  // without them.
  padded.load.file += "    ";
  padded.load.run();
  EXPECT_EQ(padded.load.ierr, 0);
  EXPECT_EQ(padded.load.n, 5);

  struct Case {
    const char* name;
    std::string file;
  };
  // existing is the written path without its blanks. The NUL case puts it in front of the NUL, so
  // the whole text, not just the part before the NUL, must be refused.
  const std::string existing = padded.load.file.substr(0, padded.load.file.size() - 4);
  for (const Case& c : std::vector<Case>{{"empty", ""},
                                         {"blank", "   "},
                                         {"with a NUL", existing + std::string(1, '\0') + "x"},
                                         {"a directory", std::filesystem::temp_directory_path().string()}}) {
    SCOPED_TRACE(c.name);
    Loaded r;
    r.load.file = c.file;
    r.load.run();
    r.messages = read_messages();
    EXPECT_EQ(r.load.ierr, 22);
    EXPECT_EQ(records_and_codes(r.messages), (Codes{{0, 22}}));
    // Each refused name leaves the default slot empty.
    EXPECT_EQ(undpun(r.load.model, 3510000.0, 5508000.0).ierr, 20);
  }
}

// The reserved number must be a system number; it may be the host's own, whose definition the
// file then replaces (the host's duty to keep them apart).
TEST_F(Loader, ReservedSystemNumber) {
  Loaded outside;
  // nsysd 0 is refused before any record is read, so n keeps its untouched value -7.
  outside.load.nsysd = 0;
  load_into(outside, palvek_test::undulation_text(fixture()));
  EXPECT_EQ(outside.load.ierr, 21);
  EXPECT_EQ(records_and_codes(outside.messages), (Codes{{0, 21}}));
  EXPECT_EQ(outside.load.n, -7);

  Loaded same;
  // The reserved number may equal the host's own; the load still succeeds and queries return the
  // fixture's values.
  same.load.nsysd = kUndHost;
  load_into(same, palvek_test::undulation_text(fixture()));
  EXPECT_EQ(same.load.ierr, 0);
  EXPECT_EQ(same.load.n, 5);
  const UndQuery q = undpun(same.load.model, same.load.ysu[4], same.load.xsu[4]);
  EXPECT_EQ(q.ierr, 0);
  EXPECT_NEAR(q.u, 47.41, 1e-4);
}

// A load that fails before its first block start leaves the reserved system as it was.
TEST_F(Loader, ReservedSystemIsDefinedOnlyAtABlockStart) {
  Loaded r;
  // Only the header records remain, the seventh to fourteenth being erased, so the load never
  // reaches a block start.
  load_into(r, palvek_test::undulation_text(erased(fixture(), 7, 8)));
  ASSERT_EQ(r.load.ierr, 0);
  // The reserved system is still in its cleared state here; after a load that reaches UNDU,
  // ISTSYSTEM gives 0.
  EXPECT_EQ(ISTSYSTEM(&kUndFile), 1);
  Loaded s;
  load_into(s, palvek_test::undulation_text(fixture()));
  EXPECT_EQ(ISTSYSTEM(&kUndFile), 0);
}

// ---- parameter lists -----------------------------------------------------------------------

TEST_F(Loader, ParameterLists) {
  // The echo every readable list here must produce: 3, 3, 1000 and 500 scaled to 1000000. and
  // 500000., then 0 and 1.
  const std::string standard = "  3.0    3.0  1000000.   500000.        0. 1.00000";
  struct Case {
    std::string name;
    Lines list;          // the lines after "ABBI -1 Eigene"
    int32_t ierr;
    std::string echo;    // "" when the list cannot be read
  };
  // Values may be separated by blanks or single commas across lines. Only the first 100 columns
  // count: "3 3 1000 500 0" plus 86 blanks fills 100, so the "7" is ignored and the sixth value
  // comes from the next line. Zero for the third and sixth values gives the standard echo. Doubled
  // commas, a leading comma, repeat counts, slashes, words and tabs give 13.
  const std::vector<Case> cases = {
      {"blanks", {"3 3 1000 500 0 1"}, 0, standard},
      {"commas", {"3,3,1000,500,0,1"}, 0, standard},
      {"commas with blanks", {"3 , 3 ,1000, 500 ,0 , 1"}, 0, standard},
      {"over two lines", {"3 3 1000", "500 0 1"}, 0, standard},
      {"comma at a line end", {"3, 3, 1000,", "500, 0, 1"}, 0, standard},
      {"comma at a line start", {"3, 3, 1000", ", 500, 0, 1"}, 0, standard},
      {"an empty line", {"3 3 1000", "", "500 0 1"}, 0, standard},
      {"text after the last value", {"3 3 1000 500 0 1 Rest, des Satzes /"}, 0, standard},
      {"a comma after the last value", {"3 3 1000 500 0 1,"}, 0, standard},
      {"beyond column 100", {"3 3 1000 500 0" + std::string(86, ' ') + "7", "1"}, 0, standard},
      {"exponents", {"3.0E0 0.3D1 1.0e3 5d2 0 1"}, 0, standard},
      {"zone factor and scale replaced", {"3, 3, 0, 500, 0, 0"}, 0, standard},
      {"UTM-like values", {"6 -177 1000 500 -100 0.9996"}, 0,
       "  6.0 -177.0  1000000.   500000.  -100000. 0.99960"},
      {"two commas", {"3,,3,1000,500,0,1"}, 13, ""},
      {"comma, line end, comma", {"3, 3, 1000,", ", 500, 0, 1"}, 13, ""},
      {"leading comma", {",3,3,1000,500,0,1"}, 13, ""},
      {"repeat count", {"2*3 1000 500 0 1"}, 13, ""},
      {"slash", {"3 3 1000 500 0 /"}, 13, ""},
      {"a word", {"3 3 tausend 500 0 1"}, 13, ""},
      {"a tab", {"3\t3 1000 500 0 1"}, 13, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines lines = {"ABBI -1 Eigene"};
    lines.insert(lines.end(), c.list.begin(), c.list.end());
    // after is the number of the last list record, where the list echo or its fault is reported.
    const auto after = static_cast<int32_t>(lines.size());
    lines.insert(lines.end(), {"ELLI 0", "KOMM x"});
    Loaded r;
    load_into(r, palvek_test::undulation_text(lines));
    EXPECT_EQ(r.load.ierr, c.ierr);
    // Four messages in every case: projection, list, ellipsoid, and the KOMM record at after + 2.
    ASSERT_EQ(r.messages.size(), 4u);
    EXPECT_EQ(r.messages[0].text, "Abbildungssystem: Eigene");
    EXPECT_EQ(r.messages[0].record, 1);
    EXPECT_EQ(r.messages[1].record, after);  // the number reached after the list
    EXPECT_EQ(r.messages[1].code, c.ierr);
    if (c.ierr == 0) {
      EXPECT_EQ(r.messages[1].text, c.echo);
    }
    EXPECT_EQ(r.messages[3].record, after + 2);
  }
}

// A list that runs short consumes the records after it: they count and are lost.
TEST_F(Loader, ListConsumesFollowingRecords) {
  // ELLI -1 needs two values but finds one, so the list goes on into "UNDU". Fault 15 is reported
  // at record 4, and the point record 5 then lacks a key, giving 11. The test expects ierr 15
  // after that.
  const Lines lines = {"ABBI 0", "ELLI -1 Kurz", "6377397.155", "UNDU", "P1 3500000.000 5500000.000 47.100", "ENDE"};
  Loaded r;
  load_into(r, palvek_test::undulation_text(lines));
  EXPECT_EQ(r.load.ierr, 15);
  EXPECT_EQ(records_and_codes(r.messages), (Codes{{1, 0}, {2, 0}, {4, 15}, {5, 11}}));

  // The file ends inside the list.
  Loaded e;
  // When the file ends inside the list, fault 15 is reported at the last record, 3.
  load_into(e, palvek_test::undulation_text({"ABBI 0", "ELLI -1 Kurz", "6377397.155"}));
  EXPECT_EQ(e.load.ierr, 15);
  EXPECT_EQ(records_and_codes(e.messages), (Codes{{1, 0}, {2, 0}, {3, 15}}));
}

TEST_F(Loader, RecordWords) {
  struct Case {
    std::string name;
    std::string line;  // replaces line 6 ("PSEU -99") of fixture 1, or line 2 ("ABBI 0")
    std::size_t at;
    int32_t ierr;
    std::string text;  // the message at that record
  };
  // "1234567890.1234567890" is 21 characters, one past what PSEU accepts, and 4294967296 is 2 to
  // the 32nd. KOMM in place of ABBI still echoes "Kommentar:", but the missing projection record
  // gives 23.
  const std::vector<Case> cases = {
      {"PSEU 1.5", "PSEU 1.5", 6, 0, "Pseudowert: " + std::string(17, ' ') + "1.5"},
      {"PSEU of letters", "PSEU abc", 6, 18, "Formeller Fehler in Datensatz f\xFC" "r Pseudowert"},
      {"PSEU without a value", "PSEU", 6, 18, "Formeller Fehler in Datensatz f\xFC" "r Pseudowert"},
      {"PSEU of 21 characters", "PSEU 1234567890.1234567890", 6, 18, "Formeller Fehler in Datensatz f\xFC" "r Pseudowert"},
      {"PSEU beyond a double", "PSEU 1E999", 6, 18, "Formeller Fehler in Datensatz f\xFC" "r Pseudowert"},
      {"ABBI 1.0", "ABBI 1.0", 2, 23, "Kennung f\xFC" "r das Abbildungssystem nicht erlaubt"},
      {"ABBI 2", "ABBI 2", 2, 23, "Kennung f\xFC" "r das Abbildungssystem nicht erlaubt"},
      {"ABBI beyond 32 bits", "ABBI 4294967296", 2, 23, "Kennung f\xFC" "r das Abbildungssystem nicht erlaubt"},
      {"KOMM alone", "KOMM", 2, 23, "Kommentar:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded r;
    load_into(r, palvek_test::undulation_text(replaced(fixture(), c.at, c.line)));
    EXPECT_EQ(r.load.ierr, c.ierr);
    bool found = false;
    // The message has to match both the replaced record's number and the expected text.
    for (const Message& m : r.messages) found = found || (m.record == static_cast<int32_t>(c.at) && m.text == c.text);
    EXPECT_TRUE(found);
  }
}

// ---- the least-squares kernel --------------------------------------------------------------

TEST_F(Loader, SupportPointLoadEndsAnOpenAdjustment) {
  // Starts an adjustment through the least-squares kernel and adds four points without solving.
  const palvek_test::Neighbour adjustment = palvek_test::plane_neighbour();
  ASSERT_EQ(adjustment.start(), 0);
  for (int k = 0; k < 4; ++k) ASSERT_EQ(adjustment.add(k), 0);
  Loaded r;
  load_into(r, palvek_test::undulation_text(fixture()));
  ASSERT_EQ(r.load.ierr, 0);
  int32_t fg = 0;
  // A support-point load between add and solve is expected to end the open adjustment, so solve
  // fails.
  EXPECT_NE(adjustment.solve(&fg), 0);

  // Without the load in between the same adjustment solves.
  ASSERT_EQ(adjustment.start(), 0);
  for (int k = 0; k < 4; ++k) ASSERT_EQ(adjustment.add(k), 0);
  EXPECT_EQ(adjustment.solve(&fg), 0);
}

// ---- seeds of the fuzz target ----------------------------------------------------------------

// Writes the fixtures as the seed corpus of the undulation fuzz target when PALVEK_SEED_DIR
// names a folder. A seed begins with three bytes: NPMAX, NWORK / 16 + 1 and the transformation
// code (0 "0", 1 "1", 2 "2", 3 blank), then the file.
TEST(UndulationSeeds, WriteSeedCorpus) {
  // Without the variable the test is skipped, so ordinary runs write nothing.
  const char* root = std::getenv("PALVEK_SEED_DIR");
  if (root == nullptr) GTEST_SKIP() << "PALVEK_SEED_DIR not set";
  const std::string dir = std::string(root) + "/undulation";
  std::filesystem::create_directories(dir);
  auto seed = [](int npmax, int nwork16, int ctran, const std::string& file) {
    // The first three bytes carry the settings. For example, NWORK 400 is stored as 400/16 + 1 =
    // 26.
    return std::string{static_cast<char>(npmax), static_cast<char>(nwork16), static_cast<char>(ctran)} + file;
  };
  // CODE as the eighth record, followed by the scrambled point records, as in the scrambled
  // fixture.
  Lines scrambled = inserted(fixture(), 8, {"CODE 5"});
  geoid::ScrambleState state;
  for (std::string& line : scrambled)
    geoid::scramble_file_line(state, palvek::MutableText{line.data(), static_cast<std::ptrdiff_t>(line.size())});
  const std::vector<std::pair<const char*, std::string>> seeds = {
      {"support_points", seed(20, 26, 0, palvek_test::undulation_text(fixture()))},
      {"datum_step", seed(20, 26, 1, palvek_test::undulation_text(with_transformation("598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 1.000008")))},
      {"scrambled", seed(20, 26, 0, palvek_test::undulation_text(scrambled))},
      {"geographic", seed(8, 5, 0, palvek_test::undulation_text({"ABBI 9", "ELLI 0", "UNDU", "G1 49 40 30.000 9 00 00.000 47.100",
                                                              "G2 49 40 30.000 9 15 00.000 47.300", "G3 49 51 00.000 9 15 00.000 47.800",
                                                              "G4 -0 30 15 9 00 00 47500", "ENDE"}))},
      {"grid", seed(3, 2, 2, palvek_test::undulation_text(inserted(palvek_test::geographic_grid_fixture(), 4,
                                                                   {"TRAN 2 x", "1 2 3 0.1 0.2 0.3 1.000001"})))},
      {"projected_grid_crlf", seed(2, 2, 3, palvek_test::undulation_text({"ABBI -1 Eigene", "3, 3, 1000,", "500 0 1",
                                                                       "ELLI -1 x", "6377397.155 6356078.963", "PSEU -99", "GITT",
                                                                       "3501000 5500000 47", "3500000 5501000 -99",
                                                                       "3500000 5500000 46", "3501000 5501000 47"},
                                                                      "\r\n"))},
      {"faults", seed(4, 2, 1, palvek_test::undulation_text({"XX", "ABBI x", "ELLI 7", "TRAN 1 y", "1,,2", "PSEU q", "UNDU",
                                                          "CODE 0", "P 1 2", "ENDE", "GITT", "1 1 1"}))},
  };
  for (const auto& [name, content] : seeds) {
    // Binary mode keeps the CRLF seed's line ends and the setting bytes exactly as built.
    std::ofstream f(dir + "/" + name, std::ios::binary | std::ios::trunc);
    f << content;
  }
}

}  // namespace
