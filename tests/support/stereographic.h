#pragma once
// Test support for the oblique stereographic family: definitions and conversions called as a
// host calls them, and a way back to "never defined" (the registry is shared by all tests).
#include <cstdint>

#include "palvek.h"
#include "projections/stereographic/stereographic_system.h"
#include "support/conformal_calls.h"

namespace palvek_test::stereographic {

inline void clear_system(int nr) {
  namespace nls = palvek::stereographic;
  palvek::registry::detail::ELL[nls::stereographic_record(nr)] = {};
  nls::detail::NLS[nr - 1] = {};
}

// The caller's parameters of DEFSYSNLS, arguments 3 to 14.
struct UserOrigin {
  int32_t iell = 1;
  double a = 0, b = 0;
  double phi0 = 52, lam0 = 5, fe = 155000, fn = 463000, k0 = 0.9999;
  double emin = 0, emax = 0, nmin = 0, nmax = 0;
};

inline int32_t define_user(int32_t nr, const UserOrigin& u, int32_t iproj = -1) {
  int32_t ierr = -1;
  DEFSYSNLS(&nr, &iproj, &u.iell, &u.a, &u.b, &u.phi0, &u.lam0, &u.fe, &u.fn, &u.k0, &u.emin, &u.emax, &u.nmin,
            &u.nmax, &ierr);
  return ierr;
}

// The built-in grid, with every argument that it does not read passed as a null pointer.
inline int32_t define_builtin(int32_t nr, int32_t iproj = 1) {
  int32_t ierr = -1;
  DEFSYSNLS(&nr, &iproj, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, &ierr);
  return ierr;
}

using Result = PairResult;
using palvek_test::kUntouched;

inline Result to_grid(int32_t nr, double phi, double lam) { return call_pair(GEGNLS, nr, phi, lam); }
inline Result to_geographic(int32_t nr, double e, double n) { return call_pair(NLSGEG, nr, e, n); }

inline FamilySnapshot snapshot() { return FamilySnapshot(palvek::registry::kStereographicRecords, palvek::stereographic::detail::NLS); }

}  // namespace palvek_test::stereographic
