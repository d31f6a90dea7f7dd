// The conventions docs/README.md states once for every page, held to the library: arrays
// counted from 1 with element (I, J) at the position the README gives, IERR 0 (as the README
// says) for success and positive codes for failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "page_numbers.h"
#include "palvek.h"
#include "support/doc_pages.h"
#include "support/grids.h"
#include "support/registry.h"
#include "support/slot_table.h"

namespace {

namespace d = palvek_test::docs;

TEST(DocsConventions, ArraysAreCountedFromOneAtTheReadmesPosition) {
  const d::Conventions c = d::conventions();
  SCOPED_TRACE("position " + c.position);
  EXPECT_EQ(c.element(1, 1, 5), 1) << "the first element is element 1";
  // A grid of 5 by 4 nodes whose node (I, J) holds the position the README gives it, counted
  // from 1: the bilinear value at the node is that position, from the array as the host
  // filled it (element k at index k - 1).
  const int32_t nx = 5, ny = 4, slot = 8;
  const palvek_test::GridDef g = palvek_test::regular_grid(0.0, 0.0, 1.0, 1.0, nx, ny);
  ASSERT_EQ(palvek_test::define_grid(slot, g), 0);
  std::vector<float> hra(static_cast<size_t>(nx * ny), -1.0f);
  for (int32_t j = 1; j <= ny; ++j) {
    for (int32_t i = 1; i <= nx; ++i) {
      const int64_t k = c.element(i, j, nx);
      ASSERT_GE(k, 1);
      ASSERT_LE(k, nx * ny);
      ASSERT_EQ(hra[static_cast<size_t>(k - 1)], -1.0f) << "two nodes at one position";
      hra[static_cast<size_t>(k - 1)] = static_cast<float>(k);
    }
  }
  for (int32_t j = 1; j <= ny; ++j) {
    for (int32_t i = 1; i <= nx; ++i) {
      const palvek_test::Val1 v = palvek_test::bilipun1(slot, hra, i - 1.0, j - 1.0);
      ASSERT_EQ(v.ierr, c.success);
      EXPECT_EQ(v.val, static_cast<double>(c.element(i, j, nx))) << "node (" << i << ", " << j << ")";
    }
  }
  // The spline kernel's block in the same layout: BISPINT1 at node (I, J) gives that node.
  std::vector<double> ura(hra.begin(), hra.end());
  const double x0 = 0, y0 = 0, dx = 1, dy = 1;
  std::vector<double> uhy(nx), uhx(ny), b(nx), cc(nx), dd(nx);
  for (const auto& [i, j] : {std::pair{2, 3}, std::pair{5, 1}, std::pair{1, 4}}) {
    const double x = i - 1.0, y = j - 1.0;
    double val = 0;
    int32_t ierr = -1;
    BISPINT1(&x0, &y0, &dx, &dy, &nx, &ny, ura.data(), uhy.data(), uhx.data(), b.data(), cc.data(), dd.data(), &x, &y,
             &val, &ierr);
    EXPECT_EQ(ierr, c.success);
    EXPECT_NEAR(val, static_cast<double>(c.element(i, j, nx)), 1e-12) << "node (" << i << ", " << j << ")";
  }
  palvek_test::clear_slot_table();
}

// Calls of several families that succeed return the README's code of success, and calls that
// fail a positive code.
TEST(DocsConventions, SuccessIsTheReadmesCode) {
  const int32_t success = d::conventions().success;
  const auto grid = [](int32_t model) {
    const palvek_test::GridDef g = palvek_test::regular_grid(0.0, 0.0, 1.0, 1.0, 2, 2);
    return palvek_test::define_grid(model, g);
  };
  const auto start = [](int32_t ityp) {
    const int32_t np = 0, kpi = 0, kps = 0;
    const double wpk = 0;
    int32_t ierr = -1;
    TR2INI(&ityp, &np, &kpi, &kps, &wpk, &ierr);
    return ierr;
  };
  const auto system = [](int32_t nr, int32_t iell) {
    const int32_t iabb = 1;
    int32_t ierr = -1;
    DEFSYSTEM(&nr, &iell, &iabb, &ierr);
    return ierr;
  };
  EXPECT_EQ(grid(9), success);
  EXPECT_EQ(start(4), success);
  EXPECT_EQ(system(9, 1), success);
  EXPECT_GT(grid(11), 0);
  EXPECT_GT(start(3), 0);
  EXPECT_GT(system(9, 99), 0);
  EXPECT_EQ(start(4), success);
  palvek_test::clear_slot_table();
  palvek_test::clear_tm_system(9);
}

}  // namespace
