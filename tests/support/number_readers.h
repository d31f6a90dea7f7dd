#pragma once
// Test support: the number readers as the reader's tests and its fuzz target pick them, one
// reader, target type and count of implied decimals at a time, and the first byte of a fuzz
// input that names such a choice. Free of GoogleTest, so that the fuzz target can use it.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/number_reader.h"

namespace palvek_test {

enum class NumberReader { kWord, kField, kRealWord };

// A reader, its target type and its implied decimals (always 0 for the plain real word reader,
// which reads doubles without them).
struct NumberTarget {
  NumberReader reader;
  bool single;  // float, else double
  int decimals;
};

// The longest word the readers take; a longer one is refused.
constexpr std::size_t kLongestNumberWord = palvek::core::kLongestNumberWord;

// Reads s[0..n) with the reader of t into value (left as it was when the reader refuses).
template <typename T>
bool read_number(const NumberTarget& t, const char* s, std::ptrdiff_t n, T& value) {
  namespace core = palvek::core;
  if constexpr (std::is_same_v<T, double>) {
    if (t.reader == NumberReader::kRealWord) return core::read_real_word(s, n, value);
  }
  return t.reader == NumberReader::kField ? core::read_number_field(s, n, t.decimals, value)
                                          : core::read_number_word(s, n, t.decimals, value);
}

// The fuzz target's first byte b: reader b mod 5 (word and field for doubles, word and field for
// floats, the plain real word reader), b div 5 mod 8 implied decimals.
inline NumberTarget target_of_byte(uint8_t b) {
  const int k = b % 5;
  if (k == 4) return {NumberReader::kRealWord, false, 0};
  return {k % 2 == 1 ? NumberReader::kField : NumberReader::kWord, k >= 2, b / 5 % 8};
}

inline uint8_t byte_of_target(const NumberTarget& t) {
  const int k = t.reader == NumberReader::kRealWord ? 4 : 2 * t.single + (t.reader == NumberReader::kField);
  return static_cast<uint8_t>(k + 5 * t.decimals);
}

}  // namespace palvek_test
