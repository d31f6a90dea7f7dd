/*
 * Checks two steps of loading an undulation grid into model slot 7. UNDGITTER reads the lines
 * after a GITT line on a unit in two passes and derives the lattice from the distinct X and Y
 * values. On success it records the lattice in the slot's kmo and qmo entries and fills the host
 * array. On failure it sets only the state (50 plus the code) and the number word, leaves the
 * array alone and reports the offending record. UNDT3G then works on a grid already registered in
 * the slot: with a datum step set up by UNDT3I it moves node values to the host ellipsoid, and it
 * sets the zone UNDAKT.KSTR for projected files.
 */
#include "geoid/grid_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "geoid/datum_step.h"
#include "geoid/model.h"
#include "grids/slots.h"
#include "palvek.h"
#include "support/undulation_files.h"

namespace {

namespace geoid = palvek::geoid;
namespace grids = palvek::grids;

constexpr int32_t kUnit = 42;
constexpr int32_t kModel = 7;
// Handed to UNDGITTER as the no-data value; kNd is the same number as float, what nodes without a
// line read back as.
constexpr double kNoData = 999999.0;
constexpr float kOld = -5.5f;          // what HRA holds before a block
constexpr int32_t kOldCount = 111;     // what the slot's count entries hold before a block
constexpr double kOldReal = -3.25;     // ... and its real entries
constexpr float kNd = 999999.0f;

// The slot's grid entries set to values that no block writes.
void preset_slot() {
  // Entries 1 to 9 of both tables, counted from 1.
  for (int k = 1; k <= 9; ++k) {
    grids::kmo(kModel, k) = kOldCount;
    grids::qmo(kModel, k) = kOldReal;
  }
}

struct Outcome {
  geoid::GridBlock block;
  int32_t record = 0, n = 0;
  // Only the first nwork elements are handed to UNDGITTER; any guard elements behind them must
  // keep kOld.
  std::vector<float> hra;  // host array plus guard elements behind it
};

// Runs the grid block of a file "GITT" + lines over a host array of nwork elements followed
// by `guards` guard elements; `start_shift` changes the record number passed in.
Outcome run_grid(const std::vector<std::string>& lines, int32_t nwork, std::size_t guards = 0, int32_t start_shift = 0) {
  std::vector<std::string> all{"GITT"};
  all.insert(all.end(), lines.begin(), lines.end());
  // Positions the unit at the GITT line of a file built from the lines; b.record is that line's
  // record number.
  palvek_test::BlockStart b = palvek_test::open_at(kUnit, "grid.und", palvek_test::undulation_text(all), "GITT");
  EXPECT_TRUE(b.found);
  // Unit, file system 2, host system 1, zone 3, geographic file, no transformation, in the
  // argument order of working_state below.
  palvek_test::set_up_working_state(kUnit, 2, 1, 3, 1, 0);
  preset_slot();
  Outcome o;
  o.hra.assign(static_cast<std::size_t>(nwork) + guards, kOld);
  // The record is passed in and out: UNDGITTER leaves in it the last record it read, which the
  // Cases test checks.
  o.record = b.record + start_shift;
  o.block = geoid::UNDGITTER(kModel, kUnit, o.record, kNoData, nwork,
                             std::span<float>(o.hra.data(), static_cast<std::size_t>(nwork)), o.n);
  // Closed so that the next run can open the same unit afresh.
  palvek::core::close_unit(kUnit);
  return o;
}

struct Case {
  std::string name;
  std::vector<std::string> lines;
  int32_t nwork;
  int32_t code, error_record;
  int32_t nx = 0, ny = 0;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0, dx = 0, dy = 0;
  std::vector<float> hra = {};  // expected node values on success
  int32_t n = 0;
  std::size_t guards = 0;       // guard elements behind the host's array
};

std::vector<Case> cases() {
  std::vector<Case> c;
  // Worked: X spans 25 over a smallest step of 10, so 2.5 intervals become 3, giving nx = 4 and dx
  // = 25/3. X = 10 lies 1.2 steps in and lands on node 2, while node 3 gets no line and reads kNd;
  // Y gives ny = 2 with dy = 5.
  c.push_back({"X 0, 10, 25", {"0 0 1", "10 0 2", "25 0 3", "0 5 4", "10 5 5", "25 5 6"}, 8, 0, 0, 4, 2, 0, 0, 25,
               5, 25.0 / 3.0, 5, {1, 2, kNd, 3, 4, 5, kNd, 6}, 6});
  // 451 without a decimal point and 4E1 = 40 both read as values.
  c.push_back({"whole-number value word", {"0 0 451", "1 0 2.5", "0 1 3", "1 1 4E1"}, 4, 0, 0, 2, 2, 0, 0, 1, 1, 1, 1,
               {451, 2.5f, 3, 40}, 4});
  // The repeated node keeps the later 9, yet n counts all five accepted lines.
  c.push_back({"later line wins, both count", {"0 0 1", "1 0 2", "0 1 3", "1 1 4", "0.0 0.0 9"}, 4, 0, 0, 2, 2, 0, 0,
               1, 1, 1, 1, {9, 2, 3, 4}, 5});
  // A value equal to the no-data value leaves its node at kNd and is not counted, so n = 2.
  c.push_back({"no-data value is not counted", {"0 0 1", "1 0 999999", "0 1 3"}, 4, 0, 0, 2, 2, 0, 0, 1, 1, 1, 1,
               {1, kNd, 3, kNd}, 2});
  // Code 3 when no lattice can be formed: one distinct X here, no lines at all next, a non-finite
  // ratio last; error_record is then the block's last record.
  c.push_back({"one distinct X", {"5 0 1", "5 1 2", "5 2 3"}, 10, 3, 4});
  c.push_back({"GITT on the last line", {}, 10, 3, 1});
  // Code 7 for a line that is not three numbers; error_record is that line's record, counting GITT
  // as record 1.
  c.push_back({"comment line", {"0 0 1", "KOMM grid", "1 1 2"}, 10, 7, 3});
  c.push_back({"blank line", {"0 0 1", "", "1 1 2"}, 10, 7, 3});
  c.push_back({"ENDE line", {"0 0 1", "1 1 2", "ENDE"}, 10, 7, 4});
  c.push_back({"four numbers", {"0 0 1 7", "1 1 2"}, 10, 7, 2});
  c.push_back({"number word of 21 characters", {"0 0 1", "1 1 123456789012345678901"}, 10, 7, 3});
  c.push_back({"number without a value", {"0 0 1", "1 1 E5"}, 10, 7, 3});
  // Four columns by two rows need 8 elements, one more than the 7 given, so the result is code 4.
  c.push_back({"NWORK one short", {"0 0 1", "10 0 2", "25 0 3", "0 5 4"}, 7, 4, 5});
  // 1000 / 1e-9 columns: a count in 32 bits would wrap and let the second pass write far
  // beyond the array.
  c.push_back({"ratio beyond every count", {"0 0 1", "1e-9 0 2", "1000 0 3", "0 1 4"}, 6, 4, 5});
  // Guards behind the array expose any write past nwork.
  c.back().guards = 4;
  // 2e20 nodes: the count of a refused lattice exceeds even 64 bits (found by the fuzz target).
  c.push_back({"count beyond 64 bits", {"0 0 1", "1e-10 0 2", "1e10 0 3", "0 1 4"}, 6, 4, 5});
  c.back().guards = 4;
  // 1e308 minus −1e308 overflows a double to infinity, so the ratio is not finite and the code is
  // 3.
  c.push_back({"ratio not finite", {"-1e308 0 1", "0 0 2", "1e308 0 3", "0 1 4"}, 6, 3, 5});
  return c;
}

TEST(UndulationGridBlock, Cases) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Outcome o = run_grid(c.lines, c.nwork, c.guards);
    EXPECT_EQ(o.block.code, c.code);
    EXPECT_EQ(o.block.error_record, c.error_record);
    // The record comes back as the offending line for code 7 and as the block's last line
    // otherwise, with GITT at record 1.
    EXPECT_EQ(o.record, static_cast<int32_t>(1 + (c.code == 7 ? c.error_record - 1 : c.lines.size())));
    // The number word is set to the slot's number whatever the code.
    EXPECT_EQ(grids::kmo(kModel, grids::kmo_entry::kNumberWord), kModel);
    // Nothing past the nwork elements handed over may change, on success or failure.
    for (std::size_t k = static_cast<std::size_t>(c.nwork); k < o.hra.size(); ++k) EXPECT_EQ(o.hra[k], kOld);
    if (c.code != 0) {
      // A refusal changes only the state; the other entries of both tables and the whole array
      // keep their preset values.
      EXPECT_EQ(grids::kmo(kModel, grids::kmo_entry::kState), 50 + c.code);
      EXPECT_EQ(grids::kmo(kModel, grids::kmo_entry::kNx), kOldCount);
      EXPECT_EQ(grids::kmo(kModel, grids::kmo_entry::kUnit), kOldCount);
      EXPECT_EQ(grids::qmo(kModel, grids::qmo_entry::kXmin), kOldReal);
      EXPECT_EQ(grids::qmo(kModel, grids::qmo_entry::kNoData1), kOldReal);
      for (std::size_t k = 0; k < static_cast<std::size_t>(c.nwork); ++k) EXPECT_EQ(o.hra[k], kOld);
      continue;
    }
    EXPECT_EQ(grids::kmo(kModel, grids::kmo_entry::kState), 2);
    EXPECT_EQ(grids::kmo(kModel, grids::kmo_entry::kUnit), kUnit);
    EXPECT_EQ(grids::kmo(kModel, grids::kmo_entry::kNx), c.nx);
    EXPECT_EQ(grids::kmo(kModel, grids::kmo_entry::kNy), c.ny);
    EXPECT_EQ(grids::qmo(kModel, grids::qmo_entry::kXmin), c.xmin);
    EXPECT_EQ(grids::qmo(kModel, grids::qmo_entry::kYmin), c.ymin);
    EXPECT_EQ(grids::qmo(kModel, grids::qmo_entry::kXmax), c.xmax);
    EXPECT_EQ(grids::qmo(kModel, grids::qmo_entry::kYmax), c.ymax);
    EXPECT_EQ(grids::qmo(kModel, grids::qmo_entry::kDx), c.dx);
    EXPECT_EQ(grids::qmo(kModel, grids::qmo_entry::kDy), c.dy);
    // The first no-data entry takes the value passed in; the second is left untouched.
    EXPECT_EQ(grids::qmo(kModel, grids::qmo_entry::kNoData1), kNoData);
    EXPECT_EQ(grids::qmo(kModel, grids::qmo_entry::kNoData2), kOldReal);
    EXPECT_EQ(o.block.error_record, 0);
    EXPECT_EQ(o.block.nodes, static_cast<int64_t>(c.nx) * c.ny);
    EXPECT_EQ(geoid::detail::UNDAKT.nodes, c.nx * c.ny);
    EXPECT_EQ(o.n, c.n);
    // Only the expected prefix is compared.
    const std::vector<float> got(o.hra.begin(), o.hra.begin() + static_cast<std::ptrdiff_t>(c.hra.size()));
    EXPECT_EQ(got, c.hra);
  }
}

// A refused lattice still reports its node count, the largest 64-bit one where the count goes
// beyond it.
TEST(UndulationGridBlock, NodeCountOfARefusedLattice) {
  const Outcome short_array = run_grid({"0 0 1", "10 0 2", "25 0 3", "0 5 4"}, 7);
  EXPECT_EQ(short_array.block.code, 4);
  // 4 × 2 = 8 nodes against a 7-element array.
  EXPECT_EQ(short_array.block.nodes, 8);
  const Outcome huge = run_grid({"0 0 1", "1e-10 0 2", "1e10 0 3", "0 1 4"}, 6);
  EXPECT_EQ(huge.block.code, 4);
  // 2e20 nodes do not fit in 64 bits, so the reported count saturates.
  EXPECT_EQ(huge.block.nodes, std::numeric_limits<int64_t>::max());
}

TEST(UndulationGridBlock, ShuffledLinesGiveTheSameGrid) {
  const std::vector<std::string> a{"3500000 5800000 1.5", "3500100 5800000 2.5", "3500200 5800000 3.5",
                                   "3500000 5800050 4.5", "3500100 5800050 5.5", "3500200 5800050 6.5"};
  const std::vector<std::string> b{a[4], a[2], a[0], a[5], a[3], a[1]};
  const Outcome oa = run_grid(a, 6);
  // Read right after each run, since the next run overwrites the slot.
  const grids::GridGeometry ga = grids::grid_geometry(kModel);
  const Outcome ob = run_grid(b, 6);
  const grids::GridGeometry gb = grids::grid_geometry(kModel);
  EXPECT_EQ(oa.block.code, 0);
  EXPECT_EQ(ob.block.code, 0);
  EXPECT_EQ(oa.hra, ob.hra);
  EXPECT_EQ(ga.nx, gb.nx);
  EXPECT_EQ(ga.ny, gb.ny);
  EXPECT_EQ(ga.xmin, gb.xmin);
  EXPECT_EQ(ga.ymin, gb.ymin);
  EXPECT_EQ(ga.dx, gb.dx);
  EXPECT_EQ(ga.dy, gb.dy);
  EXPECT_EQ(oa.hra, (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f}));
}

// Pass 2 skips one line less than pass 1 read: it meets the "GITT" line where a grid line was
// accepted, and stops there without writing beyond the lattice.
TEST(UndulationGridBlock, SecondPassCheckedAgain) {
  const Outcome o = run_grid({"0 0 1", "1 0 2", "0 1 3", "1 1 4"}, 4, 0, -1);
  EXPECT_EQ(o.block.code, 7);
  EXPECT_EQ(o.block.error_record, 1);
  // 57 is 50 plus code 7.
  EXPECT_EQ(grids::kmo(kModel, grids::kmo_entry::kState), 57);
}

// ---- UNDT3G -------------------------------------------------------------------------------------

constexpr int32_t kFile = 2;
constexpr int32_t kHostBessel = 1;
constexpr int32_t kHostGrs80 = 4;

// A grid registered in the slot as the grid block leaves it.
void grid_in_slot(double xmin, double ymin, double xmax, double ymax, int32_t nx, int32_t ny) {
  // Spacing comes from the ends, so 50 to 51 over nx = 3 gives 0.5; the no-data value is then set
  // and the slot marked ready, as a successful UNDGITTER leaves it.
  grids::store_grid_geometry(kModel, {nx, ny, xmin, ymin, xmax, ymax, (xmax - xmin) / (nx - 1), (ymax - ymin) / (ny - 1)});
  grids::qmo(kModel, grids::qmo_entry::kNoData1) = kNoData;
  grids::mark_grid_ready(kModel);
}

void working_state(int32_t geographic, int32_t transformation, int32_t nsysu, int32_t kstr) {
  palvek_test::set_up_working_state(kUnit, kFile, nsysu, kstr, geographic, transformation);
}

TEST(UndulationGridDatum, WithoutDatumStepNothingChanges) {
  palvek_test::define_file_system(kFile, 1, -99);
  palvek_test::define_file_system(kHostBessel, 1, 1);
  grid_in_slot(50.0, 8.0, 51.0, 9.0, 2, 2);
  // With transformation flag 0 UNDT3G neither moves values nor changes zone 4 of a geographic
  // file.
  working_state(1, 0, kHostBessel, 4);
  std::vector<float> hra{40.5f, kNd, 41.25f, 42.0f};
  const std::vector<float> before = hra;
  geoid::UNDT3G(kModel, hra);
  EXPECT_EQ(hra, before);
  EXPECT_EQ(geoid::detail::UNDAKT.KSTR, 4);
}

// The node value carried by the test's own computation: geocentric on the file's ellipsoid,
// the seven-parameter similarity written out, geographic on the host's ellipsoid.
float expected_node(double phi, double lam, float v, const geoid::DatumValues& p, int32_t host) {
  // The grid value serves as the height above the file's ellipsoid; the host height that results,
  // rounded once to float, is the expected node value.
  double h = v, X = 0, Y = 0, Z = 0;
  int32_t ierr = -1;
  GEGGEZ(&kFile, &phi, &lam, &h, &X, &Y, &Z, &ierr);
  const auto [X2, Y2, Z2] = palvek_test::seven_parameter_step(p, X, Y, Z);
  double phi2 = 0, lam2 = 0, h2 = 0;
  GEZGEG(&host, &X2, &Y2, &Z2, &phi2, &lam2, &h2, &ierr);
  return static_cast<float>(h2);
}

const geoid::DatumValues kDatum{582.0, 105.0, 414.0, -1.04, -0.35, 3.08, 1.0 + 8.3e-6};

TEST(UndulationGridDatum, GeographicNodes) {
  palvek_test::define_file_system(kFile, 1, -99);
  palvek_test::define_file_system(kHostGrs80, 4, 1);
  geoid::UNDT3I(kDatum);
  grid_in_slot(50.0, 8.0, 51.0, 9.5, 3, 4);  // latitudes 50, 50.5, 51; longitudes 8, 8.5, 9, 9.5
  working_state(1, 1, kHostGrs80, 4);
  std::vector<float> hra(12);
  for (int k = 0; k < 12; ++k) hra[static_cast<std::size_t>(k)] = 40.0f + 0.25f * static_cast<float>(k);
  // Node (2,2), with x running fastest: index (2 − 1) + (2 − 1)·3 = 4.
  hra[4] = kNd;
  const std::vector<float> before = hra;
  geoid::UNDT3G(kModel, hra);
  EXPECT_EQ(geoid::detail::UNDAKT.KSTR, 4);  // a geographic file keeps the host's zone
  for (int j = 1; j <= 4; ++j) {
    for (int i = 1; i <= 3; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1 + (j - 1) * 3);
      SCOPED_TRACE("node " + std::to_string(i) + "," + std::to_string(j));
      if (before[k] == kNd) {
        EXPECT_EQ(hra[k], kNd);
        continue;
      }
      // In a geographic grid X is latitude and Y is longitude.
      const double phi = 50.0 + 0.5 * (i - 1), lam = 8.0 + 0.5 * (j - 1);
      // EXPECT_EQ rather than a tolerance, so UNDT3G must take the same steps in double and round
      // to float the same way.
      EXPECT_EQ(hra[k], expected_node(phi, lam, before[k], kDatum, kHostGrs80));
      // The datum step shifts each height by more than a metre, so an untouched node fails here.
      EXPECT_GT(std::fabs(hra[k] - before[k]), 1.0f);
    }
  }
}

TEST(UndulationGridDatum, ProjectedNodesAndZone) {
  palvek_test::define_file_system(kFile, 1, 1);  // Gauss-Krueger, northings up to 10 000 km
  palvek_test::define_file_system(kHostGrs80, 4, 1);
  geoid::UNDT3I(kDatum);
  // Eastings of zone 3; the second row lies beyond the northing window.
  grid_in_slot(3500000.0, 9999000.0, 3502000.0, 10001000.0, 3, 2);
  working_state(0, 1, kHostGrs80, 5);
  std::vector<float> hra{40.0f, 41.0f, kNd, 42.0f, 43.0f, 44.0f};
  const std::vector<float> before = hra;
  geoid::UNDT3G(kModel, hra);
  // The grid's eastings, of zone 3, replace the host's zone 5.
  EXPECT_EQ(geoid::detail::UNDAKT.KSTR, 3);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE("column " + std::to_string(i));
    const std::size_t k = static_cast<std::size_t>(i - 1);
    EXPECT_EQ(hra[k + 3], kNd);  // outside the file system's window
    if (before[k] == kNd) {
      EXPECT_EQ(hra[k], kNd);
      continue;
    }
    double phi = 0, lam = 0;
    int32_t ierr = -1;
    const double y = 3500000.0 + 1000.0 * (i - 1), x = 9999000.0;
    // Inverse projection of the node in the file's system, easting first, gives the latitude and
    // longitude the expected value starts from.
    GKOGEG(&kFile, &y, &x, &phi, &lam, &ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(hra[k], expected_node(phi, lam, before[k], kDatum, kHostGrs80));
  }
}

TEST(UndulationGridDatum, ProjectedZoneWithoutDatumStep) {
  palvek_test::define_file_system(kFile, 1, 1);
  grid_in_slot(3500000.0, 5800000.0, 3502000.0, 5801000.0, 3, 2);
  working_state(0, 0, kHostBessel, 5);
  std::vector<float> hra{1, 2, 3, 4, 5, 6};
  geoid::UNDT3G(kModel, hra);
  // The zone is taken from the grid even without transformation, while the values stay as they
  // were.
  EXPECT_EQ(geoid::detail::UNDAKT.KSTR, 3);
  EXPECT_EQ(hra, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
