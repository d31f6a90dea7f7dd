#pragma once
// The solve sequence shared by the kernel's two solvers (L2LOES and L2LOEP): state checks,
// counts, the inversion of the bordered normal matrix and the product that gives the unknowns
// and v'Pv.
#include <span>

#include "adjust/kernel.h"

namespace palvek::adjust {

// invert(order) inverts xmn, the bordered matrix of order NUSED + NRES, in place; it is called
// only with fewer restrictions than unknowns.
template <class Invert>
Solution solve_accumulated(std::span<double> xmn, std::span<const double> aua, std::span<double> aul, Invert invert) {
  KernelState& s = detail::L2STAT;
  Solution r;
  if (s.KSTAT < 0) {
    r.ierr = -s.KSTAT;
    return r;
  }
  auto fail = [&](int code) {
    s.KSTAT = -code;
    r.ierr = code;
    return r;
  };
  r.counts_written = true;
  r.nuout = s.NUSED;
  r.nrout = s.NRES;
  r.nbout = s.NBTOT;
  if (s.NBTOT < s.NUSED) return fail(kTooFewObservations);
  if (s.NUSED == 0) {
    if (s.KSTAT != kInitialised && s.KSTAT != kObserved) return fail(kSolveOutOfOrder);
    r.vtpv = s.PLL;
    s.KSTAT = kSolved;
    return r;
  }
  if (s.KSTAT != kObserved && s.KSTAT != kRestricted) return fail(kSolveOutOfOrder);
  if (s.NRES >= s.NUSED) return fail(kTooManyRestrictions);
  const Inversion inv = invert(s.NUSED + s.NRES);
  if (inv.iret != 0) {
    r.ising = inv.ising;
    return fail(kSingular);
  }
  r.vtpv = s.PLL - L2MXVS(s.NUSED, xmn, aua, aul);
  s.KSTAT = kSolved;
  return r;
}

}  // namespace palvek::adjust
