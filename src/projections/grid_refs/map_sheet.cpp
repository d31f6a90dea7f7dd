#include "projections/grid_refs/map_sheet.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "text/tokens.h"

namespace palvek::grid_refs {

namespace {

constexpr double kSouth = 2760, kNorth = 3360;           // 46 and 56 deg
constexpr double kWest = 240, kMainWest = 340, kEast = 1240;  // 4 deg, 5 deg 40', 20 deg 40'
constexpr int kSheetHeight = 6, kSheetWidth = 10;          // minutes
constexpr int kNorthRowSouthEdge = 3354;                   // south edge of row 00
constexpr int kFirstWesternColumn = 90;

SheetNumber with_row_and_column(int row, int column) {
  SheetNumber s;
  s.text[0] = static_cast<char>('0' + row / 10);
  s.text[1] = static_cast<char>('0' + row % 10);
  s.text[2] = static_cast<char>('0' + column / 10);
  s.text[3] = static_cast<char>('0' + column % 10);
  return s;
}

}  // namespace

SheetNumber BL2TK25(double phi, double lam) {
  SheetNumber none;
  for (int i = 0; i < 4; ++i) none.text[i] = kNoSheet[i];
  if (!(phi >= kSouth && phi < kNorth)) return none;
  const int p = static_cast<int>(std::trunc(phi));  // 2760..3359
  if (lam >= kMainWest && lam < kEast) {
    const int l = static_cast<int>(std::trunc(lam));
    return with_row_and_column(559 - p / kSheetHeight, l / kSheetWidth - 34);
  }
  if (lam >= kWest && lam < kMainWest) {
    const int l = static_cast<int>(std::trunc(lam));
    // One row lower than the main strip; the northernmost western sheet would be row -1,
    // which has no number.
    const int row = 558 - p / kSheetHeight;
    if (row < 0) return none;
    return with_row_and_column(row, l / kSheetWidth + 66);
  }
  return none;
}

SheetCorner TK252BL(Text tk) {
  SheetCorner c;
  std::array<int32_t, 1> nza{}, nze{}, kzt{};
  const int words = text::ANASTR(tk, 4, nza, nze, kzt);
  if (words != 1 || kzt[0] != text::kTokenInteger) return c;

  // The word right-justified in four columns and read as an integer: an optional sign, then
  // digits. A word that the token kinds call an integer but that has a sign behind its digits
  // (12-) is no number either.
  int i = nza[0] - 1;
  const int end = nze[0];
  bool negative = false;
  if (tk.at(i) == '+' || tk.at(i) == '-') negative = tk.at(i++) == '-';
  if (i >= end) return c;
  int K = 0;
  for (; i < end; ++i) {
    const char ch = tk.at(i);
    if (ch < '0' || ch > '9') return c;
    K = K * 10 + (ch - '0');
  }
  if (negative) K = -K;

  const int row = K / 100;
  const int column = K % 100;
  if (row >= 0 && row < 100) c.phi = kNorthRowSouthEdge - kSheetHeight * row;
  if (column >= 0 && column < kFirstWesternColumn) {
    c.lam = kSheetWidth * column + kMainWest;
  } else if (column >= kFirstWesternColumn && column < 100) {
    c.lam = kSheetWidth * column - 660;
    // The western strip's rows are one lower than the main strip's.
    if (c.phi != kUndetermined) c.phi -= kSheetHeight;
  }
  return c;
}

}  // namespace palvek::grid_refs
