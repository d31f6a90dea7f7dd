#pragma once
// Texts as the host passes them: a pointer and a length, blank-padded, not NUL-terminated.
// Reads beyond the length give blanks and writes beyond it are dropped, so no routine ever
// touches a character the host did not hand over.
#include <cstddef>

namespace palvek {

struct Text {
  const char* data = nullptr;
  std::ptrdiff_t length = 0;

  // Character at index i (from 0); a blank outside the text.
  char at(std::ptrdiff_t i) const { return (i >= 0 && i < length) ? data[i] : ' '; }
};

struct MutableText {
  char* data = nullptr;
  std::ptrdiff_t length = 0;

  void put(std::ptrdiff_t i, char c) const {
    if (i >= 0 && i < length) data[i] = c;
  }
  void fill(char c) const {
    for (std::ptrdiff_t i = 0; i < length; ++i) data[i] = c;
  }
  operator Text() const { return Text{data, length}; }
};

}  // namespace palvek
