// The juice scene in autoplay, headless.
//   ratio          = a frame of every module but drawing ÷ a bare Box2D world
//                    with the same bodies, shapes and hinges stepped at the
//                    same rate (0.02 s steps under 1/60 s frames) (goal ≤ 1.3);
//   draw_ratio     = the drawn frame offscreen ÷ bare SDL issuing the same
//                    draw list (goal ≤ 1.1);
//   rasterisations = pictures and texts rasterised on the main thread per
//                    steady frame (goal 0); rasterisations_aside: pictures
//                    the raster workers made meanwhile, per steady frame.

#include <box2d/box2d.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "bench/BenchUtil.h"
#include "bench/Box2DCopy.h"
#include "bench/SdlReplay.h"
#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"
#include "engine/gfx/RenderModule.h"
#include "engine/gfx/RenderStats.h"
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

  // Frames of the whole game but drawing, against the bare world.
  const int frames = quick ? 120 : 600;
  const int trials = quick ? 5 : 11;
  PhysicsModule& physics = *w.findModule<PhysicsModule>();
  std::vector<double> ours, bare;
  int bodies = 0;
  for (int t = 0; t < trials; ++t) {
    auto copy = bench::cloneWorld(physics.box2d());
    bodies = copy->GetBodyCount();
    ours.push_back(bench::nsPerCall([&] { internals(w).frame(frame); }, frames, 1));
    // 0.02 s steps under 1/60 s frames: five steps every six frames.
    const double step = bench::nsPerCall([&] { copy->Step(Time::fixedDeltaTime, 8, 3); }, frames, 1);
    bare.push_back(step * frame / Time::fixedDeltaTime);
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
  std::printf("drawn frame: ours %.1f us, bare SDL %.1f us (%zu commands)\n", median(drawn) / 1000,
              median(replayed) / 1000, list.cmds.size());
  bench::printResult({{"ratio", oursNs / bareNs},
                      {"draw_ratio", median(drawn) / median(replayed)},
                      {"rasterisations", rasterisations},
                      {"rasterisations_aside", aside}});
  return 0;
}
