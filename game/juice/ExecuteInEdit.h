#pragma once
// On the storage of the cluster templates: lines the templates up in a row
// at the height where clusters are placed (child i stands 5 units left of
// child i - 1, at y 1.8) and names them "FruitContainer" + i; child 0 keeps
// its place and name. There is no scene editor here, so it runs in play only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class ExecuteInEdit : public Component {
 public:
  void update() override;

 private:
  // The children as the last pass left them: while the same objects stand in
  // the same order and no pose of theirs (or of an ancestor) has been written
  // since, every place still holds and the pass only checks the names.
  struct Placed {
    Handle object;
    std::uint64_t worldStamp = 0;
  };
  bool unmoved() const;
  // "FruitContainer" + i, made once per index (the pass asks every frame).
  const std::string& nameOf(std::size_t i) { return i < names_.size() ? names_[i] : makeNames(i); }
  const std::string& makeNames(std::size_t i);
  std::vector<Placed> placed_;
  std::vector<std::string> names_;
};

}  // namespace tb
