#pragma once
// On the storage of the cluster templates: lines the templates up in a row
// at the height where clusters are placed (child i stands 5 units left of
// child i - 1, at y 1.8) and names them "FruitContainer" + i; child 0 keeps
// its place and name. There is no scene editor here, so it runs in play only.

#include "engine/core/TypeInfo.h"

namespace tb {

class ExecuteInEdit : public Component {
 public:
  void update() override;
};

}  // namespace tb
