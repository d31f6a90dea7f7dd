/*
 * Tests KRYPTO, which shifts the columns of a text line in place by the codes of the pattern ZMUS,
 * and scramble_file_line, which decides for each line of an undulation file whether to scramble
 * it, copy it or refuse it. The helper shifted builds the expected scrambled text independently:
 * it adds the pattern code of each column modulo 256, up to the last non-blank column.
 * scramble_file_line carries a ScrambleState from line to line, so lines must be fed in file
 * order. When PALVEK_SCRAMBLE_PROGRAM is defined, further tests run the built program through the
 * shell on files written for the test.
 */
#include "geoid/scramble.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/undulation_files.h"

namespace {

namespace geoid = palvek::geoid;

int32_t krypto(std::string& line, int32_t lz, int32_t mode) {
  // Hands the string's own buffer to KRYPTO, so the line changes in place; lz is the column count
  // KRYPTO works on and may be shorter than the line.
  return geoid::KRYPTO(palvek::MutableText{line.data(), static_cast<std::ptrdiff_t>(line.size())}, lz, mode);
}

// Read as unsigned char so the code is never negative when it enters the expected arithmetic.
int pattern(int i) { return static_cast<unsigned char>(geoid::ZMUS()[static_cast<std::size_t>(i)]); }

// The line with every column up to its last non-blank one shifted by the pattern.
std::string shifted(const std::string& plain) {
  std::string s = plain;
  // An empty or all-blank line gives npos, so nothing is shifted, and trailing blanks after the
  // last non-blank column stay blank.
  std::size_t last = s.find_last_not_of(' ');
  for (std::size_t i = 0; last != std::string::npos && i <= last; ++i)
    s[i] = static_cast<char>((static_cast<unsigned char>(s[i]) + pattern(static_cast<int>(i))) % 256);
  return s;
}

TEST(Krypto, Pattern) {
  const std::string_view p = geoid::ZMUS();
  // One code for each of the 255 columns that KRYPTO accepts, each a printable non-blank character
  // from 33 to 126.
  ASSERT_EQ(p.size(), 255u);
  for (char c : p) {
    EXPECT_GE(static_cast<unsigned char>(c), 33);
    EXPECT_LE(static_cast<unsigned char>(c), 126);
  }
}

TEST(Krypto, EdgeCases) {
  struct Case {
    std::string name;
    std::string line;
    int32_t lz, mode;
    std::string expected;
    int32_t ierr;
  };
  // With 256 columns the line is longer than the pattern: every mode, mode 0 included, returns 1
  // and leaves the line unchanged.
  const std::string long_line(256, 'x');
  // Column 3 holds code 126, so scrambling leaves that character as it is, shifts the others and
  // returns 1.
  std::string high = "ab~cd   ";  // '~' is code 126
  std::string high_expected = shifted(high);
  high_expected[2] = '~';
  // NUL lies below every pattern code (at least 33), so subtraction is impossible: these columns
  // stay, and the 'A' is expected shifted back only if it is not below its pattern code.
  std::string low(3, '\0');  // below every pattern code: cannot be unscrambled
  std::string blank_inside = "a b  c";
  std::vector<Case> cases{
      {"blank line, scramble", std::string(100, ' '), 100, 1, std::string(100, ' '), 0},
      {"blank line, unscramble", std::string(100, ' '), 100, -1, std::string(100, ' '), 0},
      {"mode 0", "P1 1 2 3", 8, 0, "P1 1 2 3", 0},
      {"mode 0 beyond 255 columns", long_line, 256, 0, long_line, 1},
      {"scramble beyond 255 columns", long_line, 256, 1, long_line, 1},
      {"unscramble beyond 255 columns", long_line, 256, -1, long_line, 1},
      {"255 columns scramble", std::string(255, 'x'), 255, 1, shifted(std::string(255, 'x')), 0},
      {"columns beyond lz are not touched", long_line + "   ", 255, 1, shifted(std::string(255, 'x')) + "x   ", 0},
      {"code 126 keeps its character", high, 8, 1, high_expected, 1},
      {"trailing blanks stay blank", "ab    ", 6, 1, shifted("ab    "), 0},
      {"blanks inside are scrambled", blank_inside, 6, 1, shifted(blank_inside), 0},
      {"unscramble below the pattern", low + "A", 4, -1,
       std::string(3, '\0') + static_cast<char>('A' >= pattern(3) ? 'A' - pattern(3) : 'A'), 1},
  };
  // Each case is taken by copy, so KRYPTO works on that case's own line.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(krypto(c.line, c.lz, c.mode), c.ierr);
    EXPECT_EQ(c.line, c.expected);
  }
}

// Every code 0 to 125 in every column 1 to 100 scrambles and unscrambles back, and no
// scrambled column is a blank or a line end.
TEST(Krypto, RoundTripOfEveryCodeInEveryColumn) {
  // Code 126 is left out because scrambling refuses it, as the edge cases show.
  for (int c = 0; c <= 125; ++c) {
    for (int col = 0; col < 100; ++col) {
      std::string line(100, 'A');
      line[static_cast<std::size_t>(col)] = static_cast<char>(c);
      const std::string plain = line;
      ASSERT_EQ(krypto(line, 100, 1), 0) << "code " << c << " column " << col + 1;
      // last is never npos, since the line is all 'A' apart from one column.
      const std::size_t last = plain.find_last_not_of(' ');
      for (std::size_t i = 0; i <= last; ++i) {
        const char s = line[i];
        ASSERT_TRUE(s != ' ' && s != '\r' && s != '\n') << "code " << c << " column " << col + 1;
      }
      ASSERT_EQ(krypto(line, 100, -1), 0);
      ASSERT_EQ(line, plain) << "code " << c << " column " << col + 1;
    }
  }
}

// A point line whose scrambled form would begin with a control key: each plain character is
// the key's character less the pattern's.
std::string line_scrambling_to(const std::string& key) {
  std::string s;
  // Subtracting the pattern code from each key character gives the plain text that scrambles to
  // the key; the rest is an ordinary point line.
  for (int i = 0; i < 4; ++i) s += static_cast<char>(static_cast<unsigned char>(key[static_cast<std::size_t>(i)]) - pattern(i));
  return s + " 3505000.0 5800000.0 1.0";
}

TEST(FileScrambler, LinesAndRefusals) {
  struct Case {
    std::string name;
    std::string line;
    geoid::ScrambleOutcome outcome;
  };
  const std::vector<Case> cases{
      {"point line", "P 3505000.0 5800000.0 1.0", geoid::ScrambleOutcome::kScrambled},
      {"comment", "KOMM text", geoid::ScrambleOutcome::kCopied},
      {"blank", "", geoid::ScrambleOutcome::kCopied},
      {"code 126", "P 3505000.0 5800000.0 1.0 ~", geoid::ScrambleOutcome::kHighCode},
      {"code 200", "P\xC8 3505000.0 5800000.0 1.0", geoid::ScrambleOutcome::kHighCode},
      {"would read KOMM", line_scrambling_to("KOMM"), geoid::ScrambleOutcome::kControlKey},
      {"would read ende", line_scrambling_to("ende"), geoid::ScrambleOutcome::kControlKey},
      {"would read CoDe", line_scrambling_to("CoDe"), geoid::ScrambleOutcome::kControlKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    geoid::ScrambleState state;
    // The header opens a block and gives a CODE record, so the case line is judged as a line
    // inside a block; any outcome other than kScrambled must leave it unchanged.
    std::vector<std::string> head{"UNDU", "CODE 7"};
    for (std::string& h : head)
      EXPECT_EQ(geoid::scramble_file_line(state, palvek::MutableText{h.data(), static_cast<std::ptrdiff_t>(h.size())}),
                geoid::ScrambleOutcome::kCopied);
    std::string line = c.line;
    EXPECT_EQ(geoid::scramble_file_line(state, palvek::MutableText{line.data(), static_cast<std::ptrdiff_t>(line.size())}),
              c.outcome);
    if (c.outcome != geoid::ScrambleOutcome::kScrambled) {
      EXPECT_EQ(line, c.line);
    }
  }
}

// Point lines outside a block, or before a valid "CODE" record, stay plain.
TEST(FileScrambler, OnlyAfterCodeInsideABlock) {
  geoid::ScrambleState state;
  // Only the seventh line changes: the point lines before UNDU, after UNDU with no CODE, after
  // CODE 0 and after ENDE all stay plain.
  const std::vector<std::string> lines{"P 1 2 3", "UNDU", "P 1 2 3", "CODE 0", "P 1 2 3", "CODE 2", "P 1 2 3", "ENDE", "P 1 2 3"};
  const std::vector<bool> scrambled{false, false, false, false, false, false, true, false, false};
  for (std::size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE("line " + std::to_string(k + 1));
    std::string l = lines[k];
    geoid::scramble_file_line(state, palvek::MutableText{l.data(), static_cast<std::ptrdiff_t>(l.size())});
    EXPECT_EQ(l != lines[k], scrambled[k]);
  }
}

#ifdef PALVEK_SCRAMBLE_PROGRAM
std::string read_all(const std::string& path) {
  // Binary mode keeps the CR LF endings, so the comparison sees every byte the program wrote.
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

int run_program(const std::string& in, const std::string& out) {
  // The single quotes and the /dev/null redirection need a POSIX shell; the result is
  // std::system's status, and 0 counts as success.
  const std::string cmd = std::string("'") + PALVEK_SCRAMBLE_PROGRAM + "' '" + in + "' '" + out + "' 2>/dev/null";
  return std::system(cmd.c_str());
}

TEST(ScrambleProgram, WritesTheScrambledCopy) {
  const std::vector<std::string> lines{"KOMM head", "UNDU", "CODE 4", "P1 3505000.0 5800000.0 47.1", "ENDE"};
  const std::string in = palvek_test::undulation_path("prog_in.und");
  const std::string out = palvek_test::undulation_path("prog_out.und");
  palvek_test::write_undulation_file(in, palvek_test::undulation_text(lines, "\r\n"));
  // Removing any earlier output keeps a stale file from passing the comparison.
  std::remove(out.c_str());
  ASSERT_EQ(run_program(in, out), 0);
  std::vector<std::string> expected = lines;
  // Only the point line after UNDU and CODE 4 is scrambled; the comment and the other lines are
  // copied with their CR LF endings.
  expected[3] = shifted(expected[3]);
  EXPECT_EQ(read_all(out), palvek_test::undulation_text(expected, "\r\n"));
}

TEST(ScrambleProgram, RefusesWithoutOutput) {
  // A line with code 126 and a line that would scramble to KOMM; for each, the program must fail
  // and leave no output file.
  const std::vector<std::string> refused{"P 3505000.0 5800000.0 1.0 ~", line_scrambling_to("KOMM")};
  for (const std::string& bad : refused) {
    SCOPED_TRACE(bad);
    const std::string in = palvek_test::undulation_path("prog_bad.und");
    const std::string out = palvek_test::undulation_path("prog_bad_out.und");
    palvek_test::write_undulation_file(in, palvek_test::undulation_text({"UNDU", "CODE 1", bad, "ENDE"}));
    std::remove(out.c_str());
    EXPECT_NE(run_program(in, out), 0);
    EXPECT_FALSE(std::ifstream(out).good());
  }
}
#endif

}  // namespace
