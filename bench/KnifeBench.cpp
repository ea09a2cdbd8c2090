// The knife-throw scene played by its autoplay, every module but drawing (the
// app headless), against a bare Box2D world stepping the same bodies and
// shapes: copies of the scene's physics world taken during the run are
// rebuilt as plain Box2D worlds and stepped alone.
//   ratio       = the scene's mean frame ÷ (bare step × physics steps per frame) (goal ≤ 1.3)
//   break_ratio = the typical frame of a log's break (pieces get bodies, knives go) ÷ median frame (goal ≤ 2):
//                 the slower of the break's frame and the next, whose step first moves the pieces. The
//                 level's last stick, which asks for the break, falls in the frame before: its cost is
//                 a stick's (mostly Box2D's continuous collision of the thrown knife with the log)
//   stick_ratio = the same for a knife that sticks without breaking the log (not the level's last): the
//                 slowest of the frame before it, its own and the one after, which puts its collider on
//                 the log
//
// The ratio compares like with like, as bench_juice does: 0.02 s steps under
// 1/60 s frames make five steps in six frames, so the scene's side is the
// mean over every frame of a stretch of play (frames that step and frames
// that do not, knives handed out, breaks, game overs), the median over the
// run's stretches (a stretch the shared machine preempted is an outlier), and
// the bare side is its step times the steps per frame. An engine that added
// nothing to Box2D would score 1. The median single frame (one that steps
// once, as five in six do) set against the steps per frame would score 1.2
// for that engine; it is printed beside it, with the median of the frames
// that stepped exactly once against one bare step.

#include <box2d/box2d.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "bench/BenchUtil.h"
#include "bench/Box2DCopy.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/core/WorldInternals.h"
#include "engine/physics/PhysicsModule.h"
#include "game/knife_throw/Game_Controller.h"

int main(int argc, char** argv) {
  using namespace tb;
  const bool quick = bench::quickMode(argc, argv);
  const int frames = quick ? 6000 : 36000;
  Log::setEcho(false);

  Options options;
  // A data dir of its own for each run, as a first start has it: a kept one
  // would carry the last run's progress and reward timers into this one, and
  // what the frame costs would depend on when the bench last ran.
  std::string folder = "/tmp/bench_knife_XXXXXX";
  const char* dataDir = mkdtemp(folder.data()) ? folder.c_str() : "/tmp/tb-bench-knife";
  const char* args[] = {"bench_knife", "--headless", "--scene", "knife",       "--autoplay",
                        "--data-dir",  dataDir,      "--root",  TB_SOURCE_ROOT};
  std::string error;
  if (!parseOptions(static_cast<int>(std::size(args)), args, options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  App app(options);
  if (app.init() != App::exitOk) return 2;
  World& world = app.world();
  PhysicsModule& physics = world.module<PhysicsModule>();
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 600; ++i) internals(world).frame(dt);  // into play, everything loaded and cached

  std::vector<double> times;
  std::vector<std::size_t> breaks;  // frames in which a log's pieces got their bodies
  std::vector<std::size_t> sticks;  // frames in which a knife stuck in the log without breaking it
  std::vector<double> singleStep;   // the frames that stepped physics exactly once
  // The bare world steps what the game's steps at the same time: a copy left
  // to run alone drifts away from the game (no knives are thrown into it,
  // the log is not turned), and a copy stepped the moment it is made has no
  // contacts and no warm-start impulses yet. So each block of 12 frames (10
  // steps) is set against a copy of the game's world taken at the block's
  // start, with the game's layer filter in Box2D's bits, warmed by two
  // untimed steps and then stepped as often as the game stepped in the
  // block. A stretch's copies are stepped after its frames, so that neither
  // side runs with its data pushed out of the caches by the other.
  constexpr int block = 12;
  bench::LayerFilter filterOf(physics);
  std::vector<std::pair<std::unique_ptr<b2World>, int>> copies;  // with the steps the game made after it
  std::vector<double> bareMeans;  // ns per step, each stretch's copies (the median is taken, as for the frames)
  auto stepCopies = [&] {
    double bareSum = 0;
    std::uint64_t bareSteps = 0;
    for (auto& [copy, n] : copies) {
      for (int k = 0; k < 2; ++k) copy->Step(Time::fixedDeltaTime, 8, 3);
      const auto start = std::chrono::steady_clock::now();
      for (int k = 0; k < n; ++k) copy->Step(Time::fixedDeltaTime, 8, 3);
      bareSum += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
      bareSteps += static_cast<std::uint64_t>(n);
    }
    copies.clear();
    if (bareSteps > 0) bareMeans.push_back(bareSum / static_cast<double>(bareSteps));
  };
  std::uint64_t blockStart = physics.stepCount();
  times.reserve(static_cast<std::size_t>(frames));
  singleStep.reserve(static_cast<std::size_t>(frames));
  int bodies = physics.box2d().GetBodyCount();
  for (int i = 0; i < frames; ++i) {
    if (i % block == 0) {
      if (!copies.empty()) copies.back().second = static_cast<int>(physics.stepCount() - blockStart);
      if (i % 600 == 0) stepCopies();
      filterOf.note();
      copies.emplace_back(bench::cloneWorld(physics.box2d(), filterOf), 0);
      blockStart = physics.stepCount();
    }
    const std::uint64_t stepsBefore = physics.stepCount();
    const std::int32_t scoreBefore = Game_Controller::SCORE;
    const auto start = std::chrono::steady_clock::now();
    internals(world).frame(dt);
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::nano>(end - start).count());
    if (physics.stepCount() == stepsBefore + 1) singleStep.push_back(times.back());
    const int now = physics.box2d().GetBodyCount();
    // A stick adds exactly 1 to the score; a restart sets it back to 0.
    if (now >= bodies + 4)
      breaks.push_back(times.size() - 1);
    else if (Game_Controller::SCORE == scoreBefore + 1)
      sticks.push_back(times.size() - 1);
    bodies = now;
  }
  copies.back().second = static_cast<int>(physics.stepCount() - blockStart);
  stepCopies();
  const double steps = static_cast<double>(frames) * dt / Time::fixedDeltaTime;

  // The mean frame of each stretch of 10 s of play (600 frames: a few levels, a
  // break or two), and the median over the stretches.
  constexpr std::size_t stretch = 600;
  std::vector<double> means;
  for (std::size_t at = 0; at + stretch <= times.size(); at += stretch) {
    double sum = 0;
    for (std::size_t f = at; f < at + stretch; ++f) sum += times[f];
    means.push_back(sum / stretch);
  }
  const double mean = bench::median(means);
  const double median = bench::median(times);
  // The break: the frame the pieces get bodies and the one after. The
  // typical break (the median over the run's breaks) is the result; the
  // slowest is printed too (a shared machine preempts a frame now and then).
  // A stick that does not break is measured from the frame before it to the
  // one after, and its frame alone beside it.
  auto windows = [&](const std::vector<std::size_t>& at, std::size_t before) {
    std::vector<double> worst;
    for (std::size_t b : at) {
      double w = 0;
      for (std::size_t f = b >= before ? b - before : b; f <= b + 1 && f < times.size(); ++f) w = std::max(w, times[f]);
      worst.push_back(w);
    }
    std::sort(worst.begin(), worst.end());
    return worst;
  };
  const std::vector<double> breakFrames = windows(breaks, 0);
  const double typicalBreak = breakFrames.empty() ? 0 : breakFrames[breakFrames.size() / 2];
  const double worstBreak = breakFrames.empty() ? 0 : breakFrames.back();
  const std::vector<double> stickFrames = windows(sticks, 1);
  const double typicalStick = stickFrames.empty() ? 0 : stickFrames[stickFrames.size() / 2];
  std::vector<double> stickAlone;
  for (std::size_t f : sticks) stickAlone.push_back(times[f]);
  const double typicalStickAlone = bench::median(stickAlone);

  const double bare = bench::median(bareMeans);
  const double barePerFrame = bare * steps / frames;
  const double singleStepMedian = bench::median(singleStep);

  std::printf("frames: %d (%.2f physics steps each), breaks: %zu, bodies now: %d\n", frames, steps / frames,
              breaks.size(), physics.box2d().GetBodyCount());
  std::printf("scene frame: mean %.2f us (median of %zu stretches of %zu frames), median %.2f us\n", mean / 1000,
              means.size(), stretch, median / 1000);
  std::printf("bare Box2D, same bodies: %.2f us per step, %.2f us per frame\n", bare / 1000, barePerFrame / 1000);
  std::printf("median frame / bare per frame: %.3f; frames of exactly one step, median %.2f us / bare step: %.3f\n",
              median / barePerFrame, singleStepMedian / 1000, singleStepMedian / bare);
  std::printf("break frame: typical %.1f us (%.2f x median), slowest %.1f us (%.2f x median)\n", typicalBreak / 1000,
              typicalBreak / median, worstBreak / 1000, worstBreak / median);
  std::printf(
      "stick frame (%zu sticks that do not break): typical %.1f us (%.2f x median), the frame alone %.1f us "
      "(%.2f x median)\n",
      sticks.size(), typicalStick / 1000, typicalStick / median, typicalStickAlone / 1000, typicalStickAlone / median);
  bench::printResult({{"ratio", mean / barePerFrame},
                      {"break_ratio", typicalBreak / median},
                      {"break_worst_ratio", worstBreak / median},
                      {"stick_ratio", typicalStick / median},
                      {"frame_us", mean / 1000},
                      {"median_frame_us", median / 1000},
                      {"bare_step_us", bare / 1000}});
  return 0;
}
