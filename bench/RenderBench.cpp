// The showcase drawn offscreen at 540 x 960.
//   ratio        = our frame (draw list built from the scene and UI, then
//                  issued) ÷ a bare loop issuing the same draw list into the
//                  same surface through SDL (goal ≤ 1.05);
//   start_ratio  = start to first offscreen frame (app start-up with every
//                  scene validated, the showcase loaded and drawn) ÷ a bare
//                  SDL program that makes the same textures and draws that
//                  frame (goal ≤ 2);
//   rasterisations = pictures rasterised per steady frame (goal 0).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "app/App.h"
#include "bench/BenchUtil.h"
#include "bench/SdlReplay.h"
#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"
#include "engine/gfx/RenderModule.h"
#include "engine/gfx/RenderStats.h"
#include "engine/io/Json.h"

namespace {

using namespace tb;
using Clock = std::chrono::steady_clock;

Options showcaseOptions() {
  Options o;
  o.headless = true;
  o.scene = 2;
  o.root = TB_SOURCE_ROOT;
  return o;
}

// A bare program's first frame: a surface and renderer, the textures the
// frame uses made straight from their files, the list drawn.
double bareStart(const RenderTarget& recorded, const DrawList& list, int textures) {
  auto t0 = Clock::now();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  TTF_Init();
  std::vector<SDL_Texture*> tex(static_cast<std::size_t>(textures), nullptr);
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  for (int id = 0; id < textures; ++id) {
    const auto& rc = recorded.recipe(id);
    SDL_Surface* img = nullptr;
    if (!rc.text.empty()) {
      TTF_Font*& f = fonts[{rc.file, rc.px}];
      if (!f) f = TTF_OpenFont(rc.file.c_str(), rc.px);
      SDL_Color white{255, 255, 255, 255};
      img = rc.wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, rc.text.c_str(), white, Uint32(rc.wrap))
                        : TTF_RenderUTF8_Blended(f, rc.text.c_str(), white);
    } else if (!rc.file.empty()) {
      SDL_RWops* rw = SDL_RWFromFile(rc.file.c_str(), "rb");
      img = IMG_LoadSizedSVG_RW(rw, rc.width, rc.height);
      SDL_RWclose(rw);
    } else {
      img = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_FillRect(img, nullptr, 0xFFFFFFFFu);
    }
    if (img) {
      tex[static_cast<std::size_t>(id)] = SDL_CreateTextureFromSurface(r, img);
      SDL_SetTextureBlendMode(tex[static_cast<std::size_t>(id)], SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(img);
    }
  }
  bench::replay(r, tex, list);
  double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  for (SDL_Texture* t : tex)
    if (t) SDL_DestroyTexture(t);
  for (auto& [_, f] : fonts)
    if (f) TTF_CloseFont(f);
  TTF_Quit();
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
  return seconds;
}

using bench::median;

}  // namespace

int main(int argc, char** argv) {
  const bool quick = bench::quickMode(argc, argv);
  Log::setEcho(false);

  // Start-up, cold each time (pictures forgotten), against the bare program.
  std::vector<double> ours, bare;
  const int startTrials = quick ? 5 : 15;
  for (int i = 0; i < startTrials; ++i) {
    PictureLibrary::forget();
    auto t0 = Clock::now();
    auto app = std::make_unique<App>(showcaseOptions());
    if (app->init() != App::exitOk) {
      std::fprintf(stderr, "bench_render: the showcase does not start\n");
      return 1;
    }
    World& w = app->world();
    RenderModule& rm = *w.findModule<RenderModule>();
    RenderTarget* target = rm.offscreen(w);
    rm.drawFrame(w, *target);
    ours.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    int textures = 0;
    for (const DrawCmd& c : rm.lastList().cmds) textures = std::max(textures, c.texture + 1);
    DrawList list = rm.lastList();
    bare.push_back(bareStart(*target, list, textures));
  }
  const double startRatio = median(ours) / median(bare);

  // Steady frames.
  App app(showcaseOptions());
  if (app.init() != App::exitOk) return 1;
  World& w = app.world();
  RenderModule& rm = *w.findModule<RenderModule>();
  RenderTarget* target = rm.offscreen(w);
  for (int i = 0; i < 240; ++i) {  // the pulsing fruit visits its sizes
    internals(w).frame(1.0f / 60);
    rm.drawFrame(w, *target);
  }
  const auto before = RenderStats::rasterisations;
  const int steady = 120;
  for (int i = 0; i < steady; ++i) {
    internals(w).frame(1.0f / 60);
    rm.drawFrame(w, *target);
  }
  const double rasterisations = double(RenderStats::rasterisations - before) / steady;

  // The same frame, held still, both ways.
  rm.drawFrame(w, *target);
  DrawList list = rm.lastList();
  auto* renderer = static_cast<SDL_Renderer*>(target->nativeRenderer());
  const std::vector<SDL_Texture*> tex = bench::texturesOf(*target, list);
  const int iterations = quick ? 30 : 200;
  const int trials = quick ? 5 : 11;
  double oursNs = 0, bareNs = 0;
  // Interleaved trials, so that a slow spell of the machine hits both sides.
  std::vector<double> o, b;
  for (int t = 0; t < trials; ++t) {
    o.push_back(bench::nsPerCall([&] { rm.drawFrame(w, *target); }, iterations, 1));
    b.push_back(bench::nsPerCall([&] { bench::replay(renderer, tex, list); }, iterations, 1));
  }
  oursNs = median(o);
  bareNs = median(b);

  std::printf("frame: ours %.1f us, bare SDL %.1f us (%zu commands)\n", oursNs / 1000, bareNs / 1000, list.cmds.size());
  std::printf("start: ours %.2f ms, bare SDL %.2f ms\n", median(ours) * 1000, median(bare) * 1000);
  bench::printResult({{"ratio", oursNs / bareNs}, {"start_ratio", startRatio}, {"rasterisations", rasterisations}});
  return 0;
}
