/*
 * Forks a child that becomes the twinblade binary, and keeps its process id in the parent so that
 * stop() or the destructor can end it and collect its status.
 */
#include "tests/support/Spawned.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/support/TestWorld.h"

namespace tb::test {

Spawned::Spawned(const std::vector<std::string>& args, const std::string& outputFile) {
  pid_ = fork();
  if (pid_ != 0) return;
  const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) {
    dup2(out, 1);
    dup2(out, 2);
  }
  execTwinblade(args);
}

Spawned::~Spawned() {
  if (pid_ > 0) stop(SIGKILL);
}

int Spawned::stop(int signal) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  // With the id cleared, a second stop() returns -1, and the destructor does not signal a process
  // that has already been reaped.
  pid_ = -1;
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    // The limit is checked between calls of ready(), so one slow call can overrun it.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace tb::test
