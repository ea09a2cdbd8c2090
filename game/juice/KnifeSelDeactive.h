#pragma once
// Switches the knife menu off: called by the menu's closing animation.

#include "engine/core/TypeInfo.h"

namespace tb {

class KnifeSelDeactive : public Component {
 public:
  void Deact() { gameObject().setActive(false); }
};

}  // namespace tb
