#pragma once
// Error codes of the 2D and 3D transformation families, the state word both keep and the
// parameter settings with which both start.
//
// A family that requires a calling order (start, points, solve, analysis) keeps a state word:
// 0 nothing started, 1 started, 2 points added, 3 solved. A failure that ends the adjustment is
// stored in it as 50 + code, and from then on every state-checking routine of the family
// returns that code and does nothing else, until the family is started anew with a model type.
// The kernel's own codes are a different table: the same numbers mean different things there.
#include <cstdint>
#include <span>

namespace palvek::transform {

// Stored failures (50 + code in the state word).
inline constexpr int kUnknownType = 1;          // model type not known to the family
inline constexpr int kBadParameter = 2;         // parameter number out of range
inline constexpr int kBadStatus = 3;            // parameter status out of range
inline constexpr int kGivenTwice = 4;           // parameter given twice, or tied by the model type
inline constexpr int kRestartUnsolved = 5;      // restart while the adjustment is not solved
inline constexpr int kNotCollecting = 6;        // point added while not started or collecting
inline constexpr int kSolveOutOfOrder = 7;      // solve in a wrong state, or unknowns without points
inline constexpr int kTooFewObservations = 8;   // fewer observations than unknowns
inline constexpr int kSingular = 9;             // the kernel cannot solve the normal equations
inline constexpr int kShiftsBeforeSolve = 10;   // effect of corrections before a solution
inline constexpr int kAnalysisBeforeSolve = 11; // analysis of a point before a solution
inline constexpr int kTransformBeforeSolve = 13;// transformation of a point before a solution
inline constexpr int kUnknownMode = 14;         // unknown transformation mode (stored where a state is used)
inline constexpr int kNotInvertible = 15;       // the solved 2D transformation has no inverse
inline constexpr int kNoSimilarity = 17;        // the solved 3D scale is 0 or less: no similarity
// Only returned.
inline constexpr int kWeightTooSmall = 16;      // a weight below kMinWeight
inline constexpr int kNoConvergence = 19;       // no convergence within the iteration limit
inline constexpr int kPointsCoincide = 20;      // the points for start values cannot define one

inline constexpr int kStoredBase = 50;

// Smallest weight of an observation that an adjustment or an analysis accepts.
inline constexpr double kMinWeight = 1e-20;

// Redundancy number at or below which a residual is not normalised and no gross error is
// estimated.
inline constexpr double kMinRedundancy = 1e-4;

// Values of the state word besides stored failures.
inline constexpr int32_t kNotStarted = 0;
inline constexpr int32_t kStarted = 1;
inline constexpr int32_t kCollecting = 2;
inline constexpr int32_t kSolved = 3;

struct StateWord {
  int32_t value;

  bool failed() const { return value > kStoredBase; }
  int stored_code() const { return value - kStoredBase; }
  void store(int code) { value = kStoredBase + code; }
};

// Model type of a restart: the next iteration of the solved adjustment from its solved values.
inline constexpr int kRestart = -1;

// Parameter status: as input of a start, and as kept and reported per parameter.
inline constexpr int32_t kNotGiven = 0;   // estimated from the default start value
inline constexpr int32_t kEstimated = 1;  // estimated (from a given start value as input)
inline constexpr int32_t kFixed = 2;      // fixed at the given value

// Transformation modes of the forward transformations.
inline constexpr int kForward = 1;         // with translation
inline constexpr int kForwardNoShift = 2;  // without translation (coordinate differences)
inline bool forward_mode(int iart) { return iart == kForward || iart == kForwardNoShift; }

// Parameter settings of a start: parameter number, status and value of each.
struct Settings {
  std::span<const int32_t> kpi;
  std::span<const int32_t> kps;
  std::span<const double> wpk;
};

// What a solve reports besides the parameters: the code, the redundancy (written from the
// redundancy check on), the parameter at which the normal matrix was singular (written only
// then), and v'Pv with the standard deviation of unit weight (written with the parameters).
struct SolveOutcome {
  int code = 0;
  bool wrote_fg = false;
  int32_t fg = 0;
  bool wrote_ising = false;
  int32_t ising = 0;
  double vtpv = 0, s0 = 0;
};

}  // namespace palvek::transform
