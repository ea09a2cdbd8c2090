#pragma once
// A component that records the clicks bound to it ("Tally.Add" with an int).

#include <vector>

#include "engine/core/Component.h"

namespace tb::test {

class Tally : public Component {
 public:
  static inline std::vector<int> hits;
  void Add(int n) { hits.push_back(n); }
};

}  // namespace tb::test
