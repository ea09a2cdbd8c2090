#pragma once
// Shows what another text shows: every frame the Text on this object takes
// `source`'s content when it differs (one counter shown on two panels). The
// copy is made in the per-frame step, so it lags a change made later in the
// same frame by one frame. An empty or removed source leaves the text alone.

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"

namespace tb {

class TextMirror : public Component {
 public:
  Ref<Text> source;

  void update() override;
  bool validate(LoadContext& ctx) const override;

 private:
  // update() when the copy may be needed: out of its every-frame path.
  [[gnu::noinline]] void mirror();
  Ref<Text> own_;  // the Text on this object, found again when it goes
};

}  // namespace tb
