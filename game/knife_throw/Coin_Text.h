#pragma once
// Shows the knife-throw game's coin balance, rewritten only when it changes.

#include <cstdint>

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"

namespace tb {

class Coin_Text : public Component {
 public:
  Ref<Text> thisText;

  void update() override;
  bool validate(LoadContext& ctx) const override;

 private:
  // update() once the balance changed: out of its every-frame path.
  [[gnu::noinline]] void showCoins(std::int32_t coins);
  std::int32_t thisScore = 50;  // the balance last seen
};

}  // namespace tb
