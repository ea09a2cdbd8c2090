/*
 * Turns typed progress calls into single Prefs calls, on fixed keys or on ownership keys composed
 * from a prefix and a name or number. A getter and its setter go through the same key or key
 * builder, so what one writes the other finds. Values pass through as given, so keeping flags at 0
 * or 1 is up to the caller.
 */
#include "game/progress/Progress.h"

#include "engine/store/Prefs.h"

namespace tb::progress {

namespace keys {
// The name "3" gives "KnifeSel3". An empty name would give plain "KnifeSel", the key of the
// selection itself, so the name must not be empty.
std::string knifeOwnedKey(std::string_view entryName) { return std::string(knifeSel) + std::string(entryName); }
// Goes through the text overload so that number 3 and name "3" share one flag; "03" would be a
// different key.
std::string knifeOwnedKey(int knifeNumber) { return knifeOwnedKey(std::to_string(knifeNumber)); }
std::string shopOwnedKey(int entryIndex) { return std::string(shop) + std::to_string(entryIndex); }
}  // namespace keys

// The keys:: prefix is needed here and below: in this namespace the bare name is the accessor
// function, not the key.
std::int32_t first() { return Prefs::getInt(keys::first); }
void setFirst(std::int32_t flag) { Prefs::setInt(keys::first, flag); }
std::int32_t levCount() { return Prefs::getInt(keys::levCount); }
void setLevCount(std::int32_t level) { Prefs::setInt(keys::levCount, level); }
std::int32_t coins() { return Prefs::getInt(keys::coins); }
void setCoins(std::int32_t coins) { Prefs::setInt(keys::coins, coins); }
std::int32_t knifeSel() { return Prefs::getInt(keys::knifeSel); }
void setKnifeSel(std::int32_t knifeNumber) { Prefs::setInt(keys::knifeSel, knifeNumber); }
std::int32_t knifeOwned(std::string_view entryName) { return Prefs::getInt(keys::knifeOwnedKey(entryName)); }
void setKnifeOwned(std::string_view entryName, std::int32_t flag) {
  Prefs::setInt(keys::knifeOwnedKey(entryName), flag);
}
std::int32_t knifeOwned(int knifeNumber) { return Prefs::getInt(keys::knifeOwnedKey(knifeNumber)); }
void setKnifeOwned(int knifeNumber, std::int32_t flag) { Prefs::setInt(keys::knifeOwnedKey(knifeNumber), flag); }

std::int32_t bestScore() { return Prefs::getInt(keys::bestScore); }
void setBestScore(std::int32_t score) { Prefs::setInt(keys::bestScore, score); }
std::int32_t knifeThrowCoins() { return Prefs::getInt(keys::knifeThrowCoins); }
void setKnifeThrowCoins(std::int32_t coins) { Prefs::setInt(keys::knifeThrowCoins, coins); }
std::int32_t shopOwned(int entryIndex) { return Prefs::getInt(keys::shopOwnedKey(entryIndex)); }
void setShopOwned(int entryIndex, std::int32_t flag) { Prefs::setInt(keys::shopOwnedKey(entryIndex), flag); }
std::int32_t firstTime() { return Prefs::getInt(keys::firstTime); }
void setFirstTime(std::int32_t flag) { Prefs::setInt(keys::firstTime, flag); }

std::string timedRewardsTime() { return Prefs::getText(keys::timedRewardsTime); }
void setTimedRewardsTime(std::string_view isoTime) { Prefs::setText(keys::timedRewardsTime, isoTime); }
bool timedRewardsTimeIs(std::string_view isoTime) { return Prefs::holdsText(keys::timedRewardsTime, isoTime); }
void deleteTimedRewardsTime() { Prefs::deleteKey(keys::timedRewardsTime); }
std::int32_t lastReward() { return Prefs::getInt(keys::lastReward); }
void setLastReward(std::int32_t day) { Prefs::setInt(keys::lastReward, day); }
// Afterwards lastReward() reads 0, just as it would for a stored 0.
void deleteLastReward() { Prefs::deleteKey(keys::lastReward); }
std::string lastRewardTime() { return Prefs::getText(keys::lastRewardTime); }
void setLastRewardTime(std::string_view isoTime) { Prefs::setText(keys::lastRewardTime, isoTime); }
void deleteLastRewardTime() { Prefs::deleteKey(keys::lastRewardTime); }

// One call on the store, because the composed ownership keys appear in no list that could be
// walked.
void deleteAll() { Prefs::deleteAll(); }

}  // namespace tb::progress
