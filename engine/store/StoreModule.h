#pragma once
// The store as a frame module. Values live in memory (store()); changes are
// written behind to `<data dir>/prefs.db` at most every writeInterval of
// unscaled time while something changed (so they go on while the game is
// paused), and always at focus loss, at every scene load and at a normal exit.
// A module made without a data dir (a world without the app, as in tests) is
// memory only.

#include <memory>
#include <string>

#include "engine/core/Module.h"
#include "engine/store/Store.h"

namespace tb {

class WriteBehind;

class StoreModule : public Module {
 public:
  static constexpr double writeInterval = 0.25;  // seconds

  StoreModule();  // memory only
  // Opens the file and reads it now; a file that cannot be opened is logged,
  // and opening is tried again at each write-out.
  explicit StoreModule(const std::string& dataDir);
  ~StoreModule() override;

  Store& store() { return store_; }
  const Store& store() const { return store_; }
  bool persistent() const { return writer_ != nullptr; }

  // Writes the changes out now and waits for the file; true when everything
  // is in it (always true when memory only).
  bool flush();

  void endFrame(World& world) override;
  void focusChanged(World& world, bool gained) override;
  void sceneUnloading(World& world) override;
  void shutdown(World& world) override;
  void dump(const World& world, Value& root) const override;

 private:
  void writeOut(double now);

  Store store_;
  std::unique_ptr<WriteBehind> writer_;
  double lastWriteOut_ = -1e300;
};

}  // namespace tb
