#pragma once
// Test support: the registry is global state shared by all tests of the program, so tests
// that need a system "never defined" clear it first, as the library is at load.
#include "registry/ellipsoid.h"
#include "registry/tm_system.h"

namespace palvek_test {

inline void clear_tm_system(int nr) {
  namespace reg = palvek::registry;
  reg::detail::ELL[reg::kTmRecords + nr - 1] = {};
  reg::detail::ABB[nr - 1] = {};
  reg::detail::KABS[nr - 1] = 0;
}

}  // namespace palvek_test
