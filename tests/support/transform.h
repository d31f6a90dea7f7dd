#pragma once
// Test support for the transformation families: another user of the least-squares kernel, the
// values outputs hold before a call that must not write them, and the comparison of solves.
#include <gtest/gtest.h>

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

// A restart (type -1) of TR2INI or TR3INI with no settings at all: NP, KPI, KPS and WPK null.
inline int32_t restart_without_settings(StartRoutine routine) {
  const int32_t ityp = -1;
  int32_t ierr = kUnwrittenInt;
  routine(&ityp, nullptr, nullptr, nullptr, nullptr, &ierr);
  return ierr;
}

// An adjustment of the other family, run beside the one under test to show that the latter
// leaves the shared least-squares kernel alone: it starts without settings, takes four points
// of a translation (exact from the default start values) and solves.
struct Neighbour {
  int32_t (*start)();
  int32_t (*add)(int k);  // point k, 0..3
  int32_t (*solve)(int32_t* fg);
  int32_t fg;  // redundancy of the four points
};

inline Neighbour plane_neighbour() {
  return {[] {
            const int32_t ityp = 4, np = 0;
            int32_t ierr = kUnwrittenInt;
            TR2INI(&ityp, &np, nullptr, nullptr, nullptr, &ierr);
            return ierr;
          },
          [](int k) {
            const double src[4][2] = {{0, 0}, {100, 0}, {0, 100}, {60, 70}};
            const double x = src[k][0], y = src[k][1], X = x + 5, Y = y + 7, p = 1;
            int32_t ierr = kUnwrittenInt;
            TR2AVA(&x, &y, &X, &Y, &p, &p, &ierr);
            return ierr;
          },
          [](int32_t* fg) {
            int32_t kps[6], ierr = kUnwrittenInt, ising;
            double dpk[6], wpk[6], fpk[6], wpz[6], vtpv, s0;
            TR2LOE(kps, dpk, wpk, fpk, wpz, &vtpv, &s0, fg, &ierr, &ising);
            return ierr;
          },
          2 * 4 - 4};
}

inline Neighbour spatial_neighbour() {
  return {[] {
            const int32_t ityp = 1, np = 0;
            int32_t ierr = kUnwrittenInt;
            TR3INI(&ityp, &np, nullptr, nullptr, nullptr, &ierr);
            return ierr;
          },
          [](int k) {
            const double src[4][3] = {{0, 0, 0}, {100, 0, 5}, {0, 100, -5}, {60, 70, 40}};
            const double* s = src[k];
            const double tx = s[0] + 10, ty = s[1] + 20, tz = s[2] + 30, p = 1;
            int32_t ierr = kUnwrittenInt;
            TR3AVA(&s[0], &s[1], &s[2], &tx, &ty, &tz, &p, &p, &p, &ierr);
            return ierr;
          },
          [](int32_t* fg) {
            int32_t kps[7], ierr = kUnwrittenInt, ising;
            double dpk[7], wpk[7], fpk[7], vtpv, s0;
            TR3LOE(kps, dpk, wpk, fpk, &vtpv, &s0, fg, &ierr, &ising);
            return ierr;
          },
          3 * 4 - 7};
}

// A failure with code `code` is stored in the family of `routine`, whose record is `record`.
// Meanwhile the other family starts and takes two points; both forms of restart (settings
// given, and none at all) return the code and leave the record as it was (`same` compares two
// records); and the other family then takes its last two points and solves undisturbed.
template <class Record>
void expect_restarts_change_nothing(StartRoutine routine, int32_t code, const Record& record, const Neighbour& other,
                                    bool (*same)(const Record&, const Record&)) {
  ASSERT_EQ(other.start(), 0);
  ASSERT_EQ(other.add(0), 0);
  ASSERT_EQ(other.add(1), 0);
  const Record before = record;
  EXPECT_EQ(start(routine, -1, {{1, 2, 5.0}}), code);
  EXPECT_EQ(restart_without_settings(routine), code);
  EXPECT_TRUE(same(record, before));
  EXPECT_EQ(other.add(2), 0);
  EXPECT_EQ(other.add(3), 0);
  int32_t fg = kUnwrittenInt;
  EXPECT_EQ(other.solve(&fg), 0);
  EXPECT_EQ(fg, other.fg);
}

// The outputs of two solves (a test's record of what TR2LOE or TR3LOE wrote) are the same bits.
template <class Solve>
void expect_same_solve(const Solve& got, const Solve& want) {
  EXPECT_EQ(got.ierr, want.ierr);
  EXPECT_EQ(got.kps, want.kps);
  EXPECT_EQ(got.dpk, want.dpk);
  EXPECT_EQ(got.wpk, want.wpk);
  EXPECT_EQ(got.fpk, want.fpk);
  EXPECT_EQ(got.vtpv, want.vtpv);
  EXPECT_EQ(got.s0, want.s0);
  EXPECT_EQ(got.fg, want.fg);
}

}  // namespace palvek_test
