#pragma once
// Test support shared by the Lambert and the stereographic families: their conversions all
// take NR and two reals and give two reals and IERR, and their state is a row per system plus
// the family's ten ellipsoid records.
#include <cmath>
#include <cstdint>
#include <vector>

#include "registry/ellipsoid.h"
#include "support/degrees.h"

namespace palvek_test {

// Outputs start as this sentinel so that a test sees which ones a call wrote.
inline constexpr double kUntouched = -123456.789;

struct PairResult {
  int32_t ierr;
  double x, y;  // the two outputs
};

using PairRoutine = void (*)(const int32_t*, const double*, const double*, double*, double*, int32_t*);

inline PairResult call_pair(PairRoutine routine, int32_t nr, double a, double b) {
  PairResult r{-1, kUntouched, kUntouched};
  routine(&nr, &a, &b, &r.x, &r.y, &r.ierr);
  return r;
}

// The meridian convergence (degrees) at (PHI, LAM) as the grid shows it: the meridian traced by
// the forward conversion TO_GRID a little south and north of the point, and the angle from its
// northward direction to grid north, positive clockwise.
inline double grid_convergence(PairRoutine to_grid, int32_t nr, double phi, double lam) {
  const double h = 1e-4;
  const PairResult s = call_pair(to_grid, nr, phi - h, lam), n = call_pair(to_grid, nr, phi + h, lam);
  return s.ierr == 0 && n.ierr == 0 ? -std::atan2(n.x - s.x, n.y - s.y) * kRho : std::nan("");
}

// The point scale along the parallel at (PHI, LAM) by a finite difference: the grid chord
// between LAM - h and LAM + h over the length of the parallel's arc on the ellipsoid of axes
// A, B.
inline double scale_along_parallel(PairRoutine to_grid, int32_t nr, double phi, double lam, double a, double b) {
  const double h = 1e-5;
  const PairResult w = call_pair(to_grid, nr, phi, lam - h), e = call_pair(to_grid, nr, phi, lam + h);
  const double e2 = 1 - b * b / (a * a), s = std::sin(phi / kRho);
  const double nu = a / std::sqrt(1 - e2 * s * s);
  return std::hypot(e.x - w.x, e.y - w.y) / (nu * std::cos(phi / kRho) * 2 * h / kRho);
}

// A window axis is tested only when it is more than 1000 m wide.
struct WindowWidth {
  const char* name;
  double width;
  int32_t ierr;  // of a point outside it
};
inline constexpr WindowWidth kWindowWidths[] = {{"exactly 1000 m", 1000, 0}, {"1000.5 m", 1000.5, 8}};

// A copy of a family's state, to show that a refused call changed nothing.
struct FamilySnapshot {
  std::vector<unsigned char> bytes;
  template <class Row>
  FamilySnapshot(int first_record, const Row (&rows)[palvek::registry::kSystems]) {
    for (int i = 0; i < palvek::registry::kSystems; ++i) {
      add(&palvek::registry::ellipsoid(first_record + i), sizeof(palvek::registry::Ellipsoid));
      add(&rows[i], sizeof(Row));
    }
  }
  bool operator==(const FamilySnapshot&) const = default;

 private:
  void add(const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    bytes.insert(bytes.end(), c, c + n);
  }
};

}  // namespace palvek_test
