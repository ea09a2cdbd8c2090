// Bad saved values never crash the game: seeded sets of keys of the saved
// progress, each holding a value of the wrong kind, a huge or negative number,
// a long or binary text, written straight into the store file (so that every
// kind SQLite can hold appears, not only those the store writes). Each run
// of either game with its bot playing must start and end normally.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/store/PrefsFile.h"
#include "game/progress/Progress.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/AppRun.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

std::vector<std::string> savedKeys() {
  namespace k = progress::keys;
  std::vector<std::string> out;
  for (std::string_view key : {k::first, k::levCount, k::coins, k::knifeSel, k::bestScore, k::knifeThrowCoins, k::shop,
                               k::firstTime, k::timedRewardsTime, k::lastReward, k::lastRewardTime})
    out.emplace_back(key);
  // The per-entry ownership flags, past the last entry of either game too.
  for (int i = -1; i < 20; ++i) {
    out.push_back(k::knifeOwnedKey(i));
    out.push_back(k::shopOwnedKey(i));
  }
  return out;
}

// SQL value expressions: wrong kinds, every edge of a 32-bit number and past
// it, texts that are empty, long, binary, or dates that are almost right.
const char* const badValues[] = {
    "'abc'",
    "'12'",
    "3.5",
    "-0.0",
    "1e308",
    "X'00FF10'",
    "NULL",
    "0",
    "1",
    "-1",
    "2",
    "2147483647",
    "-2147483648",
    "2147483648",
    "-9223372036854775808",
    "9223372036854775807",
    "999999999",
    "''",
    "replace(hex(zeroblob(50000)), '00', '9')",
    "CAST(X'00FFFE0A22275C' AS TEXT)",
    "'2026-13-45T99:99:99Z'",
    "'9999-12-31T23:59:59.9999999Z'",
    "'0001-01-01T00:00:00.0000000Z'",
    "'-0001-01-01T00:00:00Z'",
    "'2026-12-23T10:00:00.0000000Z'",
    "'2126-12-23T10:00:00.0000000Z'",
};

TEST(Fuzz, BadSavedValuesStillLetBothGamesStartAndPlay) {
  const std::vector<std::string> keys = savedKeys();
  Random r(1223);
  for (int i = 0; i < 24; ++i) {
    TempDir data;
    {
      StoreWorld made(data.path());
      made.store().setInt("first", 1);
      ASSERT_TRUE(made.module().flush());
    }
    std::string written;
    {
      RawDb db(data.file(PrefsFile::fileName));
      for (int n = r.range(1, 10); n > 0; --n) {
        const std::string& key = keys[static_cast<std::size_t>(r.range(0, static_cast<int>(keys.size())))];
        const char* value = badValues[r.range(0, static_cast<int>(std::size(badValues)))];
        db.exec("INSERT OR REPLACE INTO prefs (key, value) VALUES ('" + key + "', " + value + ")");
        written += key + "=" + value + " ";
      }
    }
    const AppRun run = runApp(gameRun(i % 2, data.path(), 3.0));
    EXPECT_EQ(run.status, 0) << "case " << i << ": " << written << "\n" << run.stderrText.substr(0, 4000);
  }
}

}  // namespace
}  // namespace tb::test
