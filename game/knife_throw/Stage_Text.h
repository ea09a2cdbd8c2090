#pragma once
// Shows the knife supply's level as "Stage n", rewritten only when the level
// changes; at level 0 the text keeps what it showed.

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"

namespace tb {

class Stage_Text : public Component {
 public:
  Ref<Text> thisText;

  void update() override;
  bool validate(LoadContext& ctx) const override;

 private:
  // update() once the level changed: out of its every-frame path.
  [[gnu::noinline]] void showStage(int level);
  int thisStage = 50;  // the level last seen
};

}  // namespace tb
