// Large files in the 32-bit build too.
#define _FILE_OFFSET_BITS 64

#include "core/file_units.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvek::core {

namespace {

// Units that can hold a file at one time. The grid loads keep at most one file open and an
// undulation load one more; the rest is headroom for hosts that leave loads pending.
constexpr int kUnitCount = 8;
// Bytes read from the operating system at a time, per unit.
constexpr std::size_t kBufferSize = 64 * 1024;
// Longest file name accepted, in bytes, without the terminating NUL.
constexpr std::ptrdiff_t kMaxName = 4095;

struct Unit {
  int32_t number;
  FileId id;  // 0: entry free
  int fd;
  std::size_t begin, end;  // unread bytes of buffer
  unsigned char buffer[kBufferSize];
};

Unit g_units[kUnitCount];
FileId g_last_id;
char g_name[kMaxName + 1];

Unit* find(int32_t number) {
  for (Unit& u : g_units)
    if (u.id != 0 && u.number == number) return &u;
  return nullptr;
}

// Refills the buffer of u once it is empty: kOk with at least one byte, kEnd, or kError.
ReadStatus fill(Unit& u) {
  if (u.begin < u.end) return ReadStatus::kOk;
  for (;;) {
    const ssize_t got = ::read(u.fd, u.buffer, kBufferSize);
    if (got > 0) {
      u.begin = 0;
      u.end = static_cast<std::size_t>(got);
      return ReadStatus::kOk;
    }
    if (got == 0) return ReadStatus::kEnd;
    if (errno != EINTR) return ReadStatus::kError;
  }
}

}  // namespace

void close_unit(int32_t unit) noexcept {
  Unit* u = find(unit);
  if (u == nullptr) return;
  ::close(u->fd);
  u->id = 0;
  u->fd = -1;
  u->begin = u->end = 0;
}

FileId open_unit(int32_t unit, Text name) noexcept {
  if (find(unit) != nullptr) return 0;
  Unit* free_entry = nullptr;
  for (Unit& u : g_units)
    if (u.id == 0) {
      free_entry = &u;
      break;
    }
  if (free_entry == nullptr) return 0;

  // A length of 0 or less is an empty name, like one of blanks only.
  std::ptrdiff_t n = name.length;
  while (n > 0 && name.at(n - 1) == ' ') --n;
  if (n <= 0 || n > kMaxName) return 0;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    if (name.at(i) == '\0') return 0;  // would silently name another file
    g_name[i] = name.at(i);
  }
  g_name[n] = '\0';

  // Non-blocking, so that a FIFO without writer cannot hang the host before it is refused.
  const int fd = ::open(g_name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 0;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

  free_entry->number = unit;
  free_entry->fd = fd;
  free_entry->begin = free_entry->end = 0;
  free_entry->id = ++g_last_id;
  return free_entry->id;
}

FileId unit_file(int32_t unit) noexcept {
  const Unit* u = find(unit);
  return u == nullptr ? 0 : u->id;
}

bool rewind_unit(int32_t unit) noexcept {
  Unit* u = find(unit);
  if (u == nullptr) return false;
  u->begin = u->end = 0;
  return ::lseek(u->fd, 0, SEEK_SET) == 0;
}

ReadStatus read_line(int32_t unit, char (&line)[kLineColumns]) noexcept {
  Unit* u = find(unit);
  if (u == nullptr) return ReadStatus::kError;
  int kept = 0;
  bool any = false;     // a character of this line was met (a last line without LF counts)
  bool pending_cr = false;  // a CR whose role depends on the next byte
  auto keep = [&](char c) {
    if (kept < kLineColumns) line[kept++] = c;
  };
  for (;;) {
    const ReadStatus s = fill(*u);
    if (s == ReadStatus::kError) return s;
    if (s == ReadStatus::kEnd) {
      if (!any) return ReadStatus::kEnd;
      if (pending_cr) keep('\r');
      break;
    }
    any = true;
    // Scan the buffered bytes up to the next LF.
    const unsigned char* p = u->buffer + u->begin;
    const unsigned char* lf = static_cast<const unsigned char*>(std::memchr(p, '\n', u->end - u->begin));
    const std::size_t upto = lf == nullptr ? u->end - u->begin : static_cast<std::size_t>(lf - p);
    if (upto > 0) {
      if (pending_cr) keep('\r');
      pending_cr = p[upto - 1] == '\r';
      const std::size_t body = pending_cr ? upto - 1 : upto;
      for (std::size_t i = 0; i < body && kept < kLineColumns; ++i) keep(static_cast<char>(p[i]));
    }
    if (lf != nullptr) {
      u->begin += upto + 1;
      break;  // a pending CR is the first half of the line end
    }
    u->begin = u->end;
  }
  for (int i = kept; i < kLineColumns; ++i) line[i] = ' ';
  return ReadStatus::kOk;
}

ReadStatus read_bytes(int32_t unit, void* out, std::size_t n) noexcept {
  Unit* u = find(unit);
  if (u == nullptr) return ReadStatus::kError;
  unsigned char* dst = static_cast<unsigned char*>(out);
  while (n > 0) {
    if (u->begin == u->end && n >= kBufferSize) {
      // A large read goes straight into the caller's memory.
      const ssize_t got = ::read(u->fd, dst, n);
      if (got > 0) {
        dst += got;
        n -= static_cast<std::size_t>(got);
        continue;
      }
      if (got == 0) return ReadStatus::kEnd;
      if (errno != EINTR) return ReadStatus::kError;
      continue;
    }
    const ReadStatus s = fill(*u);
    if (s != ReadStatus::kOk) return s;
    const std::size_t take = n < u->end - u->begin ? n : u->end - u->begin;
    std::memcpy(dst, u->buffer + u->begin, take);
    u->begin += take;
    dst += take;
    n -= take;
  }
  return ReadStatus::kOk;
}

ReadStatus skip_bytes(int32_t unit, uint64_t n, uint64_t& skipped) noexcept {
  skipped = 0;
  Unit* u = find(unit);
  if (u == nullptr) return ReadStatus::kError;
  const uint64_t buffered = u->end - u->begin;
  if (n <= buffered) {
    u->begin += static_cast<std::size_t>(n);
    skipped = n;
    return ReadStatus::kOk;
  }
  skipped = buffered;
  u->begin = u->end = 0;
  // The rest is passed by moving the file position, as far as the file goes.
  const off_t here = ::lseek(u->fd, 0, SEEK_CUR);
  struct stat st;
  if (here < 0 || ::fstat(u->fd, &st) != 0) return ReadStatus::kError;
  const uint64_t left = st.st_size > here ? static_cast<uint64_t>(st.st_size - here) : 0;
  const uint64_t want = n - buffered;
  const uint64_t step = want < left ? want : left;
  if (::lseek(u->fd, static_cast<off_t>(here + static_cast<off_t>(step)), SEEK_SET) < 0) return ReadStatus::kError;
  skipped += step;
  return step == want ? ReadStatus::kOk : ReadStatus::kEnd;
}

}  // namespace palvek::core
