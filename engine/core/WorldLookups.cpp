// Lookups over the scene's objects, in tree order.

#include "engine/core/World.h"

namespace tb {

void World::forEachActive(const std::function<bool(GameObject&)>& visit) const { visitActive(visit); }

// Visits inactive objects too, parents before children, and skips a removed object with its whole
// subtree. The loops run over the live lists, so visit must not add or remove siblings of the
// object it is given.
void World::forEachObject(const std::function<void(GameObject&)>& visit) const {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (o.removed_) return;
    visit(o);
    for (GameObject* c : o.transform_.children_) walk(*c);
  };
  for (GameObject* r : roots_) walk(*r);
}

GameObject* World::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  visitActive([&](GameObject& o) {
    if (o.tag_ == tag) found = &o;
    // Returning false ends the walk at the first match.
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  visitActive([&](GameObject& o) {
    if (o.tag_ == tag) out.push_back(&o);
    return true;
  });
  return out;
}

// Matches from the roots down, active or not. For "A/B" the first pass finds root A and leaves
// "B", the second searches A's children and empties the path. The first match at each level is
// final: if two roots are named A and only the second has a B, the result is null. An empty path
// gives null.
GameObject* World::findByPath(std::string_view path) const {
  const std::vector<GameObject*>* level = &roots_;
  GameObject* current = nullptr;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    current = nullptr;
    for (GameObject* o : *level)
      if (!o->removed_ && o->name_ == name) {
        current = o;
        break;
      }
    if (!current) return nullptr;
    level = &current->transform_.children_;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current;
}

GameObject* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* o = findByPath(nameOrPath);
    // Activity is tested only on the object the path led to.
    return o && o->activeInHierarchy_ ? o : nullptr;
  }
  GameObject* found = nullptr;
  visitActive([&](GameObject& o) {
    if (o.name_ == nameOrPath) found = &o;
    return found == nullptr;
  });
  return found;
}

}  // namespace tb
