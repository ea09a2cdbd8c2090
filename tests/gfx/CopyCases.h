#pragma once
// The soft copies' tests' random cases, drawn by SDL and by softCopy() or
// softTurn() alike.

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx/DrawList.h"
#include "engine/gfx/SoftBlit.h"

namespace tb::test {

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
inline SDL_Texture* textureOf(SDL_Renderer* r, SDL_Surface* s) {
  SDL_Texture* t = SDL_CreateTexture(r, s->format->format, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// Case `i` onto a w x h surface whose pixels beforehand it sets in `before`:
// a random texture (null if SDL could not make one; the caller frees it),
// a rect inside, across or outside the surface's edges, scaled up and down,
// at and near the texture's size, a modulation and a clip. Every `bigEvery`
// cases (0: never) the texture is up to `big` a side.
struct CopyCase {
  SDL_Surface* src = nullptr;
  bool abgr = false;
  float x = 0, y = 0, w = 0, h = 0;
  Rgba mod;
  int clipKind = 0;  // 0 none, 1 within the surface, 2 anywhere and of any size
  SoftRect clip;
};
inline CopyCase randomCopyCase(Lcg& next, int i, int w, int h, std::vector<std::uint32_t>& before, int bigEvery = 0,
                               int big = 0) {
  CopyCase c;
  c.abgr = next(3) == 0;
  const int side = bigEvery && i % bigEvery == 0 ? big : 40;
  const int sw = 1 + next(i % 5 == 0 ? 3 : side), sh = 1 + next(i % 7 == 0 ? 3 : side);
  c.src = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, c.abgr ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888);
  if (!c.src) return c;
  const int flat = next(4);  // some textures are all of one alpha
  const std::uint32_t flatAlpha = std::uint32_t(next(2) ? 255 : 0) << 24;
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      std::uint32_t p = next.pixel();
      if (flat == 0) p = (p & 0xFFFFFFu) | flatAlpha;
      static_cast<std::uint32_t*>(c.src->pixels)[y * (c.src->pitch / 4) + x] = p;
    }
  for (auto& p : before) p = next.pixel();
  switch (next(4)) {
    case 0:  // the source's size, give or take a fraction
      c.w = float(sw) + float(next(100)) / 100;
      c.h = float(sh) + float(next(100)) / 100;
      break;
    case 1:  // a little either side of it, as a panel bounces
      c.w = float(sw) * (0.8f + float(next(30)) / 100);
      c.h = float(sh) * (0.8f + float(next(30)) / 100);
      break;
    default:
      c.w = float(next(90)) + float(next(100)) / 100;
      c.h = float(next(70)) + float(next(100)) / 100;
  }
  c.x = float(next(w + 40) - 30) + float(next(100)) / 100 - (next(5) == 0 ? 0.5f : 0);
  c.y = float(next(h + 40) - 30) + float(next(100)) / 100;
  switch (next(4)) {
    case 0:
      break;
    case 1:
      c.mod.a = next.channel();
      break;
    default:
      c.mod = {next.channel(), next.channel(), next.channel(), next(2) ? std::uint8_t(255) : next.channel()};
  }
  c.clipKind = next(3);
  if (c.clipKind == 1) c.clip = {next(w) - 5, next(h) - 5, next(w), next(h)};
  if (c.clipKind == 2) c.clip = {next(2 * w) - w / 2, next(2 * h) - h / 2, next(2 * w) - 3, next(2 * h) - 3};
  return c;
}

// SDL's software renderer on a w x h ARGB surface beside a buffer of ours,
// both set to a case's pixels beforehand: SDL draws the case, the caller
// draws it into `ours`, and differences() compares.
struct CopyRig {
  int w, h;
  SDL_Surface* theirs = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::vector<std::uint32_t> before, ours;
  SDL_Texture* texture = nullptr;

  CopyRig(int width, int height) : w(width), h(height), before(std::size_t(width * height)), ours(before.size()) {
    theirs = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = theirs ? SDL_CreateSoftwareRenderer(theirs) : nullptr;
  }
  ~CopyRig() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (theirs) SDL_FreeSurface(theirs);
  }
  // The case's texture (null if SDL could not make it), modulation and
  // clip set on SDL's side, both sides holding `before`.
  SDL_Texture* begin(const CopyCase& c) {
    texture = textureOf(sdl, c.src);
    std::memcpy(theirs->pixels, before.data(), before.size() * 4);
    ours = before;
    const SDL_Rect clip{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
    SDL_RenderSetClipRect(sdl, c.clipKind ? &clip : nullptr);
    if (texture) {
      SDL_SetTextureColorMod(texture, c.mod.r, c.mod.g, c.mod.b);
      SDL_SetTextureAlphaMod(texture, c.mod.a);
    }
    return texture;
  }
  SoftPixels source(const CopyCase& c) const {
    return {static_cast<std::uint32_t*>(c.src->pixels), c.src->w, c.src->h, c.src->pitch};
  }
  SoftPixels target() { return {ours.data(), w, h, w * 4}; }
  // Pixels of ours unlike SDL's where ours was `drawn`, or else unlike
  // `before`; the case's texture and surface are freed.
  int differences(CopyCase& c, bool drawn) {
    SDL_RenderFlush(sdl);
    int differ = 0;
    for (std::size_t p = 0; p < ours.size(); ++p)
      differ += ours[p] != (drawn ? static_cast<std::uint32_t*>(theirs->pixels)[p] : before[p]);
    SDL_DestroyTexture(texture);
    texture = nullptr;
    SDL_FreeSurface(c.src);
    c.src = nullptr;
    return differ;
  }
};

// The case as a failure names it.
inline std::string describe(const CopyCase& c, int sw, int sh) {
  std::ostringstream s;
  s << sw << "x" << sh << (c.abgr ? " ABGR" : " ARGB") << " to " << c.x << "," << c.y << " " << c.w << "x" << c.h
    << " mod " << int(c.mod.r) << "," << int(c.mod.g) << "," << int(c.mod.b) << "," << int(c.mod.a) << " clip "
    << c.clipKind << ": " << c.clip.x << "," << c.clip.y << " " << c.clip.w << "x" << c.clip.h;
  return s.str();
}

}  // namespace tb::test
