#pragma once
// A debug GUI button made of scene data: at `rect` (x, y, width, height in
// window pixels from the top-left) with `label`; a click calls `onClick`.

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/Binding.h"

namespace tb {

class DebugGuiButton : public Component {
 public:
  Vec4 rect{10, 10, 200, 60};
  std::string label = "Debug";
  std::vector<Binding> onClick;

  void onGui() override;
  bool validate(LoadContext& ctx) const override;
};

}  // namespace tb
