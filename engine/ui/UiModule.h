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

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Module.h"
#include "engine/gfx/DrawLayer.h"
#include "engine/ui/RectTransform.h"

namespace tb {

class Button;
class Canvas;
class GameObject;

// One laid-out element, in the pixels of the area it was laid out for.
struct UiNode {
  Handle object;
  PixelRect rect;
  PixelRect clip;       // what of it can be seen and hit
  float alpha = 1;      // product of the panel groups above it
  bool raycast = true;  // every group above it lets the pointer through
  float scale = 1;      // pixels per reference pixel, with the elements' scales
  bool catches = false;
};

class UiModule : public Module, public DrawLayer {
 public:
  void uiEvents(World& world) override;
  void draw(World& world, Painter& painter, const PixelRect& viewport, float pixelsPerPoint) override;

  // Lays out every canvas in `viewport` (pixels); nodes in drawing order.
  void layout(World& world, const PixelRect& viewport, std::vector<UiNode>& out);
  // The button that a pointer at p (window pixels) would press; null over
  // anything else. Uses the layout of the last uiEvents or hitTest call.
  Button* hitTest(World& world, Vec2 p);

  void add(Canvas& c);
  void remove(Canvas& c);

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
  };
  void visit(World& world, GameObject& o, const Frame& parent, const GameObject* gridParent, int gridIndex,
             std::vector<UiNode>& out);
  PixelRect toPixels(const UiRect& r) const;
  void layoutForInput(World& world);
  Button* buttonAt(World& world, Vec2 p);
  void drawNode(World& world, Painter& painter, const UiNode& node, float pixelsPerPoint);

  std::vector<Handle> canvases_;
  std::vector<Handle> sorted_;
  std::vector<UiNode> hitNodes_, drawNodes_;
  Handle pressed_;    // the button pressed by the pointer now down
  Handle scrolling_;  // the scroll view being dragged
  float lastDragY_ = 0;
  // The canvas being laid out: its pixel origin and scale.
  PixelRect viewport_;
  float canvasScale_ = 1;
  float canvasHeight_ = 0;
};

}  // namespace tb
