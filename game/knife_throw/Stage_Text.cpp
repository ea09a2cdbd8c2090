/*
 * Polls Knife_Manager::level each frame and compares it with the last value seen, so the string is
 * built only on a change.
 */
#include "game/knife_throw/Stage_Text.h"

#include <string>

#include "game/knife_throw/Knife_Manager.h"

namespace tb {

TB_COMPONENT(Stage_Text) { r.field("thisText", &Stage_Text::thisText); }

bool Stage_Text::validate(LoadContext& ctx) const {
  if (thisText.isSet()) return true;
  const std::string saved = ctx.field;
  ctx.field = "Stage_Text.thisText";
  ctx.fail("must name an object with a Text");
  ctx.field = saved;
  return false;
}

void Stage_Text::update() {
  const int level = Knife_Manager::level;
  if (level != thisStage) showStage(level);
}

void Stage_Text::showStage(int level) {
  // Recorded before the zero test; otherwise level 0 would count as a change on every frame.
  thisStage = level;
  if (level == 0) return;
  if (Text* t = thisText.get()) t->text = "Stage " + std::to_string(level);
}

}  // namespace tb
