/*
 * Adds the canvas to the world's UI module when it is enabled and removes it when disabled, and
 * registers its fields for scene data.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/ui/UiModule.h"

namespace tb {

void Canvas::onEnable() { world().module<UiModule>().add(*this); }
void Canvas::onDisable() { world().module<UiModule>().remove(*this); }

}  // namespace tb

using tb::Canvas;
TB_COMPONENT(Canvas) {
  r.field("referenceResolution", &Canvas::referenceResolution)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("worldSpace", &Canvas::worldSpace);
}
