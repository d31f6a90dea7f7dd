// The distance-matrix solver and its progress record, through the internal routines (no exported
// routine takes a matrix of the host's choosing).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "scatter/literal_solver.h"
#include "scatter/multiquadric.h"

namespace mq = palvek::scatter;

namespace {

std::vector<float> matrix_of_rows(const std::vector<std::vector<float>>& rows) {
  const std::size_t n = rows.size();
  std::vector<float> h(n * n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) h[i + j * n] = rows[i][j];
  return h;
}

// Distance matrix of n random points in a 10 km square, as a set-up builds it.
std::vector<float> distance_matrix(int32_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> coord(0.0, 10000.0);
  std::vector<double> y(n), x(n);
  for (int32_t i = 0; i < n; ++i) {
    y[i] = 3500000.0 + coord(gen);
    x[i] = 5800000.0 + coord(gen);
  }
  std::vector<float> h(static_cast<std::size_t>(n) * n);
  mq::MQ2MAT(n, y, x, h);
  return h;
}

// A general matrix (neither symmetric nor of one sign) of small integers, so that pivot
// candidates of equal magnitude occur and the lowest row must win.
std::vector<float> integer_matrix(int32_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> value(-4, 4);
  std::vector<float> h(static_cast<std::size_t>(n) * n);
  for (float& v : h) v = static_cast<float>(value(gen));
  return h;
}

std::vector<double> right_hand_side(int32_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> value(-0.05, 0.05);
  std::vector<double> r(n);
  for (double& v : r) v = value(gen);
  return r;
}

template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// Index of the first element whose bits differ, for the failure message.
template <class T>
std::string first_difference(const std::vector<T>& a, const std::vector<T>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0)
      return "element " + std::to_string(i) + ": " + std::to_string(a[i]) + " vs " + std::to_string(b[i]);
  return "sizes " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
}

}  // namespace

// The three points (0, 0), (3, 0), (0, 4): rows (0, 3, 4), (3, 0, 5), (4, 5, 0). Column 1's pivot
// is 4 (row 3); after it, column 2 holds -3.75 in row 2 (0 - 3 * 1.25) and 3 in row 3, and
// -3.75 wins. Row 2 is then divided by -3.75, and the float quotient u = fl(5 / -3.75) enters the
// solution; every other step is exact for the right-hand side (7, 8, 9):
//   R = (9, 8, 7) after the exchange; R1 = 9/4 = 2.25; R2 = 8 - 3 * 2.25 = 1.25; R3 = 7 - 0 = 7;
//   R2 = 1.25 / -3.75 (double); R3 = 7 - 3 * R2 = 8; a33 = 4 - fl(3u) = 4 + 4 = 8, so x3 = 1;
//   x2 = R2 - u * 1; x1 = (2.25 - 0 * 1) - 1.25 * x2.
TEST(MultiquadricSolver, ThreePointMatrixFollowsItsPivots) {
  std::vector<float> h = matrix_of_rows({{0, 3, 4}, {3, 0, 5}, {4, 5, 0}});
  std::vector<double> r = {7, 8, 9};
  ASSERT_EQ(mq::MQ2KO1(3, h, r), 0);

  const float u = 5.0f / -3.75f;
  const double r2 = 1.25 / -3.75;
  const double x2 = r2 - static_cast<double>(u) * 1.0;
  const double x1 = (2.25 - 0.0 * 1.0) - 1.25 * x2;
  EXPECT_EQ(r[2], 1.0);
  EXPECT_EQ(r[1], x2);
  EXPECT_EQ(r[0], x1);
  // Not (1, 1, 1): the first two unknowns differ from 1 in the eighth significant digit.
  for (int i = 0; i < 2; ++i) {
    EXPECT_GT(std::fabs(r[i] - 1.0), 1e-8) << i;
    EXPECT_LT(std::fabs(r[i] - 1.0), 1e-7) << i;
  }
  // The reduced matrix shows the pivots: row 1 is old row 3 divided by 4, row 2 divided by
  // -3.75; the multipliers stay in place (3 and 0 in column 1 of rows 2 and 3, 3 in column 2).
  const std::vector<float> reduced = matrix_of_rows({{1, 1.25f, 0}, {3, 1, u}, {0, 3, 1}});
  EXPECT_TRUE(same_bits(h, reduced)) << first_difference(h, reduced);

  const mq::MqProgress p = mq::MQFORS();
  EXPECT_EQ(p.phase, 6);
  EXPECT_EQ(p.counter, 3);
}

// Two coinciding points and a third: after column 1 (pivot 1 in row 3) the rows of the two
// points are equal in the remaining columns, so column 2 holds only zeros.
TEST(MultiquadricSolver, CoincidingRowsStopAtTheZeroPivot) {
  struct Case {
    const char* name;
    std::vector<std::vector<float>> rows;
    int32_t column;
  };
  const std::vector<Case> cases = {
      {"two coinciding points and a third", {{0, 0, 1}, {0, 0, 1}, {1, 1, 0}}, 2},
      {"a zero first column", {{0, 1, 2}, {0, 3, 1}, {0, 2, 5}}, 1},
      {"a NaN column", {{std::numeric_limits<float>::quiet_NaN(), 1, 2}, {0, 3, 1}, {0, 2, 5}}, 1},
      {"a row twice another", {{1, 2, 3}, {2, 4, 6}, {0, 0, 0}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> h = matrix_of_rows(c.rows);
    std::vector<double> r = {1, 2, 3};
    EXPECT_EQ(mq::MQ2KO1(3, h, r), 1);
    const mq::MqProgress p = mq::MQFORS();
    EXPECT_EQ(p.phase, 4);
    EXPECT_EQ(p.counter, c.column);
  }
}

// Pivot choice: strictly greater magnitude replaces, so the lowest row wins a tie (also between
// opposite signs) and a NaN never wins; checked against the row-by-row loops, and for the first
// column directly through the reduced first row.
TEST(MultiquadricSolver, PivotTiesAndNaNs) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<std::vector<float>> rows;
    float first_row_second;  // row 1, column 2 after the solve: (pivot row's a_12) / pivot
  };
  const std::vector<Case> cases = {
      {"tie of equal values: row 2 before row 3", {{1, 1, 1}, {2, 6, 1}, {2, 8, 3}}, 3.0f},
      {"tie of opposite signs: row 2 before row 3", {{1, 1, 1}, {-2, 6, 1}, {2, 8, 3}}, -3.0f},
      {"NaN above the largest", {{nan, 1, 1}, {1, 6, 1}, {-4, 8, 3}}, -2.0f},
      {"NaN below the largest", {{1, 1, 1}, {-4, 8, 3}, {nan, 6, 1}}, -2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> h = matrix_of_rows(c.rows), literal = h;
    std::vector<double> r = {1, 2, 3}, r_literal = r;
    const int32_t ierr = mq::MQ2KO1(3, h, r);
    const int32_t literal_ierr = palvek_test::literal_solve(3, literal.data(), {r_literal.data()});
    EXPECT_EQ(ierr == 0, literal_ierr == 0);
    EXPECT_EQ(h[3], c.first_row_second);
    EXPECT_TRUE(same_bits(r, r_literal)) << first_difference(r, r_literal);
  }
}

// The blocked solver against the row-by-row loops, bit for bit in the solution and in the
// reduced matrix: sizes around the panel width (64) and the register tiles, several panels with
// a remainder, a few hundred; distance matrices and general integer matrices (many ties).
TEST(MultiquadricSolver, BlockedEqualsRowByRowLoops) {
  const std::vector<int32_t> sizes = {1, 2, 3, 5, 8, 17, 63, 64, 65, 127, 128, 129, 3 * 64 + 17, 300};
  for (int32_t n : sizes) {
    for (int kind = 0; kind < 2; ++kind) {
      SCOPED_TRACE("n = " + std::to_string(n) + (kind == 0 ? ", distances" : ", integers"));
      std::vector<float> h = kind == 0 ? distance_matrix(n, 1000 + n) : integer_matrix(n, 2000 + n);
      if (kind == 0 && n == 1) h[0] = 2.5f;  // a single point's matrix is singular
      std::vector<float> literal = h;
      std::vector<double> u = right_hand_side(n, 7), v = right_hand_side(n, 8), w = right_hand_side(n, 9);
      std::vector<double> lu = u, lv = v, lw = w;
      const int32_t literal_column = palvek_test::literal_solve(n, literal.data(), {lu.data(), lv.data(), lw.data()});
      const int32_t ierr = mq::MQ2KO3(n, h, u, v, w);
      if (literal_column != 0) {
        EXPECT_EQ(ierr, 1);
        EXPECT_EQ(mq::MQFORS().counter, literal_column);
        continue;
      }
      ASSERT_EQ(ierr, 0);
      EXPECT_TRUE(same_bits(u, lu)) << first_difference(u, lu);
      EXPECT_TRUE(same_bits(v, lv)) << first_difference(v, lv);
      EXPECT_TRUE(same_bits(w, lw)) << first_difference(w, lw);
      EXPECT_TRUE(same_bits(h, literal)) << first_difference(h, literal);
      const mq::MqProgress p = mq::MQFORS();
      EXPECT_EQ(p.phase, 6);
      EXPECT_EQ(p.counter, n);
    }
  }
}

// Each right-hand side of a two- or three-sided solve gets exactly the one-sided solution.
TEST(MultiquadricSolver, SeveralRightHandSidesEqualOneSidedSolves) {
  for (int32_t n : {3, 70, 150}) {
    SCOPED_TRACE(n);
    const std::vector<float> matrix = distance_matrix(n, 31 + n);
    const std::vector<double> a = right_hand_side(n, 1), b = right_hand_side(n, 2), c = right_hand_side(n, 3);
    std::vector<std::vector<double>> single;
    for (const std::vector<double>& r : {a, b, c}) {
      std::vector<float> h = matrix;
      std::vector<double> x = r;
      ASSERT_EQ(mq::MQ2KO1(n, h, x), 0);
      single.push_back(x);
    }
    {
      std::vector<float> h = matrix;
      std::vector<double> v = b, w = c;
      ASSERT_EQ(mq::MQ2KO2(n, h, v, w), 0);
      EXPECT_TRUE(same_bits(v, single[1]));
      EXPECT_TRUE(same_bits(w, single[2]));
    }
    for (auto solver : {&mq::MQ2KO3, &mq::MQ3KO3}) {
      std::vector<float> h = matrix;
      std::vector<double> u = a, v = b, w = c;
      ASSERT_EQ(solver(n, h, u, v, w), 0);
      EXPECT_TRUE(same_bits(u, single[0]));
      EXPECT_TRUE(same_bits(v, single[1]));
      EXPECT_TRUE(same_bits(w, single[2]));
    }
  }
}

// Two coinciding support points among many, the second one in a later panel: the columns of the
// pair stay equal, so the solve stops at the latest in the higher-numbered column, as the
// row-by-row loops do; elements beyond N of the right-hand side are not touched.
TEST(MultiquadricSolver, CoincidingPointsInALaterPanel) {
  const int32_t n = 200;
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> coord(0.0, 10000.0);
  std::vector<double> y(n), x(n);
  for (int32_t i = 0; i < n; ++i) {
    y[i] = coord(gen);
    x[i] = coord(gen);
  }
  y[149] = y[4];
  x[149] = x[4];
  std::vector<float> h(n * n), literal(n * n);
  mq::MQ2MAT(n, y, x, h);
  literal = h;
  std::vector<double> r = right_hand_side(n + 1, 4), lr = r;
  const double beyond = r[n];
  const int32_t column = palvek_test::literal_solve(n, literal.data(), {lr.data()});
  EXPECT_GT(column, 0);
  EXPECT_LE(column, 150);
  EXPECT_EQ(mq::MQ2KO1(n, h, r), 1);
  const mq::MqProgress p = mq::MQFORS();
  EXPECT_EQ(p.phase, 4);
  EXPECT_EQ(p.counter, column);
  EXPECT_EQ(r[n], beyond);
}

// N of 0 or less: no arithmetic (no array is touched), phases 4, 5, 6 written, success.
TEST(MultiquadricSolver, EmptySystemIsSolvedWithoutTouchingAnything) {
  for (int32_t n : {0, -1, -2147483647 - 1}) {
    SCOPED_TRACE(n);
    std::vector<float> h = {42.0f};
    std::vector<double> r = {42.0};
    EXPECT_EQ(mq::MQ2KO3(n, h, r, r, r), 0);
    EXPECT_EQ(h[0], 42.0f);
    EXPECT_EQ(r[0], 42.0);
    EXPECT_EQ(mq::MQFORS().phase, 6);
  }
}
