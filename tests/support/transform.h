#pragma once
// Test support for the transformation families: another user of the least-squares kernel, and
// the values outputs hold before a call that must not write them.
#include <cstdint>
#include <vector>

#include "palvek.h"

namespace palvek_test {

// Values no transformation routine computes: an output that still holds one was not written.
inline constexpr double kUnwritten = -777.25;
inline constexpr int32_t kUnwrittenInt = -777;

// Another user of the single least-squares kernel: a trend fit (a plane through four samples),
// as a multiquadric set-up runs one between a transformation's start and its analysis.
inline void run_other_kernel_fit() {
  const int32_t n = 4;
  const double x[4] = {0, 1, 0, 1}, y[4] = {0, 0, 1, 1}, u[4] = {1, 2, 3, 4.5};
  double tc[3], sd[3], s0;
  int32_t ierr;
  TRSLOE(&n, x, y, u, tc, sd, &s0, &ierr);
}

// One parameter setting of a start: parameter number, status, value.
struct Setting {
  int32_t kpi, kps;
  double wpk;
};

// Calls a start routine (TR2INI, TR3INI) with the model type and the settings; returns IERR.
using StartRoutine = void (*)(const int32_t*, const int32_t*, const int32_t*, const int32_t*, const double*,
                              int32_t*);
inline int32_t start(StartRoutine routine, int32_t ityp, const std::vector<Setting>& settings) {
  std::vector<int32_t> kpi, kps;
  std::vector<double> wpk;
  for (const Setting& s : settings) {
    kpi.push_back(s.kpi);
    kps.push_back(s.kps);
    wpk.push_back(s.wpk);
  }
  const int32_t np = static_cast<int32_t>(settings.size());
  int32_t ierr = kUnwrittenInt;
  routine(&ityp, &np, kpi.data(), kps.data(), wpk.data(), &ierr);
  return ierr;
}

}  // namespace palvek_test
