// The page docs/ellipsoids-and-systems.md held to the library: its tables of ellipsoid records,
// built-in ellipsoids, accepted codes, ellipsoid quantities, zone systems and definition codes
// are read from the page and checked through the exported routines, the ellipsoid quantities
// also against closed forms and a numerically integrated meridian arc.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "palvek.h"
#include "code_rows.h"
#include "page_numbers.h"
#include "support/doc_pages.h"
#include "support/registry.h"
#include "support/undulation_files.h"
#include "support/degrees.h"

namespace {

namespace d = palvek_test::docs;

const d::Page& page() { return d::shared_page("ellipsoids-and-systems.md"); }

constexpr double kDegree = palvek_test::kRho;  // degrees per radian, as the library divides
constexpr double kHalfPi = 1.5707963267948966;

// "yes" or "no".
bool yes(const std::string& cell) {
  if (cell == "yes") return true;
  if (cell == "no") return false;
  throw std::runtime_error("neither yes nor no: " + cell);
}

// A window "LOW .. HIGH".
struct Range {
  double lo, hi;
};
Range range(const std::string& cell) {
  const size_t dots = cell.find("..");
  if (dots == std::string::npos) throw std::runtime_error("not a range: " + cell);
  return {d::number(cell.substr(0, dots)), d::number(cell.substr(dots + 2))};
}

// The codes a row of an acceptance table stands for: its own, or for "any other" a few codes
// that no routine of the page accepts.
std::vector<int32_t> row_codes(const std::string& cell, const std::vector<int32_t>& others) {
  if (cell == "any other") return others;
  return {d::integer(cell)};
}

// ---- calls as a host makes them ----------------------------------------------------------

// The caller's projection values of DEFSYSENH.
struct Projection {
  double l0 = 9, phi0 = 0, zb = 3, kz = 1000000, fe = 500000, fn = 0, mx = 1, my = 1;
  double rmin = 0, rmax = 120000000, hmin = -10000000, hmax = 10000000;
};

int32_t defsysenh(int32_t nr, int32_t iell, int32_t iabb, double a, double b, const Projection& p) {
  int32_t ierr = -7;
  DEFSYSENH(&nr, &iell, &iabb, &a, &b, &p.l0, &p.phi0, &p.zb, &p.kz, &p.fe, &p.fn, &p.mx, &p.my, &p.rmin, &p.rmax,
            &p.hmin, &p.hmax, &ierr);
  return ierr;
}

int32_t defsystem(int32_t nr, int32_t iell, int32_t iabb) {
  int32_t ierr = -7;
  DEFSYSTEM(&nr, &iell, &iabb, &ierr);
  return ierr;
}

int32_t defell(int32_t nr, int32_t iell, double a, double b) {
  int32_t ierr = -7;
  DEFELL(&nr, &iell, &a, &b, &ierr);
  return ierr;
}

int32_t defabb(int32_t nr, int32_t iabb, double zb, double l0, double kz, double fe, double fn, double m0) {
  int32_t ierr = -7;
  DEFABB(&nr, &iabb, &zb, &l0, &kz, &fe, &fn, &m0, &ierr);
  return ierr;
}

// A system of each family defined on ellipsoid code IELL (A, B for -1) with the family's own
// parameters (projection code -1); returns IERR.
int32_t define_in_family(const std::string& routine, int32_t nr, int32_t iell, double a, double b) {
  int32_t ierr = -7;
  const int32_t user = -1;
  const double fe = 0, fn = 0, zero = 0;
  if (routine == "DEFSYSTEM") return defsystem(nr, iell, 1);
  if (routine == "DEFSYSENH") return defsysenh(nr, iell, 1, a, b, Projection{});
  if (routine == "DEFELL") return defell(nr, iell, a, b);
  if (routine == "DEFSYSLAC") {
    const int32_t npar = 1;
    const double parallels[2] = {0, 0}, l0 = 10, phi0 = 50, k0 = 1;
    DEFSYSLAC(&nr, &user, &iell, &a, &b, &npar, parallels, &l0, &phi0, &fe, &fn, &k0, &zero, &zero, &zero, &zero,
              &ierr);
  } else if (routine == "DEFSYSNLS") {
    const double phi0 = 52, l0 = 5, k0 = 1;
    DEFSYSNLS(&nr, &user, &iell, &a, &b, &phi0, &l0, &fe, &fn, &k0, &zero, &zero, &zero, &zero, &ierr);
  } else if (routine == "DEFSYSPRK") {
    const double phi0 = 52, lam0 = 13;
    DEFSYSPRK(&nr, &user, &iell, &a, &b, &phi0, &lam0, &fe, &fn, &zero, &zero, &zero, &zero, &ierr);
  } else {
    throw std::runtime_error("no definition routine " + routine);
  }
  return ierr;
}

int32_t is_defined(const std::string& routine, int32_t nr) {
  if (routine == "ISTSYSTEM") return ISTSYSTEM(&nr);
  if (routine == "ISTSYSLAC") return ISTSYSLAC(&nr);
  if (routine == "ISTSYSNLS") return ISTSYSNLS(&nr);
  if (routine == "ISTSYSPRK") return ISTSYSPRK(&nr);
  throw std::runtime_error("no is-defined test " + routine);
}

struct Radii {
  double eta2 = 7, M = 7, N = 7, R = 7;
  bool operator==(const Radii&) const = default;
};
Radii ellrad(int32_t nell, double phi) {
  Radii r;
  ELLRAD(&nell, &phi, &r.eta2, &r.M, &r.N, &r.R);
  return r;
}

double merbog(int32_t nell, double phi) {
  double g = 7;
  MERBOG(&nell, &phi, &g);
  return g;
}

struct Axes {
  double a = 7, b = 7;
  int32_t ierr = -7;
  bool operator==(const Axes&) const = default;
};
Axes gibellpar(int32_t nr) {
  Axes x;
  GIBELLPAR(&nr, &x.a, &x.b, &x.ierr);
  return x;
}

struct Grid {
  int32_t zone = -7;
  double rw = 7, hw = 7;
  int32_t ierr = -7;
  bool operator==(const Grid&) const = default;
};
Grid geggko(int32_t nr, double phi, double lam, int32_t mode, int32_t zone = 0) {
  Grid g;
  g.zone = zone;
  GEGGKO(&nr, &phi, &lam, &g.zone, &g.rw, &g.hw, &mode, &g.ierr);
  return g;
}

// The window test of a system alone: GKOMER in its mode 0 only decodes the source zone, after
// testing the given point against the window.
int32_t window_code(int32_t nr, double rw, double hw) {
  int32_t zone = 0, mode = 0, ierr = -7;
  double rw2 = 0, hw2 = 0;
  GKOMER(&nr, &rw, &hw, &zone, &rw2, &hw2, &mode, &ierr);
  return ierr;
}

double point_scale(int32_t nr, double rw, double hw) {
  double gamma = 7, scale = 7;
  int32_t ierr = -7;
  GKOMEM(&nr, &rw, &hw, &gamma, &scale, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(gamma, 0.0, 1e-12);
  return scale;
}

// Both bounds of both axes of a system's window: a value on a bound lies inside, one metre
// beyond it outside (IERR 8).
void expect_window(int32_t nr, Range east, Range north) {
  const double e_mid = (east.lo + east.hi) / 2, n_mid = (north.lo + north.hi) / 2;
  for (double rw : {east.lo, east.hi}) EXPECT_NE(window_code(nr, rw, n_mid), 8) << "easting " << rw;
  for (double hw : {north.lo, north.hi}) EXPECT_NE(window_code(nr, e_mid, hw), 8) << "northing " << hw;
  EXPECT_EQ(window_code(nr, east.lo - 1, n_mid), 8);
  EXPECT_EQ(window_code(nr, east.hi + 1, n_mid), 8);
  EXPECT_EQ(window_code(nr, e_mid, north.lo - 1), 8);
  EXPECT_EQ(window_code(nr, e_mid, north.hi + 1), 8);
}

// ---- the page's tables -------------------------------------------------------------------

const d::Page::Row& ellipsoid_row(int32_t iell) {
  static const std::vector<d::Page::Row> rows = page().rows("ellipsoids");
  for (const auto& r : rows) {
    if (r["IELL"] != "−1" && d::integer(r["IELL"]) == iell) return r;
  }
  throw std::runtime_error("no ellipsoid " + std::to_string(iell));
}

// The record index of system NR of the family whose definition routine is ROUTINE, from the
// table of ellipsoid records ("NR − 1", "NR + 9", ...).
int32_t record_index(const std::string& routine, int32_t nr) {
  for (const auto& r : page().rows("records")) {
    if (r["definition"].find("`" + routine + "`") == std::string::npos) continue;
    const std::string cell = r["record index of system NR"];
    if (cell.rfind("NR", 0) != 0) throw std::runtime_error("not NR + k: " + cell);
    // "NR − 1", "NR + 9": the sign and the number, with the blank between them dropped.
    const std::vector<std::string> w = d::words(cell.substr(2));
    if (w.size() != 2 || (w[0] != "+" && w[0] != "−")) throw std::runtime_error("not NR + k: " + cell);
    return nr + (w[0] == "+" ? 1 : -1) * d::integer(w[1]);
  }
  throw std::runtime_error("no family defined by " + routine);
}

// Meridian arc from the equator to phi (radians) by Simpson's rule over the meridian radius
// a (1 - e^2) / (1 - e^2 sin^2 phi)^(3/2), in long double: independent of the library's series.
double integrated_arc(double a, double b, double phi) {
  const long double A = a, e2 = 1.0L - static_cast<long double>(b) * b / (A * A);
  auto M = [&](long double p) {
    const long double s = std::sin(p);
    const long double w = 1.0L - e2 * s * s;
    return A * (1.0L - e2) / (w * std::sqrt(w));
  };
  const int n = 2000;
  const long double h = phi / n;
  long double sum = M(0) + M(phi);
  for (int i = 1; i < n; ++i) sum += (i % 2 ? 4.0L : 2.0L) * M(i * h);
  return static_cast<double>(sum * h / 3.0L);
}

// The systems these tests define. Systems 1..3 are the only ones DEFELL and DEFABB take.
constexpr int32_t kSystem = 9;
constexpr int32_t kOther = 8;
constexpr int32_t kHalves = 2;

// ---- ellipsoids ---------------------------------------------------------------------------

TEST(DocsEllipsoids, BuiltInAxesThroughGibellpar) {
  for (const auto& row : page().rows("ellipsoids")) {
    SCOPED_TRACE(row["ellipsoid"]);
    if (row["IELL"] == "−1") {
      ASSERT_EQ(defsysenh(kSystem, -1, 1, 6400000, 6380000, Projection{}), 0);
      EXPECT_EQ(gibellpar(kSystem), (Axes{6400000, 6380000, 0}));
      continue;
    }
    ASSERT_EQ(defsystem(kSystem, d::integer(row["IELL"]), 1), 0);
    const Axes x = gibellpar(kSystem);
    ASSERT_EQ(x.ierr, 0);
    EXPECT_TRUE(d::agrees(x.a, row["a (m)"])) << x.a;
    EXPECT_TRUE(d::agrees(x.b, row["b (m)"])) << x.b;
    // b is a times the stated factor in double precision, or stored as stated.
    const std::string how = row["b is"];
    if (how == "stored") {
      EXPECT_EQ(x.b, d::number(row["b (m)"]));
    } else {
      ASSERT_EQ(how.rfind("a × ", 0), 0u) << how;
      EXPECT_EQ(x.b, d::number(row["a (m)"]) * d::number(how.substr(std::string("a × ").size())));
    }
    EXPECT_TRUE(d::agrees(x.a / (x.a - x.b), row["1/f"])) << x.a / (x.a - x.b);
  }
}

TEST(DocsEllipsoids, EachFamilyHasItsOwnRecords) {
  const std::vector<d::Page::Row> rows = page().rows("records");
  // The four definition routines that take the caller's axes, one per family.
  const std::map<std::string, std::string> definer = {{"ISTSYSTEM", "DEFSYSENH"},
                                                      {"ISTSYSLAC", "DEFSYSLAC"},
                                                      {"ISTSYSPRK", "DEFSYSPRK"},
                                                      {"ISTSYSNLS", "DEFSYSNLS"}};
  ASSERT_EQ(rows.size(), definer.size());
  for (int32_t nr : {1, 10}) {
    // The same system number in every family, each on an ellipsoid of its own.
    for (size_t k = 0; k < rows.size(); ++k) {
      const std::string test = rows[k]["is-defined test"].substr(1, rows[k]["is-defined test"].size() - 2);
      ASSERT_EQ(define_in_family(definer.at(test), nr, -1, 6400000 + 1000.0 * k, 6380000 + 1000.0 * k), 0) << test;
    }
    for (size_t k = 0; k < rows.size(); ++k) {
      SCOPED_TRACE(rows[k]["family"] + ", system " + std::to_string(nr));
      const std::string test = rows[k]["is-defined test"].substr(1, rows[k]["is-defined test"].size() - 2);
      EXPECT_EQ(is_defined(test, nr), 0);
      const int32_t index = record_index(definer.at(test), nr);
      const Range records = range(rows[k]["records"]);
      EXPECT_EQ(index, (nr == 1 ? records.lo : records.hi));
      EXPECT_EQ(records.hi - records.lo, 9);
      const double a = 6400000 + 1000.0 * k, b = 6380000 + 1000.0 * k;
      EXPECT_NEAR(ellrad(index, 0).N, a, 1e-6);  // N = a on the equator
      EXPECT_NEAR(ellrad(index, kHalfPi).N, a * a / b, 1e-6);
    }
  }
  // The geocentric conversions of system NR work on the transverse Mercator record.
  const int32_t nr = 10;
  const double phi = 0, lam = 0, h = 0;
  double x = 7, y = 7, z = 7;
  int32_t ierr = -7;
  GEGGEZ(&nr, &phi, &lam, &h, &x, &y, &z, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(x, 6400000);
}

// The first cells of a table's rows, in order.
std::vector<std::string> first_cells(const std::string& table) {
  std::vector<std::string> out;
  for (const auto& row : page().table(table)) out.push_back(row.at(0));
  out.erase(out.begin());  // the header
  return out;
}

TEST(DocsEllipsoids, CodesEachDefinitionAccepts) {
  const std::vector<d::Page::Row> rows = page().rows("ellipsoid-codes");
  // One row for every code of the table of built-in ellipsoids, and one for all others.
  std::vector<std::string> codes = first_cells("ellipsoids");
  codes.push_back("any other");
  EXPECT_EQ(first_cells("ellipsoid-codes"), codes);
  const std::vector<int32_t> others = {0, 7, -2, -99, 99};
  const double A = 6400000, B = 6380000;
  for (const std::string routine : {"DEFSYSTEM", "DEFSYSENH", "DEFELL", "DEFSYSLAC", "DEFSYSNLS", "DEFSYSPRK"}) {
    const int32_t nr = routine == "DEFELL" ? kHalves : kOther;
    const int32_t index = record_index(routine, nr);
    // The caller's axes are taken by DEFSYSENH in this family.
    const std::string marker = routine == "DEFSYSTEM" || routine == "DEFELL" ? "DEFSYSENH" : routine;
    for (const auto& row : rows) {
      for (int32_t iell : row_codes(row["IELL"], others)) {
        SCOPED_TRACE(routine + " IELL " + std::to_string(iell));
        // A marker ellipsoid first, which only an accepted definition replaces.
        ASSERT_EQ(define_in_family(marker, nr, -1, 6390000, 6370000), 0);
        const Radii before = ellrad(index, 0.7);
        const int32_t ierr = define_in_family(routine, nr, iell, A, B);
        if (!yes(row[routine])) {
          EXPECT_EQ(ierr, d::integer_after(page(), "Which codes each definition routine accepts (yes: defines, no: `IERR` "));
          EXPECT_EQ(ellrad(index, 0.7), before);
          continue;
        }
        EXPECT_EQ(ierr, 0);
        // The record's axes: N = a on the equator, N = a^2/b at the pole.
        const double a = ellrad(index, 0).N, b = a * a / ellrad(index, kHalfPi).N;
        if (iell == -1) {
          EXPECT_NEAR(a, A, 1e-6);
          EXPECT_NEAR(b, B, 1e-6);
        } else {
          EXPECT_TRUE(d::agrees(a, ellipsoid_row(iell)["a (m)"])) << a;
          EXPECT_TRUE(d::agrees(b, ellipsoid_row(iell)["b (m)"])) << b;
        }
      }
    }
  }
}

TEST(DocsEllipsoids, UndulationFileNumbers) {
  // The host's system, and the number reserved for the file's system, first on an ellipsoid
  // that no "ELLI" number gives.
  ASSERT_EQ(defsystem(kSystem, 1, 1), 0);
  const int32_t reserved = 10;
  palvek_test::UndulationLoad load;
  load.model = 10;
  load.lun = 77;
  load.nsysu = kSystem;
  load.nsysd = reserved;
  load.file = palvek_test::undulation_path("docs_ellipsoids.txt");
  auto load_with = [&](const std::string& elli_lines) {
    EXPECT_EQ(defsystem(reserved, 6, 2), 0);
    palvek_test::write_undulation_file(load.file, "ABBI 0\n" + elli_lines + "UNDU\nENDE\n");
    load.run();
    return gibellpar(reserved);
  };
  std::set<int32_t> numbers;
  for (const auto& row : page().rows("ellipsoids")) {
    const std::string cell = row["\"ELLI\" in undulation files"];
    SCOPED_TRACE(row["ellipsoid"]);
    if (cell == "—") continue;
    if (row["IELL"] == "−1") {
      ASSERT_EQ(cell.rfind("−1", 0), 0u);
      numbers.insert(-1);
      EXPECT_EQ(load_with("ELLI -1 Versuch\n6400000 6380000\n"), (Axes{6400000, 6380000, 0}));
      continue;
    }
    numbers.insert(d::integer(cell));
    const Axes x = load_with("ELLI " + std::to_string(d::integer(cell)) + "\n");
    EXPECT_EQ(x.ierr, 0);
    EXPECT_TRUE(d::agrees(x.a, row["a (m)"])) << x.a;
    EXPECT_TRUE(d::agrees(x.b, row["b (m)"])) << x.b;
  }
  // Every other number is refused, and the reserved system keeps what it had.
  for (int32_t k = -3; k <= 8; ++k) {
    if (numbers.count(k)) continue;
    SCOPED_TRACE("ELLI " + std::to_string(k));
    const Axes x = load_with("ELLI " + std::to_string(k) + "\n");
    EXPECT_NE(load.ierr, 0);
    EXPECT_TRUE(d::agrees(x.a, ellipsoid_row(6)["a (m)"]));
  }
}

TEST(DocsEllipsoids, QuantitiesOfEachEllipsoid) {
  const double phi50 = 50 / kDegree;
  for (const auto& row : page().rows("quantities")) {
    const int32_t iell = d::integer(row["IELL"]);
    SCOPED_TRACE("IELL " + std::to_string(iell));
    ASSERT_EQ(defsystem(kSystem, iell, 1), 0);
    const int32_t index = kSystem - 1;
    const Axes x = gibellpar(kSystem);
    EXPECT_TRUE(d::agrees(merbog(index, kHalfPi), row["G(90°) (m)"])) << merbog(index, kHalfPi);
    EXPECT_TRUE(d::agrees(merbog(index, phi50), row["G(50°) (m)"])) << merbog(index, phi50);
    const Radii pole = ellrad(index, kHalfPi), r50 = ellrad(index, phi50);
    for (double v : {pole.M, pole.N, pole.R}) EXPECT_TRUE(d::agrees(v, row["c (m)"])) << v;
    EXPECT_TRUE(d::agrees(r50.M, row["M(50°) (m)"])) << r50.M;
    EXPECT_TRUE(d::agrees(r50.N, row["N(50°) (m)"])) << r50.N;
    EXPECT_TRUE(d::agrees(r50.R, row["R(50°) (m)"])) << r50.R;
    double r = 7;
    int32_t nr = kSystem, ierr = -7;
    const double fifty = 50;
    GEGRAD(&nr, &fifty, &r, &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(d::agrees(r, row["R(50°) (m)"])) << r;

    // The stated values against closed forms in the axes and an integrated arc.
    const double a = x.a, b = x.b, e2 = 1 - (b / a) * (b / a);
    const double w = 1 - e2 * std::sin(phi50) * std::sin(phi50);
    const double M = a * (1 - e2) / (w * std::sqrt(w)), N = a / std::sqrt(w);
    EXPECT_TRUE(d::agrees(a * a / b, row["c (m)"]));
    EXPECT_TRUE(d::agrees(M, row["M(50°) (m)"])) << M;
    EXPECT_TRUE(d::agrees(N, row["N(50°) (m)"])) << N;
    EXPECT_TRUE(d::agrees(std::sqrt(M * N), row["R(50°) (m)"]));
    EXPECT_TRUE(d::agrees(integrated_arc(a, b, kHalfPi), row["G(90°) (m)"]));
    EXPECT_TRUE(d::agrees(integrated_arc(a, b, phi50), row["G(50°) (m)"]));
    // The series meets the integral to about 0.001 mm everywhere; south is negative.
    for (int deg = -90; deg <= 90; deg += 10) {
      EXPECT_NEAR(merbog(index, deg / kDegree), integrated_arc(a, b, deg / kDegree), 2e-6) << deg;
    }
    // Equator: N = a and M = b^2/a.
    EXPECT_NEAR(ellrad(index, 0).N, a, 1e-6);
    EXPECT_NEAR(ellrad(index, 0).M, b * b / a, 1e-6);
  }
}

TEST(DocsEllipsoids, ReadersOutsideTheirRange) {
  // Lambert system 1 fills record 10, which MERBOG still does not read.
  ASSERT_EQ(define_in_family("DEFSYSLAC", 1, 4, 0, 0), 0);
  ASSERT_EQ(defsystem(10, 4, 1), 0);
  EXPECT_GT(merbog(9, 1.0), 0);
  for (int32_t nell : {-1, 10, 39, 40}) EXPECT_EQ(merbog(nell, 1.0), 0.0) << nell;
  ASSERT_EQ(define_in_family("DEFSYSNLS", 10, 4, 0, 0), 0);  // fills record 39, the last ELLRAD reads
  EXPECT_GT(ellrad(39, 1.0).N, 0);
  for (int32_t nell : {-1, 40, 1000}) EXPECT_EQ(ellrad(nell, 1.0), (Radii{0, 0, 0, 0})) << nell;

  // System numbers outside 1..10: IERR 1 and nothing else written.
  for (int32_t nr : {0, 11, -1}) {
    EXPECT_EQ(gibellpar(nr), (Axes{7, 7, 1})) << nr;
    double r = 7;
    int32_t ierr = -7;
    const double phi = 50;
    GEGRAD(&nr, &phi, &r, &ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(r, 7);
  }
  for (const std::string routine : {"GIBELLPAR", "GEGRAD"}) {
    const auto rows = page().rows(routine + "-errors");
    ASSERT_EQ(rows.size(), 1u) << routine;
    EXPECT_EQ(d::integer(rows[0]["IERR"]), 1) << routine;
    EXPECT_EQ(rows[0]["what is written"], "nothing") << routine;
  }

  // A system without an ellipsoid: zeros with IERR 0, and zero radii on its empty record.
  palvek_test::clear_tm_system(7);
  EXPECT_EQ(gibellpar(7), (Axes{0, 0, 0}));
  EXPECT_EQ(gibellpar(7).ierr, d::integer_after(page(), "system without an ellipsoid gives A = B = 0 with `IERR` "));
  int32_t nr = 7, ierr = -7;
  double r = 7;
  const double phi = 50;
  GEGRAD(&nr, &phi, &r, &ierr);
  EXPECT_EQ(ierr, d::integer_after(page(), "an empty record gives R = 0 with `IERR` "));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(ellrad(6, 1.0), (Radii{0, 0, 0, 0}));
}

// ---- transverse Mercator systems -----------------------------------------------------------

TEST(DocsSystems, ZoneSystemRows) {
  for (const auto& row : page().rows("zone-systems")) {
    const int32_t iabb = d::integer(row["IABB"]);
    SCOPED_TRACE(row["projection"]);
    ASSERT_EQ(defsystem(kSystem, 1, iabb), 0);
    const double width = d::number(row["zone width (°)"]), l1 = d::number(row["central meridian of zone 1 (°)"]);
    const double factor = d::number(row["zone factor (m)"]), fe = d::number(row["false easting (m)"]);
    const double fn = d::number(row["false northing (m)"]), scale = d::number(row["scale"]);
    const Range east = range(row["easting window (m)"]), north = range(row["northing window (m)"]);
    // On the equator on a central meridian: zone x factor + false easting, false northing.
    const int32_t last = static_cast<int32_t>(std::floor((east.hi - fe) / factor));
    for (int32_t zone : {1, 2, last}) {
      SCOPED_TRACE("zone " + std::to_string(zone));
      const double cm = l1 + (zone - 1) * width;
      const Grid g = geggko(kSystem, 0, cm, 3, zone);
      EXPECT_EQ(g.ierr, 0);
      EXPECT_NEAR(g.rw, zone * factor + fe, 1e-6);
      EXPECT_NEAR(g.hw, fn, 1e-6);
      EXPECT_NEAR(point_scale(kSystem, g.rw, g.hw), scale, 1e-12);
    }
    // The zone width: the zone of a longitude changes halfway between central meridians.
    const double cm2 = l1 + width;
    EXPECT_EQ(geggko(kSystem, 0, cm2 - 0.49 * width, 2).zone, 2);
    EXPECT_EQ(geggko(kSystem, 0, cm2 + 0.49 * width, 2).zone, 2);
    EXPECT_EQ(geggko(kSystem, 0, cm2 + 0.51 * width, 2).zone, 3);
    expect_window(kSystem, east, north);
  }
}

TEST(DocsSystems, ZoneOfALongitude) {
  std::map<int32_t, double> false_northing;
  for (const auto& row : page().rows("zone-systems")) false_northing[d::integer(row["IABB"])] = d::number(row["false northing (m)"]);
  for (const auto& row : page().rows("zone-of-longitude")) {
    SCOPED_TRACE("IABB " + row["IABB"] + " at " + row["longitude (°)"]);
    ASSERT_EQ(defsystem(kSystem, 1, d::integer(row["IABB"])), 0);
    const Grid g = geggko(kSystem, d::number(row["latitude (°)"]), d::number(row["longitude (°)"]), 2);
    EXPECT_EQ(g.zone, d::integer(row["zone"]));
    EXPECT_TRUE(d::agrees(g.rw, row["RW (m)"])) << g.rw;
    EXPECT_NEAR(g.hw, false_northing.at(d::integer(row["IABB"])), 1e-6);
    EXPECT_EQ(g.ierr, d::integer(row["IERR"]));
  }
}

TEST(DocsSystems, ProjectionFromUndulationFileNumbers) {
  ASSERT_EQ(defsystem(kSystem, 1, 1), 0);
  palvek_test::UndulationLoad load;
  load.model = 10;
  load.lun = 77;
  load.nsysu = kSystem;
  load.nsysd = 10;
  load.file = palvek_test::undulation_path("docs_projections.txt");
  for (const auto& row : page().rows("zone-systems")) {
    const std::string cell = row["\"ABBI\" in undulation files"];
    if (cell == "—") continue;
    SCOPED_TRACE(row["projection"]);
    ASSERT_EQ(defsystem(10, 6, 3), 0);  // before the load: another ellipsoid and projection
    palvek_test::write_undulation_file(load.file, "ABBI " + std::to_string(d::integer(cell)) + "\nELLI 0\nUNDU\nENDE\n");
    load.run();
    // The file's system is the built-in row on Bessel's ellipsoid.
    ASSERT_EQ(defsystem(kOther, 1, d::integer(row["IABB"])), 0);
    for (double lam : {-170.0, 9.0, 13.4, 100.0}) {
      EXPECT_EQ(geggko(10, 50, lam, 2), geggko(kOther, 50, lam, 2)) << lam;
    }
  }
}

// What a definition left in system NR, seen through the conversions: without a zone width
// (NaN) one central meridian L1 and no zone in front of the easting; otherwise zones of WIDTH
// from L1 on, and zone 2's central meridian at 2 x FACTOR + FE on the equator.
void expect_projection(int32_t nr, double width, double factor, double l1, double fe, double fn) {
  if (std::isnan(width)) {
    for (double lam : {l1 - 170, l1 + 170}) EXPECT_EQ(geggko(nr, 0, lam, 2).zone, 0) << lam;
    const Grid g = geggko(nr, 0, l1, 2);
    EXPECT_NEAR(g.rw, fe, 1e-6);
    EXPECT_NEAR(g.hw, fn, 1e-6);
    return;
  }
  const double cm2 = l1 + width;
  EXPECT_EQ(geggko(nr, 0, cm2 + 0.49 * width, 2).zone, 2);
  EXPECT_EQ(geggko(nr, 0, cm2 + 0.51 * width, 2).zone, 3);
  const Grid g = geggko(nr, 0, cm2, 3, 2);
  EXPECT_NEAR(g.rw, 2 * factor + fe, 1e-6);
  EXPECT_NEAR(g.hw, fn, 1e-6);
}

TEST(DocsSystems, WhatEachCodeOfDefsysenhStores) {
  std::map<int32_t, d::Page::Row> builtin;
  for (const auto& row : page().rows("zone-systems")) builtin.emplace(d::integer(row["IABB"]), row);
  Projection u;
  u.l0 = 7, u.zb = 4, u.kz = 2000000, u.fe = 300000, u.fn = 1000, u.mx = 0.9999, u.my = 0.9999;
  u.rmin = 0, u.rmax = 90000000, u.hmin = -9000000, u.hmax = 9000000;
  // The two states a definition may meet: never defined, or Gauss-Krueger (zone width 3, zone
  // factor 1 000 000).
  struct Before {
    const char* name;
    bool defined;
    double width, factor;
  };
  const std::vector<Before> befores = {{"never defined", false, 0, 0}, {"Gauss-Krueger", true, 3, 1000000}};
  for (const auto& row : page().rows("defsysenh-codes")) {
    std::vector<int32_t> codes;
    if (row["IABB"].find("..") != std::string::npos) {
      for (int32_t c = static_cast<int32_t>(range(row["IABB"]).lo); c <= range(row["IABB"]).hi; ++c) codes.push_back(c);
    } else {
      codes.push_back(d::integer(row["IABB"]));
    }
    for (int32_t iabb : codes) {
      for (const Before& before : befores) {
        SCOPED_TRACE("IABB " + std::to_string(iabb) + " on a system " + before.name);
        palvek_test::clear_tm_system(kSystem);
        if (before.defined) {
          ASSERT_EQ(defsystem(kSystem, 5, 1), 0);
        }
        ASSERT_EQ(defsysenh(kSystem, 1, iabb, 0, 0, u), 0);
        EXPECT_EQ(gibellpar(kSystem).a, 6377397.155);  // the ellipsoid is set in every case
        const std::string ist = row["ISTSYSTEM after"];
        const int32_t expected = ist == "as before" ? (before.defined ? 0 : 1) : d::integer(ist);
        const int32_t nr = kSystem;
        EXPECT_EQ(ISTSYSTEM(&nr), expected);
        if (expected != 0) continue;
        // A value of the row: the caller's, a number, the built-in row's, or the one before.
        auto value = [&](const std::string& column, const std::string& builtin_column, double user, double kept) {
          const std::string cell = row[column];
          if (cell == "kept") return kept;
          if (cell == "from the row") return d::number(builtin.at(iabb)[builtin_column]);
          if (cell == "ZB" || cell == "KZ") return user;
          if (cell == "—") return std::nan("");  // one central meridian, no zones
          return d::number(cell);
        };
        const double width = value("zone width", "zone width (°)", u.zb, before.width);
        const double factor = value("zone factor", "zone factor (m)", u.kz, before.factor);
        if (iabb > 0) {
          const auto& b = builtin.at(iabb);
          expect_projection(kSystem, width, factor, d::number(b["central meridian of zone 1 (°)"]),
                            d::number(b["false easting (m)"]), d::number(b["false northing (m)"]));
          continue;
        }
        expect_projection(kSystem, width, factor, u.l0, u.fe, u.fn);
        EXPECT_EQ(std::isnan(width), std::isnan(factor));
        EXPECT_NEAR(point_scale(kSystem, (std::isnan(width) ? 0 : 2 * factor) + u.fe, u.fn), u.mx, 1e-12);
        expect_window(kSystem, {u.rmin, u.rmax}, {u.hmin, u.hmax});
      }
    }
  }
}

TEST(DocsSystems, WindowAxisTestedBeyondItsSpan) {
  const auto rows = page().rows("window-axis");
  ASSERT_EQ(rows.size(), 1u);
  const double span = d::number(rows[0]["an axis is tested when highest − lowest exceeds (m)"]);
  const double lo = 5000;
  // Windows of zeros, of exactly the span, and of just more than it.
  for (double hi : {lo - lo, lo + span, lo + span + 0.001}) {
    const double low = hi == 0 ? 0 : lo;
    const bool tested = hi - low > span;
    SCOPED_TRACE(std::to_string(low) + " .. " + std::to_string(hi));
    // The same values on the easting axis (the northing's off), then on the northing axis.
    for (bool easting : {true, false}) {
      Projection p;
      p.rmin = easting ? low : 0, p.rmax = easting ? hi : 0;
      p.hmin = easting ? 0 : low, p.hmax = easting ? 0 : hi;
      ASSERT_EQ(defsysenh(kSystem, 1, -1, 0, 0, p), 0);
      for (double beyond : {low - 1, hi + 1}) {
        const int32_t ierr = easting ? window_code(kSystem, beyond, 0) : window_code(kSystem, 3500000, beyond);
        EXPECT_EQ(ierr == 8, tested) << (easting ? "easting " : "northing ") << beyond;
      }
      const int32_t inside = easting ? window_code(kSystem, low, 0) : window_code(kSystem, 3500000, low);
      EXPECT_NE(inside, 8);
    }
  }
}

TEST(DocsSystems, OriginLatitudeArcIsNotScaled) {
  // The meridian arc of 50 degrees on Bessel's ellipsoid, as the page states it.
  double g50 = 0;
  for (const auto& row : page().rows("quantities")) {
    if (d::integer(row["IELL"]) == 1) g50 = d::number(row["G(50°) (m)"]);
  }
  ASSERT_GT(g50, 0);
  for (double mx : {1.0, 0.9996, 0.5}) {
    SCOPED_TRACE(mx);
    Projection p;
    p.l0 = 9, p.phi0 = 50, p.fn = 1000, p.mx = mx, p.my = mx;
    ASSERT_EQ(defsysenh(kSystem, 1, -1, 0, 0, p), 0);
    const Grid g = geggko(kSystem, 50, 9, 3, 1);
    EXPECT_EQ(g.ierr, 0);
    EXPECT_NEAR(g.hw, p.fn - (1 - mx) * g50, 1e-3);
  }
}

TEST(DocsSystems, DefellKeepsTheOriginArcOfTheFormerEllipsoid) {
  Projection p;
  p.l0 = 9, p.phi0 = 50, p.fn = 0;
  ASSERT_EQ(defsysenh(kHalves, 1, -1, 0, 0, p), 0);
  const double fifty = 50 / kDegree, bessel = merbog(kHalves - 1, fifty);
  EXPECT_NEAR(geggko(kHalves, 50, 9, 3, 1).hw, 0, 1e-6);
  ASSERT_EQ(defell(kHalves, 4, 0, 0), 0);
  // The origin now lies where the GRS 80 arc exceeds the Bessel arc that the projection kept.
  EXPECT_NEAR(geggko(kHalves, 50, 9, 3, 1).hw, merbog(kHalves - 1, fifty) - bessel, 1e-6);
}

TEST(DocsSystems, ProjectionCodesEachRoutineAccepts) {
  const std::vector<int32_t> others = {0, 5, -3, -98, -100, 99};
  // One row for every built-in zone system, every code of the caller's values, and all others.
  std::vector<std::string> codes = first_cells("zone-systems");
  for (const std::string& c : first_cells("defsysenh-codes")) {
    if (c.find("..") == std::string::npos) codes.push_back(c);
  }
  codes.push_back("any other");
  EXPECT_EQ(first_cells("projection-codes"), codes);
  const Projection u;
  for (const auto& row : page().rows("projection-codes")) {
    for (int32_t iabb : row_codes(row["IABB"], others)) {
      for (const std::string routine : {"DEFSYSTEM", "DEFSYSENH", "DEFABB"}) {
        SCOPED_TRACE(routine + " IABB " + std::to_string(iabb));
        const int32_t nr = routine == "DEFABB" ? kHalves : kOther;
        ASSERT_EQ(defsystem(nr, 5, 3), 0);  // Krassowsky, 6 degree zones from 3 E
        const Grid before = geggko(nr, 50, 10, 2);
        int32_t ierr;
        if (routine == "DEFSYSTEM") {
          ierr = defsystem(nr, 5, iabb);
        } else if (routine == "DEFSYSENH") {
          ierr = defsysenh(nr, 5, iabb, 0, 0, u);
        } else {
          ierr = defabb(nr, iabb, u.zb, u.l0, u.kz, u.fe, u.fn, 0.9999);
        }
        if (yes(row[routine])) {
          EXPECT_EQ(ierr, 0);
        } else {
          EXPECT_EQ(ierr, d::integer_after(page(), "Which projection codes each routine accepts (yes: defines, no: `IERR` "));
          EXPECT_EQ(geggko(nr, 50, 10, 2), before);
        }
      }
    }
  }
}

TEST(DocsSystems, DefabbUserProjection) {
  const int32_t nr = 3;
  ASSERT_EQ(defell(nr, 1, 0, 0), 0);
  ASSERT_EQ(defabb(nr, -1, 6, 9, 1000000, 500000, 200, 0.9999), 0);
  expect_projection(nr, 6, 1000000, 9, 500000, 200);
  EXPECT_NEAR(point_scale(nr, 2500000, 200), 0.9999, 1e-12);
  const auto rows = page().rows("defabb-window");
  ASSERT_EQ(rows.size(), 1u);
  expect_window(nr, range(rows[0]["easting window (m)"]), range(rows[0]["northing window (m)"]));
}

TEST(DocsSystems, IstsystemAfterEachDefinition) {
  const Projection u;
  const int32_t tm = kSystem;
  auto ist = [](int32_t nr) { return ISTSYSTEM(&nr); };
  // Each state of the table, reached through the exported routines; -1 where the cases of a
  // row disagree.
  const std::map<std::string, std::function<int32_t()>> states = {
      {"nothing since the library was loaded",
       [&] {
         palvek_test::clear_tm_system(tm);
         return ist(tm);
       }},
      {"`DEFSYSTEM`",
       [&] {
         palvek_test::clear_tm_system(tm);
         defsystem(tm, 1, 1);
         return ist(tm);
       }},
      {"`DEFSYSENH` with IABB 1..4, −1 or −2",
       [&] {
         std::set<int32_t> answers;
         for (int32_t iabb : {1, 2, 3, 4, -1, -2}) {
           palvek_test::clear_tm_system(tm);
           defsysenh(tm, 1, iabb, 0, 0, u);
           answers.insert(ist(tm));
         }
         return answers.size() == 1 ? *answers.begin() : -1;
       }},
      {"only `DEFSYSENH` with IABB −99",
       [&] {
         palvek_test::clear_tm_system(tm);
         defsysenh(tm, 1, -99, 0, 0, u);
         return ist(tm);
       }},
      {"only `DEFELL`",
       [&] {
         palvek_test::clear_tm_system(kHalves);
         defell(kHalves, 1, 0, 0);
         return ist(kHalves);
       }},
      {"only `DEFABB`",
       [&] {
         palvek_test::clear_tm_system(kHalves);
         defabb(kHalves, 1, 0, 0, 0, 0, 0, 0);
         return ist(kHalves);
       }},
      {"`DEFELL` and `DEFABB`, in either order",
       [&] {
         palvek_test::clear_tm_system(kHalves);
         defell(kHalves, 1, 0, 0);
         defabb(kHalves, 2, 0, 0, 0, 0, 0, 0);
         const int32_t first = ist(kHalves);
         palvek_test::clear_tm_system(kHalves);
         defabb(kHalves, 2, 0, 0, 0, 0, 0, 0);
         defell(kHalves, 1, 0, 0);
         return first == ist(kHalves) ? first : -1;
       }},
      {"a refused definition of an undefined system",
       [&] {
         palvek_test::clear_tm_system(tm);
         defsystem(tm, 7, 1);
         defsysenh(tm, 1, 5, 0, 0, u);
         return ist(tm);
       }},
      {"NR outside 1..10",
       [&] {
         for (int32_t nr = 1; nr <= 10; ++nr) defsystem(nr, 1, 1);
         return ist(0) == 1 && ist(11) == 1 && ist(-1) == 1 ? 1 : -1;
       }},
  };
  const auto rows = page().rows("istsystem");
  EXPECT_EQ(rows.size(), states.size());
  for (const auto& row : rows) {
    const std::string state = row["system NR after"];
    SCOPED_TRACE(state);
    ASSERT_TRUE(states.count(state)) << "no case for this row";
    EXPECT_EQ(states.at(state)(), d::integer(row["ISTSYSTEM"]));
  }
}

// Everything a host can see of the transverse Mercator systems 1..10.
struct Registry {
  std::vector<Axes> axes;
  std::vector<int32_t> defined;
  std::vector<Grid> points;
  bool operator==(const Registry&) const = default;
};
Registry registry_as_seen() {
  Registry r;
  for (int32_t nr = 1; nr <= 10; ++nr) {
    r.axes.push_back(gibellpar(nr));
    r.defined.push_back(ISTSYSTEM(&nr));
    r.points.push_back(geggko(nr, 50, 10, 2));
  }
  return r;
}

TEST(DocsSystems, RefusedDefinitionsChangeNothing) {
  const Projection u;
  // Each refusal with the argument whose row's condition it meets ("NR", "IELL", "IABB").
  struct Case {
    std::string routine;
    std::function<int32_t()> call;
    int32_t ierr;
    const char* cause;
  };
  const std::vector<Case> cases = {
      {"DEFSYSTEM", [] { return defsystem(0, 1, 1); }, 1, "NR outside"},
      {"DEFSYSTEM", [] { return defsystem(11, 1, 1); }, 1, "NR outside"},
      {"DEFSYSTEM", [] { return defsystem(0, 9, 9); }, 1, "NR outside"},
      {"DEFSYSTEM", [] { return defsystem(4, 7, 1); }, 2, "IELL "},
      {"DEFSYSTEM", [] { return defsystem(4, -1, 1); }, 2, "IELL "},
      {"DEFSYSTEM", [] { return defsystem(4, 9, 9); }, 2, "IELL "},
      {"DEFSYSTEM", [] { return defsystem(4, 1, 5); }, 3, "IABB "},
      {"DEFSYSTEM", [] { return defsystem(4, 1, -1); }, 3, "IABB "},
      {"DEFSYSENH", [&] { return defsysenh(11, 1, 1, 0, 0, u); }, 1, "NR outside"},
      {"DEFSYSENH", [&] { return defsysenh(4, 0, 1, 0, 0, u); }, 2, "IELL "},
      {"DEFSYSENH", [&] { return defsysenh(4, -2, -7, 0, 0, u); }, 2, "IELL "},
      {"DEFSYSENH", [&] { return defsysenh(4, 1, -3, 0, 0, u); }, 3, "IABB "},
      {"DEFSYSENH", [&] { return defsysenh(4, -1, 0, 6400000, 6380000, u); }, 3, "IABB "},
      {"DEFELL", [] { return defell(4, 1, 0, 0); }, 1, "NR outside"},
      {"DEFELL", [] { return defell(0, 1, 0, 0); }, 1, "NR outside"},
      {"DEFELL", [] { return defell(2, 6, 0, 0); }, 2, "IELL "},
      {"DEFELL", [] { return defell(2, 0, 0, 0); }, 2, "IELL "},
      {"DEFABB", [] { return defabb(4, 1, 0, 0, 0, 0, 0, 0); }, 1, "NR outside"},
      {"DEFABB", [] { return defabb(2, 3, 0, 0, 0, 0, 0, 0); }, 3, "IABB "},
      {"DEFABB", [] { return defabb(2, -2, 3, 9, 1000000, 500000, 0, 1); }, 3, "IABB "},
  };
  for (int32_t nr = 1; nr <= 10; ++nr) ASSERT_EQ(defsystem(nr, 1 + nr % 6, 1 + nr % 4), 0);
  const Registry before = registry_as_seen();
  // Each refusal finds its row in the routine's table by the argument it got wrong: the row
  // lists the code, and says that nothing is written; every row is reached.
  std::map<std::string, std::unique_ptr<d::CodeRows>> tables;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine + " refused with " + std::to_string(c.ierr));
    auto& t = tables[c.routine];
    if (!t) t = std::make_unique<d::CodeRows>(page(), c.routine + "-errors");
    const int32_t ierr = c.call();
    EXPECT_EQ(ierr, c.ierr);
    // "a refused call returns `IERR` 1 (system number), 2 (ellipsoid code) or 3 (projection code)"
    const std::string cause = c.cause;
    EXPECT_EQ(ierr, d::integer_after(page(), cause == "NR outside" ? "a refused call returns `IERR` "
                                             : cause == "IELL "    ? "(system number), "
                                                                   : "(ellipsoid code) or "));
    t->says(t->provoked(c.cause, ierr), "what is written", "nothing");
    EXPECT_EQ(registry_as_seen(), before);
  }
  for (const auto& [routine, t] : tables) t->expect_complete();
}

TEST(DocsSystems, UndulationLoadReplacesTheReservedSystem) {
  palvek_test::UndulationLoad load;
  load.model = 10;
  load.lun = 77;
  load.file = palvek_test::undulation_path("docs_reserved.txt");
  palvek_test::write_undulation_file(load.file, "ABBI 0\nELLI 0\nUNDU\nENDE\n");
  ASSERT_EQ(defsystem(kOther, 1, 1), 0);  // what the file's system is: Gauss-Krueger on Bessel
  // A reserved number of its own, and the host's own system passed as the reserved one.
  for (int32_t nsysd : {10, kSystem}) {
    SCOPED_TRACE("NSYSD " + std::to_string(nsysd));
    ASSERT_EQ(defsystem(kSystem, 4, 2), 0);  // the host's UTM on GRS 80
    ASSERT_EQ(defsystem(10, 4, 2), 0);
    load.nsysu = kSystem;
    load.nsysd = nsysd;
    load.run();
    EXPECT_EQ(gibellpar(nsysd), gibellpar(kOther));
    EXPECT_EQ(geggko(nsysd, 52, 13, 2), geggko(kOther, 52, 13, 2));
  }
}

}  // namespace

namespace {

// The tables that list the built-in ellipsoids list every one of them: each code DEFSYSTEM
// accepts has its row in the table of ellipsoids and in the table of quantities, and no row
// names a code it refuses.
TEST(DocsEllipsoids, TablesListEveryBuiltInEllipsoid) {
  std::set<int32_t> accepted;
  for (int32_t iell = -5; iell <= 40; ++iell) {
    if (iell != -1 && defsystem(kSystem, iell, 1) == 0) accepted.insert(iell);
  }
  ASSERT_FALSE(accepted.empty());
  for (const char* table : {"ellipsoids", "quantities"}) {
    SCOPED_TRACE(table);
    std::set<int32_t> listed;
    for (const auto& row : page().rows(table)) {
      if (row["IELL"] == "−1") continue;
      EXPECT_TRUE(listed.insert(d::integer(row["IELL"])).second) << "listed twice";
    }
    EXPECT_EQ(listed, accepted);
  }
}

}  // namespace
