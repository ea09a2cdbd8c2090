#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/gfx/DrawList.h"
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

}  // namespace
}  // namespace tb::test
