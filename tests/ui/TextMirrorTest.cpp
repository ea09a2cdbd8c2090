/*
 * Builds a two-object scene from JSON, steps frames and checks the copy's text as its source
 * changes and is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/TextMirror.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

TEST(TextMirror, FollowsItsSourceAndKeepsItsTextWhenTheSourceGoes) {
  TestWorld tw;
  GameObject& root = tw.build(R"({"name": "Panels", "children": [
      {"name": "Best", "components": [{"type": "Text", "text": "7"}]},
      {"name": "Copy", "components": [{"type": "Text", "text": "-"}, {"type": "TextMirror", "source": "Panels/Best"}]}
  ]})");
  GameObject& source = *root.child(0);
  GameObject& copy = *root.child(1);
  Text* shown = copy.getComponent<Text>();
  // The copy starts as "-", so reading "7" shows that one frame is enough to mirror.
  tw.frames(1);
  EXPECT_EQ(shown->text, "7");
  source.getComponent<Text>()->text = "12";
  tw.frames(1);
  EXPECT_EQ(shown->text, "12");
  // From here only `shown` is read, since it belongs to the surviving copy.
  tw.world().destroy(source);
  tw.frames(2);
  EXPECT_EQ(shown->text, "12");
}

}  // namespace
}  // namespace tb::test
