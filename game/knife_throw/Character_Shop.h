#pragma once
// One entry of the character shop: its price in knife-throw coins, written
// at start into the price label (child 0 of the entry's lock button).

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"

namespace tb {

class Character_Shop : public Component {
 public:
  int price = 0;

  void start() override;
  bool validate(LoadContext& ctx) const override;

 private:
  Ref<Text> priceText;
};

}  // namespace tb
