#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraShaker.h"
#include "engine/gfx/Painter.h"
#include "engine/gfx/ParticleEffect.h"
#include "engine/gfx/RenderModule.h"
#include "engine/gfx/RenderStats.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Viewport.h"
#include "engine/io/StateDump.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

TEST(Letterbox, FitsTheReferenceAndCentresIt) {
  struct Case {
    float w, h, refW, refH;
    PixelRect expected;
  };
  const Case cases[] = {
      {540, 960, 1080, 1920, {0, 0, 540, 960}},      // exact aspect
      {1000, 960, 1080, 1920, {230, 0, 540, 960}},   // bars left and right
      {540, 1200, 1080, 1920, {0, 120, 540, 960}},   // bars top and bottom
      {1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},  // landscape
  };
  for (const Case& c : cases) {
    PixelRect r = letterbox(c.w, c.h, c.refW, c.refH);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.w, c.expected.w);
    EXPECT_FLOAT_EQ(r.h, c.expected.h);
  }
}

TEST(Fills, AnOpaqueColourIsWrittenAsItIsAndATranslucentOneBlends) {
  auto target = RenderTarget::offscreen(8, 4, TB_SOURCE_ROOT);
  ASSERT_TRUE(target);
  DrawList list;
  auto fill = [&](PixelRect r, Rgba c) {
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Fill;
    cmd.dst = r;
    cmd.color = c;
    list.cmds.push_back(cmd);
  };
  fill({0, 0, 8, 4}, {10, 20, 200, 255});
  fill({0, 0, 4, 4}, {250, 0, 0, 128});   // over the blue
  fill({4, 0, 4, 4}, {0, 240, 30, 255});  // replaces it
  fill({6, 0, 2, 4}, {0, 0, 0, 0});       // changes nothing
  target->execute(list);
  std::uint32_t px[8 * 4] = {};
  ASSERT_EQ(SDL_RenderReadPixels(static_cast<SDL_Renderer*>(target->nativeRenderer()), nullptr,
                                 SDL_PIXELFORMAT_ARGB8888, px, 8 * 4),
            0);
  const std::uint32_t left = px[1 * 8 + 1], right = px[2 * 8 + 7];
  EXPECT_EQ(left >> 24, 0xFFu);
  EXPECT_NEAR(double((left >> 16) & 0xFF), 250 * 128 / 255.0 + 10 * 127 / 255.0, 2);
  EXPECT_NEAR(double(left & 0xFF), 200 * 127 / 255.0, 2);
  EXPECT_EQ(right, 0xFF00F01Eu);
  EXPECT_EQ(px[0 * 8 + 5], 0xFF00F01Eu);
}

TEST(Fills, GiveThePixelsOfSdlsOwnBlendWhateverTheRectColourAndClip) {
  constexpr int w = 37, h = 23;
  auto target = RenderTarget::offscreen(w, h, TB_SOURCE_ROOT);
  ASSERT_TRUE(target);
  SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(plain);
  ASSERT_TRUE(sdl);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  DrawList list;
  std::uint32_t seed = 12345;
  auto next = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % std::uint32_t(n));
  };
  for (int i = 0; i < 300; ++i) {
    DrawCmd cmd;
    cmd.dst = {float(next(60) - 10) + float(next(100)) / 100, float(next(40) - 8) + float(next(100)) / 100,
               float(next(30)) + float(next(100)) / 100, float(next(20)) + float(next(100)) / 100};
    if (cmd.dst.w <= 0 || cmd.dst.h <= 0) continue;
    const SDL_FRect r{cmd.dst.x, cmd.dst.y, cmd.dst.w, cmd.dst.h};
    if (next(8) == 0) {
      cmd.kind = DrawCmd::Kind::Clip;
      SDL_Rect clip{int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.w)), int(std::ceil(r.h))};
      SDL_RenderSetClipRect(sdl, &clip);
    } else if (next(8) == 0) {
      cmd.kind = DrawCmd::Kind::Unclip;
      SDL_RenderSetClipRect(sdl, nullptr);
    } else {
      cmd.kind = DrawCmd::Kind::Fill;
      const int alphas[] = {0, 1, 77, 128, 153, 254, 255};
      cmd.color = {std::uint8_t(next(256)), std::uint8_t(next(256)), std::uint8_t(next(256)),
                   std::uint8_t(next(3) == 0 ? alphas[next(7)] : next(256))};
      SDL_SetRenderDrawColor(sdl, cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a);
      SDL_RenderFillRectF(sdl, &r);
    }
    list.cmds.push_back(cmd);
  }
  target->execute(list);
  std::vector<std::uint32_t> ours(w * h), theirs(w * h);
  ASSERT_EQ(SDL_RenderReadPixels(static_cast<SDL_Renderer*>(target->nativeRenderer()), nullptr,
                                 SDL_PIXELFORMAT_ARGB8888, ours.data(), w * 4),
            0);
  ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, theirs.data(), w * 4), 0);
  int differ = 0;
  for (std::size_t i = 0; i < ours.size(); ++i) differ += ours[i] != theirs[i];
  EXPECT_EQ(differ, 0);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(plain);
}

// A camera and one sprite, drawn offscreen at the default 540 x 960.
class Drawing : public ::testing::Test {
 protected:
  TestWorld tw{TB_SOURCE_ROOT};
  World& w = tw.world();
  RenderModule& render = w.module<RenderModule>();

  void SetUp() override { tw.build(R"({"name": "Cam", "components": [{"type": "Camera"}]})"); }
  RenderTarget& target() { return *render.offscreen(w); }
  std::vector<DrawCmd> spriteCmds() {
    std::vector<DrawCmd> out;
    for (const DrawCmd& c : render.lastList().cmds)
      if (c.kind == DrawCmd::Kind::Copy || c.kind == DrawCmd::Kind::Geometry) out.push_back(c);
    return out;
  }
};

TEST_F(Drawing, ASecondFrameRasterisesAndRendersNothing) {
  tw.build(R"({"name": "Fruit", "components": [{"type": "SpriteRenderer", "sprite": "sprites/orange.svg"}]})");
  GameObject& canvas = tw.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Label", "components": [{"type": "Text", "text": "12"}]}]})");
  auto* text = canvas.child(0)->getComponent<Text>();
  render.drawFrame(w, target());
  const auto rasters = RenderStats::rasterisations, texts = RenderStats::textRenders;
  EXPECT_GT(rasters, 0);
  render.drawFrame(w, target());
  EXPECT_EQ(RenderStats::rasterisations, rasters);
  EXPECT_EQ(RenderStats::textRenders, texts);

  text->color = Color(1, 0, 0, 1);  // a tint, not a new text
  render.drawFrame(w, target());
  EXPECT_EQ(RenderStats::textRenders, texts);
  text->text = "13";
  render.drawFrame(w, target());
  EXPECT_EQ(RenderStats::textRenders, texts + 1);
  text->fontSize = 60;
  render.drawFrame(w, target());
  EXPECT_EQ(RenderStats::textRenders, texts + 2);
}

TEST_F(Drawing, TextsOfRemovedObjectsAreLetGoAndEqualTextsShareATexture) {
  auto canvas = [&] {
    return &tw.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "Text", "text": "Score"}]},
        {"name": "B", "components": [{"type": "Text", "text": "Score"}]},
        {"name": "C", "components": [{"type": "Text", "text": "12"}]}]})");
  };
  render.drawFrame(w, target());
  const RenderTarget::CacheSizes empty = target().cacheSizes();
  GameObject* c = canvas();
  render.drawFrame(w, target());
  const RenderTarget::CacheSizes one = target().cacheSizes();
  EXPECT_EQ(one.textOwners, empty.textOwners + 3);
  EXPECT_EQ(one.texts, empty.texts + 2) << "the two owners of \"Score\" share its texture";
  EXPECT_EQ(one.liveTextures, empty.liveTextures + 2);
  // A text that changes again and again keeps one texture, in one slot.
  auto* counter = c->child(2)->getComponent<Text>();
  for (int i = 0; i < 50; ++i) {
    counter->text = std::to_string(i);
    render.drawFrame(w, target());
  }
  EXPECT_EQ(target().cacheSizes().liveTextures, one.liveTextures);
  EXPECT_LE(target().cacheSizes().textureSlots, one.textureSlots + 1);
  // As scene loads do: the objects go, others showing the same come, many times.
  for (int load = 0; load < 20; ++load) {
    w.destroyNow(*c);
    tw.frames(1);
    render.drawFrame(w, target());
    const RenderTarget::CacheSizes gone = target().cacheSizes();
    EXPECT_EQ(gone.textOwners, empty.textOwners) << "load " << load;
    EXPECT_EQ(gone.texts, empty.texts) << "load " << load;
    EXPECT_EQ(gone.liveTextures, empty.liveTextures) << "load " << load;
    c = canvas();
    render.drawFrame(w, target());
  }
  const RenderTarget::CacheSizes last = target().cacheSizes();
  EXPECT_EQ(last.textOwners, one.textOwners);
  EXPECT_EQ(last.texts, one.texts);
  EXPECT_EQ(last.liveTextures, one.liveTextures);
  EXPECT_LE(last.textureSlots, one.textureSlots + 1);
}

// A texture's pixels, read back (offscreen textures are streaming ones).
std::vector<std::uint32_t> texturePixels(RenderTarget& t, int id) {
  auto* tex = static_cast<SDL_Texture*>(t.nativeTexture(id));
  int w = 0, h = 0;
  void* pixels = nullptr;
  int pitch = 0;
  std::vector<std::uint32_t> out;
  if (!tex || SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0 ||
      SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0)
    return out;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) + y * pitch);
    out.insert(out.end(), row, row + w);
  }
  SDL_UnlockTexture(tex);
  return out;
}

TEST(Texts, AChangedTextOfTheSameSizeIsWrittenIntoItsTextureUnlessAnotherOwnerSharesIt) {
  auto target = RenderTarget::offscreen(64, 64, TB_SOURCE_ROOT);
  auto fresh = RenderTarget::offscreen(64, 64, TB_SOURCE_ROOT);
  ASSERT_TRUE(target && fresh);
  auto renderedAlone = [&](const std::string& content) {
    const TextureInfo t = fresh->text(99, content, "default", 40, 0);
    return texturePixels(*fresh, t.id);
  };
  // A score that counts up: digits of one width keep one texture.
  const TextureInfo first = target->text(1, "12", "default", 40, 0);
  ASSERT_GE(first.id, 0);
  const std::size_t live = target->cacheSizes().liveTextures;
  const std::int64_t made = RenderStats::texturesMade;
  const TextureInfo next = target->text(1, "13", "default", 40, 0);
  EXPECT_EQ(next.id, first.id);
  EXPECT_EQ(RenderStats::texturesMade, made) << "no texture made";
  EXPECT_EQ(target->cacheSizes().liveTextures, live);
  EXPECT_EQ(texturePixels(*target, next.id), renderedAlone("13"));
  EXPECT_EQ(target->text(2, "13", "default", 40, 0).id, next.id) << "shared by its new name";
  // Now two owners show "13": the first one's change leaves the other's as it was.
  const TextureInfo changed = target->text(1, "14", "default", 40, 0);
  EXPECT_NE(changed.id, next.id);
  EXPECT_EQ(texturePixels(*target, changed.id), renderedAlone("14"));
  EXPECT_EQ(texturePixels(*target, next.id), renderedAlone("13"));
  // Another size gets a texture of its own, and the old one goes.
  const TextureInfo wider = target->text(1, "1400", "default", 40, 0);
  EXPECT_GT(wider.width, changed.width);
  EXPECT_EQ(texturePixels(*target, wider.id), renderedAlone("1400"));
  EXPECT_EQ(target->cacheSizes().liveTextures, live + 1) << "\"13\" and \"1400\"";
}

TEST_F(Drawing, ATextScaledByAnAnimationRendersEachSizeOnceUntilItsContentChanges) {
  GameObject& canvas = tw.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Title", "components": [{"type": "Text", "text": "LEVEL COMPLETE!"}]}]})");
  auto* text = canvas.child(0)->getComponent<Text>();
  render.drawFrame(w, target());
  const RenderTarget::CacheSizes before = target().cacheSizes();
  const auto renders = RenderStats::textRenders;
  const int pop[] = {32, 36, 42, 44, 38};  // a panel opening: grows, overshoots, settles
  for (int open = 0; open < 3; ++open)
    for (int size : pop) {
      text->fontSize = size;
      render.drawFrame(w, target());
    }
  EXPECT_EQ(RenderStats::textRenders, renders + 5) << "each size once, however often the panel opens";
  text->text = "MISSED!";
  render.drawFrame(w, target());
  EXPECT_EQ(RenderStats::textRenders, renders + 6);
  EXPECT_EQ(target().cacheSizes().liveTextures, before.liveTextures) << "the sizes of the old content are let go";
  w.destroyNow(canvas);
  tw.frames(1);
  render.drawFrame(w, target());
  EXPECT_EQ(target().cacheSizes().liveTextures, before.liveTextures - 1);
}

TEST_F(Drawing, ATextWhoseSizeAnimatesIsItsLastRenderingScaledUntilTheSizeRests) {
  RenderTarget& t = target();
  const std::uint64_t key = 7;
  const std::string content = "LEVEL 12";
  std::int64_t frame = 100;
  auto at = [&](int px, std::int64_t number) {
    t.beginFrame(number);
    TextureInfo got = t.text(key, content, "default", px, 0);
    t.execute(DrawList{});
    return got;
  };
  const TextureInfo first = at(30, frame);
  ASSERT_GE(first.id, 0);
  const auto renders = RenderStats::textRenders;
  for (int px : {33, 37, 42, 45, 43, 41}) {  // a panel popping in: grows, overshoots, settles
    const TextureInfo scaled = at(px, ++frame);
    EXPECT_EQ(scaled.id, first.id) << px;
    EXPECT_NEAR(scaled.height, first.height * px / 30.0, 1.0) << px;
  }
  EXPECT_EQ(RenderStats::textRenders, renders) << "no size of the animation renders";
  TextureInfo rest = at(40, ++frame);
  EXPECT_EQ(rest.id, first.id) << "a size asked for once has not rested yet";
  for (int i = 0; i < 3; ++i) rest = at(40, ++frame);
  EXPECT_EQ(RenderStats::textRenders, renders + 1);
  EXPECT_NE(rest.id, first.id);
  EXPECT_EQ(t.recipe(rest.id).px, 40) << "at rest, its exact rendering";
  EXPECT_EQ(at(40, ++frame).id, rest.id);
  // A still (a frame that does not follow the last) is exact at once, and so
  // is a text whose content changes.
  const TextureInfo still = at(52, frame + 10);
  EXPECT_EQ(t.recipe(still.id).px, 52);
  frame += 10;
  EXPECT_EQ(t.recipe(at(47, ++frame).id).px, 52);
  // Drawn from the nearest rendering it has: the smallest at or above the
  // size, else the largest.
  EXPECT_EQ(t.recipe(at(36, ++frame).id).px, 40);
  EXPECT_EQ(t.recipe(at(20, ++frame).id).px, 30);
  EXPECT_EQ(t.recipe(at(60, ++frame).id).px, 52);
  t.beginFrame(++frame);
  const TextureInfo changed = t.text(key, "LEVEL 13", "default", 44, 0);
  t.execute(DrawList{});
  EXPECT_EQ(t.recipe(changed.id).text, "LEVEL 13");
  EXPECT_EQ(t.recipe(changed.id).px, 44);
  EXPECT_EQ(RenderStats::textRenders, renders + 3);
}

TEST_F(Drawing, AWrappedTextInABoxThatPulsesAroundItRendersOnceAndAsAnyWiderBoxWould) {
  const std::string content = "TAP TO PLAY";
  const std::uint64_t key = Painter::labelKey(content, 34);
  const auto renders = RenderStats::textRenders;
  TextureInfo t;
  for (int wrap = 263; wrap <= 295; ++wrap) t = target().text(key, content, "default", 34, wrap);
  EXPECT_EQ(RenderStats::textRenders, renders + 1);
  const RenderTarget::Recipe made = target().recipe(t.id);
  ASSERT_GT(made.wrap, 0);
  ASSERT_LE(made.wrap, 263);
  // The very pixels the widest box would have had.
  ASSERT_GT(TTF_WasInit(), 0) << "the target renders with it";
  TTF_Font* f = TTF_OpenFont(made.file.c_str(), 34);
  ASSERT_TRUE(f);
  SDL_Surface* a = TTF_RenderUTF8_Blended_Wrapped(f, content.c_str(), {255, 255, 255, 255}, Uint32(made.wrap));
  SDL_Surface* b = TTF_RenderUTF8_Blended_Wrapped(f, content.c_str(), {255, 255, 255, 255}, 295);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->w, b->w);
  ASSERT_EQ(a->h, b->h);
  int differ = 0;
  for (int y = 0; y < a->h; ++y)
    differ += std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                          std::size_t(a->w) * 4) != 0;
  EXPECT_EQ(differ, 0);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  TTF_CloseFont(f);
  // A box it does not fit: broken into lines, a new texture.
  const TextureInfo narrow = target().text(key, content, "default", 34, 120);
  EXPECT_EQ(RenderStats::textRenders, renders + 2);
  EXPECT_GT(narrow.height, t.height);
}

TEST_F(Drawing, APulsingSpriteSettlesOnAFewTextures) {
  GameObject& o =
      tw.build(R"({"name": "Fruit", "components": [{"type": "SpriteRenderer", "sprite": "sprites/orange.svg"}]})");
  for (int i = 0; i < 40; ++i) {
    o.transform().setLocalScale(Vec3(1.0f + 0.1f * std::sin(float(i) * 0.3f)));
    render.drawFrame(w, target());
  }
  const auto rasters = RenderStats::rasterisations;
  for (int i = 0; i < 40; ++i) {
    o.transform().setLocalScale(Vec3(1.0f + 0.1f * std::sin(float(i) * 0.3f)));
    render.drawFrame(w, target());
  }
  EXPECT_EQ(RenderStats::rasterisations, rasters);
}

TEST_F(Drawing, ATurnAboutXSquashesAndATurnAboutXAndZShears) {
  // 160 px picture, 1.6 units, at 50 px a unit on a 960 px high surface.
  GameObject& o =
      tw.build(R"({"name": "Fruit", "components": [{"type": "SpriteRenderer", "sprite": "sprites/orange.svg"}]})");
  struct Case {
    Vec3 euler;
    DrawCmd::Kind kind;
    float w, h, angle;
  };
  const Case cases[] = {
      {{0, 0, 0}, DrawCmd::Kind::Copy, 80, 80, 0},
      {{60, 0, 0}, DrawCmd::Kind::Copy, 80, 40, 0},  // squashed to cos 60
      {{0, 60, 0}, DrawCmd::Kind::Copy, 40, 80, 0},
      {{0, 0, 90}, DrawCmd::Kind::Copy, 80, 80, -90},  // counter-clockwise on screen
      {{60, 0, 30}, DrawCmd::Kind::Geometry, 0, 0, 0},
  };
  for (const Case& c : cases) {
    o.transform().setLocalEulerAngles(c.euler);
    render.drawFrame(w, target());
    auto cmds = spriteCmds();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].kind, c.kind) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    if (c.kind != DrawCmd::Kind::Copy) continue;
    EXPECT_NEAR(cmds[0].dst.w, c.w, 0.01f);
    EXPECT_NEAR(cmds[0].dst.h, c.h, 0.01f);
    EXPECT_NEAR(std::remainder(cmds[0].angle - c.angle, 360.0f), 0, 0.01f);
    EXPECT_NEAR(cmds[0].dst.x + cmds[0].dst.w / 2, 270, 0.01f);
  }
}

TEST_F(Drawing, SortingLayerThenOrderThenSwitchOnOrder) {
  GameObject& a = tw.build(
      R"({"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "sprites/orange.svg", "sortingOrder": 5}]})");
  GameObject& b = tw.build(
      R"({"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "sprites/orange.svg", "sortingLayer": -1, "sortingOrder": 9}]})");
  GameObject& c = tw.build(
      R"({"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "sprites/orange.svg", "sortingOrder": 5}]})");
  a.getComponent<SpriteRenderer>()->color = Color(1, 0, 0, 1);
  b.getComponent<SpriteRenderer>()->color = Color(0, 1, 0, 1);
  c.getComponent<SpriteRenderer>()->color = Color(0, 0, 1, 1);
  render.drawFrame(w, target());
  auto cmds = spriteCmds();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].color.g, 255);  // B: the lower layer
  EXPECT_EQ(cmds[1].color.r, 255);  // A before C: same order, switched on first
  EXPECT_EQ(cmds[2].color.b, 255);
  c.getComponent<SpriteRenderer>()->setEnabled(false);
  render.drawFrame(w, target());
  EXPECT_EQ(spriteCmds().size(), 2u);
}

TEST_F(Drawing, TheDefaultOutlineIsTheDeclaredOneOrTheBounds) {
  GameObject& knife =
      tw.build(R"({"name": "K", "components": [{"type": "SpriteRenderer", "sprite": "sprites/knife.svg"}]})");
  GameObject& fruit =
      tw.build(R"({"name": "F", "components": [{"type": "SpriteRenderer", "sprite": "sprites/orange.svg"}]})");
  std::vector<Vec2> outline;
  ASSERT_TRUE(knife.getComponent<SpriteRenderer>()->defaultOutline(outline));
  EXPECT_EQ(outline.size(), 5u);  // knife.outline.json
  ASSERT_TRUE(fruit.getComponent<SpriteRenderer>()->defaultOutline(outline));
  ASSERT_EQ(outline.size(), 4u);
  EXPECT_FLOAT_EQ(outline[0].x, -0.8f);
  EXPECT_FLOAT_EQ(outline[2].y, 0.8f);
}

TEST_F(Drawing, ParticlesBurstWhenSwitchedOnAndFade) {
  GameObject& o = tw.build(
      R"({"name": "P", "active": false, "components": [{"type": "ParticleEffect", "count": 12, "lifetime": 0.5, "startColor": "#ff0000"}]})");
  auto* p = o.getComponent<ParticleEffect>();
  EXPECT_TRUE(p->particles().empty());
  o.setActive(true);
  EXPECT_EQ(p->particles().size(), 12u);
  EXPECT_EQ(p->startColor, Color(1, 0, 0, 1));
  p->startColor = Color(0, 1, 0, 1);  // settable: the next particles take it
  tw.frames(10);
  EXPECT_EQ(p->particles().size(), 12u);
  tw.frames(30);  // past the lifetime
  EXPECT_TRUE(p->particles().empty());
}

// Each step moves every particle by the same sums as one particle at a time,
// and those whose life is over leave with the rest keeping their order.
TEST_F(Drawing, ParticlesMoveByTheirSumsAndLeaveInOrder) {
  GameObject& o = tw.build(
      R"({"name": "P", "components": [{"type": "ParticleEffect", "count": 37, "lifetime": 0.4, "gravity": 9, "speed": 4}]})");
  auto* p = o.getComponent<ParticleEffect>();
  std::vector<ParticleEffect::Particle> expected = p->particles();
  ASSERT_EQ(expected.size(), 37u);
  const float dt = 1.0f / 60.0f;
  for (int frame = 0; frame < 30; ++frame) {
    tw.frames(1, dt);
    for (auto& q : expected) {
      q.age += dt;
      q.velocity.y -= 9 * dt;
      q.position += q.velocity * dt;
    }
    std::erase_if(expected, [](const auto& q) { return q.age >= q.life; });
    const auto& now = p->particles();
    ASSERT_EQ(now.size(), expected.size()) << "frame " << frame;
    for (std::size_t i = 0; i < now.size(); ++i) {
      EXPECT_EQ(now[i].position, expected[i].position) << "frame " << frame << ", particle " << i;
      EXPECT_EQ(now[i].velocity, expected[i].velocity);
      EXPECT_EQ(now[i].age, expected[i].age);
      EXPECT_EQ(now[i].life, expected[i].life);
    }
  }
  EXPECT_TRUE(p->particles().empty());
}

TEST_F(Drawing, ALoopKeepsEmitting) {
  GameObject& o = tw.build(
      R"({"name": "P", "components": [{"type": "ParticleEffect", "loop": true, "rate": 60, "lifetime": 0.5}]})");
  tw.frames(60);
  auto n = o.getComponent<ParticleEffect>()->particles().size();
  EXPECT_GT(n, 15u);
  EXPECT_LT(n, 35u);
}

TEST(CameraShake, SmoothWhileItLastsAndAtRestAfter) {
  TestWorld tw{TB_SOURCE_ROOT};
  GameObject& cam = tw.build(R"({"name": "Cam", "components": [{"type": "Camera"}, {"type": "CameraShaker"}]})");
  auto* shaker = CameraShaker::instance();
  ASSERT_NE(shaker, nullptr);
  auto* camera = cam.getComponent<Camera>();
  // A slow noise (5 cycles a second) shows smoothness at 60 frames a second.
  shaker->shakeOnce(2, 5, 0, 0.5f);
  float maxOffset = 0, maxStep = 0, sumStep = 0;
  Vec3 previous(0);
  int frames = 0;
  for (; frames < 24; ++frames) {  // 0.4 s at 60 fps
    tw.frames(1);
    maxOffset = std::max(maxOffset, glm::length(camera->shakeOffset));
    float step = glm::length(camera->shakeOffset - previous);
    maxStep = std::max(maxStep, step);
    sumStep += step;
    previous = camera->shakeOffset;
  }
  EXPECT_GT(maxOffset, 0.05f);
  EXPECT_LT(maxOffset, 0.6f);  // 2 x 0.15 per axis at most
  // Smooth noise: a frame moves the camera by a part of the amplitude, not
  // across it, as white noise would.
  EXPECT_LT(sumStep / float(frames), 0.25f * maxOffset);
  tw.frames(10);
  EXPECT_EQ(camera->shakeOffset, Vec3(0));
  EXPECT_EQ(camera->shakeAngle, 0.0f);
  EXPECT_FALSE(shaker->shaking());

  shaker->shakeOnce(2, 30, 0, 0.5f);  // the juice game's shake
  tw.frames(5);
  EXPECT_NE(camera->shakeOffset, Vec3(0));
  tw.frames(30);
  EXPECT_EQ(camera->shakeOffset, Vec3(0));
}

// The shaker keeps the camera it found; once that camera is removed it moves
// the one its object has next.
TEST(CameraShake, MovesTheCameraThatTakesTheRemovedOnesPlace) {
  TestWorld tw{TB_SOURCE_ROOT};
  GameObject& cam = tw.build(R"({"name": "Cam", "components": [{"type": "Camera"}, {"type": "CameraShaker"}]})");
  auto* shaker = CameraShaker::instance();
  shaker->shakeOnce(2, 30, 0, 1);
  tw.frames(3);
  Camera* first = cam.getComponent<Camera>();
  EXPECT_NE(first->shakeOffset, Vec3(0));
  tw.world().destroyNow(*first);
  auto* second = cam.addComponent<Camera>();
  tw.frames(3);
  EXPECT_NE(second->shakeOffset, Vec3(0));
  EXPECT_EQ(second->shakeOffset, shaker->offset());
  tw.frames(60);
  EXPECT_EQ(second->shakeOffset, Vec3(0));
}

TEST(CameraShake, FadesIn) {
  TestWorld tw{TB_SOURCE_ROOT};
  GameObject& cam = tw.build(R"({"name": "Cam", "components": [{"type": "Camera"}, {"type": "CameraShaker"}]})");
  CameraShaker::instance()->shakeOnce(2, 10, 1, 1);
  float early = 0, late = 0;
  for (int i = 0; i < 60; ++i) {
    tw.frames(1);
    float m = glm::length(cam.getComponent<Camera>()->shakeOffset);
    (i < 10 ? early : late) = std::max(i < 10 ? early : late, m);
  }
  EXPECT_LT(early, late);
}

TEST(CameraShake, TheDumpSaysWhetherItShakesAndTheCamerasOffset) {
  TestWorld tw{TB_SOURCE_ROOT};
  GameObject& cam = tw.build(R"({"name": "Cam", "components": [{"type": "Camera"}, {"type": "CameraShaker"}]})");
  const Camera& camera = *cam.getComponent<Camera>();
  auto dumped = [&] {
    Value root = dumpState(tw.world());
    for (const Value& o : root.find("objects")->asArray())
      if (o.find("path")->asString() == "Cam") return o;
    ADD_FAILURE() << "no Cam in the dump";
    return Value::object();
  };
  auto expectShake = [&](bool shaking, const char* when) {
    const Value e = dumped();
    EXPECT_EQ(e.find("shaking")->asBool(), shaking) << when;
    const auto& offset = e.find("shakeOffset")->asArray();
    ASSERT_EQ(offset.size(), 3u) << when;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(offset[i], Value(camera.shakeOffset[i])) << when << ", axis " << i;
    EXPECT_EQ(*e.find("shakeAngle"), Value(camera.shakeAngle)) << when;
  };
  tw.frames(1);
  expectShake(false, "at rest");
  CameraShaker::instance()->shakeOnce(2, 30, 0, 0.5f);
  tw.frames(5);
  ASSERT_NE(camera.shakeOffset, Vec3(0));
  expectShake(true, "while shaking");
  tw.frames(30);
  expectShake(false, "after the shake");
}

TEST(SmoothNoise, IsContinuousAndBounded) {
  float prev = smoothNoise(0);
  for (int i = 1; i < 2000; ++i) {
    float v = smoothNoise(float(i) * 0.01f);
    EXPECT_LE(std::fabs(v), 1.0f);
    EXPECT_LT(std::fabs(v - prev), 0.1f);
    prev = v;
  }
}

}  // namespace
}  // namespace tb::test
