/*
 * Tests three text routines: ITSZAL, which gives a code for a field, ANASTR, which splits a line
 * into words with 1-based start and end columns and a kind for each, and UPPCAS, which upper-cases
 * ASCII letters. The ITSZAL helper passes the field's size both as the hidden length and as N. The
 * split helper fills each output vector with -9 first, so entries ANASTR does not write would
 * show. Columns past the given text count as blanks and are never read from memory.
 */
#include "text/tokens.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "palvek.h"

namespace {

namespace tx = palvek::text;

// Because N equals the whole size, every character of the field is examined.
int32_t itszal(const std::string& field) {
  const int32_t n = static_cast<int32_t>(field.size());
  return ITSZAL(field.data(), static_cast<palvek_len>(field.size()), &n);
}

TEST(Itszal, ClassifiesFields) {
  struct Case {
    std::string field;
    int32_t kind;
  };
  const std::vector<Case> cases = {
      {"", 2},      {"   ", 2},   {"42", 2},     {" -7 ", 2},   {"+0012", 2}, {"12-", 2},   {"12+", 2},
      {"3.5", 1},   {"5.", 1},    {".5", 1},     {"-0.25", 1},  {"1E5", 1},   {"1.5d-3", 1}, {"2e+08", 1},
      {"1+5", 1},   {"1.5-3", 1}, {"E5", 1},     {".E5", 1},    {"+E5", 1},   {"--5", 1},   {"1E", 0},
      {"1E+", 0},   {".", 0},     {"+", 0},      {"-", 0},      {"1 2", 0},   {"1,5", 0},   {"12a", 0},
      {"1.2.3", 0}, {"1\t2", 0},  {"1D5", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("field '" + c.field + "'");
    EXPECT_EQ(itszal(c.field), c.kind);
  }
}

TEST(Itszal, CountsOnlyTheFirstNCharactersAndBlanksBeyondTheText) {
  const char s[] = "12a";
  // With N = 2 only "12" is examined, so the trailing 'a' does not make the field a 0.
  int32_t n = 2;
  EXPECT_EQ(ITSZAL(s, 3, &n), 2);  // "12"
  // An N of zero or less gives 2, the same code as a blank field.
  n = 0;
  EXPECT_EQ(ITSZAL(s, 3, &n), 2);
  n = -4;
  EXPECT_EQ(ITSZAL(s, 3, &n), 2);
  // N beyond the hidden length: the missing characters count as blanks, and the byte after
  // the text ('a' here) is never read.
  n = 40;
  EXPECT_EQ(ITSZAL(s, 2, &n), 2);
  // With a hidden length of 3 and N = 40, the field is "1.5" followed by blanks, which gives 1.
  const char real[] = "1.5x";
  EXPECT_EQ(ITSZAL(real, 3, &n), 1);
  n = INT32_MAX;  // as far as the text reaches, no further
  EXPECT_EQ(ITSZAL(real, 3, &n), 1);
}

// Holds the word count plus start column, end column and kind for at most nzmax words.
struct Tokens {
  int nz;
  std::vector<int32_t> nza, nze, kzt;
};

Tokens split(const std::string& line, int lz, int nzmax, std::ptrdiff_t length = -1) {
  // The -9 fill tells written entries apart from untouched ones.
  Tokens t{0, std::vector<int32_t>(nzmax, -9), std::vector<int32_t>(nzmax, -9), std::vector<int32_t>(nzmax, -9)};
  // A negative length means the whole string, and a shorter length leaves bytes behind the text
  // that ANASTR must ignore.
  const palvek::Text text{line.data(), length < 0 ? static_cast<std::ptrdiff_t>(line.size()) : length};
  t.nz = tx::ANASTR(text, lz, t.nza, t.nze, t.kzt);
  return t;
}

// The kinds here are 1 for a plain word, 2 for a real number and 3 for an integer, which differ
// from ITSZAL's codes.
TEST(Anastr, WordsColumnsAndKinds) {
  const std::string line = "KOMM  test  1.5  7" + std::string(82, ' ');
  const Tokens t = split(line, 100, 3);
  EXPECT_EQ(t.nz, 4);  // the fourth word is counted but not stored
  EXPECT_EQ(t.nza, (std::vector<int32_t>{1, 7, 13}));
  EXPECT_EQ(t.nze, (std::vector<int32_t>{4, 10, 15}));
  EXPECT_EQ(t.kzt, (std::vector<int32_t>{1, 1, 2}));
}

TEST(Anastr, UnfilledEntriesDescribeTheEmptyText) {
  const std::string line = " 12  x -3.5e2" + std::string(87, ' ');
  const Tokens t = split(line, 100, 5);
  EXPECT_EQ(t.nz, 3);
  EXPECT_EQ(t.nza, (std::vector<int32_t>{2, 6, 8, 101, 101}));
  EXPECT_EQ(t.nze, (std::vector<int32_t>{3, 6, 13, 100, 100}));
  EXPECT_EQ(t.kzt, (std::vector<int32_t>{3, 1, 2, 0, 0}));
}

TEST(Anastr, BlankLineAndZeroLength) {
  for (int lz : {0, 10}) {
    SCOPED_TRACE(lz);
    const Tokens t = split(std::string(10, ' '), lz, 2);
    EXPECT_EQ(t.nz, 0);
    EXPECT_EQ(t.nza, (std::vector<int32_t>{lz + 1, lz + 1}));
    EXPECT_EQ(t.nze, (std::vector<int32_t>{lz, lz}));
    EXPECT_EQ(t.kzt, (std::vector<int32_t>{0, 0}));
  }
}

TEST(Anastr, WordRunningPastLzIsCut) {
  // The second word starts at column 4 and is cut at LZ = 6 to "123", so its kind is 3.
  const Tokens t = split("ab 12345678", 6, 2);
  EXPECT_EQ(t.nz, 2);
  EXPECT_EQ(t.nza[1], 4);
  EXPECT_EQ(t.nze[1], 6);
  EXPECT_EQ(t.kzt[1], 3);
}

TEST(Anastr, TabsAndCommasBelongToWords) {
  // A tab does not separate words, so "1\t2" ends at column 3 and is a plain word.
  const Tokens t = split("1\t2 3,4", 7, 3);
  EXPECT_EQ(t.nz, 2);
  EXPECT_EQ(t.nze[0], 3);
  EXPECT_EQ(t.kzt[0], 1);
  EXPECT_EQ(t.kzt[1], 1);
}

TEST(Anastr, ColumnsBeyondTheTextAreBlank) {
  // The text is 5 characters long; LZ asks for 20. The bytes after the text hold a word that
  // must not be seen.
  const std::string storage = "ab cdXYZ";
  const Tokens t = split(storage, 20, 3, 5);
  EXPECT_EQ(t.nz, 2);
  EXPECT_EQ(t.nza[1], 4);
  EXPECT_EQ(t.nze[1], 5);
  EXPECT_EQ(t.nza[2], 21);
  EXPECT_EQ(t.nze[2], 20);
}

TEST(Anastr, HugeLzOnAShortText) {
  const Tokens t = split("7 x", INT32_MAX, 3);
  EXPECT_EQ(t.nz, 2);
  EXPECT_EQ(t.nza[1], 3);
  EXPECT_EQ(t.nze[2], INT32_MAX);
  EXPECT_EQ(t.kzt[0], 3);
}

TEST(Uppcas, UpperCasesAsciiLettersOnly) {
  // The literal is split so that '9' is not read as part of the \xe4 escape, and the non-ASCII
  // byte must stay unchanged.
  char in[] = "kopf\xe4" "9Zz";
  char out[8] = {};
  const int32_t n = 8;
  UPPCAS(in, 1, out, 1, &n);
  EXPECT_EQ(std::memcmp(out, "KOPF\xe4" "9ZZ", 8), 0);
  UPPCAS(in, 1, in, 1, &n);  // in place
  EXPECT_EQ(std::memcmp(in, "KOPF\xe4" "9ZZ", 8), 0);
  char one[2] = {'a', 'b'};
  const int32_t first = 1;
  // With a count of 1 only the first character is converted.
  UPPCAS(one, 1, one, 1, &first);
  EXPECT_EQ(one[0], 'A');
  EXPECT_EQ(one[1], 'b');
}

}  // namespace
