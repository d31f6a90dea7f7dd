#pragma once
// Multiquadric surfaces: a quantity given at N scattered support points, represented as a trend
// (the least-squares plane of the values over points in the plane, the least-squares linear
// function of the three coordinates over points in space) plus a weighted sum of the plain
// Euclidean distances to the support points, s(p) = sum_i c_i |p - p_i| + t(p). The weights c_i
// make the surface pass through every support value: they solve D c = u - t, D the matrix of
// distances between the support points (no shape constant, no smoothing term on the zero
// diagonal), held and reduced in single precision; right-hand sides, solutions and every
// evaluation stay in double precision.
//
// A surface lives in the host's arrays: the support points, and per component a coefficient
// array of N distance coefficients followed by the component's TrendCoefficients (3 values in
// the plane, 4 in space; see transform/trend.h). The work matrix HMX (N by N floats, element
// (I, J) at (I - 1) + (J - 1) N counted from 0, leading dimension N whatever the array's size)
// is needed only during a set-up.
//
// Coordinate order: in the plane the first coordinate is called Y (YST, the easting) and the
// second X (XST); in space the coordinates are XST, YST, ZST, first to third.
//
// Every set-up and its solver note how far they have come in one progress record (MQPROG),
// which MQFORS reads, also from a second thread while a set-up runs.
#include <array>
#include <cstdint>
#include <span>

namespace palvek::scatter {

// Set-up error codes.
inline constexpr int kTooFewPoints = 1;   // N below 3 (below 4 in space): nothing else written
inline constexpr int kTrendFailed = 2;    // the trend fit of at least one component failed
inline constexpr int kSingularMatrix = 3;  // zero pivot in the solver

// Solver error code.
inline constexpr int kZeroPivot = 1;

// --- progress ------------------------------------------------------------------------------------

// Phases of the progress record.
enum MqPhase : int32_t {
  kPhaseEntered = 0,       // set-up entered, point count checked
  kPhaseTrend = 1,         // trend fits of all components
  kPhaseResiduals = 2,     // counter: support point 1..N, N + 1 when done
  kPhaseMatrix = 3,        // counter: matrix row 2..N, N + 1 when done
  kPhaseElimination = 4,   // counter: column 1..N, N + 1 when done, the failing column on a zero pivot
  kPhaseBackSubstitution = 5,  // counter: step 1..N - 1, N when done
  kPhaseSolved = 6,        // counter stays N
};

struct MqProgress {
  int32_t phase;
  int32_t counter;
};

// Reads the progress record: each member is one indivisible load, the pair is not read as a
// unit. Safe from any thread at any time.
MqProgress MQFORS();

// Writers, for the set-ups, the matrix builders and the solver only.
void mq_write_phase(int32_t phase);
void mq_write_counter(int32_t counter);

// --- matrix builders -----------------------------------------------------------------------------

// Fills the first N*N elements of hmx with the distances between the support points, computed
// in double precision and rounded once to float, zero diagonal; writes the counter of phase 3.
void MQ2MAT(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<float> hmx);
void MQ3MAT(int32_t n, std::span<const double> xst, std::span<const double> yst, std::span<const double> zst,
            std::span<float> hmx);

// --- solver --------------------------------------------------------------------------------------

// Gaussian elimination with row pivoting and back substitution, in place: hmx (its first N*N
// elements) is destroyed, the first N elements of each right-hand side become the solution.
// Writes phases 4, 5 and 6. Returns 0, or kZeroPivot with phase 4 and the failing column as
// counter (matrix and right-hand sides then partly reduced). N <= 0: no arithmetic, 0.
// Each right-hand side receives exactly the bits of a solve with it alone.
int32_t MQ2KO1(int32_t n, std::span<float> hmx, std::span<double> usk);
int32_t MQ2KO2(int32_t n, std::span<float> hmx, std::span<double> vsk, std::span<double> wsk);
int32_t MQ2KO3(int32_t n, std::span<float> hmx, std::span<double> usk, std::span<double> vsk,
               std::span<double> wsk);
int32_t MQ3KO3(int32_t n, std::span<float> hmx, std::span<double> usk, std::span<double> vsk,
               std::span<double> wsk);

// --- set-up --------------------------------------------------------------------------------------

// Fits each component's trend (every fit restarts the least-squares kernel, see
// adjust/kernel.h), forms the residuals, builds the distance matrix in hmx and solves it.
// Returns 0 or one of the set-up error codes above. Coefficient arrays hold N + 3 (plane) or
// N + 4 (space) values; hmx at least N*N.
int32_t MQ2IN1(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<const double> ust,
               std::span<double> usk, std::span<float> hmx);
int32_t MQ2IN2(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<const double> vst,
               std::span<const double> wst, std::span<double> vsk, std::span<double> wsk, std::span<float> hmx);
int32_t MQ2IN3(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<const double> ust,
               std::span<const double> vst, std::span<const double> wst, std::span<double> usk,
               std::span<double> vsk, std::span<double> wsk, std::span<float> hmx);
int32_t MQ3IN3(int32_t n, std::span<const double> xst, std::span<const double> yst, std::span<const double> zst,
               std::span<const double> ust, std::span<const double> vst, std::span<const double> wst,
               std::span<double> usk, std::span<double> vsk, std::span<double> wsk, std::span<float> hmx);

// --- evaluation ----------------------------------------------------------------------------------

// Distance sums sum_{i=1..N} c_i d_i at the point, accumulated in index order in double
// precision, d_i not rounded to float. Read elements 1..N of the coefficient arrays; N is that
// of a successful set-up (nothing is checked; N <= 0 gives 0).
double MQ2VE1(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<const double> usk,
              double y, double x);
std::array<double, 2> MQ2VE2(int32_t n, std::span<const double> yst, std::span<const double> xst,
                             std::span<const double> vsk, std::span<const double> wsk, double y, double x);
std::array<double, 3> MQ2VE3(int32_t n, std::span<const double> yst, std::span<const double> xst,
                             std::span<const double> usk, std::span<const double> vsk,
                             std::span<const double> wsk, double y, double x);
std::array<double, 3> MQ3VE3(int32_t n, std::span<const double> xst, std::span<const double> yst,
                             std::span<const double> zst, std::span<const double> usk,
                             std::span<const double> vsk, std::span<const double> wsk, double x, double y,
                             double z);

// Surface values: the distance sums plus each component's trend (elements N + 1 onward).
double MQ2PU1(int32_t n, std::span<const double> yst, std::span<const double> xst, std::span<const double> usk,
              double y, double x);
std::array<double, 2> MQ2PU2(int32_t n, std::span<const double> yst, std::span<const double> xst,
                             std::span<const double> vsk, std::span<const double> wsk, double y, double x);
std::array<double, 3> MQ2PU3(int32_t n, std::span<const double> yst, std::span<const double> xst,
                             std::span<const double> usk, std::span<const double> vsk,
                             std::span<const double> wsk, double y, double x);
std::array<double, 3> MQ3PU3(int32_t n, std::span<const double> xst, std::span<const double> yst,
                             std::span<const double> zst, std::span<const double> usk,
                             std::span<const double> vsk, std::span<const double> wsk, double x, double y,
                             double z);

}  // namespace palvek::scatter
