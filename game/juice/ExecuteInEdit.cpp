/*
 * Keeps the children in a row and numbers their names. Child 0 sets the start and is neither moved
 * nor renamed; update places the others only when unmoved finds a change, but compares names on
 * each call.
 */
#include "game/juice/ExecuteInEdit.h"

#include <charconv>
#include <string>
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

// Fills the cache up to i: asking an empty one for 2 adds FruitContainer0 to FruitContainer2.
const std::string& ExecuteInEdit::makeNames(std::size_t i) {
  while (names_.size() <= i) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, names_.size()).ptr;
    std::string& name = names_.emplace_back(prefix);
    name.append(digits, static_cast<std::size_t>(end - digits));
  }
  return names_[i];
}

void ExecuteInEdit::update() {
  Transform& t = transform();
  const bool place = !unmoved();
  for (std::size_t i = 1; i < t.childCount(); ++i) {
    Transform& c = *t.child(i);
    if (place) {
      // Ascending order matters, as each place builds on the one before: from x = 2 follow -3 and
      // -8.
      const Vec3 at{t.child(i - 1)->position().x - 5, 1.8f, 0};
      if (c.position() != at) c.setPosition(at);
    }
    // Renamed only when the name differs: no text is made in a steady frame.
    const std::string& name = nameOf(i);
    if (c.gameObject().name() != name) c.gameObject().setName(name);
  }
  if (!place) return;
  // Stamps are taken after the moves, so these don't count as changes next time.
  placed_.resize(t.childCount());
  for (std::size_t i = 0; i < placed_.size(); ++i)
    placed_[i] = {t.child(i)->gameObject().handle(), t.child(i)->worldStamp()};
}

}  // namespace tb
