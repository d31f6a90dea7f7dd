/*
 * Tests the precision routines that read a solved adjustment's packed cofactor matrix in XMN:
 * L2MIFE for standard deviations and correlations, L2GEWK and L2GEWA for cofactors of linear
 * functions, and L2TREK for partial redundancies. Each test builds a small adjustment through
 * KernelArrays (init, observe, solve) and then, through solved_with, overwrites XMN with chosen
 * cofactors so the expected results can be worked out by hand. Calls made before the solve, or
 * naming unknowns outside 1..NUSED, must return an error and leave zeroed outputs, and no call may
 * change KSTAT.
 */
#include "adjust/precision.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "adjust/kernel.h"
#include "adjust/packed.h"
#include "support/adjust.h"

namespace {

namespace adj = palvek::adjust;
using palvek_test::KernelArrays;

// A solved adjustment of n unknowns (each observed once directly), whose XMN the test then
// replaces by the cofactor matrix it wants to read.
void solved_with(KernelArrays& k, int32_t n, const std::vector<double>& q) {
  ASSERT_EQ(k.init(55, 10), 0);
  // One direct observation per unknown, with coefficient 1, makes the normal system regular, so
  // the solve succeeds and the kernel reaches the solved state.
  for (int32_t i = 1; i <= n; ++i) ASSERT_EQ(k.observe({i}, {1.0}, -1.0), 0);
  ASSERT_EQ(k.solve().ierr, 0);
  // Only the first q.size() elements are replaced, in packed upper-triangular order: Q11, Q12,
  // Q22, Q13, Q23, Q33.
  std::copy(q.begin(), q.end(), k.xmn.begin());
}

TEST(KernelPrecision, DeviationsAndCorrelations) {
  struct Case {
    std::string name;
    int32_t nused;
    std::vector<double> q;  // packed cofactor matrix
    int32_t k1, nk;
    std::vector<double> sup, rsp;
  };
  const double none = adj::kNoCorrelation;
  // Worked example for "stated block": Q11=4, Q12=2, Q22=9 give deviations sqrt 4 = 2 and sqrt 9 =
  // 3, and a correlation of 2/(2*3) = 1/3. A zero or negative diagonal gives a deviation of 0, and
  // every correlation that uses it keeps the kNoCorrelation marker.
  const std::vector<Case> cases = {
      {"stated block", 2, {4, 2, 9}, 1, 2, {2, 3}, {1.0 / 3}},
      {"zero cofactor keeps the marker", 2, {4, 2, 0}, 1, 2, {2, 0}, {none}},
      {"negative cofactor gives 0", 2, {-4, 2, 9}, 1, 2, {0, 3}, {none}},
      {"block of the last two of three", 3, {1, 0.5, 4, 0.3, -1, 16}, 2, 2, {2, 4}, {-1.0 / 8}},
      {"three unknowns, strictly triangular layout", 3, {1, 0.5, 4, 0.3, -1, 16}, 1, 3, {1, 2, 4},
       {0.25, 0.075, -0.125}},
      {"one unknown, no correlation written", 3, {1, 0.5, 4, 0.3, -1, 16}, 3, 1, {4}, {}},
  };
  // Correlations come in strictly triangular order (1,2), (1,3), (2,3). In the three-unknown case
  // this gives 0.5/(1*2) = 0.25, 0.3/(1*4) = 0.075 and -1/(2*4) = -0.125.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KernelArrays k;
    solved_with(k, c.nused, c.q);
    // The arrays are longer than any block and prefilled with -5, so a write past the expected
    // elements shows up.
    std::array<double, 4> sup, rsp;
    sup.fill(-5);
    rsp.fill(-5);
    EXPECT_EQ(adj::L2MIFE(c.k1, c.nk, k.xmn, sup, rsp), 0);
    for (std::size_t i = 0; i < c.sup.size(); ++i) EXPECT_DOUBLE_EQ(sup[i], c.sup[i]) << i;
    for (std::size_t i = 0; i < c.rsp.size(); ++i) EXPECT_DOUBLE_EQ(rsp[i], c.rsp[i]) << i;
    EXPECT_EQ(rsp[c.rsp.size()], -5);  // nothing beyond nk(nk - 1)/2
    EXPECT_EQ(adj::kernel_state().KSTAT, adj::kSolved);
  }
}

TEST(KernelPrecision, RefusedCallsReturnInitialisedOutputs) {
  struct Case {
    std::string name;
    bool solve;
    int32_t k1, nk;
    int ierr;
  };
  // With two unknowns, a block starting at 2 with two members would reach unknown 3, and a block
  // starting at 0 names unknown 0. Both return 13. Calling before the solve returns 5.
  for (const Case& c : std::vector<Case>{{"before the solution", false, 1, 2, 5},
                                         {"block beyond NUSED", true, 2, 2, 13},
                                         {"block before unknown 1", true, 0, 2, 13}}) {
    SCOPED_TRACE(c.name);
    KernelArrays k;
    ASSERT_EQ(k.init(3, 2), 0);
    ASSERT_EQ(k.observe({1}, {1.0}, -1.0), 0);
    ASSERT_EQ(k.observe({2}, {1.0}, -1.0), 0);
    if (c.solve) {
      ASSERT_EQ(k.solve().ierr, 0);
    }
    const int32_t kstat = adj::kernel_state().KSTAT;
    std::array<double, 2> sup = {7, 7};
    std::array<double, 2> rsp = {7, 7};
    EXPECT_EQ(adj::L2MIFE(c.k1, c.nk, k.xmn, sup, rsp), c.ierr);
    // Even a refused call zeroes the nk deviations and marks the single correlation, nk(nk-1)/2 =
    // 1. rsp[1] must stay 7.
    EXPECT_EQ(sup[0], 0.0);
    EXPECT_EQ(sup[1], 0.0);
    EXPECT_EQ(rsp[0], adj::kNoCorrelation);
    EXPECT_EQ(rsp[1], 7.0);
    EXPECT_EQ(adj::kernel_state().KSTAT, kstat);
  }
}

// F Q F' by plain matrix products, the independent reference for L2GEWK and L2GEWA.
double ffq(const std::vector<double>& q, const std::vector<int32_t>& kkf, const std::vector<double>& fi,
           const std::vector<double>& fm) {
  // Q(i, j) is called with the indices in either order, since the listed unknowns need not be
  // ascending.
  const adj::PackedView Q{std::span<const double>(q)};
  double s = 0;
  for (std::size_t a = 0; a < kkf.size(); ++a)
    for (std::size_t b = 0; b < kkf.size(); ++b) s += fm[a] * Q(kkf[a], kkf[b]) * fi[b];
  return s;
}

TEST(KernelPrecision, CofactorsOfFunctions) {
  // Packed values mean Q11=4, Q12=1, Q22=9, Q13=-2, Q23=0.5 and Q33=16.
  const std::vector<double> q = {4, 1, 9, -2, 0.5, 16};
  KernelArrays k;
  solved_with(k, 3, q);

  // One function with coefficient 1 on unknown k gives Q(k, k).
  for (int32_t u = 1; u <= 3; ++u) {
    const std::array<int32_t, 1> kkf = {u};
    const std::array<double, 1> f = {1.0};
    std::array<double, 1> qln = {-1};
    ASSERT_EQ(adj::L2GEWK(1, 1, 1, kkf, f, k.xmn, qln), 0);
    EXPECT_EQ(qln[0], k.q(u, u));
  }

  // Three functions of unknowns 3 and 1 (listed in that order), leading dimension 4.
  const std::vector<int32_t> kkf = {3, 1};
  const std::vector<std::vector<double>> rows = {{1, 2}, {-1, 0.5}, {3, -3}};
  // Eight slots give two columns with a leading dimension of 4. Row 4 of each column is left at
  // 99, so reading that padding would spoil the results.
  std::vector<double> fki(8, 99.0);
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 2; ++c) fki[c * 4 + i] = rows[i][c];
  std::array<double, 6> qln;
  qln.fill(-1);
  ASSERT_EQ(adj::L2GEWK(4, 3, 2, kkf, fki, k.xmn, qln), 0);
  // The three functions give 3*4/2 = 6 packed elements. Each must match the covariance between
  // functions m and i.
  for (int i = 1; i <= 3; ++i)
    for (int m = 1; m <= i; ++m)
      EXPECT_NEAR(qln[adj::packed_index(m, i)], ffq(q, kkf, rows[i - 1], rows[m - 1]), 1e-13) << m << "," << i;

  // L2GEWA with (1, -1) on (1, 2): Q11 - 2 Q12 + Q22.
  const std::array<int32_t, 2> k12 = {1, 2};
  const std::array<double, 2> diff = {1, -1};
  const adj::Cofactor c = adj::L2GEWA(2, k12, diff, k.xmn);
  EXPECT_EQ(c.ierr, 0);
  // 4 - 2*1 + 9 = 11.
  EXPECT_EQ(c.qff, 4 - 2 * 1 + 9);
}

TEST(KernelPrecision, OuterSumNeverRunsBeyondTheRow) {
  // An outer count larger than the listed unknowns is taken as their number, so nothing
  // beyond the row is read.
  KernelArrays k;
  solved_with(k, 2, {4, 1, 9});
  const std::array<int32_t, 2> kkf = {1, 2};
  const std::array<double, 2> f = {1, 1};
  std::array<double, 1> as_listed{}, too_many{};
  ASSERT_EQ(adj::L2GEWK(1, 1, 2, std::span(kkf), f, k.xmn, as_listed), 0);
  ASSERT_EQ(adj::L2GEWK(1, 1, 5, std::span(kkf), f, k.xmn, too_many), 0);
  EXPECT_EQ(too_many[0], as_listed[0]);
  // With coefficients (1, 1) on unknowns 1 and 2: Q11 + 2 Q12 + Q22 = 4 + 2 + 9 = 15.
  EXPECT_EQ(as_listed[0], 15.0);
  EXPECT_EQ(adj::L2GEWA(5, kkf, f, k.xmn).qff, 15.0);
  // No outer sum at all: success with zeros.
  ASSERT_EQ(adj::L2GEWK(1, 1, 0, std::span(kkf), f, k.xmn, too_many), 0);
  EXPECT_EQ(too_many[0], 0.0);
}

TEST(KernelPrecision, RefusedCofactorsStayZero) {
  KernelArrays k;
  ASSERT_EQ(k.init(3, 2), 0);
  ASSERT_EQ(k.observe({1}, {1.0}, -1.0), 0);
  ASSERT_EQ(k.observe({2}, {1.0}, -1.0), 0);
  const std::array<int32_t, 2> kkf = {1, 2};
  const std::array<int32_t, 2> bad = {1, 3};
  const std::array<double, 2> f = {1, 1};
  std::array<double, 3> qln = {5, 5, 5};
  // Before the solve, L2GEWK returns 7 and zeroes only the nf(nf+1)/2 elements it would have
  // written.
  EXPECT_EQ(adj::L2GEWK(1, 1, 2, kkf, f, k.xmn, qln), 7);
  EXPECT_EQ(qln[0], 0.0);
  EXPECT_EQ(qln[1], 5.0);  // one function: one element
  EXPECT_EQ(adj::L2GEWA(2, kkf, f, k.xmn).qff, 0.0);
  ASSERT_EQ(k.solve().ierr, 0);
  qln = {5, 5, 5};
  // Unknown 3 lies beyond the two that exist, so the call returns 13 and all three elements for
  // two functions are zeroed.
  EXPECT_EQ(adj::L2GEWK(2, 2, 2, bad, f, k.xmn, qln), 13);
  EXPECT_EQ(qln, (std::array<double, 3>{0, 0, 0}));
  const adj::Cofactor c = adj::L2GEWA(2, bad, f, k.xmn);
  EXPECT_EQ(c.ierr, 13);
  EXPECT_EQ(c.qff, 0.0);
  EXPECT_EQ(adj::kernel_state().KSTAT, adj::kSolved);
}

TEST(KernelPrecision, PartialRedundancies) {
  struct Case {
    std::string name;
    std::array<double, 3> plv, qlv, qln;
    std::array<double, 2> rii;
  };
  // Redundancy i is the diagonal element i of (QLV - QLN) PLV. With QLN zero and QLV the inverse
  // of PLV, each redundancy is 1; with QLN equal to QLV, each is 0.
  const std::vector<Case> cases = {
      {"nothing adjusted: redundancy 1", {4, 0, 0.25}, {0.25, 0, 4}, {0, 0, 0}, {1, 1}},
      {"fully determined: redundancy 0", {4, 0, 0.25}, {0.25, 0, 4}, {0.25, 0, 4}, {0, 0}},
      // Correlated: diagonal of (QLV - QLN) PLV with QLV = PLV^-1.
      {"correlated", {2, 1, 2}, {2.0 / 3, -1.0 / 3, 2.0 / 3}, {0.5, -0.25, 0.25},
       {(2.0 / 3 - 0.5) * 2 + (-1.0 / 3 + 0.25) * 1, (-1.0 / 3 + 0.25) * 1 + (2.0 / 3 - 0.25) * 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<double, 3> rii = {-1, -1, -1};
    adj::L2TREK(2, c.plv, c.qlv, c.qln, rii);
    EXPECT_DOUBLE_EQ(rii[0], c.rii[0]);
    EXPECT_DOUBLE_EQ(rii[1], c.rii[1]);
    // Only the first n = 2 entries may be written.
    EXPECT_EQ(rii[2], -1);
  }
}

TEST(KernelPrecision, StandardDeviationsOfAnAdjustedMean) {
  // n observations of one unknown with weights p: the cofactor of the weighted mean is 1/sum p.
  KernelArrays k;
  ASSERT_EQ(k.init(3, 2), 0);
  // The weights sum to 8, so the expected deviation is sqrt(1/8). The observed value -10 plays no
  // part in the cofactor.
  const std::vector<double> p = {1, 4, 2.5, 0.5};
  double sum = 0;
  for (double w : p) {
    ASSERT_EQ(k.observe({1}, {1.0}, -10.0, w), 0);
    sum += w;
  }
  ASSERT_EQ(k.solve().ierr, 0);
  std::array<double, 1> sup{}, rsp{};
  ASSERT_EQ(adj::L2MIFE(1, 1, k.xmn, sup, rsp), 0);
  EXPECT_DOUBLE_EQ(sup[0], std::sqrt(1 / sum));
}

}  // namespace
