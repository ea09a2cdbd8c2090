#include "engine/gfx/Occlusion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/gfx/SoftPixel.h"

namespace tb {

namespace {

using softpixel::intersect;

std::int64_t area(const SoftRect& r) { return r.w > 0 && r.h > 0 ? std::int64_t(r.w) * r.h : 0; }

bool contains(const SoftRect& outer, const SoftRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool finite(const DrawCmd& c) {
  constexpr float huge = 1 << 24;
  for (float v : {c.dst.x, c.dst.y, c.dst.w, c.dst.h, c.angle})
    if (!std::isfinite(v) || std::fabs(v) > huge) return false;
  return true;
}

// The pixels from x0 to x1 and y0 to y1, rounded outwards and widened by a
// pixel: a bound of what a copy's rounding may touch.
SoftRect outward(double x0, double y0, double x1, double y1) {
  const int l = int(std::floor(x0)) - 1, t = int(std::floor(y0)) - 1;
  return {l, t, int(std::ceil(x1)) + 1 - l, int(std::ceil(y1)) + 1 - t};
}

// The pixels a command may change, within `within`; empty for none.
SoftRect boundsOf(const DrawCmd& c, const DrawList& list, const SoftRect& within) {
  switch (c.kind) {
    case DrawCmd::Kind::Fill:
      if (!finite(c)) return within;
      // The software renderer's own rect: truncated, at least a pixel.
      return intersect({int(c.dst.x), int(c.dst.y), std::max(int(c.dst.w), 1), std::max(int(c.dst.h), 1)}, within);
    case DrawCmd::Kind::Copy: {
      if (!finite(c)) return within;
      const double x = c.dst.x, y = c.dst.y, w = c.dst.w, h = c.dst.h;
      if (c.angle == 0) return intersect(outward(x, y, x + w, y + h), within);
      const double a = double(c.angle) * 3.14159265358979323846 / 180.0;
      const double hw = (std::fabs(std::cos(a)) * w + std::fabs(std::sin(a)) * h) / 2 + 1,
                   hh = (std::fabs(std::sin(a)) * w + std::fabs(std::cos(a)) * h) / 2 + 1;
      const double cx = x + w / 2, cy = y + h / 2;
      return intersect(outward(cx - hw, cy - hh, cx + hw, cy + hh), within);
    }
    case DrawCmd::Kind::Geometry: {
      const auto first = static_cast<std::size_t>(c.firstVertex);
      if (first + 4 > list.vertices.size()) return within;
      double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
      for (std::size_t v = first; v < first + 4; ++v) {
        const DrawVertex& p = list.vertices[v];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return within;
        x0 = std::min(x0, double(p.x));
        y0 = std::min(y0, double(p.y));
        x1 = std::max(x1, double(p.x));
        y1 = std::max(y1, double(p.y));
      }
      return intersect(outward(std::max(x0, -1e6), std::max(y0, -1e6), std::min(x1, 1e6), std::min(y1, 1e6)), within);
    }
    case DrawCmd::Kind::Clip:
    case DrawCmd::Kind::Unclip:
      break;
  }
  return {};
}

// The pixels a command writes whatever lies beneath them, within its bounds.
SoftRect coverOf(const DrawCmd& c, const SoftRect& bounds, const OcclusionPlan::CoverOf& textureCover) {
  if (c.color.a != 255 || !finite(c)) return {};
  if (c.kind == DrawCmd::Kind::Fill) return bounds;
  if (c.kind != DrawCmd::Kind::Copy || c.angle != 0 || c.flip != 0 || c.texture < 0) return {};
  const OcclusionPlan::Cover t = textureCover(c.texture);
  if (t.width <= 0 || t.height <= 0 || area(t.opaque) == 0 || c.dst.w <= 0 || c.dst.h <= 0) return {};
  // Nearest sampling maps each target pixel to a source pixel within about
  // one source pixel of its centre's image (rects truncated, clipped
  // sources rounded): the opaque rect's image, shrunk by a target pixel
  // and one source pixel's width on each side, reads only opaque pixels.
  // Where the opaque rect reaches the picture's edge, so does the cover:
  // every pixel of the (truncated) rect reads a pixel of the picture.
  auto side = [](double at, double size, int source, const SoftRect& o, bool across, double& from, double& to) {
    const double scale = size / source, margin = 1 + std::ceil(scale);
    const int lo = across ? o.x : o.y, hi = lo + (across ? o.w : o.h);
    from = lo == 0 ? double(int(at)) : std::ceil(at + lo * scale + margin);
    to = hi == source ? double(int(at)) + int(size) : std::floor(at + hi * scale - margin);
  };
  double x0, x1, y0, y1;
  side(c.dst.x, c.dst.w, t.width, t.opaque, true, x0, x1);
  side(c.dst.y, c.dst.h, t.height, t.opaque, false, y0, y1);
  if (x1 <= x0 || y1 <= y0) return {};
  return intersect({int(x0), int(y0), int(x1 - x0), int(y1 - y0)}, bounds);
}

}  // namespace

SoftRect opaqueInterior(const SoftPixels& p) {
  const int w = p.width, h = p.height;
  if (!p.pixels || w <= 0 || h <= 0 || std::int64_t(w) * h < kLeastCover) return {};
  auto row = [&p](int y) {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(p.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * p.pitch);
  };
  auto opaque = [](std::uint32_t v) { return (v >> 24) == 0xFF; };
  // The longest opaque run down the middle column...
  const int cx = w / 2;
  int top = 0, bottom = 0;
  for (int y = 0; y < h;) {
    if (!opaque(row(y)[cx])) {
      ++y;
      continue;
    }
    int e = y;
    while (e < h && opaque(row(e)[cx])) ++e;
    if (e - y > bottom - top) {
      top = y;
      bottom = e;
    }
    y = e;
  }
  const int n = bottom - top;
  if (std::int64_t(n) * w < kLeastCover) return {};
  // ...each of its rows' opaque run through that column (in a buffer kept
  // from one picture to the next: a texture made mid-play allocates none)...
  thread_local std::vector<int> runs;
  runs.resize(2 * static_cast<std::size_t>(n));
  int* const left = runs.data();
  int* const right = left + n;
  for (int i = 0; i < n; ++i) {
    const std::uint32_t* px = row(top + i);
    int a = cx, b = cx + 1;
    while (a > 0 && opaque(px[a - 1])) --a;
    while (b < w && opaque(px[b])) ++b;
    left[i] = a;
    right[i] = b;
  }
  // ...and of the bands of those rows at the middle, top and bottom of the
  // run, in sixteen heights, the one whose common run is the largest rect.
  SoftRect best;
  for (int k = 1; k <= 16; ++k) {
    const int rows = std::max(1, n * k / 16);
    for (int start : {(n - rows) / 2, 0, n - rows}) {
      int lo = 0, hi = w;
      for (int i = start; i < start + rows; ++i) {
        lo = std::max(lo, left[i]);
        hi = std::min(hi, right[i]);
      }
      if (hi > lo && std::int64_t(hi - lo) * rows > area(best)) best = {lo, top + start, hi - lo, rows};
    }
  }
  return area(best) >= kLeastCover ? best : SoftRect{};
}

void OcclusionPlan::make(const DrawList& list, int w, int h, const CoverOf& textureCover) {
  const std::size_t n = list.cmds.size();
  plan_.assign(n, Covered{});
  bounds_.assign(n, SoftRect{});
  covers_.assign(n, SoftRect{});
  const SoftRect full{0, 0, w, h};
  SoftRect clipArea = full;
  bool clipKnown = true;  // a clip of no finite rect bounds nothing here, and lets nothing cover
  for (std::size_t i = 0; i < n; ++i) {
    const DrawCmd& c = list.cmds[i];
    if (c.kind == DrawCmd::Kind::Clip) {
      // As execute() sets it: the rect's edges rounded outwards.
      clipKnown = finite(c);
      clipArea = clipKnown ? intersect({int(std::floor(c.dst.x)), int(std::floor(c.dst.y)), int(std::ceil(c.dst.w)),
                                        int(std::ceil(c.dst.h))},
                                       full)
                           : full;
      if (clipArea.w <= 0 || clipArea.h <= 0) clipArea = {};
      continue;
    }
    if (c.kind == DrawCmd::Kind::Unclip) {
      clipArea = full;
      clipKnown = true;
      continue;
    }
    bounds_[i] = boundsOf(c, list, clipArea);
    if (clipKnown && area(bounds_[i]) >= kLeastCover) covers_[i] = coverOf(c, bounds_[i], textureCover);
  }

  // From the last command back, against the largest covers drawn after each.
  std::array<SoftRect, 4> later{};
  for (std::size_t i = n; i-- > 0;) {
    const DrawCmd& c = list.cmds[i];
    const SoftRect& b = bounds_[i];
    if (area(b) > 0) {
      const SoftRect* most = nullptr;
      std::int64_t mostShared = 0;
      for (const SoftRect& r : later) {
        if (area(r) == 0) continue;
        if (contains(r, b)) {
          plan_[i].kind = Covered::Kind::Skip;
          most = nullptr;
          break;
        }
        if (const std::int64_t shared = area(intersect(r, b)); shared > mostShared) {
          mostShared = shared;
          most = &r;
        }
      }
      const bool splittable =
          c.kind == DrawCmd::Kind::Fill || (c.kind == DrawCmd::Kind::Copy && c.angle == 0 && c.flip == 0);
      // A piece costs little more than its pixels: worth it where a few
      // thousand pixels are hidden.
      if (most && splittable && plan_[i].kind == Covered::Kind::Draw && mostShared >= kLeastCover) {
        const SoftRect r = intersect(*most, b);
        const SoftRect parts[4] = {{b.x, b.y, b.w, r.y - b.y},
                                   {b.x, r.y + r.h, b.w, b.y + b.h - r.y - r.h},
                                   {b.x, r.y, r.x - b.x, r.h},
                                   {r.x + r.w, r.y, b.x + b.w - r.x - r.w, r.h}};
        Covered& p = plan_[i];
        p.kind = Covered::Kind::Pieces;
        for (const SoftRect& part : parts)
          if (area(part) > 0) p.pieces[p.count++] = part;
      }
    }
    // This command's own cover, kept if among the four largest after it.
    const SoftRect& cover = covers_[i];
    if (area(cover) >= kLeastCover) {
      auto smallest = std::min_element(later.begin(), later.end(),
                                       [](const SoftRect& x, const SoftRect& y) { return area(x) < area(y); });
      if (area(*smallest) < area(cover)) *smallest = cover;
    }
  }
}

}  // namespace tb
