#pragma once
// The words of an undulation file line, as the record and block readers look at them: the
// first 100 columns split at blanks, with room for a fixed number of words (the count also
// counts the words beyond it).
#include <cstdint>

#include "core/file_units.h"
#include "text/tokens.h"

namespace palvek::geoid {

template <int Capacity>
struct LineWords {
  int count;
  int32_t nza[Capacity], nze[Capacity], kzt[Capacity];

  // Word i (from 1, up to Capacity); an absent word has first column 101 and length 0.
  int first(int i) const { return nza[i - 1]; }
  int length(int i) const { return nze[i - 1] - nza[i - 1] + 1; }
  int kind(int i) const { return kzt[i - 1]; }
  bool exists(int i) const { return i <= count; }
};

template <int Capacity>
LineWords<Capacity> split_words(const char (&zeil)[core::kLineColumns]) {
  LineWords<Capacity> w{};
  w.count = text::ANASTR(Text{zeil, core::kLineColumns}, core::kLineColumns, w.nza, w.nze, w.kzt);
  return w;
}

}  // namespace palvek::geoid
