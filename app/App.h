#pragma once
// The application: builds the world from the command line, validates every
// scene before the first frame, runs the frame loop (headless with a fixed
// frame time, or in a window), plays the script, and writes the dump.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HeapTuning.h"
#include "app/MemoryLog.h"
#include "app/Options.h"
#include "app/Script.h"
#include "engine/core/World.h"
#include "engine/io/SceneLoader.h"

namespace tb {

class RasterDiskCache;

class App {
 public:
  static constexpr int exitOk = 0;
  static constexpr int exitBadInput = 2;

  explicit App(Options options);
  ~App();

  // Everything up to the first frame. Returns exitOk, or exitBadInput having
  // printed what is wrong.
  int init();
  // The frame loop until the end condition, the script's quit or a closed
  // window: step() until it returns false, then finish().
  int run();
  // One frame; false (without running it) once the run is over.
  bool step();
  // After the last step: shuts the world down, writes the screenshot and
  // dump asked for. Returns the exit status.
  int finish();

  World& world() { return *world_; }
  const Options& options() const { return options_; }
  // The data folder (--data-dir, else the per-user one; empty: none), as
  // init() resolved it.
  const std::string& dataDir() const { return dataDir_; }
  // The pictures' disk cache in it; null without a data folder, and in the
  // browser.
  const std::shared_ptr<RasterDiskCache>& rasterCache() const { return rasters_; }

  // Writes the dump (now) to `file`.
  bool writeDump(const std::string& file);

 private:
  void applyScript();
  bool finished() const;

  Options options_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneLoader> loader_;
  std::string dataDir_;
  std::shared_ptr<RasterDiskCache> rasters_;
  std::vector<ScriptAction> script_;
  std::size_t nextAction_ = 0;
  bool releasePointer_ = false;
  bool quit_ = false;
  std::chrono::steady_clock::time_point lastFrame_;
  MemoryLog memoryLog_;
};

}  // namespace tb
