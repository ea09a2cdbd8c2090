#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/gfx/DrawList.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SoftBlit.h"

namespace tb::test {
namespace {

struct Lcg {
  std::uint32_t seed;
  int operator()(int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % std::uint32_t(n));
  }
  // Alphas and colours that hit the blend's special values often.
  std::uint8_t channel() {
    const int special[] = {0, 1, 127, 128, 254, 255};
    return std::uint8_t((*this)(3) == 0 ? special[(*this)(6)] : (*this)(256));
  }
  std::uint32_t pixel() { return std::uint32_t(channel()) << 24 | std::uint32_t((*this)(1 << 24)); }
};

// A texture as RenderTarget keeps it offscreen: streaming, blended, of the
// surface's own format.
SDL_Texture* textureOf(SDL_Renderer* r, SDL_Surface* s) {
  SDL_Texture* t = SDL_CreateTexture(r, s->format->format, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// Random textures, rects (inside, across and outside the surface edges,
// scaled up and down, at and near the source size), modulations and clips:
// what softCopy() draws is SDL's own software copy pixel for pixel, and what
// it leaves to SDL it has not touched.
TEST(SoftCopy, GivesThePixelsOfSdlsSoftwareCopyOrLeavesTheCopyToIt) {
  constexpr int w = 97, h = 71;
  SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(theirs);
  ASSERT_TRUE(sdl);
  std::vector<std::uint32_t> before(w * h), ours(w * h);
  Lcg next{2024};
  int drawn = 0, drawnScaled = 0, drawnAcrossEdge = 0, drawnClipped = 0, drawnAbgr = 0, left = 0;
  for (int i = 0; i < 5000; ++i) {
    const bool abgr = next(3) == 0;
    const int sw = 1 + next(i % 5 == 0 ? 3 : 40), sh = 1 + next(i % 7 == 0 ? 3 : 40);
    SDL_Surface* src =
        SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, abgr ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(src);
    const int flat = next(4);  // some textures are all of one alpha
    const std::uint32_t flatAlpha = std::uint32_t(next(2) ? 255 : 0) << 24;
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) {
        std::uint32_t p = next.pixel();
        if (flat == 0) p = (p & 0xFFFFFFu) | flatAlpha;
        static_cast<std::uint32_t*>(src->pixels)[y * (src->pitch / 4) + x] = p;
      }
    SDL_Texture* tex = textureOf(sdl, src);
    ASSERT_TRUE(tex);
    for (auto& p : before) p = next.pixel();

    float fw, fh;
    switch (next(4)) {
      case 0:  // the source's size, give or take a fraction
        fw = float(sw) + float(next(100)) / 100;
        fh = float(sh) + float(next(100)) / 100;
        break;
      case 1:  // a little either side of it, as a panel bounces
        fw = float(sw) * (0.8f + float(next(30)) / 100);
        fh = float(sh) * (0.8f + float(next(30)) / 100);
        break;
      default:
        fw = float(next(90)) + float(next(100)) / 100;
        fh = float(next(70)) + float(next(100)) / 100;
    }
    const float fx = float(next(w + 40) - 30) + float(next(100)) / 100 - (next(5) == 0 ? 0.5f : 0);
    const float fy = float(next(h + 40) - 30) + float(next(100)) / 100;
    Rgba mod;
    switch (next(4)) {
      case 0:
        break;
      case 1:
        mod.a = next.channel();
        break;
      default:
        mod = {next.channel(), next.channel(), next.channel(), next(2) ? std::uint8_t(255) : next.channel()};
    }
    SoftRect clip;
    // None, within the surface, or anywhere and of any size.
    const int clipKind = next(3);
    if (clipKind == 1) clip = {next(w) - 5, next(h) - 5, next(w), next(h)};
    if (clipKind == 2) clip = {next(2 * w) - w / 2, next(2 * h) - h / 2, next(2 * w) - 3, next(2 * h) - 3};

    std::memcpy(theirs->pixels, before.data(), before.size() * 4);
    std::memcpy(ours.data(), before.data(), before.size() * 4);
    const SDL_Rect sdlClip{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(sdl, clipKind ? &sdlClip : nullptr);
    SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(tex, mod.a);
    const SDL_FRect dst{fx, fy, fw, fh};
    SDL_RenderCopyF(sdl, tex, nullptr, &dst);
    SDL_RenderFlush(sdl);

    const bool done = softCopy({static_cast<std::uint32_t*>(src->pixels), sw, sh, src->pitch}, abgr,
                               {ours.data(), w, h, w * 4}, clipKind ? &clip : nullptr, fx, fy, fw, fh, mod);
    int differ = 0;
    for (int p = 0; p < w * h; ++p)
      differ += ours[p] != (done ? static_cast<std::uint32_t*>(theirs->pixels)[p] : before[p]);
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(src);
    EXPECT_EQ(differ, 0) << "case " << i << (done ? " drawn" : " left to SDL") << ": " << sw << "x" << sh
                         << (abgr ? " ABGR" : " ARGB") << " to " << fx << "," << fy << " " << fw << "x" << fh << " mod "
                         << int(mod.r) << "," << int(mod.g) << "," << int(mod.b) << "," << int(mod.a) << " clip "
                         << clipKind << ": " << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h;
    if (differ) break;
    const bool scaled = int(fw) != sw || int(fh) != sh;
    const bool acrossEdge = fx < 0 || fy < 0 || int(fx) + int(fw) > w || int(fy) + int(fh) > h;
    drawn += done;
    drawnScaled += done && scaled && !acrossEdge;
    drawnAcrossEdge += done && scaled && acrossEdge;
    drawnClipped += done && clipKind != 0;
    drawnAbgr += done && abgr;
    left += !done;
  }
  // The table reaches every path.
  EXPECT_GT(drawnScaled, 300);
  EXPECT_GT(drawnAcrossEdge, 300);
  EXPECT_GT(drawn - drawnScaled - drawnAcrossEdge, 50);  // unscaled, modulated
  EXPECT_GT(drawnClipped, 300);
  EXPECT_GT(drawnAbgr, 300);
  EXPECT_GT(left, 100);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(theirs);
}

// Through RenderTarget::execute: its own textures (the particle dot, a text)
// copied scaled, modulated and clipped between fills and unscaled copies
// land as they do when SDL's software renderer draws the same list.
TEST(SoftCopy, ADrawListLandsAsSdlDrawsIt) {
  constexpr int w = 150, h = 110;
  auto target = RenderTarget::offscreen(w, h, TB_SOURCE_ROOT);
  ASSERT_TRUE(target);
  const TextureInfo textures[] = {target->dot(), target->text(1, "Level 12", "default", 19, 0)};
  SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(plain);
  ASSERT_TRUE(sdl);
  // The reference's textures, made as SDL makes them from the same pixels.
  SDL_Texture* theirs[2] = {};
  for (int i = 0; i < 2; ++i) {
    ASSERT_GE(textures[i].id, 0);
    auto* t = static_cast<SDL_Texture*>(target->nativeTexture(textures[i].id));
    Uint32 format = 0;
    SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
    void* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), 0);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, textures[i].width, textures[i].height, 32, pitch, format);
    theirs[i] = SDL_CreateTextureFromSurface(sdl, s);
    SDL_SetTextureBlendMode(theirs[i], SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    SDL_UnlockTexture(t);
  }
  DrawList list;
  Lcg next{77};
  auto fill = [&](SDL_FRect r, Rgba c) {
    DrawCmd cmd;
    cmd.dst = {r.x, r.y, r.w, r.h};
    cmd.color = c;
    list.cmds.push_back(cmd);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(sdl, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderFillRectF(sdl, &r);
  };
  fill({0, 0, w, h}, {30, 60, 90, 255});
  for (int i = 0; i < 400; ++i) {
    DrawCmd cmd;
    const int which = next(2);
    const float k = next(3) == 0 ? 1 : 0.4f + float(next(100)) / 80;
    const SDL_FRect r{float(next(w + 20) - 30) + float(next(100)) / 100,
                      float(next(h + 20) - 20) + float(next(10)) / 10, float(textures[which].width) * k,
                      float(textures[which].height) * k};
    switch (next(10)) {
      case 0: {
        cmd.kind = DrawCmd::Kind::Clip;
        cmd.dst = {r.x, r.y, r.w, r.h};
        const SDL_Rect clip{int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.w)), int(std::ceil(r.h))};
        SDL_RenderSetClipRect(sdl, &clip);
        list.cmds.push_back(cmd);
        break;
      }
      case 1:
        cmd.kind = DrawCmd::Kind::Unclip;
        SDL_RenderSetClipRect(sdl, nullptr);
        list.cmds.push_back(cmd);
        break;
      case 2:
        fill(r, {next.channel(), next.channel(), next.channel(), next.channel()});
        break;
      default:
        cmd.kind = DrawCmd::Kind::Copy;
        cmd.texture = textures[which].id;
        cmd.dst = {r.x, r.y, r.w, r.h};
        if (next(3)) cmd.color = {next.channel(), next.channel(), next.channel(), next.channel()};
        list.cmds.push_back(cmd);
        SDL_SetTextureColorMod(theirs[which], cmd.color.r, cmd.color.g, cmd.color.b);
        SDL_SetTextureAlphaMod(theirs[which], cmd.color.a);
        SDL_RenderCopyF(sdl, theirs[which], nullptr, &r);
    }
  }
  target->execute(list);
  std::vector<std::uint32_t> ours(w * h), expected(w * h);
  ASSERT_EQ(SDL_RenderReadPixels(static_cast<SDL_Renderer*>(target->nativeRenderer()), nullptr,
                                 SDL_PIXELFORMAT_ARGB8888, ours.data(), w * 4),
            0);
  ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, expected.data(), w * 4), 0);
  int differ = 0;
  for (std::size_t i = 0; i < ours.size(); ++i) differ += ours[i] != expected[i];
  EXPECT_EQ(differ, 0);
  for (SDL_Texture* t : theirs) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(plain);
}

}  // namespace
}  // namespace tb::test
