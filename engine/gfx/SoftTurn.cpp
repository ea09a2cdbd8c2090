#include "engine/gfx/SoftTurn.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/gfx/SoftPixel.h"

// The bounding box and the stepping are worked out in double precision in
// the order SDL works them out; fused multiply-adds would round them
// differently (this file is built without contraction).

namespace tb {

namespace {

using namespace softpixel;

// How SDL turns a w x h surface (the texture scaled to the rect's size)
// about `centre`: the bounding box it makes, relative to the rect's corner,
// and for each of the box's pixels the 16.16 position it reads, a row's
// start plus the column times a step. A whole number of quarter turns takes
// SDL's exact path, which steps whole pixels from the box's corner.
struct Turn {
  SoftRect box;
  int w = 0, h = 0;
  int quarter = -1;  // 0 to 3, or -1 for any other angle
  int stepX = 0, stepY = 0;
  // The general path's rotozoomer, as SDL sets it up.
  int icos = 0, isin = 0, cx = 0, cy = 0;
  double centreX = 0, centreY = 0;
  // The quarter turn's source position of the box's pixel (0, row), in 16.16.
  int quarterX0 = 0, quarterXRow = 0, quarterY0 = 0, quarterYRow = 0;

  void rowStart(int row, int& sx, int& sy) const {
    if (quarter >= 0) {
      sx = (quarterX0 + quarterXRow * row) * 65536;
      sy = (quarterY0 + quarterYRow * row) * 65536;
      return;
    }
    constexpr int half = 1 << 15;
    const double x = double(box.x) + 0 + 0.5 - centreX, y = double(box.y) + row + 0.5 - centreY;
    sx = int((icos * x - isin * y) + cx - half);
    sy = int((isin * x + icos * y) + cy - half);
  }
};

// One corner of the source turned about the centre.
void turned(double x, double y, double sine, double cosine, double cx, double cy, double& tx, double& ty) {
  x -= cx;
  y -= cy;
  tx = cosine * x - sine * y;
  ty = sine * x + cosine * y;
  tx += cx;
  ty += cy;
}

Turn turnOf(int w, int h, double angle, float centreX, float centreY) {
  Turn t;
  t.w = w;
  t.h = h;
  t.centreX = centreX;
  t.centreY = centreY;
  const double radians = angle * (M_PI / 180.0);
  const double sine = std::sin(radians), cosine = std::cos(radians);
  double x[4], y[4];
  turned(0.5, 0.5, sine, cosine, t.centreX, t.centreY, x[0], y[0]);
  turned(w - 0.5, 0.5, sine, cosine, t.centreX, t.centreY, x[1], y[1]);
  turned(0.5, h - 0.5, sine, cosine, t.centreX, t.centreY, x[2], y[2]);
  turned(w - 0.5, h - 0.5, sine, cosine, t.centreX, t.centreY, x[3], y[3]);
  const int minX = int(std::floor(std::min(std::min(x[0], x[1]), std::min(x[2], x[3])))),
            maxX = int(std::ceil(std::max(std::max(x[0], x[1]), std::max(x[2], x[3])))),
            minY = int(std::floor(std::min(std::min(y[0], y[1]), std::min(y[2], y[3])))),
            maxY = int(std::ceil(std::max(std::max(y[0], y[1]), std::max(y[2], y[3]))));
  t.box = {minX, minY, maxX - minX, maxY - minY};
  // SDL turns the other way round, hence the sine's sign.
  double sangle = -sine, cangle = cosine;
  // A whole number of quarter turns: SDL sizes the box from the source
  // (keeping the corner the trigonometry gave) and copies whole pixels.
  if (int quarters = int(angle / 90); quarters == angle / 90) {
    quarters %= 4;
    if (quarters < 0) quarters += 4;
    t.quarter = quarters;
    if (quarters & 1) {
      t.box.w = h;
      t.box.h = w;
      cangle = 0;
      sangle = quarters == 1 ? -1 : 1;
    } else {
      t.box.w = w;
      t.box.h = h;
      cangle = quarters == 0 ? 1 : -1;
      sangle = 0;
    }
  }
  t.icos = int(cangle * 65536.0);
  t.isin = int(sangle * 65536.0);
  t.cx = int(t.centreX * 65536.0);
  t.cy = int(t.centreY * 65536.0);
  t.stepX = t.icos;
  t.stepY = t.isin;
  // The quarter turns read, at box pixel (i, j): 0 (i, j), 1 (j, h-1-i),
  // 2 (w-1-i, h-1-j), 3 (w-1-j, i).
  switch (t.quarter) {
    case 0:
      t.stepX = 65536, t.stepY = 0, t.quarterX0 = 0, t.quarterXRow = 0, t.quarterY0 = 0, t.quarterYRow = 1;
      break;
    case 1:
      t.stepX = 0, t.stepY = -65536, t.quarterX0 = 0, t.quarterXRow = 1, t.quarterY0 = h - 1, t.quarterYRow = 0;
      break;
    case 2:
      t.stepX = -65536, t.stepY = 0, t.quarterX0 = w - 1, t.quarterXRow = 0, t.quarterY0 = h - 1, t.quarterYRow = -1;
      break;
    case 3:
      t.stepX = 0, t.stepY = 65536, t.quarterX0 = w - 1, t.quarterXRow = -1, t.quarterY0 = 0, t.quarterYRow = 0;
      break;
    default:
      break;
  }
  return t;
}

// The final blit's blend, by what SDL picks for it: its own fast blitters
// for an unmodulated source (ARGB, or a texture left ABGR when it needed no
// scaling), its generated ones for any modulation.
// Each leaves the target as it is under a source alpha of 0. Where
// `opaqueWrites` holds, a source alpha of 255 writes `opaque(s)` whatever
// the target was (not so under an alpha modulation, which lowers it).
struct Plain {
  static constexpr bool opaqueWrites = true;
  static std::uint32_t opaque(std::uint32_t s, const Mod&) { return s; }
  static void apply(std::uint32_t s, std::uint32_t& d, const Mod&) { overPlain(s, d); }
};
struct PlainScaledAbgr {  // swapped into ARGB by the scaling
  static constexpr bool opaqueWrites = true;
  static std::uint32_t opaque(std::uint32_t s, const Mod&) { return swapRedBlue(s); }
  static void apply(std::uint32_t s, std::uint32_t& d, const Mod&) { overPlain(swapRedBlue(s), d); }
};
struct PlainSwapped {
  static constexpr bool opaqueWrites = true;
  static std::uint32_t opaque(std::uint32_t s, const Mod&) { return swapRedBlue(s); }
  static void apply(std::uint32_t s, std::uint32_t& d, const Mod&) { overPlainSwapped(s, d); }
};
template <bool Abgr, bool ColourMod, bool AlphaMod>
struct Modulated {
  static constexpr bool opaqueWrites = !AlphaMod;
  static std::uint32_t opaque(std::uint32_t s, const Mod& m) { return prepared<Abgr, ColourMod>(s, 255, m); }
  static void apply(std::uint32_t s, std::uint32_t& d, const Mod& m) { over<Abgr, ColourMod, AlphaMod>(s, d, m); }
};

// What a copy draws: `to` (within the surface and clip) from box pixel
// (boxX, boxY) on; the scaled surface's column u is texture column
// (u * incX + incX / 2) >> 16, as SDL's nearest scaling steps.
struct Plan {
  SoftRect to;
  int boxX = 0, boxY = 0;
  std::uint32_t incX = 0, incY = 0;
  bool flipX = false, flipY = false;
};

// The columns i of a row, from `first`, whose 16.16 position s0 + i * step
// falls within [0, size) once shifted down: one run, the position being
// monotonic in i.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return a / b + ((a % b != 0) && ((a < 0) == (b < 0))); }
void narrow(std::int64_t s0, std::int64_t step, int size, int& first, int& end) {
  const std::int64_t lo = 0, hi = std::int64_t(size) * 65536 - 1;
  if (step == 0) {
    if (s0 < lo || s0 > hi) end = first;
    return;
  }
  const std::int64_t from = step > 0 ? ceilDiv(lo - s0, step) : ceilDiv(hi - s0, step),
                     to = step > 0 ? floorDiv(hi - s0, step) : floorDiv(lo - s0, step);
  if (from > first) first = int(std::min<std::int64_t>(from, end));
  if (to + 1 < end) end = int(std::max<std::int64_t>(to + 1, first));
}

constexpr int maxSide = 4096;

// The steps and the modulation are locals: held by reference, they
// might be where the rows are written, and each pixel would read them again.
template <class Blend>
void run(const SoftPixels& source, const SoftPixels& target, const Turn& t, const Plan& p, const Mod m) {
  auto* const srcBase = reinterpret_cast<const std::uint8_t*>(source.pixels);
  auto* const dstBase = reinterpret_cast<std::uint8_t*>(target.pixels);
  const auto w = unsigned(t.w), h = unsigned(t.h);
  const int stepX = t.stepX, stepY = t.stepY;
  // The texture's column and row for each of the scaled surface's, flipped.
  std::uint32_t columns[maxSide];
  const std::uint32_t* rows[maxSide];
  for (unsigned u = 0; u < w; ++u) columns[p.flipX ? w - 1 - u : u] = (u * p.incX + p.incX / 2) >> 16;
  for (unsigned v = 0; v < h; ++v)
    rows[p.flipY ? h - 1 - v : v] = reinterpret_cast<const std::uint32_t*>(
        srcBase + static_cast<std::ptrdiff_t>((v * p.incY + p.incY / 2) >> 16) * source.pitch);
  for (int j = 0; j < p.to.h; ++j) {
    int sx, sy;
    t.rowStart(p.boxY + j, sx, sy);
    sx += p.boxX * t.stepX;
    sy += p.boxX * t.stepY;
    int first = 0, end = p.to.w;
    narrow(sx, t.stepX, t.w, first, end);
    narrow(sy, t.stepY, t.h, first, end);
    auto* dst =
        reinterpret_cast<std::uint32_t*>(dstBase + static_cast<std::ptrdiff_t>(p.to.y + j) * target.pitch) + p.to.x;
    sx += first * t.stepX;
    sy += first * t.stepY;
    int i = first;
    // Four at a time: a turned sprite's box is mostly clear around it and
    // opaque within, and four pixels take one test there. The positions are
    // linear in i, so a group whose first and last lie within the source
    // lies within it.
    for (; i + 3 < end; i += 4, sx += 4 * stepX, sy += 4 * stepY) {
      const unsigned u0 = unsigned(sx >> 16), v0 = unsigned(sy >> 16), u3 = unsigned((sx + 3 * stepX) >> 16),
                     v3 = unsigned((sy + 3 * stepY) >> 16);
      if (u0 >= w || v0 >= h || u3 >= w || v3 >= h) break;  // never, narrow() having done its work
      std::uint32_t q[4];
      for (int k = 0; k < 4; ++k)
        q[k] = rows[unsigned((sy + k * stepY) >> 16)][columns[unsigned((sx + k * stepX) >> 16)]];
      if (((q[0] | q[1] | q[2] | q[3]) >> 24) == 0) continue;
      if (Blend::opaqueWrites && ((q[0] & q[1] & q[2] & q[3]) >> 24) == 255) {
        for (int k = 0; k < 4; ++k) dst[i + k] = Blend::opaque(q[k], m);
        continue;
      }
      for (int k = 0; k < 4; ++k) Blend::apply(q[k], dst[i + k], m);
    }
    for (; i < end; ++i, sx += stepX, sy += stepY) {
      const unsigned u = unsigned(sx >> 16), v = unsigned(sy >> 16);
      if (u >= w || v >= h) continue;  // never, narrow() having done its work; kept as the bounds' guard
      Blend::apply(rows[v][columns[u]], dst[i], m);
    }
  }
}

}  // namespace

bool softTurn(const SoftPixels& source, bool abgr, const SoftPixels& target, const SoftRect* clip, float x, float y,
              float w, float h, double angle, int flip, Rgba mod) {
  const int sw = source.width, sh = source.height;
  if (!source.pixels || !target.pixels || sw <= 0 || sh <= 0 || sw > maxSide || sh > maxSide) return false;
  if (!std::isfinite(angle) || std::fabs(angle) > 1e6) return false;
  if (flip == 0 && int(angle / 360) == angle / 360) return false;  // SDL copies it unturned
  constexpr float huge = 1 << 24;
  for (float v : {x, y, w, h})
    if (!std::isfinite(v) || std::fabs(v) > huge) return false;
  // The rect is truncated; the centre is the unrounded rect's.
  const SoftRect rect{int(x), int(y), int(w), int(h)};
  if (rect.w <= 0 || rect.h <= 0 || rect.w > maxSide || rect.h > maxSide) return false;
  const Turn turn = turnOf(rect.w, rect.h, angle, w / 2.0f, h / 2.0f);

  const SoftRect full{0, 0, target.width, target.height};
  const SoftRect area = clip ? intersect(*clip, full) : full;
  Plan plan;
  plan.to = intersect({rect.x + turn.box.x, rect.y + turn.box.y, turn.box.w, turn.box.h}, area);
  if (plan.to.w <= 0 || plan.to.h <= 0) return true;
  plan.boxX = plan.to.x - (rect.x + turn.box.x);
  plan.boxY = plan.to.y - (rect.y + turn.box.y);
  plan.incX = (std::uint32_t(sw) << 16) / std::uint32_t(rect.w);
  plan.incY = (std::uint32_t(sh) << 16) / std::uint32_t(rect.h);
  plan.flipX = flip & 1;
  plan.flipY = flip & 2;

  // A texture of the rect's size is turned as it is; any other is first
  // scaled into an ARGB surface. That decides the unmodulated blitter.
  const bool keptAbgr = abgr && rect.w == sw && rect.h == sh;
  const Mod m{mod.r, mod.g, mod.b, mod.a};
  const bool colourMod = mod.r != 255 || mod.g != 255 || mod.b != 255, alphaMod = mod.a != 255;
  using Run = void (*)(const SoftPixels&, const SoftPixels&, const Turn&, const Plan&, Mod);
  static constexpr Run modulated[8] = {nullptr,
                                       run<Modulated<false, false, true>>,
                                       run<Modulated<false, true, false>>,
                                       run<Modulated<false, true, true>>,
                                       nullptr,
                                       run<Modulated<true, false, true>>,
                                       run<Modulated<true, true, false>>,
                                       run<Modulated<true, true, true>>};
  Run r;
  if (!colourMod && !alphaMod)
    r = keptAbgr ? run<PlainSwapped> : abgr ? run<PlainScaledAbgr> : run<Plain>;
  else
    r = modulated[(abgr ? 4 : 0) + (colourMod ? 2 : 0) + (alphaMod ? 1 : 0)];
  r(source, target, turn, plan, m);
  return true;
}

}  // namespace tb
