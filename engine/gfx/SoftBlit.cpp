#include "engine/gfx/SoftBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/gfx/SoftPixel.h"

namespace tb {

namespace {

using namespace softpixel;

// Two at once, in 16-bit vector lanes (memory order B, G, R, A of each
// pixel); any alphas.
using U8x8 = std::uint8_t __attribute__((vector_size(8)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));
inline void blend2(std::uint32_t s0, std::uint32_t sa0, std::uint32_t s1, std::uint32_t sa1, std::uint32_t* d) {
  const std::uint32_t s[2] = {s0, s1};
  U8x8 sb, db;
  std::memcpy(&sb, s, 8);
  std::memcpy(&db, d, 8);
  const auto a0 = std::uint16_t(sa0), a1 = std::uint16_t(sa1), i0 = std::uint16_t(255 - sa0),
             i1 = std::uint16_t(255 - sa1);
  const U16x8 kept = {a0, a0, a0, 255, a1, a1, a1, 255}, under = {i0, i0, i0, i0, i1, i1, i1, i1};
  U16x8 x = __builtin_convertvector(sb, U16x8) * kept, y = __builtin_convertvector(db, U16x8) * under;
  x = (x + 1 + (x >> 8)) >> 8;
  y = (y + 1 + (y >> 8)) >> 8;
  const U8x8 out = __builtin_convertvector(x + y, U8x8);
  std::memcpy(d, &out, 8);
}

// Target rect `to` (within the surface) from source columns and rows stepped
// in 16.16: column i of the rect reads source column (x0 + i * dx) >> 16,
// row j source row (y0 + j * dy) >> 16.
struct Steps {
  SoftRect to;
  std::uint32_t x0, dx, y0, dy;
};

template <bool Abgr, bool ColourMod, bool AlphaMod>
void run(const SoftPixels& source, const SoftPixels& target, const Steps& s, const Mod& m) {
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
    for (; i + 1 < s.to.w; i += 2) {
      std::uint32_t a = src[px >> 16];
      px += s.dx;
      std::uint32_t b = src[px >> 16];
      px += s.dx;
      const std::uint32_t aa = alphaOf<AlphaMod>(a, m), ba = alphaOf<AlphaMod>(b, m);
      if ((aa | ba) == 0) continue;
      a = prepared<Abgr, ColourMod>(a, aa, m);
      b = prepared<Abgr, ColourMod>(b, ba, m);
      if ((aa & ba) == 255) {
        dst[i] = a;
        dst[i + 1] = b;
      } else {
        blend2(a, aa, b, ba, dst + i);
      }
    }
    if (i < s.to.w) over<Abgr, ColourMod, AlphaMod>(src[px >> 16], dst[i], m);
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

bool softCopy(const SoftPixels& source, bool abgr, const SoftPixels& target, const SoftRect* clip, float x, float y,
              float w, float h, Rgba mod) {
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
  if (steps.to.w <= 0 || steps.to.h <= 0) return true;
  const Mod m{mod.r, mod.g, mod.b, mod.a};
  const bool colourMod = mod.r != 255 || mod.g != 255 || mod.b != 255, alphaMod = mod.a != 255;
  using Run = void (*)(const SoftPixels&, const SoftPixels&, const Steps&, const Mod&);
  static constexpr Run runs[8] = {run<false, false, false>, run<false, false, true>, run<false, true, false>,
                                  run<false, true, true>,   run<true, false, false>, run<true, false, true>,
                                  run<true, true, false>,   run<true, true, true>};
  runs[(abgr ? 4 : 0) + (colourMod ? 2 : 0) + (alphaMod ? 1 : 0)](source, target, steps, m);
  return true;
}

}  // namespace tb
