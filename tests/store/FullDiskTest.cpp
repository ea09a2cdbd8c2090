// A full disk under the game: its data folder on a small tmpfs, filled while
// the juice game plays and saves, then emptied. The game keeps running, the
// store logs the failure once, and writes again once there is room. Needs
// root to mount; skipped (saying so) where the machine does not allow it.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/App.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/core/WorldInternals.h"
#include "engine/store/StoreModule.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/AppRun.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

using namespace std::chrono_literals;

class SmallDisk {
 public:
  explicit SmallDisk(const std::string& dir) : dir_(dir) {
    std::filesystem::create_directories(dir);
    mounted_ = mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Writes a file until the disk refuses more.
  void fill(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) return;
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }

 private:
  std::string dir_;
  bool mounted_ = false;
};

struct Outcome {
  std::int64_t framesPlayedFull = 0;
  std::int32_t lastFrame = 0;
};

// Plays on a timeline of wall-clock phases: fill the disk, free it, end.
class Phases : public Module {
 public:
  Phases(SmallDisk& disk, std::string filler, Outcome& out) : disk_(disk), filler_(std::move(filler)), out_(out) {}
  void endFrame(World& w) override {
    std::this_thread::sleep_for(1ms);  // about real time: the store writes behind on the wall clock
    const auto since = Clock::now() - start_;
    Store& store = w.module<StoreModule>().store();
    store.setInt("FullDiskFrame", static_cast<std::int32_t>(w.time().frameCount));
    if (phase_ == 0 && since > 300ms) {
      disk_.fill(filler_);
      // A change that needs new pages, so the next write-out cannot fit.
      store.setText("FullDiskPadding", std::string(64 * 1024, 'p'));
      framesWhenFull_ = w.time().frameCount;
      phase_ = 1;
    } else if (phase_ == 1 && since > 1300ms) {
      std::filesystem::remove(filler_);
      out_.framesPlayedFull = w.time().frameCount - framesWhenFull_;
      phase_ = 2;
    } else if (phase_ == 2 && since > 2100ms) {
      out_.lastFrame = static_cast<std::int32_t>(w.time().frameCount);
      w.input().quitRequested = true;
    }
  }

 private:
  using Clock = std::chrono::steady_clock;
  SmallDisk& disk_;
  std::string filler_;
  Outcome& out_;
  Clock::time_point start_ = Clock::now();
  int phase_ = 0;
  std::int64_t framesWhenFull_ = 0;
};

TEST(FullDisk, KeepsTheGameRunningLogsOnceAndWritesAgainWithRoom) {
  TempDir dir;
  const std::string data = dir.file("data");
  SmallDisk disk(data);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  Log::setEcho(false);
  Outcome out;
  const int status = playApp(gameRun(0, data, 1e6), [&](App& app) {
    internals(app.world()).addModule(std::make_unique<Phases>(disk, data + "/filler", out));
  });
  EXPECT_EQ(status, 0);
  EXPECT_GT(out.framesPlayedFull, 100) << "the game stalled while the disk was full";
  EXPECT_EQ(logCount("store: cannot write", LogLevel::Error), 1);
  EXPECT_EQ(logCount("works again", LogLevel::Info), 1);
  EXPECT_EQ(logCount("store:", LogLevel::Error), 1);
  StoreWorld w(data);
  EXPECT_EQ(w.store().getInt("FullDiskFrame"), out.lastFrame);
  EXPECT_EQ(w.store().getText("FullDiskPadding").size(), 64u * 1024);
}

}  // namespace
}  // namespace tb::test
