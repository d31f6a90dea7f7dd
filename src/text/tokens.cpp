#include "text/tokens.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace palvek::text {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

}  // namespace

// One pass from the left: [sign] digits [. digits] [exponent letter] [sign] digits, with
// blanks around it. Digits before the point make an integer, digits after it or in the
// exponent make a real; an exponent letter alone sets the kind back to "not a number", so
// that "1E" fails but "E5" (exponent digits alone) reads as a real.
int ITSZAL(Text s, int n) {
  // Characters beyond the text read as blanks, and trailing blanks change nothing: the scan
  // can stop at the text's end.
  const std::ptrdiff_t end = std::min<std::ptrdiff_t>(n, s.length);
  std::ptrdiff_t i = 0;
  auto skip_blanks = [&] {
    while (i < end && s.at(i) == ' ') ++i;
  };
  skip_blanks();
  if (i >= end) return kInteger;

  int kind = kNotANumber;
  if (is_sign(s.at(i))) ++i;
  while (i < end && is_digit(s.at(i))) {
    kind = kInteger;
    ++i;
  }
  if (i < end && s.at(i) == '.') {
    ++i;
    if (kind == kInteger) kind = kReal;
  }
  while (i < end && is_digit(s.at(i))) {
    kind = kReal;
    ++i;
  }
  if (i < end && is_exponent_letter(s.at(i))) {
    ++i;
    kind = kNotANumber;
  }
  if (i < end && is_sign(s.at(i))) ++i;
  while (i < end && is_digit(s.at(i))) {
    kind = kReal;
    ++i;
  }
  skip_blanks();
  return i < end ? kNotANumber : kind;
}

int ANASTR(Text line, int lz, std::span<int32_t> nza, std::span<int32_t> nze, std::span<int32_t> kzt) {
  const std::size_t capacity = std::min({nza.size(), nze.size(), kzt.size()});
  // An entry no word fills describes the empty text from column lz + 1 to lz.
  const int32_t after_line = lz < INT32_MAX ? lz + 1 : lz;
  for (std::size_t k = 0; k < capacity; ++k) {
    nza[k] = after_line;
    nze[k] = lz;
    kzt[k] = 0;
  }
  // Beyond the text everything reads blank, so no word starts or runs past its end.
  const std::ptrdiff_t last = std::min<std::ptrdiff_t>(lz, line.length);
  int count = 0;
  std::ptrdiff_t col = 1;  // columns from 1, character col at index col - 1
  while (col <= last) {
    while (col <= last && line.at(col - 1) == ' ') ++col;
    if (col > last) break;
    const std::ptrdiff_t first = col;
    while (col <= last && line.at(col - 1) != ' ') ++col;
    const std::ptrdiff_t word_end = col - 1;
    ++count;
    if (static_cast<std::size_t>(count) <= capacity) {
      const std::size_t k = static_cast<std::size_t>(count - 1);
      nza[k] = static_cast<int32_t>(first);
      nze[k] = static_cast<int32_t>(word_end);
      // A word holds no blank, so it lies inside the text (beyond it everything reads blank).
      const Text word{line.data + (first - 1), word_end - first + 1};
      kzt[k] = ITSZAL(word, static_cast<int>(word.length)) + 1;
    }
  }
  return count;
}

void UPPCAS(const char* in, char* out, int n) {
  for (int i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    out[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
}

}  // namespace palvek::text
