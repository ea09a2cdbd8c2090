#pragma once
// A forked child that runs a body and never returns to the test, and tells
// the parent what it knows through a pipe; the parent reads, then kills or
// waits for it.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"

namespace tb::test {

class ChildProcess {
 public:
  // Runs `body(reportFd)` in a child process, which then ends with status 0.
  template <class Body>
  explicit ChildProcess(Body body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      Log::setEcho(false);
      body(fds[1]);
      _exit(0);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~ChildProcess() {
    if (pid_ > 0) stop(SIGKILL);
    if (fd_ >= 0) close(fd_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next `size` bytes the child wrote; false once it ended instead.
  bool read(void* out, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
      const ssize_t r = ::read(fd_, static_cast<char*>(out) + got, size - got);
      if (r <= 0) return false;
      got += static_cast<std::size_t>(r);
    }
    return true;
  }
  // The next number the child reported; -1 when it ended instead.
  std::int64_t next() {
    std::int64_t n;
    return read(&n, sizeof n) ? n : -1;
  }
  // Sends `signal` and waits: the exit status, or -signal when it killed the child.
  int stop(int signal) {
    kill(pid_, signal);
    return wait();
  }
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
  }
  // True when the child was still running and died of the SIGKILL.
  bool kill9() { return stop(SIGKILL) == -SIGKILL; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
};

// In the child: writes `n` for the parent, or ends the child.
inline void report(int fd, std::int64_t n) {
  if (write(fd, &n, sizeof n) != sizeof n) _exit(3);
}

}  // namespace tb::test
