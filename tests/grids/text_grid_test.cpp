// Text grid files through BISPANA1/BISPANA2 and BISPLES1/BISPLES2, as a host calls them. Every
// fixture is written by the test itself; expected lattices and node values come from the
// coordinates and values written into the fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/grids.h"

namespace {

using palvek_test::bisppar;
using palvek_test::SlotPar;
using Scan = palvek_test::TextGridScan;

constexpr int32_t kUnwritten = -777;
constexpr float kUnwrittenNode = -555.5f;
constexpr int32_t kLun = 31;

std::string fixture_path(const std::string& name) { return testing::TempDir() + "palvek_text_grid_" + name; }

std::string write_fixture(const std::string& name, const std::string& content) {
  const std::string path = fixture_path(name);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << content;
  return path;
}

// Lines joined with LF (or CR LF), the last one ended too.
std::string lines(const std::vector<std::string>& ls, const char* end = "\n") {
  std::string s;
  for (const std::string& l : ls) s += l + end;
  return s;
}

Scan scan(int values, const std::string& path, int32_t model = 1, double nodata1 = -9999.0,
          double nodata2 = -8888.0, int32_t lun = kLun) {
  return palvek_test::text_grid_scan(values, model, path, lun, nodata1, nodata2);
}

struct Read {
  int32_t ierr = kUnwritten, nzeil = kUnwritten, nval = kUnwritten;
  std::vector<float> v, w;
};

// Reads into arrays of `nmax` elements (at least one, so that a refused read can be seen to
// leave them alone), prefilled with a value no read writes.
Read read(int values, int32_t nmax, int32_t model = 1) {
  Read r;
  r.v.assign(static_cast<std::size_t>(std::max(nmax, 1)), kUnwrittenNode);
  r.w = r.v;
  if (values == 1) {
    BISPLES1(&model, &nmax, r.v.data(), &r.nval, &r.ierr, &r.nzeil);
  } else {
    BISPLES2(&model, &nmax, r.v.data(), r.w.data(), &r.nval, &r.ierr, &r.nzeil);
  }
  return r;
}

// ---- scan --------------------------------------------------------------------------------

struct ScanCase {
  const char* name;
  int values;
  std::string content;
  int32_t ierr, nzeil;
  // On success: the lattice the scan must report (and the read store).
  int32_t nx = 0, ny = 0;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0, dx = 0, dy = 0;
};

TEST(TextGridScan, LinesWordsAndLattice) {
  const std::string blanks95(95, ' ');
  const std::vector<ScanCase> cases = {
      {"empty file", 1, "", 3, 0},
      {"comments only", 1, lines({"* a", "# b", "' c", "KOMMENTAR", "komm x", "Komm"}), 3, 6},
      {"x 0..30 by 10, y 0 and 5", 1,
       lines({"0 0 1", "10 0 1", "20 0 1", "30 0 1", "0 5 1", "10 5 1", "20 5 1", "30 5 1"}), 0, 0, 4, 2, 0, 0,
       30, 5, 10, 5},
      {"points in any order, nodes missing", 1, lines({"30 5 1", "0 0 1", "20 0 1", "10 5 1"}), 0, 0, 4, 2, 0, 0,
       30, 5, 10, 5},
      // 20/3 = 6.67 rounds to 7 intervals.
      {"a stray point at x 3 makes the lattice finer", 1, lines({"0 0 1", "10 0 1", "20 0 1", "3 1 1"}), 0, 0, 8,
       2, 0, 0, 20, 1, 20.0 / 7.0, 1},
      {"comment lines of every kind are skipped", 2,
       lines({"* star", "# hash", "' apostrophe", "KOMMENTAR x", "komm", "Kommentar 1 2 3", "-5 100 1 2",
              "5 100 1 2", "-5 110 1 2"}),
       0, 0, 2, 2, -5, 100, 5, 110, 10, 10},
      {"negative coordinates, real words", 1, lines({"-1.5 -2.25 0", "-0.5 -2.25 0", "0.5 -1.25 0"}), 0, 0, 3, 2,
       -1.5, -2.25, 0.5, -1.25, 1, 1},
      {"1.5E3, 15D2 and 1500 are one coordinate", 1,
       lines({"0 0 1", "1.5E3 0 1", "15D2 10 1", "1500 10 1", "0 10 1"}), 0, 0, 2, 2, 0, 0, 1500, 10, 1500, 10},
      {"exponent in lower case and signs", 1, lines({"+0 0 1", "1.5e3 -1d1 1", "15d+2 -10 1"}), 0, 0, 2, 2, 0,
       -10, 1500, 0, 1500, 10},
      {"a word of 20 digits is read", 1, lines({"0 0 1", "00000000000000000010 1 1"}), 0, 0, 2, 2, 0, 0, 10, 1,
       10, 1},
      // A fourth word from column 101 on, and the x after a value that ends in column 100.
      {"only the first 100 columns count", 1, lines({"0 0 1" + blanks95 + "55", std::string(94, ' ') + "1 1 12x"}),
       0, 0, 2, 2, 0, 0, 1, 1, 1, 1},
      {"duplicate lines", 1, lines({"0 0 1", "0 0 1", "10 10 2", "10 10 2"}), 0, 0, 2, 2, 0, 0, 10, 10, 10, 10},
      {"CR LF line ends", 2, lines({"* made on another system", "0 0 1 2", "10 20 3 4"}, "\r\n"), 0, 0, 2, 2, 0, 0,
       10, 20, 10, 20},
      {"a last line without its line end", 1, "0 0 1\n10 10 1", 0, 0, 2, 2, 0, 0, 10, 10, 10, 10},

      {"all points on one first coordinate", 1, lines({"5 0 1", "5 10 1", "* c"}), 3, 3},
      {"all points on one second coordinate", 2, lines({"0 7 1 1", "10 7 1 1"}), 3, 2},
      {"a single data line", 1, lines({"0 0 1"}), 3, 1},
      {"a blank line among data lines", 1, lines({"0 0 1", "", "10 10 1"}), 7, 2},
      {"a blank before the comment mark", 1, lines({"0 0 1", " *remark", "10 10 1"}), 7, 2},
      {"KOM is no comment key", 1, lines({"0 0 1", "10 10 1", "KOM 1 2"}), 7, 3},
      {"four words in the one-value form", 1, lines({"0 0 1", "10 10 1 2"}), 7, 2},
      {"three words in the two-value form", 2, lines({"0 0 1 2", "10 10 1"}), 7, 2},
      {"five words in the two-value form", 2, lines({"0 0 1 2 3"}), 7, 1},
      {"a word that is not a number", 1, lines({"0 0 1", "10 10 x"}), 7, 2},
      {"a decimal comma", 1, lines({"0 0 1,5"}), 7, 1},
      {"a tab between two numbers", 1, lines({"0 0 1", "10\t10 1"}), 7, 2},
      {"a tab beside a number", 1, lines({"0 0 1", "10 10 1\t"}), 7, 2},
      {"a word of 21 digits", 1, lines({"0 0 1", "000000000000000000010 1 1"}), 7, 2},
      {"a value word of 22 digits", 1, lines({"0 0 1", "1 1 0000000000000000000001"}), 7, 2},
      {"an exponent without digits", 1, lines({"0 0 1", "1E 1 1"}), 7, 2},
      {"E5 has no value", 1, lines({"0 0 1", "E5 1 1"}), 7, 2},
      {"12- has no value", 1, lines({"0 0 1", "12- 1 1"}), 7, 2},
      {"a value beyond a 64-bit real", 1, lines({"0 0 1", "1 1 1E999"}), 7, 2},
      {"the first failing line ends the scan", 1, lines({"0 0 1", "x", "y", "10 10 1"}), 7, 2},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write_fixture("scan", c.content);
    const Scan s = scan(c.values, path, 2);
    EXPECT_EQ(s.ierr, c.ierr);
    EXPECT_EQ(s.nzeil, c.nzeil);
    if (c.ierr != 0) {
      EXPECT_EQ(s.nanz, kUnwritten);  // written on success only
      const Read r = read(c.values, 1000, 2);
      EXPECT_EQ(r.ierr, c.ierr);
      EXPECT_EQ(r.nzeil, kUnwritten);
      EXPECT_EQ(r.nval, 0);
      EXPECT_EQ(bisppar(2).ierr, c.ierr);
      continue;
    }
    EXPECT_EQ(s.nanz, c.nx * c.ny);
    const Read r = read(c.values, s.nanz, 2);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.nzeil, 0);
    const SlotPar g = bisppar(2);
    ASSERT_EQ(g.ierr, 0);
    EXPECT_EQ(g.nx, c.nx);
    EXPECT_EQ(g.ny, c.ny);
    EXPECT_EQ(g.xmin, c.xmin);
    EXPECT_EQ(g.ymin, c.ymin);
    EXPECT_EQ(g.xmax, c.xmax);
    EXPECT_EQ(g.ymax, c.ymax);
    EXPECT_EQ(g.dx, c.dx);
    EXPECT_EQ(g.dy, c.dy);
  }
}

TEST(TextGridScan, SlotOutsideTheTableWritesNothing) {
  const std::string path = write_fixture("slot", lines({"0 0 1", "10 10 1"}));
  for (int32_t model : {0, 11, -1}) {
    SCOPED_TRACE(model);
    for (int values : {1, 2}) {
      const Scan s = scan(values, path, model);
      EXPECT_EQ(s.ierr, 1);
      EXPECT_EQ(s.nzeil, kUnwritten);
      EXPECT_EQ(s.nanz, kUnwritten);
    }
  }
}

TEST(TextGridScan, MissingFile) {
  for (int values : {1, 2}) {
    SCOPED_TRACE(values);
    const Scan s = scan(values, fixture_path("does_not_exist"), 3);
    EXPECT_EQ(s.ierr, 2);
    EXPECT_EQ(s.nzeil, 0);
    EXPECT_EQ(s.nanz, kUnwritten);
    const Read r = read(values, 100, 3);
    EXPECT_EQ(r.ierr, 2);
    EXPECT_EQ(bisppar(3).ierr, 2);
  }
}

TEST(TextGridScan, LeavesTheSlotTableAloneUntilTheRead) {
  const int32_t model = 4, nx = 3, ny = 3;
  const double xmin = 100, ymin = 200, xmax = 102, ymax = 202, d = 1, nodata = -1;
  int32_t ierr = kUnwritten;
  BISPINI(&model, &xmin, &ymin, &xmax, &ymax, &d, &d, &nx, &ny, &nodata, &nodata, &ierr);
  ASSERT_EQ(ierr, 0);
  const Scan s = scan(1, write_fixture("untouched", lines({"0 0 1", "10 10 1"})), model);
  ASSERT_EQ(s.ierr, 0);
  SlotPar g = bisppar(model);
  EXPECT_EQ(g.ierr, 0);
  EXPECT_EQ(g.nx, 3);
  EXPECT_EQ(g.xmin, 100);
  ASSERT_EQ(read(1, s.nanz, model).ierr, 0);
  g = bisppar(model);
  EXPECT_EQ(g.nx, 2);
  EXPECT_EQ(g.xmin, 0);
}

// A stray point very close to the minimum of a wide grid: the node count leaves the 32-bit
// range. x and y at 0, 1 and 65536 give 65537 by 65537 nodes, 2^32 + 131073, which wraps to
// 131073 in 32 bits; a read that trusted the wrapped count would write 2^32 elements.
TEST(TextGridScan, NodeCountsBeyondThe32BitRangeAreRefused) {
  struct Case {
    const char* name;
    std::string content;
  };
  const std::vector<Case> cases = {
      {"product wraps", lines({"0 0 1", "1 1 1", "65536 65536 1"})},
      {"product beyond 2^31 - 1", lines({"0 0 1", "1e-6 1 1", "1000 999 1"})},
      {"product 2^31", lines({"0 0 1", "1 1 1", "1073741823 1 1"})},
      {"one axis beyond 2^31 - 1", lines({"0 0 1", "1e-7 1 1", "1000 1 1"})},
      {"extent overflows a real", lines({"-1e308 0 1", "0 1 1", "1e308 2 1"})},
      {"spacing far below the extent", lines({"0 0 1", "1e-300 1 1", "1e10 2 1"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Scan s = scan(1, write_fixture("huge", c.content), 5);
    EXPECT_EQ(s.ierr, 3);
    EXPECT_EQ(s.nzeil, 3);
    EXPECT_EQ(s.nanz, kUnwritten);
    const Read r = read(1, 131073, 5);
    EXPECT_EQ(r.ierr, 3);
    EXPECT_EQ(r.nval, 0);
    for (float v : r.v) ASSERT_EQ(v, kUnwrittenNode);
  }
}

// One node below 2^31: x at 0, 1 and 1073741822 with y at 0 and 1 give 1073741823 by 2 nodes,
// 2^31 - 2 (2^31 - 1 is prime, so no grid of two rows or more has that count). Such an array is
// beyond what a test allocates, so a read with a smaller one is shown.
TEST(TextGridScan, TheLargestCountBelow2To31IsAccepted) {
  const Scan s = scan(1, write_fixture("largest", lines({"0 0 1", "1 1 1", "1073741822 1 1"})), 5);
  EXPECT_EQ(s.ierr, 0);
  EXPECT_EQ(s.nanz, 2147483646);
  // A read with a smaller array is refused with 4 and writes nothing.
  const Read r = read(1, 1000, 5);
  EXPECT_EQ(r.ierr, 4);
  for (float v : r.v) ASSERT_EQ(v, kUnwrittenNode);
}

// ---- read --------------------------------------------------------------------------------

// A 3 by 2 grid with x 0, 10, 20 and y 0, 10 (element = I + 3 (J - 1), from 1).
TEST(TextGridRead, PlacesEveryPointAtItsNode) {
  constexpr double nd = -9999.0;
  const float missing = static_cast<float>(nd);
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int32_t nval;
    std::vector<float> nodes;
  };
  const std::vector<Case> cases = {
      {"five of six nodes named",
       {"0 0 1", "10 0 2", "20 0 3", "0 10 4", "20 10 6"},
       5,
       {1, 2, 3, 4, missing, 6}},
      {"the last line wins, both lines count",
       {"0 0 1", "20 10 6", "10 0 1", "10 0 2"},
       4,
       {1, 2, missing, missing, missing, 6}},
      {"a no-data value makes the node missing and is not counted",
       {"0 0 1", "20 10 6", "10 0 2", "10 0 -9999"},
       3,
       {1, missing, missing, missing, missing, 6}},
      {"a value differing from no-data below single precision is counted",
       {"0 0 1", "20 10 6", "10 0 -9999.0000001"},
       3,
       {1, missing, missing, missing, missing, 6}},
      // 15 lies half way between the nodes at 10 and 20 and goes to the larger index.
      {"half way between two nodes", {"0 0 1", "20 10 6", "10 10 2", "15 0 7"}, 4, {1, missing, 7, missing, 2, 6}},
      // Off-node coordinates no closer to the minimum than two thirds of the spacing keep the
      // lattice and go to the nearest node.
      {"points off the nodes go to the nearest", {"0 0 1", "20 10 6", "10.4 0 7", "14.9 9.6 8"}, 4,
       {1, 7, missing, missing, 8, 6}},
      {"beyond the 32-bit range the values become infinite",
       {"0 0 1E39", "20 10 -1E39", "10 0 3.4028235E38"},
       3,
       {std::numeric_limits<float>::infinity(), 3.4028235e38f, missing, missing, missing,
        -std::numeric_limits<float>::infinity()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Scan s = scan(1, write_fixture("place", lines(c.lines)), 6, nd);
    ASSERT_EQ(s.ierr, 0);
    ASSERT_EQ(s.nanz, 6);
    const Read r = read(1, 8, 6);  // two elements more than the grid needs
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.nzeil, 0);
    EXPECT_EQ(r.nval, c.nval);
    EXPECT_EQ(std::vector<float>(r.v.begin(), r.v.begin() + 6), c.nodes);
    EXPECT_EQ(r.v[6], kUnwrittenNode);
    EXPECT_EQ(r.v[7], kUnwrittenNode);
  }
}

TEST(TextGridRead, TwoValuesCountOnlyWhenBothAreValid) {
  const std::string path =
      write_fixture("two", lines({"# shifts", "0 0 1 2", "10 0 3 -8888", "0 10 -9999 4", "10 10 5 6"}));
  const Scan s = scan(2, path, 7, -9999.0, -8888.0);
  ASSERT_EQ(s.ierr, 0);
  ASSERT_EQ(s.nanz, 4);
  const Read r = read(2, 4, 7);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.nval, 2);
  EXPECT_EQ(r.v, (std::vector<float>{1, 3, -9999, 5}));
  EXPECT_EQ(r.w, (std::vector<float>{2, -8888, 4, 6}));
}

TEST(TextGridRead, NoDataFillsTheNodesNoLineNames) {
  // Each component gets its own no-data value; 1.0E20 is stored rounded to 32 bits.
  const std::string path = write_fixture("fill", lines({"0 0 1 2", "20 10 3 4"}));
  const Scan s = scan(2, path, 7, 1.0e20, -1.5);
  ASSERT_EQ(s.ierr, 0);
  const Read r = read(2, 6, 7);
  ASSERT_EQ(r.ierr, 0);
  // A 2 by 2 grid in arrays of 6: the last two elements stay as they were.
  EXPECT_EQ(r.v, (std::vector<float>{1, 1.0e20f, 1.0e20f, 3, kUnwrittenNode, kUnwrittenNode}));
  EXPECT_EQ(r.w, (std::vector<float>{2, -1.5f, -1.5f, 4, kUnwrittenNode, kUnwrittenNode}));
}

TEST(TextGridRead, ArraySizes) {
  const std::string path = write_fixture("sizes", lines({"0 0 1", "10 10 2"}));
  // One element short: 4, nothing written, and the refusal is final.
  ASSERT_EQ(scan(1, path, 8).ierr, 0);
  Read r = read(1, 3, 8);
  EXPECT_EQ(r.ierr, 4);
  EXPECT_EQ(r.nzeil, kUnwritten);
  for (float v : r.v) EXPECT_EQ(v, kUnwrittenNode);
  EXPECT_EQ(read(1, 4, 8).ierr, 4);
  EXPECT_EQ(bisppar(8).ierr, 4);
  // A negative count is refused the same way.
  ASSERT_EQ(scan(1, path, 8).ierr, 0);
  EXPECT_EQ(read(1, -1, 8).ierr, 4);
  // Exactly the node count: accepted.
  ASSERT_EQ(scan(1, path, 8).ierr, 0);
  r = read(1, 4, 8);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.v, (std::vector<float>{1, -9999, -9999, 2}));
}

TEST(TextGridRead, ASecondReadMarksTheSlot) {
  const std::string path = write_fixture("twice", lines({"0 0 1", "10 10 2"}));
  ASSERT_EQ(scan(1, path, 9).ierr, 0);
  ASSERT_EQ(read(1, 4, 9).ierr, 0);
  const Read r = read(1, 4, 9);
  EXPECT_EQ(r.ierr, 5);
  EXPECT_EQ(r.nval, 0);
  EXPECT_EQ(r.nzeil, kUnwritten);
  for (float v : r.v) EXPECT_EQ(v, kUnwrittenNode);
  EXPECT_EQ(bisppar(9).ierr, 5);
}

TEST(TextGridRead, ReadForAnotherSlotChangesNothing) {
  const std::string path = write_fixture("other_slot", lines({"0 0 1", "10 10 2"}));
  ASSERT_EQ(scan(1, path, 9).ierr, 0);
  for (int32_t model : {0, 8, 11}) {
    SCOPED_TRACE(model);
    const Read r = read(1, 4, model);
    EXPECT_EQ(r.ierr, 1);
    EXPECT_EQ(r.nval, 0);
    EXPECT_EQ(r.nzeil, kUnwritten);
  }
  EXPECT_EQ(read(1, 4, 9).ierr, 0);
}

// The read relies on the file it scanned; a file changed in between is read line by line
// again, and a line that no longer fits stops the read with 7 at that line.
TEST(TextGridRead, FileChangedAfterItsScan) {
  struct Case {
    const char* name;
    std::vector<std::string> changed;
    int32_t nzeil;
    std::vector<float> nodes;  // of the 2 by 2 grid 0, 10 by 0, 10
  };
  const float m = -9999.0f;
  const std::vector<Case> cases = {
      {"a point beyond the last column", {"0 0 1", "25 0 2", "10 10 3"}, 2, {1, m, m, m}},
      {"a point before the first row", {"10 10 3", "0 -6 1"}, 2, {m, m, m, 3}},
      {"a point far outside", {"0 0 1", "1e300 0 1"}, 2, {1, m, m, m}},
      {"a line that no longer reads", {"* c", "10 0 5", "0 10 x"}, 3, {m, 5, m, m}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write_fixture("changed", lines({"0 0 1", "10 10 2"}));
    ASSERT_EQ(scan(1, path, 10).ierr, 0);
    {
      std::ofstream f(path, std::ios::binary | std::ios::trunc);  // the same file, rewritten
      f << lines(c.changed);
    }
    const Read r = read(1, 4, 10);
    EXPECT_EQ(r.ierr, 7);
    EXPECT_EQ(r.nzeil, c.nzeil);
    EXPECT_EQ(r.v, c.nodes);
    const SlotPar g = bisppar(10);
    EXPECT_EQ(g.ierr, 7);
  }
}

// ---- a realistic grid ----------------------------------------------------------------------

// 500 by 400 nodes of a plane in metres, lines in random order, some nodes named twice (a wrong
// value first), some absent, comment lines of every kind, CR LF line ends.
TEST(TextGridRead, GeneratedGridOfRealisticSize) {
  constexpr int nx = 500, ny = 400;
  constexpr double x0 = 3500000.0, y0 = 5600000.0, d = 250.0, nd = -999.0;
  // Values with two decimals and at most six significant digits, so the 32-bit node equals the
  // written decimal rounded once.
  auto value = [](int i, int j) { return static_cast<double>(i * 37 + j * 11) / 100.0; };
  std::mt19937 rng(20261214);
  struct Line {
    int i, j;
    bool wrong;
  };
  std::vector<Line> order;
  std::vector<bool> absent(nx * ny, false);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      // Keep the four corners, so that the lattice is the full one.
      const bool corner = (i == 0 || i == nx - 1) && (j == 0 || j == ny - 1);
      // The second column stays complete too: it gives the spacing.
      if (!corner && i != 1 && rng() % 50 == 0) {
        absent[i + nx * j] = true;
        continue;
      }
      order.push_back({i, j, false});
    }
  }
  std::shuffle(order.begin(), order.end(), rng);
  const int32_t named = static_cast<int32_t>(order.size());
  // Duplicates: every 97th node is named once more, with a wrong value, somewhere before it.
  std::vector<std::pair<double, Line>> keyed;
  for (int32_t k = 0; k < named; ++k) {
    keyed.push_back({static_cast<double>(k), order[k]});
    if (k % 97 == 96) {
      keyed.push_back({std::uniform_real_distribution<double>(0.0, k - 0.5)(rng), Line{order[k].i, order[k].j, true}});
    }
  }
  const int32_t duplicates = static_cast<int32_t>(keyed.size()) - named;
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  order.clear();
  for (const auto& kl : keyed) order.push_back(kl.second);
  const char* comments[] = {"* grid of a plane", "# generated", "' by the test", "KOMMENTAR", "komm a", "Komm b"};
  std::string content;
  char buf[100];
  int n = 0;
  for (const Line& l : order) {
    if (n++ % 5000 == 0) content += std::string(comments[(n / 5000) % 6]) + "\r\n";
    const double v = l.wrong ? 12345.0 : value(l.i, l.j);
    std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f\r\n", x0 + d * l.i, y0 + d * l.j, v);
    content += buf;
  }
  const std::string path = write_fixture("large", content);
  const Scan s = scan(1, path, 1, nd);
  ASSERT_EQ(s.ierr, 0);
  ASSERT_EQ(s.nanz, nx * ny);
  const Read r = read(1, s.nanz, 1);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.nval, named + duplicates);
  const SlotPar g = bisppar(1);
  EXPECT_EQ(g.nx, nx);
  EXPECT_EQ(g.ny, ny);
  EXPECT_EQ(g.dx, d);
  EXPECT_EQ(g.dy, d);
  int mismatches = 0;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const float expected = absent[i + nx * j] ? static_cast<float>(nd) : static_cast<float>(value(i, j));
      if (r.v[i + nx * j] != expected) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);

  // Queries: at every node whose neighbours are all present the bilinear query returns the
  // node; at the centre of every complete cell it returns the plane, up to the rounding of the
  // nodes to 32 bits (values below 230, so 2^-16 is ample).
  auto present = [&](int i, int j) { return i >= 0 && j >= 0 && i < nx && j < ny && !absent[i + nx * j]; };
  int node_misses = 0, centre_misses = 0, checked = 0;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      bool all = true;
      for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di) all = all && present(std::clamp(i + di, 0, nx - 1), std::clamp(j + dj, 0, ny - 1));
      double x = x0 + d * i, y = y0 + d * j, val = 0;
      int32_t ierr = kUnwritten;
      const int32_t model = 1;
      if (all) {
        BILIPUN1(&model, r.v.data(), &x, &y, &val, &ierr);
        ++checked;
        if (ierr != 0 || std::abs(val - static_cast<double>(static_cast<float>(value(i, j)))) > 1e-9) ++node_misses;
      }
      if (i + 1 < nx && j + 1 < ny && present(i, j) && present(i + 1, j) && present(i, j + 1) &&
          present(i + 1, j + 1)) {
        x += d / 2;
        y += d / 2;
        BILIPUN1(&model, r.v.data(), &x, &y, &val, &ierr);
        if (ierr != 0 || std::abs(val - (value(i, j) + 0.37 / 2 + 0.11 / 2)) > 1.0 / 65536) ++centre_misses;
      }
    }
  }
  EXPECT_GT(checked, nx * ny / 2);
  EXPECT_EQ(node_misses, 0);
  EXPECT_EQ(centre_misses, 0);
}

// ---- seeds of the fuzz target ------------------------------------------------------------

// Writes small fixtures of both forms as the seed corpus of the text grid fuzz target when
// PALVEK_SEED_DIR names a folder; the first byte of a seed chooses the form ('0' one value, '1'
// two values).
TEST(TextGridSeeds, WriteSeedCorpus) {
  const char* root = std::getenv("PALVEK_SEED_DIR");
  if (root == nullptr) GTEST_SKIP() << "PALVEK_SEED_DIR not set";
  const std::string dir = std::string(root) + "/text_grid";
  std::filesystem::create_directories(dir);
  const std::vector<std::pair<const char*, std::string>> seeds = {
      {"one_value", "0" + lines({"* heights", "0 0 1", "10 0 2", "20 0 3", "0 5 4.5", "10 5 -9999", "20 5 6E0"})},
      {"two_values_crlf", "1" + lines({"# shifts", "KOMMENTAR", "0 0 0.1 0.2", "10 0 0.3 0.4", "0 10 15D-1 2",
                                       "10 10 -1 -2", "10 10 1 2"},
                                      "\r\n")},
      {"stray_point", "0" + lines({"0 0 1", "10 0 1", "20 0 1", "3 1 1", "' c"})},
      {"bad_line", "1" + lines({"0 0 1 2", " *remark", "1 1 1 1"})},
  };
  for (const auto& [name, content] : seeds) {
    std::ofstream f(dir + "/" + name, std::ios::binary | std::ios::trunc);
    f << content;
  }
}

}  // namespace
