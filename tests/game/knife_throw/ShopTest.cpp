// The character shop: what is owned at start, buying, choosing, saved flags.

#include "engine/base/Log.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/io/Json.h"
#include "engine/io/StateDump.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "game/knife_throw/Game_Controller.h"
#include "tests/game/knife_throw/KnifeGame.h"

namespace tb::test {
namespace {

using GC = Game_Controller;
const std::string entries = "Canvas/Shop/Panel/Characters/";

std::string character(int i) { return "sprites/knife_throw/character/char_" + std::to_string(i) + ".svg"; }

class Shop : public KnifeGame {
 protected:
  void open(const std::vector<std::string>& prefs) {
    std::vector<std::string> args;
    for (const auto& p : prefs) args.insert(args.end(), {"--pref", p});
    start(args);
    frames(2);
    click("Canvas/Menu/Shop");
    frames(1);
  }
  GameObject* entry(int i) { return world().findByPath(entries + "Entry" + std::to_string(i)); }
  bool locked(int i) { return entry(i)->childCount() > 0; }
  std::string picture(int i) { return entry(i)->getComponent<Image>()->sprite.path; }
  int sounds(const std::string& object) {
    int n = 0;
    const Value dump = dumpState(world());
    for (const Value& s : dump.find("sounds")->asArray()) n += s.find("object")->asString() == object;
    return n;
  }
};

TEST_F(Shop, TheFirstCharacterIsAlwaysOwnedAndOnlyAFlagOfOneOwns) {
  open({"SHOP0=0", "SHOP3=2", "SHOP5=1"});
  EXPECT_EQ(GC::gameState, GameState::MENU);
  EXPECT_EQ(alpha("Shop"), 1);
  EXPECT_EQ(alpha("Menu"), 0);
  EXPECT_EQ(Prefs::getInt("SHOP0"), 1);
  EXPECT_FALSE(locked(0));
  EXPECT_TRUE(locked(3));
  EXPECT_FALSE(locked(5));
  EXPECT_EQ(picture(5), character(5));
  EXPECT_EQ(text(entries + "Entry3/Lock/Price"), "30");
  EXPECT_EQ(world().findByPath(entries + "Entry3/Lock")->getComponent<Image>()->sprite.path,
            "sprites/knife_throw/video_lock.svg");
  tap();  // a tap in the shop throws nothing: the state is MENU
  EXPECT_EQ(waitingKnife(), nullptr);
}

TEST_F(Shop, BuyingAtExactlyThePriceLeavesNothingAndIsSavedByTheNextFrame) {
  open({"COINS=10"});
  click(entries + "Entry1/Lock");
  EXPECT_EQ(GC::COINS, 0);
  EXPECT_EQ(Prefs::getInt("SHOP1"), 1);
  frames(1);
  EXPECT_EQ(Prefs::getInt("COINS"), 0);
  EXPECT_FALSE(locked(1)) << "the lock and its price label are gone";
  EXPECT_EQ(picture(1), character(1));
  EXPECT_EQ(text("Canvas/Shop/Panel/Coins/Amount"), "0");
  // Buying does not choose; a tap on the entry does, on the player and the preview.
  EXPECT_EQ(world().findByPath("Player")->getComponent<SpriteRenderer>()->sprite.path, character(0));
  click(entries + "Entry1");
  EXPECT_EQ(world().findByPath("Player")->getComponent<SpriteRenderer>()->sprite.path, character(1));
  EXPECT_EQ(world().findByPath("Canvas/Shop/Panel/PreviewSlot/Preview")->getComponent<Image>()->sprite.path,
            character(1));
  frames(1);
  EXPECT_EQ(sounds("Sounds/HitKnife"), 1);
}

TEST_F(Shop, OneCoinShortOffersAVideoThatUnlocksWhenFocusReturns) {
  open({"COINS=19"});
  seconds(1);  // the juice wrapper's video has loaded
  click(entries + "Entry2/Lock");
  EXPECT_EQ(GC::COINS, 19);
  EXPECT_EQ(adsRecords("juice-rewarded", "show"), 1);
  seconds(3);
  EXPECT_TRUE(locked(2)) << "nothing before the video has paid and closed";
  seconds(4);
  EXPECT_FALSE(locked(2));
  EXPECT_EQ(picture(2), character(2));
  EXPECT_EQ(Prefs::getInt("SHOP2"), 1);
  EXPECT_EQ(GC::COINS, 19) << "a video unlock costs no coins";
}

TEST_F(Shop, AVideoPaysTheLatestRequestOnlyAndNothingWhenClosedEarly) {
  open({});
  // Two requests before any reward (the first finds no video loaded yet): the
  // wrapper keeps the second callback.
  click(entries + "Entry3/Lock");
  seconds(1);
  click(entries + "Entry5/Lock");
  seconds(7);
  EXPECT_TRUE(locked(3));
  EXPECT_FALSE(locked(5));
  // A video closed before it pays leaves the entry locked.
  seconds(1);
  click(entries + "Entry6/Lock");
  seconds(1);
  click("Ads/Close");
  seconds(1);
  EXPECT_TRUE(locked(6));
  EXPECT_EQ(Prefs::getInt("SHOP6"), 0);
}

TEST_F(Shop, ALockedEntryIsCoveredByItsLock) {
  open({"COINS=3"});
  click(entries + "Entry4");
  frames(1);
  EXPECT_EQ(world().findByPath("Player")->getComponent<SpriteRenderer>()->sprite.path, character(0));
  EXPECT_EQ(sounds("Sounds/HitKnife"), 0);
  bool refused = false;
  for (const auto& e : Log::entries())
    refused = refused || e.message == "click " + entries + "Entry4: blocked by '" + entries + "Entry4/Lock'";
  EXPECT_TRUE(refused);
}

TEST(ShopData, EveryEntryNeedsItsLockButtonWithItsPriceLabel) {
  const std::string entry = R"({"name": "Good", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button"}, {"type": "Character_Shop", "price": 5}],
    "children": [{"name": "Lock", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
      "children": [{"name": "Price", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";
  struct Case {
    const char* second;
    const char* error;
  };
  const Case cases[] = {
      {R"({"name": "Bare", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
          {"type": "Character_Shop"}]})",
       "entry 1 'Bare': its first child must be its lock button (a Button with an Image)"},
      {R"({"name": "NoLabel", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
          {"type": "Character_Shop"}], "children": [{"name": "Lock", "components": [{"type": "RectTransform"},
          {"type": "Image"}, {"type": "Button"}]}]})",
       "entry 1 'NoLabel': the lock button's first child must be the price label (a Text)"},
      {R"({"name": "NoEntry", "components": [{"type": "RectTransform"}]})",
       "entry 1 'NoEntry' needs a Button, an Image and a Character_Shop"},
  };
  for (const Case& c : cases) {
    TestWorld tw(TB_SOURCE_ROOT);
    const std::string json = R"({"name": "Shop", "children": [
        {"name": "Player", "components": [{"type": "SpriteRenderer"}]},
        {"name": "Preview", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Entries", "components": [{"type": "Shop_Manager", "Player": "Shop/Player",
           "shopPreviewImage": "Shop/Preview",
           "CharacterSprites": ["sprites/knife_throw/character/char_0.svg", "sprites/knife_throw/character/char_1.svg"]}],
         "children": [)" + entry +
                             ", " + c.second + "]}]}";
    Value def;
    std::string parseError;
    ASSERT_TRUE(parseJson(json, def, parseError)) << parseError;
    std::vector<std::string> errors;
    EXPECT_EQ(tw.loader().buildObject(def, nullptr, errors, "shop.json"), nullptr) << c.second;
    bool found = false;
    for (const auto& e : errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << c.error << "\n" << (errors.empty() ? "(no error)" : errors[0]);
  }
}

}  // namespace
}  // namespace tb::test
