#include "app/App.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/HeapTuning.h"
#include "app/Modules.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/core/DataBlocks.h"
#include "engine/core/WorldInternals.h"
#include "engine/gfx/DisplayPlatform.h"
#include "engine/gfx/RasterDiskCache.h"
#include "engine/io/Json.h"
#include "engine/io/StateDump.h"
#include "engine/store/DataDir.h"

namespace tb {

namespace {

std::string findRoot(const std::string& given) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!given.empty()) return given;
  if (fs::exists("scenes/build.json", ec)) return ".";
#ifdef TB_SOURCE_ROOT
  if (fs::exists(std::string(TB_SOURCE_ROOT) + "/scenes/build.json", ec)) return TB_SOURCE_ROOT;
#endif
  return ".";
}

bool readSettings(const std::string& file, Value& out, std::vector<std::string>& errors) {
  out = Value::object();
  if (file.empty()) return true;
  std::string error;
  Value doc;
  if (!readJsonFile(file, doc, error)) {
    errors.push_back(error);
    return false;
  }
  if (!doc.isObject()) {
    errors.push_back(file + ": expected an object of settings blocks");
    return false;
  }
  LoadContext ctx;
  ctx.file = file;
  for (const auto& [key, value] : doc.asObject()) {
    ctx.field = key;
    if (const BlockChecker* check = findBlock(BlockKind::Settings, key))
      (*check)(value, ctx);
    else
      ctx.fail("unknown settings block");
  }
  errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
  out = std::move(doc);
  return ctx.errors.empty();
}

// SIGTERM (a session ending, a process manager stopping the game) ends the
// frame loop as closing the window does, so everything is written out.
volatile std::sig_atomic_t terminateRequested = 0;
extern "C" void onTerminate(int) { terminateRequested = 1; }

}  // namespace

App::App(Options options) : options_(std::move(options)), memoryLog_(options_.logMemoryEvery) {}

App::~App() = default;

int App::init() {
  tuneHeap();
  if (!options_.headless && !displayAvailable()) {
    options_.headless = true;
    options_.headlessForced = true;
  }
  if (!options_.logFile.empty() && !Log::openFile(options_.logFile)) {
    std::fprintf(stderr, "twinblade: --log: cannot write '%s'\n", options_.logFile.c_str());
    return exitBadInput;
  }
  if (!options_.scriptFile.empty()) {
    std::string text, error;
    if (!readTextFile(options_.scriptFile, text)) {
      std::fprintf(stderr, "twinblade: --script: cannot read '%s'\n", options_.scriptFile.c_str());
      return exitBadInput;
    }
    if (!parseScript(text, options_.scriptFile, script_, error)) {
      std::fprintf(stderr, "twinblade: %s\n", error.c_str());
      return exitBadInput;
    }
  }

  world_ = std::make_unique<World>();
  World& w = *world_;
  w.random().reseed(options_.seed);
  // Whole milliseconds, so that the --now a recording writes for its replay
  // names this very moment.
  SystemTime start = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  int offsetMinutes = 0;
  if (options_.now && !parseIso8601(*options_.now, start, &offsetMinutes)) {
    std::fprintf(stderr, "twinblade: --now: '%s' is not an ISO-8601 date-time\n", options_.now->c_str());
    return exitBadInput;
  }
  if (options_.now || options_.headless) w.clock().simulate(start);
  // The offset written in --now is the simulated device's time zone.
  w.clock().setUtcOffset(offsetMinutes);

  std::vector<std::string> errors;
  Value settings;
  readSettings(options_.settingsFile, settings, errors);
  internals(w).setSettings(std::move(settings));

  const std::string root = findRoot(options_.root);
  internals(w).setDataRoot(root);
  loader_ = std::make_unique<SceneLoader>(w, root);
  std::vector<Override> overrides;
  for (const auto& text : options_.overrides) {
    Override o;
    std::string error;
    if (!Override::parse(text, o, error))
      errors.push_back("--set: " + error);
    else
      overrides.push_back(std::move(o));
  }
  loader_->setOverrides(std::move(overrides));
  std::string error;
  if (!loader_->loadBuildList(error))
    errors.push_back(error);
  else if (static_cast<std::size_t>(options_.scene) >= internals(w).buildList().size())
    errors.push_back("--scene: there is no build index " + std::to_string(options_.scene));
  if (errors.empty()) {
    // The frame runs the modules in the order they were made. Building a scene
    // makes these two (to parse animation controllers and sound presets), so
    // they are made here first, the same way whichever scene starts.
    w.module<AnimationModule>();
    w.module<AudioModule>();
    if (options_.validateOnly) {
      loader_->validateAll(errors);
    } else {
      // --data-dir, else the per-user data folder; empty when there is none
      // (the store then stays in memory, screenshots go to the working folder)
      dataDir_ = resolveDataDir(options_.dataDir);
#ifndef __EMSCRIPTEN__
      // The pictures the start scene's first frame used last time are read
      // back from disk meanwhile, on a thread of their own, when frames are
      // drawn.
      if (!dataDir_.empty()) {
        rasters_ = std::make_shared<RasterDiskCache>(dataDir_ + "/rasters");
        if (!options_.headless || options_.drawHeadless) rasters_->preload(options_.scene);
      }
#endif
      // The start scene is built once, and checked from that build. The other
      // scenes are checked as they load, so that their reading is off the way
      // to the first frame; an override, though, must name something in some
      // scene, so with overrides every scene is checked now.
      loader_->prepareScene(options_.scene, !loader_->overridesEmpty(), errors);
    }
  }
  if (!errors.empty()) {
    for (const auto& e : errors) std::fprintf(stderr, "twinblade: %s\n", e.c_str());
    return exitBadInput;
  }
  if (options_.validateOnly) return exitOk;

  if (!addEngineModules(*this, w, options_)) return exitBadInput;
  if (options_.headlessForced) Log::info("no display: running headless");
  if (!internals(w).loadSceneNow(options_.scene)) return exitBadInput;
  lastFrame_ = std::chrono::steady_clock::now();
  return exitOk;
}

bool App::finished() const {
  if (!loader_->failedLoad().empty()) return true;
  if (quit_ || world_->input().quitRequested || terminateRequested) return true;
  const Time& t = world_->time();
  if (options_.frames) return t.frameCount >= *options_.frames;
  if (options_.seconds) return t.unscaledTime >= *options_.seconds - 1e-9;
  // Headless with no end given: a short demo run.
  if (options_.headless && script_.empty()) return t.frameCount >= 600;
  return false;
}

void App::applyScript() {
  Input& in = world_->input();
  if (releasePointer_) {
    in.pointerUp = true;
    in.pointerHeld = false;
    releasePointer_ = false;
  }
  // Actions due by the end of the coming frame.
  const double frameEnd = world_->time().unscaledTime + options_.dt;
  while (nextAction_ < script_.size() && script_[nextAction_].at <= frameEnd + 1e-9) {
    const ScriptAction& a = script_[nextAction_++];
    switch (a.kind) {
      case ScriptAction::Kind::Tap:
        in.pointerDown = true;
        in.pointerHeld = true;
        in.pointerPosition =
            a.hasPosition ? Vec2(a.x, a.y) : Vec2(world_->screen().width / 2.0f, world_->screen().height / 2.0f);
        releasePointer_ = true;
        break;
      case ScriptAction::Kind::Click:
        in.scriptClicks.push_back(a.text);
        break;
      case ScriptAction::Kind::Key:
        (a.text == "back" ? in.backDown : in.deleteDown) = true;
        break;
      case ScriptAction::Kind::Focus:
        in.focusChanges.push_back(a.flag);
        break;
      case ScriptAction::Kind::Screenshot:
        world_->captureScreen(a.text);
        break;
      case ScriptAction::Kind::Dump:
        if (!writeDump(a.text)) Log::error("dump: cannot write " + a.text);
        break;
      case ScriptAction::Kind::Quit:
        quit_ = true;
        break;
    }
  }
}

int App::run() {
  // SIGTERM ends the frame loop like a quit, so everything is written out.
  terminateRequested = 0;
  auto previous = std::signal(SIGTERM, onTerminate);
  while (step()) {
  }
  std::signal(SIGTERM, previous == SIG_ERR ? SIG_DFL : previous);
  return finish();
}

bool App::step() {
  if (finished()) return false;
  applyScript();
  if (quit_) return false;
  // Headless frames take the fixed frame time; a window runs on real time
  // (from the end of init() for the first frame).
  float dt = options_.dt;
  if (!options_.headless) {
    auto now = std::chrono::steady_clock::now();
    dt = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
  }
  internals(*world_).frame(dt);
  memoryLog_.afterFrame(world_->time().unscaledTime);
  return true;
}

int App::finish() {
  World& w = *world_;
  internals(w).shutdown();
  if (!options_.screenshotFile.empty()) w.captureScreen(options_.screenshotFile);
  if (!options_.dumpFile.empty() && !writeDump(options_.dumpFile)) {
    std::fprintf(stderr, "twinblade: --dump: cannot write '%s'\n", options_.dumpFile.c_str());
  }
  // A scene with bad data, found as it loaded in play, ends the run as bad
  // data found at start does (its errors are in the log already).
  return loader_->failedLoad().empty() ? exitOk : exitBadInput;
}

bool App::writeDump(const std::string& file) { return writeTextFile(file, dumpState(*world_).toPrettyJson(1) + "\n"); }

}  // namespace tb
