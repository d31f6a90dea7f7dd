#pragma once
// The model slot table: ten slots of thirty integer, real and address entries, shared by the
// regular grids and the undulation models.
//
// Entry k (1..30) of slot n (1..10) is element 30(n - 1) + k, counted from 1, of each of the
// three tables KMO (32-bit integers), QMO (64-bit reals) and IMO (pointer-width integers). The
// tables are zero when the library is loaded and never cleared. Entries 1..9 describe a grid
// (named below), entries 11..29 an undulation model (addressed by number by the geoid code).
//
// All code reads and writes the tables through kmo(), qmo() and imo(); the element arithmetic
// lives only in element().
#include <cstddef>
#include <cstdint>

#include <emmintrin.h>  // both builds compute in SSE2

#include "grids/grid_codes.h"

namespace palvek::grids {

inline constexpr int kSlots = 10;
inline constexpr int kSlotEntries = 30;
inline constexpr int kTableEntries = kSlots * kSlotEntries;

namespace detail {
extern int32_t KMO[kTableEntries];
extern double QMO[kTableEntries];
extern std::intptr_t IMO[kTableEntries];
}  // namespace detail

// Grid entries of KMO.
namespace kmo_entry {
inline constexpr int kNumberWord = 1;  // equals n while slot n holds a grid (ready or failed)
inline constexpr int kUnit = 2;        // unit of the file the grid was read from
inline constexpr int kNx = 3;          // node columns (along X)
inline constexpr int kNy = 4;          // node rows (along Y)
inline constexpr int kState = 5;       // grid_codes.h: 0 never defined, 2 ready, 50 + code failed
}  // namespace kmo_entry

// Grid entries of QMO (entry 5 is unused).
namespace qmo_entry {
inline constexpr int kXmin = 1;     // X of the first column
inline constexpr int kYmin = 2;     // Y of the first row
inline constexpr int kDx = 3;       // node spacing along X
inline constexpr int kDy = 4;       // node spacing along Y
inline constexpr int kXmax = 6;     // X of the last column
inline constexpr int kYmax = 7;     // Y of the last row
inline constexpr int kNoData1 = 8;  // no-data value of component 1 (or of the only component)
inline constexpr int kNoData2 = 9;  // no-data value of component 2
}  // namespace qmo_entry

// True for a slot number 1..10.
inline bool valid_slot(int n) { return n >= 1 && n <= kSlots; }

// Index from 0 into a table of entry k (1..30) of slot n (1..10); the caller checks both.
inline std::size_t element(int n, int k) {
  // In size_t, so that the entries of one slot share one base address.
  return static_cast<std::size_t>(n - 1) * kSlotEntries + static_cast<std::size_t>(k - 1);
}

// Entry k of slot n of each table; the caller checks n (valid_slot) and k (1..30).
inline int32_t& kmo(int n, int k) { return detail::KMO[element(n, k)]; }
inline double& qmo(int n, int k) { return detail::QMO[element(n, k)]; }
inline std::intptr_t& imo(int n, int k) { return detail::IMO[element(n, k)]; }

// The geometry entries of a grid slot, as stored.
struct GridGeometry {
  int32_t nx, ny;      // node columns and rows
  double xmin, ymin;   // first column's X, first row's Y
  double xmax, ymax;   // last column's X, last row's Y
  double dx, dy;       // node spacings
};

// A copy of the geometry of slot n (valid_slot(n)).
inline GridGeometry grid_geometry(int n) {
  return {kmo(n, kmo_entry::kNx),   kmo(n, kmo_entry::kNy),   qmo(n, qmo_entry::kXmin), qmo(n, qmo_entry::kYmin),
          qmo(n, qmo_entry::kXmax), qmo(n, qmo_entry::kYmax), qmo(n, qmo_entry::kDx),   qmo(n, qmo_entry::kDy)};
}
// Writes NX, NY, XMIN, YMIN, DX, DY, XMAX, YMAX of slot n (valid_slot(n)); nothing else.
void store_grid_geometry(int n, const GridGeometry& g);
// Slot n holds a ready grid: number word n, then state 2.
void mark_grid_ready(int n);
// The last read into slot n failed with code: number word n and state 50 + code.
void mark_grid_failed(int n, int code);

// v rounded once to a 32-bit real, to nearest (an infinity beyond the largest finite float).
inline float round_to_single(double v) {
  // The conversion instruction rounds to nearest and gives an infinity beyond the largest
  // finite float, as IEEE 754 says, without a branch: the grid queries round per point. (A
  // plain conversion would be undefined beyond the float range.)
  return _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), _mm_set_sd(v)));
}

// What a query needs of a slot that passed the slot check.
struct QuerySlot {
  GridGeometry g;
  float nodata1;  // the slot's no-data values rounded once to 32-bit reals; a node is
  float nodata2;  // missing when its value equals the rounded value exactly
};

// The slot check of every query and of the inverse: 1 when n is outside 1..10 or its number
// word differs from n, state - 50 when the last read failed, 6 when the grid is not ready,
// else 0 with the slot's geometry and rounded no-data values in *out. Inline: every grid query
// runs it per point.
inline int check_query_slot(int n, QuerySlot* out) {
  if (!valid_slot(n) || kmo(n, kmo_entry::kNumberWord) != n) return kBadSlot;
  const int state = kmo(n, kmo_entry::kState);
  if (state > kStateFailedBase) return state - kStateFailedBase;
  if (state != kStateReady) return kNotReady;
  out->g = grid_geometry(n);
  out->nodata1 = round_to_single(qmo(n, qmo_entry::kNoData1));
  out->nodata2 = round_to_single(qmo(n, qmo_entry::kNoData2));
  return 0;
}

}  // namespace palvek::grids
