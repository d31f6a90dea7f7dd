/*
 * Exercises the least-squares kernel end to end. L2INIT sets the largest order that fits in the
 * packed storage, L2NORA and L2NORK add observations to the normal equations, L2REST borders them
 * with restrictions, and L2LOES or L2LOEP solves and inverts them in place. The state word in
 * kernel_state() decides which call is accepted next: refusals marked as stored leave its negated
 * code there, and every checking routine then returns that code until a successful L2INIT. Further
 * tests cover the packed routines L2INVS, L2MXVS, L2TAU1 and L2TAU2. KernelArrays fills XMN, AUA
 * and AUL with kMarker, so elements the kernel never wrote can be seen.
 */
#include "adjust/kernel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "adjust/extras.h"
#include "adjust/packed.h"
#include "adjust/precision.h"
#include "support/adjust.h"

namespace {

namespace adj = palvek::adjust;
using palvek_test::KernelArrays;

const adj::KernelState& state() { return adj::kernel_state(); }

TEST(KernelInit, FittingOrderAndWarning) {
  struct Case {
    std::string name;
    int32_t lxmn, nunk;
    int ierr;
    int32_t nfit, numax;
  };
  // NFIT is the largest order n with n(n+1)/2 <= lxmn (20 gives 5, 21 gives 6, 55 gives 10, 54
  // gives 9), and NUMAX is the smaller of NFIT and nunk. Code 12 warns that NFIT is below nunk,
  // yet the kernel is still started.
  const std::vector<Case> cases = {
      {"20 elements fit order 5 only", 20, 6, 12, 5, 5},
      {"21 elements fit order 6", 21, 6, 0, 6, 6},
      {"no storage", 0, 0, 0, 0, 0},
      {"no storage for three unknowns", 0, 3, 12, 0, 0},
      {"more storage than needed", 55, 3, 0, 10, 3},
      {"one short of order 10", 54, 10, 12, 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KernelArrays k;
    EXPECT_EQ(k.init(c.lxmn, c.nunk), c.ierr);
    EXPECT_EQ(state().NFIT, c.nfit);
    EXPECT_EQ(state().NUMAX, c.numax);
    EXPECT_EQ(state().KSTAT, adj::kInitialised);
    EXPECT_EQ(state().NUSED, 0);
    EXPECT_EQ(state().NRES, 0);
    EXPECT_EQ(state().NBTOT, 0);
    EXPECT_EQ(state().KRMIN, -99);
    EXPECT_EQ(state().PLL, 0.0);
    // All lxmn elements of XMN and elements 1..NUMAX of AUA are cleared, nothing beyond.
    for (int i = 0; i < 55; ++i) EXPECT_EQ(k.xmn[i], i < c.lxmn ? 0.0 : KernelArrays::kMarker) << i;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(k.aua[i], i < c.numax ? 0.0 : KernelArrays::kMarker) << i;
  }
}

TEST(KernelInit, RefusedStartTouchesNoArrayAndIsStored) {
  struct Case {
    std::string name;
    int32_t lxmn, nunk;
    int ierr;
  };
  // With both counts negative the unknowns are checked first, hence 10 rather than 11.
  for (const Case& c : std::vector<Case>{{"negative unknowns", 21, -1, 10},
                                         {"negative storage", -1, 6, 11},
                                         {"both negative: the unknowns decide", -1, -1, 10}}) {
    SCOPED_TRACE(c.name);
    KernelArrays k;
    ASSERT_EQ(k.init(21, 6), 0);
    ASSERT_EQ(k.observe({1}, {1.0}, -2.0), 0);
    // The arrays are overwritten after a valid start, so any clearing by the refused start would
    // show.
    k.xmn.fill(5.0);
    k.aua.fill(6.0);
    const adj::KernelState before = state();
    EXPECT_EQ(k.init(c.lxmn, c.nunk), c.ierr);
    EXPECT_EQ(state().KSTAT, -c.ierr);
    EXPECT_EQ(state().NUSED, before.NUSED);
    EXPECT_EQ(state().NBTOT, before.NBTOT);
    EXPECT_EQ(state().PLL, before.PLL);
    for (double v : k.xmn) EXPECT_EQ(v, 5.0);
    for (double v : k.aua) EXPECT_EQ(v, 6.0);
    // Only a successful L2INIT leaves the failed state.
    EXPECT_EQ(k.observe({1}, {1.0}, 0.0), c.ierr);
    EXPECT_EQ(k.init(21, 6), 0);
    EXPECT_EQ(state().KSTAT, adj::kInitialised);
  }
}

TEST(KernelInit, StampChangesAtEveryStart) {
  KernelArrays k;
  uint32_t last = adj::kernel_stamp();
  // The stamp changes on each call of L2INIT: valid starts, repeated identical ones, warning
  // starts and refused ones alike.
  for (auto [lxmn, nunk] : std::vector<std::pair<int32_t, int32_t>>{{21, 6}, {21, 6}, {20, 6}, {-1, 2}, {3, -1}}) {
    k.init(lxmn, nunk);
    EXPECT_NE(adj::kernel_stamp(), last) << lxmn << " " << nunk;
    last = adj::kernel_stamp();
  }
  // Nothing else changes it.
  ASSERT_EQ(k.init(3, 2), 0);
  last = adj::kernel_stamp();
  k.observe({1, 2}, {1.0, 1.0}, -1.0);
  k.observe({1, 2}, {1.0, 2.0}, -2.0);
  k.solve();
  k.solve();
  EXPECT_EQ(adj::kernel_stamp(), last);
}

TEST(KernelSolve, StartThenSolveAtOnce) {
  KernelArrays k;
  ASSERT_EQ(k.init(21, 6), 0);
  // Solving straight after a start succeeds with every count and v'Pv at zero, and writes no
  // unknown.
  const adj::Solution s = k.solve();
  EXPECT_EQ(s.ierr, 0);
  EXPECT_TRUE(s.counts_written);
  EXPECT_EQ(s.nuout, 0);
  EXPECT_EQ(s.nrout, 0);
  EXPECT_EQ(s.nbout, 0);
  EXPECT_EQ(s.vtpv, 0.0);
  EXPECT_EQ(state().KSTAT, adj::kSolved);
  for (double v : k.aul) EXPECT_EQ(v, KernelArrays::kMarker);
}

TEST(KernelSolve, MeanOfTwoObservations) {
  // x = 1 and x = 3, absolute terms -1 and -3: AUA = 4, L'PL = 10, x = 2, v'Pv = 2.
  KernelArrays k;
  ASSERT_EQ(k.init(3, 2), 0);
  ASSERT_EQ(k.observe({1}, {1.0}, -1.0), 0);
  ASSERT_EQ(k.observe({1}, {1.0}, -3.0), 0);
  // AUA sums -p f w over the rows, 1 + 3 = 4; PLL sums p w^2, 1 + 9 = 10.
  EXPECT_EQ(k.aua[0], 4.0);
  EXPECT_EQ(state().PLL, 10.0);
  EXPECT_EQ(state().NBTOT, 2);
  EXPECT_EQ(state().NUSED, 1);
  const adj::Solution s = k.solve();
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(s.nuout, 1);
  EXPECT_EQ(s.nbout, 2);
  EXPECT_EQ(k.aul[0], 2.0);
  // v'Pv equals PLL - x AUA = 10 - 2 * 4 = 2.
  EXPECT_EQ(s.vtpv, 2.0);
  EXPECT_EQ(k.q(1, 1), 0.5);  // the cofactor 1/N
}

TEST(KernelSolve, WeightedLineMatchesClosedForm) {
  // Weighted regression u = a + b t through points with weights: the normal equations in
  // closed form give a and b and v'Pv directly.
  const std::vector<double> t = {0, 1, 2, 4, 7}, u = {1.0, 2.5, 2.9, 5.2, 8.1}, p = {1, 2, 1, 0.5, 3};
  KernelArrays k;
  ASSERT_EQ(k.init(3, 2), 0);
  double sw = 0, st = 0, su = 0, stt = 0, stu = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // The fifth argument is the weight p of the row.
    ASSERT_EQ(k.observe({1, 2}, {1.0, t[i]}, -u[i], p[i]), 0);
    sw += p[i];
    st += p[i] * t[i];
    su += p[i] * u[i];
    stt += p[i] * t[i] * t[i];
    stu += p[i] * t[i] * u[i];
  }
  // a and b come from Cramer's rule on the normal matrix [[sw, st], [st, stt]]; the cofactors
  // checked below are its inverse (stt, -st, sw)/det.
  const double det = sw * stt - st * st;
  const double a = (stt * su - st * stu) / det, b = (sw * stu - st * su) / det;
  double vtpv = 0;
  for (std::size_t i = 0; i < t.size(); ++i) vtpv += p[i] * std::pow(a + b * t[i] - u[i], 2);
  const adj::Solution s = k.solve();
  ASSERT_EQ(s.ierr, 0);
  EXPECT_NEAR(k.aul[0], a, 1e-13);
  EXPECT_NEAR(k.aul[1], b, 1e-13);
  EXPECT_NEAR(s.vtpv, vtpv, 1e-12);
  EXPECT_NEAR(k.q(1, 1), stt / det, 1e-15);
  EXPECT_NEAR(k.q(1, 2), -st / det, 1e-15);
  EXPECT_NEAR(k.q(2, 2), sw / det, 1e-15);
}

TEST(KernelSolve, CorrelatedGroupEqualsItsWeightMatrix) {
  // One group of two correlated observations of x1 and x2 directly: the solution is the
  // observation itself and the cofactor matrix is the inverse of the weight matrix.
  KernelArrays k;
  ASSERT_EQ(k.init(3, 2), 0);
  const std::array<int32_t, 2> kkf = {1, 2};
  // Column k holds the coefficients of unknown k for the group's rows; the leading dimension is 3,
  // so the 9s in the unused third row would change the sums if read.
  const std::array<double, 6> fki = {1, 0, 9, 0, 1, 9};  // leading dimension 3, third row unused
  const std::array<double, 3> plv = {4, 1, 2};           // P = [[4, 1], [1, 2]]
  const std::array<double, 2> aiv = {-5, 7};             // x1 = 5, x2 = -7
  ASSERT_EQ(adj::L2NORK(3, 2, kkf, fki, plv, aiv, k.xmn, k.aua), 0);
  EXPECT_EQ(state().NBTOT, 2);
  // With F the identity, the normal matrix F'PF is P itself; after the solution it becomes P^-1 =
  // [[2, -1], [-1, 4]]/7.
  EXPECT_EQ(k.q(1, 1), 4.0);
  EXPECT_EQ(k.q(1, 2), 1.0);
  EXPECT_EQ(k.q(2, 2), 2.0);
  // AIV' P AIV = 4*25 - 2*35 + 2*49 = 128
  EXPECT_EQ(state().PLL, 128.0);
  const adj::Solution s = k.solve();
  ASSERT_EQ(s.ierr, 0);
  EXPECT_NEAR(k.aul[0], 5.0, 1e-14);
  EXPECT_NEAR(k.aul[1], -7.0, 1e-14);
  EXPECT_NEAR(s.vtpv, 0.0, 1e-12);
  EXPECT_NEAR(k.q(1, 1), 2.0 / 7, 1e-15);
  EXPECT_NEAR(k.q(1, 2), -1.0 / 7, 1e-15);
  EXPECT_NEAR(k.q(2, 2), 4.0 / 7, 1e-15);
}

TEST(KernelSolve, GroupsWithoutUnknownsOrMembers) {
  KernelArrays k;
  ASSERT_EQ(k.init(3, 2), 0);
  const std::array<double, 1> plv = {2};
  const std::array<double, 1> aiv = {3};
  // A one-member group without unknowns adds p l^2 = 2 * 9 = 18 and counts one observation; with
  // zero members it adds nothing.
  ASSERT_EQ(adj::L2NORK(1, 1, {}, {}, plv, aiv, k.xmn, k.aua), 0);  // adds p l^2 only
  EXPECT_EQ(state().PLL, 18.0);
  EXPECT_EQ(state().NBTOT, 1);
  ASSERT_EQ(adj::L2NORK(1, 0, {}, {}, plv, aiv, k.xmn, k.aua), 0);  // adds nothing
  EXPECT_EQ(state().PLL, 18.0);
  EXPECT_EQ(state().NBTOT, 1);
  // Neither call used an unknown, yet the kernel has moved to the observed state.
  EXPECT_EQ(state().KSTAT, adj::kObserved);
}

TEST(KernelSolve, EmptyObservationCountsAndAddsItsSquare) {
  KernelArrays k;
  ASSERT_EQ(k.init(21, 6), 0);
  // A row with no unknowns is counted and adds p w^2 = 2 * 9 = 18 to PLL but uses no unknown.
  ASSERT_EQ(k.observe({}, {}, 3.0, 2.0), 0);
  EXPECT_EQ(state().NBTOT, 1);
  EXPECT_EQ(state().PLL, 18.0);
  EXPECT_EQ(state().NUSED, 0);
  const adj::Solution s = k.solve();
  EXPECT_EQ(s.ierr, 0);
  // With no unknowns nothing is removed from PLL, so v'Pv stays 18 and AUL is not written.
  EXPECT_EQ(s.vtpv, 18.0);
  EXPECT_EQ(s.nbout, 1);
  EXPECT_EQ(k.aul[0], KernelArrays::kMarker);
}

// Two unknowns observed directly as x1 = 1 and x2 = 3.
void two_direct_observations(KernelArrays& k) {
  // Order 3 leaves one row beyond the two unknowns, the room for one restriction.
  ASSERT_EQ(k.init(6, 3), 0);
  ASSERT_EQ(k.observe({1}, {1.0}, -1.0), 0);
  ASSERT_EQ(k.observe({2}, {1.0}, -3.0), 0);
}

TEST(KernelRestrictions, StatedSolutionsWithBothSolvers) {
  struct Case {
    std::string name;
    std::vector<int32_t> kkf;
    std::vector<double> fki;
    double x1, x2, vtpv;
    // Inverse of the bordered matrix [[1, 0, b1], [0, 1, b2], [b1, b2, 0]] in accumulation order.
    std::array<double, 6> inverse;
  };
  // x1 - x2 = 0 puts both at the mean 2 with v'Pv = 1 + 1 = 2; x2 = 0 leaves x1 = 1 with v'Pv = 9.
  // In the inverse, the third row and column belong to the restriction, and its diagonal comes out
  // -0.5 or -1.
  const std::vector<Case> cases = {
      {"x1 - x2 = 0", {1, 2}, {1, -1}, 2, 2, 2, {0.5, 0.5, 0.5, 0.5, -0.5, -0.5}},
      {"x2 = 0 (the unknowns are exchanged first)", {2}, {1}, 1, 0, 9, {1, 0, 0, 0, 1, -1}},
  };
  for (const Case& c : cases) {
    for (bool pivoting : {false, true}) {
      SCOPED_TRACE(c.name + (pivoting ? " with L2LOEP" : " with L2LOES"));
      KernelArrays k;
      two_direct_observations(k);
      ASSERT_EQ(adj::L2REST(c.kkf, c.fki, k.xmn), 0);
      EXPECT_EQ(state().KSTAT, adj::kRestricted);
      std::array<double, 3> auh{};
      std::array<int32_t, 3> kuw{};
      const adj::Solution s = pivoting ? adj::L2LOEP(k.xmn, k.aua, k.aul, auh, kuw) : k.solve();
      ASSERT_EQ(s.ierr, 0);
      EXPECT_EQ(s.nuout, 2);
      EXPECT_EQ(s.nrout, 1);
      EXPECT_EQ(s.nbout, 2);
      EXPECT_NEAR(k.aul[0], c.x1, 1e-15);
      EXPECT_NEAR(k.aul[1], c.x2, 1e-15);
      EXPECT_NEAR(s.vtpv, c.vtpv, 1e-14);
      // Both solvers must leave the same packed inverse in XMN, the restriction's row in third
      // place.
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(k.xmn[i], c.inverse[i], 1e-15) << i;
    }
  }
}

TEST(KernelRestrictions, LagrangeSolutionOfSeveralRestrictions) {
  // Unknowns x1..x5 observed directly (unit weights) with values l; restrictions x1 - x4 = 0
  // and x2 - x5 = 0. Least squares under the restrictions: each tied pair takes the mean of
  // its two observations, x3 its own.
  const std::array<double, 5> l = {1.0, 4.0, -2.0, 3.0, 6.0};
  // Mean of 1 and 3 is 2, of 4 and 6 is 5; each of the four tied observations is off by 1, so v'Pv
  // = 4.
  for (bool pivoting : {false, true}) {
    SCOPED_TRACE(pivoting ? "L2LOEP" : "L2LOES");
    KernelArrays k;
    // Order 10 holds the five unknowns and the two restriction rows.
    ASSERT_EQ(k.init(55, 10), 0);
    for (int32_t i = 1; i <= 5; ++i) ASSERT_EQ(k.observe({i}, {1.0}, -l[i - 1]), 0);
    ASSERT_EQ(k.restriction({1, 4}, {1, -1}), 0);
    // The terms may name the unknowns in any order: this is x2 - x5 = 0.
    ASSERT_EQ(k.restriction({5, 2}, {-1, 1}), 0);
    EXPECT_EQ(state().KRMIN, 1);
    std::array<double, 7> auh{};
    std::array<int32_t, 7> kuw{};
    const adj::Solution s = pivoting ? adj::L2LOEP(k.xmn, k.aua, k.aul, auh, kuw) : k.solve();
    ASSERT_EQ(s.ierr, 0);
    const std::array<double, 5> x = {2.0, 5.0, -2.0, 2.0, 5.0};
    double vtpv = 0;
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(k.aul[i], x[i], 1e-14) << i;
      vtpv += (x[i] - l[i]) * (x[i] - l[i]);
    }
    EXPECT_NEAR(s.vtpv, vtpv, 1e-13);
    // Cofactors: each tied pair shares half of one observation's cofactor.
    EXPECT_NEAR(k.q(1, 1), 0.5, 1e-15);
    EXPECT_NEAR(k.q(1, 4), 0.5, 1e-15);
    EXPECT_NEAR(k.q(2, 5), 0.5, 1e-15);
    EXPECT_NEAR(k.q(3, 3), 1.0, 1e-15);
    EXPECT_NEAR(k.q(1, 2), 0.0, 1e-15);
  }
}

TEST(KernelFailures, TooFewObservationsKeepsCountsAndMatrix) {
  KernelArrays k;
  ASSERT_EQ(k.init(21, 6), 0);
  // One observation for two unknowns leaves negative redundancy: code 15, with the counts written
  // and XMN not touched.
  ASSERT_EQ(k.observe({1, 2}, {1.0, 2.0}, -1.0), 0);
  const auto xmn = k.xmn;
  const adj::Solution s = k.solve();
  EXPECT_EQ(s.ierr, 15);
  EXPECT_TRUE(s.counts_written);
  EXPECT_EQ(s.nuout, 2);
  EXPECT_EQ(s.nrout, 0);
  EXPECT_EQ(s.nbout, 1);
  EXPECT_EQ(state().KSTAT, -15);
  EXPECT_EQ(k.xmn, xmn);
  EXPECT_EQ(k.aul[0], KernelArrays::kMarker);
}

TEST(KernelFailures, UnknownNeverObservedIsSingular) {
  for (bool pivoting : {false, true}) {
    SCOPED_TRACE(pivoting ? "L2LOEP" : "L2LOES");
    KernelArrays k;
    ASSERT_EQ(k.init(21, 6), 0);
    // The normal matrix's diagonal is 3 for unknown 1, 1 + 4 + 9 = 14 for unknown 3, and 0 for
    // unknown 2, so any order meets a zero pivot at unknown 2.
    for (double t : {1.0, 2.0, 3.0}) ASSERT_EQ(k.observe({1, 3}, {1.0, t}, -t), 0);
    std::array<double, 3> auh{};
    std::array<int32_t, 3> kuw{};
    const adj::Solution s = pivoting ? adj::L2LOEP(k.xmn, k.aua, k.aul, auh, kuw) : k.solve();
    EXPECT_EQ(s.ierr, 17);
    // Natural order fails at unknown 2; the pivot search takes 3 and 1 first and fails in
    // its third step.
    EXPECT_EQ(s.ising, pivoting ? 3 : 2);
    EXPECT_EQ(s.nuout, 3);
    EXPECT_EQ(s.nbout, 3);
    EXPECT_EQ(state().KSTAT, -17);
    for (double v : k.aul) EXPECT_EQ(v, KernelArrays::kMarker);
    if (pivoting) {
      // kuw records unknowns 1 and 3 as pivots and 2 as never taken.
      EXPECT_EQ(kuw, (std::array<int32_t, 3>{1, 0, 1}));
    }
  }
}

TEST(KernelFailures, SecondSolveFailsAndPrecisionFollows) {
  KernelArrays k;
  ASSERT_EQ(k.init(3, 2), 0);
  ASSERT_EQ(k.observe({1}, {1.0}, -1.0), 0);
  ASSERT_EQ(k.observe({1}, {1.0}, -3.0), 0);
  // The first solve succeeds; the second is refused with 3 and stores it.
  ASSERT_EQ(k.solve().ierr, 0);
  const adj::Solution again = k.solve();
  EXPECT_EQ(again.ierr, 3);
  EXPECT_TRUE(again.counts_written);
  EXPECT_EQ(again.nuout, 1);
  EXPECT_EQ(state().KSTAT, -3);
  std::array<double, 1> sup{};
  std::array<double, 1> rsp{};
  // Once code 3 is stored, L2MIFE returns it as well, although a solution had been computed.
  EXPECT_EQ(adj::L2MIFE(1, 1, k.xmn, sup, rsp), 3);
  // A stored failure writes no count.
  const adj::Solution third = k.solve();
  EXPECT_EQ(third.ierr, 3);
  // The call that raises code 3 writes the counts; a call that only returns the stored failure
  // does not.
  EXPECT_FALSE(third.counts_written);
}

TEST(KernelFailures, NoRoomForARestriction) {
  KernelArrays k;
  ASSERT_EQ(k.init(21, 6), 0);
  for (int32_t i = 1; i <= 6; ++i) ASSERT_EQ(k.observe({i}, {1.0}, -1.0), 0);
  // Order 6 filled by six unknowns leaves no row for a restriction: code 14, stored.
  EXPECT_EQ(k.restriction({1}, {1.0}), 14);
  EXPECT_EQ(state().KSTAT, -14);

  // With one unknown fewer there is room for exactly one.
  ASSERT_EQ(k.init(21, 6), 0);
  for (int32_t i = 1; i <= 5; ++i) ASSERT_EQ(k.observe({i}, {1.0}, -1.0), 0);
  // Five unknowns in order 6 leave exactly one row, taken by the first restriction.
  EXPECT_EQ(k.restriction({1}, {1.0}), 0);
  EXPECT_EQ(k.restriction({2}, {1.0}), 14);
}

// The state-word table: what each routine returns in each state and whether it stores it.
TEST(KernelStateWord, CodesStoredAndReturned) {
  struct Setup {
    std::string name;
    std::function<void(KernelArrays&)> run;
  };
  // reset_kernel puts the kernel back in its state at load, whose state word is 0, as the L2MIFE
  // row shows.
  auto at_load = [](KernelArrays&) { palvek_test::reset_kernel(); };
  auto started = [](KernelArrays& k) { ASSERT_EQ(k.init(21, 6), 0); };
  auto observed = [](KernelArrays& k) {
    ASSERT_EQ(k.init(21, 6), 0);
    ASSERT_EQ(k.observe({1}, {1.0}, -1.0), 0);
    ASSERT_EQ(k.observe({2}, {1.0}, -2.0), 0);
  };
  auto restricted = [=](KernelArrays& k) {
    observed(k);
    ASSERT_EQ(k.restriction({1, 2}, {1.0, 1.0}), 0);
  };
  auto solved = [=](KernelArrays& k) {
    observed(k);
    ASSERT_EQ(k.solve().ierr, 0);
  };
  // lxmn 20 gives NUMAX 5 and the warning 12 while still starting the kernel.
  auto reduced = [](KernelArrays& k) { ASSERT_EQ(k.init(20, 6), 12); };

  using Call = std::function<int(KernelArrays&)>;
  const Call nora_1 = [](KernelArrays& k) { return k.observe({1}, {1.0}, -1.0); };
  const Call nork_1 = [](KernelArrays& k) {
    const std::array<int32_t, 1> kkf = {1};
    const std::array<double, 1> f = {1.0}, plv = {1.0}, aiv = {-1.0};
    return adj::L2NORK(1, 1, kkf, f, plv, aiv, k.xmn, k.aua);
  };
  const Call rest_1 = [](KernelArrays& k) { return k.restriction({1}, {1.0}); };
  const Call solve = [](KernelArrays& k) { return k.solve().ierr; };
  const Call mife = [](KernelArrays& k) {
    std::array<double, 2> sup{}, rsp{};
    return adj::L2MIFE(1, 2, k.xmn, sup, rsp);
  };
  const Call gewk = [](KernelArrays& k) {
    const std::array<int32_t, 1> kkf = {1};
    const std::array<double, 1> f = {1.0};
    std::array<double, 1> qln{};
    return adj::L2GEWK(1, 1, 1, kkf, f, k.xmn, qln);
  };
  const Call gewa = [](KernelArrays& k) {
    const std::array<int32_t, 1> kkf = {1};
    const std::array<double, 1> f = {1.0};
    return adj::L2GEWA(1, kkf, f, k.xmn).ierr;
  };
  const Call like = [](KernelArrays& k) {
    const std::array<int32_t, 1> kpi = {1};
    const std::array<double, 2> pat = {1.0, 1.0};
    return adj::L2LIKE(kpi, pat, k.xmn, 1.0).ierr;
  };

  struct Case {
    Setup setup;
    std::string call_name;
    Call call;
    int ierr;
    int32_t kstat_after;  // state word after the call
  };
  const Setup load{"at load", at_load}, start{"started", started}, obs{"observed", observed},
      res{"restricted", restricted}, sol{"solved", solved}, red{"started with fewer unknowns", reduced};
  // Observing is refused with 1 at load, after a restriction and after a solution. Restricting
  // needs observations (2). An unknown outside 1..NUMAX, or outside 1..NUSED for a restriction,
  // gives 13 and is stored. Where kstat_after is not negative, the code is returned but not
  // stored: the L2INIT warning, a restriction without terms, and the post-solution routines L2MIFE
  // (5), L2GEWK, L2GEWA and L2LIKE (7) before a solution. The same holds for the index errors and
  // the zero divisor of those routines after one.
  const std::vector<Case> cases = {
      {load, "L2NORA", nora_1, 1, -1},
      {res, "L2NORA", nora_1, 1, -1},
      {sol, "L2NORA", nora_1, 1, -1},
      {load, "L2NORK", nork_1, 1, -1},
      {res, "L2NORK", nork_1, 1, -1},
      {sol, "L2NORK", nork_1, 1, -1},
      {start, "L2NORA index 0", [](KernelArrays& k) { return k.observe({1, 0}, {1.0, 1.0}, 0.0); }, 13, -13},
      {start, "L2NORA index 7 of 6", [](KernelArrays& k) { return k.observe({7}, {1.0}, 0.0); }, 13, -13},
      {red, "L2NORA unknown 6 beyond NUMAX 5", [](KernelArrays& k) { return k.observe({6}, {1.0}, 0.0); }, 13, -13},
      {obs, "L2NORK index 9",
       [](KernelArrays& k) {
         const std::array<int32_t, 1> kkf = {9};
         const std::array<double, 1> f = {1.0}, plv = {1.0}, aiv = {0.0};
         return adj::L2NORK(1, 1, kkf, f, plv, aiv, k.xmn, k.aua);
       },
       13, -13},
      {load, "L2REST", rest_1, 2, -2},
      {start, "L2REST", rest_1, 2, -2},
      {sol, "L2REST", rest_1, 2, -2},
      {obs, "L2REST without terms", [](KernelArrays& k) { return k.restriction({}, {}); }, 13, adj::kObserved},
      {res, "L2REST without terms", [](KernelArrays& k) { return k.restriction({}, {}); }, 13, adj::kRestricted},
      {obs, "L2REST unknown 3 beyond NUSED 2", [](KernelArrays& k) { return k.restriction({3}, {1.0}); }, 13, -13},
      {load, "L2LOES", solve, 3, -3},
      {sol, "L2LOES", solve, 3, -3},
      {obs, "L2LOES with as many restrictions as unknowns",
       [](KernelArrays& k) {
         EXPECT_EQ(k.restriction({1}, {1.0}), 0);
         EXPECT_EQ(k.restriction({2}, {1.0}), 0);
         return k.solve().ierr;
       },
       16, -16},
      {start, "L2INIT negative unknowns", [](KernelArrays& k) { return k.init(21, -6); }, 10, -10},
      {start, "L2INIT negative storage", [](KernelArrays& k) { return k.init(-21, 6); }, 11, -11},
      {sol, "L2INIT warning", [](KernelArrays& k) { return k.init(20, 6); }, 12, adj::kInitialised},
      {load, "L2MIFE", mife, 5, 0},
      {obs, "L2MIFE", mife, 5, adj::kObserved},
      {sol, "L2MIFE block beyond NUSED", [](KernelArrays& k) {
         std::array<double, 2> sup{}, rsp{};
         return adj::L2MIFE(2, 2, k.xmn, sup, rsp);
       }, 13, adj::kSolved},
      {sol, "L2MIFE block from 0", [](KernelArrays& k) {
         std::array<double, 1> sup{}, rsp{};
         return adj::L2MIFE(0, 1, k.xmn, sup, rsp);
       }, 13, adj::kSolved},
      {res, "L2GEWK", gewk, 7, adj::kRestricted},
      {start, "L2GEWA", gewa, 7, adj::kInitialised},
      {obs, "L2LIKE", like, 7, adj::kObserved},
      {sol, "L2GEWK index 3", [](KernelArrays& k) {
         const std::array<int32_t, 2> kkf = {1, 3};
         const std::array<double, 2> f = {1.0, 1.0};
         std::array<double, 1> qln{};
         return adj::L2GEWK(1, 1, 2, kkf, f, k.xmn, qln);
       }, 13, adj::kSolved},
      {sol, "L2GEWA index 0", [](KernelArrays& k) {
         const std::array<int32_t, 1> kkf = {0};
         const std::array<double, 1> f = {1.0};
         return adj::L2GEWA(1, kkf, f, k.xmn).ierr;
       }, 13, adj::kSolved},
      {sol, "L2LIKE index 3", [](KernelArrays& k) {
         const std::array<int32_t, 1> kpi = {3};
         const std::array<double, 3> pat = {1.0, 1.0, 1.0};
         return adj::L2LIKE(kpi, pat, k.xmn, 1.0).ierr;
       }, 13, adj::kSolved},
      {sol, "L2LIKE zero sigma", [](KernelArrays& k) {
         const std::array<int32_t, 1> kpi = {1};
         const std::array<double, 2> pat = {1.0, 1.0};
         return adj::L2LIKE(kpi, pat, k.xmn, 0.0).ierr;
       }, 18, adj::kSolved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call_name + " " + c.setup.name);
    KernelArrays k;
    c.setup.run(k);
    EXPECT_EQ(c.call(k), c.ierr);
    EXPECT_EQ(state().KSTAT, c.kstat_after);
    // Unstored refusals leave nothing to repeat, so only stored failures are checked further.
    if (c.kstat_after >= 0) continue;
    // A stored failure is what every state-checking routine returns from now on, without
    // doing anything else, until L2INIT.
    const adj::KernelState stored = state();
    for (const Call& later : {nora_1, nork_1, rest_1, solve, mife, gewk, gewa, like}) {
      EXPECT_EQ(later(k), c.ierr);
      EXPECT_EQ(state().KSTAT, stored.KSTAT);
      EXPECT_EQ(state().NBTOT, stored.NBTOT);
      EXPECT_EQ(state().PLL, stored.PLL);
    }
    EXPECT_EQ(k.init(21, 6), 0);
    EXPECT_EQ(state().KSTAT, adj::kInitialised);
  }
}

TEST(KernelStateWord, WarningStartRefusesTheMissingUnknownUntilRestart) {
  KernelArrays k;
  ASSERT_EQ(k.init(20, 6), 12);
  EXPECT_EQ(state().NFIT, 5);
  EXPECT_EQ(state().NUMAX, 5);
  EXPECT_EQ(state().KSTAT, adj::kInitialised);
  EXPECT_EQ(k.observe({5}, {1.0}, -1.0), 0);
  // Unknown 6 exceeds NUMAX 5; this refusal is stored, so the valid unknown 5 and the solve are
  // refused with 13 afterwards too.
  EXPECT_EQ(k.observe({6}, {1.0}, -1.0), 13);
  EXPECT_EQ(k.observe({5}, {1.0}, -1.0), 13);
  EXPECT_EQ(k.solve().ierr, 13);
  // A start with room for six unknowns clears the stored failure and accepts unknown 6.
  EXPECT_EQ(k.init(21, 6), 0);
  EXPECT_EQ(k.observe({6}, {1.0}, -1.0), 0);
}

TEST(KernelStateWord, RefusedObservationAccumulatesNothing) {
  KernelArrays k;
  ASSERT_EQ(k.init(6, 3), 0);
  ASSERT_EQ(k.observe({1}, {2.0}, -1.0), 0);
  const auto xmn = k.xmn;
  const auto aua = k.aua;
  const double pll = state().PLL;
  // Index 4 exceeds NUMAX 3: the whole row is refused, including its valid unknown 2, and no sum
  // changes.
  EXPECT_EQ(k.observe({2, 4}, {1.0, 1.0}, -5.0), 13);
  EXPECT_EQ(k.xmn, xmn);
  EXPECT_EQ(k.aua, aua);
  EXPECT_EQ(state().PLL, pll);
  EXPECT_EQ(state().NBTOT, 1);
}

TEST(KernelInversion, InverseOfSymmetricMatrices) {
  struct Case {
    std::string name;
    int n;
    std::vector<double> packed;
  };
  const std::vector<Case> cases = {
      {"positive definite", 3, {4, 1, 3, 2, 0.5, 5}},
      {"indefinite with a zero diagonal after the first", 3, {1, 1, 0, 2, 1, 5}},
      {"bordered by a restriction", 3, {2, 1, 3, 1, -1, 0}},
      {"order 5, diagonally dominant", 5, {10, 1, 9, 2, 1, 8, 0.5, -1, 1, 7, 1, 0, 2, -1, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> inv = c.packed;
    const adj::Inversion r = adj::L2INVS(c.n, inv);
    ASSERT_EQ(r.iret, 0);
    // A times its inverse is the identity.
    const adj::PackedView a{std::span<const double>(c.packed)}, b{std::span<const double>(inv)};
    for (int i = 1; i <= c.n; ++i)
      for (int j = 1; j <= c.n; ++j) {
        double s = 0;
        for (int k = 1; k <= c.n; ++k) s += a(i, k) * b(k, j);
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14) << i << "," << j;
      }
  }
}

TEST(KernelInversion, ZeroPivotStopsAndKeepsEarlierSteps) {
  // [[2, 2, 1], [2, 2, 3], [1, 3, 5]]: the second pivot is exactly 0.
  std::array<double, 6> a = {2, 2, 2, 1, 3, 5};
  // Pivot 2 in step 1 gives (2,2) = 2 - 2 * 2/2 = 0, (2,3) = 3 - 2 * 1/2 = 2, (3,3) = 5 - 1 * 1/2
  // = 4.5, and the inversion stops at the zero pivot in step 2.
  const adj::Inversion r = adj::L2INVS(3, a);
  EXPECT_EQ(r.iret, 1);
  EXPECT_EQ(r.ising, 2);
  // After step 1 only: (1,1) = 1/2, (1,j) = a(1,j)/2, trailing block reduced.
  EXPECT_EQ(a[adj::packed_index(1, 1)], 0.5);
  EXPECT_EQ(a[adj::packed_index(1, 2)], 1.0);
  EXPECT_EQ(a[adj::packed_index(1, 3)], 0.5);
  EXPECT_EQ(a[adj::packed_index(2, 2)], 0.0);
  EXPECT_EQ(a[adj::packed_index(2, 3)], 2.0);
  EXPECT_EQ(a[adj::packed_index(3, 3)], 4.5);
}

TEST(KernelInversion, PivotTestFollowsTheScaleOfTheMatrix) {
  // A regular matrix scaled by 1e-16: every pivot is far below 1e-14 in absolute terms but
  // not relative to its diagonal, so it is inverted; scaled by 1e+16 it is inverted too.
  for (double scale : {1e-16, 1.0, 1e16}) {
    SCOPED_TRACE(scale);
    std::array<double, 3> a = {4 * scale, 2 * scale, 3 * scale};
    ASSERT_EQ(adj::L2INVS(2, a).iret, 0);
    // The unscaled inverse is [[3, -2], [-2, 4]]/8, since the determinant is 4 * 3 - 2 * 2 = 8;
    // scaling A by s scales the inverse by 1/s.
    EXPECT_NEAR(a[0] * scale, 3.0 / 8, 1e-15);
    EXPECT_NEAR(a[1] * scale, -2.0 / 8, 1e-15);
    EXPECT_NEAR(a[2] * scale, 4.0 / 8, 1e-15);
  }
}

TEST(KernelInversion, SingularPlaneInMetreCoordinatesIsRefused) {
  // Normal equations of a plane u = a0 1e6 + a1 x + a2 y fitted to points on a straight line
  // in Gauss-Krueger coordinates: singular, but rounding leaves a third pivot far above an
  // absolute limit of 1e-14. Relative to its diagonal element (about 3e14) it is rounding
  // noise, and the inversion stops there instead of returning a huge garbage solution.
  KernelArrays k;
  ASSERT_EQ(k.init(6, 3), 0);
  for (int i = 0; i < 9; ++i) {
    // Each step moves x by 17.31 and y by -0.7 times that, so all nine points lie on one line and
    // the plane is not determined.
    const double x = 3512345.678 + 17.31 * i, y = 5712345.678 - 0.7 * 17.31 * i;
    ASSERT_EQ(k.observe({1, 2, 3}, {1e6, x, y}, -(0.5 * i + 3)), 0);
  }
  // Before the solve, element (3, 3) is the normal matrix's diagonal for y, about 9 * (5.7e6)^2.
  const double diagonal = k.q(3, 3);
  const adj::Solution s = k.solve();
  EXPECT_EQ(s.ierr, 17);
  EXPECT_EQ(s.ising, 3);
  // The array keeps steps 1 and 2: its (3, 3) element is the refused pivot.
  const double pivot = std::fabs(k.q(3, 3));
  EXPECT_GT(pivot, 1e-14);
  // The refused pivot exceeds the absolute level 1e-14 but not 1e-14 times its diagonal.
  EXPECT_LE(pivot, 1e-14 * diagonal);
}

TEST(KernelInversion, LeadingBlockProduct) {
  // Order 3 packed, product over the leading 2 x 2 block only.
  const std::array<double, 6> q = {2, 1, 3, 100, 100, 100};
  const std::array<double, 3> aua = {1, 2, 1000};
  std::array<double, 3> aul = {-1, -1, -1};
  // Q is [[2, 1], [1, 3]] and aua is (1, 2), so aul = (4, 7) and the returned aua'aul = 4 + 14 =
  // 18; the third elements are not read or written.
  const double skp = adj::L2MXVS(2, q, aua, aul);
  EXPECT_EQ(aul[0], 4.0);
  EXPECT_EQ(aul[1], 7.0);
  EXPECT_EQ(aul[2], -1.0);
  EXPECT_EQ(skp, 18.0);
  // Order 0 returns 0.
  EXPECT_EQ(adj::L2MXVS(0, q, aua, aul), 0.0);
}

// A packed matrix whose element (i, j) holds 10 i + j for i <= j, and the element expected
// after a permutation that moves old unknown perm[p] to position p.
std::vector<double> labelled(int n) {
  // Labels 10 i + j are unique for order up to 9, so each element shows where it came from.
  std::vector<double> a(adj::packed_size(n));
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= j; ++i) a[adj::packed_index(i, j)] = 10 * i + j;
  return a;
}
void expect_permuted(const std::vector<double>& a, int n, const std::vector<int>& perm) {
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= j; ++i) {
      // Only the upper triangle is stored, so the old pair is ordered smaller first before its
      // label is looked up.
      const int oi = std::min(perm[i], perm[j]), oj = std::max(perm[i], perm[j]);
      EXPECT_EQ(a[adj::packed_index(i, j)], 10 * oi + oj) << i << "," << j;
    }
}

TEST(KernelReordering, ExchangesAndBlockMoves) {
  struct Case {
    std::string name;
    int n;
    std::function<int(std::span<double>)> call;
    int iret;
    std::vector<int> perm;  // perm[p] = old position now at p (index 0 unused)
  };
  // L2TAU1 exchanges two unknowns, and an index outside 1..n returns 1 with the array untouched.
  // L2TAU2 moves the last k unknowns ahead of the k before them: 6, 7 go before 4, 5 in order 7.
  // With k = 2 in order 4 the two blocks would cover the whole matrix, which is refused with 1,
  // and k = 0 changes nothing.
  const std::vector<Case> cases = {
      {"exchange 2 and 5 of 6", 6, [](std::span<double> a) { return adj::L2TAU1(6, 5, 2, a); }, 0, {0, 1, 5, 3, 4, 2, 6}},
      {"exchange 1 and 2", 3, [](std::span<double> a) { return adj::L2TAU1(3, 1, 2, a); }, 0, {0, 2, 1, 3}},
      {"exchange with itself", 3, [](std::span<double> a) { return adj::L2TAU1(3, 2, 2, a); }, 0, {0, 1, 2, 3}},
      {"exchange outside", 3, [](std::span<double> a) { return adj::L2TAU1(3, 0, 2, a); }, 1, {0, 1, 2, 3}},
      {"exchange beyond n", 3, [](std::span<double> a) { return adj::L2TAU1(3, 1, 4, a); }, 1, {0, 1, 2, 3}},
      {"last 2 of 7 before the 2 before them", 7, [](std::span<double> a) { return adj::L2TAU2(7, 2, a); }, 0,
       {0, 1, 2, 3, 6, 7, 4, 5}},
      {"last 1 of 3", 3, [](std::span<double> a) { return adj::L2TAU2(3, 1, a); }, 0, {0, 1, 3, 2}},
      {"half of 4 is refused", 4, [](std::span<double> a) { return adj::L2TAU2(4, 2, a); }, 1, {0, 1, 2, 3, 4}},
      {"no rows", 4, [](std::span<double> a) { return adj::L2TAU2(4, 0, a); }, 0, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> a = labelled(c.n);
    EXPECT_EQ(c.call(a), c.iret);
    expect_permuted(a, c.n, c.perm);
  }
}

}  // namespace
