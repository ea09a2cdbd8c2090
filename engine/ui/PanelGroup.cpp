/*
 * Registers the group's fields with Show and Hide as operations, and describes its alpha and
 * interactivity but not `blocksRaycasts`.
 */
#include "engine/ui/PanelGroup.h"

#include "engine/core/TypeInfo.h"

namespace tb {

void PanelGroup::describe(Value& entry) const {
  entry.set("alpha", alpha);
  entry.set("interactable", interactable);
}

}  // namespace tb

using tb::PanelGroup;
TB_COMPONENT(PanelGroup) {
  r.field("alpha", &PanelGroup::alpha)
      .field("interactable", &PanelGroup::interactable)
      .field("blocksRaycasts", &PanelGroup::blocksRaycasts)
      .op("Show", &PanelGroup::Show)
      .op("Hide", &PanelGroup::Hide);
}
