/*
 * Tests the numbered file units of core. A unit number is opened on a path with open_unit, which
 * returns a nonzero FileId on success. It is then read with read_line, read_bytes and skip_bytes,
 * moved back with rewind_unit and released with close_unit. Each test closes its unit before
 * opening it, because a unit that still holds a file refuses a second one. Each test writes its
 * input into a per-process temporary file and removes it at the end. The little-endian decoders in
 * core::le are checked on a raw array and on bytes read through a unit.
 */
#include "core/file_units.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace core = palvek::core;
namespace fs = std::filesystem;

// The process id in the name keeps parallel runs from sharing a file, and binary mode writes CR
// and LF bytes unchanged.
fs::path temp_file(const std::string& name, const std::string& bytes) {
  const fs::path p = fs::temp_directory_path() / ("palvek_units_" + std::to_string(::getpid()) + "_" + name);
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

// The Text points into s without a copy, so s must outlive every use of the result.
palvek::Text text(const std::string& s) { return palvek::Text{s.data(), static_cast<std::ptrdiff_t>(s.size())}; }

std::string line_text(const char (&line)[core::kLineColumns]) {
  std::string s(line, core::kLineColumns);
  // Trailing blanks are dropped. For an all-blank line, find_last_not_of gives npos, and npos + 1
  // wraps to 0, which yields the empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(FileUnits, LinesEndAtLfWithOptionalCr) {
  struct Case {
    std::string name, bytes;
    std::vector<std::string> lines;
  };
  // This line has 104 bytes. The expected 100 'a' with TAIL gone needs kLineColumns to be 100 and
  // the rest of the line up to its LF to be skipped.
  const std::string long_line = std::string(100, 'a') + "TAIL";
  const std::vector<Case> cases = {
      {"lf", "ab\ncd\n", {"ab", "cd"}},
      {"crlf", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"last line without lf", "ab\ncd", {"ab", "cd"}},
      {"last line a lone cr", "ab\ncd\r", {"ab", "cd\r"}},
      {"cr inside a line stays", "a\rb\n", {"a\rb"}},
      {"empty lines", "\n\r\n\n", {"", "", ""}},
      {"empty file", "", {}},
      {"long line cut at 100 columns", long_line + "\r\nnext\n", {std::string(100, 'a'), "next"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path p = temp_file("lines", c.bytes);
    const std::string name = p.string() + "   ";  // trailing blanks are no part of the name
    core::close_unit(41);
    ASSERT_NE(core::open_unit(41, text(name)), 0u);
    char line[core::kLineColumns];
    for (const std::string& expected : c.lines) {
      ASSERT_EQ(core::read_line(41, line), core::ReadStatus::kOk);
      EXPECT_EQ(line_text(line), expected);
    }
    // End is reported again on a second read after the last line, not only once.
    EXPECT_EQ(core::read_line(41, line), core::ReadStatus::kEnd);
    EXPECT_EQ(core::read_line(41, line), core::ReadStatus::kEnd);
    core::close_unit(41);
    fs::remove(p);
  }
}

TEST(FileUnits, CrLfSplitAcrossTheBufferBoundary) {
  // The CR is the last byte of one buffer fill and the LF the first of the next.
  std::string bytes(64 * 1024 - 1, 'x');
  // With 65535 'x' bytes before it, the CR sits at offset 65535 and the LF at 65536, either side
  // of the 64 KiB mark.
  bytes += "\r\nend\n";
  const fs::path p = temp_file("boundary", bytes);
  core::close_unit(42);
  ASSERT_NE(core::open_unit(42, text(p.string())), 0u);
  char line[core::kLineColumns];
  ASSERT_EQ(core::read_line(42, line), core::ReadStatus::kOk);
  EXPECT_EQ(line_text(line), std::string(100, 'x'));
  ASSERT_EQ(core::read_line(42, line), core::ReadStatus::kOk);
  EXPECT_EQ(line_text(line), "end");
  core::close_unit(42);
  fs::remove(p);
}

TEST(FileUnits, BytesDecodeLittleEndianAtAnyOffsetAndTellAnEarlyEnd) {
  // An odd offset for every field: the decoders never assume alignment.
  const unsigned char raw[] = {0xAA, 0xFE, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0xC0, 0x3F,
                               0, 0, 0, 0, 0, 0, 0xF8, 0xBF};
  EXPECT_EQ(core::le::i8(raw + 1), -2);
  EXPECT_EQ(core::le::i16(raw + 2), 0x1234);
  EXPECT_EQ(core::le::i32(raw + 4), 0x12345678);
  EXPECT_EQ(core::le::f32(raw + 8), 1.5f);
  EXPECT_EQ(core::le::f64(raw + 12), -1.5);

  const fs::path p = temp_file("bytes", std::string(reinterpret_cast<const char*>(raw), sizeof raw));
  core::close_unit(43);
  ASSERT_NE(core::open_unit(43, text(p.string())), 0u);
  unsigned char got[12];
  ASSERT_EQ(core::read_bytes(43, got, 12), core::ReadStatus::kOk);
  EXPECT_EQ(core::le::f32(got + 8), 1.5f);
  uint64_t skipped = 0;
  // After 12 bytes read and 4 skipped the position is 16 of 20, so the 8-byte read below finds
  // only 4.
  EXPECT_EQ(core::skip_bytes(43, 4, skipped), core::ReadStatus::kOk);
  EXPECT_EQ(skipped, 4u);
  EXPECT_EQ(core::read_bytes(43, got, 8), core::ReadStatus::kEnd);  // only 4 bytes left
  ASSERT_TRUE(core::rewind_unit(43));
  EXPECT_EQ(core::skip_bytes(43, 100, skipped), core::ReadStatus::kEnd);
  // A skip past the end reports kEnd yet counts in skipped the 20 bytes it did pass.
  EXPECT_EQ(skipped, sizeof raw);
  ASSERT_TRUE(core::rewind_unit(43));
  ASSERT_EQ(core::read_bytes(43, got, 1), core::ReadStatus::kOk);
  EXPECT_EQ(got[0], 0xAA);
  core::close_unit(43);
  // Reading a closed unit gives kError, distinct from the kEnd of a unit at its end.
  EXPECT_EQ(core::read_bytes(43, got, 1), core::ReadStatus::kError);
  fs::remove(p);
}

TEST(FileUnits, RefusedNamesAndKinds) {
  const fs::path dir = fs::temp_directory_path() / ("palvek_units_dir_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path file = temp_file("named", "x\n");
  const std::string with_nul = file.string() + std::string(1, '\0') + "x";
  struct Case {
    std::string name, file_name;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"blanks only", "    "},
      {"missing", (dir / "missing").string()},
      {"directory", dir.string()},
      {"fifo without writer", fifo.string()},  // would block a plain open
      {"device", "/dev/zero"},                  // would never end
      {"nul inside the name", with_nul},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::close_unit(44);
    // Each refused opening returns 0 and leaves the unit with no file, so the next case starts
    // from an empty unit.
    EXPECT_EQ(core::open_unit(44, text(c.file_name)), 0u);
    EXPECT_EQ(core::unit_file(44), 0u);  // nothing stays open
  }
  // A unit that holds a file takes no second one until it is closed.
  const core::FileId id = core::open_unit(44, text(file.string()));
  ASSERT_NE(id, 0u);
  // The second open on the held unit fails, and unit_file still reports the first id.
  EXPECT_EQ(core::open_unit(44, text(file.string())), 0u);
  EXPECT_EQ(core::unit_file(44), id);
  core::close_unit(44);
  core::close_unit(44);  // closing a unit with nothing open is no failure
  const core::FileId again = core::open_unit(44, text(file.string()));
  EXPECT_NE(again, id);  // every opening has its own identity
  core::close_unit(44);
  // Any 32-bit unit number is an ordinary key.
  for (int32_t unit : {INT32_MIN, -1, 0, 5, 200, INT32_MAX}) {
    SCOPED_TRACE(unit);
    ASSERT_NE(core::open_unit(unit, text(file.string())), 0u);
    core::close_unit(unit);
    EXPECT_EQ(core::unit_file(unit), 0u);
  }
  fs::remove(file);
  fs::remove_all(dir);
}

}  // namespace
