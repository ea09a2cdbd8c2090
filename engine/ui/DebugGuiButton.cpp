/*
 * Offers the button to the world's debug GUI on each onGui() and calls its bindings when that
 * reports a click.
 */
#include "engine/ui/DebugGuiButton.h"

#include "engine/core/LoadContext.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace tb {

void DebugGuiButton::onGui() {
  if (!world().debugGui().button(rect.x, rect.y, rect.z, rect.w, label)) return;
  invokeBindings(onClick, gameObject());
}

bool DebugGuiButton::validate(LoadContext& ctx) const {
  const std::string base = ctx.field;
  // checkBindings() appends the index to this path, giving ".onClick[0]"; the caller's path is
  // restored afterwards.
  ctx.field = base + ".onClick";
  bool ok = checkBindings(onClick, ctx, gameObject());
  ctx.field = base;
  return ok;
}

}  // namespace tb

using tb::DebugGuiButton;
TB_COMPONENT(DebugGuiButton) {
  r.field("rect", &DebugGuiButton::rect)
      .field("label", &DebugGuiButton::label)
      .field("onClick", &DebugGuiButton::onClick);
}
