#include "game/juice/ExecuteInEdit.h"

#include <charconv>
#include <string_view>

namespace tb {

TB_COMPONENT(ExecuteInEdit) {}

namespace {
constexpr std::string_view prefix = "FruitContainer";
}

void ExecuteInEdit::update() {
  Transform& t = transform();
  for (std::size_t i = 1; i < t.childCount(); ++i) {
    Transform& c = *t.child(i);
    const Vec3 place{t.child(i - 1)->position().x - 5, 1.8f, 0};
    if (c.position() != place) c.setPosition(place);
    // Renamed only when the name differs: no text is made in a steady frame.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    const std::string_view number(digits, static_cast<std::size_t>(end - digits));
    const std::string& name = c.gameObject().name();
    if (name.size() != prefix.size() + number.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(prefix.size(), number.size(), number) != 0)
      c.gameObject().setName(std::string(prefix).append(number));
  }
}

}  // namespace tb
