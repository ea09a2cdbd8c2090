// The saved-progress store against the bare parts under it, in one run:
//   setget   a set and a get through the game's facade ÷ the same on a plain
//            std::unordered_map (goal: well under 1 µs per call);
//   writeout p99 of writing one changed key out to the file ÷ p99 of a bare
//            SQLite one-row upsert with the same pragmas (goal ≤ 1.3);
//   frame    p99 of a frame that sets a key every frame, as the timed reward
//            does, ÷ p99 of the same frame setting none (goal ≤ 1.05).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchUtil.h"
#include "engine/base/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/WorldInternals.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/StoreModule.h"

namespace tb {

// The scene's per-frame work, as in the frame benchmark.
class BenchSpinner : public Component {
 public:
  float phase = 0;
  void update() override {
    phase += 1.0f / 60;
    if (phase > 1000.0f) phase = 0;
  }
};

// Formats a date-time text every frame; sets it in the store when `saving`.
class BenchRewarder : public Component {
 public:
  static inline bool saving = false;
  int tick = 0;
  char text[40] = {};
  void update() override {
    ++tick;
    std::snprintf(text, sizeof text, "2026-12-23T10:%02d:%02d.0000000Z", (tick / 60) % 60, tick % 60);
    benchmark::DoNotOptimize(text);
    if (saving) Prefs::setText("TimedRewardsTime", text);
  }
};

}  // namespace tb

using tb::BenchRewarder;
using tb::BenchSpinner;
TB_COMPONENT(BenchSpinner) {}
TB_COMPONENT(BenchRewarder) {}

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

double nsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

struct TempFolder {
  std::string path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "twinblade-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : ".";
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// A bare SQLite store file: the same table, pragmas and statement, nothing else.
struct BareUpsert {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  explicit BareUpsert(const std::string& file) {
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr,
                 nullptr, nullptr);
    sqlite3_prepare_v2(
        db, "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value", -1,
        &upsert, nullptr);
  }
  ~BareUpsert() {
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }
  void run(int value) {
    sqlite3_bind_text(upsert, 1, "Coins", 5, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, value);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace tb;
  const bool quick = bench::quickMode(argc, argv);
  Log::setEcho(false);
  TempFolder folder;

  // ---- set and get
  double setget, mapSetget;
  {
    World world;
    internals(world).addModule(std::make_unique<StoreModule>(folder.path + "/setget"));
    int i = 0;
    const int iterations = quick ? 200000 : 2000000;
    const int trials = quick ? 7 : 21;
    setget = bench::nsPerCall(
        [&] {
          Prefs::setInt("Coins", ++i);
          benchmark::DoNotOptimize(Prefs::getInt("Coins"));
        },
        iterations, trials);
    std::unordered_map<std::string, int> map;
    const std::string key = "Coins";
    mapSetget = bench::nsPerCall(
        [&] {
          map[key] = ++i;
          benchmark::DoNotOptimize(map[key]);
        },
        iterations, trials);
  }

  // ---- one changed key written out, against a bare upsert, interleaved
  double writeP99, bareP99;
  {
    const int samples = quick ? 3000 : 30000;
    PrefsFile file(folder.path + "/ours");
    Store store;
    file.open(&store);
    WriteBatch batch;
    BareUpsert bare(folder.path + "/bare.db");
    std::vector<double> ours, base;
    for (int i = 0; i < samples; ++i) {
      auto t = Clock::now();
      store.setInt("Coins", i);
      store.takeChanges(batch);
      file.write(batch);
      batch.clear();
      ours.push_back(nsSince(t));
      t = Clock::now();
      bare.run(i);
      base.push_back(nsSince(t));
    }
    writeP99 = percentile(ours, 0.99);
    bareP99 = percentile(base, 0.99);
  }

  // ---- a frame that sets a key against one that sets none, taking turns so
  // that both see the same machine
  double frameSetP99, frameNoneP99;
  {
    World world;
    internals(world).addModule(std::make_unique<StoreModule>(folder.path + "/frame"));
    for (int i = 0; i < 1000; ++i) world.createObject("o").addComponent<BenchSpinner>();
    world.createObject("reward").addComponent<BenchRewarder>();
    internals(world).frame(1.0f / 60);
    const int frames = quick ? 20000 : 200000;
    std::vector<double> set, none;
    set.reserve(frames);
    none.reserve(frames);
    for (int f = 0; f < 2 * frames; ++f) {
      BenchRewarder::saving = f % 2 == 0;
      const auto t = Clock::now();
      internals(world).frame(1.0f / 60);
      (BenchRewarder::saving ? set : none).push_back(nsSince(t));
    }
    frameSetP99 = percentile(set, 0.99);
    frameNoneP99 = percentile(none, 0.99);
    std::printf("frame p50: setting %.0f ns, none %.0f ns\n", percentile(set, 0.5), percentile(none, 0.5));
    internals(world).shutdown();
  }

  std::printf("set+get:          %.1f ns (unordered_map %.1f ns)\n", setget, mapSetget);
  std::printf("write-out p99:    %.0f ns (bare upsert %.0f ns)\n", writeP99, bareP99);
  std::printf("frame p99:        %.0f ns setting a key, %.0f ns setting none\n", frameSetP99, frameNoneP99);
  bench::printResult({{"setget", setget / mapSetget},
                      {"writeout", writeP99 / bareP99},
                      {"frame", frameSetP99 / frameNoneP99},
                      {"setget_ns", setget},
                      {"writeout_p99_ns", writeP99},
                      {"frame_p99_ns", frameSetP99}});
  return 0;
}
