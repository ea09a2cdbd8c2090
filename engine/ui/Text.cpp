/*
 * Registers the text's fields for scene data, and describes the component by its text and colour
 * alone, without font, size or alignment.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeInfo.h"

namespace tb {

void Text::describe(Value& entry) const {
  entry.set("text", text);
  entry.set("color", FieldTraits<Color>::write(color));
}

}  // namespace tb

using tb::Text;
TB_COMPONENT(Text) {
  r.field("text", &Text::text)
      .field("font", &Text::font)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("raycastTarget", &Text::raycastTarget);
}
