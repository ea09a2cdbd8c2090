// Pictures rasterised aside: the workers give the very pixels the drawing
// thread would, a broken picture and a pool dropped with work in flight are
// handled, and a render target with workers makes no raster on the drawing
// thread while a picture's size animates, nor for a frame prefetched.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/PictureCache.h"
#include "engine/gfx/RasterPool.h"
#include "engine/gfx/RenderModule.h"
#include "engine/gfx/RenderStats.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SvgBands.h"
#include "engine/io/Json.h"
#include "tests/support/SamePixels.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// A picture with curves, strokes, a gradient of opacity and transparent
// corners: every part of the rasteriser is at work.
std::string art(int w, int h) {
  const std::string W = std::to_string(w), H = std::to_string(h);
  // The radius is a third of the shorter side in whole numbers, so art(60, 90) draws a circle of r
  // 20 about 30,45 and leaves the corners clear but for the stroked curve.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + W + "\" height=\"" + H + "\" viewBox=\"0 0 " + W + " " +
         H + "\"><circle cx=\"" + std::to_string(w / 2) + "\" cy=\"" + std::to_string(h / 2) + "\" r=\"" +
         std::to_string(std::min(w, h) / 3) +
         "\" fill=\"#e04020\" stroke=\"#203040\" stroke-width=\"3\"/><path d=\"M2 2C" + W + " 0 0 " + H + " " + W +
         " " + H + "\" fill=\"none\" stroke=\"#40a060\" stroke-width=\"5\" opacity=\"0.6\"/></svg>";
}

// The largest difference of one channel between two surfaces of one size,
// and how many pixels differ at all.
std::pair<int, int> difference(SDL_Surface* a, SDL_Surface* b) {
  int most = 0, pixels = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      // Each surface is stepped by its own pitch, as the two may pad their rows differently. Four
      // bytes a pixel, and a `b` at least as large as `a`, are taken for granted, so sizes have to
      // be compared before this is called.
      const Uint8* p = static_cast<const Uint8*>(a->pixels) + y * a->pitch + x * 4;
      const Uint8* q = static_cast<const Uint8*>(b->pixels) + y * b->pitch + x * 4;
      int d = 0;
      for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(p[c]) - int(q[c])));
      most = std::max(most, d);
      pixels += d > 0;
    }
  return {most, pixels};
}

TEST(SvgBands, ALargePictureInBandsIsThePictureRasterisedWholeToAFewLevelsAndASmallOneIsNotCut) {
  std::string backdrop;
  ASSERT_TRUE(readTextFile(TB_SOURCE_ROOT "/assets/sprites/juice/bg.svg", backdrop));
  struct Case {
    int w, h;
  };
  // The backdrop as the window's sizes draw it, set by its height or by its width.
  for (const Case c : {Case{609, 1024}, Case{1080, 1920}, Case{1217, 2048}, Case{512, 0}}) {
    const SvgBandPlan plan = planBands(backdrop, c.w, c.h);
    // Asking for two bands or more first keeps the comparison below from being passed by sizes
    // that are never cut.
    ASSERT_GE(plan.bands.size(), 2u) << c.w << " x " << c.h;
    // The stream reads straight from `backdrop` without a copy, and the SVG loader leaves it open,
    // so it is closed here once the surface is made.
    SDL_RWops* in = SDL_RWFromConstMem(backdrop.data(), static_cast<int>(backdrop.size()));
    SDL_Surface* whole = IMG_LoadSizedSVG_RW(in, c.w, c.h);
    SDL_RWclose(in);
    SDL_Surface* banded = rasteriseSvg(backdrop, c.w, c.h);
    ASSERT_TRUE(whole && banded);
    ASSERT_EQ(banded->w, whole->w);
    ASSERT_EQ(banded->h, whole->h);
    const auto [most, pixels] = difference(banded, whole);
    EXPECT_LE(most, 8) << c.w << " x " << c.h;
    // The share is a whole-number division: a surface of 609 x 1024 has 623616 pixels, so fewer
    // than 623 of them may differ, and none by more than 8 levels.
    EXPECT_LT(pixels, whole->w * whole->h / 1000) << c.w << " x " << c.h;
    SDL_FreeSurface(whole);
    SDL_FreeSurface(banded);
  }
  EXPECT_TRUE(planBands(backdrop, 300, 533).bands.empty()) << "small: whole";
  EXPECT_TRUE(planBands(backdrop, 724, 1217).bands.empty()) << "no whole row falls on a whole unit before the bottom";
  std::string moved = art(1080, 1920);
  EXPECT_FALSE(planBands(moved, 1080, 1920).bands.empty());
  moved.replace(moved.find("viewBox=\"0 0"), 13, "viewBox=\"9 0");
  EXPECT_TRUE(planBands(moved, 1080, 1920).bands.empty()) << "its root's viewBox is not plain";
  std::string percent = backdrop;
  // The rect goes in before the last closing tag, as a child of the root. It is the only change
  // from a picture the loop above saw cut at this very size, so an empty plan can only come from
  // it.
  percent.insert(percent.rfind("</svg>"), "<rect width=\"10%\" height=\"5\"/>");
  EXPECT_TRUE(planBands(percent, 1080, 1920).bands.empty()) << "a percentage is of the frame";
}

TEST(RasterPool, WorkersGiveTheDrawingThreadsPixelsBitForBitAndABrokenPictureGivesNone) {
  struct Case {
    int nativeW, nativeH, w, h;
  };
  // In turn: shrunk, enlarged, nearly its own size, and a height of 0, which leaves the height to
  // follow from the width: 1080 x 1920 at 270 wide comes out 480 high.
  const std::vector<Case> cases = {{100, 100, 40, 40}, {60, 90, 133, 200}, {300, 120, 301, 121}, {1080, 1920, 270, 0}};
  RasterPool pool(2);
  ASSERT_EQ(pool.workers(), 2);
  for (std::size_t i = 0; i < cases.size(); ++i)
    pool.submit(i, art(cases[i].nativeW, cases[i].nativeH), cases[i].w, cases[i].h);
  pool.submit(99, "", 40, 40);  // no picture at all (not text SDL_image half-parses and leaks)
  // Key 0 has not been taken yet, so its job is still held whether or not a worker is through with
  // it. Had this text replaced it, the comparison of case 0 below would fail.
  pool.submit(0, "ignored: a job of that key is queued already", 1, 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // done() is not asked first, so take() has to give the finished surface even while a worker is
    // still at it. The caller owns that surface and frees it.
    SDL_Surface* aside = pool.take(i);
    SDL_Surface* here = rasteriseSvg(art(c.nativeW, c.nativeH), c.w, c.h);
    EXPECT_TRUE(samePixels(aside, here)) << "case " << i;
    SDL_FreeSurface(aside);
    SDL_FreeSurface(here);
  }
  EXPECT_EQ(pool.take(99), nullptr);
  EXPECT_FALSE(pool.has(99)) << "a job is gone once taken";
  // With no workers a job is rasterised by the thread that takes it.
  RasterPool none(0);
  none.submit(7, art(100, 100), 50, 50);
  EXPECT_FALSE(none.done(7));
  bool here = false;
  SDL_Surface* s = none.take(7, &here);
  // It was set to false before the call, so only take() can have made it true: that is how a
  // caller learns that the work was done on its own thread.
  EXPECT_TRUE(here);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 50);
  SDL_FreeSurface(s);
}

TEST(RasterPool, DroppedWithWorkInFlightItFinishesWhatRunsAndFreesTheRest) {
  // Round 0 drops the pool right after submitting, round 1 after one job out of the middle was
  // taken, and round 2 once job 0 is finished but still held. Twelve large jobs for two workers
  // make it likely that some are still queued.
  for (int round = 0; round < 3; ++round) {
    RasterPool pool(2);
    for (std::uint64_t k = 0; k < 12; ++k) pool.submit(k, art(1080, 1920), 540, 960);
    if (round == 1) SDL_FreeSurface(pool.take(5));
    if (round == 2)
      while (!pool.done(0)) SDL_Delay(1);  // results finished and never taken
  }                                        // the leak checker of the sanitizer build sees every surface freed
}

// Gives each test a target with two workers and one SVG held in memory. The tests look at raster
// sizes, ids and counters and not at pixels, so a 16 x 16 target is enough for pictures far
// larger. Frame numbers matter: one that follows the last means a picture may be animating, a jump
// means a still.
class AsideTarget : public ::testing::Test {
 protected:
  std::unique_ptr<RenderTarget> target = RenderTarget::offscreen(16, 16, TB_SOURCE_ROOT);
  PictureInfo picture;
  std::int64_t frame = 0;

  void SetUp() override {
    ASSERT_TRUE(target);
    target->useRasterWorkers(2);
    picture.file = "art.svg";
    picture.width = 60;
    picture.height = 90;
    picture.bytes = art(60, 90);
  }
  // Closes the frame at hand with an empty list and opens the one numbered just after it, so a
  // size that changes between two calls counts as an animation.
  void next() {
    target->execute(DrawList{});
    target->beginFrame(++frame);
  }
  // Whether `t` is the raster that serves w x h on a first sight or a still.
  bool crisp(const TextureInfo& t, int w, int h) {
    // The reference is rasterised here at the stepped size, and only width and height are
    // compared. This must not add to RenderStats::rasterisations, since the first test calls it
    // between its two readings of that counter.
    SDL_Surface* s = rasteriseSvg(picture.bytes, PictureCache::fineStep(w), PictureCache::fineStep(h));
    const bool same = s && t.width == s->w && t.height == s->h;
    SDL_FreeSurface(s);
    return same;
  }
  void waitForWorkers() {
    // Gives up after 5000 waits of at least a millisecond, so a stuck worker fails the test
    // instead of hanging it. The assertion leaves only this helper; the calling test goes on.
    for (int i = 0; i < 5000 && target->rasterisingAside() > 0; ++i) SDL_Delay(1);
    ASSERT_EQ(target->rasterisingAside(), 0u);
  }
  // The counters are shared by the whole process and carry over from earlier tests, so only a
  // difference from a reading like this one means anything.
  std::int64_t asideBefore_ = RenderStats::rasterisationsAside;
};

TEST_F(AsideTarget, AnAnimatingSizeMakesNoRasterOnTheDrawingThreadAndComesToRestCrisp) {
  target->beginFrame(++frame);
  EXPECT_GE(target->picture(picture, 0, 120, 180).id, 0) << "first sight: made at once";
  // Read after the first sight, whose raster is made on this thread and must not be counted
  // against the animation.
  const auto before = RenderStats::rasterisations;
  for (int f = 1; f <= 40; ++f) {
    next();
    // The scale runs from 0.32 to 1.1, so the sizes asked for go from 39 x 58 up to 132 x 198,
    // where the picture then rests.
    const float s = 0.3f + 0.8f * float(f) / 40;
    const TextureInfo t = target->picture(picture, 0, int(std::ceil(120 * s)), int(std::ceil(180 * s)));
    EXPECT_GE(t.id, 0) << "frame " << f << ": drawn from a raster at hand";
  }
  TextureInfo rest;
  // The frames go on at one unchanged size until the workers' raster of it turns up, for 400
  // frames at the most.
  for (int f = 0; f < 400 && !crisp(rest, 132, 198); ++f) {
    next();
    rest = target->picture(picture, 0, 132, 198);
    if (!crisp(rest, 132, 198)) SDL_Delay(1);
  }
  EXPECT_EQ(RenderStats::rasterisations, before) << "nothing rasterised on this thread while it moved";
  EXPECT_TRUE(crisp(rest, 132, 198)) << "at rest, its own raster";
  EXPECT_GT(RenderStats::rasterisationsAside, asideBefore_);
  // A still (a frame not following the last) is exact at once, as without workers.
  target->execute(DrawList{});
  target->beginFrame(frame + 10);
  // The two counters are added up, so the one new raster is accepted from either side, but a
  // second one is not.
  const auto stillBefore = RenderStats::rasterisations + RenderStats::rasterisationsAside;
  const TextureInfo still = target->picture(picture, 0, 70, 105);
  EXPECT_TRUE(crisp(still, 70, 105));
  EXPECT_EQ(RenderStats::rasterisations + RenderStats::rasterisationsAside, stillBefore + 1);
}

TEST_F(AsideTarget, APrefetchedFrameIsDrawnFromTheWorkersAndABrokenPictureIsNotTriedAgain) {
  PictureInfo broken = picture;
  broken.bytes.clear();
  target->setPrefetching(true);
  EXPECT_EQ(target->picture(picture, 0, 120, 180).id, -1) << "prefetching draws nothing";
  EXPECT_EQ(target->picture(broken, 1, 40, 40).id, -1);
  EXPECT_EQ(target->text(1, "a text", "default", 20, 0).id, -1);
  target->setPrefetching(false);
  waitForWorkers();
  const auto before = RenderStats::rasterisations;
  // Read when the workers have come to rest, yet two more are expected below: a raster made aside
  // is counted when the target takes it up, not when the worker ends, and the broken picture
  // counts as one.
  const auto asideBefore = RenderStats::rasterisationsAside;
  target->beginFrame(++frame);
  const TextureInfo t = target->picture(picture, 0, 120, 180);
  EXPECT_GE(t.id, 0);
  EXPECT_TRUE(crisp(t, 120, 180));
  EXPECT_EQ(target->picture(broken, 1, 40, 40).id, -1);
  EXPECT_EQ(RenderStats::rasterisations, before) << "the first frame took what the workers made";
  EXPECT_EQ(RenderStats::rasterisationsAside, asideBefore + 2);
  next();
  EXPECT_EQ(target->picture(broken, 1, 40, 40).id, -1);
  EXPECT_EQ(RenderStats::rasterisations + RenderStats::rasterisationsAside, before + asideBefore + 2)
      << "a broken picture is tried once";
  // Workers let go of with jobs queued: what they were at is made here.
  target->setPrefetching(true);
  target->picture(picture, 0, 300, 450);
  target->setPrefetching(false);
  target->useRasterWorkers(0);
  next();
  EXPECT_TRUE(crisp(target->picture(picture, 0, 300, 450), 300, 450));
}

TEST(ScenePrefetch, ASceneLoadedStartsItsPicturesAndItsHiddenOnesAfterTheFirstFrame) {
  TestWorld tw{TB_SOURCE_ROOT};
  World& w = tw.world();
  tw.useSettings(R"({"render": {"rasterWorkers": 2}})");
  tw.build(R"({"name": "Cam", "components": [{"type": "Camera"}]})");
  tw.build(R"({"name": "Fruit", "components": [{"type": "SpriteRenderer", "sprite": "sprites/orange.svg"}]})");
  GameObject& hidden = tw.build(R"({"name": "Star", "active": false, "scale": [1.5, 1.5, 1],
      "components": [{"type": "SpriteRenderer", "sprite": "sprites/star.svg"}]})");
  RenderModule& render = w.module<RenderModule>();
  render.drawHeadless(true);
  render.sceneLoaded(w);
  RenderTarget& target = *render.offscreen(w);
  // Waits as waitForWorkers() does but asserts nothing; if the workers are still busy at the end,
  // the checks that follow have to show it.
  auto settle = [&] {
    for (int i = 0; i < 5000 && target.rasterisingAside() > 0; ++i) SDL_Delay(1);
  };
  settle();
  // Read once the load has settled, and used for both frames below, so neither of them may
  // rasterise on this thread.
  const auto before = RenderStats::rasterisations;
  render.drawFrame(w, target);
  EXPECT_EQ(RenderStats::rasterisations, before) << "the first frame's picture was made as the scene loaded";
  EXPECT_EQ(target.cacheSizes().pictures, 1u);
  // The hidden picture is started only after the first frame, so a second wait is needed before
  // the star is shown.
  settle();
  hidden.setActive(true);
  render.drawFrame(w, target);
  EXPECT_EQ(RenderStats::rasterisations, before) << "the hidden picture was made after the first frame";
  EXPECT_EQ(target.cacheSizes().pictures, 2u);
}

}  // namespace
}  // namespace tb::test
