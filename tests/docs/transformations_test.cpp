// docs/transformations.md held to the library: the code table of both transformation families
// (against the named codes in the sources, and each code provoked where the page says it comes
// from), the table of states, what an interrupted adjustment does, the model types and
// settings, the sign of the plane rotations, the rotation convention of the 3D family, the
// spherical frame of TR3HOR and the start-value examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "palvek.h"
#include "code_rows.h"
#include "support/doc_pages.h"
#include "support/transform.h"
#include "transform/transform2d.h"
#include "transform/transform3d.h"

namespace {

namespace d = palvek_test::docs;
using palvek_test::kUnwritten;
using palvek_test::kUnwrittenInt;
using palvek_test::Setting;

// A quarter turn in radians. value_of turns the page's "π/2" into it, and the local-frame test
// divides it by 90 to get one degree in radians.
constexpr double kHalfPi = 1.5707963267948966;

// Every test reads its tables and prose from this one parsed page, so a change to the page reaches
// all tests below at once.
const d::Page& page() { return d::shared_page("transformations.md"); }

// The words of a cell separated by commas, or the three of "(x, y, z)", as numbers; "π/2"
// stands for a quarter turn.
double value_of(const std::string& word) {
  // The word is trimmed before the comparison, so " π/2 " is still read as a quarter turn. Any
  // other word goes to d::number as it stands.
  const std::string w = d::trim(word);
  if (w == "π/2") return kHalfPi;
  return d::number(w);
}
// A leading '(' drops the first and the last character, so "(1, 2, 3)" becomes "1, 2, 3" and then
// the words "1", "2" and "3". A cell without a comma gives one word, and an empty cell gives one
// empty word.
std::vector<std::string> words(std::string cell) {
  if (!cell.empty() && cell.front() == '(') cell = cell.substr(1, cell.size() - 2);
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = cell.find(',', start);
    // When no comma is left, comma is npos and comma - start is huge, so substr takes the rest of
    // the cell. The last word is therefore pushed before the loop ends.
    out.push_back(d::trim(cell.substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}
// The numbers of words(cell) in their order, each read by value_of. For example "(0, π/2, 1)"
// gives 0, kHalfPi and 1.
std::vector<double> values(const std::string& cell) {
  std::vector<double> out;
  for (const std::string& w : words(cell)) out.push_back(value_of(w));
  return out;
}

// The routines a cell names in backticks.
std::set<std::string> routines_in(const std::string& cell) {
  // Only the text between a pair of backticks that is made solely of capitals, digits and
  // underscores counts. So `TR2LOE` and `KPI` are taken, while `ITYP` −1 or an empty pair are not.
  std::set<std::string> out;
  for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    const std::string word = cell.substr(open + 1, close - open - 1);
    if (!word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos)
      out.insert(word);
    // The next search starts after the closing backtick, because the loop header looks from open +
    // 1. Without this step the closing backtick would be read as the next opening one.
    open = close;
  }
  return out;
}

// ---- the two families behind one interface ----------------------------------------------------

struct SolveOut {
  // Each field starts as kUnwrittenInt, so a test can tell whether the solve wrote FG, ISING or
  // IERR at all.
  int32_t ierr = kUnwrittenInt, fg = kUnwrittenInt, ising = kUnwrittenInt;
  // The vectors are sized by each family's solve lambda. The 3D solve never fills wpz, so it stays
  // empty there.
  std::vector<int32_t> kps;
  std::vector<double> dpk, wpk, wpz;
};

// Puts the 2D routines (TR2*) and the 3D routines (TR3*) behind one set of function pointers, so
// that each test can loop over {&kPlane, &kSpace}. The two instances are told apart by their
// address, as in other() and in &f == &kPlane.
struct Family {
  const char* name;
  // Used by open(), and so by collecting() and solved(): 4 for the plane and 1 for space.
  int32_t model;            // the model type of a new start without ties
  // The plane opens with model 6 when all parameters are fixed, while space uses model 1 for both.
  int32_t all_fixed_model;  // a model type under which every parameter can be fixed
  // The number of transformation parameters: 6 in the plane and 7 in space. It also sizes
  // defaults() and all_fixed() and gives the first bad parameter number, params + 1.
  int params;
  palvek_test::StartRoutine start_routine;
  // k indexes kSource2d or kSource3d, so only 0 to 3 are valid. The same weight p is passed for
  // every coordinate, so p below the limit provokes code 16.
  int32_t (*add)(int k, double p);  // identical point k (0..3) of an exact translation
  // Returns every output of the least-squares solve in one SolveOut. The outputs start as
  // sentinels, so a test can see which of them were written.
  SolveOut (*solve)();
  // The last corrections, taken at a fixed point. Only IERR comes back.
  int32_t (*shifts)();
  // Analyses one point that agrees with the translation of add(), using weight p for every
  // coordinate. Only IERR comes back.
  int32_t (*analyse)(double p);
  int32_t (*transform)(int32_t iart);
  int32_t (*state)();
  // Assigns a default-constructed state record, which the table of states treats as state 0.
  void (*reset)();  // the state as the library is loaded

  // Settings are passed as {KPI, KPS, WPK} triples. For example {1, 2, 3.5} fixes parameter 1 at
  // 3.5.
  int32_t start(int32_t ityp, const std::vector<Setting>& s = {}) const {
    return palvek_test::start(start_routine, ityp, s);
  }
  // A restart with no settings. kCause names ITYP −1 for a restart. The tests below use its return
  // value to read a stored failure code.
  int32_t restart() const { return palvek_test::restart_without_settings(start_routine); }
  // All parameters are 0 except the scales. In the plane these are parameters 5 and 6 (indices 4
  // and 5), and in space it is parameter 7 (index 6), which are set to 1. That is the identity
  // transformation.
  std::vector<double> defaults() const {
    std::vector<double> v(static_cast<size_t>(params), 0.0);
    if (params == 6) v[4] = v[5] = 1.0;
    if (params == 7) v[6] = 1.0;
    return v;
  }
  // One setting per parameter with KPS 2, which fixes it at its default. For the plane this gives
  // {1,2,0} … {5,2,1}, {6,2,1}.
  std::vector<Setting> all_fixed() const {
    std::vector<Setting> s;
    const std::vector<double> v = defaults();
    for (int k = 1; k <= params; ++k) s.push_back({k, 2, v[static_cast<size_t>(k - 1)]});
    return s;
  }
  // Helpers that bring the family into a state.
  void open() const { ASSERT_EQ(start(model), 0); }
  // Opens the adjustment and adds the four points of an exact translation. The plane then has 8
  // observations and space has 12.
  void collecting() const {
    open();
    for (int k = 0; k < 4; ++k) ASSERT_EQ(add(k, 1.0), 0);
  }
  // Brings the family to a successful solve. Many provocations start from here, so that a
  // following restart returns 0 unless a failure was stored.
  void solved() const {
    collecting();
    ASSERT_EQ(solve().ierr, 0);
  }
};

// Four source points. No three of the plane points lie on a line, and the z values of the space
// points differ, so every parameter can be solved from them.
const double kSource2d[4][2] = {{0, 0}, {100, 0}, {0, 100}, {60, 70}};
const double kSource3d[4][3] = {{0, 0, 0}, {100, 0, 5}, {0, 100, -5}, {60, 70, 40}};

// The plane family: new starts use model 4, fixed runs use model 6, and it has 6 parameters. Its
// points are translated by (5, 7).
const Family kPlane = {
    "2D",
    4,
    6,
    6,
    TR2INI,
    [](int k, double p) {
      const double* s = kSource2d[k];
      // Each target is its source moved by (5, 7). For example point 3, (60, 70), becomes (65,
      // 77), so a solve finds an exact translation.
      const double X = s[0] + 5, Y = s[1] + 7;
      int32_t ierr = kUnwrittenInt;
      // The same p serves as the weight of both coordinates.
      TR2AVA(&s[0], &s[1], &X, &Y, &p, &p, &ierr);
      return ierr;
    },
    [] {
      // kps, dpk, wpk and wpz are pre-filled with sentinels, so the tests see which ones TR2LOE
      // wrote. For example wpz stays unwritten after code 15.
      SolveOut r;
      r.kps.assign(6, kUnwrittenInt);
      r.dpk.assign(6, kUnwritten);
      r.wpk.assign(6, kUnwritten);
      r.wpz.assign(6, kUnwritten);
      // fpk, vtpv and s0 are written by the call but dropped.
      double fpk[6], vtpv, s0;
      TR2LOE(r.kps.data(), r.dpk.data(), r.wpk.data(), fpk, r.wpz.data(), &vtpv, &s0, &r.fg, &r.ierr, &r.ising);
      return r;
    },
    [] {
      // The shifts at (10, 20). dx and dy are dropped, and only IERR matters here.
      double x = 10, y = 20, dx, dy;
      int32_t ierr = kUnwrittenInt;
      TR2EDU(&x, &y, &dx, &dy, &ierr);
      return ierr;
    },
    [](double p) {
      // (60, 70) → (65, 77) is point 3 of kSource2d under the (5, 7) translation, so the point
      // agrees with the solved transformation. The eight outputs are dropped.
      double x = 60, y = 70, X = 65, Y = 77, o[8];
      int32_t ierr = kUnwrittenInt;
      TR2ANA(&x, &y, &X, &Y, &p, &p, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &ierr);
      return ierr;
    },
    [](int32_t iart) {
      // Transforms (10, 20) with mode iart. The page's tables give 1 as forward and 3 as inverse.
      double x = 10, y = 20, xt, yt;
      int32_t ierr = kUnwrittenInt;
      TR2UMP(&iart, &x, &y, &xt, &yt, &ierr);
      return ierr;
    },
    [] { return palvek::transform::detail::TR2STAT.state.value; },
    [] { palvek::transform::detail::TR2STAT = {}; },
};

// The space family: model 1 for both kinds of start and 7 parameters. Its points are translated by
// (10, 20, 30).
const Family kSpace = {
    "3D",
    1,
    1,
    7,
    TR3INI,
    [](int k, double p) {
      const double* s = kSource3d[k];
      // Each target is its source moved by (10, 20, 30). For example point 3, (60, 70, 40),
      // becomes (70, 90, 70).
      const double X = s[0] + 10, Y = s[1] + 20, Z = s[2] + 30;
      int32_t ierr = kUnwrittenInt;
      TR3AVA(&s[0], &s[1], &s[2], &X, &Y, &Z, &p, &p, &p, &ierr);
      return ierr;
    },
    [] {
      // Unlike the plane, TR3LOE has no WPZ argument, so r.wpz stays empty for space.
      SolveOut r;
      r.kps.assign(7, kUnwrittenInt);
      r.dpk.assign(7, kUnwritten);
      r.wpk.assign(7, kUnwritten);
      double fpk[7], vtpv, s0;
      TR3LOE(r.kps.data(), r.dpk.data(), r.wpk.data(), fpk, &vtpv, &s0, &r.fg, &r.ierr, &r.ising);
      return r;
    },
    [] {
      // The shifts at (10, 20, 30). Only IERR is kept.
      double x = 10, y = 20, z = 30, dx, dy, dz;
      int32_t ierr = kUnwrittenInt;
      TR3EDU(&x, &y, &z, &dx, &dy, &dz, &ierr);
      return ierr;
    },
    [](double p) {
      // Point 3 of kSource3d and its translated target, so the analysis uses a consistent point.
      double x = 60, y = 70, z = 40, X = 70, Y = 90, Z = 70, o[12];
      int32_t ierr = kUnwrittenInt;
      TR3ANA(&x, &y, &z, &X, &Y, &Z, &p, &p, &p, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8],
             &o[9], &o[10], &o[11], &ierr);
      return ierr;
    },
    [](int32_t iart) {
      // Transforms (10, 20, 30) with mode iart. The tables give modes 1 and 2 as the valid ones
      // for space.
      double x = 10, y = 20, z = 30, xt, yt, zt;
      int32_t ierr = kUnwrittenInt;
      TR3UMP(&iart, &x, &y, &z, &xt, &yt, &zt, &ierr);
      return ierr;
    },
    [] { return palvek::transform::detail::TR3STAT.state.value; },
    [] { palvek::transform::detail::TR3STAT = {}; },
};

// Chosen by address: the plane gives space and anything else gives the plane.
const Family& other(const Family& f) { return &f == &kPlane ? kSpace : kPlane; }

// Another user of the least-squares engine, with what it needs done before the family under
// test opens its adjustment.
struct Interrupter {
  // Shown in the trace of each case.
  const char* name;
  // Runs before the victim opens its adjustment. Its own use of the engine therefore comes before
  // the victim's adjustment, not in the middle of it.
  std::function<void(const Family& victim)> prepare;
  // Runs while the victim is started, collecting or solved. The test then checks the victim's next
  // call against the page's table.
  std::function<void(const Family& victim)> run;
};

void nothing(const Family&) {}

// The calls that start the least-squares engine anew. WhatAnInterruptedAdjustmentDoes expects each
// one to leave the victim in the state the page's after-interruption table describes.
std::vector<Interrupter> interrupters() {
  return {
      {"TRSLOE", nothing, [](const Family&) { palvek_test::run_other_kernel_fit(); }},
      {"TRGLOE", nothing,
       [](const Family&) {
         // A fit of three values. IERR is not checked here, since only the use of the engine
         // matters.
         const int32_t n = 3;
         const double y[3] = {0, 1, 2}, u[3] = {1, 2, 3.5};
         double tc[2], sd[2], s0;
         int32_t ierr;
         TRGLOE(&n, y, u, tc, sd, &s0, &ierr);
       }},
      {"TRGLOE failing", nothing,
       [](const Family&) {
         // One value only. The call fails with 1, yet it is listed among the interrupters, so this
         // failing call is also expected to disturb the victim.
         const int32_t n = 1;
         const double y[1] = {0}, u[1] = {1};
         double tc[2], sd[2], s0;
         int32_t ierr;
         TRGLOE(&n, y, u, tc, sd, &s0, &ierr);
         EXPECT_EQ(ierr, 1);
       }},
      {"TRPLOE", nothing,
       [](const Family&) {
         // A fit of degree m = 3 through four values.
         const int32_t n = 4, m = 3;
         const double y[4] = {0, 1, 2, 3}, u[4] = {1, 2, 5, 10.5};
         double ugs[3], sgs[3], s0;
         int32_t ierr;
         TRPLOE(&n, y, u, &m, ugs, sgs, &s0, &ierr);
       }},
      {"MQ2IN1", nothing,
       [](const Family&) {
         // The four corners of a 100 m square. The call must succeed.
         const int32_t n = 4;
         const double y[4] = {0, 100, 0, 100}, x[4] = {0, 0, 100, 100}, u[4] = {0.1, 0.2, 0.15, 0.3};
         double usk[7];
         float hmx[16];
         int32_t ierr;
         MQ2IN1(&n, y, x, u, usk, hmx, &ierr);
         EXPECT_EQ(ierr, 0);
       }},
      {"start of the other family", nothing, [](const Family& v) { EXPECT_EQ(other(v).start(other(v).model), 0); }},
      {"restart of the other family", [](const Family& v) { other(v).solved(); },
       [](const Family& v) { EXPECT_EQ(other(v).restart(), 0); }},
  };
}

// Calls that do not start the engine anew.
std::vector<Interrupter> bystanders() {
  // Calls expected to leave the engine alone. After each one the victim must still collect points,
  // solve and analyse.
  return {
      {"TRPLOE refused", nothing,
       [](const Family&) {
         // m = 11 is refused with 2, so this TRPLOE never reaches the engine.
         const int32_t n = 3, m = 11;
         const double y[3] = {0, 1, 2}, u[3] = {1, 2, 3};
         double ugs[11], sgs[11], s0;
         int32_t ierr;
         TRPLOE(&n, y, u, &m, ugs, sgs, &s0, &ierr);
         EXPECT_EQ(ierr, 2);
       }},
      {"refused start of the other family", nothing,
       [](const Family& v) { EXPECT_EQ(other(v).start(other(v).model, {{9, 0, 0.0}}), 2); }},
      {"MQ2IN1 with too few points", nothing,
       [](const Family&) {
         // Two points are refused with 1, and the smaller arrays are enough for this call.
         const int32_t n = 2;
         const double y[2] = {0, 100}, x[2] = {0, 0}, u[2] = {0.1, 0.2};
         double usk[5];
         float hmx[4];
         int32_t ierr;
         MQ2IN1(&n, y, x, u, usk, hmx, &ierr);
         EXPECT_EQ(ierr, 1);
       }},
      {"routines with given parameters, start values, frames, evaluations and datum formulas", nothing,
       [](const Family&) {
         // Routines that take their parameters or coefficients as arguments. None of their results
         // is checked here. The test only shows that calling them leaves the adjustment intact.
         int32_t one = 1, ierr;
         double par7[7] = {1, 2, 3, 1e-5, 2e-5, 3e-5, 1.0001}, par6[6] = {1, 2, 0.1, 0.1, 1, 1};
         double x = 1, y = 2, z = 3, a, b, c;
         TRRUMP(&one, par7, &x, &y, &z, &a, &b, &c, &ierr);
         TRRUMPAPR(&one, par7, &x, &y, &z, &a, &b, &c, &ierr);
         TRFUMP(&one, par6, &x, &y, &a, &b, &ierr);
         TR3HOR(&x, &y, &z, &x, &y, &z, &a, &b, &c);
         // The same unit triangle, scaled by 10, serves as both source and target.
         double x1[3] = {10, 0, 0}, y1[3] = {0, 10, 0}, z1[3] = {0, 0, 10}, p7[7], p6[6];
         TR3NAE(x1, y1, z1, x1, y1, z1, p7, &ierr);
         TR2NAE(x1, y1, y1, x1, p6, &ierr);
         double w[3], fki[21];
         int32_t nu, kkf[7];
         TR3FGK(&x, &y, &z, &x, &y, &z, w, &nu, kkf, fki);
         // The three coefficients used by the evaluations below, which all write into v.
         double tc[3] = {1, 2, 3}, v;
         TRGPUN(&x, &v, tc);
         TRSPUN(&x, &y, &v, tc);
         TRPPUN(&x, &v, &one, tc);
         // The datum formulas evaluated at latitude 50 and longitude 10.
         double phi = 50, lam = 10;
         ETRS2DHDN_N(&phi, &lam, &a, &b);
         DHDN2ETRS_N(&phi, &lam, &a, &b);
         ED502DHDN_N(&phi, &lam, &a, &b);
         DHDN2ED50_N(&phi, &lam, &a, &b);
       }},
      {"the other family's solve, analysis, shifts and transformation", nothing,
       [](const Family& v) {
         // Runs in whatever state the other family is in. Return codes are ignored; only the
         // victim's state is under test.
         other(v).solve();
         other(v).analyse(1.0);
         other(v).shifts();
         other(v).transform(1);
       }},
  };
}

// ---- the code table --------------------------------------------------------------------------

struct NamedCode {
  // The constant's name from the header, used in the failure messages.
  std::string name;
  // True when the constant's group does not mention "// Only returned", that is, when the family
  // keeps the code as its state.
  bool stored;
};

// The named codes of the families, read from their header: the stored failures, then those
// only returned.
std::map<int, NamedCode> named_codes() {
  // Keyed by value, so two constants with the same value keep only the last name read.
  std::map<int, NamedCode> out;
  for (const d::NamedConstant& c : d::named_constants("src/transform/transform_codes.h", "// Stored failures")) {
    // The group text decides the kind: a constant counts as stored unless its group contains "//
    // Only returned".
    out[c.value] = {c.name, c.group.find("// Only returned") == std::string::npos};
  }
  return out;
}

// Checks each table row against the header. A code may be listed only once. "not used" must mean
// that no constant has that value. The stored column must begin with "yes" exactly for the stored
// constants.
TEST(DocsTransformations, CodeTableNamesEveryCodeOfTheSources) {
  const std::map<int, NamedCode> named = named_codes();
  ASSERT_FALSE(named.empty());
  std::set<int> listed;
  for (const auto& row : page().rows("transformation-codes")) {
    const int code = d::integer(row["IERR"]);
    SCOPED_TRACE("IERR " + row["IERR"]);
    // insert returns false for a code already seen.
    EXPECT_TRUE(listed.insert(code).second) << "listed twice";
    const bool unused = row["meaning"] == "not used";
    EXPECT_EQ(named.count(code) == 0, unused) << (unused ? "a named code is marked not used" : "no such code");
    // Unused codes and codes missing from the header have no stored flag to compare, so the rest
    // of the checks is skipped for them.
    if (unused || named.count(code) == 0) continue;
    EXPECT_EQ(row["stored"].rfind("yes", 0) == 0, named.at(code).stored) << named.at(code).name;
  }
  // Codes 1 to 20 must all appear, including unused ones such as 12 or 18, so that a gap in the
  // numbering shows.
  for (int code = 1; code <= 20; ++code) EXPECT_TRUE(listed.count(code)) << code << " is not in the table";
  for (const auto& [code, n] : named) EXPECT_TRUE(listed.count(code)) << n.name << " is not in the table";
}

// One way to get a code from a routine, and whether the family then holds it.
struct Provoked {
  // The code that run() must return.
  int32_t code;
  // The routine name that the row's "returned by" column must name in backticks.
  std::string routine;
  // The family whose restart() reads back the code afterwards.
  const Family* family;
  std::function<int32_t()> run;
  // Set when the code comes after another use of the engine. The page must then name the
  // interruption as an exception in its stored column.
  bool after_interruption = false;
};

// TR2PAR with IKRIT 0, giving only IERR. The work arrays hold the 6 plane parameters.
int32_t plane_par(int32_t ityp, int32_t np, const double* xs, const double* ys, const double* xt, const double* yt,
                  double p, double tol) {
  int32_t ikrit = 0, kps[6], fg, ierr = kUnwrittenInt;
  double wpk[6], fpk[6], vtpv, s0;
  TR2PAR(&ityp, &np, xs, ys, xt, yt, &p, &ikrit, &tol, kps, wpk, fpk, &vtpv, &s0, &fg, &ierr);
  return ierr;
}

// For each family: a route to every code that INI, AVA, LOE, EDU, ANA and UMP can give. Then the
// codes of TRFUMP, TRRUMP, TRRUMPAPR, the 15 and 17 cases, TR2PAR and the NAE routines. Each entry
// changes the family's state when it runs.
std::vector<Provoked> provoked() {
  const Family* P = &kPlane;
  const Family* S = &kSpace;
  std::vector<Provoked> out;
  for (const Family* f : {P, S}) {
    const std::string ini = f == P ? "TR2INI" : "TR3INI", ava = f == P ? "TR2AVA" : "TR3AVA";
    const std::string loe = f == P ? "TR2LOE" : "TR3LOE", edu = f == P ? "TR2EDU" : "TR3EDU";
    const std::string ana = f == P ? "TR2ANA" : "TR3ANA", ump = f == P ? "TR2UMP" : "TR3UMP";
    // The parameter number one past the last: 7 in the plane and 8 in space. The status is 5 in
    // the plane and 3 in space. These give codes 2 and 3.
    const int32_t bad_param = f->params + 1, bad_status = f == P ? 5 : 3;
    // ITYP 3 in the plane and 2 in space are outside the accepted model types, which the ini table
    // gives as 4, 5, 6, −1 and 1, −1.
    out.push_back({1, ini, f, [f] { return f->start(f == &kPlane ? 3 : 2); }});
    out.push_back({2, ini, f, [f, bad_param] { return f->start(f->model, {{bad_param, 0, 0.0}}); }});
    out.push_back({3, ini, f, [f, bad_status] { return f->start(f->model, {{1, bad_status, 0.0}}); }});
    // Parameter 2 is set twice (free, then estimated from 3.0), which gives code 4.
    out.push_back({4, ini, f, [f] { return f->start(f->model, {{2, 0, 0.0}, {2, 1, 3.0}}); }});
    // A restart of an adjustment that is opened but not solved gives 5.
    out.push_back({5, ini, f, [f] {
                     f->open();
                     return f->restart();
                   }});
    // A point added after a solve gives 6.
    out.push_back({6, ava, f, [f] {
                     f->solved();
                     return f->add(0, 1.0);
                   }});
    // A second solve without a restart gives 7.
    out.push_back({7, loe, f, [f] {
                     f->solved();
                     return f->solve().ierr;
                   }});
    // One point gives 2 observations for 4 unknowns in the plane, or 3 for 7 in space. That is too
    // few, so the code is 8.
    out.push_back({8, loe, f, [f] {
                     f->open();
                     EXPECT_EQ(f->add(0, 1.0), 0);
                     return f->solve().ierr;
                   }});
    // Three points on the x axis cannot fix the rotation about it. The code is 9, and ISING must
    // then be written.
    out.push_back({9, loe, f, [f] {
                     // Points on one line leave a rotation about it undetermined.
                     EXPECT_EQ(f->start(f == &kPlane ? 6 : 1), 0);
                     for (int k = 0; k < 3; ++k) {
                       int32_t ierr = kUnwrittenInt;
                       // The targets shift x by 1 and take fixed y and z values, so all three
                       // points still lie on one line.
                       double x = 10.0 * k, y = 0, z = 0, p = 1, X = x + 1, Y = 2, Z = 3;
                       if (f == &kPlane) TR2AVA(&x, &y, &X, &Y, &p, &p, &ierr);
                       else TR3AVA(&x, &y, &z, &X, &Y, &Z, &p, &p, &p, &ierr);
                       EXPECT_EQ(ierr, 0);
                     }
                     const SolveOut r = f->solve();
                     EXPECT_NE(r.ising, kUnwrittenInt);
                     return r.ierr;
                   }});
    // Code 9 again, this time from a fit by another user of the engine between collecting and
    // solving.
    out.push_back({9, loe, f, [f] {
                     f->collecting();
                     palvek_test::run_other_kernel_fit();
                     return f->solve().ierr;
                   }});
    // Shifts asked for after opening but before a solve give 10.
    out.push_back({10, edu, f, [f] {
                     f->open();
                     return f->shifts();
                   }});
    // Analysis while collecting gives 11, and the code is stored.
    out.push_back({11, ana, f, [f] {
                     f->collecting();
                     return f->analyse(1.0);
                   }});
    // The same code after a solve followed by another fit. The page must show it as not stored,
    // which is why the flag is set.
    Provoked interrupted{11, ana, f, [f] {
                           f->solved();
                           palvek_test::run_other_kernel_fit();
                           return f->analyse(1.0);
                         }};
    interrupted.after_interruption = true;
    out.push_back(interrupted);
    // Transformation before a solve gives 13.
    out.push_back({13, ump, f, [f] {
                     f->open();
                     return f->transform(1);
                   }});
    // Mode 5 in the plane and mode 3 in space are outside the accepted modes, which gives 14.
    out.push_back({14, ump, f, [f] {
                     f->solved();
                     return f->transform(f == &kPlane ? 5 : 3);
                   }});
    // A weight of 0 is below 1e-20, so the point is refused with 16.
    out.push_back({16, ava, f, [f] {
                     f->open();
                     return f->add(0, 0.0);
                   }});
    // The analysis also refuses a weight of 0 with 16.
    out.push_back({16, ana, f, [f] {
                     f->solved();
                     return f->analyse(0.0);
                   }});
  }
  // TRFUMP accepts modes 1 and 2 only, so mode 3 gives 14. The plane is solved first so that its
  // restart shows whether the code was stored.
  out.push_back({14, "TRFUMP", P, [P] {
                   P->solved();
                   int32_t iart = 3, ierr = kUnwrittenInt;
                   double par[6] = {0, 0, 0, 0, 1, 1}, x = 1, y = 2, xt, yt;
                   TRFUMP(&iart, par, &x, &y, &xt, &yt, &ierr);
                   return ierr;
                 }});
  // Mode 0 is refused before PAR is read, which is why a null pointer is passed.
  for (auto routine : {TRRUMP, TRRUMPAPR}) {
    out.push_back({14, routine == TRRUMP ? "TRRUMP" : "TRRUMPAPR", S, [S, routine] {
                     S->solved();
                     int32_t iart = 0, ierr = kUnwrittenInt;
                     double x = 1, y = 2, z = 3, xt, yt, zt;
                     routine(&iart, nullptr, &x, &y, &z, &xt, &yt, &zt, &ierr);
                     return ierr;
                   }});
  }
  // Every parameter is fixed, with both m1 and eps1 at 0. The fixed transformation has no inverse,
  // which gives 15.
  out.push_back({15, "TR2LOE", P, [P] {
                   // m1 fixed at 0: both source axes go onto the target's y axis.
                   const std::vector<Setting> fixed = {{1, 2, 0.0}, {2, 2, 0.0}, {3, 2, 0.0},
                                                       {4, 2, 0.0}, {5, 2, 0.0}, {6, 2, 1.0}};
                   EXPECT_EQ(P->start(6, fixed), 0);
                   return P->solve().ierr;
                 }});
  // The eight corners of a cube with side 20, with x and y negated. The solve from the default
  // start lands on a negative scale, which gives 17.
  out.push_back({17, "TR3LOE", S, [S] {
                   // A half turn about the third axis from the default start values: the first
                   // solve lands on a scale of -1/3.
                   EXPECT_EQ(S->start(1), 0);
                   for (int k = 0; k < 8; ++k) {
                     int32_t ierr = kUnwrittenInt;
                     // Bits 0, 1 and 2 of k give the signs. For example k = 5 (binary 101) gives
                     // (10, −10, 10).
                     double x = k & 1 ? 10 : -10, y = k & 2 ? 10 : -10, z = k & 4 ? 10 : -10, p = 1;
                     double X = -x, Y = -y, Z = z;
                     TR3AVA(&x, &y, &z, &X, &Y, &Z, &p, &p, &p, &ierr);
                     EXPECT_EQ(ierr, 0);
                   }
                   return S->solve().ierr;
                 }});
  // The iterating driver: its own failures and those of its solves.
  const double xs[3] = {0, 1, 0}, ys[3] = {0, 0, 1}, line[3] = {0, 10, 20}, zeros[3] = {0, 0, 0};
  // No points, with unknowns, gives 7 from the solve that TR2PAR drives.
  out.push_back({7, "TR2PAR", P, [=] { return plane_par(4, 0, xs, ys, xs, ys, 1.0, 1e-6); }});
  // One point gives 2 observations for 4 unknowns, which is 8.
  out.push_back({8, "TR2PAR", P, [=] { return plane_par(4, 1, xs, ys, xs, ys, 1.0, 1e-6); }});
  // Points all on the x axis, under model 6, leave the normal equations singular, which gives 9.
  out.push_back({9, "TR2PAR", P, [=] { return plane_par(6, 3, line, zeros, line, zeros, 1.0, 1e-6); }});
  out.push_back({15, "TR2PAR", P, [=] {
                   // Targets independent of x: the solved m1 is 0.
                   const double X[3] = {0, 0, 1}, Y[3] = {0, 0, 1};
                   return plane_par(6, 3, xs, ys, X, Y, 1.0, 1e-6);
                 }});
  // The plane is solved first so that restart() can tell whether TR2PAR's 16 is stored. The weight
  // of 0 gives the 16.
  out.push_back({16, "TR2PAR", P, [=] {
                   P->solved();
                   return plane_par(4, 3, xs, ys, xs, ys, 0.0, 1e-6);
                 }});
  // A negative tolerance can never be met, so the loop runs out and gives 19.
  out.push_back({19, "TR2PAR", P, [=] { return plane_par(4, 3, xs, ys, xs, ys, 1.0, -1.0); }});
  // The two source points are 1e-5 m apart, closer than the 1e-4 m limit, which gives 20.
  out.push_back({20, "TR2NAE", P, [P] {
                   P->solved();
                   double x1[2] = {5, 5.00001}, y1[2] = {7, 7}, x2[2] = {0, 10}, y2[2] = {0, 0}, par[6];
                   int32_t ierr = kUnwrittenInt;
                   TR2NAE(x1, y1, x2, y2, par, &ierr);
                   return ierr;
                 }});
  // All three source points are at the origin, so no transformation can be defined from them,
  // which gives 20.
  out.push_back({20, "TR3NAE", S, [S] {
                   S->solved();
                   double x1[3] = {0, 0, 0}, y1[3] = {0, 0, 0}, z1[3] = {0, 0, 0}, x2[3] = {10, 0, 0},
                          y2[3] = {0, 10, 0}, z2[3] = {0, 0, 10}, par[7];
                   int32_t ierr = kUnwrittenInt;
                   TR3NAE(x1, y1, z1, x2, y2, z2, par, &ierr);
                   return ierr;
                 }});
  return out;
}

// What each provocation of provoked() brings about, as the meaning of its code's row must say
// it: a page that swaps two meanings fails here, though it keeps the set of codes.
const std::map<int, std::string> kCause = {
    {1, "unknown model type"},
    {2, "parameter number `KPI` outside"},
    {3, "parameter status `KPS` outside"},
    {4, "a parameter given twice"},
    {5, "restart (`ITYP` −1) while the adjustment is not solved"},
    {6, "a point added while the adjustment is neither started nor collecting"},
    {7, "a solve in a state other than started or points added, or with unknowns and no point"},
    {8, "fewer observations than unknowns"},
    {9, "the normal equations cannot be solved"},
    {10, "shifts of the last corrections asked for before a solve"},
    {11, "analysis of a point before a solve"},
    {13, "transformation of a point before a solve"},
    {14, "unknown transformation mode"},
    {15, "has no inverse"},
    {16, "a weight below"},
    {17, "scale of 0 or less"},
    {19, "no convergence"},
    {20, "cannot define a transformation"},
};

// For each provocation: its row must name the routine and carry the cause in its meaning. The call
// must return the code. The family's restart must return it exactly when the page says it is
// stored. Finally every routine named in any row must have been reached.
TEST(DocsTransformations, EveryCodeComesFromTheRoutinesThePageNames) {
  // emplace keeps the first row of a code. Duplicates are already refused by the test above.
  std::map<int, d::Page::Row> by_code;
  for (const auto& row : page().rows("transformation-codes")) {
    by_code.emplace(d::integer(row["IERR"]), row);
  }

  // Pairs of code and routine that a provocation reached, for the reverse check at the end.
  std::set<std::pair<int, std::string>> reached;
  for (const Provoked& p : provoked()) {
    SCOPED_TRACE(p.routine + " " + std::to_string(p.code) + (p.after_interruption ? " after an interruption" : ""));
    ASSERT_TRUE(by_code.count(p.code));
    const d::Page::Row& row = by_code.at(p.code);
    // routines_in reads only the backticked names, so prose in the cell does not count.
    EXPECT_TRUE(routines_in(row["returned by"]).count(p.routine)) << "the page does not name the routine";
    ASSERT_TRUE(kCause.count(p.code));
    // A substring test: the kCause text must appear somewhere inside the row's meaning.
    EXPECT_NE(row["meaning"].find(kCause.at(p.code)), std::string::npos) << "the meaning: " << row["meaning"];
    reached.insert({p.code, p.routine});

    // Runs once. The state it leaves behind is what the restart check below reads.
    EXPECT_EQ(p.run(), p.code);
    // Stored: the family's restart returns the code; only returned: it does not.
    const std::string stored = row["stored"];
    // A stored cell can read "yes, no: …" and list after "no: " the routines or circumstances for
    // which the code is not kept.
    const size_t no = stored.find("no: ");
    bool expect_stored = stored.rfind("yes", 0) == 0;
    // The exceptions turn the expectation to not stored for the routines they name in backticks,
    // and for an interruption when they contain that word.
    if (no != std::string::npos) {
      const std::string exceptions = stored.substr(no);
      if (routines_in(exceptions).count(p.routine)) expect_stored = false;
      if (p.after_interruption) {
        EXPECT_NE(exceptions.find("interruption"), std::string::npos);
        expect_stored = false;
      }
    } else {
      // A code with no exceptions must not be reachable through an interruption, since the page
      // would then claim it is stored.
      EXPECT_FALSE(p.after_interruption) << "the page does not say the code is then not stored";
    }
    // After a stored failure a restart returns that code. Otherwise it returns something else,
    // such as 0 after a solve or 5 while only opened.
    EXPECT_EQ(p.family->restart() == p.code, expect_stored);
  }
  // Every routine the table names is one a test above reaches.
  for (const auto& [code, row] : by_code) {
    // Each routine a row names must appear in reached with that row's code, so the page cannot
    // name a routine that these tests never make return the code.
    for (const std::string& r : routines_in(row["returned by"])) {
      EXPECT_TRUE(reached.count({code, r})) << r << " is said to return " << code;
    }
  }
}

// ---- states and interruptions ----------------------------------------------------------------

// Brings the family into the state a row of the table names; `fixed` opens the adjustment with
// every parameter fixed.
void enter(const Family& f, const std::string& row, bool fixed) {
  // With fixed set, the adjustment opens under all_fixed_model with every parameter fixed at its
  // default. Otherwise it opens as a plain new start.
  const auto open = [&] { ASSERT_EQ(fixed ? f.start(f.all_fixed_model, f.all_fixed()) : f.start(f.model), 0); };
  // The state rows begin with their number and a space, for example "2 collecting …". Any row
  // beginning otherwise is taken as the failed state.
  if (row.rfind("0 ", 0) == 0) {
    // The loaded state. It is the only one reached without a call.
    f.reset();
  } else if (row.rfind("1 ", 0) == 0) {
    open();
  } else if (row.rfind("2 ", 0) == 0) {
    open();
    for (int k = 0; k < 4; ++k) ASSERT_EQ(f.add(k, 1.0), 0);
  } else if (row.rfind("3 ", 0) == 0) {
    open();
    for (int k = 0; k < 4; ++k) ASSERT_EQ(f.add(k, 1.0), 0);
    ASSERT_EQ(f.solve().ierr, 0);
  } else {
    // A stored failure: solved, then solved again without a restart. The family then holds code 7,
    // which is state 57.
    f.solved();
    ASSERT_EQ(f.solve().ierr, 7);  // failed with c = 7
  }
}

// For every state row and every action column: enter the state, call the action, and compare the
// result with the cell. The cells read "→ N", "served", "c" or a code.
TEST(DocsTransformations, TableOfStates) {
  const auto rows = page().rows("states");
  // The columns come from the header of the first row, so the table must have at least one row.
  const std::vector<std::string> columns = rows.front().header;
  for (const Family* f : {&kPlane, &kSpace}) {
    for (const auto& row : rows) {
      // Column 0 is the state's name. The actions start at column 1.
      for (size_t c = 1; c < columns.size(); ++c) {
        const std::string& column = columns[c];
        const std::string cell = row.cells[c];
        SCOPED_TRACE(std::string(f->name) + ", " + row["state"] + ", " + column + ": " + cell);
        enter(*f, row["state"], column.find("all parameters fixed") != std::string::npos);
        // The state before the call, for the cells that keep it or read it back.
        const int32_t before = f->state();
        int32_t ierr = kUnwrittenInt;
        if (column.rfind("new start", 0) == 0) ierr = f->start(f->model);
        else if (column.rfind("restart", 0) == 0) ierr = f->restart();
        else if (column.rfind("add a point", 0) == 0) ierr = f->add(0, 1.0);
        else if (column.rfind("solve", 0) == 0) ierr = f->solve().ierr;
        else if (column.rfind("shifts", 0) == 0) ierr = f->shifts();
        else if (column.rfind("analysis", 0) == 0) ierr = f->analyse(1.0);
        else if (column.rfind("transformation", 0) == 0) ierr = f->transform(1);
        else FAIL() << "unknown column";

        // "→" is three bytes in UTF-8, and with the space after it the number starts at byte 4.
        // For example "→ 3" gives 3.
        if (cell.rfind("→ ", 0) == 0) {
          EXPECT_EQ(ierr, 0);
          EXPECT_EQ(f->state(), d::integer(cell.substr(4)));
        } else if (cell == "served") {
          EXPECT_EQ(ierr, 0);
          EXPECT_EQ(f->state(), before);
        } else if (cell == "c") {
          EXPECT_EQ(ierr, before - 50);
          EXPECT_EQ(f->state(), before);
        } else {
          // A failure that is stored: the state becomes 50 plus the code. For example 6 leads to
          // state 56.
          const int32_t code = d::integer(cell);
          EXPECT_EQ(ierr, code);
          EXPECT_EQ(f->state(), 50 + code);
        }
      }
    }
  }
}

// For each family, interrupter and row: open the adjustment, add points, perhaps solve, run the
// interrupter, then make the row's next call. The call must answer the row's IERR, and the stored
// column must hold.
TEST(DocsTransformations, WhatAnInterruptedAdjustmentDoes) {
  for (const Family* f : {&kPlane, &kSpace}) {
    for (const Interrupter& who : interrupters()) {
      for (const auto& row : page().rows("after-interruption")) {
        // "(state 1 or 2)": started without points, or with points; "(state 3)": solved.
        const std::string when = row["interrupted while"];
        // "state 3" means the interruption comes after a successful solve.
        const bool solved = when.find("state 3") != std::string::npos;
        std::vector<int> counts;
        // State 1 is tested with no points. State 2, "or 2", and a solved state are tested with
        // all four points.
        if (when.find("state 1") != std::string::npos) counts.push_back(0);
        if (when.find("state 2") != std::string::npos || when.find("or 2") != std::string::npos || solved)
          counts.push_back(4);
        for (int points : counts) {
          SCOPED_TRACE(std::string(f->name) + " interrupted by " + who.name + " while " + row["interrupted while"] +
                       " with " + std::to_string(points) + " points, then " + row["next call"]);
          // prepare comes first, because it may itself use the engine, for example by solving the
          // other family before its restart.
          who.prepare(*f);
          f->open();
          for (int k = 0; k < points; ++k) ASSERT_EQ(f->add(k, 1.0), 0);
          if (solved) {
            ASSERT_EQ(f->solve().ierr, 0);
          }
          // The interruption, between the victim's last call and the next call of the row.
          who.run(*f);

          const std::string call = row["next call"];
          int32_t ierr = kUnwrittenInt;
          if (call.rfind("add a point", 0) == 0) ierr = f->add(0, 1.0);
          else if (call.rfind("solve", 0) == 0) ierr = f->solve().ierr;
          else if (call.rfind("analysis", 0) == 0) ierr = f->analyse(1.0);
          else if (call.rfind("transformation", 0) == 0) ierr = f->transform(1);
          else if (call.rfind("shifts", 0) == 0) ierr = f->shifts();
          else if (call.rfind("restart", 0) == 0) ierr = f->restart();
          else FAIL() << "unknown call";
          const int32_t code = d::integer(row["IERR"]);
          EXPECT_EQ(ierr, code);
          const bool stored = row["stored"] == "yes";
          // A restart after an interruption must begin a sound new iteration: four points, a solve
          // and an analysis all succeed again.
          if (call.rfind("restart", 0) == 0) {
            // The next iteration is sound: points, solve and analysis work again.
            for (int k = 0; k < 4; ++k) EXPECT_EQ(f->add(k, 1.0), 0);
            EXPECT_EQ(f->solve().ierr, 0);
            EXPECT_EQ(f->analyse(1.0), 0);
          } else if (code != 0) {
            EXPECT_EQ(f->restart() == code, stored);
          } else {
            EXPECT_FALSE(stored);
          }
        }
      }
    }
  }
}

// Each bystander runs twice. The first run comes between the second and third points, and the rest
// of collecting and the solve must still succeed. The second run comes after the solve, and the
// analysis must still succeed.
TEST(DocsTransformations, CallsThatDoNotInterrupt) {
  for (const Family* f : {&kPlane, &kSpace}) {
    for (const Interrupter& who : bystanders()) {
      SCOPED_TRACE(std::string(f->name) + ": " + who.name);
      // Collecting points: the solve still works after the call.
      who.prepare(*f);
      f->open();
      for (int k = 0; k < 2; ++k) ASSERT_EQ(f->add(k, 1.0), 0);
      who.run(*f);
      for (int k = 2; k < 4; ++k) EXPECT_EQ(f->add(k, 1.0), 0);
      EXPECT_EQ(f->solve().ierr, 0);
      // Solved: the analysis still works.
      who.run(*f);
      EXPECT_EQ(f->analyse(1.0), 0);
    }
  }
}

// Three solves of the same four points: a new start with model 4, then two restarts. Each pass
// iterates further from the last solution. Then each point is analysed twice, once with both
// weights 1 and once with the y weight 0.
TEST(DocsTransformations, AnalysisOutputs) {
  // A similarity from four points with errors of a few millimetres (FG 4).
  const double src[4][2] = {{0, 0}, {100, 0}, {0, 100}, {60, 70}};
  const double err[4][2] = {{0.003, -0.002}, {-0.004, 0.001}, {0.002, 0.005}, {-0.001, -0.004}};
  std::array<double, 4> X, Y;
  for (int k = 0; k < 4; ++k) {
    X[k] = 5 + src[k][0] + err[k][0];
    Y[k] = 7 + src[k][1] + err[k][1];
  }
  SolveOut r;
  for (int pass = 0; pass < 3; ++pass) {
    // ITYP −1 is allowed only after a solve, and each earlier pass ends in one.
    ASSERT_EQ(kPlane.start(pass == 0 ? 4 : -1), 0);
    for (int k = 0; k < 4; ++k) {
      double p = 1;
      int32_t ierr = kUnwrittenInt;
      TR2AVA(&src[k][0], &src[k][1], &X[k], &Y[k], &p, &p, &ierr);
      ASSERT_EQ(ierr, 0);
    }
    r = kPlane.solve();
    ASSERT_EQ(r.ierr, 0);
  }
  double sum = 0;
  for (int k = 0; k < 4; ++k) {
    // py 0 is below the 1e-20 limit, so that call gives 16 but still writes its outputs, which are
    // checked below.
    for (double py : {1.0, 0.0}) {
      double px = 1, v[2], rr[2], nv[2], g[2];
      int32_t ierr = kUnwrittenInt;
      TR2ANA(&src[k][0], &src[k][1], &X[k], &Y[k], &px, &py, &v[0], &v[1], &rr[0], &rr[1], &nv[0], &nv[1], &g[0],
             &g[1], &ierr);
      // Only the call with the y weight below the limit reports 16.
      EXPECT_EQ(ierr, py == 1.0 ? 0 : 16);
      // Residuals: transformed source minus target.
      double t[2];
      int32_t one = 1, umperr = kUnwrittenInt;
      // TR2UMP forward with the final solution gives the transformed source that the residuals are
      // measured from.
      TR2UMP(&one, &src[k][0], &src[k][1], &t[0], &t[1], &umperr);
      EXPECT_NEAR(v[0], t[0] - X[k], 1e-12);
      EXPECT_NEAR(v[1], t[1] - Y[k], 1e-12);
      if (py == 1.0) {
        sum += rr[0] + rr[1];
        for (int i = 0; i < 2; ++i) {
          // With FG 4 and equal weights, each redundancy number lies strictly between 0 and 1.
          EXPECT_GT(rr[i], 0.0);
          EXPECT_LT(rr[i], 1.0);
          // Normalised residual = |v| / √r and gross error = −v / r, computed from the same
          // outputs.
          EXPECT_NEAR(nv[i], std::fabs(v[i]) / std::sqrt(rr[i]), 1e-15);
          EXPECT_NEAR(g[i], -v[i] / rr[i], 1e-15);
        }
      } else {
        // A weight below the limit: redundancy numbers 1, that component not normalised.
        EXPECT_EQ(rr[0], 1.0);
        EXPECT_EQ(rr[1], 1.0);
        EXPECT_EQ(g[0], -v[0]);
        EXPECT_EQ(g[1], -v[1]);
        EXPECT_EQ(nv[0], std::fabs(v[0]));
        EXPECT_EQ(nv[1], 0.0);
      }
    }
  }
  // Only the full-weight passes are summed. Their eight redundancy numbers add up to FG, which is
  // 8 observations minus 4 unknowns = 4.
  EXPECT_NEAR(sum, r.fg, 1e-12);  // the redundancy numbers add up to FG
}

// ---- parameters, model types, settings --------------------------------------------------------

// Points of an affine transformation close to the identity, exact, for one solve from the
// default start values.
void add_affine_points(const Family& f) {
  // Targets made from the sources by a fixed formula: in the plane an affine map near the
  // identity, in space a turn of 1e-5 about z plus a shift. The points fit exactly, so one solve
  // from the default start values already gives the solution.
  for (int k = 0; k < 4; ++k) {
    int32_t ierr = kUnwrittenInt;
    double p = 1;
    if (&f == &kPlane) {
      double x = kSource2d[k][0], y = kSource2d[k][1];
      double X = 3 + 1.0002 * x + 0.0003 * y, Y = -2 - 0.0001 * x + 0.9997 * y;
      TR2AVA(&x, &y, &X, &Y, &p, &p, &ierr);
    } else {
      double x = kSource3d[k][0], y = kSource3d[k][1], z = kSource3d[k][2];
      double X = 3 + x - 1e-5 * y, Y = -2 + 1e-5 * x + y, Z = 1 + z;
      TR3AVA(&x, &y, &z, &X, &Y, &Z, &p, &p, &p, &ierr);
    }
    ASSERT_EQ(ierr, 0);
  }
}

// The parameters table of each family must have one row per parameter, numbered from 1. Its
// default start values must equal what a solve started from: the solved value minus its
// correction.
TEST(DocsTransformations, ParametersAndTheirDefaultStartValues) {
  for (const auto& [f, table] : {std::pair{&kPlane, "parameters-2d"}, std::pair{&kSpace, "parameters-3d"}}) {
    const auto rows = page().rows(table);
    ASSERT_EQ(static_cast<int>(rows.size()), f->params);
    // Models 6 and 1 leave every parameter free, so each one has a correction.
    ASSERT_EQ(f->start(f == &kPlane ? 6 : 1), 0);
    add_affine_points(*f);
    const SolveOut r = f->solve();
    ASSERT_EQ(r.ierr, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(std::string(f->name) + " parameter " + rows[i]["no."]);
      EXPECT_EQ(d::number(rows[i]["no."]), static_cast<double>(i + 1));
      // The solve started from the default values: solved value minus correction.
      EXPECT_NEAR(r.wpk[i] - r.dpk[i], d::number(rows[i]["default start value"]), 1e-12);
    }
  }
}

// "KPI 5, KPS 2, WPK 1" or "none".
std::vector<Setting> settings_of(const std::string& cell) {
  std::vector<Setting> out;
  if (cell == "none") return out;
  const std::vector<std::string> w = words(cell);
  if (w.size() != 3 || w[0].rfind("KPI ", 0) != 0 || w[1].rfind("KPS ", 0) != 0 || w[2].rfind("WPK ", 0) != 0)
    throw std::runtime_error("settings: " + cell);
  out.push_back({d::integer(w[0].substr(4)), d::integer(w[1].substr(4)),
                 d::number(w[2].substr(4))});
  return out;
}

// Each model type, with the row's settings, is solved on the affine points. KPS after the solve
// must match the row. FG must be 8 observations minus the row's unknowns. The row's ties must show
// as exactly equal parameters.
TEST(DocsTransformations, ModelTypes) {
  for (const auto& row : page().rows("model-types")) {
    SCOPED_TRACE(row["ITYP"] + " " + row["model"]);
    ASSERT_EQ(kPlane.start(d::integer(row["ITYP"]), settings_of(row["settings"])), 0);
    add_affine_points(kPlane);
    const SolveOut r = kPlane.solve();
    ASSERT_EQ(r.ierr, 0);
    std::vector<int32_t> kps;
    for (double v : values(row["KPS after `TR2LOE`"])) kps.push_back(static_cast<int32_t>(v));
    EXPECT_EQ(r.kps, kps);
    // Four points give 8 observations. For example 4 unknowns give FG 4.
    EXPECT_EQ(r.fg, 2 * 4 - d::integer(row["unknowns"]));
    const std::string ties = row["ties"];
    // eps1 and eps2 are wpk[2] and wpk[3]. When tied they must be exactly equal, otherwise they
    // must differ.
    if (ties.find("eps2 = eps1") != std::string::npos) EXPECT_EQ(r.wpk[3], r.wpk[2]);
    else EXPECT_NE(r.wpk[3], r.wpk[2]);
    // m1 and m2 are wpk[4] and wpk[5], checked the same way.
    if (ties.find("m2 = m1") != std::string::npos) EXPECT_EQ(r.wpk[5], r.wpk[4]);
    else EXPECT_NE(r.wpk[5], r.wpk[4]);
  }
}

TEST(DocsTransformations, ParameterSettings) {
  const double given = 3.5;  // tx; the points are a translation by (5, 7) and (10, 20, 30)
  for (const auto& row : page().rows("settings")) {
    for (const Family* f : {&kPlane, &kSpace}) {
      const std::string cell = row[f == &kPlane ? "2D" : "3D"];
      SCOPED_TRACE(std::string(f->name) + ", KPS " + row["KPS"] + ": " + cell);
      const int32_t status = d::integer(row["KPS"]);
      // Parameter 1 is given the row's status and the value 3.5. A status that the family refuses
      // must return the code in the cell.
      const int32_t ierr = f->start(f->model, {{1, status, given}});
      // "refused with " is 13 characters long, so the code starts at substr(13).
      if (cell.rfind("refused with ", 0) == 0) {
        EXPECT_EQ(ierr, d::integer(cell.substr(13)));
        continue;
      }
      ASSERT_EQ(ierr, 0);
      for (int k = 0; k < 4; ++k) ASSERT_EQ(f->add(k, 1.0), 0);
      const SolveOut r = f->solve();
      ASSERT_EQ(r.ierr, 0);
      // Fixed: the status reads 2 after the solve, the value is kept exactly, and no correction is
      // applied.
      if (cell.rfind("fixed at WPK", 0) == 0) {
        EXPECT_EQ(r.kps[0], 2);
        EXPECT_EQ(r.wpk[0], given);
        EXPECT_EQ(r.dpk[0], 0.0);
      } else if (cell.rfind("estimated from the start value WPK", 0) == 0) {
        EXPECT_EQ(r.kps[0], 1);
        EXPECT_NEAR(r.wpk[0] - r.dpk[0], given, 1e-12);
      } else if (cell.rfind("estimated from the default start value", 0) == 0 || cell.rfind("ignored", 0) == 0) {
        EXPECT_EQ(r.kps[0], 1);
        EXPECT_NEAR(r.wpk[0] - r.dpk[0], 0.0, 1e-12);
      } else {
        FAIL() << "unknown cell";
      }
    }
  }
}

// ---- conventions ------------------------------------------------------------------------------

TEST(DocsTransformations, SignOfThePlaneRotations) {
  // Each row gives eps1, eps2, m1, m2 and a point. TRFUMP forward and a solve with all six
  // parameters fixed must both give the row's XT, YT. The adjustment's inverse mode must lead back
  // to the point.
  for (const auto& row : page().rows("plane-sign")) {
    SCOPED_TRACE(row["eps1"] + " " + row["eps2"] + " " + row["m1"] + " " + row["m2"] + " at " + row["X"] + ", " +
                 row["Y"]);
    // Parameter order: tx, ty, eps1, eps2, m1, m2, with no translation.
    double par[6] = {0, 0, d::number(row["eps1"]), d::number(row["eps2"]), d::number(row["m1"]), d::number(row["m2"])};
    double x = d::number(row["X"]), y = d::number(row["Y"]), xt = kUnwritten, yt = kUnwritten;
    // Mode 1 transforms forward and mode 3 inversely, as the code tables use them.
    int32_t forward = 1, inverse = 3, ierr = kUnwrittenInt;
    TRFUMP(&forward, par, &x, &y, &xt, &yt, &ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_TRUE(d::agrees(xt, row["XT"])) << xt;
    EXPECT_TRUE(d::agrees(yt, row["YT"])) << yt;

    // The same parameters solved by an adjustment in which all are fixed.
    std::vector<Setting> fixed;
    for (int k = 0; k < 6; ++k) fixed.push_back({k + 1, 2, par[k]});
    ASSERT_EQ(kPlane.start(6, fixed), 0);
    ASSERT_EQ(kPlane.solve().ierr, 0);
    // TR2UMP uses the parameters solved just above, which were all fixed at par.
    TR2UMP(&forward, &x, &y, &xt, &yt, &ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_TRUE(d::agrees(xt, row["XT"])) << xt;
    EXPECT_TRUE(d::agrees(yt, row["YT"])) << yt;
    double bx = kUnwritten, by = kUnwritten;
    // The inverse starts from the transformed point and must return to (x, y) within 1e-9.
    TR2UMP(&inverse, &xt, &yt, &bx, &by, &ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(bx, x, 1e-9);
    EXPECT_NEAR(by, y, 1e-9);
  }
}

// The inverse parameters in WPZ must reproduce the inverse in the page's row form. Only for the
// similarity, where the angles and the scales are each equal, does TRFUMP applied to WPZ also give
// the inverse.
TEST(DocsTransformations, InverseParametersAreInRowForm) {
  struct Case {
    const char* name;
    std::array<double, 6> par;
    bool same_form;  // TRFUMP with WPZ is then the inverse too
  };
  const std::vector<Case> cases = {
      {"similarity", {100, 200, 0.1, 0.1, 1.5, 1.5}, true},
      {"affine", {100, 200, 0.1, 0.3, 1.5, 0.8}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Setting> fixed;
    for (int k = 0; k < 6; ++k) fixed.push_back({k + 1, 2, c.par[k]});
    ASSERT_EQ(kPlane.start(6, fixed), 0);
    const SolveOut r = kPlane.solve();
    ASSERT_EQ(r.ierr, 0);
    // Neither ierr is checked here, since the inverse is checked through the coordinates below.
    int32_t forward = 1, inverse = 3, ierr;
    double x = 10, y = 20, X, Y, bx, by;
    TR2UMP(&forward, &x, &y, &X, &Y, &ierr);
    TR2UMP(&inverse, &X, &Y, &bx, &by, &ierr);
    const std::vector<double>& z = r.wpz;
    // The rows as the page writes them.
    EXPECT_NEAR(z[0] + z[4] * (std::cos(z[2]) * X + std::sin(z[2]) * Y), bx, 1e-9);
    EXPECT_NEAR(z[1] + z[5] * (-std::sin(z[3]) * X + std::cos(z[3]) * Y), by, 1e-9);
    EXPECT_NEAR(bx, x, 1e-9);
    EXPECT_NEAR(by, y, 1e-9);
    double fx, fy;
    TRFUMP(&forward, z.data(), &X, &Y, &fx, &fy, &ierr);
    // TRFUMP's form applied to WPZ either matches the inverse or it does not. For the affine case
    // it must not.
    EXPECT_EQ(std::fabs(fx - x) < 1e-9 && std::fabs(fy - y) < 1e-9, c.same_form);
  }
}

// Each row turns a point by the angles a1, a2, a3 with no shift and scale 1. TRRUMP, TRRUMPAPR
// unless its cell is "—", and the solved adjustment must all give the row's cells.
TEST(DocsTransformations, RotationConvention) {
  for (const auto& row : page().rows("rotation-convention")) {
    SCOPED_TRACE(row["a1"] + ", " + row["a2"] + ", " + row["a3"] + " at " + row["point"]);
    const std::vector<double> p = values(row["point"]);
    // Parameter order: three shifts, three angles, then the scale.
    double par[7] = {0, 0, 0, value_of(row["a1"]), value_of(row["a2"]), value_of(row["a3"]), 1};
    int32_t forward = 1, ierr = kUnwrittenInt;
    std::array<double, 3> t;
    // The cell must hold exactly three words, compared in order with t.
    const auto expect_cell = [&](const std::string& cell) {
      const std::vector<std::string> w = words(cell);
      ASSERT_EQ(w.size(), 3u);
      for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(d::agrees(t[i], w[i])) << i << ": " << t[i];
    };
    TRRUMP(&forward, par, &p[0], &p[1], &p[2], &t[0], &t[1], &t[2], &ierr);
    ASSERT_EQ(ierr, 0);
    expect_cell(row["TRRUMP"]);
    if (row["TRRUMPAPR"] != "—") {
      TRRUMPAPR(&forward, par, &p[0], &p[1], &p[2], &t[0], &t[1], &t[2], &ierr);
      ASSERT_EQ(ierr, 0);
      expect_cell(row["TRRUMPAPR"]);
    }
    // The solved adjustment applies the same rotation.
    std::vector<Setting> fixed;
    for (int k = 0; k < 7; ++k) fixed.push_back({k + 1, 2, par[k]});
    // With all seven parameters fixed, TR3UMP must match the TRRUMP column, so the adjustment uses
    // the same convention.
    ASSERT_EQ(kSpace.start(1, fixed), 0);
    ASSERT_EQ(kSpace.solve().ierr, 0);
    TR3UMP(&forward, &p[0], &p[1], &p[2], &t[0], &t[1], &t[2], &ierr);
    ASSERT_EQ(ierr, 0);
    expect_cell(row["TRRUMP"]);
  }
}

TEST(DocsTransformations, TheAdjustmentEstimatesRotationsInTheSameConvention) {
  // Targets made here: each rotation turns the point anticlockwise about its axis, seen from the
  // axis's positive end, about the first axis first and the third last.
  const double a1 = 2e-5, a2 = -3e-5, a3 = 1e-5, m = 1.00001;
  // Turns v anticlockwise by a in the plane of the two other axes, taking them in cyclic order.
  // For axis 0 the pair is (y, z), for axis 2 it is (x, y).
  const auto turn = [](double a, int axis, std::array<double, 3> v) {
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    const double vi = v[i], vj = v[j];
    v[i] = std::cos(a) * vi - std::sin(a) * vj;
    v[j] = std::sin(a) * vi + std::cos(a) * vj;
    return v;
  };
  // Three points on the axes at the GRS80 equatorial radius and two general points, so every angle
  // and the scale are well determined.
  const double source[5][3] = {{6378137, 0, 0}, {0, 6378137, 0}, {0, 0, 6378137}, {4e6, 3e6, 3.9e6}, {-2e6, 5e6, 1e6}};
  double wpk[7] = {};
  // Four passes: a new start with model 1, then three restarts that re-add the same points. Each
  // pass copies the parameters, and the last pass's values are the ones checked.
  for (int pass = 0; pass < 4; ++pass) {
    ASSERT_EQ(kSpace.start(pass == 0 ? 1 : -1), 0);
    for (const auto& s : source) {
      // a1 about the first axis is applied first, then a2, then a3, as the comment above the test
      // states.
      std::array<double, 3> v = turn(a3, 2, turn(a2, 1, turn(a1, 0, {s[0], s[1], s[2]})));
      // Scaled by m, then shifted by (100, −50, 20). The shifts are not checked below.
      double X = 100 + m * v[0], Y = -50 + m * v[1], Z = 20 + m * v[2], p = 1;
      int32_t ierr = kUnwrittenInt;
      TR3AVA(&s[0], &s[1], &s[2], &X, &Y, &Z, &p, &p, &p, &ierr);
      ASSERT_EQ(ierr, 0);
    }
    const SolveOut r = kSpace.solve();
    ASSERT_EQ(r.ierr, 0);
    std::copy(r.wpk.begin(), r.wpk.end(), wpk);
  }
  // The tolerance is tight because the targets are exact and several passes have iterated the
  // solution.
  EXPECT_NEAR(wpk[3], a1, 1e-12);
  EXPECT_NEAR(wpk[4], a2, 1e-12);
  EXPECT_NEAR(wpk[5], a3, 1e-12);
  EXPECT_NEAR(wpk[6], m, 1e-12);
}

// A point on GRS80 at latitude phi, longitude lam (radians), height 0, with the ellipsoid's
// up (along the normal) and north directions there.
struct OnEllipsoid {
  std::array<double, 3> point, up, north;
};
// Geodetic to Cartesian coordinates at height 0 on GRS80. N = a / √(1 − e² sin²φ), with z scaled
// by (1 − e²). up is the unit normal, and north is its derivative with respect to φ.
OnEllipsoid on_grs80(double phi, double lam) {
  const double a = 6378137.0, f = 1 / 298.257222101, e2 = f * (2 - f);
  const double N = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
  return {{N * std::cos(phi) * std::cos(lam), N * std::cos(phi) * std::sin(lam), N * (1 - e2) * std::sin(phi)},
          {std::cos(phi) * std::cos(lam), std::cos(phi) * std::sin(lam), std::sin(phi)},
          {-std::sin(phi) * std::cos(lam), -std::sin(phi) * std::sin(lam), std::cos(phi)}};
}

// TR3HOR gives the local east, north and up components of v at p. The sentinels show any component
// left unwritten.
std::array<double, 3> local(const std::array<double, 3>& p, const std::array<double, 3>& v) {
  std::array<double, 3> enu = {kUnwritten, kUnwritten, kUnwritten};
  TR3HOR(&p[0], &p[1], &p[2], &v[0], &v[1], &v[2], &enu[0], &enu[1], &enu[2]);
  return enu;
}

// For each row's latitude at longitude 10°: ψ, the geocentric latitude, gives φ − ψ in arc
// minutes. The normal and north vectors, taken into TR3HOR's frame, must show the row's millimetre
// values. East must come out exact.
TEST(DocsTransformations, LocalFrameAtTheSphericalLatitude) {
  const double deg = kHalfPi / 90, lam = 10 * deg;
  for (const auto& row : page().rows("local-frame")) {
    SCOPED_TRACE("latitude " + row["latitude φ (°)"]);
    const double phi = d::number(row["latitude φ (°)"]) * deg;
    const OnEllipsoid e = on_grs80(phi, lam);
    // ψ is the angle of the point seen from the centre, which is what TR3HOR's frame is built on.
    const double psi = std::atan2(e.point[2], std::hypot(e.point[0], e.point[1]));
    // (φ − ψ) / deg gives degrees, and × 60 gives arc minutes.
    EXPECT_TRUE(d::agrees((phi - psi) / deg * 60, row["φ − ψ (′)"])) << (phi - psi) / deg * 60;

    const std::array<double, 3> up = local(e.point, e.up), north = local(e.point, e.north);
    // A 1 m step along the ellipsoid's normal shows a north part of sin(φ − ψ) m, given here in
    // mm.
    EXPECT_TRUE(d::agrees(up[1] * 1000, row["DN of 1 m along the normal (mm)"])) << up[1] * 1000;
    EXPECT_TRUE(d::agrees(north[2] * 1000, row["DU of 1 m north on the ellipsoid (mm)"])) << north[2] * 1000;
    // The frame is the ellipsoid's turned about east by phi - psi; east itself is exact.
    EXPECT_NEAR(up[0], 0.0, 1e-15);
    // Both the normal and north lie in the meridian plane, so neither has an east part.
    EXPECT_NEAR(north[0], 0.0, 1e-15);
    EXPECT_NEAR(up[1], std::sin(phi - psi), 1e-15);
    EXPECT_NEAR(up[2], std::cos(phi - psi), 1e-15);
    EXPECT_NEAR(north[1], std::cos(phi - psi), 1e-15);
    // The unit east vector at longitude λ, perpendicular to the meridian plane.
    const std::array<double, 3> east = {-std::sin(lam), std::cos(lam), 0};
    const std::array<double, 3> e_enu = local(e.point, east);
    EXPECT_NEAR(e_enu[0], 1.0, 1e-15);
    EXPECT_NEAR(e_enu[1], 0.0, 1e-15);
    EXPECT_NEAR(e_enu[2], 0.0, 1e-15);
  }
}

TEST(DocsTransformations, LocalFrameOnTheAxisAndAtTheOrigin) {
  const std::array<double, 3> v = {1, 2, 3};
  // A point on the z axis near the pole, and the origin itself, where the spherical frame has its
  // special cases.
  const std::array<double, 3> pole = local({0, 0, 6356752.3}, v), origin = local({0, 0, 0}, v);
  // At the north pole: DE = DY, DN = -DX, DU = DZ; at the origin: DE = DY, DN = DZ, DU = DX.
  EXPECT_EQ(pole, (std::array<double, 3>{2, -1, 3}));
  // The vector (1, 2, 3) must come out as (2, 3, 1) at the origin.
  EXPECT_EQ(origin, (std::array<double, 3>{2, 3, 1}));
}

// ---- start values -----------------------------------------------------------------------------

// TR2PAR just off a quarter turn: IKRIT 1 stops with IERR 0 on parameters that miss the exact
// points by more than 100 m, IKRIT 0 solves them, as the rows state.
TEST(DocsTransformations, Tr2parJustOffAQuarterTurn) {
  // One degree in radians, used for the row's EPS.
  constexpr double kDegree = 3.141592653589793 / 180;
  int rows = 0;
  for (const auto& row : page().rows("tr2par-near-a-quarter-turn")) {
    SCOPED_TRACE(row["EPS (°)"] + ", IKRIT " + row["IKRIT"]);
    const double e = d::number(row["EPS (°)"]) * kDegree;
    // The corners of a 1000 m square centred at 0. The targets are turned by EPS and shifted by
    // (100, 200).
    double x[4] = {-500, 500, 500, -500}, y[4] = {-500, -500, 500, 500}, X[4], Y[4];
    for (int k = 0; k < 4; ++k) {
      X[k] = 100 + std::cos(e) * x[k] + std::sin(e) * y[k];
      Y[k] = 200 - std::sin(e) * x[k] + std::cos(e) * y[k];
    }
    // ierr starts at −1, so a call that does not write it fails the comparison unless the row
    // expects −1.
    int32_t ityp = 4, np = 4, ikrit = d::integer(row["IKRIT"]), kps[6], fg, ierr = -1;
    double p = 1, tol = 1e-6, w[6], f[6], vtpv, s0;
    // A similarity (ITYP 4) from four exact points. IKRIT comes from the row.
    TR2PAR(&ityp, &np, x, y, X, Y, &p, &ikrit, &tol, kps, w, f, &vtpv, &s0, &fg, &ierr);
    EXPECT_EQ(ierr, d::integer(row["IERR"]));
    double worst = 0;
    for (int k = 0; k < 4; ++k) {
      int32_t one = 1, e2 = -1;
      double xt, yt;
      // TR2PAR's parameters are applied forward to each source point. The largest miss in either
      // coordinate decides the row's last column.
      TRFUMP(&one, w, &x[k], &y[k], &xt, &yt, &e2);
      ASSERT_EQ(e2, 0);
      worst = std::fmax(worst, std::fmax(std::fabs(xt - X[k]), std::fabs(yt - Y[k])));
    }
    const std::string missed = row["points missed by more than 100 m"];
    if (missed == "yes") {
      EXPECT_GT(worst, 100.0);
    } else {
      // The only other text allowed in the column.
      ASSERT_EQ(missed, "no (within 1e-6 m)");
      EXPECT_LT(worst, 1e-6);
    }
    ++rows;
  }
  // The table must have exactly six rows, so a dropped row is noticed.
  EXPECT_EQ(rows, 6);
}

// For each 2D row, TR2NAE from the row's two point pairs must give the row's PAR, and TRFUMP with
// it must map both source points onto their targets. For each 3D row, TR3NAE from a fixed triangle
// must give PAR and map the triangle.
TEST(DocsTransformations, StartValueExamples) {
  for (const auto& row : page().rows("tr2nae-example")) {
    const std::vector<double> x1 = values(row["X1"]), y1 = values(row["Y1"]), x2 = values(row["X2"]),
                              y2 = values(row["Y2"]), want = values(row["PAR"]);
    double par[6];
    int32_t ierr = kUnwrittenInt;
    // The data of each vector is read as two coordinates for TR2NAE.
    TR2NAE(x1.data(), y1.data(), x2.data(), y2.data(), par, &ierr);
    ASSERT_EQ(ierr, 0);
    const std::vector<std::string> w = words(row["PAR"]);
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(d::agrees(par[k], w[static_cast<size_t>(k)])) << k << ": " << par[k];
    // The similarity maps both source points onto their targets.
    for (int k = 0; k < 2; ++k) {
      int32_t one = 1;
      double xt, yt;
      TRFUMP(&one, par, &x1[static_cast<size_t>(k)], &y1[static_cast<size_t>(k)], &xt, &yt, &ierr);
      EXPECT_NEAR(xt, x2[static_cast<size_t>(k)], 1e-12);
      EXPECT_NEAR(yt, y2[static_cast<size_t>(k)], 1e-12);
    }
    // Checked after the loop above has read six values from the words, so only a PAR cell of other
    // length fails here.
    ASSERT_EQ(want.size(), 6u);
  }
  // The 3D source is the same triangle for every row: points 10 m along each axis.
  const double x1[3] = {10, 0, 0}, y1[3] = {0, 10, 0}, z1[3] = {0, 0, 10};
  for (const auto& row : page().rows("tr3nae-example")) {
    SCOPED_TRACE(row["PAR"]);
    const std::vector<double> x2 = values(row["X2"]), y2 = values(row["Y2"]), z2 = values(row["Z2"]);
    double par[7];
    int32_t ierr = kUnwrittenInt;
    TR3NAE(x1, y1, z1, x2.data(), y2.data(), z2.data(), par, &ierr);
    ASSERT_EQ(ierr, 0);
    const std::vector<std::string> w = words(row["PAR"]);
    ASSERT_EQ(w.size(), 7u);
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(d::agrees(par[k], w[static_cast<size_t>(k)])) << k << ": " << par[k];
    for (int k = 0; k < 3; ++k) {
      int32_t one = 1;
      double t[3];
      // TRRUMP forward with the solved PAR must reproduce each target within 1e-9.
      TRRUMP(&one, par, &x1[k], &y1[k], &z1[k], &t[0], &t[1], &t[2], &ierr);
      EXPECT_NEAR(t[0], x2[static_cast<size_t>(k)], 1e-9);
      EXPECT_NEAR(t[1], y2[static_cast<size_t>(k)], 1e-9);
      EXPECT_NEAR(t[2], z2[static_cast<size_t>(k)], 1e-9);
    }
  }
}

}  // namespace

namespace {

// The numbers inside the meanings: the weight limit of 16 ("a weight below 1e-20") is where a
// point stops being added, and TR2PAR's "within 100 solves" is where it gives up, read from the
// page, not from the test.
TEST(DocsTransformations, NumbersInTheMeaningsAreTheLibrarys) {
  // The weight limit is taken from the last word of code 16's meaning. The number of solves is
  // taken from the word after "within" in code 19's meaning.
  std::string weight_meaning, solves_meaning;
  for (const auto& row : page().rows("transformation-codes")) {
    if (d::integer(row["IERR"]) == 16) weight_meaning = row["meaning"];
    if (d::integer(row["IERR"]) == 19) solves_meaning = row["meaning"];
  }
  const std::vector<std::string> w = d::words(weight_meaning);
  ASSERT_FALSE(w.empty());
  // The last word of the meaning is read as a number, for example "1e-20".
  const double limit = d::number(w.back());
  // A fresh start for each check, so the two adds below do not depend on each other.
  kPlane.open();
  EXPECT_EQ(kPlane.add(0, limit), 0) << "a weight of the limit itself is taken";
  kPlane.open();
  // (1 − 1e-12) puts the weight just under the limit, which gives 16.
  EXPECT_EQ(kPlane.add(0, limit * (1 - 1e-12)), 16) << "a weight just below the limit";

  // "no convergence within N solves": the number of solves is not seen from outside, so it is
  // held to the limit of TR2PAR's loop in the sources.
  const std::vector<std::string> s = d::words(solves_meaning);
  // The word right after "within" must be the loop limit from the sources, for example "within 100
  // solves".
  const auto within = std::find(s.begin(), s.end(), "within");
  ASSERT_NE(within, s.end());
  ASSERT_NE(within + 1, s.end());
  EXPECT_EQ(d::integer(*(within + 1)), palvek::transform::kMaxSolves);
}

}  // namespace

// ---- each routine's own code table ------------------------------------------------------------

namespace {

// Every output of a call, so that a test can see what it wrote: the values start as kUnwritten.
struct Outputs {
  // Twelve values is the largest output count, that of TR3ANA. The smaller calls use the front of
  // the vector and leave the rest as sentinels.
  std::vector<double> v = std::vector<double>(12, kUnwritten);
  int32_t ierr = kUnwrittenInt;
  // True only when no value was written. The check covers all twelve values, so a write past a
  // routine's own outputs would also show.
  bool untouched() const {
    return std::all_of(v.begin(), v.end(), [](double x) { return x == kUnwritten; });
  }
};

// The shifts at (10, 20) or (10, 20, 30), written into v[0..1] or v[0..2].
Outputs edu(const Family& f) {
  Outputs o;
  double x = 10, y = 20, z = 30;
  if (&f == &kPlane) TR2EDU(&x, &y, &o.v[0], &o.v[1], &o.ierr);
  else TR3EDU(&x, &y, &z, &o.v[0], &o.v[1], &o.v[2], &o.ierr);
  return o;
}
// The outputs come in groups of dim (2 or 3): residuals, redundancy numbers, normalised residuals,
// gross errors. The checks at the 1e-21 call below depend on this order.
Outputs ana(const Family& f, double p) {
  Outputs o;
  double* w = o.v.data();
  if (&f == &kPlane) {
    double x = 60, y = 70, X = 65, Y = 77;
    TR2ANA(&x, &y, &X, &Y, &p, &p, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &o.ierr);
  } else {
    double x = 60, y = 70, z = 40, X = 70, Y = 90, Z = 70;
    TR3ANA(&x, &y, &z, &X, &Y, &Z, &p, &p, &p, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], &w[9],
           &w[10], &w[11], &o.ierr);
  }
  return o;
}
// Transforms (10, 20) or (10, 20, 30) with mode iart into v.
Outputs ump(const Family& f, int32_t iart) {
  Outputs o;
  double x = 10, y = 20, z = 30;
  if (&f == &kPlane) TR2UMP(&iart, &x, &y, &o.v[0], &o.v[1], &o.ierr);
  else TR3UMP(&iart, &x, &y, &z, &o.v[0], &o.v[1], &o.v[2], &o.ierr);
  return o;
}
// Looks only at FG, ISING, the first KPS and the first WPK. These are enough to show that a
// refused solve wrote nothing.
bool solve_untouched(const SolveOut& r) {
  return r.fg == kUnwrittenInt && r.ising == kUnwrittenInt && r.kps[0] == kUnwrittenInt && r.wpk[0] == kUnwritten;
}

// For each family, one block per routine table. Each block provokes every row by label with the
// code the call returned, checks the row's "what is written" cell, and with expect_complete
// requires every row of the table to be provoked. Then TR2PAR and the three routines with given
// parameters follow.
TEST(DocsTransformations, EachRoutinesCodesComeFromTheirConditions) {
  for (const Family* fp : {&kPlane, &kSpace}) {
    const Family& f = *fp;
    const bool plane = fp == &kPlane;
    SCOPED_TRACE(f.name);
    const std::string n = plane ? "tr2" : "tr3";
    // A stored code: the row must say so, and the family's restart must return the same code.
    const auto stored_as = [&](d::CodeRows& t, const d::Page::Row& row, int32_t code) {
      t.says(row, "what is written", "the stored code");
      EXPECT_EQ(f.restart(), code);
    };
    // A failure stored before the call: a second solve without restart (7).
    const auto failed = [&] {
      f.solved();
      ASSERT_EQ(f.solve().ierr, 7);
    };

    {
      d::CodeRows t(page(), n + "ini-codes");
      // The row's label depends on the family, since the two accept different ITYP values.
      stored_as(t, t.provoked(plane ? "`ITYP` not 4, 5, 6 or −1" : "`ITYP` not 1 or −1", f.start(plane ? 3 : 2)), 1);
      const std::string bad = "a setting with a bad parameter number";
      // The same row covers all three bad settings: the number, the status and the duplicate.
      stored_as(t, t.provoked(bad, f.start(f.model, {{f.params + 1, 0, 0.0}})), 2);
      stored_as(t, t.provoked(bad, f.start(f.model, {{1, plane ? 5 : 3, 0.0}})), 3);
      stored_as(t, t.provoked(bad, f.start(f.model, {{2, 0, 0.0}, {2, 1, 3.0}})), 4);
      // The settings after the failing one still applied, the code of the last failing one.
      EXPECT_EQ(f.start(f.model, {{f.params + 1, 0, 0.0}, {1, 9, 0.0}, {3, 2, 0.0}}), 3);
      // A plain new start clears the stored code before the restart is tried while unsolved.
      f.open();
      stored_as(t, t.provoked("`ITYP` −1 while the adjustment is not solved", f.restart()), 5);
      failed();
      // After a failure, restart must answer the stored 7, and the row is then provoked with
      // d::kStoredCode. Any other answer is passed as −1.
      const d::Page::Row row = t.provoked("`ITYP` −1 after a failure", f.restart() == 7 ? d::kStoredCode : -1);
      t.says(row, "what is written", "nothing");
      t.expect_complete();
    }
    {
      d::CodeRows t(page(), n + "ava-codes");
      f.solved();
      stored_as(t, t.provoked("not started, already solved, or interrupted", f.add(0, 1.0)), 6);
      // Back to the loaded state, where adding a point is also refused with 6.
      f.reset();
      EXPECT_EQ(f.add(0, 1.0), 6) << "not started";
      // Collecting points, then a fit by another user of the engine: the next add is refused with
      // 6.
      f.collecting();
      palvek_test::run_other_kernel_fit();
      EXPECT_EQ(f.add(0, 1.0), 6) << "interrupted";
      f.open();
      EXPECT_EQ(f.add(0, 1.0), 0);
      const int32_t state = f.state();
      // A weight of 1e-21 lies below 1e-20.
      const d::Page::Row row = t.provoked(plane ? "`PX` or `PY` below 1e-20" : "`PX`, `PY` or `PZ` below 1e-20", f.add(1, 1e-21));
      t.says(row, "what is written", "nothing: the point is not added, the state is unchanged");
      EXPECT_EQ(f.state(), state);
      // One point of three (2D: four) unknowns less: the refused point was not counted.
      EXPECT_EQ(f.solve().fg, plane ? 2 - 4 : 3 - 7);
      failed();
      t.says(t.provoked("after a failure", f.add(0, 1.0) == 7 ? d::kStoredCode : -1), "what is written", "nothing");
      t.expect_complete();
    }
    {
      d::CodeRows t(page(), n + "loe-codes");
      f.solved();
      // A second solve after a successful one gives 7.
      SolveOut r = f.solve();
      stored_as(t, t.provoked("not in state 1 or 2", r.ierr), 7);
      f.open();
      // Opened with no points: the solve also gives 7, not 8.
      r = f.solve();
      EXPECT_EQ(r.ierr, 7) << "unknowns and no point";
      f.open();
      ASSERT_EQ(f.add(0, 1.0), 0);
      // One point gives code 8. Only FG is written, which shows as ISING and WPK still holding
      // sentinels.
      r = f.solve();
      d::Page::Row row = t.provoked("`FG` < 0", r.ierr);
      t.says(row, "what is written", "`FG`; the stored code");
      EXPECT_EQ(r.fg, plane ? 2 - 4 : 3 - 7);
      EXPECT_EQ(r.ising, kUnwrittenInt);
      EXPECT_EQ(r.wpk[0], kUnwritten);
      EXPECT_EQ(f.restart(), 8);
      // Points on one line leave a rotation about it undetermined.
      ASSERT_EQ(f.start(plane ? 6 : 1), 0);
      for (int k = 0; k < 3; ++k) {
        int32_t ierr = kUnwrittenInt;
        double x = 10.0 * k, y = 0, z = 0, p = 1, X = x + 1, Y = 2, Z = 3;
        if (plane) TR2AVA(&x, &y, &X, &Y, &p, &p, &ierr);
        else TR3AVA(&x, &y, &z, &X, &Y, &Z, &p, &p, &p, &ierr);
        ASSERT_EQ(ierr, 0);
      }
      // Three points on a line: FG is 6 − 6 = 0 in the plane and 9 − 7 = 2 in space. ISING names a
      // parameter from 1 to params.
      r = f.solve();
      row = t.provoked("singular normal equations", r.ierr);
      t.says(row, "what is written", "`FG`, `ISING`; the stored code");
      EXPECT_EQ(r.fg, plane ? 6 - 6 : 9 - 7);
      EXPECT_GE(r.ising, 1);
      EXPECT_LE(r.ising, f.params);
      EXPECT_EQ(r.wpk[0], kUnwritten);
      EXPECT_EQ(f.restart(), 9);
      f.collecting();
      palvek_test::run_other_kernel_fit();
      // Interrupted after collecting four points: FG is 8 − 4 = 4 in the plane and 12 − 7 = 5 in
      // space. No parameters are written.
      r = f.solve();
      row = t.provoked("interrupted while collecting points", r.ierr);
      t.says(row, "what is written", "`FG`; the stored code");
      EXPECT_EQ(r.fg, plane ? 8 - 4 : 12 - 7);
      EXPECT_EQ(r.ising, kUnwrittenInt);
      EXPECT_EQ(r.wpk[0], kUnwritten);
      EXPECT_EQ(f.restart(), 9);
      if (plane) {
        // m1 fixed at 0: both source axes go onto the target's y axis.
        ASSERT_EQ(f.start(6, {{1, 2, 0.0}, {2, 2, 0.0}, {3, 2, 0.0}, {4, 2, 0.0}, {5, 2, 0.0}, {6, 2, 1.0}}), 0);
        // Every parameter is fixed, so FG is 0 and KPS reads 2. The solution has no inverse, so
        // WPZ is not written.
        r = f.solve();
        row = t.provoked("the solution maps both source axes onto one line", r.ierr);
        t.says(row, "what is written", "everything but `WPZ` and `ISING`; the stored code");
        EXPECT_EQ(r.fg, 0);
        EXPECT_EQ(r.kps[0], 2);
        EXPECT_EQ(r.wpk[5], 1.0);
        EXPECT_EQ(r.wpz[0], kUnwritten);
        EXPECT_EQ(r.ising, kUnwrittenInt);
        EXPECT_EQ(f.restart(), 15);
      } else {
        // The cube turned half a turn about the third axis, from the default start values: the
        // first solve lands on a negative scale.
        ASSERT_EQ(f.start(1), 0);
        for (int k = 0; k < 8; ++k) {
          int32_t ierr = kUnwrittenInt;
          double x = k & 1 ? 10 : -10, y = k & 2 ? 10 : -10, z = k & 4 ? 10 : -10, p = 1;
          double X = -x, Y = -y, Z = z;
          TR3AVA(&x, &y, &z, &X, &Y, &Z, &p, &p, &p, &ierr);
          ASSERT_EQ(ierr, 0);
        }
        // Eight corners give 24 observations, and FG is 24 − 7 = 17. Parameters are written even
        // though the scale is not positive.
        r = f.solve();
        row = t.provoked("the solved scale is 0 or less", r.ierr);
        t.says(row, "what is written", "everything but `ISING`");
        EXPECT_EQ(r.fg, 24 - 7);
        EXPECT_NE(r.wpk[0], kUnwritten);
        EXPECT_EQ(r.ising, kUnwrittenInt);
        EXPECT_EQ(f.restart(), 17);
      }
      failed();
      // A solve after the stored 7 writes nothing at all.
      r = f.solve();
      t.says(t.provoked("after a failure", r.ierr == 7 ? d::kStoredCode : -1), "what is written", "nothing");
      EXPECT_TRUE(solve_untouched(r));
      t.expect_complete();
    }
    {
      d::CodeRows t(page(), n + "edu-codes");
      // Opened but not solved, shifts give 10 and no value is written.
      f.open();
      Outputs o = edu(f);
      stored_as(t, t.provoked("not solved", o.ierr), 10);
      EXPECT_TRUE(o.untouched());
      failed();
      o = edu(f);
      t.says(t.provoked("after a failure", o.ierr == 7 ? d::kStoredCode : -1), "what is written", "nothing");
      EXPECT_TRUE(o.untouched());
      t.expect_complete();
    }
    {
      d::CodeRows t(page(), n + "ana-codes");
      f.collecting();
      // Collecting but not solved, analysis gives 11 and writes nothing.
      Outputs o = ana(f, 1.0);
      stored_as(t, t.provoked("not solved", o.ierr), 11);
      EXPECT_TRUE(o.untouched());
      f.solved();
      // A fit by another user of the engine after the solve: the analysis is refused but the code
      // is not kept. TR2UMP or TR3UMP still works with the solution.
      palvek_test::run_other_kernel_fit();
      o = ana(f, 1.0);
      d::Page::Row row = t.provoked("interrupted after the solve", o.ierr);
      t.says(row, "what is written", "nothing; not stored");
      EXPECT_TRUE(o.untouched());
      EXPECT_EQ(ump(f, 1).ierr, 0) << "the solution stays usable";
      f.solved();
      // Weights of 1e-21 give 16 while all outputs are written: redundancy numbers 1, normalised
      // residuals 0, and gross errors equal to −v.
      o = ana(f, 1e-21);
      row = t.provoked(plane ? "`PX` or `PY` below 1e-20" : "`PX`, `PY` or `PZ` below 1e-20", o.ierr);
      t.says(row, "what is written", "every output");
      const int dim = plane ? 2 : 3;
      for (int k = 0; k < dim; ++k) {
        EXPECT_EQ(o.v[static_cast<size_t>(dim + k)], 1.0) << "redundancy number " << k;  // R
        EXPECT_EQ(o.v[static_cast<size_t>(2 * dim + k)], 0.0) << "normalised residual " << k;
        EXPECT_EQ(o.v[static_cast<size_t>(3 * dim + k)], -o.v[static_cast<size_t>(k)]) << "gross error " << k;
      }
      // The failure is not stored, so restart succeeds on the solved adjustment and returns 0.
      EXPECT_EQ(f.restart(), 0) << "16 is not stored";
      failed();
      o = ana(f, 1.0);
      t.says(t.provoked("after a failure", o.ierr == 7 ? d::kStoredCode : -1), "what is written", "nothing");
      EXPECT_TRUE(o.untouched());
      t.expect_complete();
    }
    {
      d::CodeRows t(page(), n + "ump-codes");
      f.open();
      // Opened but not solved, transformation gives 13.
      Outputs o = ump(f, 1);
      stored_as(t, t.provoked("not solved", o.ierr), 13);
      EXPECT_TRUE(o.untouched());
      f.solved();
      // Mode 5 in the plane or mode 3 in space is refused with 14, and nothing is written.
      o = ump(f, plane ? 5 : 3);
      stored_as(t, t.provoked(plane ? "`IART` outside 1..4" : "`IART` not 1 or 2", o.ierr), 14);
      EXPECT_TRUE(o.untouched());
      f.solved();
      // Modes 4 and 2 are the highest ones each family accepts.
      EXPECT_EQ(ump(f, plane ? 4 : 2).ierr, 0) << "the last mode accepted";
      if (plane) {
        // The same fixed solve as the code 15 row above. Mode 3 then needs the inverse that this
        // solve could not form.
        ASSERT_EQ(f.start(6, {{1, 2, 0.0}, {2, 2, 0.0}, {3, 2, 0.0}, {4, 2, 0.0}, {5, 2, 0.0}, {6, 2, 1.0}}), 0);
        ASSERT_EQ(f.solve().ierr, 15);
        o = ump(f, 3);
        t.says(t.provoked("the last solve found no inverse", o.ierr), "what is written", "nothing");
        EXPECT_TRUE(o.untouched());
      }
      failed();
      o = ump(f, 1);
      t.says(t.provoked("after a failure", o.ierr == 7 ? d::kStoredCode : -1), "what is written", "nothing");
      EXPECT_TRUE(o.untouched());
      t.expect_complete();
    }
    {
      d::CodeRows t(page(), n + "nae-codes");
      // Neither NAE routine touches the adjustment: its state must be the same before and after.
      f.solved();
      const int32_t state = f.state();
      Outputs o;
      if (plane) {
        // The source points are 1e-5 m apart, below 1e-4.
        double x1[2] = {5, 5.00001}, y1[2] = {7, 7}, x2[2] = {0, 10}, y2[2] = {0, 0};
        TR2NAE(x1, y1, x2, y2, o.v.data(), &o.ierr);
        t.says(t.provoked("closer than 1e-4 m to each other", o.ierr), "what is written", "nothing");
        EXPECT_TRUE(o.untouched());
        // Just beyond the limit in the target system: a solution.
        double far2[2] = {0, 2e-4};
        // The source points are now 10 m apart, and the targets are 2e-4 m apart. That is just
        // over the limit, so a solution follows.
        double near1[2] = {5, 15};
        TR2NAE(near1, y1, far2, y2, o.v.data(), &o.ierr);
        EXPECT_EQ(o.ierr, 0);
      } else {
        // The triangle (0,0,0), (5e-5,0,0), (0,0,0) has squared sides 2.5e-9 + 2.5e-9 + 0 = 5e-9,
        // below 1e-8.
        double zero[3] = {0, 0, 0}, tiny[3] = {0, 5e-5, 0}, x2[3] = {10, 0, 0}, y2[3] = {0, 10, 0}, z2[3] = {0, 0, 10};
        TR3NAE(tiny, zero, zero, x2, y2, z2, o.v.data(), &o.ierr);
        t.says(t.provoked("the squared sides of either triangle add up to less than 1e-8 m²", o.ierr), "what is written",
               "nothing");
        EXPECT_TRUE(o.untouched());
        // On one line, both triangles of a size: only the scale is written.
        double line[3] = {0, 10, 20};
        o = Outputs{};
        // Sources (0,0,0), (10,0,0), (20,0,0) and targets (0,0,0), (0,10,0), (0,20,0). Both lie on
        // lines of equal length, so only the scale is written, as 1.
        TR3NAE(line, zero, zero, zero, line, zero, o.v.data(), &o.ierr);
        t.says(t.provoked("the points lie on one line", o.ierr), "what is written", "`PAR`(7), the scale");
        for (size_t k = 0; k < 6; ++k) EXPECT_EQ(o.v[k], kUnwritten) << k;
        EXPECT_EQ(o.v[6], 1.0);
      }
      EXPECT_EQ(f.state(), state) << "the adjustment is neither read nor changed";
      t.expect_complete();
    }
  }
  {
    // The driver of the 2D iteration.
    d::CodeRows t(page(), "tr2par-codes");
    // TR2PAR's outputs. Only kps, wpk, fg, ierr, vtpv and s0 start as sentinels, so fpk is not
    // checked.
    struct Run {
      int32_t kps[6], fg = kUnwrittenInt, ierr = kUnwrittenInt;
      double wpk[6], fpk[6], vtpv = kUnwritten, s0 = kUnwritten;
    };
    // Every run uses IKRIT 0, and IERR and the outputs are returned together.
    const auto run = [](int32_t ityp, int32_t np, const double* xs, const double* ys, const double* xt, const double* yt,
                        double p, double tol) {
      Run r;
      std::fill(std::begin(r.kps), std::end(r.kps), kUnwrittenInt);
      std::fill(std::begin(r.wpk), std::end(r.wpk), kUnwritten);
      int32_t ikrit = 0;
      TR2PAR(&ityp, &np, xs, ys, xt, yt, &p, &ikrit, &tol, r.kps, r.wpk, r.fpk, &r.vtpv, &r.s0, &r.fg, &r.ierr);
      return r;
    };
    const double xs[3] = {0, 1, 0}, ys[3] = {0, 0, 1}, line[3] = {0, 10, 20}, zeros[3] = {0, 0, 0};
    // A weight of 1e-21 is refused before any solve, so FG and WPK stay unwritten.
    Run r = run(4, 3, xs, ys, xs, ys, 1e-21, 1e-6);
    t.says(t.provoked("`P` below 1e-20", r.ierr), "what is written", "nothing");
    EXPECT_EQ(r.fg, kUnwrittenInt);
    EXPECT_EQ(r.wpk[0], kUnwritten);
    // A negative tolerance never converges. The last solve's outputs remain: FG is 3 points × 2 −
    // 4 = 2, and the scale is 1, since source equals target.
    r = run(4, 3, xs, ys, xs, ys, 1.0, -1.0);
    t.says(t.provoked("not converged after 100 solves", r.ierr), "what is written", "the outputs of the last solve");
    EXPECT_EQ(r.fg, 2);
    EXPECT_EQ(r.wpk[4], 1.0);
    // After the 100 solves the plane's adjustment is left solved, so the transformation works.
    EXPECT_EQ(ump(kPlane, 1).ierr, 0) << "the adjustment is solved";
    const std::string failed = "the solve failed";
    // No points, one point, and points on a line: each solve fails, and the row says TR2PAR writes
    // what TR2LOE wrote.
    for (const Run& s : {run(4, 0, xs, ys, xs, ys, 1.0, 1e-6), run(4, 1, xs, ys, xs, ys, 1.0, 1e-6),
                         run(6, 3, line, zeros, line, zeros, 1.0, 1e-6)}) {
      t.says(t.provoked(failed, s.ierr), "what is written", "what `TR2LOE` wrote");
    }
    // Targets independent of x: the solved m1 is 0.
    const double X[3] = {0, 0, 1}, Y[3] = {0, 0, 1};
    // The same row, from a solve that fails with 15. FG is 0 under model 6, and parameter 1 is
    // still free, KPS 1.
    r = run(6, 3, xs, ys, X, Y, 1.0, 1e-6);
    t.provoked(failed, r.ierr);
    EXPECT_EQ(r.fg, 0);
    EXPECT_EQ(r.kps[0], 1);
    t.expect_complete();
  }
  // TRFUMP has its own table, and TRRUMP and TRRUMPAPR share one. name[2] is 'F' only for TRFUMP.
  for (const char* name : {"TRFUMP", "TRRUMP", "TRRUMPAPR"}) {
    SCOPED_TRACE(name);
    const std::string table = name[2] == 'F' ? "trfump-codes" : "trrump-codes";
    d::CodeRows t(page(), table);
    // Both families are solved first, so a restart returning 0 afterwards shows that no code was
    // stored by the call.
    kPlane.solved();
    kSpace.solved();
    Outputs o;
    // Mode 3 lies outside 1 and 2 for all three routines.
    const int32_t iart = 3;
    // PAR is not read: a null pointer shows it.
    if (name[2] == 'F') TRFUMP(&iart, nullptr, &o.v[0], &o.v[1], &o.v[2], &o.v[3], &o.ierr);
    else if (std::string(name) == "TRRUMP") TRRUMP(&iart, nullptr, &o.v[0], &o.v[1], &o.v[2], &o.v[3], &o.v[4], &o.v[5], &o.ierr);
    else TRRUMPAPR(&iart, nullptr, &o.v[0], &o.v[1], &o.v[2], &o.v[3], &o.v[4], &o.v[5], &o.ierr);
    t.says(t.provoked("`IART` not 1 or 2", o.ierr), "what is written", "nothing; `PAR` is not read; nothing stored");
    EXPECT_TRUE(o.untouched());
    // Both restarts return 0, so the refused call stored nothing in either family.
    EXPECT_EQ(kPlane.restart(), 0);
    EXPECT_EQ(kSpace.restart(), 0);
    t.expect_complete();
  }
}

}  // namespace
