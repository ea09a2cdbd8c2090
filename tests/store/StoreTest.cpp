/*
 * Exercises a Store on its own, without a file, then the Prefs functions on the store of a live
 * world. Sets and deletes become pending changes, which takeChanges() moves into a WriteBatch;
 * after that changed() is false until something changes again. The revision is a separate counter
 * that follows the values and is not affected by taking the changes. The log is cleared before
 * each StoreOps test because several of them count messages.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/StateDump.h"
#include "engine/store/Prefs.h"
#include "tests/store/StoreFixture.h"

namespace tb::test {
namespace {

class StoreOps : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }
  // GoogleTest builds a new fixture object for each test, so each one starts with an empty store.
  Store store;
};

TEST_F(StoreOps, AbsentKeysReadTheirDefaults) {
  EXPECT_EQ(store.getInt("Coins"), 0);
  EXPECT_EQ(store.getText("LastRewardTime"), "");
  store.deleteKey("Coins");  // no effect when absent
  EXPECT_EQ(store.size(), 0u);
  // Deleting an absent key must not leave a pending change, or it would cause a pointless
  // write-out.
  EXPECT_FALSE(store.changed());
  EXPECT_EQ(logCount("store:"), 0);
}

TEST_F(StoreOps, EveryOperationIsSeenByTheNextGet) {
  store.setInt("Coins", 19);
  // The lowest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
  // before the minus sign is applied.
  store.setInt("Low", -2147483647 - 1);
  store.setText("LastRewardTime", "2026-01-02T03:04:05.0000000Z");
  EXPECT_EQ(store.getInt("Coins"), 19);
  EXPECT_EQ(store.getInt("Low"), -2147483647 - 1);
  EXPECT_EQ(store.getText("LastRewardTime"), "2026-01-02T03:04:05.0000000Z");
  store.setInt("Coins", 0);
  EXPECT_EQ(store.getInt("Coins"), 0);
  EXPECT_EQ(store.size(), 3u);  // a value of 0 is still a value
  store.deleteKey("Coins");
  EXPECT_EQ(store.getInt("Coins"), 0);
  EXPECT_EQ(store.size(), 2u);
  store.deleteAll();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(store.getText("LastRewardTime"), "");
  store.setInt("Coins", 3);  // usable after a wipe
  EXPECT_EQ(store.getInt("Coins"), 3);
}

TEST_F(StoreOps, KeysAreCaseSensitiveAndCompositeKeysAreTheirOwn) {
  store.setInt("Coins", 5);
  store.setInt("KnifeSel0", 1);
  EXPECT_EQ(store.getInt("COINS"), 0);
  EXPECT_EQ(store.getInt("KnifeSel"), 0);
  store.setInt("COINS", 7);
  store.setInt("KnifeSel", 2);
  EXPECT_EQ(store.getInt("Coins"), 5);
  EXPECT_EQ(store.getInt("KnifeSel0"), 1);
}

TEST_F(StoreOps, AValueOfTheOtherKindReadsAsAbsentAndIsLoggedOnce) {
  store.setText("Coins", "many");
  store.setInt("LastRewardTime", 4);
  // Three rounds make six reads of the wrong kind, yet one message per key is expected.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store.getInt("Coins"), 0);
    EXPECT_EQ(store.getText("LastRewardTime"), "");
  }
  EXPECT_EQ(logCount("'Coins' holds a text, not an integer", LogLevel::Error), 1);
  EXPECT_EQ(logCount("'LastRewardTime' holds an integer, not a text", LogLevel::Error), 1);
  EXPECT_EQ(store.getText("Coins"), "many");  // the right kind still reads
}

TEST_F(StoreOps, HoldsTextChecksKindAndValueWithoutLoggingOrChanging) {
  store.setText("T", "2026-01-02T03:04:05.0000000Z");
  store.setInt("N", 4);
  store.setText("Gone", "x");
  store.deleteKey("Gone");
  // Takes the changes made by the setup above, so that changed() further down reports on the
  // holdsText calls alone.
  WriteBatch batch;
  store.takeChanges(batch);
  struct Case {
    const char* key;
    const char* value;
    bool holds;
  };
  // The second text differs from the stored one in its last digit. "N" holds the integer 4, which
  // does not match the text "4". "Missing" does not match "" although getText would return "" for
  // it, so an absent key is told apart from an empty text.
  for (const Case& c :
       {Case{"T", "2026-01-02T03:04:05.0000000Z", true}, Case{"T", "2026-01-02T03:04:05.0000001Z", false},
        Case{"T", "", false}, Case{"N", "4", false}, Case{"Gone", "x", false}, Case{"Missing", "", false}})
    EXPECT_EQ(store.holdsText(c.key, c.value), c.holds) << c.key << " " << c.value;
  EXPECT_FALSE(store.changed());
  EXPECT_EQ(logCount("store:"), 0);
  store.deleteAll();
  EXPECT_FALSE(store.holdsText("T", "2026-01-02T03:04:05.0000000Z"));
}

TEST_F(StoreOps, TheRevisionGrowsAtEveryChangeOfAValueAndOnlyThen) {
  std::uint64_t seen = store.revision();
  // Compares with the revision seen at the previous call and moves the mark forward, so one answer
  // covers everything done since then. The starting revision is not assumed to be 0.
  auto grew = [&] {
    const bool g = store.revision() > seen;
    seen = store.revision();
    return g;
  };
  // A load counts as a change of a value even though it comes from the file side and not from a
  // set.
  store.loadInt("F", 1);
  EXPECT_TRUE(grew()) << "a load";
  store.setInt("A", 1);
  EXPECT_TRUE(grew()) << "a set";
  store.setText("B", "x");
  EXPECT_TRUE(grew()) << "a set";
  store.getInt("A");
  store.getText("B");
  store.getInt("B");  // the other kind: logged, not changed
  EXPECT_FALSE(store.holdsText("A", "1"));
  WriteBatch batch;
  store.takeChanges(batch);
  EXPECT_FALSE(grew()) << "reads and write-outs";
  store.deleteKey("Missing");
  EXPECT_FALSE(grew()) << "a delete of nothing";
  store.deleteKey("A");
  EXPECT_TRUE(grew()) << "a delete";
  store.deleteAll();
  EXPECT_TRUE(grew()) << "a wipe";
}

TEST_F(StoreOps, ChangesAreTakenOncePerKeyWithDeletesAndAWipeFirst) {
  store.setInt("A", 1);
  store.setInt("A", 2);
  store.setText("B", "x");
  store.deleteKey("B");
  WriteBatch batch;
  store.takeChanges(batch);
  // Four calls on two keys leave two entries: "A" with its last value 2, and "B" as a delete. The
  // delete is kept although the text "x" was never taken, since the store does not drop the key
  // from the batch.
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_FALSE(batch.wipe);
  EXPECT_EQ(batch[0].key, "A");
  EXPECT_EQ(batch[0].number, 2);
  EXPECT_EQ(batch[1].op, WriteChange::Op::Delete);
  EXPECT_FALSE(store.changed());

  // Taken again before the first batch was written: merged, the newer wins.
  store.setInt("A", 3);
  // The wipe makes everything before it pointless: the entries for "A" and "B" still in the batch
  // and the new A = 3 all go. What remains is the wipe flag and C = 4, which was set afterwards
  // and so must be written after the wipe.
  store.deleteAll();
  store.setInt("C", 4);
  store.takeChanges(batch);
  EXPECT_TRUE(batch.wipe);
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0].key, "C");
}

TEST_F(StoreOps, WipingAnEmptyStoreWhoseFileIsEmptyIsNoChange) {
  store.deleteAll();
  EXPECT_FALSE(store.changed());
  // Loading a row tells the store that the file is not empty, so the next wipe has something to
  // remove there.
  store.loadInt("Coins", 1);  // the file holds a row
  store.deleteAll();
  EXPECT_TRUE(store.changed());
  WriteBatch batch;
  store.takeChanges(batch);
  // The earlier wipe has been taken and nothing was set since, so repeating it adds no change.
  // Otherwise a wipe on each frame would keep the writer busy for nothing.
  store.deleteAll();  // every frame, as the debug switch does
  EXPECT_FALSE(store.changed());
}

TEST(Prefs, ReachesTheCurrentWorldsStoreAndTheDumpListsEveryKeySorted) {
  // The Prefs calls name no world, so this one has to exist before them.
  StoreWorld w("");
  Prefs::setInt("b", 2);
  Prefs::setInt("a", 1);
  Prefs::setText("t", "x\"y");
  Prefs::setInt("gone", 3);
  Prefs::deleteKey("gone");
  EXPECT_EQ(w.store().getInt("b"), 2);
  EXPECT_EQ(Prefs::getText("t"), "x\"y");
  w.frames(1);
  const Value dump = dumpState(w.world());
  const Value* store = dump.find("store");
  ASSERT_NE(store, nullptr);
  // "b" was set before "a" but is listed after it, and the deleted "gone" does not appear.
  EXPECT_EQ(store->toJson(), R"({"ints":{"a":1,"b":2},"texts":{"t":"x\"y"}})");
  Prefs::deleteAll();
  EXPECT_EQ(Prefs::getInt("a"), 0);
}

}  // namespace
}  // namespace tb::test
