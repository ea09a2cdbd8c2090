#include "game/juice/ExecuteInEdit.h"

#include <charconv>
#include <string_view>

namespace tb {

TB_COMPONENT(ExecuteInEdit) {}

namespace {
constexpr std::string_view prefix = "FruitContainer";
}

bool ExecuteInEdit::unmoved() const {
  const Transform& t = transform();
  if (placed_.size() != t.childCount()) return false;
  for (std::size_t i = 0; i < placed_.size(); ++i) {
    const Transform& c = *t.child(i);
    if (c.gameObject().handle() != placed_[i].object || c.worldStamp() != placed_[i].worldStamp) return false;
  }
  return true;
}

void ExecuteInEdit::update() {
  Transform& t = transform();
  const bool place = !unmoved();
  for (std::size_t i = 1; i < t.childCount(); ++i) {
    Transform& c = *t.child(i);
    if (place) {
      const Vec3 at{t.child(i - 1)->position().x - 5, 1.8f, 0};
      if (c.position() != at) c.setPosition(at);
    }
    // Renamed only when the name differs: no text is made in a steady frame.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    const std::string_view number(digits, static_cast<std::size_t>(end - digits));
    const std::string& name = c.gameObject().name();
    if (name.size() != prefix.size() + number.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(prefix.size(), number.size(), number) != 0)
      c.gameObject().setName(std::string(prefix).append(number));
  }
  if (!place) return;
  placed_.resize(t.childCount());
  for (std::size_t i = 0; i < placed_.size(); ++i)
    placed_[i] = {t.child(i)->gameObject().handle(), t.child(i)->worldStamp()};
}

}  // namespace tb
