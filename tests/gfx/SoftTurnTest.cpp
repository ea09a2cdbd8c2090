#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/gfx/DrawList.h"
#include "engine/gfx/SoftPixel.h"
#include "engine/gfx/SoftTurn.h"
#include "tests/gfx/CopyCases.h"

namespace tb::test {
namespace {

// Random textures turned by whole and near-whole quarter turns and by any
// angle, flipped, at and away from their own size, modulated, clipped and
// reaching past the surface's edges: what softTurn() draws is what SDL's
// software renderer draws for SDL_RenderCopyExF, pixel for pixel, and what
// it leaves to SDL it has not touched.
TEST(SoftTurn, GivesThePixelsOfSdlsSoftwareTurnedCopyOrLeavesTheCopyToIt) {
  constexpr int w = 89, h = 67;
  CopyRig rig(w, h);
  ASSERT_TRUE(rig.sdl);
  const double angles[] = {0,     90,    180,    270,      -90,      360,   450,      -720,     89.9999, 90.0001,
                           0.001, -0.01, 179.99, 180.0001, 269.9999, 45,    30,       -30,      12.5,    1e-7,
                           135,   225,   315,    359.9999, 0.5,      -1e-6, 90.00001, 60.000001};
  Lcg next{20};
  int drawn = 0, drawnQuarter = 0, drawnKeptAbgr = 0, drawnPlain = 0, drawnClipped = 0, left = 0;
  for (int i = 0; i < 6000; ++i) {
    // Now and then one as big as the knife game's log, larger than the surface.
    CopyCase c = randomCopyCase(next, i, w, h, rig.before, 61, 230);
    ASSERT_TRUE(c.src);
    const int sw = c.src->w, sh = c.src->h;
    const double angle = next(2) ? angles[next(int(std::size(angles)))] : double(next(72000) - 36000) / 100;
    const int flip = next(3) == 0 ? next(4) : 0;
    SDL_Texture* tex = rig.begin(c);
    ASSERT_TRUE(tex);
    const SDL_FRect dst{c.x, c.y, c.w, c.h};
    SDL_RenderCopyExF(rig.sdl, tex, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    const bool done = softTurn(rig.source(c), c.abgr, rig.target(), c.clipKind ? &c.clip : nullptr, c.x, c.y, c.w, c.h,
                               angle, flip, c.mod);
    const int differ = rig.differences(c, done);
    EXPECT_EQ(differ, 0) << "case " << i << (done ? " drawn" : " left to SDL") << ": " << describe(c, sw, sh)
                         << " angle " << angle << " flip " << flip;
    if (differ) break;
    const Rgba mod = c.mod;
    const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
    drawn += done;
    drawnQuarter += done && int(angle / 90) == angle / 90;
    drawnKeptAbgr += done && c.abgr && int(c.w) == sw && int(c.h) == sh;
    drawnPlain += done && plain;
    drawnClipped += done && c.clipKind != 0;
    left += !done;
  }
  // The table reaches every path.
  EXPECT_GT(drawn, 4000);
  EXPECT_GT(drawnQuarter, 300);
  EXPECT_GT(drawnKeptAbgr, 200);
  EXPECT_GT(drawnPlain, 1000);
  EXPECT_GT(drawnClipped, 1500);
  EXPECT_GT(left, 50);
}

// The final blit of an unmodulated turned copy is SDL's own fast blitter,
// whose rounding differs from its generated ones: every alpha over every
// pair of channel values, for both texture formats, blends as SDL blits.
TEST(SoftTurn, UnmodulatedBlendsRoundAsSdlsFastBlitters) {
  for (const bool abgr : {false, true}) {
    SDL_Surface* src =
        SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, abgr ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(src && dst);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    auto* sp = static_cast<std::uint32_t*>(src->pixels);
    auto* dp = static_cast<std::uint32_t*>(dst->pixels);
    std::vector<std::uint32_t> ours(256 * 256);
    int differ = 0;
    for (std::uint32_t a = 0; a < 256 && differ == 0; ++a) {
      // Row s, column d: red s over d, green and blue other pairings; the
      // target's alpha d.
      for (std::uint32_t s = 0; s < 256; ++s)
        for (std::uint32_t d = 0; d < 256; ++d) {
          const std::uint32_t r = s, g = 255 - s, b = s ^ 0x5A;
          sp[s * 256 + d] = abgr ? (a << 24) | (b << 16) | (g << 8) | r : (a << 24) | (r << 16) | (g << 8) | b;
          dp[s * 256 + d] = ours[s * 256 + d] = (d << 24) | (d << 16) | ((255 - d) << 8) | (d ^ 0x33);
        }
      for (std::size_t p = 0; p < ours.size(); ++p)
        abgr ? softpixel::overPlainSwapped(sp[p], ours[p]) : softpixel::overPlain(sp[p], ours[p]);
      SDL_BlitSurface(src, nullptr, dst, nullptr);
      for (std::size_t p = 0; p < ours.size(); ++p) differ += ours[p] != dp[p];
      EXPECT_EQ(differ, 0) << (abgr ? "ABGR" : "ARGB") << " alpha " << a;
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
  }
}

}  // namespace
}  // namespace tb::test
