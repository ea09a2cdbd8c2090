#pragma once
// One source pixel blended over one target pixel of a 32-bit ARGB software
// surface, as SDL 2.26's blitters do it: the arithmetic softCopy() and
// softTurn() share, each function the very rounding of one SDL blitter, so
// that what they write is what SDL would have.

#include <algorithm>
#include <cstdint>

#include "engine/gfx/SoftBlit.h"

namespace tb::softpixel {

// SDL_IntersectRect: the overlap of two rects of area, which may itself have
// none (a negative size); a rect of no area meets nothing.
inline SoftRect intersect(const SoftRect& a, const SoftRect& b) {
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return {};
  SoftRect r;
  r.x = std::max(a.x, b.x);
  r.w = std::min(a.x + a.w, b.x + b.w) - r.x;
  r.y = std::max(a.y, b.y);
  r.h = std::min(a.y + a.h, b.y + b.h) - r.y;
  return r;
}

struct Mod {
  std::uint32_t r, g, b, a;
};

// x / 255, exact for the products of two channels (x <= 65534).
inline std::uint32_t div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// The same in each 16-bit lane of four: a pixel spread out as 0x00AA00RR00GG00BB,
// each lane a product of two channels (which leaves room for the sum).
constexpr std::uint64_t lanes = 0x00FF00FF00FF00FFull;
inline std::uint64_t div255Lanes(std::uint64_t x) {
  return ((x + 0x0001000100010001ull + ((x >> 8) & lanes)) >> 8) & lanes;
}
inline std::uint64_t spread(std::uint32_t p) {
  return (std::uint64_t(p & 0xFF000000u) << 24) | (std::uint64_t(p & 0xFF0000u) << 16) |
         (std::uint64_t(p & 0xFF00u) << 8) | (p & 0xFFu);
}
inline std::uint32_t pack(std::uint64_t v) {
  return std::uint32_t(((v >> 24) & 0xFF000000u) | ((v >> 16) & 0xFF0000u) | ((v >> 8) & 0xFF00u) | (v & 0xFFu));
}

// An ABGR pixel in ARGB order (or each of a vector of them).
template <class P>
inline P swapRedBlue(P s) {
  return (s & 0xFF00FF00u) | ((s >> 16) & 0xFFu) | ((s & 0xFFu) << 16);
}

// SDL's generated blitters (SDL_blit_auto.c), which draw every modulated
// blend: modulated, premultiplied and blended with truncating divisions by
// 255. A modulation by 255 changes nothing and is left out. The same
// arithmetic leaves the target as it is under alpha 0 and writes the source
// under alpha 255, which are taken as shortcuts.
template <bool AlphaMod>
inline std::uint32_t alphaOf(std::uint32_t s, const Mod& m) {
  return AlphaMod ? div255((s >> 24) * m.a) : s >> 24;
}

// The source pixel in the target's channel order, its colour modulated and
// its alpha `sa`.
template <bool Abgr, bool ColourMod>
inline std::uint32_t prepared(std::uint32_t s, std::uint32_t sa, const Mod& m) {
  if (Abgr) s = swapRedBlue(s);
  if (ColourMod)
    s = (div255(((s >> 16) & 0xFF) * m.r) << 16) | (div255(((s >> 8) & 0xFF) * m.g) << 8) | div255((s & 0xFF) * m.b);
  return (sa << 24) | (s & 0xFFFFFFu);
}

// Prepared `s` of alpha `sa` (neither 0 nor 255) over `d`.
inline std::uint32_t blend(std::uint32_t s, std::uint32_t sa, std::uint32_t d) {
  const std::uint64_t src = div255Lanes((spread(s) & 0xFFFFFFFFFFFFull) * sa),
                      dst = div255Lanes(spread(d) * (255 - sa));
  return pack(src + dst + (std::uint64_t(sa) << 48));
}

template <bool Abgr, bool ColourMod, bool AlphaMod>
inline void over(std::uint32_t s, std::uint32_t& d, const Mod& m) {
  const std::uint32_t sa = alphaOf<AlphaMod>(s, m);
  if (sa == 0) return;
  s = prepared<Abgr, ColourMod>(s, sa, m);
  d = sa == 255 ? s : blend(s, sa, d);
}

// SDL's own blitter for an unmodulated ARGB source over ARGB
// (BlitRGBtoRGBPixelAlphaMMX): each channel's share shifted down by 8
// rather than divided by 255, the source's alpha weighed by 255.
inline void overPlain(std::uint32_t s, std::uint32_t& d) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return;
  if (a == 255) {
    d = s;
    return;
  }
  const std::uint64_t src = ((spread(s & 0xFFFFFFu) * a) >> 8) & lanes, dst = ((spread(d) * (255 - a)) >> 8) & lanes;
  d = pack(src + dst + (std::uint64_t((a * 255) >> 8) << 48));
}

// SDL's own blitter for an unmodulated ABGR source over ARGB: each colour
// moved towards the source's by its difference times alpha, shifted down
// by 8 (rounding towards minus infinity, which is s * a + d * (256 - a)
// shifted), the alpha as over() but shifted.
inline void overPlainSwapped(std::uint32_t s, std::uint32_t& d) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return;
  s = swapRedBlue(s);
  if (a == 255) {
    d = s;
    return;
  }
  const std::uint64_t colours = ((spread(s & 0xFFFFFFu) * a + spread(d & 0xFFFFFFu) * (256 - a)) >> 8) & lanes;
  d = pack(colours) | ((a + (((d >> 24) * (255 - a)) >> 8)) << 24);
}

}  // namespace tb::softpixel
