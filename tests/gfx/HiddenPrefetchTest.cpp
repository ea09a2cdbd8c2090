// What a scene hides after its first frame (a switched-off panel with its
// image, icon and title, an element under a panel group at alpha 0, the
// pictures a sprite's component holds to give it) is made before it is shown,
// with raster workers and without: showing it rasterises and renders nothing
// on the drawing thread, and draws the very pixels a scene that showed it
// from the start draws. Such a prefetch takes only the room the texture
// budget spares, and its texts are rendered in idle time. An element that an
// animation pops in is made at the size it rests at.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/PictureCache.h"
#include "engine/gfx/RenderModule.h"
#include "engine/gfx/RenderStats.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SpriteAsset.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiModule.h"
#include "tests/support/TestWorld.h"

namespace tb {

// Pictures a sprite's object may be given (as a drink's glasses).
class Wardrobe : public Component {
 public:
  std::vector<SpriteAsset> pictures;
};

TB_COMPONENT(Wardrobe) { r.field("pictures", &Wardrobe::pictures); }

namespace test {
namespace {

std::string scene(bool shown) {
  const std::string active = shown ? "true" : "false", alpha = shown ? "1" : "0";
  return R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "active": )" +
         active + R"(, "components": [{"type": "RectTransform", "sizeDelta": [400, 240]},
          {"type": "Image", "sprite": "sprites/ui/panel_wide.svg"}], "children": [
        {"name": "Title", "position": [0, 30], "components": [{"type": "RectTransform", "sizeDelta": [200, 40]},
            {"type": "Text", "text": "WELL DONE", "fontSize": 28}]},
        {"name": "Icon", "position": [0, -30], "components": [{"type": "RectTransform", "sizeDelta": [50, 50]},
            {"type": "Image", "sprite": "sprites/ui/icon_next.svg"}]}]},
      {"name": "Faded", "position": [0, -500], "components": [{"type": "RectTransform", "sizeDelta": [200, 40]},
          {"type": "PanelGroup", "alpha": )" +
         alpha + R"(}, {"type": "Image", "sprite": "sprites/ui/ribbon.svg"}]}]})";
}

class HiddenPrefetch : public ::testing::TestWithParam<int> {
 protected:
  TempDir dir;

  struct Run {
    TestWorld tw{TB_SOURCE_ROOT};
    World& w = tw.world();
    RenderModule& render = w.module<RenderModule>();
  };
  void setUp(Run& run, bool shown) {
    run.tw.useSettings(R"({"render": {"rasterWorkers": )" + std::to_string(GetParam()) + "}}");
    run.tw.build(R"({"name": "Cam", "components": [{"type": "Camera"}]})");
    run.tw.build(std::string(R"({"name": "Drink", "components": [{"type": "SpriteRenderer", "sprite": )") +
                 (shown ? R"("sprites/star.svg")" : R"("sprites/orange.svg")") +
                 R"(}, {"type": "Wardrobe", "pictures": ["sprites/orange.svg", "sprites/star.svg"]}]})");
    run.tw.build(scene(shown));
    run.render.drawHeadless(true);
    run.render.sceneLoaded(run.w);
  }
  std::string png(Run& run, const std::string& name) {
    const std::string file = dir.file(name);
    EXPECT_TRUE(run.render.offscreen(run.w)->savePng(file));
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_P(HiddenPrefetch, WhatASceneHidesIsMadeBeforeItIsShownAndShowsTheSamePixels) {
  Run run;
  setUp(run, false);
  RenderTarget& target = *run.render.offscreen(run.w);
  run.tw.frames(1);
  const auto mainBefore = RenderStats::rasterisations;
  // The drink's picture, then the panel, its icon, the ribbon and the other glass.
  constexpr std::size_t all = 5;
  if (GetParam() == 0) {
    EXPECT_LT(target.cacheSizes().pictures, all) << "with no workers, a little after each frame";
  }
  for (int i = 0; i < 5000 && (target.rasterisingAside() > 0 || target.cacheSizes().pictures < all); ++i) {
    if (GetParam() > 0) SDL_Delay(1);
    run.tw.frames(1);
  }
  ASSERT_EQ(target.cacheSizes().pictures, all);
  if (GetParam() > 0) {
    EXPECT_EQ(RenderStats::rasterisations, mainBefore) << "the hidden ones made by the workers";
  }

  const auto rasters = RenderStats::rasterisations, aside = RenderStats::rasterisationsAside,
             texts = RenderStats::textRenders;
  run.w.findByPath("C/Panel")->setActive(true);
  run.w.findByPath("C/Faded")->getComponent<PanelGroup>()->alpha = 1;
  run.w.findByPath("Drink")->getComponent<SpriteRenderer>()->sprite = SpriteAsset("sprites/star.svg");
  run.tw.frames(1);
  EXPECT_EQ(RenderStats::rasterisations, rasters) << "nothing rasterised as it is shown";
  EXPECT_EQ(RenderStats::rasterisationsAside, aside);
  EXPECT_EQ(RenderStats::textRenders, texts) << "its title rendered before";
  const std::string shown = png(run, "prefetched.png");

  Run fresh;
  setUp(fresh, true);
  fresh.tw.frames(1);
  EXPECT_TRUE(shown == png(fresh, "fresh.png")) << "the pixels of a scene that showed it from its first frame";
}

TEST_P(HiddenPrefetch, APrefetchWithinTheBudgetAsksOnlyForWhatItSparesAndTextsWaitForIdleTime) {
  std::unique_ptr<RenderTarget> target = RenderTarget::offscreen(16, 16, TB_SOURCE_ROOT);
  ASSERT_TRUE(target);
  target->useRasterWorkers(GetParam());
  PictureInfo picture;
  picture.file = "square.svg";
  picture.width = picture.height = 64;
  picture.bytes =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64"/></svg>)";
  const std::size_t one = 64 * 64 * 4;
  target->setTextureBudget(2 * one + 12000);  // two pictures and a short text
  target->beginFrame(1);
  ASSERT_GE(target->picture(picture, 0, 64, 64).id, 0) << "one kept and drawn";
  target->execute(DrawList{});

  const auto texts = RenderStats::textRenders;
  target->setPrefetching(true, true);
  for (int id = 1; id <= 3; ++id) EXPECT_EQ(target->picture(picture, id, 64, 64).id, -1);
  EXPECT_EQ(target->text(7, "SOON", "default", 20, 0).id, -1);
  target->setPrefetching(false);
  EXPECT_EQ(RenderStats::textRenders, texts) << "nothing rendered while prefetching";
  while (target->prefetchIdle(64 * 64)) {
  }
  for (int i = 0; i < 5000 && target->rasterisingAside() > 0; ++i) SDL_Delay(1);
  target->beginFrame(2);  // keeps what the workers finished
  EXPECT_EQ(target->cacheSizes().pictures, 2u) << "one more fits the budget beside the one kept";
  EXPECT_EQ(RenderStats::textRenders, texts + 1) << "the text rendered in idle time";
  const auto rasters = RenderStats::rasterisations + RenderStats::rasterisationsAside;
  EXPECT_GE(target->picture(picture, 1, 64, 64).id, 0);
  EXPECT_GE(target->text(7, "SOON", "default", 20, 0).id, 0);
  EXPECT_EQ(RenderStats::rasterisations + RenderStats::rasterisationsAside, rasters);
  EXPECT_EQ(RenderStats::textRenders, texts + 1);
  target->execute(DrawList{});
}

TEST_P(HiddenPrefetch, AnElementThatPopsInIsMadeAtTheSizeItRestsAt) {
  Run run;
  run.tw.useSettings(R"({"render": {"rasterWorkers": )" + std::to_string(GetParam()) + "}}");
  run.tw.build(R"({"name": "Cam", "components": [{"type": "Camera"}]})");
  // Pop rests at scale 1 once its animation is over, as large as Rest.
  run.tw.build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "Rest", "components": [{"type": "RectTransform", "sizeDelta": [240, 240]}]},
      {"name": "Pop", "active": false, "scale": [0.5, 0.5, 1], "components": [
          {"type": "RectTransform", "sizeDelta": [240, 240]}, {"type": "Image", "sprite": "sprites/star.svg"},
          {"type": "Animator", "controller": "animations/juice/pop.json"}]}]})");
  run.render.drawHeadless(true);
  run.render.sceneLoaded(run.w);
  RenderTarget& target = *run.render.offscreen(run.w);
  // With workers, until the hidden picture has been made aside: on a loaded
  // machine the first frames may pass before a worker has even taken it.
  const auto asideBefore = RenderStats::rasterisationsAside;
  for (int i = 0; i < 5000 && (i < 3 || target.rasterisingAside() > 0 ||
                               (GetParam() > 0 && RenderStats::rasterisationsAside == asideBefore));
       ++i) {
    if (GetParam() > 0) SDL_Delay(1);
    run.tw.frames(1);
  }
  std::vector<UiNode> nodes;
  run.w.module<UiModule>().layout(run.w, UiModule::inputViewport(run.w.screen()), nodes);
  const GameObject* rest = run.w.findByPath("C/Rest");
  auto node = std::find_if(nodes.begin(), nodes.end(), [&](const UiNode& n) { return n.object == rest->handle(); });
  ASSERT_NE(node, nodes.end());
  const SpriteAsset star("sprites/star.svg");
  const PictureInfo* info = PictureLibrary::find(star);
  ASSERT_TRUE(info);
  const int w = int(std::ceil(node->rect.w)), h = int(std::ceil(node->rect.h));
  const auto rasters = RenderStats::rasterisations + RenderStats::rasterisationsAside;
  target.beginFrame(run.w.time().frameCount + 1);
  const TextureInfo t = target.picture(*info, star.id, w, h);
  target.execute(DrawList{});
  EXPECT_EQ(RenderStats::rasterisations + RenderStats::rasterisationsAside, rasters) << "made before it was shown";
  EXPECT_EQ(t.width, PictureCache::fineStep(w)) << "at the size it rests at, crisp";
  EXPECT_EQ(t.height, PictureCache::fineStep(h));
}

INSTANTIATE_TEST_SUITE_P(Workers, HiddenPrefetch, ::testing::Values(0, 2),
                         [](const auto& info) { return info.param ? "withWorkers" : "withoutWorkers"; });

}  // namespace
}  // namespace test
}  // namespace tb
