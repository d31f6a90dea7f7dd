#pragma once
// The rest of the least-squares kernel: a second solver with diagonal pivot search, a
// covariance and weight matrix from standard deviations and correlations, partial
// redundancies against two cofactor matrices, a test statistic for a group of unknowns, a
// diagnostic listing and the kernel's version text. Nothing else in the library calls them;
// the state word and the error codes are those of adjust/kernel.h.
#include <cstdint>
#include <span>

#include "adjust/kernel.h"
#include "text/text.h"

namespace palvek::adjust {

// Solves the accumulated adjustment like L2LOES, but inverts the bordered matrix as it stands
// with L2INVP (no reordering for restrictions). auh and kuw are work arrays of
// NUSED + NRES elements. On kSingular, ising is the elimination step that failed.
Solution L2LOEP(std::span<double> xmn, std::span<const double> aua, std::span<double> aul, std::span<double> auh,
                std::span<int32_t> kuw);

// Inverts the packed symmetric matrix of order n in place, taking at each step the largest
// remaining diagonal element as pivot (ties to the lower index) and refusing when no pivot is
// left or the running product of the pivots falls below 1e-19. kuw marks the pivots taken
// (all 1 on success); auh is work. The product is tested, not single pivots: a regular matrix
// whose pivots are all small can be refused.
Inversion L2INVP(int32_t n, std::span<double> xmn, std::span<double> auh, std::span<int32_t> kuw);

// Covariance matrix qlv (packed, order n >= 1) of observations with standard deviations sim
// and correlation coefficients rrm (strictly triangular), and its inverse, the weight matrix,
// in plv. When the covariance matrix cannot be inverted, plv is all zeros.
void L2QMAT(int32_t n, std::span<const double> sim, std::span<const double> rrm, std::span<double> qlv,
            std::span<double> plv);

// Partial redundancies for two cofactor matrices against one weight matrix: qlv becomes
// QLV - QLN, rii the diagonal of (QLV - QLN) PLV and rik that of QLK PLV.
void L2TRKK(int32_t n, std::span<const double> plv, std::span<double> qlv, std::span<const double> qln,
            std::span<const double> qlk, std::span<double> rii, std::span<double> rik);

// Test statistic of the unknowns kpi after the solution: the quadratic form of their values
// (pat, indexed by unknown) with the cofactor matrix in xmn, divided by sig^2 times their
// number. tst is 0 on every failure; a zero divisor gives kZeroDivisor.
struct Statistic {
  int ierr = 0;
  double tst = 0;
};
Statistic L2LIKE(std::span<const int32_t> kpi, std::span<const double> pat, std::span<const double> xmn, double sig);

// Name of the diagnostic listing, in the current directory.
inline constexpr const char* kListingFile = "Ausgl.lis";

// Appends a listing to kListingFile (created when missing): the text as one line, the columns
// 1..n of the packed matrix ham as one line each (elements (1, i)..(i, i)), an empty line and
// aua(1..n). Numbers with 17 significant digits, independent of the locale. A file that
// cannot be opened or written is silently skipped.
void L2WRIA(std::span<const double> ham, std::span<const double> aua, int32_t n, Text txt);

// The kernel's version text "13.08.2013 12:00" into the first 16 characters of vdat.
void L2VERS(MutableText vdat);

// Does nothing.
void L2FELM();

}  // namespace palvek::adjust
