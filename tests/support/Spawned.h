#pragma once
// The twinblade binary running beside the test, to be stopped by a signal:
// its output goes to a file, and the test waits on files it writes.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tb::test {

class Spawned {
 public:
  // Starts the binary with `args`; stdout and stderr go to `outputFile`.
  Spawned(const std::vector<std::string>& args, const std::string& outputFile);
  ~Spawned();  // kills it (SIGKILL) when still running

  // Sends `signal` and waits for the end. Returns the exit status, or
  // -signal when the signal killed it.
  int stop(int signal);
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// Polls `ready` every few milliseconds until it holds or `limit` passes.
bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace tb::test
