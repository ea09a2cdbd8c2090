// Scripted clicks: a script's "click PATH" is a tap at the centre of the
// button's element, tested as a pointer press is (UiModule::buttonAt), so that
// whatever would stop a player's tap stops the script's too and is named.

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiModule.h"

namespace tb {

namespace {

std::string quoted(const GameObject& o) {
  std::string s(1, '\'');
  s += o.path();
  s += '\'';
  return s;
}

// The nearest object at or above `o` whose own flag is off.
const GameObject* switchedOff(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (!p->activeSelf()) return p;
  return nullptr;
}

// The nearest enabled panel group at or above `o` that fails `ok`.
template <class Ok>
const PanelGroup* groupAbove(const GameObject& o, Ok ok) {
  for (const GameObject* p = &o; p; p = p->parent())
    for (const PanelGroup* g : p->getComponents<PanelGroup>())
      if (g->enabled() && !ok(*g)) return g;
  return nullptr;
}

}  // namespace

// What stops a tap at the centre of `b`'s element from clicking it, in the
// order the pointer meets it; empty when the tap would click.
std::string UiModule::clickRefusal(World& world, Button& b) {
  if (const OverlayScreen* s = world.overlays().covering()) return "blocked by " + s->name;
  const GameObject& o = b.gameObject();
  if (const GameObject* off = switchedOff(o))
    return off == &o ? "the element is inactive" : "the element is inactive: " + quoted(*off) + " is switched off";
  if (!b.enabled()) return "the button component is disabled";
  const UiNode* node = nullptr;
  for (const UiNode& n : hitNodes_)
    if (n.object == o.handle()) node = &n;
  if (!node) return "the element is on no enabled canvas";
  const Vec2 centre(node->rect.x + node->rect.w / 2, node->rect.y + node->rect.h / 2);
  if (node->rect.w <= 0 || node->rect.h <= 0) return "the element has no area";
  if (!node->clip.contains(centre)) return "its centre is outside the visible area";
  // Buttons drawn over the game (the share buttons) take only what lands on them.
  if (const OverlayScreen* s = world.overlays().screenAt(centre.x, centre.y)) return "blocked by " + s->name;
  const UiNode* top = catcherAt(centre);
  if (!top) {
    if (const PanelGroup* g = groupAbove(o, [](const PanelGroup& g) { return g.blocksRaycasts; }))
      return "the panel group " + quoted(g->gameObject()) + " lets the pointer through";
    return "nothing at its centre takes the pointer";
  }
  if (buttonOf(world, *top) != &b) {
    const GameObject& by = *world.object(top->object);
    return std::string("blocked by ") + (by.getComponent<PanelGroup>() ? "the panel group " : "") + quoted(by);
  }
  if (!b.interactable) return "the button is not interactable";
  if (const PanelGroup* g = groupAbove(o, [](const PanelGroup& g) { return g.interactable; }))
    return "the panel group " + quoted(g->gameObject()) + " is not interactable";
  return {};
}

void UiModule::scriptClicks(World& world) {
  Input& in = world.input();
  const auto paths = in.scriptClicks;
  for (const std::string& path : paths) {
    GameObject* o = world.findByPath(path);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    if (!b) continue;  // not ours: an overlay's button, or nothing
    std::erase(in.scriptClicks, path);
    // An earlier click of this frame may have changed what lies where.
    layoutForInput(world);
    const std::string refusal = clickRefusal(world, *b);
    if (!refusal.empty()) {
      Log::error("click " + path + ": " + refusal);
      continue;
    }
    in.selected = o->handle();
    b->click();
  }
}

}  // namespace tb
