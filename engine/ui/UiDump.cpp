// The UI's part of the state dump: each laid-out element's rectangle in window
// pixels ("screenRect": [x, y, w, h], top-left origin), laid out as the
// pointer sees it now, so that a script can tap what the dump shows.

#include <cmath>
#include <unordered_map>

#include "engine/base/Value.h"
#include "engine/core/World.h"
#include "engine/ui/UiModule.h"

namespace tb {

namespace {
// Hundredths of a pixel: enough to aim, and free of float noise.
Value pixels(float v) { return Value(std::round(v * 100.0f) / 100.0f); }
}  // namespace

void UiModule::dump(const World& world, Value& root) const {
  Value* objects = root.find("objects");
  if (!objects || !objects->isArray()) return;
  std::vector<UiNode> nodes;
  layout(world, inputViewport(world.screen()), nodes);
  if (nodes.empty()) return;
  // The dump lists the objects in tree order, as forEachObject visits them.
  std::unordered_map<const GameObject*, std::size_t> entryOf;
  world.forEachObject([&](GameObject& o) { entryOf.emplace(&o, entryOf.size()); });
  auto& entries = objects->asArray();
  for (const UiNode& n : nodes) {
    const GameObject* o = world.object(n.object);
    auto it = o ? entryOf.find(o) : entryOf.end();
    if (it == entryOf.end() || it->second >= entries.size()) continue;
    Value rect = Value::array();
    for (float v : {n.rect.x, n.rect.y, n.rect.w, n.rect.h}) rect.push(pixels(v));
    entries[it->second].set("screenRect", std::move(rect));
  }
}

}  // namespace tb
