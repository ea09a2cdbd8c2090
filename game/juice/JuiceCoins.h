#pragma once
// The juice game's coin balance, the saved "Coins". A negative saved value
// (no code of the app writes one) reads as 0, so that it neither shows as a
// negative balance nor stretches the price of a knife.

#include <algorithm>
#include <cstdint>

#include "game/progress/Progress.h"

namespace tb::juice {

inline std::int32_t coins() { return std::max<std::int32_t>(0, progress::coins()); }
inline void setCoins(std::int32_t value) { progress::setCoins(value); }

}  // namespace tb::juice
