/*
 * Gives a test an engine world inside its own process, and a way to run the whole binary in
 * another. The world side resets state shared across the process, then turns JSON text into live
 * objects through the loader and steps frames by hand. The binary side forks, joins both output
 * streams in one pipe and reads that to its end before collecting the exit status.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"
#include "engine/io/Json.h"

namespace tb::test {

TestWorld::TestWorld(std::string root) {
  // The log and the type registry belong to the process, not to one world, so what an earlier test
  // left there is reset before the new world is made.
  Log::setEcho(false);
  Log::clear();
  TypeRegistry::instance().resetClassWide();
  world_ = std::make_unique<World>();
  internals(*world_).setDataRoot(root);
  loader_ = std::make_unique<SceneLoader>(*world_, root);
}

TestWorld::~TestWorld() {
  // The loader was built on a reference to the world, so it has to go first.
  loader_.reset();
  world_.reset();
}

void TestWorld::useSettings(const std::string& json) {
  Value settings;
  std::string error;
  EXPECT_TRUE(parseJson(json, settings, error)) << error;
  internals(*world_).setSettings(std::move(settings));
}

GameObject& TestWorld::build(const std::string& json, GameObject* parent) {
  Value def;
  std::string error;
  if (!parseJson(json, def, error)) {
    ADD_FAILURE() << "fixture is not JSON: " << error;
    std::abort();
  }
  std::vector<std::string> errors;
  GameObject* o = loader_->buildObject(def, parent, errors);
  if (!o) {
    for (const auto& e : errors) ADD_FAILURE() << e;
    // The caller is owed a reference and there is no object to refer to, so the whole test process
    // ends here, not just the current test.
    std::abort();
  }
  return *o;
}

void TestWorld::frames(int n, float dt) {
  for (int i = 0; i < n; ++i) internals(*world_).frame(dt);
}

void execTwinblade(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string bin = TB_TWINBLADE_BIN;
  argv.push_back(bin.data());
  // execv takes pointers to writable characters; this copy owns the strings until the new program
  // replaces the process.
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(bin.c_str(), argv.data());
  // Reached when execv fails. _exit skips the exit handlers and buffered output that the child
  // inherited from the test process.
  _exit(127);
}

RunResult runTwinblade(const std::vector<std::string>& args) {
  int pipefd[2];
  RunResult r;
  // A run that names no data folder gets a fresh per-user folder of its own:
  // tests never touch the user's saved progress, nor each other's.
  TempDir home;
  const bool ownFolder = std::find(args.begin(), args.end(), "--data-dir") == args.end();
  if (pipe(pipefd) != 0) return r;
  pid_t pid = fork();
  if (pid == 0) {
    if (ownFolder) setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    close(pipefd[1]);
    execTwinblade(args);
  }
  // While the parent holds a write end open, read() would never report the end of the output.
  close(pipefd[1]);
  std::array<char, 4096> buf;
  ssize_t n;
  while ((n = read(pipefd[0], buf.data(), buf.size())) > 0) r.output.append(buf.data(), static_cast<std::size_t>(n));
  close(pipefd[0]);
  int status = 0;
  // Waiting comes after the reading: a child with more output than the pipe can hold would block
  // in its write and never exit.
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "twinblade-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the pattern must be a writable string of our own.
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : "";
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) {
    // A test may have made it read-only.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
}

}  // namespace tb::test
