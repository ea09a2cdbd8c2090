#pragma once
// Test helpers: a fresh world with a loader over a fixture root, objects built
// from JSON text, a frame stepper, and running the twinblade binary.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/SceneLoader.h"

namespace tb::test {

class TestWorld {
 public:
  // `root` holds scenes/ and assets/; the default is tests/fixtures.
  explicit TestWorld(std::string root = TB_FIXTURES);
  ~TestWorld();

  World& world() { return *world_; }
  SceneLoader& loader() { return *loader_; }

  // Builds one object definition (JSON text) into the live scene; fails the
  // test on bad data.
  GameObject& build(const std::string& json, GameObject* parent = nullptr);
  // Gives the world the settings file's blocks in `json`; fails the test on
  // text that is no JSON.
  void useSettings(const std::string& json);
  // Runs n frames of dt seconds each.
  void frames(int n, float dt = 1.0f / 60.0f);

 private:
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneLoader> loader_;
};

struct RunResult {
  int status = -1;
  std::string output;  // stdout and stderr
};
// Runs the twinblade binary with the given arguments (no shell). Without
// --data-dir, the run's per-user data folder is a fresh temporary one.
RunResult runTwinblade(const std::vector<std::string>& args);
// In a forked child: becomes the twinblade binary with `args`.
[[noreturn]] void execTwinblade(const std::vector<std::string>& args);

// A fresh, empty temporary folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace tb::test
