#pragma once
// Records the local positions of its object's children, when it starts, into
// the FruitGenerator beside it (which it requires).

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class FruitGenerator;

class StorePos : public Component {
 public:
  void start() override;
  bool validate(LoadContext& ctx) const override;

 private:
  Ref<FruitGenerator> fg;
};

}  // namespace tb
