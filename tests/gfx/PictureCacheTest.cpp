// The picture cache's contract, on a small fixture picture drawn straight
// through a render target: which sizes share a raster, that a kept raster is
// reused, and that the byte budget lets the least recently drawn go and their
// texture ids serve again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/WorldInternals.h"
#include "engine/gfx/PictureCache.h"
#include "engine/gfx/RenderModule.h"
#include "engine/gfx/RenderSettings.h"
#include "engine/gfx/RenderStats.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

PictureInfo fixture(int w = 100, int h = 100) {
  PictureInfo p;
  p.file = "fixture.svg";
  p.width = w;
  p.height = h;
  p.bytes = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
            std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
            "\" fill=\"#e04020\"/></svg>";
  return p;
}

class Pictures : public ::testing::Test {
 protected:
  std::unique_ptr<RenderTarget> target = RenderTarget::offscreen(16, 16, TB_SOURCE_ROOT);
  PictureInfo picture = fixture();

  void SetUp() override { ASSERT_TRUE(target); }
  TextureInfo draw(int id, int w, int h) { return target->picture(picture, id, w, h); }
  void endFrame() { target->execute(DrawList{}); }
  // Rasterisations while `frames` runs.
  template <class F>
  std::int64_t rasterised(F&& frames) {
    const auto before = RenderStats::rasterisations;
    frames();
    return RenderStats::rasterisations - before;
  }
};

TEST_F(Pictures, AKeptRasterIsReusedAndABrokenPictureIsNotTriedAgain) {
  TextureInfo first;
  EXPECT_EQ(rasterised([&] { first = draw(0, 40, 40); }), 1);
  EXPECT_GE(first.id, 0);
  EXPECT_EQ(first.width, PictureCache::fineStep(40));
  EXPECT_EQ(rasterised([&] {
              for (int frame = 0; frame < 3; ++frame) {
                EXPECT_EQ(draw(0, 40, 40).id, first.id);
                EXPECT_EQ(draw(0, 39, 40).id, first.id) << "the same step of the fine ladder";
                endFrame();
              }
            }),
            0);
  // Bytes that cannot be read as a picture at all. (Text that is no SVG would
  // do too, but SDL_image then leaks the empty image it parsed.)
  picture.bytes.clear();
  EXPECT_EQ(rasterised([&] { EXPECT_EQ(draw(1, 40, 40).id, -1); }), 1);
  EXPECT_EQ(rasterised([&] {
              endFrame();
              EXPECT_EQ(draw(1, 40, 40).id, -1);
            }),
            0);
}

TEST_F(Pictures, AnAnimationSharesAFewRastersAndPlaysAgainWithoutAnyAndItsRestingSizeIsCrisp) {
  // A pop-in: from nothing to 110 % and back to rest, one size a frame, as a
  // picture 60 x 90 drawn at 120 x 180 at rest.
  picture = fixture(60, 90);
  auto play = [&] {
    std::set<std::pair<int, int>> fineSizes;
    for (int frame = 1; frame <= 24; ++frame) {
      const float s = frame <= 18 ? 1.1f * float(frame) / 18 : 1.1f - 0.1f * float(frame - 18) / 6;
      const int w = int(std::ceil(120 * s)), h = int(std::ceil(180 * s));
      const TextureInfo t = draw(0, w, h);
      EXPECT_GE(t.width, w) << "frame " << frame;
      EXPECT_GE(t.height, h) << "frame " << frame;
      fineSizes.insert({PictureCache::fineStep(w), PictureCache::fineStep(h)});
      endFrame();
    }
    return fineSizes.size();
  };
  std::size_t sizes = 0;
  const auto firstPlay = rasterised([&] { sizes = play(); });
  EXPECT_LT(firstPlay, std::int64_t(sizes) / 2) << "a raster a coarse step, not one a size drawn";
  // At rest it stays a blurred coarse raster only for a few frames.
  TextureInfo rest;
  EXPECT_EQ(rasterised([&] {
              for (int frame = 0; frame < PictureCache::stableFrames; ++frame) {
                rest = draw(0, 120, 180);
                endFrame();
              }
            }),
            1);
  const TextureInfo crisp = draw(1, 120, 180);  // as a picture drawn only at rest
  EXPECT_EQ(rest.width, crisp.width);
  EXPECT_EQ(rest.height, crisp.height);
  endFrame();
  EXPECT_EQ(rasterised([&] { play(); }), 0) << "the next pop-in";
  // Squashed and stretched, a little either way: the same coarse rasters.
  EXPECT_EQ(rasterised([&] {
              for (int frame = 0; frame < 8; ++frame) {
                const float k = 1 + 0.15f * std::sin(float(frame));
                draw(0, int(std::ceil(100 * k)), int(std::ceil(150 / k)));
                endFrame();
              }
            }),
            std::int64_t(0));
  // A still drawn after frames that were not (a screenshot): the size drawn,
  // crisp, as a picture seen for the first time.
  target->beginFrame(100);
  const TextureInfo still = draw(0, 100, 150), asFirst = draw(2, 100, 150);
  EXPECT_EQ(still.width, asFirst.width);
  EXPECT_EQ(still.height, asFirst.height);
  endFrame();
}

TEST_F(Pictures, AnAnimationWithinTheSizeAPictureRestsAtIsDrawnFromThatRaster) {
  // At rest at 120 x 180 first (as the hidden prefetch makes it), then
  // animated one size a frame.
  picture = fixture(60, 90);
  const TextureInfo rest = draw(0, 120, 180);
  endFrame();
  struct Case {
    const char* what;
    float sx, sy;
    int rasters;  // made for the size
    bool fromRest;
    bool covers = true;  // a raster is made in the picture's own proportions
  };
  const Case cases[] = {
      {"popping in from nothing", 0.02f, 0.02f, 0, true},
      {"a quarter", 0.25f, 0.25f, 0, true},
      {"most of the way", 0.9f, 0.9f, 0, true},
      {"squashed within", 1.0f, 0.85f, 0, true},
      {"a bar far narrower than it rests: not pinched from the rest size", 0.3f, 1.0f, 1, false, false},
      {"past the rest size: a coarse raster", 1.1f, 1.1f, 1, false},
      {"within that one", 1.05f, 1.05f, 0, false},
      {"back within the rest size", 0.95f, 0.95f, 0, true},
  };
  for (const Case& c : cases) {
    const int w = int(std::ceil(120 * c.sx)), h = int(std::ceil(180 * c.sy));
    TextureInfo t;
    EXPECT_EQ(rasterised([&] { t = draw(0, w, h); }), c.rasters) << c.what;
    EXPECT_EQ(t.id == rest.id, c.fromRest) << c.what;
    if (c.covers) {
      EXPECT_GE(t.width, w) << c.what;
      EXPECT_GE(t.height, h) << c.what;
    }
    endFrame();
  }
}

TEST_F(Pictures, TheBudgetLetsTheLeastRecentlyDrawnGoAndTheirIdsServeAgain) {
  // Room for three rasters of 64 x 64 (a step of the fine ladder).
  const std::size_t one = 64 * 64 * 4;
  target->setTextureBudget(3 * one);
  int ids[4];
  for (int id = 0; id < 3; ++id) {
    ids[id] = draw(id, 64, 64).id;
    endFrame();
  }
  draw(0, 64, 64);  // drawn again: now the most recent but one
  endFrame();
  EXPECT_EQ(rasterised([&] { ids[3] = draw(3, 64, 64).id; }), 1);
  endFrame();
  EXPECT_EQ(ids[3], ids[1]) << "1 was the least recently drawn; its texture id is used again";
  EXPECT_EQ(target->cacheSizes().pictureBytes, 3 * one);
  EXPECT_EQ(rasterised([&] {
              for (int id : {0, 2, 3}) draw(id, 64, 64);
            }),
            0);
  endFrame();
  EXPECT_EQ(rasterised([&] { draw(1, 64, 64); }), 1);
  endFrame();
  // Many pictures, one after another: memory and texture slots stay put.
  const std::size_t slots = target->cacheSizes().textureSlots;
  for (int id = 10; id < 60; ++id) {
    draw(id, 64, 64);
    endFrame();
  }
  EXPECT_EQ(target->cacheSizes().pictures, 3u);
  EXPECT_EQ(target->cacheSizes().pictureBytes, 3 * one);
  EXPECT_EQ(target->cacheSizes().textureSlots, slots);
}

TEST(RenderSettingsBudget, MegabytesBecomeBytesUpToTheLargestSizeTheBuildHolds) {
  // 4096 MB is 2^32 bytes: one more than a 32-bit size holds (the web build's).
  const double most = static_cast<double>(std::numeric_limits<std::size_t>::max());
  for (double mb : {0.01, 16.0, 4095.0, 4096.0, 5000.0}) {
    RenderSettings s;
    s.textureCacheMB = mb;
    const double expected = std::min(std::min(mb, 4096.0) * 1024 * 1024, most);
    EXPECT_EQ(static_cast<double>(s.textureCacheBytes()), std::floor(expected)) << mb << " MB";
  }
}

TEST_F(Pictures, WhatTheFrameDrawsIsKeptOverTheBudgetUntilTheFrameIsIssued) {
  const std::size_t one = 64 * 64 * 4;
  target->setTextureBudget(one);
  const TextureInfo a = draw(0, 64, 64), b = draw(1, 64, 64), c = draw(2, 64, 64);
  EXPECT_TRUE(target->nativeTexture(a.id) && target->nativeTexture(b.id) && target->nativeTexture(c.id));
  EXPECT_EQ(std::set<int>({a.id, b.id, c.id}).size(), 3u);
  EXPECT_EQ(target->cacheSizes().pictureBytes, 3 * one);
  endFrame();
  draw(3, 64, 64);
  EXPECT_EQ(target->cacheSizes().pictureBytes, one) << "the frame before is no longer drawn";
}

TEST(PictureCacheEviction, WithWorkersAPicturesLastRasterGoesOnlyWhenNoOtherCan) {
  // Picture 0 has one raster, drawn first; picture 1 two, drawn later.
  const std::size_t one = 64 * 64 * 4;
  struct Case {
    bool lastGoLast;
    int evicted;  // the picture whose raster goes first
  };
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    PictureCache cache(3 * one);
    cache.setLastRastersGoLast(c.lastGoLast);
    int texture = 0;
    auto keep = [&](int id, int w) {
      const PictureCache::Choice choice = cache.choose(id, w, 64, 0, 0);
      ASSERT_FALSE(choice.kept);
      cache.add(choice, {texture++, choice.raster.width, choice.raster.height});
      cache.endFrame();
    };
    keep(0, 64);
    cache.beginFrame(10);  // a still: each size its own raster
    keep(1, 64);
    cache.beginFrame(20);
    keep(1, 45);
    std::vector<int> released;
    cache.makeRoom(one, 0, [&](int t) { released.push_back(t); });
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], c.evicted == 0 ? 0 : 1) << "last rasters last: " << c.lastGoLast;
    // Nothing else can go: the last raster of each goes, least recently drawn first.
    released.clear();
    cache.makeRoom(2 * one, 0, [&](int t) { released.push_back(t); });
    EXPECT_FALSE(released.empty());
  }
}

TEST_F(Pictures, TextsShareTheBudgetAndPushPicturesOut) {
  target->setTextureBudget(64 * 64 * 4);
  draw(0, 64, 64);
  endFrame();
  ASSERT_GE(target->text(1, "Score 12345", "default", 40, 0).id, 0);
  EXPECT_EQ(target->cacheSizes().pictures, 0u);
  EXPECT_GT(target->cacheSizes().textBytes, 0u);
  target->forgetText(1);
  EXPECT_EQ(target->cacheSizes().textBytes, 0u);
}

TEST(PictureCacheLadder, AnimatedSizesKeepThePicturesProportionsOnSteppedScales) {
  struct Case {
    const char* what;
    int w, h, nativeW, nativeH;
    std::pair<int, int> expected;
  };
  const Case cases[] = {
      {"half size, a step", 50, 50, 100, 100, {50, 50}},
      {"just above it: the next step", 51, 51, 100, 100, {71, 71}},
      {"squashed: the larger side's scale", 120, 80, 100, 100, {142, 142}},
      {"small: one raster of 32 px", 10, 15, 100, 150, {25, 38}},
      {"tiny native picture", 3, 3, 8, 8, {32, 32}},
      {"stretched far from its proportions: each side", 200, 10, 100, 100, {256, 12}},
      {"unknown proportions: each side", 200, 10, 0, 0, {256, 12}},
      {"too large at its proportions", 2000, 2000, 100, 100, {2048, 2048}},
  };
  for (const Case& c : cases) {
    const auto got = PictureCache::coarseSize(c.w, c.h, c.nativeW, c.nativeH);
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_GE(got.first, std::min(c.w, 2048)) << c.what;
    EXPECT_GE(got.second, std::min(c.h, 2048)) << c.what;
  }
}

TEST(PictureCacheSetting, TheRenderBlockSetsTheBudgetOfTheTargetsDrawnOn) {
  TestWorld tw{TB_SOURCE_ROOT};
  World& w = tw.world();
  // Less than one picture of about 80 x 80 pixels.
  tw.useSettings(R"({"render": {"textureCacheMB": 0.01}})");
  tw.build(R"({"name": "Cam", "components": [{"type": "Camera"}]})");
  GameObject& fruit =
      tw.build(R"({"name": "Fruit", "components": [{"type": "SpriteRenderer", "sprite": "sprites/orange.svg"}]})");
  RenderModule& render = w.module<RenderModule>();
  RenderTarget& target = *render.offscreen(w);
  render.drawFrame(w, target);
  EXPECT_EQ(target.cacheSizes().pictures, 1u);
  w.destroyNow(fruit);
  tw.build(R"({"name": "Star", "components": [{"type": "SpriteRenderer", "sprite": "sprites/star.svg"}]})");
  render.drawFrame(w, target);
  EXPECT_EQ(target.cacheSizes().pictures, 1u) << "the fruit's raster made room for the star's";
}

}  // namespace
}  // namespace tb::test
