/*
 * Turns the world into a back-to-front draw list and issues it to a window's target or to an
 * offscreen surface. Components are held by handle and looked up again for each frame, so one that
 * has gone is skipped. One composing pass serves two uses: run into a scratch list when a scene
 * loads, it starts the rasterising of pictures, and run into the real list, it is the frame. A
 * scene load sets flags that the next frames use up: the first frame closes the disk cache's scene
 * and starts hidden pictures, and the one after writes the cache out.
 */
#include "engine/gfx/RenderModule.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/TypeInfo.h"
#include "engine/core/WorldInternals.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraShaker.h"
#include "engine/gfx/DisplayPlatform.h"
#include "engine/gfx/DrawLayer.h"
#include "engine/gfx/Painter.h"
#include "engine/gfx/ParticleEffect.h"
#include "engine/gfx/RasterDiskCache.h"
#include "engine/gfx/RenderSettings.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/WindowModule.h"

namespace tb {

namespace {

// Adding a handle twice leaves one entry, so a single removal is enough to take it out.
void addHandle(std::vector<Handle>& list, Handle h) {
  if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}

// `seq`, where given, runs parallel to `list`: entry i of one belongs to entry i of the other.
// Erasing keeps the order of the rest, and an unknown handle changes nothing.
void removeHandle(std::vector<Handle>& list, std::vector<std::uint32_t>* seq, Handle h) {
  auto it = std::find(list.begin(), list.end(), h);
  if (it == list.end()) return;
  // Comes before the erase below, which invalidates `it`, and the index is worked out from `it`.
  if (seq) seq->erase(seq->begin() + (it - list.begin()));
  list.erase(it);
}

// World units to target pixels for one camera.
struct View {
  Vec2 centre{0, 0};  // world
  Vec2 screenCentre{0, 0};
  // `ppu` is target pixels per world unit; the cosine and sine are those of the camera's angle.
  float ppu = 100, cosA = 1, sinA = 0;
  // For directions and sizes, with no offset. World y points up and target y down, hence the
  // minus. With the camera at 90 degrees and ppu 100, the world's (1, 0) turns to (0, -1) and
  // comes out as (0, 100), which is downwards.
  Vec2 linear(Vec2 v) const {
    // The camera turned by +angle shows the world turned by -angle.
    Vec2 q(v.x * cosA + v.y * sinA, -v.x * sinA + v.y * cosA);
    return {q.x * ppu, -q.y * ppu};
  }
  Vec2 point(Vec2 p) const { return screenCentre + linear(p - centre); }
};

// The camera's size is half the height it shows: a viewport 1000 pixels high with size 5 gives
// 1000 / 10 = 100 pixels a unit. The floor of 0.001 keeps a zero or negative size from dividing by
// zero or turning the picture over.
View viewOf(const Camera& cam, const PixelRect& viewport) {
  View view;
  Vec3 c = cam.transform().position() + cam.shakeOffset;
  view.centre = Vec2(c);
  view.screenCentre = {viewport.x + viewport.w / 2, viewport.y + viewport.h / 2};
  view.ppu = viewport.h / (2.0f * std::max(cam.size, 1e-3f));
  float angle = glm::radians(cam.transform().eulerAngles().z + cam.shakeAngle);
  view.cosA = std::cos(angle);
  view.sinA = std::sin(angle);
  return view;
}

// The parallelogram a sprite's picture is drawn on (Painter::picture).
void spriteFrame(const View& view, const SpriteRenderer& s, const PictureInfo& info, Vec2& centre, Vec2& a, Vec2& b) {
  // Columns 0 and 1 of the matrix are the sprite's axes in the world, with scale and rotation in
  // them, and column 3 is its position. A hundred picture pixels make one world unit, so an
  // unscaled picture 200 wide spans 2 units, or 160 target pixels at ppu 80.
  const glm::mat4 m = s.transform().localToWorld();
  a = view.linear(Vec2(m[0])) * (float(info.width) / 100.0f);
  b = view.linear(Vec2(m[1])) * (float(info.height) / 100.0f);
  // Negating a side mirrors the picture about its centre, which stays where it is.
  if (s.flipX) a = -a;
  if (s.flipY) b = -b;
  centre = view.point(Vec2(m[3]));
}

// Calls `visit` with each picture path (an SVG under assets/) that a
// reflected field of one of the object's components holds, alone or in a list.
void forEachPictureField(const GameObject& o, const std::function<void(const std::string&)>& visit) {
  // Values that are not strings are passed over, and so are lists inside a list.
  auto picture = [&](const Value& v) {
    if (v.isString() && v.asString().ends_with(".svg")) visit(v.asString());
  };
  for (const auto& c : o.components())
    for (const FieldInfo& f : c->type().fields) {
      const Value v = f.write(*c);
      if (v.isArray())
        for (const Value& item : v.asArray()) picture(item);
      else
        picture(v);
    }
}

}  // namespace

namespace {

// Texts are owned by the handles of their components (labels, top bit set,
// by their content): the texts of components removed since, with their
// scenes or alone, are let go of.
void forgetRemovedTexts(const World& world, RenderTarget& target) {
  // A component's key packs its handle, the first half in the upper 32 bits and the second in the
  // lower. Keys with the top bit set are labels, which no component owns, so they stay.
  target.forgetTexts([&world](std::uint64_t key) {
    if (key >> 63) return false;
    return world.component(Handle{std::uint32_t(key >> 32), std::uint32_t(key)}) == nullptr;
  });
}

}  // namespace

RenderModule::RenderModule() = default;
RenderModule::~RenderModule() = default;

void RenderModule::add(Camera& c) { addHandle(cameras_, c.handle()); }
void RenderModule::remove(Camera& c) { removeHandle(cameras_, nullptr, c.handle()); }
void RenderModule::add(SpriteRenderer& s) {
  // A sprite already listed keeps its sequence number, and so its place among equals.
  if (std::find(sprites_.begin(), sprites_.end(), s.handle()) != sprites_.end()) return;
  sprites_.push_back(s.handle());
  // Sprites and particles draw from the same counter, so their numbers can be compared when layer
  // and order tie. One removed and added again gets a higher number and is drawn above its equals.
  spriteSeq_.push_back(nextSeq_++);
}
void RenderModule::remove(SpriteRenderer& s) { removeHandle(sprites_, &spriteSeq_, s.handle()); }
void RenderModule::add(ParticleEffect& p) {
  if (std::find(particles_.begin(), particles_.end(), p.handle()) != particles_.end()) return;
  particles_.push_back(p.handle());
  particleSeq_.push_back(nextSeq_++);
  // A bare pointer, unlike the handle above: remove() must run before the effect is destroyed, or
  // the late step would call a dead object.
  steppedParticles_.push_back(&p);
}
void RenderModule::remove(ParticleEffect& p) {
  removeHandle(particles_, &particleSeq_, p.handle());
  std::erase(steppedParticles_, &p);
}
void RenderModule::add(CameraShaker& s) {
  if (std::find(shakers_.begin(), shakers_.end(), s.handle()) != shakers_.end()) return;
  shakers_.push_back(s.handle());
  steppedShakers_.push_back(&s);
}
void RenderModule::remove(CameraShaker& s) {
  removeHandle(shakers_, nullptr, s.handle());
  std::erase(steppedShakers_, &s);
}

// The first active camera tagged MainCamera wins, wherever it stands in the list; failing that,
// the first active one added. Null when none is active.
Camera* RenderModule::mainCamera(const World& world) const {
  Camera* first = nullptr;
  for (Handle h : cameras_)
    if (auto* c = componentCast<Camera>(world.component(h)); c && c->isActiveAndEnabled()) {
      if (c->gameObject().compareTag("MainCamera")) return c;
      if (!first) first = c;
    }
  return first;
}

// Called from each entry point that may come first, and does its work once. The hook keeps
// references to this module and to the world, so both must outlive its use.
void RenderModule::install(World& world) {
  if (installed_) return;
  installed_ = true;
  internals(world).setScreenCapture([this, &world](const std::string& file) { return capture(world, file); });
}

void RenderModule::sceneLoaded(World& world) {
  install(world);
  // Comes before the prefetch below, so that the pictures it asks for fall within the new scene.
  if (disk_) disk_->beginScene(world.sceneIndex());
  firstFramePending_ = true;
  // The scene before's texts go now, with the rest of it, not at the next draw.
  if (offscreen_) forgetRemovedTexts(world, *offscreen_);
  RenderTarget* drawn = nullptr;
  if (auto* window = world.findModule<WindowModule>())
    if ((drawn = window->target())) {
      forgetRemovedTexts(world, *drawn);
      // Set ahead of the prefetch, since jobs submitted earlier would not be looked up on disk.
      drawn->useDiskCache(disk_);
    }
  if (!drawn && drawHeadless_) drawn = offscreen(world);
  if (drawn) prefetch(world, *drawn);
  // Taken up by drawFrame() after the scene's first frame, so pictures in sight are asked for
  // before hidden ones.
  hiddenPending_ = true;
}

void RenderModule::prefetchHidden(World& world, RenderTarget& target) {
  hiddenPending_ = false;
  const Vec2 ref = referenceSize(world.screen().orientation == Orientation::LandscapeLeft);
  const PixelRect viewport = letterbox(float(target.width()), float(target.height()), ref.x, ref.y);
  // This list is never executed; drawing into it serves to make the painter ask for pictures at
  // their sizes.
  DrawList scratch;
  Painter painter(target, scratch);
  target.setPrefetching(true, true);
  // Sprite sizes depend on the camera's scale, so without a camera just the draw layers are asked.
  if (Camera* cam = mainCamera(world)) {
    const View view = viewOf(*cam, viewport);
    world.forEachObject([&](GameObject& o) {
      auto* s = o.getComponent<SpriteRenderer>();
      if (!s) return;
      auto ask = [&](const SpriteAsset& sprite) {
        const PictureInfo* info = PictureLibrary::find(sprite);
        if (!info) return;
        Vec2 centre, a, b;
        spriteFrame(view, *s, *info, centre, a, b);
        painter.picture(sprite, centre, a, b, Color(1, 1, 1, 1));
      };
      // Sprites that are switched on were asked for by the frame just drawn.
      if (!s->isActiveAndEnabled()) ask(s->sprite);
      // The pictures its components hold to give it (a list to pick from),
      // at the size it would show each at.
      forEachPictureField(o, [&](const std::string& path) {
        // The sprite's own picture is dealt with above.
        if (path != s->sprite.path) ask(SpriteAsset(path));
      });
    });
  }
  for (const auto& m : internals(world).modules())
    if (auto* layer = dynamic_cast<DrawLayer*>(m.get())) layer->prefetchHidden(world, painter, viewport);
  target.setPrefetching(false);
}

void RenderModule::prefetch(World& world, RenderTarget& target) {
  // The scene as it would be drawn now: its pictures are rasterised by the
  // workers while start hooks and the first frame's steps run.
  if (!target.hasRasterWorkers()) return;  // nothing would start: no frame to build twice
  DrawList scratch;
  // Between these two calls, composing goes through the same steps as a real frame, so the
  // pictures are asked for at the sizes the frame will need.
  target.setPrefetching(true);
  compose(world, target, scratch);
  target.setPrefetching(false);
}

void RenderModule::lateUpdate(World& world) {
  install(world);
  // Headless, the screen follows the orientation asked for; a window does it itself.
  Screen& screen = world.screen();
  if (!world.findModule<WindowModule>()) {
    bool landscape = screen.orientation == Orientation::LandscapeLeft;
    // With landscape asked for, a 1080 x 1920 screen becomes 1920 x 1080; one already lying the
    // right way is left alone.
    if (landscape != (screen.width > screen.height)) std::swap(screen.width, screen.height);
  }
  const float dt = world.time().deltaTime;
  // Goes by index and reads the size each round, so a step that changes the list leaves no stale
  // iterator.
  for (std::size_t i = 0; i < steppedParticles_.size(); ++i) steppedParticles_[i]->step(dt);
  for (std::size_t i = 0; i < steppedShakers_.size(); ++i) steppedShakers_[i]->step(dt);
}

void RenderModule::render(World& world) {
  install(world);
  WindowModule* window = world.findModule<WindowModule>();
  RenderTarget* target = window ? window->target() : nullptr;
  if (!target) {
    // headless: drawn only for a screenshot, or every frame when asked
    if (drawHeadless_) drawFrame(world, *offscreen(world));
    return;
  }
  drawFrame(world, *target);
  target->present();
  paceFrame(lastPresent_);
}

// Settings and disk cache are given once, when the surface is made; later calls just fit it to the
// screen's present size. Null when it can't be made, and the next call tries again.
RenderTarget* RenderModule::offscreen(World& world) {
  const Screen& s = world.screen();
  if (!offscreen_) {
    offscreen_ = RenderTarget::offscreen(s.width, s.height, world.dataRoot());
    if (offscreen_) {
      renderSettings(world).apply(*offscreen_);
      offscreen_->useDiskCache(disk_);
    }
  } else {
    offscreen_->resize(s.width, s.height);
  }
  return offscreen_.get();
}

bool RenderModule::capture(World& world, const std::string& pngFile) {
  RenderTarget* target = offscreen(world);
  if (!target) return false;
  drawFrame(world, *target);
  return target->savePng(pngFile);
}

void RenderModule::drawFrame(World& world, RenderTarget& target) {
  // What a scene's first frame rasterised is written out from the frame
  // after, off this thread.
  if (writePending_ && disk_) disk_->write();
  // Cleared with or without a disk cache, so a cache given later does not write for an earlier
  // frame.
  writePending_ = false;
  buildFrame(world, target, list_);
  target.execute(list_);
  if (firstFramePending_) {
    firstFramePending_ = false;
    writePending_ = true;
    if (disk_) disk_->endScene();
  }
  // Once the scene's first frame is out, the pictures of what it hides
  // (switched off, waiting to be shown or copied) are started, at the sizes
  // they have where they wait; what no worker makes is made here, a little
  // after each later frame (the first is the start's, which waits enough).
  if (hiddenPending_)
    prefetchHidden(world, target);
  else
    target.prefetchIdle(idlePixels);
}

// Clears `list` first, so one list can serve frame after frame.
void RenderModule::buildFrame(World& world, RenderTarget& target, DrawList& list) {
  list.clear();
  target.beginFrame(world.time().frameCount);
  forgetRemovedTexts(world, target);  // before anything asks again
  compose(world, target, list);
}

void RenderModule::compose(World& world, RenderTarget& target, DrawList& list) {
  Painter painter(target, list);
  const float w = float(target.width()), h = float(target.height());
  const Screen& screen = world.screen();
  const Vec2 ref = referenceSize(screen.orientation == Orientation::LandscapeLeft);
  const PixelRect viewport = letterbox(w, h, ref.x, ref.y);
  // Target pixels for one screen point: a target 1080 wide for a screen 540 wide gives 2. A screen
  // without width counts as 1.
  const float pixelsPerPoint = screen.width > 0 ? w / float(screen.width) : 1.0f;

  // Black under everything; what the letterboxed viewport leaves free shows as bars.
  painter.fill({0, 0, w, h}, Color(0, 0, 0, 1));
  drawScene(world, painter, viewport);
  for (const auto& m : internals(world).modules())
    if (auto* layer = dynamic_cast<DrawLayer*>(m.get())) layer->draw(world, painter, viewport, pixelsPerPoint);
  drawDebugAndOverlays(world, painter, pixelsPerPoint);
}

void RenderModule::drawScene(World& world, Painter& painter, const PixelRect& viewport) {
  Camera* cam = mainCamera(world);
  // Leaves before clip(), so clip and unclip stay paired.
  if (!cam) return;
  painter.fill(viewport, cam->backgroundColor);
  painter.clip(viewport);
  const View view = viewOf(*cam, viewport);

  items_.clear();
  // Nothing here tests whether a sprite is switched on: being listed, between add() and remove(),
  // is what gets it drawn.
  for (std::size_t i = 0; i < sprites_.size(); ++i)
    if (auto* s = componentCast<SpriteRenderer>(world.component(sprites_[i])))
      items_.push_back({s->sortingLayer, s->sortingOrder, spriteSeq_[i], sprites_[i], false});
  for (std::size_t i = 0; i < particles_.size(); ++i)
    if (auto* p = componentCast<ParticleEffect>(world.component(particles_[i])))
      items_.push_back({p->sortingLayer, p->sortingOrder, particleSeq_[i], particles_[i], true});
  // Layer first, then order, then sequence: layer 0 with order 5 lies under layer 1 with order 0.
  // Sequence numbers differ, so equal sprites don't swap places from frame to frame, though
  // std::sort is not stable.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });

  for (const Item& item : items_) {
    Component* comp = world.component(item.component);
    if (!comp) continue;
    if (item.particles) {
      // The cast needs no check: `particles` was set from the list in which componentCast found
      // this type.
      auto& p = static_cast<ParticleEffect&>(*comp);
      for (const auto& q : p.particles()) {
        // The share of its life a particle has spent; one with no lifetime counts as spent and
        // gets alpha 0.
        float t = q.life > 0 ? q.age / q.life : 1;
        Color col = p.startColor;
        col.a *= 1.0f - t;
        // Shrinks to half its size over its life: size 0.2 at ppu 100 starts 20 pixels wide, is 15
        // at half its life and ends at 10.
        float d = p.size * (1.0f - 0.5f * t) * view.ppu;
        Vec2 at = view.point(q.position);
        if (p.sprite.empty())
          painter.dot(at, d, col);
        else
          painter.picture(p.sprite, {at.x - d / 2, at.y - d / 2, d, d}, col);
      }
      continue;
    }
    auto& s = static_cast<SpriteRenderer&>(*comp);
    const PictureInfo* info = PictureLibrary::find(s.sprite);
    if (!info) continue;
    Vec2 centre, a, b;
    spriteFrame(view, s, *info, centre, a, b);
    painter.picture(s.sprite, centre, a, b, s.color);
  }
  painter.unclip();
}

// `k` is pixels per screen point: layout figures are in points and multiplied by it, while `w` and
// `h` are already pixels.
void RenderModule::drawDebugAndOverlays(World& world, Painter& painter, float k) {
  const float w = float(painter.target().width()), h = float(painter.target().height());
  auto scaled = [k](float x, float y, float bw, float bh) { return PixelRect{x * k, y * k, bw * k, bh * k}; };
  auto label = [&](const std::string& text, const PixelRect& r, float px, Color c, bool wrap = false) {
    // Rounded to whole pixels and at least 1. The size is part of the label's key, so the same
    // text at two sizes makes two entries.
    int size = std::max(1, int(std::lround(px)));
    painter.text(Painter::labelKey(text, size), text, "default", size, r, TextAlign::MiddleCenter, c, wrap);
  };
  const Color white(1, 1, 1, 1);

  for (const DebugButton& b : world.debugGui().buttons()) {
    PixelRect r = scaled(b.x, b.y, b.width, b.height);
    painter.fill(r, Color(0.1f, 0.1f, 0.1f, 0.8f));
    // Half the button's height, at most 28 points: a button 40 high at k 2 gets min(20, 28) * 2 =
    // 40 pixels.
    label(b.label, r, std::min(b.height * 0.5f, 28.0f) * k, white);
  }

  const Overlays& o = world.overlays();
  for (const OverlayBanner& b : o.banners) {
    // A width of 0 or less means the target's whole width, turned into points here because the
    // product with `k` follows.
    float bw = (b.width <= 0 ? w / k : b.width) * k, bh = b.height * k;
    PixelRect r{(w - bw) / 2, b.top ? 0 : h - bh, bw, bh};
    painter.fill(r, Color(0.95f, 0.95f, 0.95f, 1));
    label(b.label, r, std::min(b.height * 0.4f, 24.0f) * k, Color(0.2f, 0.2f, 0.2f, 1));
  }
  float toastY = h - 140 * k;
  // Walks from the last toast to the first, so the last one sits lowest. Each is 56 points high in
  // steps of 64, leaving gaps of 8: on a target 1920 high at k 1 they start at 1780, 1716, 1652.
  for (auto it = o.toasts.rbegin(); it != o.toasts.rend(); ++it) {
    PixelRect r{w * 0.1f, toastY, w * 0.8f, 56 * k};
    painter.fill(r, Color(0.15f, 0.15f, 0.15f, 0.9f));
    label(it->text, r, 22 * k, white, true);
    toastY -= 64 * k;
  }
  // Drawn in list order, so a later screen's backdrop covers the earlier ones almost wholly.
  for (const OverlayScreen& s : o.screens) {
    if (s.backdrop) painter.fill({0, 0, w, h}, Color(0.05f, 0.05f, 0.08f, 0.96f));
    if (!s.title.empty()) label(s.title, {0, h * 0.25f, w, 60 * k}, 40 * k, white);
    if (!s.body.empty())
      label(s.body, {w * 0.1f, h * 0.35f, w * 0.8f, 120 * k}, 26 * k, Color(0.85f, 0.85f, 0.85f, 1), true);
    for (const OverlayButton& b : s.buttons) {
      PixelRect r = scaled(b.x, b.y, b.width, b.height);
      painter.fill(r, b.enabled ? Color(0.25f, 0.55f, 0.95f, 1) : Color(0.4f, 0.4f, 0.4f, 1));
      label(b.label, r, std::min(b.height * 0.45f, 28.0f) * k, white);
    }
  }
}

}  // namespace tb
