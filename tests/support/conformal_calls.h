#pragma once
// Test support shared by the Lambert and the stereographic families: their conversions all
// take NR and two reals and give two reals and IERR, and their state is a row per system plus
// the family's ten ellipsoid records.
#include <cstdint>
#include <vector>

#include "registry/ellipsoid.h"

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
