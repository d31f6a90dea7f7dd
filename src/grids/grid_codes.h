#pragma once
// Error codes of the grid family and the states of a slot.
//
// Every grid routine reports one table of codes in IERR. A failed scan or read stores
// 50 + code as the slot state, and every later query of the slot reports the code again until
// the slot is defined anew. The cell and spline kernels have a flag of their own (kOutsideBlock),
// which the queries never pass on.
namespace palvek::grids {

inline constexpr int kBadSlot = 1;           // slot outside 1..10, or no grid in the slot; a read of another slot than the scan's
inline constexpr int kCannotOpen = 2;        // the grid file cannot be opened
inline constexpr int kNotAGrid = 3;          // the file's points do not define a grid
inline constexpr int kArrayTooSmall = 4;     // the host's node array has fewer than NX*NY elements
inline constexpr int kNothingWaiting = 5;    // a read without a waiting scan; BISPPAR: the slot was never defined
inline constexpr int kNotReady = 6;          // the slot's grid is not ready
inline constexpr int kBadRecord = 7;         // a data line or record cannot be read or converted
inline constexpr int kMissingNode = 8;       // a node needed at the point holds the no-data value
inline constexpr int kOutsideGrid = 9;       // the point lies outside the usable part of the grid
inline constexpr int kUnexpectedKey = 10;    // unexpected key or title in a file header
inline constexpr int kBadHeader = 11;        // a header item unreadable, invalid or contradicting another
inline constexpr int kNotAllowed = 12;       // content the format does not allow
inline constexpr int kEndsEarly = 13;        // the file ends too early
inline constexpr int kTrailingData = 14;     // data follow the expected end of the file
inline constexpr int kNoConvergence = 15;    // the inverse of a shift grid did not converge (BILIINV2 only)

// Flag of the cell and spline kernels: the point lies outside their block of nodes by more than
// kBlockTolerance; the value is computed all the same.
inline constexpr int kOutsideBlock = 1;
inline constexpr double kBlockTolerance = 1.0E-14;

// Slot states (KMO entry 5).
inline constexpr int kStateNeverDefined = 0;
inline constexpr int kStateReady = 2;
inline constexpr int kStateFailedBase = 50;  // 50 + code: the last read into the slot failed with code

}  // namespace palvek::grids
