// docs/grids.md held to the library: its table of grid codes against the named codes of the grid
// family (both directions), its slot states, and its tables of query, inverse and kernel results
// through the exported routines, called as a host calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "grids/grid_codes.h"
#include "grids/queries.h"
#include "grids/slots.h"
#include "palvek.h"
#include "code_rows.h"
#include "page_numbers.h"
#include "support/doc_pages.h"
#include "support/grids.h"
#include "support/slot_table.h"

namespace {

namespace d = palvek_test::docs;
namespace gr = palvek::grids;
using palvek_test::bisppar;
using palvek_test::GridDef;
using palvek_test::kGridUnwritten;
using palvek_test::kGridUnwrittenInt;
using palvek_test::SlotPar;
using palvek_test::Val1;
using palvek_test::Val2;

const d::Page& page() { return d::shared_page("grids.md"); }


// The error codes among them: all but the kernels' flag and the slot states.
std::map<int, std::string> named_codes() {
  std::map<int, std::string> codes;
  for (const d::NamedConstant& c : d::named_constants("src/grids/grid_codes.h")) {
    if (c.name == "kOutsideBlock" || c.name.rfind("kState", 0) == 0) continue;
    EXPECT_TRUE(codes.emplace(c.value, c.name).second) << c.name << " repeats code " << c.value;
  }
  return codes;
}

TEST(DocsGrids, CodeTableListsExactlyTheNamedCodes) {
  const std::map<int, std::string> named = named_codes();
  ASSERT_FALSE(named.empty());
  std::set<int> on_page;
  for (const auto& row : page().rows("grid-codes")) {
    const int code = d::integer(row["IERR"]);
    EXPECT_TRUE(on_page.insert(code).second) << "code " << code << " has two rows";
    EXPECT_TRUE(named.count(code)) << "the page lists code " << code << ", which grid_codes.h does not name";
    EXPECT_FALSE(row["meaning"].empty()) << code;
    EXPECT_FALSE(row["reported by"].empty()) << code;
  }
  for (const auto& [code, name] : named) {
    EXPECT_TRUE(on_page.count(code)) << name << " = " << code << " is missing from the page's code table";
  }
}

TEST(DocsGrids, KernelFlagIsTheNamedFlag) {
  std::set<int32_t> flags;
  for (const auto& row : page().rows("kernel-flag")) flags.insert(d::integer(row["IERR"]));
  EXPECT_EQ(flags, (std::set<int32_t>{0, gr::kOutsideBlock}));
}

// Every test below works on a slot table that is all zero, as the library has it when loaded,
// and puts back what the earlier tests of the process left in it.
class DocsGridsSlots : public testing::Test {
 protected:
  void SetUp() override {
    std::copy(std::begin(gr::detail::KMO), std::end(gr::detail::KMO), kmo_.begin());
    std::copy(std::begin(gr::detail::QMO), std::end(gr::detail::QMO), qmo_.begin());
    std::copy(std::begin(gr::detail::IMO), std::end(gr::detail::IMO), imo_.begin());
    palvek_test::clear_slot_table();
  }
  void TearDown() override {
    std::copy(kmo_.begin(), kmo_.end(), std::begin(gr::detail::KMO));
    std::copy(qmo_.begin(), qmo_.end(), std::begin(gr::detail::QMO));
    std::copy(imo_.begin(), imo_.end(), std::begin(gr::detail::IMO));
  }

 private:
  std::array<int32_t, gr::kTableEntries> kmo_{};
  std::array<double, gr::kTableEntries> qmo_{};
  std::array<std::intptr_t, gr::kTableEntries> imo_{};
};

// What BISPPAR and the five queries answer for a slot in a given state; every one of them must
// give `code` and, unless it is 0, write nothing.
void expect_every_call_answers(int32_t model, int32_t code) {
  const std::vector<float> nodes(4, 1.0f);
  const SlotPar p = bisppar(model);
  EXPECT_EQ(p.ierr, code) << "BISPPAR";
  const Val1 b1 = palvek_test::bilipun1(model, nodes, 0.5, 0.5), s1 = palvek_test::bisppun1(model, nodes, 0.5, 0.5);
  const Val2 b2 = palvek_test::bilipun2(model, nodes, nodes, 0.5, 0.5);
  const Val2 s2 = palvek_test::bisppun2(model, nodes, nodes, 0.5, 0.5);
  const Val2 inv = palvek_test::biliinv2(model, nodes, nodes, 1.0, 1e-9, 0.5, 0.5);
  if (code == 0) return;
  EXPECT_EQ(p.xmin, kGridUnwritten);
  EXPECT_EQ(p.nx, kGridUnwrittenInt);
  for (const Val1& r : {b1, s1}) {
    EXPECT_EQ(r.ierr, code);
    EXPECT_EQ(r.val, kGridUnwritten);
  }
  for (const Val2& r : {b2, s2, inv}) {
    EXPECT_EQ(r.ierr, code);
    EXPECT_EQ(r.val1, kGridUnwritten);
    EXPECT_EQ(r.val2, kGridUnwritten);
  }
}

TEST_F(DocsGridsSlots, SlotStatesAndWhatTheSlotAnswers) {
  // The slot is given each state of the table through the exported routines: as loaded, ready
  // through BISPINI, and failed through the read of a scan that could not open its file.
  constexpr int32_t kSlot = 4;
  const std::string answer_column = "`BISPPAR` and every query answer";
  std::map<std::string, std::string> answer;  // state as the page writes it -> the answer
  for (const auto& row : page().rows("slot-states")) answer[row["state"]] = row[answer_column];
  const std::string never = std::to_string(gr::kStateNeverDefined), ready = std::to_string(gr::kStateReady);
  const std::string failed = std::to_string(gr::kStateFailedBase) + " + code";
  EXPECT_EQ(answer.size(), 3u);
  ASSERT_TRUE(answer.count(never) && answer.count(ready) && answer.count(failed));

  // As loaded.
  EXPECT_EQ(gr::kmo(kSlot, gr::kmo_entry::kState), gr::kStateNeverDefined);
  expect_every_call_answers(kSlot, d::integer(answer[never]));

  // Ready: BISPPAR answers 0 with the values given.
  const GridDef g = palvek_test::regular_grid(0.0, 0.0, 1.0, 1.0, 2, 2);
  ASSERT_EQ(palvek_test::define_grid(kSlot, g), 0);
  EXPECT_EQ(gr::kmo(kSlot, gr::kmo_entry::kState), gr::kStateReady);
  ASSERT_EQ(d::integer(answer[ready].substr(0, answer[ready].find(' '))), 0);
  const SlotPar p = bisppar(kSlot);
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(p.xmax, g.xmax);
  EXPECT_EQ(p.ny, g.ny);

  // Failed: a file that cannot be opened (2); every call answers 2 until the slot is defined anew.
  const std::string missing =
      (std::filesystem::temp_directory_path() / "palvek-docs-grids-no-such-file.txt").string();
  ASSERT_FALSE(std::filesystem::exists(missing));
  int32_t model = kSlot, lun = 97, nanz = 0, ierr = 0, nzeil = 0, nmax = 4, nval = 0;
  const double nodata = -9999.0;
  BISPANA1(&model, missing.data(), static_cast<palvek_len>(missing.size()), &lun, &nodata, &nanz, &ierr, &nzeil);
  ASSERT_EQ(ierr, gr::kCannotOpen);
  std::vector<float> hra(4, 0.0f);
  BISPLES1(&model, &nmax, hra.data(), &nval, &ierr, &nzeil);
  ASSERT_EQ(ierr, gr::kCannotOpen);
  EXPECT_EQ(gr::kmo(kSlot, gr::kmo_entry::kState), gr::kStateFailedBase + gr::kCannotOpen);
  EXPECT_EQ(answer[failed].rfind("the code", 0), 0u) << answer[failed];
  expect_every_call_answers(kSlot, gr::kCannotOpen);
  ASSERT_EQ(palvek_test::define_grid(kSlot, g), 0);
  expect_every_call_answers(kSlot, 0);
}

// The slot of the page's query example: 9 by 7 nodes from (10, 50), spacings 0.5 and 0.25,
// no-data value 1.0E20, over f = 1 + 2u + 4v + 8uv with u = X - 10, v = Y - 50.
TEST_F(DocsGridsSlots, QueryCasesOfThePage) {
  constexpr int32_t kSlot = 5;
  GridDef def = palvek_test::regular_grid(10.0, 50.0, 0.5, 0.25, 9, 7);
  def.nodata1 = def.nodata2 = 1.0E20;
  ASSERT_EQ(def.xmax, 14.0);
  ASSERT_EQ(def.ymax, 51.5);
  ASSERT_EQ(palvek_test::define_grid(kSlot, def), 0);
  const std::vector<float> complete = palvek_test::node_array(def, [](double x, double y) {
    const double u = x - 10.0, v = y - 50.0;
    return 1.0 + 2.0 * u + 4.0 * v + 8.0 * u * v;
  });

  const auto expect_value = [](double got, const std::string& cell) {
    if (cell == "—") {
      EXPECT_EQ(got, kGridUnwritten);
    } else {
      EXPECT_TRUE(d::agrees(got, cell)) << got << " against " << cell;
    }
  };
  for (const auto& row : page().rows("query-cases")) {
    SCOPED_TRACE(row["X"] + ", " + row["Y"] + ", " + row["node array"]);
    // "complete", or "node (I, J) missing": node (I, J) holds the no-data value.
    std::vector<float> nodes = complete;
    const std::string which = row["node array"];
    if (which != "complete") {
      const std::size_t open = which.find('('), comma = which.find(','), close = which.find(')');
      ASSERT_TRUE(which.rfind("node (", 0) == 0 && comma < close && close != std::string::npos) << which;
      ASSERT_EQ(which.substr(close), ") missing");
      const auto i = static_cast<std::size_t>(d::integer(which.substr(open + 1, comma - open - 1)));
      const auto j = static_cast<std::size_t>(d::integer(which.substr(comma + 1, close - comma - 1)));
      nodes[(i - 1) + (j - 1) * static_cast<std::size_t>(def.nx)] = static_cast<float>(def.nodata1);
    }
    const double x = d::number(row["X"]), y = d::number(row["Y"]);
    const Val1 b1 = palvek_test::bilipun1(kSlot, nodes, x, y), s1 = palvek_test::bisppun1(kSlot, nodes, x, y);
    EXPECT_EQ(b1.ierr, d::integer(row["`BILIPUN1` IERR"]));
    expect_value(b1.val, row["`BILIPUN1` VAL"]);
    EXPECT_EQ(s1.ierr, d::integer(row["`BISPPUN1` IERR"]));
    expect_value(s1.val, row["`BISPPUN1` VAL"]);
    // The two-component queries with the same array as both components.
    const Val2 b2 = palvek_test::bilipun2(kSlot, nodes, nodes, x, y);
    const Val2 s2 = palvek_test::bisppun2(kSlot, nodes, nodes, x, y);
    EXPECT_EQ(b2.ierr, b1.ierr);
    expect_value(b2.val1, row["`BILIPUN1` VAL"]);
    expect_value(b2.val2, row["`BILIPUN1` VAL"]);
    EXPECT_EQ(s2.ierr, s1.ierr);
    expect_value(s2.val1, row["`BISPPUN1` VAL"]);
    expect_value(s2.val2, row["`BISPPUN1` VAL"]);
  }
}

// The slot of the page's inverse example: 5 by 5 nodes 250 m apart from (0, 0), with
// s1 = 0.5 + X/4000 - Y/8000 and s2 = -0.25 + Y/2000 + XY/8000000.
TEST_F(DocsGridsSlots, InverseCasesOfThePage) {
  constexpr int32_t kSlot = 6;
  const GridDef def = palvek_test::regular_grid(0.0, 0.0, 250.0, 250.0, 5, 5);
  ASSERT_EQ(palvek_test::define_grid(kSlot, def), 0);
  const std::vector<float> hrv =
      palvek_test::node_array(def, [](double x, double y) { return 0.5 + x / 4000.0 - y / 8000.0; });
  const std::vector<float> hrw =
      palvek_test::node_array(def, [](double x, double y) { return -0.25 + y / 2000.0 + x * y / 8000000.0; });
  for (const auto& row : page().rows("inverse-cases")) {
    SCOPED_TRACE(row["X"] + ", " + row["Y"] + ", FAK " + row["FAK"] + ", EPS " + row["EPS"]);
    const double x = d::number(row["X"]), y = d::number(row["Y"]);
    const Val2 r = palvek_test::biliinv2(kSlot, hrv, hrw, d::number(row["FAK"]), d::number(row["EPS"]), x, y);
    EXPECT_EQ(r.ierr, d::integer(row["IERR"]));
    EXPECT_TRUE(d::agrees(r.val1, row["XOUT"])) << r.val1;
    EXPECT_TRUE(d::agrees(r.val2, row["YOUT"])) << r.val2;
    if (r.ierr == 0) {
      // A converged P is shifted back onto Q by the forward shift.
      const Val2 s = palvek_test::bilipun2(kSlot, hrv, hrw, r.val1, r.val2);
      ASSERT_EQ(s.ierr, 0);
      const double fak = d::number(row["FAK"]);
      EXPECT_NEAR(r.val1 + fak * s.val1, x, 1e-9);
      EXPECT_NEAR(r.val2 + fak * s.val2, y, 1e-9);
    }
  }
}

// The kernel flag's cases: X0 = Y0 = 0, DX = DY = 1, F = (1, 2, 3, 4), through BILIINT1, BILIINT2
// with G = F, and BISPINT1 on the same 2 by 2 nodes.
TEST(DocsGrids, KernelFlagCasesOfThePage) {
  const double x0 = 0.0, y0 = 0.0, dx = 1.0, dy = 1.0;
  const std::array<double, 4> f{1.0, 2.0, 3.0, 4.0};
  for (const auto& row : page().rows("kernel-flag-cases")) {
    SCOPED_TRACE(row["X"] + ", " + row["Y"]);
    const double x = d::number(row["X"]), y = d::number(row["Y"]);
    const int32_t want = d::integer(row["IERR"]);
    double val = kGridUnwritten, val1 = kGridUnwritten, val2 = kGridUnwritten, spline = kGridUnwritten;
    int32_t ierr = kGridUnwrittenInt, ierr2 = kGridUnwrittenInt, ierr_spline = kGridUnwrittenInt;
    BILIINT1(&x0, &y0, &dx, &dy, f.data(), &x, &y, &val, &ierr);
    BILIINT2(&x0, &y0, &dx, &dy, f.data(), f.data(), &x, &y, &val1, &val2, &ierr2);
    const int32_t nx = 2, ny = 2;
    std::array<double, 2> uhy{}, uhx{}, yrb{}, yrc{}, yrd{};
    BISPINT1(&x0, &y0, &dx, &dy, &nx, &ny, f.data(), uhy.data(), uhx.data(), yrb.data(), yrc.data(), yrd.data(), &x,
             &y, &spline, &ierr_spline);
    for (const int32_t got : {ierr, ierr2, ierr_spline}) EXPECT_EQ(got, want);
    for (const double got : {val, val1, val2, spline}) EXPECT_TRUE(d::agrees(got, row["VAL"])) << got;
  }
}

}  // namespace

namespace {

// The codes the queries give, matched to their rows by the cause the call provoked: a page that
// swaps the meanings of 8 and 9 (or of 1 and 2) fails here, though it keeps the set of codes.
TEST_F(DocsGridsSlots, EachQueryCodeMeansWhatProvokesIt) {
  std::map<int32_t, std::string> meaning;
  for (const auto& row : page().rows("grid-codes")) meaning[d::integer(row["IERR"])] = row["meaning"];
  const int32_t model = 4, nx = 3, ny = 3;
  const double xmin = 0, ymin = 0, xmax = 2, ymax = 2, dx = 1, dy = 1, nodata = -99;
  auto query = [&](int32_t slot, const float* nodes, double x, double y) {
    double val = -1;
    int32_t ierr = -1;
    BILIPUN1(&slot, nodes, &x, &y, &val, &ierr);
    return ierr;
  };
  const float nodes[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  float holes[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  holes[0] = static_cast<float>(nodata);
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    const char* cause;
  };
  const std::vector<Case> cases = {
      {"a query of an empty slot", [&] { return query(model, nodes, 1, 1); }, "the slot holds no grid"},
      {"a scan of a file that is not there",
       [&] {
         const std::string name = "no-such-grid-file.txt";
         const int32_t lun = 17;
         int32_t nanz = 0, ierr = -1, nzeil = 0;
         BISPANA1(&model, name.data(), static_cast<palvek_len>(name.size()), &lun, &nodata, &nanz, &ierr, &nzeil);
         return ierr;
       },
       "cannot be opened"},
      {"a query at a node of no data",
       [&] {
         int32_t ierr = -1;
         BISPINI(&model, &xmin, &ymin, &xmax, &ymax, &dx, &dy, &nx, &ny, &nodata, &nodata, &ierr);
         EXPECT_EQ(ierr, 0);
         return query(model, holes, 0.5, 0.5);
       },
       "holds the no-data value"},
      {"a query beyond the grid", [&] { return query(model, nodes, 5, 1); }, "the point lies outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t code = c.call();
    ASSERT_TRUE(meaning.count(code)) << code;
    EXPECT_NE(meaning[code].find(c.cause), std::string::npos) << "IERR " << code << " means: " << meaning[code];
  }
}

}  // namespace

namespace {

// The margin in the kernel flag's rows, read from the page: a point outside the block by half
// of it is inside, by twice of it outside, in X and in Y alike.
TEST(DocsGrids, KernelFlagMarginIsThePagesNumber) {
  const auto rows = page().rows("kernel-flag");
  ASSERT_EQ(rows.size(), 2u);
  const double margin = d::number(d::words(rows[0]["when"]).back());
  EXPECT_NE(rows[1]["when"].find(d::words(rows[0]["when"]).back()), std::string::npos) << "both rows give one margin";
  const double x0 = 0, y0 = 0, dx = 1, dy = 1, f[4] = {1, 2, 3, 4};
  struct Case {
    const char* name;
    double x, y;
    int32_t flag;
  };
  for (const Case& c : {Case{"X half the margin out", -margin / 2, 0.5, 0}, Case{"X twice the margin out", -2 * margin, 0.5, 1},
                        Case{"Y half the margin out", 0.5, -margin / 2, 0}, Case{"Y twice the margin out", 0.5, -2 * margin, 1}}) {
    SCOPED_TRACE(c.name);
    double val = 0;
    int32_t ierr = -1;
    BILIINT1(&x0, &y0, &dx, &dy, f, &c.x, &c.y, &val, &ierr);
    EXPECT_EQ(ierr, c.flag);
  }
}

}  // namespace

namespace {

// "within 100 steps" in the meaning of 15 is the limit of the inverse's loop, which cannot be
// seen from outside: read from the page, held to the sources.
TEST(DocsGrids, StepsOfTheInverseAreTheLoopsLimit) {
  const std::string meaning = page().row_with("grid-codes", "meaning", "did not converge within")["meaning"];
  const std::vector<std::string> w = d::words(meaning);
  const auto within = std::find(w.begin(), w.end(), "within");
  ASSERT_NE(within, w.end());
  ASSERT_NE(within + 1, w.end());
  EXPECT_EQ(d::integer(*(within + 1)), gr::kInverseMaxSteps);
}

}  // namespace

namespace {

// A slot marked as a failed read marks it: state 50 + code, its grid left as it was.
void mark_failed(int32_t model, int32_t code) { gr::kmo(model, gr::kmo_entry::kState) = gr::kStateFailedBase + code; }

// The codes of a failed read that a slot can hold: those the page's row lists, which must be
// codes of the grid family's reads.
const std::vector<int32_t> kReadFailures = {gr::kCannotOpen,    gr::kNotAGrid,    gr::kArrayTooSmall,
                                            gr::kNothingWaiting, gr::kBadRecord,  gr::kUnexpectedKey,
                                            gr::kBadHeader,     gr::kNotAllowed,  gr::kEndsEarly,
                                            gr::kTrailingData};

// Each routine's own code table: each row found by the condition a call provoked, its code and
// what the call wrote compared, every row and every code it lists reached.
TEST_F(DocsGridsSlots, EachRoutinesCodesComeFromTheirConditions) {
  const GridDef def = palvek_test::regular_grid(0.0, 0.0, 1.0, 1.0, 8, 8);  // f = X + 10 Y
  const std::vector<float> nodes = palvek_test::node_array(def, [](double x, double y) { return x + 10 * y; });
  const std::vector<float> zeros(nodes.size(), 0.0f);
  constexpr int32_t kSlot = 3, kEmpty = 7;
  const auto define = [&] { ASSERT_EQ(palvek_test::define_grid(kSlot, def), 0); };

  {
    d::CodeRows t(page(), "bispini-codes");
    for (const int32_t model : {0, 11}) {
      const int32_t ierr = palvek_test::define_grid(model, def);
      t.says(t.provoked("`MODEL` outside 1..10", ierr), "what is written", "nothing, in no slot");
      for (int32_t n = 1; n <= 10; ++n) EXPECT_EQ(bisppar(n).ierr, 1) << "slot " << n;
    }
    t.expect_complete();
  }
  // The slot-check rows every slot routine shares: an empty slot or a slot number outside
  // 1..10 (1), a failed read with each of its codes, a grid not ready (6). WRITTEN tells
  // whether the call wrote any output.
  const auto slot_rows = [&](d::CodeRows& t, const std::function<std::pair<int32_t, bool>(int32_t model)>& call,
                             bool with_not_ready) {
    for (const int32_t model : {0, 11, kEmpty}) {
      const auto [ierr, written] = call(model);
      const auto row = t.provoked(model == kEmpty ? "the slot holds no grid" : "`MODEL` outside 1..10", ierr);
      t.says(row, "what is written", "nothing");
      EXPECT_FALSE(written);
    }
    for (const int32_t code : kReadFailures) {
      define();
      mark_failed(kSlot, code);
      const auto [ierr, written] = call(kSlot);
      t.says(t.provoked("the slot's last read (or undulation grid block) failed with that code", ierr), "what is written",
             "nothing");
      EXPECT_FALSE(written);
    }
    if (with_not_ready) {
      define();
      gr::kmo(kSlot, gr::kmo_entry::kState) = gr::kStateReady - 1;
      const auto [ierr, written] = call(kSlot);
      t.says(t.provoked("the slot's grid is not ready", ierr), "what is written", "nothing");
      EXPECT_FALSE(written);
    }
    define();
  };
  {
    d::CodeRows t(page(), "bisppar-codes");
    slot_rows(t, [](int32_t model) {
      const SlotPar p = bisppar(model);
      return std::pair{p.ierr, p.xmin != kGridUnwritten || p.nx != kGridUnwrittenInt || p.dy != kGridUnwritten};
    }, false);
    t.expect_complete();
  }
  const float nodata = static_cast<float>(def.nodata1);
  const double nodata_single = static_cast<double>(nodata);
  for (const bool spline : {false, true}) {
    SCOPED_TRACE(spline ? "BISPPUN1, BISPPUN2" : "BILIPUN1, BILIPUN2");
    d::CodeRows t(page(), spline ? "bisppun1-codes" : "bilipun1-codes");
    // Both routines of the table at the same point: one code, the same outputs written.
    const auto both = [&](int32_t model, const std::vector<float>& hra, double x, double y) {
      const Val1 one = spline ? palvek_test::bisppun1(model, hra, x, y) : palvek_test::bilipun1(model, hra, x, y);
      const Val2 two = spline ? palvek_test::bisppun2(model, hra, zeros, x, y) : palvek_test::bilipun2(model, hra, zeros, x, y);
      EXPECT_EQ(two.ierr, one.ierr);
      EXPECT_EQ(two.val1 == kGridUnwritten, one.val == kGridUnwritten);
      return std::tuple{one, two};
    };
    slot_rows(t, [&](int32_t model) {
      const auto [one, two] = both(model, nodes, 3.5, 3.5);
      return std::pair{one.ierr, one.val != kGridUnwritten || two.val2 != kGridUnwritten};
    }, true);
    // A missing node at (2, 2) (counted from 1): a corner of the cell of (1.5, 1.5); of the
    // spline's block at (3.5, 3.5) but of no cell the bilinear query uses there.
    std::vector<float> holes = nodes;
    holes[1 + 1 * 8] = nodata;
    const double at = spline ? 3.5 : 1.5;
    auto [one, two] = both(kSlot, holes, at, at);
    d::Page::Row row = t.provoked(spline ? "a node of the 6 by 6 block is missing" : "a corner of the cell is missing", one.ierr);
    t.says(row, "what is written", "the no-data value(s) rounded to single precision");
    EXPECT_EQ(one.val, nodata_single);
    EXPECT_EQ(two.val1, nodata_single);
    EXPECT_EQ(two.val2, static_cast<double>(static_cast<float>(def.nodata2)));
    if (spline) {
      EXPECT_EQ(palvek_test::bilipun1(kSlot, holes, 3.5, 3.5).ierr, 0) << "the bilinear query does not look there";
      // In the grid, in the border strip the spline cannot serve.
      std::tie(one, two) = both(kSlot, nodes, 1.5, 3.5);
      row = t.provoked("the point lies outside the spline band", one.ierr);
      EXPECT_EQ(palvek_test::bilipun1(kSlot, nodes, 1.5, 3.5).ierr, 0);
    } else {
      std::tie(one, two) = both(kSlot, nodes, 7.0 + 1e-9, 3.5);
      row = t.provoked("the point lies outside the grid", one.ierr);
    }
    t.says(row, "what is written", "nothing");
    EXPECT_EQ(one.val, kGridUnwritten);
    EXPECT_EQ(two.val1, kGridUnwritten);
    t.expect_complete();
  }
  {
    d::CodeRows t(page(), "biliinv2-codes");
    slot_rows(t, [&](int32_t model) {
      const Val2 r = palvek_test::biliinv2(model, nodes, zeros, 1.0, 1e-9, 3.5, 3.5);
      return std::pair{r.ierr, r.val1 != kGridUnwritten || r.val2 != kGridUnwritten};
    }, true);
    // With no shifts the first iterate is the given point itself.
    std::vector<float> holes = zeros;
    holes[1 + 1 * 8] = nodata;
    Val2 r = palvek_test::biliinv2(kSlot, holes, zeros, 1.0, 1e-9, 1.5, 1.25);
    t.says(t.provoked("a corner of the cell at the current iterate is missing", r.ierr), "what is written",
           "`XOUT`, `YOUT`: that iterate (not the no-data values)");
    EXPECT_EQ(r.val1, 1.5);
    EXPECT_EQ(r.val2, 1.25);
    r = palvek_test::biliinv2(kSlot, zeros, zeros, 1.0, 1e-9, 9.0, 2.0);
    t.says(t.provoked("lies outside the grid by more than `EPS` in a coordinate", r.ierr), "what is written",
           "`XOUT`, `YOUT`: that point");
    EXPECT_EQ(r.val1, 9.0);
    EXPECT_EQ(r.val2, 2.0);
    r = palvek_test::biliinv2(kSlot, zeros, zeros, 1.0, -1.0, 2.5, 3.0);
    t.says(t.provoked("no convergence within 100 steps", r.ierr), "what is written", "`XOUT`, `YOUT`: the last iterate");
    EXPECT_EQ(r.ierr, d::integer_after(page(), "convergence the routine gives up with "));
    EXPECT_EQ(r.val1, 2.5);
    EXPECT_EQ(r.val2, 3.0);
    t.expect_complete();
  }
}

// The flags of the spline kernels, each row found by the position of the point.
TEST(DocsGrids, SplineKernelCodesComeFromTheirConditions) {
  {
    d::CodeRows t(page(), "splpun-codes");
    const int32_t n = 3;
    const double h = 1.0, x0 = 0.0, yra[3] = {0, 1, 0};
    double yrb[3], yrc[3], yrd[3];
    SPLKOE(&n, &h, yra, yrb, yrc, yrd);
    const auto value = [&](int32_t count, double x) {
      Val1 r;
      SPLPUN(&count, &h, yra, yrb, yrc, yrd, &x0, &x, &r.val, &r.ierr);
      return r;
    };
    Val1 r = value(n, 0.0);
    t.says(t.provoked("`X0` ≤ `X` < `X0` + (`N` − 1)·`H`", r.ierr), "what is written", "`VAL`");
    EXPECT_EQ(r.val, 0.0);
    r = value(n, 1.999);
    t.provoked("`X0` ≤ `X` < `X0` + (`N` − 1)·`H`", r.ierr);
    for (const double x : {-0.5, 2.0, 2.5, std::nan("")}) {
      r = value(n, x);
      t.says(t.provoked(x < 0 ? "before the first node" : x == x ? "at or beyond the last node" : "not a number", r.ierr),
             "what is written", "`VAL`, extrapolated");
      EXPECT_NE(r.val, kGridUnwritten);
    }
    EXPECT_EQ(value(n, -0.5).val, -0.6875) << "the first segment's cubic continued";
    r = value(1, 0.0);
    t.provoked("also `N` ≤ 1", r.ierr);
    EXPECT_EQ(r.val, 0.0);
    t.expect_complete();
  }
  {
    d::CodeRows t(page(), "bispint1-codes");
    const double x0 = 0, y0 = 0, dx = 1, dy = 0.5;
    const double tolerance = d::number(d::words(page().row_with("bispint1-codes", "IERR", "0")["when"]).back());
    EXPECT_EQ(tolerance, gr::kBlockTolerance);
    const int32_t nx = 4, ny = 3;
    double ura[12];
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) ura[i + nx * j] = 2.0 + i * dx - 3.0 * j * dy + i * dx * j * dy;
    struct Out {
      double uhy[4], uhx[3], b[4], c[4], dd[4], val = kGridUnwritten;
      int32_t ierr = kGridUnwrittenInt;
      bool work_untouched() const {
        for (const double* a : {uhy, b, c, dd}) {
          for (int k = 0; k < 4; ++k) if (a[k] != kGridUnwritten) return false;
        }
        return uhx[0] == kGridUnwritten;
      }
    };
    const auto at = [&](int32_t cols, int32_t rows, double x, double y) {
      Out o;
      for (double* a : {o.uhy, o.b, o.c, o.dd}) std::fill(a, a + 4, kGridUnwritten);
      std::fill(o.uhx, o.uhx + 3, kGridUnwritten);
      BISPINT1(&x0, &y0, &dx, &dy, &cols, &rows, ura, o.uhy, o.uhx, o.b, o.c, o.dd, &x, &y, &o.val, &o.ierr);
      return o;
    };
    // In the block, on its last column and row, and outside by half the tolerance: 0.
    for (const auto& [x, y] : {std::pair{1.7, 0.8}, std::pair{3.0, 1.0}, std::pair{3.0 + tolerance / 2, 1.0}}) {
      const Out o = at(nx, ny, x, y);
      t.says(t.provoked("the point lies in the block", o.ierr), "what is written", "`VAL`; the work arrays are overwritten");
      EXPECT_FALSE(o.work_untouched());
    }
    Out o = at(nx, ny, 3.0 + 4 * tolerance, 1.0);
    t.says(t.provoked("outside the block by more than", o.ierr), "what is written",
           "`VAL`, extrapolated; the work arrays are overwritten");
    EXPECT_FALSE(o.work_untouched());
    for (const auto& [cols, rows] : {std::pair{0, ny}, std::pair{nx, -1}}) {
      o = at(cols, rows, 1.0, 0.5);
      t.says(t.provoked("`NX` or `NY` ≤ 0", o.ierr), "what is written", "`VAL` = 0; the work arrays are untouched");
      EXPECT_EQ(o.val, 0.0);
      EXPECT_TRUE(o.work_untouched());
    }
    t.expect_complete();
  }
}

}  // namespace

namespace {

// The limits and codes the prose of the queries states, read from it: the spline's block of
// nodes and the cells it serves, the smallest grids, the code of a point beyond the grid.
TEST_F(DocsGridsSlots, QueryLimitsOfTheProse) {
  constexpr int32_t kSlot = 2;
  const auto field = [](double x, double y) { return 1 + x + 10 * y; };

  // "The value comes from the 6 by 6 nodes around the point's cell": a missing node changes
  // the spline's answer exactly at the block's columns and rows.
  const std::vector<std::string> block = page().words_after("The value comes from the ");
  ASSERT_GE(block.size(), 3u);
  ASSERT_EQ(block[1], "by");
  const int32_t cols = d::integer(block[0]), rows = d::integer(block[2]);
  const GridDef big = palvek_test::regular_grid(0.0, 0.0, 1.0, 1.0, 14, 14);
  ASSERT_EQ(palvek_test::define_grid(kSlot, big), 0);
  const std::vector<float> nodes = palvek_test::node_array(big, field);
  std::set<int32_t> columns_seen, rows_seen;
  for (int32_t i = 1; i <= 14; ++i) {
    std::vector<float> holes = nodes;
    holes[static_cast<size_t>(i - 1 + 6 * 14)] = static_cast<float>(big.nodata1);  // node (i, 7)
    if (palvek_test::bisppun1(kSlot, holes, 6.5, 6.5).ierr == 8) columns_seen.insert(i);
    holes = nodes;
    holes[static_cast<size_t>(6 + (i - 1) * 14)] = static_cast<float>(big.nodata1);  // node (7, i)
    if (palvek_test::bisppun1(kSlot, holes, 6.5, 6.5).ierr == 8) rows_seen.insert(i);
  }
  EXPECT_EQ(static_cast<int32_t>(columns_seen.size()), cols);
  EXPECT_EQ(static_cast<int32_t>(rows_seen.size()), rows);

  // "needs 3 ≤ I ≤ `NX` − 3 and 3 ≤ J ≤ `NY` − 3; everything else returns 9": the cells served
  // in a grid of 14 by 14 nodes, read from the prose.
  const std::vector<std::string> band = page().words_after("and the query needs ");
  ASSERT_GE(band.size(), 7u);
  ASSERT_EQ(band[1] + band[2] + band[3], "≤I≤");
  const int32_t first = d::integer(band[0]), from_last = d::integer(band[6].substr(0, band[6].find_first_not_of("0123456789")));
  const int32_t refused = d::integer_after(page(), "3 ≤ J ≤ `NY` − 3; everything else returns ");
  for (int32_t cell = 1; cell <= 13; ++cell) {
    const bool served = first <= cell && cell <= 14 - from_last;
    const palvek_test::Val1 v = palvek_test::bisppun1(kSlot, nodes, cell - 0.5, 6.5);
    EXPECT_EQ(v.ierr, served ? 0 : refused) << "cell " << cell;
    EXPECT_EQ(palvek_test::bisppun1(kSlot, nodes, 6.5, cell - 0.5).ierr, served ? 0 : refused) << "row " << cell;
  }

  // "a grid with fewer than 6 columns or 6 rows serves no point at all".
  const int32_t fewest = d::integer_after(page(), "and a grid with fewer than ");
  for (const int32_t n : {fewest - 1, fewest}) {
    const GridDef g = palvek_test::regular_grid(0.0, 0.0, 1.0, 1.0, n, 14);
    ASSERT_EQ(palvek_test::define_grid(kSlot, g), 0);
    const std::vector<float> a = palvek_test::node_array(g, field);
    bool any = false;
    for (double x = 0.25; x < n - 1; x += 0.5) any = any || palvek_test::bisppun1(kSlot, a, x, 6.5).ierr == 0;
    EXPECT_EQ(any, n >= fewest) << n << " columns";
  }

  // "with `NX` or `NY` below 2 every query returns 9", and a hair beyond the grid gives 9.
  const int32_t smallest = d::integer_after(page(), "with `NX` or `NY` below ");
  const int32_t below = d::integer_after(page(), "below 2 every query returns ");
  for (const int32_t n : {smallest - 1, smallest}) {
    const GridDef g = palvek_test::regular_grid(0.0, 0.0, 1.0, 1.0, n, 3);
    ASSERT_EQ(palvek_test::define_grid(kSlot, g), 0);
    const std::vector<float> a(static_cast<size_t>(3 * std::max(n, 1)), 1.0f);
    const int32_t code = palvek_test::bilipun1(kSlot, a, 0.0, 0.5).ierr;
    if (n < smallest) {
      EXPECT_EQ(code, below);
      EXPECT_EQ(palvek_test::biliinv2(kSlot, a, a, 0.0, 1e-9, 0.0, 0.5).ierr,
                d::integer_after(page(), "A grid of one row or one column has no cell and answers "));
    } else {
      EXPECT_EQ(code, 0);
    }
  }
  const int32_t beyond = d::integer_after(page(), "and refuses a point a hair beyond it with ");
  ASSERT_EQ(palvek_test::define_grid(kSlot, big), 0);
  EXPECT_EQ(palvek_test::bilipun1(kSlot, nodes, 13.0, 13.0).ierr, 0);
  EXPECT_EQ(palvek_test::bilipun1(kSlot, nodes, std::nextafter(13.0, 14.0), 13.0).ierr, beyond);
}

}  // namespace

namespace {

// The kernels' table: the block each one tests for its flag, read from the page (the far end
// of "`X0`..`X0` + 2·`DX`"), for the one- and two-component routine of each row: a point on the
// far corner is inside (0), a point 1e-9 beyond it in X or in Y outside (1), with X0 = 1,
// Y0 = 2, DX = 0.5, DY = 0.25; the row's nodes are as many as its block has.
TEST(DocsGrids, KernelBlocksOfThePage) {
  using Kernel1 = void (*)(const double*, const double*, const double*, const double*, const double*, const double*,
                           const double*, double*, int32_t*);
  using Kernel2 = void (*)(const double*, const double*, const double*, const double*, const double*, const double*,
                           const double*, const double*, double*, double*, int32_t*);
  const std::map<std::string, std::pair<Kernel1, Kernel2>> kernels = {
      {"BILIINT", {BILIINT1, BILIINT2}}, {"BIQUINT", {BIQUINT1, BIQUINT2}}, {"BIKUINT", {BIKUINT1, BIKUINT2}}};
  const double x0 = 1, y0 = 2, dx = 0.5, dy = 0.25;
  const std::map<std::string, int64_t> names = {{"X0", 0}, {"Y0", 0}, {"DX", 1}, {"DY", 1}};
  const auto rows = page().rows("biliint1-routine");
  ASSERT_EQ(rows.size(), kernels.size());
  for (const d::Page::Row& r : rows) {
    const std::string routine = r["routine"].substr(1, 7);
    SCOPED_TRACE(routine);
    ASSERT_TRUE(kernels.count(routine)) << r["routine"];
    const std::string& block = r["block tested for `IERR`"];
    const std::size_t comma = block.find(", ");
    ASSERT_NE(comma, std::string::npos);
    const std::string xs = block.substr(0, comma), ys = block.substr(comma + 2);
    const int64_t px = d::page_value(xs.substr(xs.find("..") + 2), names), py = d::page_value(ys.substr(ys.find("..") + 2), names);
    const std::vector<std::string> nodes = d::words(r["nodes"]);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(d::integer(nodes[0]), px + 1);
    EXPECT_EQ(d::integer(nodes[2]), py + 1);
    const std::vector<double> f(static_cast<std::size_t>((px + 1) * (py + 1)), 1.0);
    const auto flag = [&](double x, double y) {
      double v = 0, v1 = 0, v2 = 0;
      int32_t e1 = -1, e2 = -1;
      kernels.at(routine).first(&x0, &y0, &dx, &dy, f.data(), &x, &y, &v, &e1);
      kernels.at(routine).second(&x0, &y0, &dx, &dy, f.data(), f.data(), &x, &y, &v1, &v2, &e2);
      EXPECT_EQ(e1, e2);
      return e1;
    };
    const double xe = x0 + px * dx, ye = y0 + py * dy;
    EXPECT_EQ(flag(xe, ye), 0);
    EXPECT_EQ(flag(xe + 1e-9, ye), 1);
    EXPECT_EQ(flag(xe, ye + 1e-9), 1);
    EXPECT_EQ(flag(x0 - 1e-9, y0), 1);
  }
}

}  // namespace
