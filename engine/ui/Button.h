#pragma once
// A button: a click calls its scene bindings (`onClick`, in order), then the
// listeners added in code. It is clicked when the pointer goes down and up
// over it, while it and every panel group above it are interactable. The
// image on its object is tinted by the state: normal, pressed, disabled.

#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/Binding.h"

namespace tb {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<Binding> onClick;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Listeners live with this button only (a copy starts without them).
  // A listener that touches another component is wrapped with that
  // component's guard() (Component.h): the button may outlive it.
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }
  // Runs the click now, as a press and release over the button would.
  void click();

  // Interactable, with no non-interactable panel group above it.
  bool effectiveInteractable() const;

  bool validate(LoadContext& ctx) const override;
  void describe(Value& entry) const override;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace tb
