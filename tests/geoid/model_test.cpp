/*
 * Tests how UNDORG copies the geoid working state UNDAKT and the datum step UNDTRA into one slot
 * of the shared grid tables kmo, qmo and imo, and back again. The first test puts a distinct mark
 * in every entry of every slot, saves, and checks the expected values in entries 11 to 29 of the
 * chosen slot. It then checks that every other entry still holds its mark, and that a restore
 * rebuilds the state field for field. The tables are global and other tests rely on them, so each
 * test resets what it touched.
 */
#include "geoid/model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "geoid/datum_step.h"
#include "grids/slots.h"

namespace {

namespace geoid = palvek::geoid;
namespace grids = palvek::grids;

// Saving and restoring goes through no exported routine until the loader stands; the slot's
// entries are checked at the numbers that the grid family and the geoid family share.

TEST(UndulationSlot, SaveWritesTheUndulationEntriesOnly) {
  const int slot = 7;
  // Marks in every entry of every slot, so that a write to any entry shows.
  std::vector<int32_t> kmo_before(grids::kTableEntries);
  std::vector<double> qmo_before(grids::kTableEntries);
  std::vector<std::intptr_t> imo_before(grids::kTableEntries);
  for (int n = 1; n <= grids::kSlots; ++n) {
    for (int k = 1; k <= grids::kSlotEntries; ++k) {
      const std::size_t e = grids::element(n, k);
      // Each mark is derived from the element index e, so no two entries share a mark and a write
      // to the wrong entry shows.
      grids::kmo(n, k) = kmo_before[e] = -1000 - static_cast<int32_t>(e);
      grids::qmo(n, k) = qmo_before[e] = -0.5 - static_cast<double>(e);
      grids::imo(n, k) = imo_before[e] = -3000 - static_cast<std::intptr_t>(e);
    }
  }

  // Static storage keeps these arrays at fixed addresses; the IMO entries record those addresses
  // and the restore must return the same pointers.
  static const double ysu[3] = {1, 2, 3}, xsu[3] = {4, 5, 6}, rsu[6] = {7, 8, 9, 10, 11, 12}, py[3] = {}, px[3] = {};
  static const float hra[4] = {};
  geoid::WorkingState& w = geoid::detail::UNDAKT;
  w.kind = geoid::kSupportPoints;
  w.transformation = 1;
  w.NSYSD = 9;
  w.geographic = 0;
  w.NSYSU = 4;
  w.KSTR = 3;
  w.N = 3;
  w.NHULL = 3;
  w.YSU = ysu;
  w.XSU = xsu;
  w.RSU = rsu;
  // RSU holds the N = 3 distance coefficients followed by the three trend terms, so the trend
  // starts at rsu + N.
  w.trend = rsu + 3;
  w.PY = py;
  w.PX = px;
  w.HRA = hra;
  w.nodes = 4;
  geoid::UNDT3I({598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 1.0000067});
  // Copied here so the saved QMO entries can be compared with UNDTRA's own fields, with no need to
  // recompute the rotation.
  const geoid::DatumStep d = geoid::detail::UNDTRA;
  geoid::UNDORG(slot, geoid::kSave);

  auto addr = [](const void* p) { return reinterpret_cast<std::intptr_t>(p); };
  struct Expect {
    int entry;
    int32_t kmo;  // KMO entries 11..17
  };
  // Entry 11 takes the kind; entries 12 to 17 follow transformation, NSYSD, geographic, NSYSU,
  // KSTR and nodes as set above.
  const std::vector<Expect> kmo_entries = {{11, 1}, {12, 1}, {13, 9}, {14, 0}, {15, 4}, {16, 3}, {17, 4}};
  for (const Expect& e : kmo_entries) EXPECT_EQ(grids::kmo(slot, e.entry), e.kmo) << "KMO " << e.entry;
  // QMO 11 to 19 hold the nine elements of R in order, 20 the scale m, and 21 to 23 the shifts tx,
  // ty, tz.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(grids::qmo(slot, 11 + k), d.R[static_cast<std::size_t>(k)]) << "QMO " << 11 + k;
  EXPECT_EQ(grids::qmo(slot, 20), 1.0000067);
  EXPECT_EQ(grids::qmo(slot, 21), 598.1);
  EXPECT_EQ(grids::qmo(slot, 22), 73.7);
  EXPECT_EQ(grids::qmo(slot, 23), 418.2);
  // IMO 21 and 26 hold N and NHULL; the other entries hold the addresses of the arrays, with trend
  // at rsu + 3.
  const std::vector<std::pair<int, std::intptr_t>> imo_entries = {
      {21, 3}, {22, addr(ysu)}, {23, addr(xsu)}, {24, addr(rsu)}, {25, addr(rsu + 3)},
      {26, 3}, {27, addr(py)},  {28, addr(px)},  {29, addr(hra)}};
  for (const auto& [entry, v] : imo_entries) EXPECT_EQ(grids::imo(slot, entry), v) << "IMO " << entry;

  // Nothing else changed: no other slot, and no grid entry of this one.
  for (int n = 1; n <= grids::kSlots; ++n) {
    for (int k = 1; k <= grids::kSlotEntries; ++k) {
      const std::size_t e = grids::element(n, k);
      // Entries 11 to 29 of the saved slot are skipped here; the loops below check their unused
      // parts table by table.
      const bool undulation = n == slot && k >= 11 && k <= 29;
      if (undulation) continue;
      EXPECT_EQ(grids::kmo(n, k), kmo_before[e]) << n << " " << k;
      EXPECT_EQ(grids::qmo(n, k), qmo_before[e]) << n << " " << k;
      EXPECT_EQ(grids::imo(n, k), imo_before[e]) << n << " " << k;
    }
  }
  for (int k = 18; k <= 29; ++k) EXPECT_EQ(grids::kmo(slot, k), kmo_before[grids::element(slot, k)]) << k;
  for (int k = 11; k <= 20; ++k) EXPECT_EQ(grids::imo(slot, k), imo_before[grids::element(slot, k)]) << k;
  for (int k = 24; k <= 29; ++k) EXPECT_EQ(grids::qmo(slot, k), qmo_before[grids::element(slot, k)]) << k;

  // Restoring after the working state was overwritten gives it back, field for field.
  w = geoid::WorkingState{};
  // Identity parameters give an UNDTRA that differs from d, so the checks below pass only if the
  // restore supplies R, m and the shifts.
  geoid::UNDT3I({0, 0, 0, 0, 0, 0, 1});
  geoid::UNDORG(slot, geoid::kRestore);
  EXPECT_EQ(w.kind, geoid::kSupportPoints);
  EXPECT_EQ(w.transformation, 1);
  EXPECT_EQ(w.NSYSD, 9);
  EXPECT_EQ(w.geographic, 0);
  EXPECT_EQ(w.NSYSU, 4);
  EXPECT_EQ(w.KSTR, 3);
  EXPECT_EQ(w.N, 3);
  EXPECT_EQ(w.NHULL, 3);
  EXPECT_EQ(w.YSU, ysu);
  EXPECT_EQ(w.XSU, xsu);
  EXPECT_EQ(w.RSU, rsu);
  EXPECT_EQ(w.trend, rsu + 3);
  EXPECT_EQ(w.PY, py);
  EXPECT_EQ(w.PX, px);
  EXPECT_EQ(w.HRA, hra);
  EXPECT_EQ(w.nodes, 4);
  const geoid::DatumStep& r = geoid::detail::UNDTRA;
  // Exact equality holds because the restore brings back the same doubles that were saved.
  for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(r.R[k], d.R[k]);
  EXPECT_EQ(r.m, d.m);
  EXPECT_EQ(r.tx, d.tx);
  EXPECT_EQ(r.ty, d.ty);
  EXPECT_EQ(r.tz, d.tz);

  // Clean up for the other tests: no slot keeps the marks.
  for (int n = 1; n <= grids::kSlots; ++n) {
    // Every entry goes back to zero because later tests read a never-loaded slot as zero.
    for (int k = 1; k <= grids::kSlotEntries; ++k) {
      grids::kmo(n, k) = 0;
      grids::qmo(n, k) = 0;
      grids::imo(n, k) = 0;
    }
  }
}

TEST(UndulationSlot, OtherModesDoNothing) {
  const int slot = 4;
  grids::kmo(slot, 11) = 2;
  geoid::detail::UNDAKT.kind = geoid::kSupportPoints;
  // For each of these modes, UNDORG must leave both the slot's entry 11 and the working state's
  // kind as they were.
  for (int32_t mode : {0, 3, -1}) {
    SCOPED_TRACE(mode);
    geoid::UNDORG(slot, mode);
    EXPECT_EQ(grids::kmo(slot, 11), 2);
    EXPECT_EQ(geoid::detail::UNDAKT.kind, geoid::kSupportPoints);
  }
  grids::kmo(slot, 11) = 0;
  // Resets the working state so that later tests start from an empty record.
  geoid::detail::UNDAKT = geoid::WorkingState{};
}

}  // namespace
