#pragma once
// Test support for the Lambert conformal conic family: definitions and conversions called as
// a host calls them, and a way back to "never defined" (the registry is shared by all tests).
#include <cstdint>

#include "palvek.h"
#include "projections/lambert/lambert_system.h"
#include "support/conformal_calls.h"

namespace palvek_test::lambert {

inline void clear_system(int nr) {
  namespace lac = palvek::lambert;
  palvek::registry::detail::ELL[lac::lambert_record(nr)] = {};
  lac::detail::ALC[nr - 1] = {};
}

// The caller's parameters of DEFSYSLAC, arguments 3 to 16.
struct UserCone {
  int32_t iell = 4;
  double a = 0, b = 0;
  int32_t parallels = 2;
  double par[2] = {30, 40};
  double lam0 = 10, phi0 = 35, fe = 500000, fn = 1000000, k0 = 1;
  double emin = 0, emax = 0, nmin = 0, nmax = 0;
};

inline int32_t define_user(int32_t nr, const UserCone& u, int32_t iproj = -1) {
  int32_t ierr = -1;
  DEFSYSLAC(&nr, &iproj, &u.iell, &u.a, &u.b, &u.parallels, u.par, &u.lam0, &u.phi0, &u.fe, &u.fn, &u.k0, &u.emin,
            &u.emax, &u.nmin, &u.nmax, &ierr);
  return ierr;
}

// A built-in grid, with every argument that it does not read passed as a null pointer.
inline int32_t define_builtin(int32_t nr, int32_t iproj) {
  int32_t ierr = -1;
  DEFSYSLAC(&nr, &iproj, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr, &ierr);
  return ierr;
}

using Result = PairResult;
using palvek_test::kUntouched;

inline Result to_grid(int32_t nr, double phi, double lam) { return call_pair(GEGLAC, nr, phi, lam); }
inline Result to_geographic(int32_t nr, double e, double n) { return call_pair(LACGEG, nr, e, n); }
inline Result convergence_and_scale(int32_t nr, double e, double n) { return call_pair(LACMEM, nr, e, n); }

inline FamilySnapshot snapshot() { return FamilySnapshot(palvek::registry::kLambertRecords, palvek::lambert::detail::ALC); }

}  // namespace palvek_test::lambert
