#pragma once
// Scrambled point lines of undulation files.
//
// After a "CODE" record, the point lines of a support-point block are stored scrambled:
// column i (1..L, L the last non-blank column) holds (c + p_i) mod 256, where c is the plain
// character's code and p_i the code of character i of the fixed pattern ZMUS. The pattern is a
// constant of the file format, not a secret: the scrambling hides nothing from anyone who has
// this source. Its 255 characters all have codes 33 to 126, so every plain code up to 125
// scrambles without wrapping, and no scrambled column is a blank, a CR or an LF: a scrambled
// line is one word whose first four characters decide its kind before it is unscrambled.
#include <cstdint>
#include <string_view>

#include "text/text.h"

namespace palvek::geoid {

inline constexpr int kPatternLength = 255;

// ZMUS: the key pattern, kPatternLength characters.
std::string_view ZMUS();

// KRYPTO modes: greater than 0 scramble, less than 0 unscramble, 0 leave the line as it is.
inline constexpr int32_t kScramble = 1;
inline constexpr int32_t kUnscramble = -1;

// KRYPTO: scrambles or unscrambles columns 1..L of line in place, L the last non-blank column
// within the first lz. Returns 0, or 1 when L exceeds 255 (the line is left as it is, in every
// mode) or when a column cannot be converted (a code of 126 or more to scramble, a code below
// the pattern's to unscramble); such a column keeps its character and the others are converted.
int32_t KRYPTO(MutableText line, int32_t lz, int32_t mode);

// ---- Kinds of the lines of a support-point block --------------------------------------------

// The key of a line: the four columns (upper case) that begin at its first word, of the first
// 100 columns; blanks where they run past column 100. A line without a word has the key
// "    ".
struct LineKey {
  char c[4];
  bool operator==(std::string_view k) const { return k.size() == 4 && k[0] == c[0] && k[1] == c[1] && k[2] == c[2] && k[3] == c[3]; }
};
LineKey line_key(Text line);

// A "CODE" record is valid when its second word is an integer word of at most 20 characters
// whose value is 1 to 9.
bool valid_code_record(Text line);

// ---- Scrambling whole files -----------------------------------------------------------------

// Where a file scrambler stands: outside a support-point block, in one, or in one after a valid
// "CODE" record.
struct ScrambleState {
  enum Where { kOutside, kPlainBlock, kCodedBlock } where = kOutside;
};

enum class ScrambleOutcome {
  kCopied,     // the line is left as it is
  kScrambled,  // the line was a point line after a "CODE" record and is now scrambled
  kHighCode,   // refused: a character of code 126 or more where it would be scrambled
  kControlKey, // refused: the scrambled line would begin with "KOMM", "ENDE" or "CODE"
};

// Takes the next line of an undulation file (without its line end) through the scrambler:
// point lines that follow a valid "CODE" record in their block are scrambled in place over
// their first 100 columns (the columns a reader sees); every other line is left as it is. A
// refused line is left as it is.
ScrambleOutcome scramble_file_line(ScrambleState& state, MutableText line);

}  // namespace palvek::geoid
