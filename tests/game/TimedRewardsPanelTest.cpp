// The timed reward panel: its countdown text, the claim through a rewarded
// video and the focus regained afterwards, the list of several rewards, and
// the video that is not there.

#include <gtest/gtest.h>

#include "engine/store/Prefs.h"
#include "game/knife_throw/Game_Controller.h"
#include "tests/game/RewardPanelsFixture.h"

namespace tb::test {
namespace {

// Each entry covers something different: a plain amount, an amount with a picture, and an amount
// of 0, for which neither the list nor the message shows a number.
const char* threeRewards = R"([{"unit": "Coins", "reward": 25}, {"unit": "Coins", "reward": 50, "sprite":
  "sprites/gift.svg"}, {"unit": "Kiwi", "reward": 0}])";

// The saved start lies 50 minutes back in a countdown of 3600 s, which leaves 00:10:00. Six frames
// of 0.25 s take off 1.5 s even with the time scale at 0, and the remaining 598.5 s read 00:09:58
// because fractions are cut off.
TEST(TimedRewardsPanel, CountsDownFromTheSavedStartAlsoWhilePaused) {
  PanelWorld w("2026-12-23T10:50:00.0000000Z");
  Prefs::setText("TimedRewardsTime", "2026-12-23T10:00:00.0000000Z");
  w.tw.build(timedRewardsJson());
  w.timedPanel();
  EXPECT_FALSE(w.active("TimedUI/Canvas")) << "hidden until the timer has started";
  // A frame of length 0 lets the timer and the panel start without moving the clock, so the text
  // can be compared exactly.
  w.tw.frames(1, 0.0f);
  EXPECT_TRUE(w.active("TimedUI/Canvas"));
  EXPECT_EQ(w.text("TimedUI/Canvas/Info"), "00:10:00");
  w.tw.world().time().timeScale = 0;
  w.tw.frames(6, 0.25f);
  EXPECT_EQ(w.text("TimedUI/Canvas/Info"), "00:09:58");
  EXPECT_FALSE(w.find("TimedUI/Canvas/Claim")->getComponent<Button>()->interactable);
}

// The length comes to 93794 s, of which 10 s have passed since the saved start. The remaining
// 93784 s are 1 day and 02:03:04, and the day isn't shown.
TEST(TimedRewardsPanel, ShowsHoursMinutesAndSecondsWithoutTheDays) {
  PanelWorld w("2026-12-23T10:50:00.0000000Z");
  Prefs::setText("TimedRewardsTime", "2026-12-23T10:49:50.0000000Z");
  w.tw.build(timedRewardsJson(((1 * 24 + 2) * 60 + 3) * 60 + 4 + 10));
  w.timedPanel();
  w.tw.frames(1, 0.0f);
  EXPECT_EQ(w.text("TimedUI/Canvas/Info"), "02:03:04");
}

// Follows the claim in order: the click starts the video and locks the button, the video ends, the
// focus returns, and only then are 25 coins added to the 5. COINS is static, so a test that checks
// it sets its own starting value first.
TEST(TimedRewardsPanel, OneRewardIsClaimedWhenTheFocusReturnsAfterTheVideo) {
  PanelWorld w("2026-12-23T12:00:00.0000000Z");
  Prefs::setText("TimedRewardsTime", "2026-12-23T10:00:00.0000000Z");
  Game_Controller::COINS = 5;
  w.tw.build(timedRewardsJson());
  w.tw.build(R"({"name": "Logger", "components": [{"type": "TimedRewardsListener"}]})");
  w.timedPanel();
  w.tw.frames(2);
  EXPECT_EQ(w.text("TimedUI/Canvas/Info"), "Reward Ready!") << "open on the first frame";
  auto* claim = w.find("TimedUI/Canvas/Claim")->getComponent<Button>();
  EXPECT_TRUE(claim->interactable);
  EXPECT_EQ(w.find("TimedUI/List/Group")->childCount(), 0u) << "no list for one reward";

  w.click("TimedUI/Canvas/Claim");
  EXPECT_TRUE(logged("----TimedRewards.instance----"));
  EXPECT_FALSE(claim->interactable);
  EXPECT_EQ(Game_Controller::COINS, 5) << "nothing paid before the video";
  w.watchVideo();
  EXPECT_EQ(Game_Controller::COINS, 30);
  EXPECT_TRUE(Game_Controller::saveTrigger);
  EXPECT_TRUE(w.active("TimedUI/Message"));
  EXPECT_EQ(w.text("TimedUI/Message/Text"), "You got 25 Coins!");
  EXPECT_EQ(w.find("TimedUI/Message/Picture")->getComponent<Image>()->sprite.path, "sprites/gift.svg");
  EXPECT_TRUE(logged("Timed reward claimed: Coins 25"));
  // Only hours and minutes are compared, because the frames run since the claim have already taken
  // a little off the new hour.
  EXPECT_EQ(w.text("TimedUI/Canvas/Info").substr(0, 5), "00:59") << "counting again";

  w.click("TimedUI/Message/Close");
  EXPECT_FALSE(w.active("TimedUI/Message"));
  // A focus change on its own must not pay; otherwise every return to the app would claim again.
  w.tw.world().input().focusChanges.push_back(true);  // focus back with no flag raised: nothing
  w.tw.frames(1);
  EXPECT_EQ(Game_Controller::COINS, 30);
}

// With more than one reward, the video unlocks the choice and not a payment: the list opens after
// it, and the click on an entry makes the claim. An entry's position in the group is the index of
// its reward, so child 1 pays 50.
TEST(TimedRewardsPanel, SeveralRewardsOpenTheListAndThePickIsClaimed) {
  PanelWorld w("2026-12-23T12:00:00.0000000Z");
  Prefs::setText("TimedRewardsTime", "2026-12-23T10:00:00.0000000Z");
  Game_Controller::COINS = 0;
  w.tw.build(timedRewardsJson(3600, threeRewards));
  w.timedPanel();
  w.tw.frames(2);
  GameObject* group = w.find("TimedUI/List/Group");
  ASSERT_EQ(group->childCount(), 3u);
  EXPECT_EQ(group->child(1)->getComponent<TimedRewardUI>()->textReward->text, "50");
  EXPECT_EQ(group->child(2)->getComponent<TimedRewardUI>()->textReward->text, "?") << "amount 0 keeps its text";
  EXPECT_EQ(group->child(2)->getComponent<TimedRewardUI>()->textUnit->text, "Kiwi");
  EXPECT_FALSE(w.active("TimedUI/List"));

  w.click("TimedUI/Canvas/Claim");
  EXPECT_TRUE(logged("----!TimedRewards.instance----"));
  w.watchVideo();
  EXPECT_TRUE(w.active("TimedUI/List"));
  EXPECT_EQ(Game_Controller::COINS, 0) << "the player picks first";
  group->child(1)->getComponent<TimedRewardUI>()->button->click();
  EXPECT_FALSE(w.active("TimedUI/List"));
  EXPECT_EQ(Game_Controller::COINS, 50);
  EXPECT_EQ(w.text("TimedUI/Message/Text"), "You got 50 Coins!");

  // Claims the third reward directly through the panel to see the message for an amount of 0,
  // which names the unit alone.
  w.find("TimedUI")->getComponent<TimedRewardsInterface>()->ClaimReward(2);
  EXPECT_EQ(w.text("TimedUI/Message/Text"), "You got Kiwi!");
}

// The fill rate is 0 here, so the claim can't lead to a video. The button has to be usable again
// so the player can retry, and the toasts are compared as a whole list: both texts, in this order,
// and no others.
TEST(TimedRewardsPanel, NoVideoGivesBothToastsAndTheButtonBack) {
  PanelWorld w("2026-12-23T12:00:00.0000000Z", false);
  Prefs::setText("TimedRewardsTime", "2026-12-23T10:00:00.0000000Z");
  w.tw.build(timedRewardsJson());
  w.timedPanel();
  w.tw.frames(3);
  w.click("TimedUI/Canvas/Claim");
  w.tw.frames(2);
  EXPECT_TRUE(w.find("TimedUI/Canvas/Claim")->getComponent<Button>()->interactable);
  EXPECT_EQ(w.toasts(), (std::vector<std::string>{"Reward Video is not available, please try again later!",
                                                  "Video reward is not available, please turn on your network"}));
}

// The timer lives on an object of its own and outlives the panel. Since the panel turns the end of
// the video into a claim, destroying it in between has to leave both the coins and the open claim
// untouched.
TEST(TimedRewardsPanel, AVideoThatEndsAfterThePanelIsGoneClaimsNothing) {
  PanelWorld w("2026-12-23T12:00:00.0000000Z");
  Prefs::setText("TimedRewardsTime", "2026-12-23T10:00:00.0000000Z");
  Game_Controller::COINS = 0;
  w.tw.build(timedRewardsJson());
  GameObject& panel = w.timedPanel();
  w.tw.frames(2);
  w.click("TimedUI/Canvas/Claim");
  w.tw.world().destroy(panel);  // its scene is left while the video plays
  w.watchVideo();
  EXPECT_EQ(Game_Controller::COINS, 0);
  EXPECT_TRUE(TimedRewards::instance()->canClaim) << "the claim stays open for the next panel";
}

// No start is saved beforehand, so the first frames begin a countdown and write the key. After the
// reset no frame is run: key, text and button all have to change within the call.
TEST(TimedRewardsPanel, ResetOpensTheClaimAndDeletesTheKey) {
  PanelWorld w("2026-12-23T12:00:00.0000000Z");
  w.tw.build(timedRewardsJson());
  auto* panel = w.timedPanel().getComponent<TimedRewardsInterface>();
  w.tw.frames(2);
  EXPECT_NE(Prefs::getText("TimedRewardsTime"), "");
  panel->OnResetClick();
  EXPECT_EQ(Prefs::getText("TimedRewardsTime"), "");
  EXPECT_EQ(w.text("TimedUI/Canvas/Info"), "Reward Ready!");
  EXPECT_TRUE(w.find("TimedUI/Canvas/Claim")->getComponent<Button>()->interactable);
}

// The timer has announced its start before this panel exists, so the panel can't wait for that
// event and has to read the state from the running timer.
TEST(TimedRewardsPanel, APanelMadeAfterTheTimerStartedTakesItAsItIs) {
  PanelWorld w("2026-12-23T12:00:00.0000000Z");
  Prefs::setText("TimedRewardsTime", "2026-12-23T10:00:00.0000000Z");
  w.tw.build(timedRewardsJson());
  w.tw.frames(2);
  w.timedPanel();  // its scene loaded again
  w.tw.frames(1);
  EXPECT_TRUE(w.active("TimedUI/Canvas"));
  EXPECT_EQ(w.text("TimedUI/Canvas/Info"), "Reward Ready!");
}

}  // namespace
}  // namespace tb::test
