/*
 * Turns the registered canvases into flat lists of rectangles in drawing order, read forwards to
 * paint and backwards to find what the pointer meets. layout() sorts the outermost canvases, and
 * visit() walks each tree, handing rect, scale, alpha and clip down in a Frame. Input, drawing and
 * prefetching each fill a list of their own. buttonAt() reads whatever hitNodes_ last held, so
 * layoutForInput() has to run before it. Presses and drags span frames through pressed_,
 * scrolling_ and lastDragY_.
 */
#include "engine/ui/UiModule.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace tb {

namespace {

template <class T>
T* enabledOnly(T* c) {
  return c && c->enabled() ? c : nullptr;
}

template <class T>
T* enabledComponent(const GameObject& o) {
  return enabledOnly(o.getComponent<T>());
}

// draw() and prefetchHidden() both take the size from here, so a prefetched text matches the one
// drawn later at the same scale. Size 40 at scale 0.76 is 30.4, hence 30 pixels.
int textPixels(const Text& text, const UiNode& node) { return int(std::lround(float(text.fontSize) * node.scale)); }

// A text's owner on the render target: its component.
std::uint64_t textKey(const Text& text) {
  // The index fills the high half and the generation the low one: index 3, generation 2 gives
  // 0x0000000300000002.
  return (std::uint64_t(text.handle().index) << 32) | text.handle().generation;
}

}  // namespace

void UiModule::add(Canvas& c) {
  // A canvas added twice is still laid out once. The order of adding matters too: it settles which
  // of two canvases with equal sortingOrder is drawn first.
  if (std::find(canvases_.begin(), canvases_.end(), c.handle()) == canvases_.end()) canvases_.push_back(c.handle());
}

void UiModule::remove(Canvas& c) { std::erase(canvases_, c.handle()); }

void UiModule::add(GridLayout& g) {
  if (std::find(grids_.begin(), grids_.end(), g.handle()) == grids_.end()) grids_.push_back(g.handle());
}

void UiModule::remove(GridLayout& g) { std::erase(grids_, g.handle()); }

// Ancestors shared by two grids are listed twice, which a membership test does not mind. The raw
// pointers serve only the catchers-only layout that gathered them.
void UiModule::findFittedGrids(const World& world) const {
  fittedPaths_.clear();
  for (Handle h : grids_) {
    const auto* g = componentCast<GridLayout>(world.component(h));
    if (!g || !g->fitHeight || !g->enabled()) continue;
    for (const GameObject* p = &g->gameObject(); p; p = p->parent()) fittedPaths_.push_back(p);
  }
}

bool UiModule::holdsFittedGrid(const GameObject& o) const {
  return std::find(fittedPaths_.begin(), fittedPaths_.end(), &o) != fittedPaths_.end();
}

// Reference y grows upwards and pixel y downwards, so the top edge y1 becomes the pixel y. With
// height 1000 and scale 0.5, y1 = 900 lands 50 pixels below the viewport's top.
PixelRect UiModule::CanvasPass::toPixels(const UiRect& r) const {
  const float k = scale;
  return {viewport.x + r.x0 * k, viewport.y + (height - r.y1) * k, r.width() * k, r.height() * k};
}

// Frame::raycast can only turn from true to false on the way down, so a subtree under a false one
// holds no catcher and can be dropped whole.
inline bool UiModule::reached(const CanvasPass& pass, const GameObject& o, const Frame& parent) const {
  if (!pass.hidden && !o.activeInHierarchy()) return false;
  // Nothing here or below takes the pointer.
  return !(pass.catchersOnly && !parent.raycast && !holdsFittedGrid(o));
}

// `gridParent` is set only when the parent has an enabled grid, and `gridIndex` then counts the
// active siblings before `o`. The caller's Frame stays untouched: `f` is this object's copy,
// changed step by step and then given to the children.
void UiModule::visit(const CanvasPass& pass, GameObject& o, const Frame& parent, const GameObject* gridParent,
                     int gridIndex, std::vector<UiNode>& out) const {
  if (!reached(pass, o, parent)) return;
  Frame f = parent;
  f.hidden = f.hidden || !o.activeSelf();
  const Vec3 ls = o.transform().localScale();
  Vec2 own(ls.x, ls.y);
  if (pass.hidden) {
    // Noted before the lookup because an animator may scale its own object. The loop does not stop
    // at a match, so the entry noted last, from the animator visited last, wins.
    noteRestingScales(o);
    for (const auto& [animated, scale] : resting_)
      if (animated == &o) own = scale;
  }
  const Vec2 pos(o.transform().localPosition());
  // Each of these is the object's first of its type, as getComponent finds it.
  // Plain variables, not a structured binding: the lambdas below use them,
  // which the web build's compiler does not allow for bindings.
  RectTransform* rt;
  GridLayout* grid;
  Canvas* canvas;
  PanelGroup* group;
  Image* image;
  Text* text;
  ScrollView* sv;
  std::tie(rt, grid, canvas, group, image, text, sv) =
      o.firstComponents<RectTransform, GridLayout, Canvas, PanelGroup, Image, Text, ScrollView>();
  // A disabled grid counts as none: its children are then placed by their own rects.
  grid = enabledOnly(grid);

  // The first case that fits decides: a nested canvas takes its parent's whole rect, and a grid's
  // cell goes before the child's own RectTransform. It is a lambda because a fitted grid needs
  // placing twice.
  auto place = [&] {
    if (canvas) {
      f.rect = parent.rect;
    } else if (gridParent) {
      const auto& g = *gridParent->getComponent<GridLayout>();
      // Dividing by the scale brings the width back to the units of the cell size; the lower bound
      // keeps a zero scale from dividing by zero.
      const int cols = g.columnsFor(parent.rect.width() / std::max(parent.scale.x, 1e-6f));
      // Cells fill row by row: with 3 columns, index 5 is column 2 of row 1.
      const int col = gridIndex % cols, row = gridIndex / cols;
      // With padding 10, cells of 100 and spacing 20 at scale 1, column 2 starts 10 + 2 * 120 =
      // 250 from the left edge. Rows are measured down from the top edge y1.
      const float x0 = parent.rect.x0 + (g.padding.x + float(col) * (g.cellSize.x + g.spacing.x)) * parent.scale.x;
      const float y1 = parent.rect.y1 - (g.padding.y + float(row) * (g.cellSize.y + g.spacing.y)) * parent.scale.y;
      const UiRect cell{x0, y1 - g.cellSize.y * parent.scale.y, x0 + g.cellSize.x * parent.scale.x, y1};
      f.rect = layoutRect(cell, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {g.cellSize.x, g.cellSize.y}, {0, 0},
                          parent.scale, own);
    } else if (rt) {
      f.rect = layoutRect(parent.rect, rt->anchorMin, rt->anchorMax, rt->pivot, rt->sizeDelta, pos, parent.scale, own);
    } else {
      f.rect = layoutRect(parent.rect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, pos, parent.scale, own);
    }
  };
  place();
  // The first place() gives the width that the column count needs; the second applies the height
  // worked out from it. This writes to the component although the layout is const.
  if (grid && grid->fitHeight && rt && rt->anchorMin.y == rt->anchorMax.y && !pass.hidden) {
    int n = 0;
    for (std::size_t i = 0; i < o.childCount(); ++i) n += o.child(i)->activeSelf() ? 1 : 0;
    // f.scale is still the parent's here, hence the factor own.x. The children divide by that same
    // product, so both sides arrive at the same number of columns.
    const int cols = grid->columnsFor(f.rect.width() / std::max(f.scale.x * own.x, 1e-6f));
    // Rounds up: 7 active children in 3 columns take (7 + 2) / 3 = 3 rows, and no children take
    // none.
    const int rows = (n + cols - 1) / cols;
    // Three rows of 100 with spacing 10 and padding 5 come to 5 + 300 + 20 = 325. The max() keeps
    // an empty grid from subtracting a spacing.
    rt->sizeDelta.y = grid->padding.y + float(rows) * grid->cellSize.y + float(std::max(rows - 1, 0)) * grid->spacing.y;
    place();
  }
  f.scale = parent.scale * own;

  // Position 1 shows the top and 0 the bottom. Content 1000 high in a view of 400 has an excess of
  // 600, so at 0.25 it rises by 450. Content shorter than the view stays put.
  if (f.scrollContent.isSet() && f.scrollContent == o.handle()) {
    // Scrolled down, the content rises.
    const float excess = std::max(0.0f, f.rect.height() - f.scrollViewHeight);
    const float offset = excess * (1.0f - std::clamp(f.scrollPosition, 0.0f, 1.0f));
    f.rect.y0 += offset;
    f.rect.y1 += offset;
    f.scrollContent = {};
  }

  group = enabledOnly(group);
  if (group) {
    // The group's alpha covers its own element as well as those below, and nested groups multiply:
    // 0.5 inside 0.5 gives 0.25.
    f.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    f.raycast = f.raycast && group->blocksRaycasts;
  }
  UiNode node;
  node.object = o.handle();
  node.rect = pass.toPixels(f.rect);
  // An element is clipped by what is above it; a scroll view's own rect clips only its children.
  node.clip = parent.clip;
  node.alpha = f.alpha;
  node.raycast = f.raycast;
  node.scale = f.scale.x * pass.scale;
  node.hidden = f.hidden;
  image = enabledOnly(image);
  text = enabledOnly(text);
  // A blocking group catches over its whole rect even without an image or text. Alpha plays no
  // part here, so a faded-out element still catches.
  node.catches = f.raycast && ((image && image->raycastTarget) || (text && text->raycastTarget) || group);
  // Pushed before the children, so they are drawn over it and found before it in a backward
  // search.
  out.push_back(node);

  if ((sv = enabledOnly(sv))) {
    // Intersected, not replaced, so an inner scroll view cannot show anything outside the outer
    // one.
    f.clip = f.clip.intersect(node.rect);
    f.scrollContent = sv->content.handle();
    f.scrollViewHeight = f.rect.height();
    f.scrollPosition = sv->verticalNormalizedPosition;
  }
  // Only active children advance the index, so a switched-off one leaves no gap. In a hidden pass
  // it gets the cell it would take if it alone were switched on.
  int index = 0;
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    GameObject* child = o.child(i);
    // visit()'s own first tests, made here: most children a press's layout
    // meets end there, and so cost no call.
    if (reached(pass, *child, f)) visit(pass, *child, f, grid ? &o : nullptr, index, out);
    if (grid && child->activeSelf()) ++index;
  }
}

void UiModule::noteRestingScales(const GameObject& o) const {
  const auto* animator = enabledComponent<Animator>(o);
  const AnimationController* c = animator ? animator->controller.data.get() : nullptr;
  if (!c || c->initial < 0 || std::size_t(c->initial) >= c->states.size()) return;
  // Shown, an animator starts its initial state again: the scales it ends
  // at are those its objects rest at (a looping state never rests).
  const AnimState& state = c->states[std::size_t(c->initial)];
  if (state.loop) return;
  for (const AnimTrack& t : state.tracks) {
    if (t.target != TrackTarget::Scale || t.times.empty()) continue;
    const GameObject* target = &o;
    // Walks the path one name at a time: "Panel/Icon" looks for a child "Panel", then for "Icon"
    // in it. An empty path means `o` itself, the first of several children with the same name is
    // taken, and a missing name drops the track.
    for (std::size_t at = 0; target && at < t.object.size();) {
      const std::size_t end = std::min(t.object.find('/', at), t.object.size());
      const std::string_view name = std::string_view(t.object).substr(at, end - at);
      const GameObject* found = nullptr;
      for (std::size_t i = 0; i < target->childCount() && !found; ++i)
        if (target->child(i)->name() == name) found = target->child(i);
      target = found;
      at = end + 1;
    }
    if (!target) continue;
    const std::size_t width = std::size_t(std::max(t.width, 1));
    // Keys lie one after another, `width` values each: with 3 keys of width 2, the last starts at
    // index 4. A track of width 1 drives both axes.
    const float* last = &t.values[(t.times.size() - 1) * width];
    resting_.emplace_back(target, width == 1 ? Vec2(last[0], last[0]) : Vec2(last[0], last[1]));
  }
}

void UiModule::layout(const World& world, const PixelRect& viewport, std::vector<UiNode>& out, bool catchersOnly,
                      bool hidden) const {
  out.clear();
  sorted_.clear();
  resting_.clear();
  // Other layouts never ask holdsFittedGrid(), so they skip the search.
  if (catchersOnly) findFittedGrids(world);
  for (Handle h : canvases_) {
    auto* c = componentCast<Canvas>(world.component(h));
    if (!c || !c->isActiveAndEnabled()) continue;
    bool nested = false;
    // A canvas inside another is reached by the outer one's visit; listing it here as well would
    // lay it out twice.
    for (GameObject* p = c->gameObject().parent(); p && !nested; p = p->parent()) nested = p->getComponent<Canvas>();
    if (!nested) sorted_.push_back(h);
  }
  // Insertion sort: stable, in place, and the list is short.
  for (std::size_t i = 1; i < sorted_.size(); ++i)
    for (std::size_t j = i; j > 0; --j) {
      auto order = [&](Handle h) { return static_cast<Canvas*>(world.component(h))->sortingOrder; };
      // Stopping at equal orders keeps those canvases in the order they were added.
      if (order(sorted_[j - 1]) <= order(sorted_[j])) break;
      std::swap(sorted_[j - 1], sorted_[j]);
    }
  for (Handle h : sorted_) {
    auto* c = static_cast<Canvas*>(world.component(h));
    // At least 1 on each axis, as the scale below divides by it.
    const Vec2 ref = glm::max(c->referenceResolution, Vec2(1, 1));
    CanvasPass pass;
    pass.catchersOnly = catchersOnly;
    pass.hidden = hidden;
    Frame root;
    root.clip = viewport;
    if (c->worldSpace) {
      const auto* render = world.findModule<RenderModule>();
      Camera* cam = render ? render->mainCamera(world) : nullptr;
      if (!cam) continue;
      // The camera's size is half the visible height: 1000 pixels at size 5 are 100 per unit. A
      // canvas has 100 reference pixels to a unit, so its scale is then 1.
      const float ppu = viewport.h / (2.0f * std::max(cam->size, 1e-3f));  // pixels per world unit
      pass.scale = ppu / 100.0f;
      const Vec3 rel = c->transform().position() - (cam->transform().position() + cam->shakeOffset);
      // The canvas is centred on its position as seen from the shaken camera; y is subtracted
      // because world y grows upwards.
      const float cx = viewport.x + viewport.w / 2 + rel.x * ppu, cy = viewport.y + viewport.h / 2 - rel.y * ppu;
      pass.viewport = {cx - ref.x * pass.scale / 2, cy - ref.y * pass.scale / 2, ref.x * pass.scale,
                       ref.y * pass.scale};
      pass.height = ref.y;
      root.rect = {0, 0, ref.x, ref.y};
    } else {
      // The smaller ratio lets the whole reference area fit, and the other axis gains room. An 800
      // x 600 reference in 1600 x 900 gives min(2, 1.5) = 1.5 and a root about 1067 x 600.
      pass.scale = std::min(viewport.w / ref.x, viewport.h / ref.y);
      // An empty viewport would otherwise divide by zero below.
      if (pass.scale <= 0) continue;
      pass.viewport = viewport;
      pass.height = viewport.h / pass.scale;
      root.rect = {0, 0, viewport.w / pass.scale, pass.height};
    }
    visit(pass, c->gameObject(), root, nullptr, 0, out);
  }
}

PixelRect UiModule::inputViewport(const Screen& s) {
  const Vec2 ref = referenceSize(s.orientation == Orientation::LandscapeLeft);
  return letterbox(float(s.width), float(s.height), ref.x, ref.y);
}

void UiModule::layoutForInput(World& world, bool catchersOnly) {
  layout(world, inputViewport(world.screen()), hitNodes_, catchersOnly);
}

const UiNode* UiModule::catcherAt(Vec2 p) const {
  // Later nodes are drawn on top, so the first match from the back is the topmost. The pointer
  // returned lasts until hitNodes_ is laid out again.
  for (auto it = hitNodes_.rbegin(); it != hitNodes_.rend(); ++it)
    if (it->catches && it->rect.contains(p) && it->clip.contains(p)) return &*it;
  return nullptr;
}

Button* UiModule::buttonOf(World& world, const UiNode& node) {
  // A label or icon inside a button thus presses that button. Disabled buttons are passed over,
  // and the search ends at the nearest canvas, whose own button is still tried.
  for (GameObject* o = world.object(node.object); o; o = o->parent()) {
    if (auto* b = enabledComponent<Button>(*o)) return b;
    if (o->getComponent<Canvas>()) break;
  }
  return nullptr;
}

Button* UiModule::buttonAt(World& world, Vec2 p) {
  if (world.overlays().screenAt(p.x, p.y)) return nullptr;
  // The topmost catcher takes the pointer even when it is no button.
  const UiNode* top = catcherAt(p);
  Button* b = top ? buttonOf(world, *top) : nullptr;
  return b && b->effectiveInteractable() ? b : nullptr;
}

Button* UiModule::hitTest(World& world, Vec2 p) {
  layoutForInput(world);
  return buttonAt(world, p);
}

void UiModule::uiEvents(World& world) {
  // Most frames of play have no pointer and no script click: they do nothing
  // here, and pay no more than these tests for it.
  const Input& in = world.input();
  if (in.pointerDown || in.pointerHeld || in.pointerUp || !in.scriptClicks.empty()) pointerEvents(world);
}

void UiModule::pointerEvents(World& world) {
  Input& in = world.input();
  // The layout is read only in frames in which the pointer acts (script clicks
  // lay out for themselves): a frame of play without input costs none. A press
  // needs only what takes the pointer, and a release only when it may end a
  // button's press (a tap on the game itself pressed none); a drag finds its
  // scroll view and content wherever they are now.
  const bool dragging = in.pointerHeld && scrolling_.isSet();
  const bool releasing = in.pointerUp && (in.pointerDown || pressed_.isSet());
  // A drag asks for the full layout, since a catchers-only one could leave out the scroll view or
  // its content.
  if (in.pointerDown || releasing || dragging) layoutForInput(world, !dragging);
  const Vec2 p = in.pointerPosition;
  if (in.pointerDown) {
    Button* b = buttonAt(world, p);
    pressed_ = b ? b->handle() : Handle{};
    in.selected = b ? b->gameObject().handle() : Handle{};
    // Chosen apart from the button, so one press can hold a button and also start a drag of the
    // list around it.
    scrolling_ = {};
    lastDragY_ = p.y;
    if (!world.overlays().screenAt(p.x, p.y))
      for (auto it = hitNodes_.rbegin(); it != hitNodes_.rend() && !scrolling_.isSet(); ++it) {
        GameObject* o = world.object(it->object);
        auto* sv = o ? enabledComponent<ScrollView>(*o) : nullptr;
        if (sv && it->raycast && it->rect.contains(p) && it->clip.contains(p)) scrolling_ = sv->handle();
      }
  }
  if (in.pointerHeld && !in.pointerDown) {
    if (auto* sv = componentCast<ScrollView>(world.component(scrolling_))) {
      const UiNode* view = nullptr;
      const UiNode* content = nullptr;
      for (const UiNode& n : hitNodes_) {
        if (n.object == sv->gameObject().handle()) view = &n;
        if (n.object == sv->content.handle()) content = &n;
      }
      const float excess = view && content ? content->rect.h - view->rect.h : 0;
      // Content that fits has nothing to scroll and would divide by zero. Moving up 60 pixels with
      // an excess of 600 lowers the position by 0.1, which raises the content by those same 60
      // pixels.
      if (excess > 0)
        sv->verticalNormalizedPosition =
            std::clamp(sv->verticalNormalizedPosition + (p.y - lastDragY_) / excess, 0.0f, 1.0f);
    }
    lastDragY_ = p.y;
  }
  if (in.pointerUp) {
    // The press is over before click() runs. A down and an up in one frame still click, as the
    // down was handled above; an up over another button clicks neither.
    Handle pressed = pressed_;
    pressed_ = {};
    scrolling_ = {};
    Button* b = pressed.isSet() ? buttonAt(world, p) : nullptr;
    if (b && b->handle() == pressed) b->click();
  }

  if (!in.scriptClicks.empty()) scriptClicks(world);
}

void UiModule::draw(World& world, Painter& painter, const PixelRect& viewport, float /*pixelsPerPoint*/) {
  layout(world, viewport, drawNodes_);
  const bool held = world.input().pointerHeld;
  PixelRect clip = viewport;
  painter.clip(clip);
  for (const UiNode& node : drawNodes_) {
    if (node.alpha <= 0) continue;
    GameObject* o = world.object(node.object);
    if (!o) continue;
    Image* image;  // plain variables, used by the lambda below (see layout)
    Text* text;
    Button* button;
    Outline* outline;
    std::tie(image, text, button, outline) = o->firstComponents<Image, Text, Button, Outline>();
    image = enabledOnly(image);
    text = enabledOnly(text);
    if (!image && !text) continue;
    // The clip is set again only when it differs from the last one set.
    if (node.clip.x != clip.x || node.clip.y != clip.y || node.clip.w != clip.w || node.clip.h != clip.h) {
      clip = node.clip;
      painter.clip(clip);
    }
    Color tint(1, 1, 1, 1);
    // Disabled wins over pressed. The pressed colour stays while the pointer slides off, because
    // pressed_ lasts until the up.
    if (auto* b = enabledOnly(button))
      tint = !b->effectiveInteractable()         ? b->disabledColor
             : (held && pressed_ == b->handle()) ? b->pressedColor
                                                 : b->normalColor;
    const int px = text ? textPixels(*text, node) : 0;
    const std::uint64_t key = text ? textKey(*text) : 0;
    // `flat` replaces the graphic's colour (an outline), else multiplies it.
    auto drawGraphic = [&](Color c, Vec2 offset, bool flat) {
      c.a *= node.alpha;
      if (image) {
        PixelRect r{node.rect.x + offset.x, node.rect.y + offset.y, node.rect.w, node.rect.h};
        // A flat colour keeps its own RGB but takes the graphic's alpha, so the outline of a
        // half-transparent image fades with it.
        Color col = flat ? Color(Vec3(c), c.a * image->color.a) : image->color * c;
        if (image->sprite.empty())
          painter.fill(r, col);
        else
          painter.picture(image->sprite, r, col);
      }
      if (text) {
        Color col = flat ? Color(Vec3(c), c.a * text->color.a) : text->color * c;
        painter.text(key, text->text, text->font, px, node.rect, text->alignment, col, text->wrap, offset);
      }
    };
    // Four copies shifted along the diagonals go first, so the graphic itself covers their middle.
    // A distance of 2 at scale 1.5 shifts by 3 pixels.
    if ((outline = enabledOnly(outline))) {
      const Vec2 d = outline->effectDistance * node.scale;
      for (Vec2 off : {Vec2(d.x, d.y), Vec2(-d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, -d.y)})
        drawGraphic(outline->effectColor, off, true);
    }
    drawGraphic(tint, {0, 0}, false);
  }
  painter.unclip();
}

void UiModule::prefetchHidden(World& world, Painter& painter, const PixelRect& viewport) {
  std::vector<UiNode> nodes;
  // Laid out into a local list, so the nodes kept for input and drawing stay as they are.
  layout(world, viewport, nodes, false, true);
  const Color white(1, 1, 1, 1);
  for (const UiNode& node : nodes) {
    const GameObject* o = world.object(node.object);
    if (!o) continue;
    const bool hidden = node.hidden || node.alpha <= 0;
    auto [image, text] = o->firstComponents<Image, Text>();
    // What is visible is left to draw(). White serves for every colour, as a colour only tints the
    // picture or text.
    if (image && !image->sprite.empty() && (hidden || !image->enabled()))
      painter.picture(image->sprite, node.rect, white);
    if (text && (hidden || !text->enabled()))
      painter.text(textKey(*text), text->text, text->font, textPixels(*text, node), node.rect, text->alignment, white,
                   text->wrap);
  }
}

}  // namespace tb
