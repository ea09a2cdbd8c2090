/*
 * Runs a button's click and works out whether it and the panel groups over it allow one. A click
 * calls the scene bindings, then the listeners, and stops once the button's object is gone.
 * click() does not ask effectiveInteractable() itself.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/PanelGroup.h"

namespace tb {

void Button::click() {
  ObjectRef self(&gameObject());
  // A listener may remove this button or change its listeners: work on a copy.
  auto listeners = listeners_;
  // The listeners were copied before this, so one added by a binding waits for the next click.
  invokeBindings(onClick, gameObject());
  for (auto& l : listeners) {
    if (!self) return;
    l();
  }
}

bool Button::effectiveInteractable() const {
  if (!interactable) return false;
  // The walk starts at the button's own object, so a group beside it counts too.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    for (const PanelGroup* g : o->getComponents<PanelGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

bool Button::validate(LoadContext& ctx) const {
  const std::string base = ctx.field;
  ctx.field = base + ".onClick";
  bool ok = checkBindings(onClick, ctx, gameObject());
  ctx.field = base;
  return ok;
}

void Button::describe(Value& entry) const { entry.set("interactable", interactable); }

}  // namespace tb

using tb::Button;
TB_COMPONENT(Button) {
  r.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .op("Click", &Button::click);
}
