#pragma once
// Test support for the Cassini-Soldner family: clearing a system to its state at load, and
// defining systems through the exported routine.
#include <cstdint>

#include "palvek.h"
#include "projections/cassini/cassini_system.h"
#include "registry/ellipsoid.h"

namespace palvek_test {

inline void clear_cassini_system(int nr) {
  palvek::registry::detail::ELL[palvek::cassini::cassini_record(nr)] = {};
  palvek::cassini::detail::PRK[nr - 1] = {};
}

struct CassiniUser {
  int32_t iell = 1;
  double a = 0, b = 0, phi0 = 52, lam0 = 13, fe = 0, fn = 0;
  double ymin = 0, ymax = 0, xmin = 0, xmax = 0;
};

inline int32_t defsysprk(int32_t nr, int32_t iprk, const CassiniUser& u = CassiniUser{}) {
  int32_t ierr = -1;
  DEFSYSPRK(&nr, &iprk, &u.iell, &u.a, &u.b, &u.phi0, &u.lam0, &u.fe, &u.fn, &u.ymin, &u.ymax, &u.xmin, &u.xmax,
            &ierr);
  return ierr;
}

}  // namespace palvek_test
