/*
 * Registers the outline's fields and its SetOn operation by name.
 */
#include "engine/ui/Outline.h"

#include "engine/core/TypeInfo.h"

using tb::Outline;
TB_COMPONENT(Outline) {
  r.field("effectColor", &Outline::effectColor)
      .field("effectDistance", &Outline::effectDistance)
      .op("SetOn", &Outline::SetOn);
}
