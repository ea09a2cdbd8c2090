#include "engine/gfx/SoftBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/WideLanes.h"
#include "engine/gfx/SoftPixel.h"

namespace tb {

namespace {

using namespace softpixel;

// Pixels in 16-bit vector lanes, memory order B, G, R, A of each: two or
// four at once.
using U8x8 = std::uint8_t __attribute__((vector_size(8)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));
using U8x16 = std::uint8_t __attribute__((vector_size(16)));
using U16x16 = std::uint16_t __attribute__((vector_size(32)));
using U32x4 = std::uint32_t __attribute__((vector_size(16)));

// div255() in each lane (taken by reference: a 32-byte vector passed by
// value would have an ABI of its own without AVX).
template <class V>
inline void div255Each(V& x) {
  x = (x + 1 + (x >> 8)) >> 8;
}

// Two prepared pixels of any alphas over two of the target.
[[gnu::always_inline]] inline void blend2(std::uint32_t s0, std::uint32_t sa0, std::uint32_t s1, std::uint32_t sa1,
                                          std::uint32_t* d) {
  const std::uint32_t s[2] = {s0, s1};
  U8x8 sb, db;
  std::memcpy(&sb, s, 8);
  std::memcpy(&db, d, 8);
  const auto a0 = std::uint16_t(sa0), a1 = std::uint16_t(sa1), i0 = std::uint16_t(255 - sa0),
             i1 = std::uint16_t(255 - sa1);
  const U16x8 kept = {a0, a0, a0, 255, a1, a1, a1, 255}, under = {i0, i0, i0, i0, i1, i1, i1, i1};
  U16x8 x = __builtin_convertvector(sb, U16x8) * kept, y = __builtin_convertvector(db, U16x8) * under;
  div255Each(x);
  div255Each(y);
  const U8x8 out = __builtin_convertvector(x + y, U8x8);
  std::memcpy(d, &out, 8);
}

// Four source pixels (in the target's channel order, not yet modulated)
// over four of the target: over()'s arithmetic in every lane. Under alpha 0
// it leaves the target as it is and under 255 it writes the prepared
// source, so over()'s shortcuts need no lanes of their own.
template <bool ColourMod, bool AlphaMod>
[[gnu::always_inline]] inline void over4(const std::uint32_t (&s)[4], std::uint32_t* d, const Mod& m) {
  U8x16 sb, db;
  std::memcpy(&sb, s, 16);
  std::memcpy(&db, d, 16);
  U16x16 x = __builtin_convertvector(sb, U16x16);
  // Each pixel's alpha in all four of its lanes.
#if defined(__clang__)
  U16x16 a = __builtin_shufflevector(x, x, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
#else
  U16x16 a = __builtin_shuffle(x, U16x16{3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15});
#endif
  if (AlphaMod) {
    a *= std::uint16_t(m.a);
    div255Each(a);
  }
  if (ColourMod) {
    const auto r = std::uint16_t(m.r), g = std::uint16_t(m.g), b = std::uint16_t(m.b);
    x *= U16x16{b, g, r, 255, b, g, r, 255, b, g, r, 255, b, g, r, 255};
    div255Each(x);
  }
  // The colours weighed by the alpha and the alpha by 255 (which leaves it
  // as it is), over the target weighed by what the alpha leaves.
  constexpr U16x16 alphaLanes = {0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
  const U16x16 kept = (a & ~alphaLanes) | (alphaLanes & 255);
  x = ((x & ~alphaLanes) | (a & alphaLanes)) * kept;
  U16x16 y = __builtin_convertvector(db, U16x16) * (255 - a);
  div255Each(x);
  div255Each(y);
  db = __builtin_convertvector(x + y, U8x16);
  std::memcpy(d, &db, 16);
}

// The copy loops below are built twice where the processor may have 256-bit
// lanes, and the build it has is picked when the program loads: there the
// arithmetic of four pixels is one vector rather than two, and a tinted or
// fading copy takes about half the time. The helpers above are inlined into
// each build, or the wide one would call the narrow arithmetic.

// Target rect `to` (within the surface) from source columns and rows stepped
// in 16.16: column i of the rect reads source column (x0 + i * dx) >> 16,
// row j source row (y0 + j * dy) >> 16.
struct Steps {
  SoftRect to;
  std::uint32_t x0, dx, y0, dy;
};

// The steps and the modulation come by value: held by reference, they might
// be where the rows are written, and each pixel would read them again.
template <bool Abgr, bool ColourMod, bool AlphaMod>
TB_WIDE_LANES void run(const SoftPixels& source, const SoftPixels& target, const Steps s, const Mod m) {
  auto* const srcBase = reinterpret_cast<const std::uint8_t*>(source.pixels);
  auto* const dstBase = reinterpret_cast<std::uint8_t*>(target.pixels);
  std::uint32_t py = s.y0;
  for (int j = 0; j < s.to.h; ++j, py += s.dy) {
    const auto* src =
        reinterpret_cast<const std::uint32_t*>(srcBase + static_cast<std::ptrdiff_t>(py >> 16) * source.pitch);
    auto* dst =
        reinterpret_cast<std::uint32_t*>(dstBase + static_cast<std::ptrdiff_t>(s.to.y + j) * target.pitch) + s.to.x;
    std::uint32_t px = s.x0;
    int i = 0;
    if constexpr (ColourMod || AlphaMod) {
      for (; i + 3 < s.to.w; i += 4) {
        std::uint32_t q[4];
        for (std::uint32_t& v : q) {
          v = src[px >> 16];
          px += s.dx;
        }
        if (((q[0] | q[1] | q[2] | q[3]) >> 24) == 0) continue;  // under alpha 0 nothing changes
        if (Abgr)
          for (std::uint32_t& v : q) v = swapRedBlue(v);
        over4<ColourMod, AlphaMod>(q, dst + i, m);
      }
    } else {
      // Mostly opaque or clear: four at a time, blending only at edges, so
      // that an opaque run takes one test and one store for four pixels.
      for (; i + 3 < s.to.w; i += 4) {
        const std::uint32_t a = src[px >> 16], b = src[(px + s.dx) >> 16], c = src[(px + 2 * s.dx) >> 16],
                            d = src[(px + 3 * s.dx) >> 16];
        px += 4 * s.dx;
        if (((a | b | c | d) >> 24) == 0) continue;
        U32x4 v = {a, b, c, d};
        if (Abgr) v = swapRedBlue(v);
        if (((a & b & c & d) >> 24) == 255) {
          std::memcpy(dst + i, &v, sizeof v);
        } else {
          blend2(v[0], a >> 24, v[1], b >> 24, dst + i);
          blend2(v[2], c >> 24, v[3], d >> 24, dst + i + 2);
        }
      }
    }
    for (; i < s.to.w; ++i, px += s.dx) over<Abgr, ColourMod, AlphaMod>(src[px >> 16], dst[i], m);
  }
}

// SDL_UpperBlit's clipping of an unscaled copy of a w x h source at (x, y):
// the part within `clip`, read from the source 1:1.
Steps unscaled(int x, int y, int w, int h, const SoftRect& clip) {
  int sx = 0, sy = 0;
  if (int d = clip.x - x; d > 0) {
    w -= d;
    x += d;
    sx += d;
  }
  if (int d = x + w - clip.x - clip.w; d > 0) w -= d;
  if (int d = clip.y - y; d > 0) {
    h -= d;
    y += d;
    sy += d;
  }
  if (int d = y + h - clip.y - clip.h; d > 0) h -= d;
  return {{x, y, w, h}, std::uint32_t(sx) << 16, 1u << 16, std::uint32_t(sy) << 16, 1u << 16};
}

// SDL_PrivateUpperBlitScaled's clipping of the whole source scaled to `to`
// (in floating point, rounded half away from zero), then the stepping of
// the blitter over the clipped rects. False: SDL would refuse the sizes.
bool scaledClipped(int sw, int sh, const SoftRect& to, const SoftRect& clip, Steps& out) {
  const double scaleW = double(to.w) / sw, scaleH = double(to.h) / sh;
  double sx0 = 0, sy0 = 0, sx1 = sw, sy1 = sh;
  double dx0 = to.x - clip.x, dx1 = dx0 + to.w, dy0 = to.y - clip.y, dy1 = dy0 + to.h;
  if (dx0 < 0) {
    sx0 -= dx0 / scaleW;
    dx0 = 0;
  }
  if (dx1 > clip.w) {
    sx1 -= (dx1 - clip.w) / scaleW;
    dx1 = clip.w;
  }
  if (dy0 < 0) {
    sy0 -= dy0 / scaleH;
    dy0 = 0;
  }
  if (dy1 > clip.h) {
    sy1 -= (dy1 - clip.h) / scaleH;
    dy1 = clip.h;
  }
  dx0 += clip.x;
  dx1 += clip.x;
  dy0 += clip.y;
  dy1 += clip.y;
  SoftRect src{int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)), int(std::round(sy1 - sy0))};
  SoftRect dst{int(std::round(dx0)), int(std::round(dy0)), int(std::round(dx1 - dx0)), int(std::round(dy1 - dy0))};
  src = intersect({0, 0, sw, sh}, src);
  dst = intersect(clip, dst);
  if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) {
    out.to = {};
    return true;
  }
  if (src.w > 65535 || src.h > 65535 || dst.w > 65535 || dst.h > 65535) return false;
  const std::uint32_t dx = (std::uint32_t(src.w) << 16) / std::uint32_t(dst.w),
                      dy = (std::uint32_t(src.h) << 16) / std::uint32_t(dst.h);
  out = {dst, (std::uint32_t(src.x) << 16) + dx / 2, dx, (std::uint32_t(src.y) << 16) + dy / 2, dy};
  return true;
}

}  // namespace

void softFill(const SoftPixels& target, const SoftRect& rect, Rgba c) {
  // Each channel kept at (255 - a) / 255 of itself, plus the colour's share
  // premultiplied once; four pixels at a time, the last few through a copy.
  const std::uint16_t a = c.a, left = std::uint16_t(255 - a), r = std::uint16_t(c.r * a / 255),
                      g = std::uint16_t(c.g * a / 255), b = std::uint16_t(c.b * a / 255);
  const U16x16 add = {b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a};
  auto four = [&](std::uint8_t* p) {
    U8x16 v;
    std::memcpy(&v, p, 16);
    U16x16 x = __builtin_convertvector(v, U16x16) * left;
    div255Each(x);
    v = __builtin_convertvector(x + add, U8x16);
    std::memcpy(p, &v, 16);
  };
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    auto* row = reinterpret_cast<std::uint8_t*>(target.pixels) + static_cast<std::ptrdiff_t>(y) * target.pitch +
                static_cast<std::ptrdiff_t>(rect.x) * 4;
    int x = 0;
    for (; x + 4 <= rect.w; x += 4) four(row + x * 4);
    if (x < rect.w) {
      std::uint8_t rest[16] = {};
      const auto bytes = static_cast<std::size_t>(rect.w - x) * 4;
      std::memcpy(rest, row + x * 4, bytes);
      four(rest);
      std::memcpy(row + x * 4, rest, bytes);
    }
  }
}

bool softCopy(const SoftPixels& source, bool abgr, const SoftPixels& target, const SoftRect* clip, float x, float y,
              float w, float h, Rgba mod, const SoftRect* only) {
  const int sw = source.width, sh = source.height;
  if (!source.pixels || !target.pixels || sw <= 0 || sh <= 0 || sw >= 32768 || sh >= 32768) return false;
  constexpr float huge = 1 << 24;
  for (float v : {x, y, w, h})
    if (!std::isfinite(v) || std::fabs(v) > huge) return false;
  // SDL_RenderCopyF draws nothing of a rect outside the surface (compared in
  // floating point); that case and rects truncated to no area stay SDL's.
  const float tw = float(target.width), th = float(target.height);
  if (w <= 0 || h <= 0 || std::min(x + w, tw) <= std::max(x, 0.0f) || std::min(y + h, th) <= std::max(y, 0.0f))
    return false;
  const SoftRect to{int(x), int(y), int(w), int(h)};
  if (to.w <= 0 || to.h <= 0) return false;

  const SoftRect full{0, 0, target.width, target.height};
  const SoftRect area = clip ? intersect(*clip, full) : full;
  const bool modulated = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
  Steps steps;
  if (to.w == sw && to.h == sh) {
    if (!modulated) return false;
    if (area.w <= 0 || area.h <= 0) return true;
    steps = unscaled(to.x, to.y, to.w, to.h, area);
  } else if (to.x >= 0 && to.y >= 0 && to.x + to.w <= target.width && to.y + to.h <= target.height) {
    if (area.w <= 0 || area.h <= 0) return true;
    if (!scaledClipped(sw, sh, to, area, steps)) return false;
  } else {
    // SDL scales the whole source into a surface of the rect's size, then
    // copies that unscaled and clipped; only with modulation does that copy
    // blend as the scaled one does.
    if (!modulated || to.w > 65535 || to.h > 65535 || std::int64_t(to.w) * to.h > (1 << 26)) return false;
    if (area.w <= 0 || area.h <= 0) return true;
    const Steps part = unscaled(to.x, to.y, to.w, to.h, area);
    const std::uint32_t dx = (std::uint32_t(sw) << 16) / std::uint32_t(to.w),
                        dy = (std::uint32_t(sh) << 16) / std::uint32_t(to.h);
    steps = {part.to, dx / 2 + (part.x0 >> 16) * dx, dx, dy / 2 + (part.y0 >> 16) * dy, dy};
  }
  if (only) {
    // The same source steps, begun where the part begins.
    const SoftRect part = intersect(steps.to, *only);
    if (part.w <= 0 || part.h <= 0) return true;
    steps.x0 += std::uint32_t(part.x - steps.to.x) * steps.dx;
    steps.y0 += std::uint32_t(part.y - steps.to.y) * steps.dy;
    steps.to = part;
  }
  if (steps.to.w <= 0 || steps.to.h <= 0) return true;
  const Mod m{mod.r, mod.g, mod.b, mod.a};
  const bool colourMod = mod.r != 255 || mod.g != 255 || mod.b != 255, alphaMod = mod.a != 255;
  using Run = void (*)(const SoftPixels&, const SoftPixels&, Steps, Mod);
  static constexpr Run runs[8] = {run<false, false, false>, run<false, false, true>, run<false, true, false>,
                                  run<false, true, true>,   run<true, false, false>, run<true, false, true>,
                                  run<true, true, false>,   run<true, true, true>};
  runs[(abgr ? 4 : 0) + (colourMod ? 2 : 0) + (alphaMod ? 1 : 0)](source, target, steps, m);
  return true;
}

}  // namespace tb
