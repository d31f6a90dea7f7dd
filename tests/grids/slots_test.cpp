// The model slot table, BISPINI and BISPPAR.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "grids/definition.h"
#include "grids/grid_codes.h"
#include "grids/slots.h"
#include "support/grids.h"

namespace {

using namespace palvek_test;
namespace gr = palvek::grids;

void expect_unwritten(const SlotPar& p) {
  EXPECT_EQ(p.xmin, kGridUnwritten);
  EXPECT_EQ(p.ymax, kGridUnwritten);
  EXPECT_EQ(p.dx, kGridUnwritten);
  EXPECT_EQ(p.nx, kGridUnwrittenInt);
  EXPECT_EQ(p.ny, kGridUnwrittenInt);
}

TEST(GridSlots, EntryNumberingIsLiteral) {
  // Entry k of slot n is element 30(n - 1) + k counted from 1.
  struct Case { int n, k; std::size_t element; };
  // The numbering is 1-based and column-major by slot, so slot 4, entry 11 is element 30*3 + 11 =
  // 101; element() counts from 0, hence the + 1 before comparing.
  for (const Case c : {Case{1, 1, 1}, Case{1, 30, 30}, Case{2, 1, 31}, Case{4, 11, 101}, Case{10, 29, 299},
                       Case{10, 30, 300}}) {
    SCOPED_TRACE(testing::Message() << "slot " << c.n << " entry " << c.k);
    EXPECT_EQ(gr::element(c.n, c.k) + 1, c.element);
    // Comparing addresses shows that kmo, qmo and imo return references into the flat KMO, QMO and
    // IMO arrays, so writing through them changes the table itself.
    EXPECT_EQ(&gr::kmo(c.n, c.k), &gr::detail::KMO[c.element - 1]);
    EXPECT_EQ(&gr::qmo(c.n, c.k), &gr::detail::QMO[c.element - 1]);
    EXPECT_EQ(&gr::imo(c.n, c.k), &gr::detail::IMO[c.element - 1]);
  }
  static_assert(sizeof(gr::detail::IMO[0]) == sizeof(void*));
}

TEST(GridSlots, BispiniStoresWhatItIsGivenAndBispparReturnsIt) {
  // Extents that disagree with the spacings and a count of 1 are stored as given.
  const GridDef d{-3.5, 7.25, 100.0, 8.0, 0.3, 0.7, 1, 40, 1.0E20, -5.0};
  // The table is shared by every test in the process, so the unit entry is saved here and put back
  // at the end of the test.
  const int32_t unit_before = gr::kmo(3, gr::kmo_entry::kUnit);
  // A value that define_grid has no reason to write, so the check after the call shows that
  // defining the slot leaves the unit entry alone.
  gr::kmo(3, gr::kmo_entry::kUnit) = 77;
  // define_grid returns 0 for an accepted slot number and 1 for a refused one.
  ASSERT_EQ(define_grid(3, d), 0);
  const SlotPar p = bisppar(3);
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(p.xmin, d.xmin);
  EXPECT_EQ(p.ymin, d.ymin);
  EXPECT_EQ(p.xmax, d.xmax);
  EXPECT_EQ(p.ymax, d.ymax);
  EXPECT_EQ(p.dx, d.dx);
  EXPECT_EQ(p.dy, d.dy);
  EXPECT_EQ(p.nx, d.nx);
  EXPECT_EQ(p.ny, d.ny);
  EXPECT_EQ(gr::qmo(3, gr::qmo_entry::kNoData1), 1.0E20);
  EXPECT_EQ(gr::qmo(3, gr::qmo_entry::kNoData2), -5.0);
  EXPECT_EQ(gr::kmo(3, gr::kmo_entry::kUnit), 77);  // the unit keeps its value
  // After a definition the number word holds the slot's own number, and the state is kStateReady;
  // bisppar reports 0 only for this pair.
  EXPECT_EQ(gr::kmo(3, gr::kmo_entry::kNumberWord), 3);
  EXPECT_EQ(gr::kmo(3, gr::kmo_entry::kState), gr::kStateReady);
  gr::kmo(3, gr::kmo_entry::kUnit) = unit_before;
}

TEST(GridSlots, BispiniRefusesSlotNumbersOutsideAndChangesNothing) {
  // Snapshot of every entry of both tables, compared after the refused calls, so any stray write
  // by a refused call is caught.
  int32_t kmo_before[gr::kTableEntries];
  double qmo_before[gr::kTableEntries];
  for (int e = 0; e < gr::kTableEntries; ++e) {
    kmo_before[e] = gr::detail::KMO[e];
    qmo_before[e] = gr::detail::QMO[e];
  }
  // The values 0 and 11 lie just outside the slot range 1..10; -1 and the most negative 32-bit
  // value test the low side further.
  for (const int32_t model : {0, 11, -1, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(model);
    EXPECT_EQ(define_grid(model, regular_grid(0, 0, 1, 1, 3, 3)), 1);
  }
  for (int e = 0; e < gr::kTableEntries; ++e) {
    EXPECT_EQ(gr::detail::KMO[e], kmo_before[e]);
    EXPECT_EQ(gr::detail::QMO[e], qmo_before[e]);
  }
}

TEST(GridSlots, BispparCodes) {
  // Slot 9 as a failed read leaves it (code 4), slot 8 holding the number word with state 0,
  // slot 10 never used by any test.
  gr::mark_grid_failed(9, gr::kArrayTooSmall);
  gr::kmo(8, gr::kmo_entry::kNumberWord) = 8;
  gr::kmo(8, gr::kmo_entry::kState) = 0;
  struct Case { const char* name; int32_t model; int32_t code; };
  for (const Case& c : {Case{"slot 0", 0, 1}, Case{"slot 11", 11, 1}, Case{"never used", 10, 1},
                        Case{"failed read", 9, 4}, Case{"number word, state 0", 8, 5}}) {
    SCOPED_TRACE(c.name);
    const SlotPar p = bisppar(c.model);
    EXPECT_EQ(p.ierr, c.code);
    // Whatever the code, a refused query leaves the parameter fields as they were before the call.
    expect_unwritten(p);
  }
  // Defining the failed slot makes it ready again, with exactly the values given.
  const GridDef d = regular_grid(10.125, -4.5, 0.25, 0.5, 7, 9);
  ASSERT_EQ(define_grid(9, d), 0);
  const SlotPar p = bisppar(9);
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(p.xmax, d.xmax);
  EXPECT_EQ(p.ny, 9);
  gr::kmo(8, gr::kmo_entry::kNumberWord) = 0;
}

TEST(GridSlots, NoDataRoundedOnceToSingle) {
  struct Case { double v; float expected; };
  const float inf = std::numeric_limits<float>::infinity();
  // 0x1.fffffefffffffp127 lies just below the midpoint between the largest float and 2^128, so it
  // rounds down to the largest float; 0x1.ffffffp127 is that midpoint itself, and ties-to-even
  // gives 2^128, which is infinity in single precision.
  for (const Case c : {Case{1.0E20, 1.0E20f}, Case{-9999.0, -9999.0f}, Case{1e300, inf}, Case{-1e300, -inf},
                       Case{0x1.fffffefffffffp127, 0x1.fffffep127f}, Case{0x1.ffffffp127, inf}}) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(gr::round_to_single(c.v), c.expected);
  }
  // 1.0E20 has no exact float, so the stored no-data value widened back to double is
  // 100000002004087734272, not 1.0E20.
  EXPECT_EQ(static_cast<double>(gr::round_to_single(1.0E20)), 1.0000000200408773E20);
}

}  // namespace
