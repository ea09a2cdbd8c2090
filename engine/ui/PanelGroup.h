#pragma once
// A panel group: the alpha, interactivity and input blocking of a whole UI
// subtree, switched together. While `blocksRaycasts` is on, its rectangle
// takes the pointer from whatever lies under it; while off, neither it nor
// anything inside it catches the pointer. A non-interactable group's buttons
// cannot be clicked.

#include "engine/core/Component.h"

namespace tb {

class PanelGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Shown: alpha 1, interactive, blocking. Hidden: alpha 0, neither.
  void Show() { set(true); }
  void Hide() { set(false); }
  void set(bool shown) {
    alpha = shown ? 1.0f : 0.0f;
    interactable = blocksRaycasts = shown;
  }
  void describe(Value& entry) const override;
};

}  // namespace tb
