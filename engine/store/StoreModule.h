#pragma once
// The store as a frame module. Values live in memory (store()); changes are
// written behind to `<data dir>/prefs.db` by a writer thread: at most every
// write interval of real time while something changed (so also while the
// game's time scale is 0), and always at focus loss, at every scene load and
// at a normal exit. A module made without a data dir (a world without the
// app, as in tests) is memory only.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Module.h"
#include "engine/store/Store.h"

namespace tb {

class WriteBehind;

class StoreModule : public Module {
 public:
  static constexpr std::chrono::milliseconds defaultWriteInterval{250};

  StoreModule();  // memory only
  // Opens the file and reads it now; a file that cannot be opened is logged,
  // and opening is tried again at each write-out.
  explicit StoreModule(const std::string& dataDir, std::chrono::milliseconds writeInterval = defaultWriteInterval);
  ~StoreModule() override;

  Store& store() { return store_; }
  const Store& store() const { return store_; }

  // Writes the changes out now and waits for the file; true when everything
  // is in it (always true when memory only).
  bool flush();
  // Write-outs committed so far (0 when memory only).
  std::uint64_t writeOuts() const;

  void endFrame(World& world) override;
  void focusChanged(World& world, bool gained) override;
  void sceneUnloading(World& world) override;
  void shutdown(World& world) override;
  void dump(const World& world, Value& root) const override;

 private:
  void writeOutNow();

  Store store_;
  std::unique_ptr<WriteBehind> writer_;
};

}  // namespace tb
