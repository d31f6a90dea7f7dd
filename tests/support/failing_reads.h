#pragma once
// A regular file whose reads fail after its first ones, for tests of what a reader does when
// the system reports an error other than the end of the file part way through. The kernel's
// fanotify permission events stop each read() of the file until a listener answers: this one
// lets the first `allowed` reads through (they deliver the file's bytes as usual) and denies
// every later one, which then fails with EPERM. The library opens and reads the file by its
// path as it would any other.
//
// Permission events need CAP_SYS_ADMIN; where the system refuses them, available() is false
// and the test says why it cannot provoke the failure.
#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace palvek_test {

class FailingReads {
 public:
  // Why no file can be made to fail here, or "" where one can.
  static std::string unavailable_reason() {
    const int fd = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
    if (fd < 0) return std::string("this system refuses fanotify permission events (") + std::strerror(errno) + ")";
    ::close(fd);
    return "";
  }

  // From now until the object ends, the reads of PATH after the first ALLOWED fail.
  FailingReads(const std::string& path, int allowed) : allowed_(allowed) {
    fan_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
    if (fan_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0 ||
        ::fanotify_mark(fan_, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD, path.c_str()) != 0) {
      ok_ = false;
      return;
    }
    listener_ = std::thread([this] { listen(); });
  }
  FailingReads(const FailingReads&) = delete;
  FailingReads& operator=(const FailingReads&) = delete;
  ~FailingReads() {
    if (listener_.joinable()) {
      const char c = 0;
      (void)!::write(stop_[1], &c, 1);
      listener_.join();
    }
    for (const int fd : {fan_, stop_[0], stop_[1]})
      if (fd >= 0) ::close(fd);  // closing the group lets any read still waiting through
  }

  bool ok() const { return ok_; }
  // Reads of the file seen so far, allowed or denied.
  int reads() const { return reads_.load(); }

 private:
  void listen() {
    alignas(fanotify_event_metadata) char buf[4096];
    for (;;) {
      pollfd p[2] = {{fan_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (p[1].revents != 0) return;
      const ssize_t n = ::read(fan_, buf, sizeof buf);
      if (n <= 0) continue;
      ssize_t left = n;
      for (auto* m = reinterpret_cast<fanotify_event_metadata*>(buf); FAN_EVENT_OK(m, left); m = FAN_EVENT_NEXT(m, left)) {
        if (m->fd < 0) continue;
        const int seen = ++reads_;
        const fanotify_response r{m->fd, static_cast<uint32_t>(seen <= allowed_ ? FAN_ALLOW : FAN_DENY)};
        (void)!::write(fan_, &r, sizeof r);
        ::close(m->fd);
      }
    }
  }

  int allowed_;
  int fan_ = -1;
  int stop_[2] = {-1, -1};
  bool ok_ = true;
  std::atomic<int> reads_{0};
  std::thread listener_;
};

}  // namespace palvek_test
