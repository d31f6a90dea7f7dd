// Binary raster grid files through BILSKANA and BILSKLES, in a temporary working directory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "palvek.h"
#include "support/binary_grid_files.h"
#include "support/grids.h"

namespace {

namespace fs = std::filesystem;
using namespace palvek_test;

// Node count of the grid that small_raster_grid builds: 2 columns by 3 rows, one record of two
// 32-bit floats per node, so the node data take 8 * kN = 48 bytes.
constexpr int kN = 6;
// Raster headers hold radians and the scan multiplies them by this constant, not by 180/pi at full
// precision. The expectations compare with ==, so the constant must keep exactly these digits.
constexpr double kDeg = 57.2957795130823;  // degrees per radian of this form

// Presets ierr to the unwritten marker, so a call that never sets it shows up as a mismatch rather
// than as a stale 0. It returns the code of BILSKLES for the slot.
int32_t read(int32_t model, int32_t nmax, std::vector<float>& hrv, std::vector<float>& hrw) {
  int32_t ierr = kGridUnwrittenInt;
  BILSKLES(&model, &nmax, hrv.data(), hrw.data(), &ierr);
  return ierr;
}

// Each test runs in a fresh temporary working directory. write always uses the same file name, so
// each call replaces the file of the previous one.
class Raster : public ::testing::Test {
 protected:
  TempWorkDir wd_;
  std::string write(const std::string& bytes) {
    write_file("grid.rst", bytes);
    return "grid.rst";
  }
};

TEST_F(Raster, LoadsTheSmallGridInItsNodeOrder) {
  const RasterGrid g = small_raster_grid();
  const std::string bytes = raster_file(g);
  // 274 + 5 covers the header with a 5-byte name, including the 4 bytes that follow the node
  // records; 8 * kN covers the node records.
  ASSERT_EQ(bytes.size(), 274u + 5 + 8 * kN);
  const LatticeScan s = raster_scan(3, write(bytes), 41, 72);
  ASSERT_EQ(s.ierr, 0);
  // A successful scan leaves the detail code unwritten.
  EXPECT_EQ(s.detail, kGridUnwrittenInt);
  EXPECT_EQ(s.xmin, 0.1 * kDeg);
  EXPECT_EQ(s.ymin, 0.2 * kDeg);
  EXPECT_EQ(s.xmax, 0.11 * kDeg);
  EXPECT_EQ(s.ymax, 0.21 * kDeg);
  EXPECT_EQ(s.dx, 0.01 * kDeg);
  EXPECT_EQ(s.dy, 0.005 * kDeg);
  EXPECT_EQ(s.nanz, kN);
  EXPECT_EQ(s.ivtyp, 1);
  // Of the 72 characters, the scan writes 64: the 31-character model name and 33 blanks. The last
  // eight keep the '#' fill of the helper, the same fill a failed scan leaves in zmod[0].
  EXPECT_EQ(std::string(s.zmod, 72), g.model + std::string(33, ' ') + "########");

  // One element longer than the grid and filled with -5, so the last element shows that the read
  // stops after kN values.
  std::vector<float> hrv(kN + 1, -5.0f), hrw(kN + 1, -5.0f);
  // An nmax above the node count is accepted. ReadWithOneElementTooFew shows that one below it is
  // refused.
  ASSERT_EQ(read(3, kN + 1, hrv, hrw), 0);
  // Records (a_k, b_k) = (k, 10k): HRV gets b1, b4, b2, b5, b3, b6 and HRW a1, a4, a2, a5, a3, a6.
  EXPECT_EQ(hrv, (std::vector<float>{10, 40, 20, 50, 30, 60, -5}));
  EXPECT_EQ(hrw, (std::vector<float>{1, 4, 2, 5, 3, 6, -5}));

  // The slot holds degrees: node (2, 3) at the largest extents holds b6 and a6.
  const Val2 q = bilipun2(3, hrv, hrw, (0.1 * kDeg + 0.11 * kDeg) / 2, 0.2 * kDeg + 0.001 * kDeg);
  ASSERT_EQ(q.ierr, 0);
  // Worked example: x is midway between the columns and y is 0.001/0.005 = 0.2 of the way from row
  // 1 to row 2. Row 1 gives (10 + 40)/2 = 25, row 2 gives (20 + 50)/2 = 35, so the result is 25 +
  // 0.2 * 10 = 27.
  EXPECT_NEAR(q.val1, (10 + 40) / 2.0 + 0.2 * (20 + 50 - 10 - 40) / 2.0, 1e-9);
}

// Six columns from 0 to 0.5 radians by 0.1, with the three rows kept, give 18 nodes.
TEST_F(Raster, ExtentsOfTheStatedExample) {
  RasterGrid g = small_raster_grid();
  g.xmin = 0.0;
  g.xmax = 0.5;
  g.dx = 0.1;
  g.nx = 6;
  g.records.resize(18);
  const LatticeScan s = raster_scan(2, write(raster_file(g)), 42);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(s.xmin, 0.0);
  EXPECT_EQ(s.xmax, 0.5 * 57.2957795130823);
  EXPECT_EQ(s.dx, 0.1 * 57.2957795130823);
  // This product differs in its last bits, so the test tells the scan's constant apart from the
  // full-precision one.
  EXPECT_NE(s.xmax, 0.5 * 57.29577951308232);  // not the usual constant
  EXPECT_EQ(s.nanz, 18);
}

// The header grows by the name length only when that signed byte is positive: 270 + 127 = 397,
// while 0 and negative lengths give 270. Value type 2 scans as ivtyp 1 and value type 4 as 0.
TEST_F(Raster, NameLengthsAndValueTypes) {
  struct Case {
    std::string name;
    int8_t length;
    int8_t value_type;
    std::size_t header;  // bytes
    int32_t ivtyp;
  };
  const std::vector<Case> cases = {
      {"name length 0", 0, 2, 270, 1},
      {"name length -1 (byte 255)", -1, 2, 270, 1},
      {"name length -128 (byte 128)", -128, 4, 270, 0},
      {"name length 127", 127, 4, 397, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RasterGrid g = small_raster_grid();
    g.name_length = c.length;
    g.value_type = c.value_type;
    const std::string bytes = raster_file(g);
    ASSERT_EQ(bytes.size(), c.header + 8 * kN + 4);
    const LatticeScan s = raster_scan(4, write(bytes), 43);
    ASSERT_EQ(s.ierr, 0);
    EXPECT_EQ(s.ivtyp, c.ivtyp);
    // The model name is read the same whatever the length of the name before it.
    EXPECT_EQ(std::string(s.zmod, 31), g.model);
    std::vector<float> hrv(kN), hrw(kN);
    ASSERT_EQ(read(4, kN, hrv, hrw), 0);
    // Node order is unchanged by the name length: element 1 of HRV is b4 and element 5 of HRW is
    // a6.
    EXPECT_EQ(hrv[1], 40.0f);
    EXPECT_EQ(hrw[5], 6.0f);
  }
}

// edit_grid changes the grid before it is serialised and edit_bytes changes the bytes after. The
// scan and the later read must both return ierr. When lattice_written is set, the extents and nanz
// are written even though the scan fails.
struct Corruption {
  std::string name;
  std::function<void(RasterGrid&)> edit_grid;
  std::function<void(std::string&)> edit_bytes;
  int32_t ierr, idet;
  bool lattice_written;
  int32_t nanz = kN;
};

// For files of the wrong length, the detail numbers the item in which the file ends. Node record k
// is item 36 + k, the 4 trailing bytes are 37 + kN and an extra byte is 38 + kN; for example, a
// cut at byte 320 falls in record 6 and reports 42.
std::vector<Corruption> corruptions() {
  // The full size of the unedited small grid file.
  const std::size_t length = 274 + 5 + 8 * kN;
  auto cut = [](std::size_t n) { return [n](std::string& f) { f.resize(n); }; };
  auto none_b = [](std::string&) {};
  auto none_g = [](RasterGrid&) {};
  // Byte offset of header item n when the name has 5 bytes.
  auto at = [](int item) { return raster_offset(item, 5); };
  return {
      {"a byte appended", none_g, [](std::string& f) { f.push_back('x'); }, 14, 38 + kN, true},
      {"last byte cut off", none_g, cut(length - 1), 13, 37 + kN, true},
      {"last node record cut short", none_g, cut(length - 4 - 3), 13, 36 + kN, true},
      {"ends inside the first node record", none_g, cut(275 + 2), 13, 37, true},
      {"empty file", none_g, cut(0), 13, 1, false},
      {"ends before the length byte", none_g, cut(8), 13, 5, false},
      {"ends inside the name", none_g, cut(11), 13, 6, false},
      {"ends inside the model name", none_g, cut(at(11) + 30), 13, 11, false},
      {"ends inside XMIN", none_g, cut(at(20) + 7), 13, 20, false},
      {"ends before the last type byte", none_g, cut(at(36)), 13, 36, false},
      {"type byte 14 is 4, and value type wrong too", [](RasterGrid& g) {
         // With both type bytes wrong, the detail is 14, the earlier of the two in file order.
         g.type14 = 4;
         g.value_type = 3;
       }, none_b, 12, 14, false},
      {"value type 3", [](RasterGrid& g) { g.value_type = 3; }, none_b, 12, 16, false},
      {"value type 0", [](RasterGrid& g) { g.value_type = 0; }, none_b, 12, 16, false},
      {"type byte 28 is 4", [](RasterGrid& g) { g.type28 = 4; }, none_b, 12, 28, false},
      {"type byte 32 is 2", [](RasterGrid& g) { g.type32 = 2; }, none_b, 12, 32, false},
      {"type byte 36 is -4", [](RasterGrid& g) { g.type36 = -4; }, none_b, 12, 36, false},
      {"NY wrong", [](RasterGrid& g) { g.ny = 4; }, none_b, 11, 27, true, 8},
      {"NX wrong", [](RasterGrid& g) { g.nx = 3; }, none_b, 11, 26, true, 9},
      {"NX and NY both wrong", [](RasterGrid& g) {
         // With both counts wrong, the detail is 26, as for NX alone. nanz is the product of the
         // header counts: 1 here, against 8 and 9 in the cases above.
         g.nx = 1;
         g.ny = 1;
       }, none_b, 11, 26, true, 1},
      {"zero spacing", [](RasterGrid& g) { g.dy = 0; }, none_b, 11, 27, true},
      {"extent not a number", [](RasterGrid& g) { g.xmax = std::nan(""); }, none_b, 11, 26, true},
      {"extent infinite in degrees only", [](RasterGrid& g) { g.ymax = 1e307; }, none_b, 11, 27, true},
      {"reversed header: NX -2, NY -3 with matching extents", [](RasterGrid& g) {
         std::swap(g.xmin, g.xmax);  // nint(-1) + 1 would be 0: widen
         g.xmax = g.xmin - 3 * g.dx;  // nint(-3) + 1 = -2
         g.nx = -2;
         g.ymax = g.ymin - 4 * g.dy;  // nint(-4) + 1 = -3
         g.ny = -3;
       }, none_b, 11, 26, true, 6},
      {"counts that agree but exceed 32 bits", [](RasterGrid& g) {
         g.xmax = g.xmin + 99999 * g.dx;
         g.ymax = g.ymin + 99999 * g.dy;
         // The product 10^10 exceeds 32 bits, and the expected nanz here is 0, not the product.
         g.nx = g.ny = 100000;
       }, none_b, 11, 26, true, 0},
  };
}

// Slot 5 is scanned again for each corruption. The read afterwards must return the scan's code and
// leave both arrays at their fill of 3.
TEST_F(Raster, CorruptionTable) {
  for (const Corruption& c : corruptions()) {
    SCOPED_TRACE(c.name);
    RasterGrid g = small_raster_grid();
    c.edit_grid(g);
    std::string bytes = raster_file(g);
    c.edit_bytes(bytes);
    const LatticeScan s = raster_scan(5, write(bytes), 44);
    EXPECT_EQ(s.ierr, c.ierr);
    EXPECT_EQ(s.detail, c.idet);
    EXPECT_EQ(s.zmod[0], '#');
    EXPECT_EQ(s.ivtyp, kGridUnwrittenInt);
    if (c.lattice_written) {
      // When the lattice is written, it holds the header values times kDeg, even though the scan
      // refuses them.
      EXPECT_EQ(s.xmin, g.xmin * kDeg);
      EXPECT_EQ(s.dy, g.dy * kDeg);
      EXPECT_EQ(s.nanz, c.nanz);
    } else {
      EXPECT_EQ(s.xmin, kGridUnwritten);
      EXPECT_EQ(s.nanz, kGridUnwrittenInt);
    }
    std::vector<float> hrv(kN, 3.0f), hrw(kN, 3.0f);
    EXPECT_EQ(read(5, kN, hrv, hrw), c.ierr);
    EXPECT_EQ(hrv, std::vector<float>(kN, 3.0f));
    EXPECT_EQ(hrw, std::vector<float>(kN, 3.0f));
  }
}

// The lattice with every axis of negative spacing turned forwards.
RasterGrid forwards(RasterGrid g) {
  turn_forwards(g.xmin, g.xmax, g.dx);
  turn_forwards(g.ymin, g.ymax, g.dy);
  return g;
}

TEST_F(Raster, AxesRunningBackwardsAreRefused) {
  // The counts agree with the extents, but an axis runs backwards with a negative spacing. No
  // grid file runs backwards; the count check refuses such an axis like one whose spacing is
  // not finite, and the slot never receives it. NY is checked before NX.
  struct Case {
    std::string name;
    std::function<void(RasterGrid&)> edit;
    int32_t idet;
  };
  const std::vector<Case> cases = {
      // nint((0.1 - 0.11)/-0.01) + 1 = 2 = NX (the ratio is the same in degrees)
      {"first axis from 0.11 to 0.1 by -0.01",
       [](RasterGrid& g) {
         std::swap(g.xmin, g.xmax);
         g.dx = -0.01;
       },
       26},
      // nint((0.2 - 0.21)/-0.005) + 1 = 3 = NY
      {"second axis from 0.21 to 0.2 by -0.005",
       [](RasterGrid& g) {
         std::swap(g.ymin, g.ymax);
         g.dy = -0.005;
       },
       27},
      {"both axes backwards",
       [](RasterGrid& g) {
         std::swap(g.xmin, g.xmax);
         g.dx = -0.01;
         std::swap(g.ymin, g.ymax);
         g.dy = -0.005;
       },
       26},
      // nint(0/-0.005) + 1 = 1: a single row of 2 nodes, which a check of the counts alone passes.
      {"one node along the second axis with a spacing of -0.005",
       [](RasterGrid& g) {
         g.ymax = g.ymin;
         g.dy = -0.005;
         g.ny = 1;
         g.records.resize(2);
       },
       27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RasterGrid g = small_raster_grid();
    c.edit(g);
    // 6 nodes in the first three cases and 2 in the last.
    const auto n = static_cast<int32_t>(g.records.size());
    const LatticeScan s = raster_scan(2, write(raster_file(g)), 47);
    EXPECT_EQ(s.ierr, 11);
    EXPECT_EQ(s.detail, c.idet);
    EXPECT_EQ(s.xmin, g.xmin * kDeg);  // the lattice is returned as the header holds it, in degrees
    EXPECT_EQ(s.dx, g.dx * kDeg);
    EXPECT_EQ(s.dy, g.dy * kDeg);
    EXPECT_EQ(s.nanz, n);
    std::vector<float> hrv(static_cast<std::size_t>(n), 2.0f), hrw = hrv;
    EXPECT_EQ(read(2, n, hrv, hrw), 11);
    EXPECT_EQ(hrv, std::vector<float>(static_cast<std::size_t>(n), 2.0f));
    EXPECT_EQ(hrw, std::vector<float>(static_cast<std::size_t>(n), 2.0f));
    // Not a point outside the grid (9), nor a value at XMAX: the slot holds the scan's code.
    EXPECT_EQ(bilipun2(2, hrv, hrw, g.xmax * kDeg, g.ymin * kDeg).ierr, 11);

    // The same lattice running forwards loads, so the counts above were right.
    EXPECT_EQ(raster_scan(2, write(raster_file(forwards(g))), 47).ierr, 0);
    // The read succeeds because the forward scan has just replaced the refused lattice in slot 2;
    // without that scan the read would still return 11.
    EXPECT_EQ(read(2, n, hrv, hrw), 0);
  }
}

// Only a node equal to 1.0E20 rounded to single precision is missing. -1.0E20 and 1.0E19 are
// ordinary values.
TEST_F(Raster, OnlyTheSingle1E20IsMissing) {
  RasterGrid g = small_raster_grid();
  g.records[0].second = 1.0E20f;   // node (1, 1) of HRV
  g.records[5].first = -1.0E20f;   // node (2, 3) of HRW: a value
  g.records[4].first = 1.0E19f;    // node (2, 2): a value
  ASSERT_EQ(raster_scan(6, write(raster_file(g)), 45).ierr, 0);
  std::vector<float> hrv(kN), hrw(kN);
  ASSERT_EQ(read(6, kN, hrv, hrw), 0);
  const double x = 0.105 * kDeg;
  // y = 0.2025 lies in the cell between rows 1 and 2, whose corners include node (1, 1), so the
  // answer is 8. y = 0.2075 lies between rows 2 and 3, whose corners hold only the -1.0E20 and
  // 1.0E19 values, so the answer is 0.
  const Val2 low = bilipun2(6, hrv, hrw, x, 0.2025 * kDeg);
  EXPECT_EQ(low.ierr, 8);
  EXPECT_EQ(low.val1, kNoData1E20Single);
  EXPECT_EQ(bilipun2(6, hrv, hrw, x, 0.2075 * kDeg).ierr, 0);
}

TEST_F(Raster, ReadWithOneElementTooFew) {
  ASSERT_EQ(raster_scan(7, write(raster_file(small_raster_grid())), 46).ierr, 0);
  std::vector<float> hrv(kN, 1.5f), hrw(kN, 1.5f);
  // With nmax one short, the read returns 4 and leaves both arrays untouched.
  EXPECT_EQ(read(7, kN - 1, hrv, hrw), 4);
  EXPECT_EQ(hrv, std::vector<float>(kN, 1.5f));
  EXPECT_EQ(hrw, std::vector<float>(kN, 1.5f));
}

TEST_F(Raster, ReadOfTheOtherBinaryFormIsRefused) {
  ASSERT_EQ(raster_scan(7, write(raster_file(small_raster_grid())), 47).ierr, 0);
  std::vector<float> hrv(kN, 1.5f), hrw(kN, 1.5f);
  int32_t model = 7, nmax = kN, ierr = 0;
  // BITCDLES refuses a slot loaded from a raster file with 1. The BILSKLES read that follows shows
  // that the refusal leaves the slot usable.
  BITCDLES(&model, &nmax, hrv.data(), hrw.data(), &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(read(7, kN, hrv, hrw), 0);
}

TEST_F(Raster, NoListing) {
  ASSERT_EQ(raster_scan(7, write(raster_file(small_raster_grid())), 48).ierr, 0);
  // Scanning writes no listing file into the working directory.
  EXPECT_FALSE(fs::exists("tcdg.lis"));
}

TEST(RasterSeeds, WriteSeedCorpus) {
  const char* root = std::getenv("PALVEK_SEED_DIR");
  // The test runs only when the seed directory is set in the environment.
  if (root == nullptr) GTEST_SKIP() << "PALVEK_SEED_DIR not set";
  const fs::path dir = fs::path(root) / "raster";
  fs::create_directories(dir);
  RasterGrid g = small_raster_grid();
  write_file((dir / "small.rst").string(), raster_file(g));
  // The second seed has a negative name length, so it has no name, and value type 4.
  g.name_length = -3;
  g.value_type = 4;
  write_file((dir / "noname.rst").string(), raster_file(g));
}

}  // namespace
