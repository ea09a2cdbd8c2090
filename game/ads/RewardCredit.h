#pragma once
// Pays a claimed reward into the knife-throw game's coin balance and has the
// balance saved in that game's next step, so that a claimed reward is never
// lost by leaving the app before the next save. The balance saturates at the
// integer's ends.

namespace tb {

void creditKnifeThrowCoins(int amount);

}  // namespace tb
