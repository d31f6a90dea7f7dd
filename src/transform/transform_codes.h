#pragma once
// Error codes of the 2D and 3D transformation families and the state word both keep.
//
// A family that requires a calling order (start, points, solve, analysis) keeps a state word:
// 0 nothing started, 1 started, 2 points added, 3 solved. A failure that ends the adjustment is
// stored in it as 50 + code, and from then on every state-checking routine of the family
// returns that code and does nothing else, until the family is started anew with a model type.
// The kernel's own codes are a different table: the same numbers mean different things there.
#include <cstdint>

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

}  // namespace palvek::transform
