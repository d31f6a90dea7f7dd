#pragma once
// The diagnostic listing of the combined datum grid scan: a text file "tcdg.lis" in the
// process's current directory, one field per line, rewritten by every scan.
//
// It goes through a private buffered stream, not through the unit table, so it occupies no
// unit. It is written only as a regular file with a single name: a link, a file with further
// hard links, a directory, FIFO or device of that name, or a directory where it cannot be
// created, leave the listing out. Write failures are ignored; the scan never depends on it.
//
// Line layout: a blank, then the field. Integers in their shortest form; reals with 17
// significant digits, d.dddddddddddddddd followed by E, a sign and at least two exponent
// digits (NaN and Infinity by name), written from the exact decimal expansion and independent
// of the process locale; texts as stored.
#include <cstddef>
#include <cstdint>

namespace palvek::grids {

inline constexpr char kListingName[] = "tcdg.lis";

class Listing {
 public:
  Listing() = default;
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;
  ~Listing() { close(); }

  // Creates kListingName, or empties the file of that name; closed when it cannot be.
  void open() noexcept;
  void close() noexcept;

  void integer(int64_t v) noexcept;
  void real(double v) noexcept;
  void text(const unsigned char* s, std::size_t n) noexcept;
  void blanks(std::size_t n) noexcept;

 private:
  void begin_line() noexcept { put(' '); }
  void end_line() noexcept { put('\n'); }
  void put(char c) noexcept;
  void flush() noexcept;

  int fd_ = -1;
  std::size_t used_ = 0;
  char buffer_[4096];
};

// Writes v as the listing lays out a real (without the leading blank); returns the length.
// out holds at least kRealChars characters.
inline constexpr int kRealChars = 32;
int format_listing_real(double v, char* out) noexcept;

}  // namespace palvek::grids
