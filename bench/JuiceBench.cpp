// The juice scene in autoplay, headless.
//   ratio          = a frame of every module but drawing ÷ a bare Box2D world
//                    with the same bodies, shapes and hinges stepped at the
//                    same rate (0.02 s steps under 1/60 s frames) (goal ≤ 1.3);
//   draw_ratio     = the drawn frame offscreen ÷ bare SDL issuing the same
//                    draw list (goal ≤ 1.1);
//   rasterisations = pictures rasterised on the main thread per steady frame
//                    (goal 0; texts are RenderStats::textRenders, not
//                    counted here); rasterisations_aside: pictures the
//                    raster workers made meanwhile, per steady frame.

#include <box2d/box2d.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "bench/BenchUtil.h"
#include "bench/Box2DCopy.h"
#include "bench/SdlReplay.h"
#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"
#include "engine/gfx/RenderModule.h"
#include "engine/gfx/RenderStats.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"

namespace {

using namespace tb;

using bench::median;

}  // namespace

int main(int argc, char** argv) {
  const bool quick = bench::quickMode(argc, argv);
  Log::setEcho(false);
  std::string folder = "/tmp/bench_juice_XXXXXX";
  Options o;
  o.headless = true;
  o.autoplay = true;
  o.scene = 0;
  o.root = TB_SOURCE_ROOT;
  o.dataDir = mkdtemp(folder.data()) ? folder : ".";
  App app(o);
  if (app.init() != App::exitOk) return 1;
  World& w = app.world();
  constexpr float frame = 1.0f / 60;
  for (int i = 0; i < 60 * 20; ++i) internals(w).frame(frame);  // into steady play

  // Frames of the whole game but drawing, against the bare world. The bare
  // world must step what the game's world steps at the same time: a copy
  // left to run on its own drifts away from it (nothing throws knives into
  // it, its fruit are not held in place, some of its bodies fall asleep while
  // the game's stay busy), and a copy stepped the moment it is made has no
  // contacts and no warm-start impulses yet, which makes its first steps
  // dearer than the game's. So each block of 12 frames (10 steps) is set
  // against a copy of the game's world taken at the block's start, warmed by
  // two untimed steps (contacts found, impulses and sleep timers under way)
  // and then stepped as often as the game stepped in the block. The copies
  // are taken between blocks and stepped after the trial's frames, so that
  // neither side runs with its data pushed out of the caches by the other.
  // Box2D's own timing of the game's steps in the same frames is printed
  // beside it as a check that both step the same world (the game's may be
  // a little dearer: its fruit are put back in place every frame, which
  // moves their broad-phase proxies, and its contact filter and listener run
  // inside the step).
  const int frames = quick ? 120 : 600;
  const int trials = quick ? 5 : 11;
  constexpr int block = 12;
  PhysicsModule& physics = *w.findModule<PhysicsModule>();
  std::vector<double> ours, bare, gameStep;
  int bodies = 0;
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  };
  // The copy meets the layers that the game's contact filter lets meet.
  bench::LayerFilter filterOf(physics);
  for (int t = 0; t < trials; ++t) {
    double oursSum = 0, bareSum = 0, gameStepMs = 0;
    int bareSteps = 0, gameSteps = 0;
    std::vector<std::pair<std::unique_ptr<b2World>, int>> copies;  // with the steps the game made after it
    for (int done = 0; done < frames; done += block) {
      filterOf.note();
      copies.emplace_back(bench::cloneWorld(physics.box2d(), filterOf), 0);
      const std::uint64_t before = physics.stepCount();
      const auto start = Clock::now();
      for (int f = 0; f < block; ++f) internals(w).frame(frame);
      oursSum += since(start);
      copies.back().second = static_cast<int>(physics.stepCount() - before);
      // The block's latest step (Box2D's profile keeps the last one).
      if (physics.stepCount() != before) {
        gameStepMs += physics.box2d().GetProfile().step;
        ++gameSteps;
      }
    }
    for (auto& [copy, steps] : copies) {
      bodies = copy->GetBodyCount();
      for (int i = 0; i < 2; ++i) copy->Step(Time::fixedDeltaTime, 8, 3);
      const auto start = Clock::now();
      for (int s = 0; s < steps; ++s) copy->Step(Time::fixedDeltaTime, 8, 3);
      bareSum += since(start);
      bareSteps += steps;
    }
    ours.push_back(oursSum / frames);
    // Per frame: the bare steps at the game's own rate of steps per frame.
    if (bareSteps > 0) bare.push_back(bareSum / bareSteps * frame / Time::fixedDeltaTime);
    gameStep.push_back(gameSteps ? gameStepMs * 1e6 / gameSteps : 0);
  }
  const double oursNs = median(ours), bareNs = median(bare);

  // The drawn frame, and rasterisations while play goes on.
  RenderModule& rm = *w.findModule<RenderModule>();
  RenderTarget* target = rm.offscreen(w);
  for (int i = 0; i < 600; ++i) {  // pictures and texts seen once
    internals(w).frame(frame);
    rm.drawFrame(w, *target);
  }
  const auto before = RenderStats::rasterisations, asideBefore = RenderStats::rasterisationsAside;
  const int steady = quick ? 120 : 600;
  for (int i = 0; i < steady; ++i) {
    internals(w).frame(frame);
    rm.drawFrame(w, *target);
  }
  const double rasterisations = double(RenderStats::rasterisations - before) / steady;
  const double aside = double(RenderStats::rasterisationsAside - asideBefore) / steady;
  rm.drawFrame(w, *target);
  const DrawList list = rm.lastList();
  auto* renderer = static_cast<SDL_Renderer*>(target->nativeRenderer());
  const std::vector<SDL_Texture*> tex = bench::texturesOf(*target, list);
  const int draws = quick ? 30 : 200;
  std::vector<double> drawn, replayed;
  for (int t = 0; t < trials; ++t) {
    drawn.push_back(bench::nsPerCall([&] { rm.drawFrame(w, *target); }, draws, 1));
    replayed.push_back(bench::nsPerCall([&] { bench::replay(renderer, tex, list); }, draws, 1));
  }

  std::printf("bodies: %d (%d joints)\n", bodies, physics.box2d().GetJointCount());
  std::printf("frame without drawing: ours %.1f us, bare Box2D %.1f us\n", oursNs / 1000, bareNs / 1000);
  std::printf("one step: bare Box2D %.2f us, the game's own b2World::Step %.2f us\n",
              bareNs * Time::fixedDeltaTime / frame / 1000, median(gameStep) / 1000);
  std::printf("drawn frame: ours %.1f us, bare SDL %.1f us (%zu commands)\n", median(drawn) / 1000,
              median(replayed) / 1000, list.cmds.size());
  bench::printResult({{"ratio", oursNs / bareNs},
                      {"draw_ratio", median(drawn) / median(replayed)},
                      {"rasterisations", rasterisations},
                      {"rasterisations_aside", aside}});
  return 0;
}
