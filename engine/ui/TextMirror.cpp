/*
 * Copies one text's content to another only when they differ: update() does the cheap comparison,
 * and a mismatch or an unset reference goes on to mirror(), which finds the own Text again.
 */
#include "engine/ui/TextMirror.h"

#include "engine/core/LoadContext.h"

namespace tb {

TB_COMPONENT(TextMirror) { r.field("source", &TextMirror::source); }

void TextMirror::update() {
  // Mostly the two read the same already.
  const Text* from = source.get();
  const Text* to = own_.get();
  if (!(from && to && readsAs(to->text, from->text))) mirror();
}

void TextMirror::mirror() {
  const Text* from = source.get();
  Text* to = own_.get();
  if (!to) {
    to = getComponent<Text>();
    own_ = to;
  }
  if (from && to && !readsAs(to->text, from->text)) to->text = from->text;
}

bool TextMirror::validate(LoadContext& ctx) const {
  if (getComponent<Text>()) return true;
  // The field name is borrowed for this message and put back for the caller.
  const std::string saved = ctx.field;
  ctx.field = "TextMirror";
  ctx.fail("needs a Text on its own object");
  ctx.field = saved;
  return false;
}

}  // namespace tb
