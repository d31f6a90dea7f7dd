#pragma once
// The library's file layer: a fixed table of units keyed by the host's unit numbers, files
// opened by name for shared reading, and two readers over a fixed buffer per unit (text lines
// and little-endian byte fields). Every grid and undulation file of the library goes through
// it, so "the file open on unit n" means the same thing across the library.
//
// The table is zero when the library is loaded and allocates nothing. No unit number has a
// special meaning; a unit holds at most one file.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/text.h"

namespace palvek::core {

// Identity of one opening of a file: distinct for every successful open since the library was
// loaded, never 0. A reader that holds it can tell whether its unit still holds its file.
using FileId = uint64_t;

// Closes whatever the library has open on unit; nothing happens when nothing is open.
void close_unit(int32_t unit) noexcept;

// Opens the file named by the host's characters (up to the text's length, trailing blanks not
// part of the name) for reading on unit, which must have nothing open. The name must not be
// empty (as it is for a length of 0 or less) nor hold a NUL byte, and the opened file must be
// a regular file (a directory, FIFO or device is refused and left closed); a file reached
// through a link is read as named. The open never blocks. Returns the new FileId, or 0 when
// the file cannot be opened.
FileId open_unit(int32_t unit, Text name) noexcept;

// The FileId of what unit holds now; 0 when nothing is open on it.
FileId unit_file(int32_t unit) noexcept;

// Back to the first byte. False when unit has nothing open or the file cannot be repositioned.
bool rewind_unit(int32_t unit) noexcept;

enum class ReadStatus {
  kOk,
  kEnd,    // the file ended (before a line, or before the bytes asked for)
  kError,  // any other failure, including nothing open on the unit
};

// Width of a text line as the readers see it.
inline constexpr int kLineColumns = 100;

// Reads the next line of unit. A line ends at LF; a CR just before the LF belongs to the line
// end, and a last line without LF counts as a line. The first kLineColumns characters are kept
// in line, a shorter line padded with blanks; the rest is skipped without being stored.
// kEnd when no line is left.
ReadStatus read_line(int32_t unit, char (&line)[kLineColumns]) noexcept;

// Reads the next n bytes of unit into out. kEnd when the file ends before n bytes (the bytes
// that were there are consumed), kError on any other failure.
ReadStatus read_bytes(int32_t unit, void* out, std::size_t n) noexcept;

// Passes over the next n bytes of unit without reading them; skipped receives how many there
// were. kEnd when the file ends before n bytes.
ReadStatus skip_bytes(int32_t unit, uint64_t n, uint64_t& skipped) noexcept;

// Little-endian fields decoded one at a time from any offset of a byte buffer.
namespace le {

template <typename T>
T load(const unsigned char* p) noexcept {
  T v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) {
    unsigned char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    for (std::size_t i = 0; i < sizeof v / 2; ++i) {
      const unsigned char t = b[i];
      b[i] = b[sizeof v - 1 - i];
      b[sizeof v - 1 - i] = t;
    }
    std::memcpy(&v, b, sizeof v);
  }
  return v;
}

inline int8_t i8(const unsigned char* p) noexcept { return load<int8_t>(p); }
inline int16_t i16(const unsigned char* p) noexcept { return load<int16_t>(p); }
inline int32_t i32(const unsigned char* p) noexcept { return load<int32_t>(p); }
inline float f32(const unsigned char* p) noexcept { return load<float>(p); }
inline double f64(const unsigned char* p) noexcept { return load<double>(p); }

}  // namespace le

}  // namespace palvek::core
