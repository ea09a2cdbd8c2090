#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/Occlusion.h"
#include "engine/gfx/RenderStats.h"
#include "engine/gfx/RenderTarget.h"

namespace tb::test {
namespace {

// A w x h picture whose pixel (x, y) is opaque where `opaque` holds, clear
// elsewhere.
struct Picture {
  int w, h;
  std::vector<std::uint32_t> px;
  Picture(int w_, int h_, const std::function<bool(int, int)>& opaque) : w(w_), h(h_), px(std::size_t(w_) * h_) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[std::size_t(y) * w + x] = opaque(x, y) ? 0xFF336699u : 0x40336699u;
  }
  SoftPixels pixels() { return {px.data(), w, h, w * 4}; }
};

TEST(OpaqueInterior, IsOpaqueThroughoutAndLargeForTheShapesPicturesHave) {
  struct Case {
    const char* name;
    int w, h;
    std::function<bool(int, int)> opaque;
    double leastShare;  // of the picture's opaque pixels the rect must take
  };
  auto disc = [](int x, int y) { return (x - 100) * (x - 100) + (y - 100) * (y - 100) < 95 * 95; };
  auto rounded = [](int x, int y) {
    const int cx = std::clamp(x, 20, 279), cy = std::clamp(y, 20, 159);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < 20 * 20;
  };
  const Case cases[] = {
      {"opaque throughout", 120, 90, [](int, int) { return true; }, 1.0},
      {"a board with round corners", 300, 180, rounded, 0.85},
      {"a disc", 200, 200, disc, 0.55},
      // A jar filled a third: the middle column is clear above the juice.
      {"juice in the bottom third", 150, 180, [](int x, int y) { return y >= 120 && x > 10 && x < 140; }, 0.9},
      // A hole in the middle: the rect lies beside it, not across it.
      {"a frame around a hole", 200, 200, [](int x, int y) { return !(x > 60 && x < 140 && y > 60 && y < 140); }, 0.2},
  };
  for (const Case& c : cases) {
    Picture p(c.w, c.h, c.opaque);
    const SoftRect r = opaqueInterior(p.pixels());
    int opaquePixels = 0;
    for (std::uint32_t v : p.px) opaquePixels += (v >> 24) == 0xFF;
    ASSERT_GT(r.w, 0) << c.name;
    ASSERT_GT(r.h, 0) << c.name;
    EXPECT_GE(double(r.w) * r.h, c.leastShare * opaquePixels) << c.name;
    bool allOpaque = r.x >= 0 && r.y >= 0 && r.x + r.w <= c.w && r.y + r.h <= c.h;
    for (int y = r.y; allOpaque && y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) allOpaque = allOpaque && c.opaque(x, y);
    EXPECT_TRUE(allOpaque) << c.name << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
  // Too small to hide anything worth a test, or clear in the middle.
  Picture small(60, 60, [](int, int) { return true; });
  EXPECT_EQ(opaqueInterior(small.pixels()).w, 0);
  Picture ring(200, 200, [](int x, int y) { return std::abs(x - 100) > 90 || std::abs(y - 100) > 90; });
  EXPECT_EQ(opaqueInterior(ring.pixels()).w, 0) << "no run down the middle column is large enough";
}

DrawCmd fill(PixelRect r, Rgba c) {
  DrawCmd d;
  d.kind = DrawCmd::Kind::Fill;
  d.dst = r;
  d.color = c;
  return d;
}

DrawCmd copy(int texture, PixelRect r, float angle = 0, Rgba c = {}) {
  DrawCmd d;
  d.kind = DrawCmd::Kind::Copy;
  d.texture = texture;
  d.dst = r;
  d.angle = angle;
  d.color = c;
  return d;
}

TEST(OcclusionPlan, LeavesOutWhatLaterOpaqueDrawingsCoverAndCutsWhatTheyPartlyCover) {
  // Texture 0 is opaque throughout (a backdrop); 1 has an opaque middle
  // (a board); 2 has none.
  const OcclusionPlan::CoverOf covers = [](int t) {
    if (t == 0) return OcclusionPlan::Cover{100, 100, {0, 0, 100, 100}};
    if (t == 1) return OcclusionPlan::Cover{100, 50, {10, 5, 80, 40}};
    return OcclusionPlan::Cover{100, 100, {}};
  };
  const Rgba black{0, 0, 0, 255}, shade{0, 0, 0, 153};
  DrawList list;
  list.cmds = {
      fill({0, 0, 400, 300}, black),                       // 0: the clear, under the backdrop
      copy(0, {0, 0, 400, 300}),                           // 1: the backdrop, the board cuts it
      copy(2, {160, 110, 40, 40}, 30),                     // 2: turned, all under the board
      copy(2, {0, 0, 60, 60}, 30),                         // 3: beside the board
      copy(2, {60, 60, 40, 40}),                           // 4: partly under it, too little to cut
      fill({0, 0, 400, 300}, shade),                       // 5: the shade, cut around the board
      copy(1, {50, 50, 300, 150}),                         // 6: the board
      copy(0, {300, 0, 80, 80}, 0, {255, 255, 255, 200}),  // 7: translucent: covers nothing
  };
  OcclusionPlan plan;
  plan.make(list, 400, 300, covers);
  using K = Covered::Kind;
  const K want[] = {K::Skip, K::Pieces, K::Skip, K::Draw, K::Draw, K::Pieces, K::Draw, K::Draw};
  for (std::size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(int(plan[i].kind), int(want[i])) << "command " << i;
  // The shade's pieces are the screen but the board's opaque middle (its
  // image shrunk by a pixel and a source pixel each side).
  std::int64_t drawn = 0;
  for (int k = 0; k < plan[5].count; ++k) drawn += std::int64_t(plan[5].pieces[k].w) * plan[5].pieces[k].h;
  const std::int64_t hidden = 400 * 300 - drawn;
  EXPECT_EQ(plan[5].count, 4);
  EXPECT_GT(hidden, 230 * 110);
  EXPECT_LT(hidden, 240 * 120);

  // Under a clip a drawing covers only what the clip lets it draw; a turned
  // or flipped copy, or one of a texture without an opaque middle, covers
  // nothing.
  DrawCmd clip;
  clip.kind = DrawCmd::Kind::Clip;
  clip.dst = {0, 0, 200, 300};
  DrawCmd unclip;
  unclip.kind = DrawCmd::Kind::Unclip;
  DrawCmd flipped = copy(0, {0, 0, 400, 300});
  flipped.flip = 1;
  list.cmds = {fill({0, 0, 400, 300}, shade),   fill({250, 0, 100, 100}, shade),
               fill({10, 10, 100, 100}, shade), clip,
               copy(0, {0, 0, 400, 300}),       unclip,
               copy(0, {0, 0, 400, 300}, 5),    flipped,
               copy(2, {0, 0, 400, 300})};
  plan.make(list, 400, 300, covers);
  EXPECT_EQ(int(plan[0].kind), int(K::Pieces)) << "the clipped backdrop covers the left half";
  EXPECT_EQ(int(plan[1].kind), int(K::Draw)) << "right of the clip";
  EXPECT_EQ(int(plan[2].kind), int(K::Skip));

  // A clip of no finite rect: what is drawn under it covers nothing.
  DrawCmd broken = clip;
  broken.dst = {std::nanf(""), 0, 100, 100};
  list.cmds = {fill({0, 0, 400, 300}, black), broken, fill({0, 0, 400, 300}, black), unclip};
  plan.make(list, 400, 300, covers);
  EXPECT_EQ(int(plan[0].kind), int(K::Draw));
}

// Random frames drawn with and without leaving out what is covered: the same
// pixels, and a good share of the commands covered.
TEST(OcclusionPlan, ARandomFrameDrawsTheSamePixelsWithCoveredWorkLeftOut) {
  constexpr int w = 160, h = 120;
  auto culled = RenderTarget::offscreen(w, h, TB_SOURCE_ROOT);
  auto whole = RenderTarget::offscreen(w, h, TB_SOURCE_ROOT);
  ASSERT_TRUE(culled && whole);
  whole->setSkipCovered(false);
  auto svg = [](const std::string& body, int sw, int sh) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(sw) + "' height='" + std::to_string(sh) +
           "'>" + body + "</svg>";
  };
  std::vector<PictureInfo> pictures = {
      {"",
       svg("<rect width='100' height='80' fill='#2a6'/><circle cx='30' cy='30' r='12' fill='#fd3'/>", 100, 80),
       100,
       80,
       {}},
      {"", svg("<rect x='2' y='2' width='116' height='66' rx='14' fill='#836'/>", 120, 70), 120, 70, {}},
      {"", svg("<circle cx='40' cy='40' r='38' fill='#e44'/>", 80, 80), 80, 80, {}},
      {"", svg("<rect width='90' height='90' fill='#48f' fill-opacity='0.5'/>", 90, 90), 90, 90, {}},
      {"",
       svg("<rect width='200' height='120' fill='#123'/><rect x='20' y='20' width='40' height='8' fill='#fff' "
           "fill-opacity='0.3'/>",
           200, 120),
       200,
       120,
       {}},
  };
  std::uint32_t seed = 2024;
  auto next = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % std::uint32_t(n));
  };
  auto frac = [&] { return float(next(100)) / 100; };
  const std::int64_t coveredBefore = RenderStats::coveredCommands;
  std::int64_t commands = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // The frame's commands, with the picture each copy draws (-1: none).
    std::vector<std::pair<DrawCmd, int>> frameCmds;
    for (int i = 0; i < 30; ++i) {
      DrawCmd c;
      int picture = -1;
      const int kind = next(20);
      const float cw = float(20 + next(180)) + frac(), ch = float(20 + next(140)) + frac();
      c.dst = {float(next(w + 40) - 40) + frac(), float(next(h + 40) - 40) + frac(), cw, ch};
      if (kind == 0) {
        c.kind = DrawCmd::Kind::Clip;
        c.dst = {float(next(w / 2)) + frac(), float(next(h / 2)) + frac(), float(20 + next(w)), float(20 + next(h))};
      } else if (kind == 1) {
        c.kind = DrawCmd::Kind::Unclip;
      } else if (kind < 6) {
        const std::uint8_t alphas[] = {255, 255, 153, 40, 0};
        if (next(4) == 0) c.dst = {0, 0, float(w), float(h)};
        c = fill(c.dst, {std::uint8_t(next(256)), std::uint8_t(next(256)), std::uint8_t(next(256)), alphas[next(5)]});
      } else {
        picture = next(int(pictures.size()));
        if (next(3) == 0) c.dst = {float(next(30) - 15), float(next(30) - 15), float(w + next(30)), float(h)};
        const float angles[] = {0, 0, 0, 0, 90, 33.5f};
        const std::uint8_t mods[] = {255, 255, 255, 120};
        c = copy(-1, c.dst, angles[next(6)], {mods[next(4)], 255, mods[next(4)], mods[next(4)]});
        c.flip = std::uint8_t(next(6) == 0 ? 1 + next(2) : 0);
      }
      frameCmds.emplace_back(c, picture);
    }
    // Each target draws them with its own rasters of the pictures.
    DrawList lists[2];
    for (int k = 0; k < 2; ++k) {
      RenderTarget& t = k == 0 ? *culled : *whole;
      for (auto [c, picture] : frameCmds) {
        if (picture >= 0) c.texture = t.picture(pictures[std::size_t(picture)], picture, int(c.dst.w), int(c.dst.h)).id;
        lists[k].cmds.push_back(c);
      }
    }
    culled->execute(lists[0]);
    whole->execute(lists[1]);
    commands += std::int64_t(lists[0].cmds.size());
    std::vector<std::uint32_t> a(w * h), b(w * h);
    ASSERT_EQ(SDL_RenderReadPixels(static_cast<SDL_Renderer*>(culled->nativeRenderer()), nullptr,
                                   SDL_PIXELFORMAT_ARGB8888, a.data(), w * 4),
              0);
    ASSERT_EQ(SDL_RenderReadPixels(static_cast<SDL_Renderer*>(whole->nativeRenderer()), nullptr,
                                   SDL_PIXELFORMAT_ARGB8888, b.data(), w * 4),
              0);
    int differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    ASSERT_EQ(differ, 0) << "frame " << frame;
  }
  EXPECT_GT(RenderStats::coveredCommands - coveredBefore, commands / 10) << "the frames cover a good share";
}

}  // namespace
}  // namespace tb::test
