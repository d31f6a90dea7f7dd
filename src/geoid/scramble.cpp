/*
 * Scrambles the lines of coded support-point blocks of an undulation file by adding, column by
 * column, the code of a fixed 255-character pattern, and takes it back by subtracting it. The
 * pattern is joined at compile time from four literals and checked to lie in 33..126.
 * scramble_file_line carries a ScrambleState from line to line, so lines must be passed in file
 * order; it changes a line only when every code can be raised and the scrambled key is not a
 * control key.
 */
#include "geoid/scramble.h"

#include <cstdint>

#include "core/file_units.h"
#include "core/number_reader.h"
#include "text/tokens.h"

namespace palvek::geoid {

namespace {

// The pattern, stored as four texts of 100, 50, 50 and 55 characters and used joined.
constexpr char kPattern1[] =
    ";(!-Pd=c7Y,cD1JM%y?=6Y]KSph8MsAq-32pM86Ei]\\Ef.F.r^^5GRcgRf9YR`tP;KzT4;iwm<L2byVT],,FZ6%OV7+WgSkRAX1n";
constexpr char kPattern2[] = "jUokrntj!*wD02?=&ySc3E[_E{VIlH5lanS/kJD@>6A`[\"LaWW";
constexpr char kPattern3[] = ";e?'kQG.Q/|prdVt|0t&[qY/W+IYNeMa,\\IhuYbl%-^__\\Ynsh";
constexpr char kPattern4[] = "]OK,KY-7P:!WlP<a(zH12W?p\"/c88.j]-@BsjzY<p,4-|NEAxN*GJY;";
static_assert(sizeof kPattern1 - 1 == 100 && sizeof kPattern2 - 1 == 50 && sizeof kPattern3 - 1 == 50 &&
              sizeof kPattern4 - 1 == 55);

struct Pattern {
  char c[kPatternLength];
};

constexpr Pattern join() {
  Pattern p{};
  int k = 0;
  for (const char* part : {kPattern1, kPattern2, kPattern3, kPattern4})
    for (int i = 0; part[i] != '\0'; ++i) p.c[k++] = part[i];
  return p;
}

constexpr Pattern kZmus = join();

constexpr bool pattern_in_range() {
  for (char c : kZmus.c)
    if (c < 33 || c > 126) return false;
  return true;
}
// The check also proves all 255 columns were filled, since an unfilled zero column would fail it.
static_assert(pattern_in_range(), "pattern codes must be 33..126");

// The highest code that scrambles; every code up to it plus any pattern code stays below 256.
constexpr int kHighestPlain = 125;

constexpr int kCodeNumberWidth = 20;
constexpr int32_t kLowestCode = 1;
constexpr int32_t kHighestCode = 9;

}  // namespace

std::string_view ZMUS() { return {kZmus.c, kPatternLength}; }

int32_t KRYPTO(MutableText line, int32_t lz, int32_t mode) {
  // Only columns up to the last non-blank one within lz change; trailing blanks stay blank. A
  // scrambled column is at least 33, never a blank, so the scrambled line ends in the same column
  // and mode -1 works on exactly the columns mode 1 changed.
  std::ptrdiff_t last = lz;
  while (last > 0 && Text(line).at(last - 1) == ' ') --last;
  if (last == 0) return 0;
  if (last > kPatternLength) return 1;
  int32_t ierr = 0;
  for (std::ptrdiff_t i = 0; i < last; ++i) {
    // Columns beyond the text read as blanks and cannot be written: they are left alone.
    if (i >= line.length) continue;
    const int c = static_cast<unsigned char>(line.data[i]);
    const int p = static_cast<unsigned char>(kZmus.c[i]);
    if (mode > 0) {
      // Example: code 65 with pattern code 40 becomes 105, and subtracting 40 gives 65 back. With
      // c at most 125 and p at most 126 the sum stays below 256, so the modulo never wraps. A
      // failing column sets 1, but the other columns are still changed.
      if (c <= kHighestPlain) {
        line.put(i, static_cast<char>((c + p) % 256));
      } else {
        ierr = 1;
      }
    } else if (mode < 0) {
      if (c - p >= 0) {
        line.put(i, static_cast<char>(c - p));
      } else {
        ierr = 1;
      }
    }
  }
  return ierr;
}

LineKey line_key(Text line) {
  int32_t nza[1], nze[1], kzt[1];
  LineKey key{{' ', ' ', ' ', ' '}};
  // No word gives four blanks; otherwise the four columns from the first word's start, so a
  // shorter word takes what follows it: "ende x" gives "ENDE", "KO 5" gives "KO 5".
  if (text::ANASTR(line, core::kLineColumns, nza, nze, kzt) == 0) return key;
  for (int k = 0; k < 4; ++k) {
    const int col = nza[0] + k;  // counted from 1
    key.c[k] = col <= core::kLineColumns ? line.at(col - 1) : ' ';
  }
  text::UPPCAS(key.c, key.c, 4);
  return key;
}

bool valid_code_record(Text line) {
  int32_t nza[2], nze[2], kzt[2];
  if (text::ANASTR(line, core::kLineColumns, nza, nze, kzt) < 2) return false;
  const int length = nze[1] - nza[1] + 1;
  if (kzt[1] != text::kTokenInteger || length > kCodeNumberWidth) return false;
  int32_t value = 0;
  if (!core::read_integer_field(line.data + (nza[1] - 1), length, value)) return false;
  return value >= kLowestCode && value <= kHighestCode;
}

ScrambleOutcome scramble_file_line(ScrambleState& state, MutableText line) {
  const LineKey key = line_key(line);
  switch (state.where) {
    case ScrambleState::kOutside:
      if (key == "UNDU") state.where = ScrambleState::kPlainBlock;
      return ScrambleOutcome::kCopied;
    case ScrambleState::kPlainBlock:
    case ScrambleState::kCodedBlock:
      break;
  }
  if (key == "ENDE") {
    state.where = ScrambleState::kOutside;
    return ScrambleOutcome::kCopied;
  }
  if (key == "KOMM") return ScrambleOutcome::kCopied;
  if (key == "CODE") {
    if (valid_code_record(line)) state.where = ScrambleState::kCodedBlock;
    return ScrambleOutcome::kCopied;
  }
  if (state.where != ScrambleState::kCodedBlock || key == "    ") return ScrambleOutcome::kCopied;

  // The reader sees the first 100 columns; what lies beyond them is copied as it is.
  const MutableText seen{line.data, line.length < core::kLineColumns ? line.length : core::kLineColumns};
  char copy[core::kLineColumns];
  for (std::ptrdiff_t i = 0; i < seen.length; ++i) copy[i] = seen.data[i];
  const MutableText trial{copy, seen.length};
  // The work is done on a copy, so a line that fails either check leaves this function unchanged.
  if (KRYPTO(trial, core::kLineColumns, kScramble) != 0) return ScrambleOutcome::kHighCode;
  const LineKey scrambled = line_key(trial);
  // A scrambled key reading as KOMM, ENDE or CODE would be taken as a control record by the checks
  // above instead of a block line, so such a line stays plain.
  for (std::string_view control : {"KOMM", "ENDE", "CODE"})
    if (scrambled == control) return ScrambleOutcome::kControlKey;
  for (std::ptrdiff_t i = 0; i < seen.length; ++i) seen.data[i] = copy[i];
  return ScrambleOutcome::kScrambled;
}

}  // namespace palvek::geoid
