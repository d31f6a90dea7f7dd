#pragma once
// Least-squares kernel: normal equations of an adjustment by observation equations,
// optionally bordered by homogeneous linear restrictions, and their solution.
//
// Observation i reads v_i = sum_k FKI(k) x(KKF(k)) + L_i with weight P_i; the kernel
// accumulates N = A'PA (packed, adjust/packed.h) in the caller's array XMN, the right-hand side
// AUA = -A'PL (note the sign) and L'PL, and minimises v'Pv: x = N^-1 AUA and
// v'Pv = L'PL - AUA'x. A restriction sum_i FKI(i) x(KKF(i)) = 0 borders N with one row and
// column; the bordered matrix is inverted in place after the restriction rows have been moved
// between the unknowns so that their pivots are not zero.
//
// The kernel holds one adjustment at a time in the record L2STAT; the arrays belong to the
// calling family and are passed on every call. Every L2INIT discards the previous adjustment
// and changes kernel_stamp(), so that a family that records the stamp when it starts can
// tell that another user of the kernel has run since.
//
// Unknown indices are counted from 1, as the observation rows name them; spans are indexed
// from 0 (unknown k at [k - 1]).
#include <cstdint>
#include <span>

namespace palvek::adjust {

// Error codes of the kernel. This table is the kernel's own: the transformation families
// map a kernel failure onto their codes, which use the same numbers for other things.
inline constexpr int kObservationOutOfOrder = 1;   // observation in state 0, 3 or 4 (stored)
inline constexpr int kRestrictionOutOfOrder = 2;   // restriction in state 0, 1 or 4 (stored)
inline constexpr int kSolveOutOfOrder = 3;         // solve before L2INIT or after a solve (stored)
inline constexpr int kPrecisionNotSolved = 5;      // L2MIFE before the solution
inline constexpr int kCofactorNotSolved = 7;       // L2GEWK, L2GEWA, L2LIKE before the solution
inline constexpr int kNegativeUnknowns = 10;       // L2INIT with NUNK < 0 (stored)
inline constexpr int kNegativeStorage = 11;        // L2INIT with LXMN < 0 (stored)
inline constexpr int kUnknownsReduced = 12;        // warning of L2INIT: storage fits fewer unknowns
inline constexpr int kIndexOutside = 13;           // unknown index or block outside its range
inline constexpr int kNoRoomForRestriction = 14;   // bordered matrix would not fit (stored)
inline constexpr int kTooFewObservations = 15;     // NBTOT < NUSED (stored)
inline constexpr int kTooManyRestrictions = 16;    // NRES >= NUSED (stored)
inline constexpr int kSingular = 17;               // singular (bordered) normal matrix (stored)
inline constexpr int kZeroDivisor = 18;            // L2LIKE with SIG^2 NU = 0, or a quotient not finite

// Values of the state word KSTAT; a stored failure c is kept as -c.
inline constexpr int32_t kNotStarted = 0;
inline constexpr int32_t kInitialised = 1;
inline constexpr int32_t kObserved = 2;
inline constexpr int32_t kRestricted = 3;
inline constexpr int32_t kSolved = 4;

// The one adjustment of the library.
struct KernelState {
  double PLL;      // running L'PL
  int32_t NFIT;    // largest order whose packed matrix fits the caller's LXMN elements
  int32_t NUMAX;   // largest admissible unknown index: min(NUNK, NFIT)
  int32_t NUSED;   // highest unknown index of an accepted observation
  int32_t NRES;    // restrictions added
  int32_t NBTOT;   // observations accumulated (a group counts its members)
  int32_t KRMIN;   // smallest unknown index of any restriction, -99 while there is none
  int32_t KSTAT;   // state word
  uint32_t stamp;  // changes at every L2INIT
};

namespace detail {
extern KernelState L2STAT;  // zero at load
}

inline const KernelState& kernel_state() { return detail::L2STAT; }

// Changes at every L2INIT (also a refused one): a family that records it after its own
// L2INIT knows its adjustment is still the kernel's while the stamp is unchanged.
inline uint32_t kernel_stamp() { return detail::L2STAT.stamp; }

// Starts an adjustment of nunk unknowns on xmn (lxmn elements, all cleared) and aua (elements
// 1..NUMAX cleared). Returns 0, kUnknownsReduced (started with NUMAX = NFIT < nunk), or
// kNegativeUnknowns / kNegativeStorage (nothing but the state word changes).
int L2INIT(int32_t lxmn, int32_t nunk, std::span<double> xmn, std::span<double> aua);

// Adds one uncorrelated observation: unknowns kkf (distinct, kkf.size() = NU), coefficients
// fki, weight p, absolute term l. An empty row only counts and adds p l^2.
int L2NORA(std::span<const int32_t> kkf, std::span<const double> fki, double p, double l,
           std::span<double> xmn, std::span<double> aua);

// Adds a group of nb correlated observations on the unknowns kkf: fki is nb x NU stored column
// by column with leading dimension md (>= nb), plv the packed weight matrix of order nb, aiv
// the nb absolute terms.
int L2NORK(int32_t md, int32_t nb, std::span<const int32_t> kkf, std::span<const double> fki,
           std::span<const double> plv, std::span<const double> aiv, std::span<double> xmn,
           std::span<double> aua);

// The sums of L2NORK alone, without the kernel's state: adds the group to xmn and aua and its
// weighted squared absolute terms to pll, term by term as L2NORK adds them to L'PL. For a
// family that forms a second set of normal equations beside the kernel's (the same
// observations in other unknowns); the indices are the caller's to check.
void add_group(int32_t md, int32_t nb, std::span<const int32_t> kkf, std::span<const double> fki,
               std::span<const double> plv, std::span<const double> aiv, std::span<double> xmn,
               std::span<double> aua, double& pll);

// Adds the restriction sum_i fki(i) x(kkf(i)) = 0 as a bordering row of xmn.
int L2REST(std::span<const int32_t> kkf, std::span<const double> fki, std::span<double> xmn);

// Outcome of a solve. The counts are written whenever the kernel had not failed before the
// call (counts_written), vtpv only on success, ising only on kSingular.
struct Solution {
  int ierr = 0;
  bool counts_written = false;
  int32_t nuout = 0;  // NUSED
  int32_t nrout = 0;  // NRES
  int32_t nbout = 0;  // NBTOT
  double vtpv = 0;    // v'Pv
  int32_t ising = 0;  // failing pivot step
};

// Solves the accumulated adjustment: on success xmn holds the inverse of the (bordered)
// normal matrix in the order of accumulation and aul (NUSED elements) the unknowns; aul is
// written only on success with NUSED > 0.
Solution L2LOES(std::span<double> xmn, std::span<const double> aua, std::span<double> aul);

// Result of an in-place inversion: iret 0, or 1 with the failing step in ising.
struct Inversion {
  int iret = 0;
  int32_t ising = 0;
};

// 0 when the kernel holds a solved adjustment; otherwise its stored failure, or not_solved.
int solved_check(int not_solved);

// True when every index lies in 1..NUSED.
bool within_solution(std::span<const int32_t> kkf);

// aul(i) = sum_k XMN(i, k) aua(k) over the leading n x n block of a packed matrix of any
// order; returns SKP = sum_i aul(i) aua(i) (0 for n <= 0).
double L2MXVS(int32_t n, std::span<const double> xmn, std::span<const double> aua, std::span<double> aul);

// Pivots whose magnitude is at or below this fraction of their diagonal element in the
// matrix as it was passed count as zero (an exact zero always does). Where that element is 0,
// as in the rows of restrictions, the pivot is compared with kRelativePivotLimit itself.
inline constexpr double kRelativePivotLimit = 1.0e-14;
// Orders up to which the diagonal as passed is kept for that test; pivots of later steps of a
// larger matrix are compared with kRelativePivotLimit itself. The library inverts at most
// order 10 plus restriction rows.
inline constexpr int kPivotReferenceOrders = 128;

// Inverts the packed symmetric matrix of order n in place by Gauss-Jordan elimination in
// natural order, without pivot search. On failure the array keeps the steps before the
// failing one.
Inversion L2INVS(int32_t n, std::span<double> xmn);

// Reordering for restrictions: mode 1 moves the restriction rows in front of the last NRES
// unknowns (exchanging unknowns NUSED - NRES and NUSED first when no restriction names an
// unknown before NUSED - NRES + 1); any other mode undoes it. Returns 1 when NRES >= NUSED
// (nothing moved), else 0.
int L2TAUR(int mode, std::span<double> xmn);

// Exchanges unknowns ia and ib (rows and columns) of the packed matrix of order n. Returns 1
// when either lies outside 1..n (nothing moved).
int L2TAU1(int32_t n, int32_t ia, int32_t ib, std::span<double> xmn);

// Moves the last nk unknowns of the packed matrix of order n in front of the nk before them.
// Returns 1 when nk >= n - nk (nothing moved); nk <= 0 moves nothing.
int L2TAU2(int32_t n, int32_t nk, std::span<double> xmn);

}  // namespace palvek::adjust
