/*
 * Writes the scan listing through a file descriptor with a 4096-byte buffer. Open creates or
 * empties the file. Each field method emits a blank, the field and a newline through put, which
 * flushes when the buffer is full. Close flushes and releases the descriptor. format_listing_real
 * builds the 17-digit form from an exact decimal expansion.
 */
#include "grids/listing.h"

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fixed_format.h"

namespace palvek::grids {

namespace {

constexpr int kSignificant = 17;

// Writes v in decimal, most significant digit first, with no leading zeros; 0 gives the single
// digit '0' because the loop runs at least once.
int put_digits(uint64_t v, char* out) {
  char tmp[24];
  int n = 0;
  do {
    tmp[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
  return n;
}

}  // namespace

int format_listing_real(double v, char* out) noexcept {
  int n = 0;
  if (std::isnan(v)) {
    for (char c : {'N', 'a', 'N'}) out[n++] = c;
    return n;
  }
  if (std::signbit(v)) out[n++] = '-';
  if (std::isinf(v)) {
    for (char c : {'I', 'n', 'f', 'i', 'n', 'i', 't', 'y'}) out[n++] = c;
    return n;
  }
  core::Decimal d = core::exact_decimal(v);
  core::round_significant(d, kSignificant);
  const int64_t exponent = d.is_zero() ? 0 : d.exponent - 1;  // v = d.ddd... 10^exponent
  out[n++] = d.at(0);
  out[n++] = '.';
  for (int i = 1; i < kSignificant; ++i) out[n++] = d.at(i);
  out[n++] = 'E';
  out[n++] = exponent < 0 ? '-' : '+';
  const uint64_t e = static_cast<uint64_t>(exponent < 0 ? -exponent : exponent);
  // The exponent always has at least two digits: 5 is written E+05, and 123 is written E+123.
  if (e < 10) out[n++] = '0';
  n += put_digits(e, out + n);
  return n;
}

void Listing::open() noexcept {
  close();
  // No link is followed and nothing but a regular file with one name is written; the
  // non-blocking open keeps a FIFO of that name from hanging the host.
  const int fd = ::open(kListingName, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return;
  }
  // Blocking mode is restored for the writes once the file is known to be regular; if the flags
  // cannot be read, the descriptor stays as it was opened.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  used_ = 0;
}

void Listing::close() noexcept {
  if (fd_ < 0) return;
  // flush may close the descriptor after a failed write, hence the second check.
  flush();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void Listing::flush() noexcept {
  std::size_t done = 0;
  while (fd_ >= 0 && done < used_) {
    const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // The listing is diagnostic output: a failed write ends it, never the scan.
      ::close(fd_);
      fd_ = -1;
    }
  }
  // The buffer is emptied even when writing failed; while fd_ is -1, put drops every later
  // character.
  used_ = 0;
}

void Listing::put(char c) noexcept {
  if (fd_ < 0) return;
  if (used_ == sizeof buffer_) flush();
  buffer_[used_++] = c;
}

void Listing::integer(int64_t v) noexcept {
  char digits[24];
  // The negation is done in unsigned arithmetic, so INT64_MIN gets its magnitude without overflow.
  const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  const int n = put_digits(magnitude, digits);
  begin_line();
  if (v < 0) put('-');
  for (int i = 0; i < n; ++i) put(digits[i]);
  end_line();
}

void Listing::real(double v) noexcept {
  char s[kRealChars];
  const int n = format_listing_real(v, s);
  begin_line();
  for (int i = 0; i < n; ++i) put(s[i]);
  end_line();
}

void Listing::text(const unsigned char* s, std::size_t n) noexcept {
  begin_line();
  for (std::size_t i = 0; i < n; ++i) put(static_cast<char>(s[i]));
  end_line();
}

void Listing::blanks(std::size_t n) noexcept {
  begin_line();
  for (std::size_t i = 0; i < n; ++i) put(' ');
  end_line();
}

}  // namespace palvek::grids
