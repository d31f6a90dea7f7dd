/*
 * Checks the kernel's auxiliary routines by example. It compares the pivot-searching solution
 * L2LOEP and inversion L2INVP with the natural-order ones, builds covariance and weight matrices
 * with L2QMAT, and exercises L2TRKK and the quadratic-form statistic L2LIKE. It also covers the
 * appended listing L2WRIA and the version text L2VERS. Kernel tests go through
 * palvek_test::KernelArrays, whose init and observe start the kernel and add observation rows; the
 * kernel's state word, read through kernel_state(), carries over between calls, so every such test
 * starts the kernel first. Listing tests run inside InTemporaryDirectory, so the listing file is
 * created there.
 */
#include "adjust/extras.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "adjust/packed.h"
#include "support/adjust.h"

namespace {

namespace adj = palvek::adjust;
using palvek_test::KernelArrays;

TEST(KernelPivoting, SolvesLikeTheNaturalOrder) {
  KernelArrays k;
  // Order 3 fits in 6 packed elements, which leaves room for the two unknowns observed below.
  ASSERT_EQ(k.init(6, 3), 0);
  ASSERT_EQ(k.observe({1}, {1.0}, -1.0), 0);
  ASSERT_EQ(k.observe({2}, {1.0}, -3.0), 0);
  std::array<double, 2> auh{};
  std::array<int32_t, 2> kuw{};
  // Each unknown is observed once, directly, so the solution is the observed values 1 and 3 and
  // v'Pv is exactly 0.
  const adj::Solution s = adj::L2LOEP(k.xmn, k.aua, k.aul, auh, kuw);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(s.nuout, 2);
  EXPECT_EQ(s.nbout, 2);
  EXPECT_EQ(k.aul[0], 1.0);
  EXPECT_EQ(k.aul[1], 3.0);
  EXPECT_EQ(s.vtpv, 0.0);
  EXPECT_EQ(adj::kernel_state().KSTAT, adj::kSolved);
  // A solved kernel refuses a second solution with code 3 and stores the negated code as its state
  // word.
  EXPECT_EQ(adj::L2LOEP(k.xmn, k.aua, k.aul, auh, kuw).ierr, 3);
  EXPECT_EQ(adj::kernel_state().KSTAT, -3);
}

TEST(KernelPivoting, SameInverseAsNaturalOrder) {
  // A correlated 4 x 4 system inverted both ways (pivots in a different order) agrees.
  const std::vector<double> a = {5, 1, 6, 2, -1, 7, 0.5, 1, 2, 8};
  // The ten values are the packed upper triangle of order 4, column by column; each inversion
  // works on its own copy.
  std::vector<double> natural = a, searched = a;
  std::array<double, 4> auh{};
  std::array<int32_t, 4> kuw{};
  ASSERT_EQ(adj::L2INVS(4, natural).iret, 0);
  ASSERT_EQ(adj::L2INVP(4, searched, auh, kuw).iret, 0);
  // kuw marks with 1 each unknown taken as a pivot; here all four are taken.
  EXPECT_EQ(kuw, (std::array<int32_t, 4>{1, 1, 1, 1}));
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(searched[i], natural[i], 1e-15) << i;
}

TEST(KernelPivoting, PivotSearchAndDeterminantTest) {
  struct Case {
    std::string name;
    int n;
    std::vector<double> a;
    int iret;
    int32_t ising;
    std::vector<int32_t> kuw;
    std::vector<double> inverse;  // when iret is 0
  };
  // Packed layout is {a11, a12, a22, a13, ...}. In the fifth case both pivots are nonzero, but
  // their product 1e-10 * 1e-10 = 1e-20 is below 1e-19, so step 2 fails. In the sixth the pivots
  // 1e30, 1e30, 1e-30, 1e-30 multiply to 1 and pass. In the seventh 1e30 * 1e-30 * 1e-30 = 1e-30
  // fails at step 3.
  const std::vector<Case> cases = {
      {"larger diagonal first", 2, {1, 0, 4}, 0, 0, {1, 1}, {1, 0, 0.25}},
      {"zero diagonal is never taken", 2, {0, 0, 4}, 1, 2, {0, 1}, {}},
      {"a tie goes to the lower index", 2, {2, 2, 2}, 1, 2, {1, 0}, {}},
      {"all ones", 2, {1, 1, 1}, 1, 2, {1, 0}, {}},
      {"small pivots: the product falls below 1e-19", 2, {1e-10, 0, 1e-10}, 1, 2, {1, 1}, {}},
      {"product scaled down and back", 4, {1e30, 0, 1e30, 0, 0, 1e-30, 0, 0, 0, 1e-30}, 0, 0, {1, 1, 1, 1},
       {1e-30, 0, 1e-30, 0, 0, 1e30, 0, 0, 0, 1e30}},
      {"product too small even after scaling back", 3, {1e30, 0, 1e-30, 0, 0, 1e-30}, 1, 3, {1, 1, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> a = c.a;
    std::vector<double> auh(c.n, 0.0);
    // kuw starts at 7, so the comparison at the end shows that every element was written.
    std::vector<int32_t> kuw(c.n, 7);
    const adj::Inversion r = adj::L2INVP(c.n, a, auh, kuw);
    EXPECT_EQ(r.iret, c.iret);
    if (c.iret != 0) {
      EXPECT_EQ(r.ising, c.ising);
    }
    EXPECT_EQ(kuw, c.kuw);
    // Failing cases list no inverse, so the array is checked only after a successful inversion.
    for (std::size_t i = 0; i < c.inverse.size(); ++i) EXPECT_DOUBLE_EQ(a[i], c.inverse[i]) << i;
  }
}

TEST(KernelPivoting, SingularSystemIsStored) {
  KernelArrays k;
  ASSERT_EQ(k.init(6, 3), 0);
  // The second row is twice the first in its coefficients, so the normal matrix has rank 1 and the
  // inversion fails at step 2.
  ASSERT_EQ(k.observe({1, 2}, {1.0, 1.0}, -1.0), 0);
  ASSERT_EQ(k.observe({1, 2}, {2.0, 2.0}, -1.0), 0);
  std::array<double, 2> auh{};
  std::array<int32_t, 2> kuw{};
  const adj::Solution s = adj::L2LOEP(k.xmn, k.aua, k.aul, auh, kuw);
  EXPECT_EQ(s.ierr, 17);
  EXPECT_EQ(s.ising, 2);
  EXPECT_EQ(adj::kernel_state().KSTAT, -17);
  // A failed solution leaves AUL at the helper's marker: no unknown is written.
  EXPECT_EQ(k.aul[0], KernelArrays::kMarker);
}

TEST(KernelWeights, CovarianceAndWeightMatrix) {
  struct Case {
    std::string name;
    int n;
    std::vector<double> sim, rrm, qlv, plv;
  };
  // qlv is the packed covariance with q_ij = r_ij s_i s_j, and plv is its inverse. For the stated
  // pair: s = (2, 3), r = 0.5 gives (4, 3, 9), determinant 36 - 9 = 27, inverse (9, -3, 4)/27. A
  // matrix that cannot be inverted, or a zero deviation, yields all-zero weights.
  const std::vector<Case> cases = {
      {"stated pair", 2, {2, 3}, {0.5}, {4, 3, 9}, {9.0 / 27, -3.0 / 27, 4.0 / 27}},
      {"single observation", 1, {0.5}, {}, {0.25}, {4}},
      {"uncorrelated triple", 3, {1, 2, 4}, {0, 0, 0}, {1, 0, 4, 0, 0, 16}, {1, 0, 0.25, 0, 0, 0.0625}},
      {"fully correlated: not invertible, weights zero", 2, {1, 1}, {1}, {1, 1, 1}, {0, 0, 0}},
      {"a zero deviation: weights zero", 2, {0, 1}, {0.3}, {0, 0, 1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each buffer has one element more than the packed order needs, filled with -9, so the checks
    // of back() detect a write beyond it.
    std::vector<double> qlv(c.qlv.size() + 1, -9), plv(c.plv.size() + 1, -9);
    adj::L2QMAT(c.n, c.sim, c.rrm, qlv, plv);
    for (std::size_t i = 0; i < c.qlv.size(); ++i) EXPECT_DOUBLE_EQ(qlv[i], c.qlv[i]) << i;
    for (std::size_t i = 0; i < c.plv.size(); ++i) EXPECT_NEAR(plv[i], c.plv[i], 1e-15) << i;
    EXPECT_EQ(qlv.back(), -9);
    EXPECT_EQ(plv.back(), -9);
  }
}

TEST(KernelWeights, RedundanciesForTwoCofactorMatrices) {
  const std::array<double, 3> plv = {2, 1, 2};
  std::array<double, 3> qlv = {2.0 / 3, -1.0 / 3, 2.0 / 3};
  const std::array<double, 3> qln = {2.0 / 3, -1.0 / 3, 2.0 / 3};
  const std::array<double, 3> qlk = {0.5, 0, 0.25};
  std::array<double, 2> rii = {-1, -1}, rik = {-1, -1};
  // PLV is [[2, 1], [1, 2]], and QLV and QLN both hold its inverse. With these equal inputs the
  // call overwrites qlv with zeros and gives zero in rii.
  adj::L2TRKK(2, plv, qlv, qln, qlk, rii, rik);
  EXPECT_EQ(qlv, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(rii, (std::array<double, 2>{0, 0}));
  // Diagonal of QLK PLV: (0.5*2 + 0*1, 0*1 + 0.25*2).
  EXPECT_EQ(rik, (std::array<double, 2>{1.0, 0.5}));
}

TEST(KernelStatistic, QuadraticFormOfTheUnknowns) {
  KernelArrays k;
  ASSERT_EQ(k.init(6, 3), 0);
  for (int32_t i = 1; i <= 3; ++i) ASSERT_EQ(k.observe({i}, {1.0}, -1.0), 0);
  ASSERT_EQ(k.solve().ierr, 0);
  // The solve only brings the state word to solved, which L2LIKE requires. The cofactor array is
  // then replaced by a chosen packed Q: Q11 = 3, Q12 = 1, Q22 = 0.5, Q13 = 0.2, Q23 = -0.3, Q33 =
  // 2.
  k.xmn = {};
  const std::vector<double> q = {3, 1, 0.5, 0.2, -0.3, 2};  // Q(2, 2) = 0.5
  std::copy(q.begin(), q.end(), k.xmn.begin());
  const std::array<double, 3> pat = {1.5, 2.0, -1.0};

  const std::array<int32_t, 1> one = {2};
  adj::Statistic s = adj::L2LIKE(one, pat, k.xmn, 1.0);
  EXPECT_EQ(s.ierr, 0);
  EXPECT_EQ(s.tst, 2.0);  // 2 * 0.5 * 2 / (1 * 1)

  // Unknowns 3 and 1: p' Q p / (sig^2 2) with p = (-1, 1.5) on (3, 1).
  const std::array<int32_t, 2> two = {3, 1};
  s = adj::L2LIKE(two, pat, k.xmn, 0.5);
  const double form = (-1) * (-1) * 2 + 2 * (-1) * 1.5 * 0.2 + 1.5 * 1.5 * 3;
  EXPECT_DOUBLE_EQ(s.tst, form / (0.25 * 2));

  // Nothing listed: success with 0.
  s = adj::L2LIKE({}, pat, k.xmn, 1.0);
  EXPECT_EQ(s.ierr, 0);
  EXPECT_EQ(s.tst, 0.0);

  // A zero divisor is a failure, not an infinite statistic; so is one that underflows.
  for (double sig : {0.0, -0.0, 1e-170}) {
    // 1e-170 squared is 1e-340, below the smallest double, so the divisor rounds to 0 as well.
    s = adj::L2LIKE(one, pat, k.xmn, sig);
    EXPECT_EQ(s.ierr, adj::kZeroDivisor) << sig;
    EXPECT_EQ(s.tst, 0.0);
  }
  // None of these calls stores its outcome: the state word is still solved.
  EXPECT_EQ(adj::kernel_state().KSTAT, adj::kSolved);
}

// Runs the test body in a fresh temporary directory and returns to the previous one.
class InTemporaryDirectory {
 public:
  InTemporaryDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "palvek-listing-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer of pattern and creates that directory.
    dir_ = mkdtemp(pattern.data());
    // L2WRIA writes its listing relative to the working directory, so switching here keeps each
    // test's file apart.
    std::filesystem::current_path(dir_);
  }
  ~InTemporaryDirectory() {
    // The previous directory is restored before the temporary one is removed, so the process never
    // stands in a deleted directory.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

std::vector<std::string> lines_of(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  // getline drops the final newline, so a file ending in one yields no extra empty line, and a
  // missing file yields no lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<double> numbers_of(const std::string& line) {
  std::vector<double> values;
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end) {
    while (p < end && *p == ' ') ++p;
    if (p == end) break;
    double v;
    const auto r = std::from_chars(p, end, v);
    EXPECT_EQ(r.ec, std::errc()) << line;
    if (r.ec != std::errc()) break;
    values.push_back(v);
    p = r.ptr;
  }
  return values;
}

TEST(KernelListing, AppendsOneListingPerCall) {
  InTemporaryDirectory tmp;
  const std::array<double, 3> ham = {0.1, 1.0 / 3, -2.5e-300};
  const std::array<double, 2> aua = {6378137.000000001, -1e22};
  const std::string title = "Normalgleichungen  ";  // trailing blanks are part of the record
  // The listing holds the title line, then the packed triangle of order n one column per line (1,
  // then 2 values), then an empty line, then the first n values of aua.
  adj::L2WRIA(ham, aua, 2, palvek::Text{title.data(), static_cast<std::ptrdiff_t>(title.size())});
  std::vector<std::string> lines = lines_of(tmp.path() / "Ausgl.lis");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], title);
  // 17 significant digits: every value reads back exactly.
  EXPECT_EQ(numbers_of(lines[1]), (std::vector<double>{0.1}));
  EXPECT_EQ(numbers_of(lines[2]), (std::vector<double>{1.0 / 3, -2.5e-300}));
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(numbers_of(lines[4]), (std::vector<double>{6378137.000000001, -1e22}));
  EXPECT_EQ(lines[2].find(','), std::string::npos);

  // A second call appends: its four lines follow the first five, with n = 1 printing one column
  // and one aua value.
  adj::L2WRIA(ham, aua, 1, palvek::Text{"zwei", 4});
  lines = lines_of(tmp.path() / "Ausgl.lis");
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[5], "zwei");
  EXPECT_EQ(numbers_of(lines[6]), (std::vector<double>{0.1}));
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(numbers_of(lines[8]), (std::vector<double>{6378137.000000001}));
}

TEST(KernelListing, UnwritableListingIsIgnored) {
  InTemporaryDirectory tmp;
  // A directory of that name: the listing can be neither appended to nor created.
  std::filesystem::create_directory(tmp.path() / "Ausgl.lis");
  const std::array<double, 1> ham = {1}, aua = {2};
  // The call returns normally and writes nothing; the directory standing in the way stays empty.
  adj::L2WRIA(ham, aua, 1, palvek::Text{"x", 1});
  EXPECT_TRUE(std::filesystem::is_directory(tmp.path() / "Ausgl.lis"));
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path() / "Ausgl.lis"));
}

TEST(KernelListing, VersionTextAndEmptyRoutine) {
  std::string long_text(20, '*');
  adj::L2VERS(palvek::MutableText{long_text.data(), 20});
  // The version text is copied into the first characters of the buffer; the bytes after it keep
  // their stars.
  EXPECT_EQ(long_text, "13.08.2013 12:00****");
  std::string short_text(10, '*');
  adj::L2VERS(palvek::MutableText{short_text.data(), 10});
  // A shorter buffer receives only as much of the text as fits.
  EXPECT_EQ(short_text, "13.08.2013");
  // Called only to show it returns; no effect is checked.
  adj::L2FELM();
}

}  // namespace
