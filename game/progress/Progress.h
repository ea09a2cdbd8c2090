#pragma once
// Every key of the saved progress, in one place, with the typed accessors the
// components use; no component spells a key itself. Keys are case-sensitive:
// the juice game's "Coins" and the knife-throw game's "COINS" are separate
// balances. Integer keys read 0 when absent (flags: 1 is yes), text keys the
// empty text. Every accessor reads or writes the store itself, never a copy.

#include <cstdint>
#include <string>
#include <string_view>

namespace tb::progress {

namespace keys {
inline constexpr std::string_view first = "first";
inline constexpr std::string_view levCount = "LevCount";
inline constexpr std::string_view coins = "Coins";
inline constexpr std::string_view knifeSel = "KnifeSel";  // also the prefix of a knife's ownership flag
inline constexpr std::string_view bestScore = "BESTSCORE";
inline constexpr std::string_view knifeThrowCoins = "COINS";
inline constexpr std::string_view shop = "SHOP";  // the prefix of a character's ownership flag
inline constexpr std::string_view firstTime = "FIRSTTIME";
inline constexpr std::string_view timedRewardsTime = "TimedRewardsTime";
inline constexpr std::string_view lastReward = "LastReward";
inline constexpr std::string_view lastRewardTime = "LastRewardTime";

// "KnifeSel" followed by a knife entry's object name, with no separator.
std::string knifeOwnedKey(std::string_view entryName);
std::string knifeOwnedKey(int knifeNumber);
// "SHOP" followed by the entry index in decimal.
std::string shopOwnedKey(int entryIndex);
}  // namespace keys

// The juice game.
std::int32_t first();
void setFirst(std::int32_t flag);
std::int32_t levCount();
void setLevCount(std::int32_t level);
std::int32_t coins();
void setCoins(std::int32_t coins);
std::int32_t knifeSel();  // the selected knife's number
void setKnifeSel(std::int32_t knifeNumber);
std::int32_t knifeOwned(std::string_view entryName);  // 1 when owned
void setKnifeOwned(std::string_view entryName, std::int32_t flag);
std::int32_t knifeOwned(int knifeNumber);
void setKnifeOwned(int knifeNumber, std::int32_t flag);

// The knife-throw game.
std::int32_t bestScore();
void setBestScore(std::int32_t score);
std::int32_t knifeThrowCoins();
void setKnifeThrowCoins(std::int32_t coins);
std::int32_t shopOwned(int entryIndex);  // 1 when owned
void setShopOwned(int entryIndex, std::int32_t flag);
std::int32_t firstTime();
void setFirstTime(std::int32_t flag);

// The reward timers. The times are date-time texts in the round-trip form.
std::string timedRewardsTime();
void setTimedRewardsTime(std::string_view isoTime);
bool timedRewardsTimeIs(std::string_view isoTime);
void deleteTimedRewardsTime();
std::int32_t lastReward();
void setLastReward(std::int32_t day);
void deleteLastReward();
std::string lastRewardTime();
void setLastRewardTime(std::string_view isoTime);
void deleteLastRewardTime();

// The wipe: every key of both games and of the reward timers.
void deleteAll();

}  // namespace tb::progress
