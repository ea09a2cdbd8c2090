// The bonus fruit on a log: a knife through it pays one coin and splits it.

#include <limits>

#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/knife_throw/Game_Controller.h"
#include "tests/game/knife_throw/KnifeGame.h"

namespace tb::test {
namespace {

using GC = Game_Controller;

// Only the log with fruit, standing still with a fruit straight below its centre.
const std::vector<std::string> stillFruitLog = {
    "--set", R"(Knife Manager:Knife_Manager.trunkPrefabs=[{"template": "KT_Log1"}])",
    "--set", "@KT_Log1:Trunk_Behavior.minRotationSpeed=0",
    "--set", "@KT_Log1:Trunk_Behavior.maxRotationSpeed=0"};

TEST_F(KnifeGame, AKnifeThroughTheFruitSplitsItAndPaysOneCoin) {
  struct Case {
    const char* coins;
    std::int32_t after;
  };
  const Case cases[] = {{"COINS=0", 1}, {"COINS=2147483647", std::numeric_limits<std::int32_t>::max()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    TearDown();
    SetUp();
    std::vector<std::string> args = stillFruitLog;
    args.insert(args.end(), {"--pref", c.coins});
    start(args);
    play();
    GameObject* fruit = log()->child(4);  // the third fruit sits at the bottom
    ASSERT_EQ(fruit->name(), "Kiwi2");
    const Vec3 at = fruit->transform().position();
    GameObject* one = fruit->child(0);
    GameObject* two = fruit->child(1);
    throwKnife();
    EXPECT_EQ(GC::COINS, c.after);
    EXPECT_EQ(GC::SCORE, 1) << "the knife flies on and sticks";
    EXPECT_FALSE(fruit->getComponent<SpriteRenderer>()->enabled());
    for (GameObject* half : {one, two}) {
      EXPECT_EQ(half->parent(), nullptr);
      const auto* body = half->getComponent<Rigidbody2D>();
      EXPECT_TRUE(body->enabled());
      EXPECT_EQ(body->gravityScale, 1);
    }
    seconds(0.4f);
    EXPECT_LT(one->transform().position().x, at.x - 0.2f);
    EXPECT_GT(two->transform().position().x, at.x + 0.2f);
    seconds(0.4f);
    EXPECT_LT(one->getComponent<Rigidbody2D>()->velocity().y, 0) << "pushed up, then falling";
    // A second knife through the cut fruit pays nothing (and meets the first knife).
    throwKnife();
    EXPECT_EQ(GC::COINS, c.after);
    const Handle fruitHandle = fruit->handle(), oneHandle = one->handle(), twoHandle = two->handle();
    seconds(1.5f);
    EXPECT_FALSE(world().object(fruitHandle));
    EXPECT_FALSE(world().object(oneHandle));
    EXPECT_FALSE(world().object(twoHandle));
  }
}

}  // namespace
}  // namespace tb::test
