#pragma once
// The UI: lays out the canvases, picks the element under the pointer, runs
// selection and clicks (FrameStep::UiEvents), clicks the buttons a script names, and
// draws the canvases above the scene (a draw layer of the render module).
//
// Selection: a pointer down selects the button under it, or clears the
// selection over anything else (Input::selected holds the selected button's
// object); the click fires on the pointer up over the same button. The
// element under the pointer is the topmost one that catches it: an image or
// text with raycastTarget, or a blocking panel group's rectangle. A
// full-screen overlay takes the pointer from the whole UI.
//
// A script's "click PATH" of a button is a tap at the centre of its element,
// pressed and released in this frame: when that tap would click the button,
// the button is selected and clicked; when anything would stop it (an
// overlay, an element above it, a non-interactable button or group, an
// inactive or hidden element) nothing happens and the log says why, as an
// error "click PATH: what stopped it" (ScriptClick.cpp).

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Module.h"
#include "engine/gfx/DrawLayer.h"
#include "engine/ui/RectTransform.h"

namespace tb {

class Button;
class Canvas;
class GridLayout;
struct Screen;
class GameObject;
class World;

// One laid-out element, in the pixels of the area it was laid out for.
struct UiNode {
  Handle object;
  PixelRect rect;
  PixelRect clip;       // what of it can be seen and hit
  float alpha = 1;      // product of the panel groups above it
  bool raycast = true;  // every group above it lets the pointer through
  float scale = 1;      // pixels per reference pixel, with the elements' scales
  bool catches = false;
  bool hidden = false;  // switched off, here or above (a layout of what is hidden)
};

class UiModule : public Module, public DrawLayer {
 public:
  void uiEvents(World& world) override;
  void draw(World& world, Painter& painter, const PixelRect& viewport, float pixelsPerPoint) override;
  // The pictures and texts of the elements hidden now (switched off, under a
  // panel group at alpha 0, an image or text switched off), at the rects and
  // scales they would be drawn at if shown as they stand.
  void prefetchHidden(World& world, Painter& painter, const PixelRect& viewport) override;
  // Adds "screenRect" to the dump entry of every laid-out element (UiDump.cpp).
  void dump(const World& world, Value& root) const override;

  // Lays out every canvas in `viewport` (pixels); nodes in drawing order.
  // `catchersOnly` leaves out what lets the pointer through (the elements
  // under a panel group that does not block it): what a pointer press needs.
  // Grids that fit their height to their rows are still reached and fitted.
  // `hidden` reaches the objects switched off too (marked `hidden`), lays
  // out an element that an animator scales as it rests once the animator's
  // initial state is over (as it stands when the state loops), and fits no
  // grid (a switched-off grid keeps its height until drawn).
  void layout(const World& world, const PixelRect& viewport, std::vector<UiNode>& out, bool catchersOnly = false,
              bool hidden = false) const;
  // Where the pointer meets the UI: the letterboxed screen, in window pixels.
  static PixelRect inputViewport(const Screen& screen);
  // The button that a pointer at p (window pixels) would press; null over
  // anything else. Uses the layout of the last uiEvents or hitTest call.
  Button* hitTest(World& world, Vec2 p);

  void add(Canvas& c);
  void remove(Canvas& c);
  void add(GridLayout& g);
  void remove(GridLayout& g);

 private:
  struct Frame {
    UiRect rect;
    Vec2 scale{1, 1};
    float alpha = 1;
    bool raycast = true;
    PixelRect clip;
    // The content of the nearest scroll view above, not yet reached.
    Handle scrollContent;
    float scrollViewHeight = 0, scrollPosition = 1;
    bool hidden = false;
  };
  // The canvas being laid out: its pixel origin, pixels per reference pixel, height in reference pixels.
  struct CanvasPass {
    PixelRect viewport;
    float scale = 1;
    float height = 0;
    bool catchersOnly = false;
    bool hidden = false;
    PixelRect toPixels(const UiRect& r) const;
  };
  void visit(const CanvasPass& pass, GameObject& o, const Frame& parent, const GameObject* gridParent, int gridIndex,
             std::vector<UiNode>& out) const;
  // Whether visit() lays out anything at `o`: it is active (or the pass
  // reaches what is hidden), and something here or below may take the pointer.
  bool reached(const CanvasPass& pass, const GameObject& o, const Frame& parent) const;
  // Whether `o` is or holds an active grid that fits its height (which the
  // layout sets, and so must reach), as found by findFittedGrids.
  void findFittedGrids(const World& world) const;
  bool holdsFittedGrid(const GameObject& o) const;
  // Notes in resting_ the scales that the animator of `o` leaves its objects at.
  void noteRestingScales(const GameObject& o) const;
  // uiEvents() in a frame with pointer input or script clicks.
  [[gnu::noinline]] void pointerEvents(World& world);
  void layoutForInput(World& world, bool catchersOnly = false);
  const UiNode* catcherAt(Vec2 p) const;
  Button* buttonOf(World& world, const UiNode& node);
  Button* buttonAt(World& world, Vec2 p);
  void scriptClicks(World& world);
  std::string clickRefusal(World& world, Button& b);
  void drawNode(World& world, Painter& painter, const UiNode& node, float pixelsPerPoint);

  std::vector<Handle> canvases_;
  std::vector<Handle> grids_;           // the active grids
  mutable std::vector<Handle> sorted_;  // scratch of layout()
  // Scratch of layout(): the grids that fit their height and the objects above them.
  mutable std::vector<const GameObject*> fittedPaths_;
  // Scratch of a hidden layout: the scales animated elements rest at.
  mutable std::vector<std::pair<const GameObject*, Vec2>> resting_;
  std::vector<UiNode> hitNodes_, drawNodes_;
  Handle pressed_;    // the button pressed by the pointer now down
  Handle scrolling_;  // the scroll view being dragged
  float lastDragY_ = 0;
};

}  // namespace tb
