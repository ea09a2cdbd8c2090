/*
 * Writes through the progress functions and reads the values back from the store by literal key,
 * which pins the key names that saved games depend on. The progress calls are not handed a store,
 * so a StoreWorld has to be alive before the first of them. Its empty folder name keeps these
 * tests in memory.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/progress/Progress.h"
#include "tests/store/StoreFixture.h"

namespace tb::test {
namespace {

TEST(Progress, EveryKeyIsItsLiteralText) {
  Log::setEcho(false);
  StoreWorld w("");
  progress::setFirst(1);
  progress::setLevCount(2);
  // Coins gets 3 here and COINS gets 6 below, so swapping the two keys would show as a wrong
  // number.
  progress::setCoins(3);
  progress::setKnifeSel(4);
  progress::setKnifeOwned(0, 1);
  progress::setKnifeOwned("12", 1);
  progress::setBestScore(5);
  progress::setKnifeThrowCoins(6);
  progress::setShopOwned(3, 1);
  progress::setFirstTime(1);
  progress::setTimedRewardsTime("2026-12-23T10:00:00.0000000Z");
  progress::setLastReward(7);
  progress::setLastRewardTime("2026-12-24T10:00:00.0000000Z");
  const Store& s = w.store();
  EXPECT_EQ(s.getInt("first"), 1);
  EXPECT_EQ(s.getInt("LevCount"), 2);
  EXPECT_EQ(s.getInt("Coins"), 3);
  EXPECT_EQ(s.getInt("KnifeSel"), 4);
  EXPECT_EQ(s.getInt("KnifeSel0"), 1);
  EXPECT_EQ(s.getInt("KnifeSel12"), 1);
  EXPECT_EQ(s.getInt("BESTSCORE"), 5);
  EXPECT_EQ(s.getInt("COINS"), 6);
  EXPECT_EQ(s.getInt("SHOP3"), 1);
  EXPECT_EQ(s.getInt("FIRSTTIME"), 1);
  EXPECT_EQ(s.getText("TimedRewardsTime"), "2026-12-23T10:00:00.0000000Z");
  EXPECT_EQ(s.getInt("LastReward"), 7);
  EXPECT_EQ(s.getText("LastRewardTime"), "2026-12-24T10:00:00.0000000Z");
  // Thirteen setter calls must leave thirteen keys; two setters sharing a key, or one writing an
  // extra key, would change the count.
  EXPECT_EQ(s.size(), 13u);

  progress::deleteTimedRewardsTime();
  progress::deleteLastReward();
  progress::deleteLastRewardTime();
  EXPECT_EQ(progress::timedRewardsTime(), "");
  EXPECT_EQ(progress::lastReward(), 0);
  EXPECT_EQ(progress::lastRewardTime(), "");
  // The three deletes remove their keys, 13 to 10, instead of storing 0 or an empty text.
  EXPECT_EQ(s.size(), 10u);
  progress::deleteAll();
  EXPECT_EQ(s.size(), 0u);
}

TEST(Progress, CompositeAndLookAlikeKeysAreSeparate) {
  StoreWorld w("");
  progress::setKnifeOwned(0, 1);
  EXPECT_EQ(progress::knifeSel(), 0);  // "KnifeSel0" is not "KnifeSel"
  progress::setKnifeSel(2);
  EXPECT_EQ(progress::knifeOwned(0), 1);
  // The number and text overloads build the same key: 0 and "0" both give "KnifeSel0".
  EXPECT_EQ(progress::knifeOwned("0"), 1);
  EXPECT_EQ(progress::knifeOwned(2), 0);
  progress::setCoins(19);
  EXPECT_EQ(progress::knifeThrowCoins(), 0);  // "Coins" is not "COINS"
  progress::setKnifeThrowCoins(100);
  EXPECT_EQ(progress::coins(), 19);
  progress::setShopOwned(1, 1);
  EXPECT_EQ(progress::shopOwned(0), 0);
  // SHOP1 is set and is a prefix of SHOP10, which must still read as absent.
  EXPECT_EQ(progress::shopOwned(10), 0);
  EXPECT_EQ(progress::keys::knifeOwnedKey(10), "KnifeSel10");
  EXPECT_EQ(progress::keys::shopOwnedKey(0), "SHOP0");
}

}  // namespace
}  // namespace tb::test
