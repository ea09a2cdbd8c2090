/*
 * Spawns helper programs and keeps their process ids until reap finds them ended.
 */
#include "engine/services/Launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace tb {

Launcher::~Launcher() { reap(); }

bool Launcher::start(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // These pointers borrow argv's strings, which outlive the spawn call; the null added below ends
  // the list.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (err != 0) {
    Log::error("launch: cannot start " + argv[0] + ": " + std::strerror(err));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void Launcher::reap() {
  if (children_.empty()) return;  // the usual frame: nothing was launched
  std::erase_if(children_, [](int pid) {
    int status = 0;
    // With WNOHANG, 0 means still running, so that id stays; an ended child's id or -1 removes it.
    return waitpid(pid, &status, WNOHANG) != 0;  // ended, or not ours any more
  });
}

}  // namespace tb
