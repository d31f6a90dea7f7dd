// Combined datum grid files through BITCDANA and BITCDLES, with the listing "tcdg.lis". Every
// scan runs in a temporary working directory of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/binary_grid_files.h"
#include "support/grids.h"

namespace {

namespace fs = std::filesystem;
using namespace palvek_test;

constexpr int kN = 6;  // nodes of the small grid

int32_t read(int32_t model, int32_t nmax, std::vector<float>& hrv, std::vector<float>& hrw) {
  int32_t ierr = kGridUnwrittenInt;
  BITCDLES(&model, &nmax, hrv.data(), hrw.data(), &ierr);
  return ierr;
}

std::string file_text(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::vector<std::string> listing_lines() {
  std::vector<std::string> lines;
  std::ifstream in("tcdg.lis", std::ios::binary);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Each test runs in a temporary working directory.
class Combined : public ::testing::Test {
 protected:
  TempWorkDir wd_;
  std::string write(const std::string& bytes, const std::string& name = "grid.cdg") {
    write_file(name, bytes);
    return name;
  }
};

TEST_F(Combined, LoadsTheSmallGridInItsNodeOrder) {
  const CombinedGrid g = small_combined_grid();
  const std::string bytes = combined_file(g);
  ASSERT_EQ(bytes.size(), 541u + 8 * kN);
  const LatticeScan s = combined_scan(3, write(bytes), 21, 70);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(s.detail, kGridUnwrittenInt);  // left alone on success
  EXPECT_EQ(s.xmin, 10.0);
  EXPECT_EQ(s.ymin, 50.0);  // argument order XMIN, YMIN, XMAX, YMAX; file order XMIN, XMAX, YMIN
  EXPECT_EQ(s.xmax, 11.0);
  EXPECT_EQ(s.ymax, 51.0);
  EXPECT_EQ(s.dx, 1.0);
  EXPECT_EQ(s.dy, 0.5);
  EXPECT_EQ(s.nanz, kN);
  EXPECT_EQ(std::string(s.zmod, 70), g.name + std::string(32, ' ') + "######");

  std::vector<float> hrv(kN + 2, -5.0f), hrw(kN + 2, -5.0f);
  ASSERT_EQ(read(3, kN + 2, hrv, hrw), 0);
  // Value k to I = NX - (k-1) div NY, J = (k-1) mod NY + 1: 1..6 land as 4, 1, 5, 2, 6, 3.
  EXPECT_EQ(hrv, (std::vector<float>{4, 1, 5, 2, 6, 3, -5, -5}));
  EXPECT_EQ(hrw, (std::vector<float>{14, 11, 15, 12, 16, 13, -5, -5}));

  double v[6];
  int32_t nx, ny, ierr, model = 3;
  BISPPAR(&model, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &nx, &ny, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(nx, 2);
  EXPECT_EQ(ny, 3);
  // Node (1, 1) at (10, 50) holds value 4; node (2, 3) at (11, 51) value 3: within the cell,
  // the bilinear value at its centre is the mean of its corners.
  const Val2 q = bilipun2(3, hrv, hrw, 10.5, 50.25);
  ASSERT_EQ(q.ierr, 0);
  EXPECT_DOUBLE_EQ(q.val1, (4 + 1 + 5 + 2) / 4.0);
  EXPECT_DOUBLE_EQ(q.val2, (14 + 11 + 15 + 12) / 4.0);
}

TEST_F(Combined, ModelNameByteForByteAndShortTexts) {
  CombinedGrid g = small_combined_grid();
  g.name = std::string("\x01\xff name\ttab\0zero", 16) + std::string("0123456789abcdef");
  ASSERT_EQ(g.name.size(), 32u);
  const std::string p = write(combined_file(g));
  const LatticeScan s = combined_scan(2, p, 22);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(std::string(s.zmod, 80), g.name + std::string(32, ' ') + std::string(16, '#'));
  // A text of 40 characters gets 40 of the 64; the call is not refused.
  const LatticeScan t = combined_scan(2, p, 22, 40);
  ASSERT_EQ(t.ierr, 0);
  EXPECT_EQ(std::string(t.zmod, 80), g.name + std::string(8, ' ') + std::string(40, '#'));
  const LatticeScan u = combined_scan(2, p, 22, 10);
  ASSERT_EQ(u.ierr, 0);
  EXPECT_EQ(std::string(u.zmod, 80), g.name.substr(0, 10) + std::string(70, '#'));
}

struct Corruption {
  std::string name;
  std::function<void(CombinedGrid&)> edit_grid;  // before the file is written
  std::function<void(std::string&)> edit_bytes;  // after
  int32_t ierr, irec;
  bool lattice_written;  // XMIN .. DY and NANZ
  int32_t nanz = kN;
};

std::vector<Corruption> corruptions() {
  const std::size_t g2 = combined_grid2_at(kN);
  auto bytes = [](std::function<void(std::string&)> f) { return f; };
  auto cut = [](std::size_t n) { return [n](std::string& f) { f.resize(n); }; };
  auto none_b = [](std::string&) {};
  auto none_g = [](CombinedGrid&) {};
  return {
      {"a byte appended", none_g, bytes([](std::string& f) { f.push_back('\0'); }), 14, 36 + 2 * kN, true},
      {"last byte cut off", none_g, cut(541 + 8 * kN - 1), 13, 35 + 2 * kN, true},
      {"empty file", none_g, cut(0), 13, 1, false},
      {"ends inside the title", none_g, cut(10), 13, 3, false},
      {"ends inside the bytes not interpreted", none_g, cut(216), 13, 5, false},
      {"title in lower case", [](CombinedGrid& g) { g.title = "tnl combined grid file  "; }, none_b, 10, 2, false},
      {"title with one character changed", [](CombinedGrid& g) { g.title = "TNL COMBINED GRID FILF  "; }, none_b, 10,
       2, false},
      {"ends inside grid 1's first text", none_g, cut(217 + 5), 13, 7, false},
      {"ends inside XMIN", none_g, cut(217 + kCdXmin + 3), 13, 9, false},
      {"ends inside NY", none_g, cut(217 + kCdNy + 1), 13, 16, false},
      {"ends inside grid 1's last field", none_g, cut(217 + 145), 13, 19, false},
      {"NX off by one", [](CombinedGrid& g) { g.g1.nx = 3; }, none_b, 11, 14, true, 9},
      {"NY off by one", [](CombinedGrid& g) { g.g1.ny = 4; }, none_b, 11, 15, true, 8},
      {"NX and NY both off", [](CombinedGrid& g) {
         g.g1.nx = 1;
         g.g1.ny = 2;
       }, none_b, 11, 15, true, 2},
      {"XMAX beyond half a spacing", [](CombinedGrid& g) { g.g1.xmax = 12.5; }, none_b, 11, 14, true},
      {"zero spacing", [](CombinedGrid& g) { g.g1.dx = 0; }, none_b, 11, 14, true},
      {"zero spacing and zero extent", [](CombinedGrid& g) {
         g.g1.ymax = g.g1.ymin;
         g.g1.dy = 0;
       }, none_b, 11, 15, true},
      {"extent not a number", [](CombinedGrid& g) { g.g1.xmin = std::nan(""); }, none_b, 11, 14, true},
      {"infinite spacing", [](CombinedGrid& g) { g.g1.dy = HUGE_VAL; }, none_b, 11, 15, true},
      {"reversed header: NX -1, NY -3 with matching extents", [](CombinedGrid& g) {
         std::swap(g.g1.xmin, g.g1.xmax);
         g.g1.dx = 0.5;  // nint((10 - 11)/0.5) + 1 = -1
         g.g1.nx = -1;
         std::swap(g.g1.ymin, g.g1.ymax);
         g.g1.dy = 0.25;  // nint((50 - 51)/0.25) + 1 = -3
         g.g1.ny = -3;
       }, none_b, 11, 15, true, 3},
      {"counts that agree but exceed 32 bits", [](CombinedGrid& g) {
         g.g1.xmax = g.g1.xmin + 99999.0;
         g.g1.ymax = g.g1.ymin + 99999.0 * 0.5;
         g.g1.nx = 100000;
         g.g1.ny = 100000;
       }, none_b, 11, 15, true, 0},
      {"ends inside the fourth value", none_g, cut(363 + 12 + 2), 13, 23, true},
      {"ends inside grid 1's trailer", none_g, cut(363 + 4 * kN + 15), 13, 20 + kN, true},
      {"ends inside grid 2's XMIN", none_g, cut(g2 + kCdXmin + 1), 13, 24 + kN, true},
      {"grid 2 NX off by one", [](CombinedGrid& g) { g.g2.nx = 3; }, none_b, 12, 30 + kN, true},
      {"grid 2 NY off by one", [](CombinedGrid& g) { g.g2.ny = 2; }, none_b, 12, 31 + kN, true},
      {"grid 2 NX and NY off", [](CombinedGrid& g) {
         g.g2.nx = 1;
         g.g2.ny = 1;
       }, none_b, 12, 30 + kN, true},
      {"ends inside grid 2's first value", none_g, cut(g2 + 146 + 1), 13, 35 + kN, true},
      {"ends inside grid 2's trailer", none_g, cut(g2 + 146 + 4 * kN + 3), 13, 35 + 2 * kN, true},
  };
}

TEST_F(Combined, CorruptionTable) {
  for (const Corruption& c : corruptions()) {
    SCOPED_TRACE(c.name);
    CombinedGrid g = small_combined_grid();
    c.edit_grid(g);
    std::string bytes = combined_file(g);
    c.edit_bytes(bytes);
    const LatticeScan s = combined_scan(5, write(bytes), 23);
    EXPECT_EQ(s.ierr, c.ierr);
    EXPECT_EQ(s.detail, c.irec);
    EXPECT_EQ(s.zmod[0], '#');  // only on success
    if (c.lattice_written) {
      EXPECT_TRUE(same_bits(s.xmin, g.g1.xmin)) << "written although a later check failed";
      EXPECT_EQ(s.ymax, g.g1.ymax);
      EXPECT_EQ(s.dy, g.g1.dy);
      EXPECT_EQ(s.nanz, c.nanz);
    } else {
      EXPECT_EQ(s.xmin, kGridUnwritten);
      EXPECT_EQ(s.nanz, kGridUnwrittenInt);
    }
    // The read repeats the scan's code, marks the slot and leaves the arrays alone.
    std::vector<float> hrv(kN, 3.0f), hrw(kN, 3.0f);
    EXPECT_EQ(read(5, kN, hrv, hrw), c.ierr);
    EXPECT_EQ(hrv, std::vector<float>(kN, 3.0f));
    EXPECT_EQ(hrw, std::vector<float>(kN, 3.0f));
    EXPECT_EQ(bilipun2(5, hrv, hrw, 10.5, 50.5).ierr, c.ierr);
  }
}

TEST_F(Combined, AcceptedVariants) {
  struct Case {
    std::string name;
    std::function<void(CombinedGrid&)> edit;
  };
  const std::vector<Case> cases = {
      {"any two characters after the title", [](CombinedGrid& g) { g.title = "TNL COMBINED GRID FILE\xff\x01"; }},
      {"grid 2's extents and spacings differ", [](CombinedGrid& g) {
         g.g2.xmin = -1e300;
         g.g2.dx = 0;
         g.g2.ymax = std::nan("");
         g.g2.dy = -0.5;  // only grid 1's lattice reaches the slot
       }},
      {"counts rounded half away from zero", [](CombinedGrid& g) { g.g1.xmax = 10.5; }},  // nint(0.5) = 1
      {"a single node", [](CombinedGrid& g) {
         g.g1.xmax = g.g1.xmin;
         g.g1.ymax = g.g1.ymin;
         g.g1.nx = g.g1.ny = g.g2.nx = g.g2.ny = 1;
         g.v1.resize(1);
         g.v2.resize(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombinedGrid g = small_combined_grid();
    c.edit(g);
    const LatticeScan s = combined_scan(6, write(combined_file(g)), 24);
    EXPECT_EQ(s.ierr, 0);
    EXPECT_EQ(s.xmax, g.g1.xmax);  // grid 1's lattice, in the file's units
    std::vector<float> hrv(kN), hrw(kN);
    EXPECT_EQ(read(6, kN, hrv, hrw), 0);
  }
}

TEST_F(Combined, ReversedHeaderNeverReachesTheArrays) {
  // NX -2 and NY -3 agree with extents that run downwards; with N = 6 the node indices would
  // fall before and beyond arrays of exactly six elements (AddressSanitizer watches them).
  CombinedGrid g = small_combined_grid();
  g.g1.xmin = 11.0;
  g.g1.xmax = 8.0;  // nint(-3/1) + 1 = -2
  g.g1.ymin = 51.0;
  g.g1.ymax = 49.0;  // nint(-2/0.5) + 1 = -3
  g.g1.nx = g.g2.nx = -2;
  g.g1.ny = g.g2.ny = -3;
  const LatticeScan s = combined_scan(2, write(combined_file(g)), 25);
  EXPECT_EQ(s.ierr, 11);
  EXPECT_EQ(s.detail, 15);
  EXPECT_EQ(s.nanz, 6);
  std::vector<float> hrv(6, 2.0f), hrw(6, 2.0f);
  EXPECT_EQ(read(2, 6, hrv, hrw), 11);
  EXPECT_EQ(hrv, std::vector<float>(6, 2.0f));
}

// Grid 1's lattice with every axis of negative spacing turned forwards.
CombinedHeader forwards(CombinedHeader h) {
  turn_forwards(h.xmin, h.xmax, h.dx);
  turn_forwards(h.ymin, h.ymax, h.dy);
  return h;
}

TEST_F(Combined, Grid1RunningBackwardsIsRefused) {
  // Grid 1's counts agree with its extents, but an axis runs backwards with a negative spacing.
  // No grid file runs backwards; the count check refuses such an axis like one whose spacing is
  // not finite, and the slot never receives it.
  struct Case {
    std::string name;
    std::function<void(CombinedGrid&)> edit;
    int32_t irec;
  };
  const std::vector<Case> cases = {
      // nint((10.0 - 10.5)/-0.5) + 1 = 2 = NX
      {"XMIN 10.5, XMAX 10.0, DX -0.5",
       [](CombinedGrid& g) {
         g.g1.xmin = 10.5;
         g.g1.xmax = 10.0;
         g.g1.dx = -0.5;
       },
       14},
      // nint((50 - 51)/-0.5) + 1 = 3 = NY
      {"YMIN 51, YMAX 50, DY -0.5",
       [](CombinedGrid& g) {
         g.g1.ymin = 51.0;
         g.g1.ymax = 50.0;
         g.g1.dy = -0.5;
       },
       15},
      {"both axes backwards",
       [](CombinedGrid& g) {
         std::swap(g.g1.xmin, g.g1.xmax);
         g.g1.dx = -1.0;
         std::swap(g.g1.ymin, g.g1.ymax);
         g.g1.dy = -0.5;
       },
       15},
      // nint(0/-1) + 1 = 1: a single column of 3 nodes, which a check of the counts alone passes.
      {"one column with DX -1",
       [](CombinedGrid& g) {
         g.g1.xmax = g.g1.xmin;
         g.g1.dx = -1.0;
         g.g1.nx = g.g2.nx = 1;
         g.v1.resize(3);
         g.v2.resize(3);
       },
       14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombinedGrid g = small_combined_grid();
    c.edit(g);
    const auto n = static_cast<int32_t>(g.v1.size());
    const LatticeScan s = combined_scan(2, write(combined_file(g)), 25);
    EXPECT_EQ(s.ierr, 11);
    EXPECT_EQ(s.detail, c.irec);
    EXPECT_EQ(s.xmin, g.g1.xmin);  // the lattice is returned as the header holds it
    EXPECT_EQ(s.dx, g.g1.dx);
    EXPECT_EQ(s.dy, g.g1.dy);
    EXPECT_EQ(s.nanz, n);
    std::vector<float> hrv(static_cast<std::size_t>(n), 2.0f), hrw = hrv;
    EXPECT_EQ(read(2, n, hrv, hrw), 11);
    EXPECT_EQ(hrv, std::vector<float>(static_cast<std::size_t>(n), 2.0f));
    EXPECT_EQ(hrw, std::vector<float>(static_cast<std::size_t>(n), 2.0f));
    // Not a point outside the grid (9), nor a value at XMAX: the slot holds the scan's code.
    EXPECT_EQ(bilipun2(2, hrv, hrw, g.g1.xmax, g.g1.ymin).ierr, 11);

    // The same lattice running forwards loads, so the counts above were right.
    g.g1 = forwards(g.g1);
    EXPECT_EQ(combined_scan(2, write(combined_file(g)), 25).ierr, 0);
    EXPECT_EQ(read(2, n, hrv, hrw), 0);
  }
}

TEST_F(Combined, NodeOfGrid1HoldingItsNoDataValueIsMissing) {
  CombinedGrid g = small_combined_grid();
  g.v1[0] = -9999.0f;  // node (2, 1)
  g.v2[5] = -8888.0f;  // node (1, 3): grid 2's no-data value
  ASSERT_EQ(combined_scan(4, write(combined_file(g)), 26).ierr, 0);
  std::vector<float> hrv(kN), hrw(kN);
  ASSERT_EQ(read(4, kN, hrv, hrw), 0);
  EXPECT_EQ(bilipun2(4, hrv, hrw, 10.5, 50.25).ierr, 8);  // cell with node (2, 1)
  EXPECT_EQ(bilipun2(4, hrv, hrw, 10.5, 50.75).ierr, 8);  // cell with node (1, 3)
  // With grid 1's value negated, 9999 would count as missing and -9999 as a shift.
  g.v1[0] = 9999.0f;
  g.v2[5] = 1.0f;
  ASSERT_EQ(combined_scan(4, write(combined_file(g)), 26).ierr, 0);
  ASSERT_EQ(read(4, kN, hrv, hrw), 0);
  EXPECT_EQ(bilipun2(4, hrv, hrw, 10.5, 50.25).ierr, 0);
}

TEST_F(Combined, ReadWithOneElementTooFew) {
  ASSERT_EQ(combined_scan(7, write(combined_file(small_combined_grid())), 27).ierr, 0);
  std::vector<float> hrv(kN, 1.5f), hrw(kN, 1.5f);
  EXPECT_EQ(read(7, kN - 1, hrv, hrw), 4);
  EXPECT_EQ(hrv, std::vector<float>(kN, 1.5f));
  EXPECT_EQ(hrw, std::vector<float>(kN, 1.5f));
}

TEST_F(Combined, Unit200IsAnOrdinaryUnit) {
  ASSERT_EQ(combined_scan(7, write(combined_file(small_combined_grid())), 200).ierr, 0);
  EXPECT_EQ(listing_lines().size(), 28u + 2 * kN);
  std::vector<float> hrv(kN), hrw(kN);
  EXPECT_EQ(read(7, kN, hrv, hrw), 0);
  EXPECT_EQ(hrv[1], 1.0f);
}

TEST_F(Combined, FileChangedBetweenScanAndRead) {
  const std::string p = write(combined_file(small_combined_grid()));
  ASSERT_EQ(combined_scan(8, p, 28).ierr, 0);
  fs::resize_file(p, 379 + 4 * kN + 146 + 10);  // inside grid 2's values
  std::vector<float> hrv(kN), hrw(kN);
  EXPECT_EQ(read(8, kN, hrv, hrw), 13);
  EXPECT_EQ(bilipun2(8, hrv, hrw, 10.5, 50.5).ierr, 13);
}

// ---- the listing ----------------------------------------------------------------------------

TEST_F(Combined, ListingOfAGoodFile) {
  CombinedGrid g = small_combined_grid();
  g.word1 = -12;
  g.g1.xmin = 10.1;  // a value without a short decimal form
  g.g1.xmax = 11.1;
  g.v1[2] = 0.5f;
  ASSERT_EQ(combined_scan(3, write(combined_file(g)), 21).ierr, 0);
  const std::vector<std::string> l = listing_lines();
  ASSERT_EQ(l.size(), 28u + 2 * kN);
  EXPECT_EQ(l[0], " -12");
  EXPECT_EQ(l[1], " 2");
  EXPECT_EQ(l[2], " " + g.title);
  EXPECT_EQ(l[3], " " + g.name);
  EXPECT_EQ(l[4], " 7");
  EXPECT_EQ(l[5], " " + fixed_text(g.g1.text14, 14));
  EXPECT_EQ(l[6], " " + fixed_text(g.g1.text32, 32));
  // Lines 8 to 13: XMIN, XMAX, YMIN, YMAX, DX, DY; 17 significant digits read back exactly.
  const double extents[6] = {g.g1.xmin, g.g1.xmax, g.g1.ymin, g.g1.ymax, g.g1.dx, g.g1.dy};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(l[7 + i].size(), 1u + 22);  // blank, d, point, 16 digits, E+dd
    EXPECT_EQ(std::strtod(l[7 + i].c_str(), nullptr), extents[i]);
  }
  EXPECT_EQ(l[7], " 1.0100000000000000E+01");  // 10.1 = 10.0999999999999996447...
  EXPECT_EQ(l[9], " 5.0000000000000000E+01");
  EXPECT_EQ(l[13], " 2");
  EXPECT_EQ(l[14], " 3");
  EXPECT_EQ(l[15], " -9.9990000000000000E+03");
  for (int k = 0; k < kN; ++k) EXPECT_EQ(std::strtod(l[16 + k].c_str(), nullptr), g.v1[k]) << k;
  EXPECT_EQ(l[18], " 5.0000000000000000E-01");
  EXPECT_EQ(l[16 + kN + 2], " " + fixed_text(g.g2.text32, 32));
  EXPECT_EQ(l[16 + kN + 11], " -8.8880000000000000E+03");
  for (int k = 0; k < kN; ++k) EXPECT_EQ(std::strtod(l[28 + kN + k].c_str(), nullptr), g.v2[k]) << k;
}

TEST_F(Combined, ListingStopsWhereTheScanStops) {
  struct Case {
    std::string name;
    std::function<void(std::string&)> edit;
    std::size_t lines;
    std::vector<std::pair<int, std::string>> expect;  // line (from 1), content
  };
  const std::string zero = " 0.0000000000000000E+00";
  const std::vector<Case> cases = {
      {"title in lower case: nothing after the file header is read", [](std::string& f) { f[4] = 't'; }, 28,
       {{3, " tNL COMBINED GRID FILE v"}, {5, " 0"}, {6, " " + std::string(14, ' ')}, {8, zero}, {16, zero},
        {17, " 0"}}},
      {"ends inside the model name", [](std::string& f) { f.resize(40); }, 28,
       {{1, " 1"}, {3, " TNL COMBINED GRID FILE v"}, {4, " " + std::string(32, ' ')}}},
      {"ends inside YMIN of grid 1: XMIN and XMAX listed", [](std::string& f) { f.resize(217 + 64 + 4); }, 28,
       {{8, " 1.0000000000000000E+01"}, {9, " 1.1000000000000000E+01"}, {10, zero}, {14, " 0"}}},
      {"ends inside the fourth value: three value lines", [](std::string& f) { f.resize(363 + 14); }, 31,
       {{17, " 1.0000000000000000E+00"}, {19, " 3.0000000000000000E+00"}, {20, " 0"}, {31, zero}}},
      {"NX off: no values", [](std::string& f) { f[217 + kCdNx] = 3; }, 28, {{14, " 3"}, {17, " 0"}}},
      {"grid 2 NY off: its header listed, no values", [](std::string& f) { f[combined_grid2_at(kN) + kCdNy] = 4; },
       28 + kN, {{27 + kN, " 4"}, {28 + kN, " -8.8880000000000000E+03"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = combined_file(small_combined_grid());
    c.edit(bytes);
    EXPECT_NE(combined_scan(3, write(bytes), 21).ierr, 0);
    const std::vector<std::string> l = listing_lines();
    ASSERT_EQ(l.size(), c.lines);
    for (const auto& [line, text] : c.expect) EXPECT_EQ(l[static_cast<std::size_t>(line - 1)], text) << line;
  }
}

TEST_F(Combined, ListingOnlyForAValidSlot) {
  write_file("tcdg.lis", "an earlier listing\n");
  const std::string p = write(combined_file(small_combined_grid()));
  for (int32_t model : {0, 11}) {
    const LatticeScan s = combined_scan(model, p, 29);
    EXPECT_EQ(s.ierr, 1);
    EXPECT_EQ(s.detail, 0);
    EXPECT_EQ(file_text("tcdg.lis"), "an earlier listing\n");
  }
  // A missing file: 2 and 0, and the listing is rewritten with its 28 lines of fields not read.
  const LatticeScan s = combined_scan(3, "no such file", 29);
  EXPECT_EQ(s.ierr, 2);
  EXPECT_EQ(s.detail, 0);
  const std::vector<std::string> l = listing_lines();
  ASSERT_EQ(l.size(), 28u);
  EXPECT_EQ(l[0], " 0");
  EXPECT_EQ(l[3], " " + std::string(32, ' '));
  EXPECT_EQ(l[7], " 0.0000000000000000E+00");
}

TEST_F(Combined, ListingIsNeverWrittenThroughALink) {
  // A file outside the working directory that a planted "tcdg.lis" names.
  const fs::path outside = fs::temp_directory_path() / ("palvek_outside_" + std::to_string(::getpid()));
  const std::string p = write(combined_file(small_combined_grid()));
  struct Case {
    std::string name;
    std::function<void()> plant;
  };
  const std::vector<Case> cases = {
      {"symbolic link", [&] { fs::create_symlink(outside, "tcdg.lis"); }},
      {"hard link", [&] { fs::create_hard_link(outside, "tcdg.lis"); }},
      {"dangling symbolic link", [&] {
         fs::remove(outside);
         fs::create_symlink(outside, "tcdg.lis");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(outside.string(), "precious\n");
    fs::remove("tcdg.lis");
    c.plant();
    const bool existed = fs::exists(outside);
    const LatticeScan s = combined_scan(3, p, 30);
    EXPECT_EQ(s.ierr, 0);  // the scan does not depend on the listing
    EXPECT_EQ(fs::exists(outside), existed);
    if (existed) {
      EXPECT_EQ(file_text(outside.string()), "precious\n");
    }
    std::vector<float> hrv(kN), hrw(kN);
    EXPECT_EQ(read(3, kN, hrv, hrw), 0);
  }
  fs::remove("tcdg.lis");
  fs::remove(outside);
  // A directory of that name: the listing is skipped and the scan goes on.
  fs::create_directory("tcdg.lis");
  EXPECT_EQ(combined_scan(3, p, 30).ierr, 0);
  EXPECT_TRUE(fs::is_directory("tcdg.lis"));
}

TEST_F(Combined, ListingReplacesALongerFile) {
  write_file("tcdg.lis", std::string(10000, 'z'));
  ASSERT_EQ(combined_scan(3, write(combined_file(small_combined_grid())), 21).ierr, 0);
  const std::vector<std::string> l = listing_lines();
  ASSERT_EQ(l.size(), 28u + 2 * kN);
  EXPECT_EQ(l.back(), " 1.6000000000000000E+01");
}

// ---- seeds of the fuzz target ---------------------------------------------------------------

TEST(CombinedSeeds, WriteSeedCorpus) {
  const char* root = std::getenv("PALVEK_SEED_DIR");
  if (root == nullptr) GTEST_SKIP() << "PALVEK_SEED_DIR not set";
  const fs::path dir = fs::path(root) / "combined_datum";
  fs::create_directories(dir);
  CombinedGrid g = small_combined_grid();
  write_file((dir / "small.cdg").string(), combined_file(g));
  g.g1.xmax = g.g1.xmin;
  g.g1.ymax = g.g1.ymin;
  g.g1.nx = g.g1.ny = g.g2.nx = g.g2.ny = 1;
  g.v1.resize(1);
  g.v2.resize(1);
  write_file((dir / "single.cdg").string(), combined_file(g));
}

}  // namespace
