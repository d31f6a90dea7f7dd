// docs/cassini-soldner.md against the library: the built-in systems with their origins and
// windows, the points, the Soldner text notation, and the code tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "docs/projection_pages.h"
#include "palvek.h"
#include "support/cassini.h"
#include "support/conformal_calls.h"
#include "page_numbers.h"
#include "support/doc_pages.h"
#include "support/degrees.h"

namespace {

namespace d = palvek_test::docs;
using palvek_test::call_pair;
using palvek_test::kUntouched;
using palvek_test::PairResult;

constexpr int32_t kNr = 10;      // the system the tests define
constexpr int32_t kScratch = 9;  // a second one, for comparisons
using palvek_test::kRho;

const d::Page& page() { return d::shared_page("cassini-soldner.md"); }

// Cassini-Soldner system NR uses ellipsoid record NR + 19.
int32_t record_of(int32_t nr) { return nr + 19; }

int32_t iprk(const d::Page::Row& r) { return d::integer(r["IPRK"]); }

// A built-in system, with every argument that it does not read passed as a null pointer.
int32_t define_builtin(int32_t nr, int32_t code) {
  int32_t ierr = -1;
  DEFSYSPRK(&nr, &code, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, &ierr);
  return ierr;
}

PairResult to_soldner(int32_t nr, double phi, double lam) { return call_pair(GEGPRK, nr, phi, lam); }
PairResult to_geographic(int32_t nr, double y, double x) { return call_pair(PRKGEG, nr, y, x); }

d::Page::Row system_row(int32_t code) {
  for (const d::Page::Row& r : page().rows("cassini-systems")) {
    if (iprk(r) == code) return r;
  }
  throw std::runtime_error("no system " + std::to_string(code));
}

// "−100000 .. 100000", or "none".
struct Bounds {
  bool none;
  double low, high;
};
Bounds bounds(const std::string& cell) {
  if (cell == "none") return {true, 0, 0};
  const size_t dots = cell.find("..");
  return {false, d::number(cell.substr(0, dots)), d::number(cell.substr(dots + 2))};
}

// The origin of a row in decimal degrees from its sexagesimal cells, east of Greenwich.
struct Origin {
  double phi, lam;
};
Origin origin_from_sexagesimal(const d::Page::Row& r) {
  return {d::sexagesimal(r["origin latitude"]), d::sexagesimal(r["origin longitude east of Ferro"]) - (17 + 40 / 60.0)};
}

TEST(DocsCassiniSystems, EveryCodeIsListedOnce) {
  std::set<int32_t> listed, expected{88};
  for (const d::Page::Row& r : page().rows("cassini-systems")) EXPECT_TRUE(listed.insert(iprk(r)).second);
  for (int32_t c = 15; c <= 40; ++c) expected.insert(c);
  EXPECT_EQ(listed, expected);
  for (int32_t beyond : {14, 41, 87, 89}) EXPECT_EQ(define_builtin(kNr, beyond), 3) << beyond;
  // The system of Berlin has the origin of code 18.
  EXPECT_EQ(system_row(88)["latitude"], system_row(18)["latitude"]);
  EXPECT_EQ(system_row(88)["longitude"], system_row(18)["longitude"]);
}

TEST(DocsCassiniSystems, OriginIsTheFalseOriginAndBack) {
  for (const d::Page::Row& r : page().rows("cassini-systems")) {
    SCOPED_TRACE(r["IPRK"]);
    const Origin o = origin_from_sexagesimal(r);
    EXPECT_TRUE(d::agrees(o.phi, r["latitude"])) << o.phi;
    EXPECT_TRUE(d::agrees(o.lam, r["longitude"])) << o.lam;
    ASSERT_EQ(define_builtin(kNr, iprk(r)), 0);
    EXPECT_EQ(ISTSYSPRK(&kNr), 0);
    const double fe = d::number(r["false easting"]), fn = d::number(r["false northing"]);
    const PairResult s = to_soldner(kNr, d::number(r["latitude"]), d::number(r["longitude"]));
    EXPECT_EQ(s.ierr, 0);
    EXPECT_NEAR(s.x, fe, 1e-4);
    EXPECT_NEAR(s.y, fn, 1e-4);
    const PairResult back = to_geographic(kNr, fe, fn);
    EXPECT_EQ(back.ierr, 0);
    EXPECT_TRUE(d::agrees(back.x, r["latitude"])) << back.x;
    EXPECT_TRUE(d::agrees(back.y, r["longitude"])) << back.y;
  }
}

TEST(DocsCassiniSystems, EllipsoidIsTheNamedOne) {
  for (const d::Page::Row& r : page().rows("cassini-systems")) {
    SCOPED_TRACE(r["IPRK"]);
    ASSERT_EQ(define_builtin(kNr, iprk(r)), 0);
    palvek_test::CassiniUser same_code;
    same_code.iell = d::named_ellipsoid(r["ellipsoid"]).code;
    ASSERT_EQ(palvek_test::defsysprk(kScratch, -1, same_code), 0);
    d::expect_named_ellipsoid(record_of(kNr), r["ellipsoid"], record_of(kScratch));
  }
}

// On each bound PRKGEG converts; a centimetre beyond it refuses with nothing written, and
// GEGPRK returns a point beyond it with 8. Without a window, points 300 km out convert.
TEST(DocsCassiniSystems, Window) {
  for (const d::Page::Row& r : page().rows("cassini-systems")) {
    SCOPED_TRACE(r["IPRK"]);
    ASSERT_EQ(define_builtin(kNr, iprk(r)), 0);
    const double fe = d::number(r["false easting"]), fn = d::number(r["false northing"]);
    const Bounds y = bounds(r["y window"]), x = bounds(r["x window"]);
    ASSERT_EQ(y.none, x.none);
    if (y.none) {
      for (const auto& [dy, dx] : {std::pair{300000.0, 0.0}, std::pair{-300000.0, 300000.0}}) {
        const PairResult g = to_geographic(kNr, fe + dy, fn + dx);
        EXPECT_EQ(g.ierr, 0);
        EXPECT_EQ(to_soldner(kNr, g.x, g.y).ierr, 0);
      }
      continue;
    }
    struct Case {
      const char* name;
      double y, x, step_y, step_x;  // a bound, and the direction out of the window
    };
    const std::vector<Case> cases = {
        {"lowest y", y.low, fn, -1, 0},
        {"highest y", y.high, fn, 1, 0},
        {"lowest x", fe, x.low, 0, -1},
        {"highest x", fe, x.high, 0, 1},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(to_geographic(kNr, c.y, c.x).ierr, 0);
      const PairResult beyond = to_geographic(kNr, c.y + 0.01 * c.step_y, c.x + 0.01 * c.step_x);
      EXPECT_EQ(beyond.ierr, 8);
      EXPECT_EQ(beyond.x, kUntouched);
      EXPECT_EQ(beyond.y, kUntouched);
      const PairResult inside = to_geographic(kNr, c.y - 0.01 * c.step_y, c.x - 0.01 * c.step_x);
      ASSERT_EQ(inside.ierr, 0);
      EXPECT_EQ(to_soldner(kNr, inside.x, inside.y).ierr, 0);
      const PairResult out = to_soldner(kNr, inside.x + 1e-4 * c.step_x, inside.y + 1e-4 * c.step_y);
      EXPECT_EQ(out.ierr, 8);
      EXPECT_NE(out.x, kUntouched);
      EXPECT_NE(out.y, kUntouched);
    }
  }
}

// The two directions agree to 0.1 mm within +-100 km of each origin.
TEST(DocsCassiniSystems, RoundTripsWithin100Km) {
  for (const d::Page::Row& r : page().rows("cassini-systems")) {
    SCOPED_TRACE(r["IPRK"]);
    ASSERT_EQ(define_builtin(kNr, iprk(r)), 0);
    const double fe = d::number(r["false easting"]), fn = d::number(r["false northing"]);
    for (double dy = -100000; dy <= 100000; dy += 25000) {
      for (double dx = -100000; dx <= 100000; dx += 25000) {
        const PairResult g = to_geographic(kNr, fe + dy, fn + dx);
        ASSERT_EQ(g.ierr, 0);
        const PairResult s = to_soldner(kNr, g.x, g.y);
        EXPECT_LT(std::hypot(s.x - (fe + dy), s.y - (fn + dx)), 1e-4) << dy << " " << dx;
      }
    }
  }
}

// Lengths in the x direction are stretched by about y^2 / (2 R^2); in the y direction kept.
TEST(DocsCassiniSystems, StretchInTheXDirection) {
  const d::Page::Row r = system_row(18);
  ASSERT_EQ(define_builtin(kNr, 18), 0);
  int32_t nell = record_of(kNr);
  double phi0 = d::number(r["latitude"]) / kRho, eta2, m, n, R;
  ELLRAD(&nell, &phi0, &eta2, &m, &n, &R);
  for (double y : {50000.0, 100000.0}) {
    SCOPED_TRACE(y);
    // Ground distances by the inverse geodetic problem on the same ellipsoid. Along a grid line
    // y = const the grid distance is longer than the ground distance; along a grid line x =
    // const (a geodesic at right angles to the origin meridian) the two are the same.
    double s12, az12, az21;
    int32_t ierr, tm = 10, bessel = 1, gauss_krueger = 1;
    DEFSYSTEM(&tm, &bessel, &gauss_krueger, &ierr);
    ASSERT_EQ(ierr, 0);
    const PairResult a = to_geographic(kNr, y, -1000), b = to_geographic(kNr, y, 1000);
    GEOHA2(&tm, &a.x, &a.y, &b.x, &b.y, &az12, &az21, &s12, &ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(2000 / s12 - 1, y * y / (2 * R * R), 2e-6);
    const PairResult c = to_geographic(kNr, y - 2000, 0), e = to_geographic(kNr, y, 0);
    ASSERT_EQ(c.ierr + e.ierr, 0);
    GEOHA2(&tm, &c.x, &c.y, &e.x, &e.y, &az12, &az21, &s12, &ierr);
    EXPECT_NEAR(2000 / s12 - 1, 0, 1e-7);
  }
}

TEST(DocsCassiniPoints, BothWays) {
  for (const d::Page::Row& r : page().rows("cassini-points")) {
    const double phi = d::number(r["latitude"]), lam = d::number(r["longitude"]);
    SCOPED_TRACE(r["IPRK"] + " " + r["latitude"] + " " + r["longitude"]);
    ASSERT_EQ(define_builtin(kNr, iprk(r)), 0);
    const PairResult s = to_soldner(kNr, phi, lam);
    ASSERT_EQ(s.ierr, 0);
    EXPECT_TRUE(d::agrees(s.x, r["y"])) << s.x;
    EXPECT_TRUE(d::agrees(s.y, r["x"])) << s.y;
    const PairResult back = to_geographic(kNr, s.x, s.y);
    EXPECT_NEAR(back.x, phi, 1e-9);
    EXPECT_NEAR(back.y, lam, 1e-9);
  }
}

// The page's fragment: the system of Berlin given by its parameters is system 88.
TEST(DocsCassiniPoints, BerlinGivenByItsParameters) {
  const d::Page::Row r = system_row(88);
  const Origin o = origin_from_sexagesimal(r);
  palvek_test::CassiniUser berlin;
  berlin.iell = d::named_ellipsoid(r["ellipsoid"]).code;
  berlin.phi0 = o.phi;
  berlin.lam0 = o.lam;
  berlin.fe = d::number(r["false easting"]);
  berlin.fn = d::number(r["false northing"]);
  ASSERT_EQ(define_builtin(kNr, 88), 0);
  ASSERT_EQ(palvek_test::defsysprk(kScratch, -1, berlin), 0);
  for (const auto& [phi, lam] : {std::pair{52.5163, 13.3777}, std::pair{52.3, 13.1}}) {
    const PairResult a = to_soldner(kNr, phi, lam), b = to_soldner(kScratch, phi, lam);
    EXPECT_NEAR(a.x, b.x, 1e-6);
    EXPECT_NEAR(a.y, b.y, 1e-6);
  }
}

TEST(DocsCassiniCodes, DefinitionAndConversionCodes) {
  ASSERT_EQ(define_builtin(kNr, 18), 0);  // a definition that the refused ones leave as it is
  auto snapshot = [] {
    return palvek_test::FamilySnapshot(palvek::registry::kCassiniRecords, palvek::cassini::detail::PRK);
  };
  palvek_test::CassiniUser bad_ellipsoid;
  bad_ellipsoid.iell = 7;
  d::expect_code_table(
      page(), "cassini-defsysprk-codes",
      {d::refused("NR 0", "NR outside", snapshot, [] { return define_builtin(0, 18); }),
       d::refused("NR 11 and IPRK 14", "NR outside", snapshot, [] { return define_builtin(11, 14); }),
       d::refused("IPRK 41", "IPRK neither", snapshot, [] { return define_builtin(kNr, 41); }),
       d::refused("IPRK 0 and IELL 7", "IPRK neither", snapshot,
                  [&] { return palvek_test::defsysprk(kNr, 0, bad_ellipsoid); }),
       d::refused("IELL 7", "IELL neither", snapshot, [&] { return palvek_test::defsysprk(kNr, -1, bad_ellipsoid); })});
  EXPECT_EQ(define_builtin(11, 14), 1);                         // NR is tested first
  EXPECT_EQ(palvek_test::defsysprk(kNr, 0, bad_ellipsoid), 3);  // the projection code before the ellipsoid

  palvek_test::clear_cassini_system(kScratch);
  EXPECT_EQ(ISTSYSPRK(&kScratch), 1);
  for (int32_t outside : {0, 11}) EXPECT_EQ(ISTSYSPRK(&outside), 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  d::expect_code_table(
      page(), "cassini-gegprk-codes",
      {d::provoke("not defined", "not defined", GEGPRK, kScratch, 52, 13),
       d::provoke("NR 11", "not defined", GEGPRK, 11, 52, 13), d::provoke("inside", "", GEGPRK, kNr, 52.4, 13.6),
       d::provoke("outside the window", "outside the system's window", GEGPRK, kNr, 52.4, 15.2)});
  // "Beyond the window `GEGPRK` still gives the point, with IERR 8".
  const d::Provoked beyond = d::provoke("beyond the window", "", GEGPRK, kNr, 52.4, 15.2);
  EXPECT_EQ(beyond.ierr, d::integer_after(page(), "Beyond the window `GEGPRK` still gives the point, with IERR "));
  EXPECT_TRUE(beyond.wrote);
  std::vector<d::Provoked> inverse = {
      d::provoke("not defined", "not defined", PRKGEG, kScratch, 0, 0),
      d::provoke("NR 0", "not defined", PRKGEG, 0, 0, 0),
      d::provoke("inside", "", PRKGEG, kNr, 100000, -100000),
      d::provoke("outside the window", "outside the system's window", PRKGEG, kNr, 100000.01, 0),
      d::provoke("X not a number", "cannot be found", PRKGEG, kNr, 0, nan),
  };
  ASSERT_EQ(define_builtin(kNr, 88), 0);  // no window
  // "a Y that is not a finite number gives results that are not numbers, with IERR 0".
  const d::Provoked not_finite = d::provoke("Y not a number, no window", "", PRKGEG, kNr, nan, 0);
  EXPECT_EQ(not_finite.ierr, d::integer_after(page(), "gives results that are not numbers, with IERR "));
  EXPECT_TRUE(not_finite.wrote);
  for (const d::Provoked& c : {
           d::provoke("X not a number, no window", "cannot be found", PRKGEG, kNr, 40000, nan),
           d::provoke("X infinite, no window", "cannot be found", PRKGEG, kNr, 40000,
                      std::numeric_limits<double>::infinity()),
           d::provoke("X 1e9, no window", "cannot be found", PRKGEG, kNr, 40000, 1e9),
           d::provoke("beyond 100 km, no window", "", PRKGEG, kNr, 150000, 0),
       }) {
    inverse.push_back(c);
  }
  d::expect_code_table(page(), "cassini-prkgeg-codes", inverse);
  // The same codes as the prose states them.
  EXPECT_EQ(inverse[0].ierr, d::integer_after(page(), "The conversions below answer IERR "));
  EXPECT_EQ(inverse[3].ierr, d::integer_after(page(), "the coordinates it is given (IERR "));
}

// ---- Soldner coordinate texts ----

// A text of the host's: LENGTH characters, preset to a mark so that a test sees what was
// written.
struct HostText {
  std::string chars;
  explicit HostText(size_t length, char fill = '#') : chars(length, fill) {}
  HostText(const std::string& content, size_t length) : chars(content) { chars.resize(length, ' '); }
  // The text without its trailing blanks.
  std::string written() const { return chars.substr(0, chars.find_last_not_of(' ') + 1); }
};

struct TextCall {
  int32_t ierr;
  double y, x;
};

TextCall write_texts(HostText& cy, HostText& cx, double y, double x, int32_t ndec) {
  int32_t mode = 0;
  TextCall r{-1, y, x};
  PRKDEK(&mode, cy.chars.data(), static_cast<palvek_len>(cy.chars.size()), cx.chars.data(),
         static_cast<palvek_len>(cx.chars.size()), &r.y, &r.x, &ndec, &r.ierr);
  return r;
}

TextCall read_texts(HostText& cy, HostText& cx) {
  int32_t mode = 1;
  TextCall r{-1, kUntouched, kUntouched};
  PRKDEK(&mode, cy.chars.data(), static_cast<palvek_len>(cy.chars.size()), cx.chars.data(),
         static_cast<palvek_len>(cx.chars.size()), &r.y, &r.x, nullptr, &r.ierr);
  return r;
}

// A text cell: `text` with the backticks taken off.
std::string unquoted(const std::string& cell) { return cell.substr(1, cell.size() - 2); }

TEST(DocsCassiniTexts, Written) {
  for (const d::Page::Row& r : page().rows("soldner-written")) {
    SCOPED_TRACE(r["value"] + " with " + r["NDEC"] + " decimals");
    const double v = d::number(r["value"]);
    const int32_t ndec = d::integer(r["NDEC"]);
    const size_t width = static_cast<size_t>(d::number(r["W"]));
    // Written into a long text, into one of exactly W characters, and as x.
    for (size_t length : {size_t{20}, width}) {
      HostText cy(length), cx(20);
      ASSERT_EQ(write_texts(cy, cx, v, 1, ndec).ierr, 0);
      EXPECT_EQ(cy.written(), unquoted(r["text"]));
      HostText cy2(20), cx2(length);
      ASSERT_EQ(write_texts(cy2, cx2, 1, v, ndec).ierr, 0);
      EXPECT_EQ(cx2.written(), unquoted(r["text"]));
    }
    // One character short: refused, neither text touched.
    HostText short_y(width - 1), cx(20);
    EXPECT_EQ(write_texts(short_y, cx, v, 1, ndec).ierr, 2);
    EXPECT_EQ(short_y.chars, std::string(width - 1, '#'));
    EXPECT_EQ(cx.chars, std::string(20, '#'));
    // Read back.
    HostText back_y(unquoted(r["text"]), 20), back_x("5", 20);
    const TextCall got = read_texts(back_y, back_x);
    if (d::given(r["read back"])) {
      EXPECT_EQ(got.ierr, 0);
      EXPECT_TRUE(d::agrees(got.y, r["read back"])) << got.y;
    } else {
      EXPECT_EQ(got.ierr, 1);
      EXPECT_EQ(got.y, kUntouched);
    }
  }
}

TEST(DocsCassiniTexts, Read) {
  for (const d::Page::Row& r : page().rows("soldner-read")) {
    SCOPED_TRACE(r["text"]);
    HostText cy(unquoted(r["text"]), 30), cx("-7.5", 30);
    const HostText before = cy;
    const TextCall got = read_texts(cy, cx);
    EXPECT_EQ(got.ierr, d::number(r["IERR"]));
    EXPECT_EQ(cy.chars, before.chars);  // reading changes no text
    if (d::given(r["value"])) {
      EXPECT_TRUE(d::agrees(got.y, r["value"])) << got.y;
      EXPECT_EQ(got.x, -7.5);
      // The same text as x.
      HostText cy2("1", 30), cx2(unquoted(r["text"]), 30);
      const TextCall as_x = read_texts(cy2, cx2);
      EXPECT_EQ(as_x.ierr, 0);
      EXPECT_TRUE(d::agrees(as_x.x, r["value"])) << as_x.x;
    } else {
      EXPECT_EQ(got.y, kUntouched);
      EXPECT_EQ(got.x, kUntouched);
    }
  }
}

// Only the first 80 characters of a text count.
TEST(DocsCassiniTexts, EightyCharacters) {
  HostText cy(std::string(79, ' ') + "7", 100), cx(std::string(80, ' ') + "7", 100);
  const TextCall got = read_texts(cy, cx);
  EXPECT_EQ(got.ierr, 0);
  EXPECT_EQ(got.y, 7);
  EXPECT_EQ(got.x, 0);
}

TEST(DocsCassiniTexts, Codes) {
  auto writing = [](const char* name, const char* row, size_t y_length, size_t x_length, double y, double x,
                    int32_t ndec) {
    HostText cy(y_length), cx(x_length);
    const TextCall r = write_texts(cy, cx, y, x, ndec);
    if (r.ierr == 0) return d::Provoked{name, "", 0, true};
    // A failing call leaves the text of x as it was, and writes at most the text of y.
    EXPECT_EQ(cx.chars, std::string(x_length, '#')) << name;
    return d::Provoked{name, row, r.ierr, cy.chars != std::string(y_length, '#')};
  };
  auto reading = [](const char* name, const char* row, const std::string& y_text, const std::string& x_text) {
    HostText cy(y_text, 20), cx(x_text, 20);
    const TextCall r = read_texts(cy, cx);
    if (r.ierr == 0) return d::Provoked{name, "", 0, true};
    // A failing call leaves X as it was, and writes at most Y.
    EXPECT_EQ(r.x, kUntouched) << name;
    return d::Provoked{name, row, r.ierr, r.y != kUntouched};
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // "X98765.433" needs 10 characters.
  std::vector<d::Provoked> calls = {
      writing("text of y too short", "writing: the text of y", 9, 20, -1234.567, 1, 3),
      writing("NDEC 10", "writing: the text of y", 20, 20, 1, 1, 10),
      writing("NDEC -1", "writing: the text of y", 20, 20, 1, 1, -1),
      writing("field wider than 99", "writing: the text of y", 200, 200, 1e100, 1, 3),
      writing("Y not a number", "writing: the text of y", 20, 20, nan, 1, 3),
      writing("text of x too short", "writing: the same for x", 20, 9, 1, -1234.567, 3),
      reading("no number in the text of y", "reading: the text of y", "abc", "1"),
      reading("no number in the text of x", "reading: the text of x", "1", "abc"),
  };
  d::expect_code_table(page(), "cassini-prkdek-codes", calls);
  // Beside them, success writes both.
  HostText cy(12), cx(12);
  EXPECT_EQ(write_texts(cy, cx, 1, 2, 0).ierr, 0);
  EXPECT_EQ(cx.written(), "2.");
}

}  // namespace
