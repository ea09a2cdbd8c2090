/*
 * Holds the engine's software copies against SDL's own, pixel for pixel. One test hands random
 * cases straight to softCopy() and to SDL_RenderCopyF; softCopy() may decline a case, and the rig
 * is told so when it compares. The others build a random DrawList while drawing each command on an
 * SDL software renderer, then execute the list on a RenderTarget and compare what both read back.
 * The seeds are fixed, so a run can be repeated.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/gfx/DrawList.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SoftBlit.h"
#include "tests/gfx/CopyCases.h"

namespace tb::test {
namespace {

// Random textures, rects (inside, across and outside the surface edges,
// scaled up and down, at and near the source size), modulations and clips:
// what softCopy() draws is SDL's own software copy pixel for pixel, and what
// it leaves to SDL it has not touched.
TEST(SoftCopy, GivesThePixelsOfSdlsSoftwareCopyOrLeavesTheCopyToIt) {
  constexpr int w = 97, h = 71;
  CopyRig rig(w, h);
  ASSERT_TRUE(rig.sdl);
  Lcg next{2024};
  int drawn = 0, drawnScaled = 0, drawnAcrossEdge = 0, drawnClipped = 0, drawnAbgr = 0, left = 0;
  for (int i = 0; i < 5000; ++i) {
    CopyCase c = randomCopyCase(next, i, w, h, rig.before);
    ASSERT_TRUE(c.src);
    const int sw = c.src->w, sh = c.src->h;
    SDL_Texture* tex = rig.begin(c);
    ASSERT_TRUE(tex);
    const SDL_FRect dst{c.x, c.y, c.w, c.h};
    SDL_RenderCopyF(rig.sdl, tex, nullptr, &dst);
    // The result tells whether softCopy() drew the case or left it to SDL; differences() needs it
    // to know which outcome to expect.
    const bool done =
        softCopy(rig.source(c), c.abgr, rig.target(), c.clipKind ? &c.clip : nullptr, c.x, c.y, c.w, c.h, c.mod);
    const int differ = rig.differences(c, done);
    EXPECT_EQ(differ, 0) << "case " << i << (done ? " drawn" : " left to SDL") << ": " << describe(c, sw, sh);
    // One report is enough: later cases would mostly repeat the same fault.
    if (differ) break;
    const bool abgr = c.abgr;
    const float fx = c.x, fy = c.y, fw = c.w, fh = c.h;
    const int clipKind = c.clipKind;
    // Sizes are cut to whole pixels first, so a source 40 wide drawn 40.9 wide counts as unscaled.
    const bool scaled = int(fw) != sw || int(fh) != sh;
    const bool acrossEdge = fx < 0 || fy < 0 || int(fx) + int(fw) > w || int(fy) + int(fh) > h;
    drawn += done;
    // This and the next counter exclude each other, so taking both from `drawn` further down
    // leaves just the unscaled copies.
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
}

// Through RenderTarget::execute: its own textures (the particle dot, a text)
// copied scaled, modulated and clipped between fills and unscaled copies,
// and with `turned` also turned and flipped, land as they do when SDL's
// software renderer draws the same list.
void expectDrawListLandsAsSdlDrawsIt(std::uint32_t seed, bool turned) {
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
    // The surface only borrows the locked pixels, while the texture made from it has its own copy.
    // The lock must therefore last until that texture exists; then the surface is freed and the
    // lock given up.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, textures[i].width, textures[i].height, 32, pitch, format);
    theirs[i] = SDL_CreateTextureFromSurface(sdl, s);
    SDL_SetTextureBlendMode(theirs[i], SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    SDL_UnlockTexture(t);
  }
  DrawList list;
  Lcg next{seed};
  // Adds the command to the list and draws it on the reference at once, which keeps both in the
  // same order. The command's kind stays at its default.
  auto fill = [&](SDL_FRect r, Rgba c) {
    DrawCmd cmd;
    cmd.dst = {r.x, r.y, r.w, r.h};
    cmd.color = c;
    list.cmds.push_back(cmd);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(sdl, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderFillRectF(sdl, &r);
  };
  // An opaque fill of the whole area gives both sides the same pixels to blend over.
  fill({0, 0, w, h}, {30, 60, 90, 255});
  for (int i = 0; i < 400; ++i) {
    DrawCmd cmd;
    const int which = next(2);
    // One copy in three keeps the texture's own size; the others are scaled by 0.4 up to about
    // 1.64.
    const float k = next(3) == 0 ? 1 : 0.4f + float(next(100)) / 80;
    // The left edge falls between -30 and just under 140 and the top between -20 and just under
    // 110, so copies reach past the edges of the 150 x 110 surface.
    const SDL_FRect r{float(next(w + 20) - 30) + float(next(100)) / 100,
                      float(next(h + 20) - 20) + float(next(10)) / 10, float(textures[which].width) * k,
                      float(textures[which].height) * k};
    switch (next(10)) {
      case 0: {
        cmd.kind = DrawCmd::Kind::Clip;
        cmd.dst = {r.x, r.y, r.w, r.h};
        // The origin is rounded down and the size up, each by itself: x -2.5 with width 10.4
        // becomes -3 and 11. The target has to round a clip the same way, or the copies after it
        // differ.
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
      // Seven draws in ten end here as copies.
      default:
        cmd.kind = DrawCmd::Kind::Copy;
        cmd.texture = textures[which].id;
        cmd.dst = {r.x, r.y, r.w, r.h};
        if (turned) {
          const float angles[] = {0, 90, 180, 270, -90, 360, 0.25f, 89.99f, 45, -12.5f};
          // Half the angles come from the list of whole and near-whole turns, the rest are any
          // tenth of a degree below 360. The flip is drawn from 0 to 3, which as SDL's flags
          // covers none, either axis and both.
          cmd.angle = next(2) ? angles[next(int(std::size(angles)))] : float(next(3600)) / 10;
          cmd.flip = std::uint8_t(next(3) == 0 ? next(4) : 0);
        }
        if (next(3)) cmd.color = {next.channel(), next.channel(), next.channel(), next.channel()};
        list.cmds.push_back(cmd);
        // A texture keeps its modulation from one copy to the next, so it is set for every copy,
        // also when the command's colour was left alone.
        SDL_SetTextureColorMod(theirs[which], cmd.color.r, cmd.color.g, cmd.color.b);
        SDL_SetTextureAlphaMod(theirs[which], cmd.color.a);
        // A null centre makes SDL turn the copy about the middle of `r`.
        if (turned)
          SDL_RenderCopyExF(sdl, theirs[which], nullptr, &r, cmd.angle, nullptr,
                            static_cast<SDL_RendererFlip>(cmd.flip));
        else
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

TEST(SoftCopy, ADrawListLandsAsSdlDrawsIt) { expectDrawListLandsAsSdlDrawsIt(77, false); }
TEST(SoftTurn, ADrawListOfTurnedCopiesLandsAsSdlDrawsIt) { expectDrawListLandsAsSdlDrawsIt(91, true); }

}  // namespace
}  // namespace tb::test
