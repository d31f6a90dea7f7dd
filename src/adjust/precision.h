#pragma once
// Precision measures of a solved adjustment. After L2LOES (or L2LOEP) the caller's XMN holds
// Q = N^-1, the cofactor matrix of the unknowns; these routines read its leading NUSED x NUSED
// block. Standard deviations come without the standard deviation of unit weight, by which the
// callers multiply them. None of them changes the kernel's state; their own failures are
// returned, not stored.
#include <cstdint>
#include <span>

namespace palvek::adjust {

// Marker of a correlation coefficient that was not computed.
inline constexpr double kNoCorrelation = 1.0e+60;

// Cofactor standard deviations sqrt(Q(k, k)) of the block of unknowns k1..k1 + nk - 1 into sup
// (nk elements) and their correlation coefficients into rsp (strictly triangular,
// adjust/packed.h, nk(nk - 1)/2 elements). sup is cleared and rsp set to kNoCorrelation before
// any check, so a failing call returns them so. A negative cofactor gives 0; a pair whose
// product of deviations is not above 1e-60 keeps the marker.
// Returns 0, kPrecisionNotSolved, kIndexOutside or a stored failure.
int L2MIFE(int32_t k1, int32_t nk, std::span<const double> xmn, std::span<double> sup, std::span<double> rsp);

// Cofactor matrix F Q F' of nf linear functions into qln (packed, order nf; cleared first).
// Function i has coefficient fki(i, k) (nf x NU, column by column, leading dimension md) on
// unknown kkf(k), NU = kkf.size(); the outer sum runs over the first nus listed unknowns (at
// most NU). Returns 0, kCofactorNotSolved, kIndexOutside (qln stays 0) or a stored failure.
int L2GEWK(int32_t md, int32_t nf, int32_t nus, std::span<const int32_t> kkf, std::span<const double> fki,
           std::span<const double> xmn, std::span<double> qln);

// Partial redundancies rii(i) = ((QLV - QLN) PLV)(i, i) of nb observations with cofactor
// matrix qlv, cofactor matrix of their adjusted values qln and weight matrix plv (all packed).
// No state.
void L2TREK(int32_t nb, std::span<const double> plv, std::span<const double> qlv, std::span<const double> qln,
            std::span<double> rii);

// Cofactor f'Qf of one linear function with coefficients fki on the unknowns kkf (outer sum
// over the first nus of them). qff is 0 on every failure.
struct Cofactor {
  int ierr = 0;
  double qff = 0;
};
Cofactor L2GEWA(int32_t nus, std::span<const int32_t> kkf, std::span<const double> fki, std::span<const double> xmn);

}  // namespace palvek::adjust
