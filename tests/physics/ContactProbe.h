#pragma once
// Test components: a recorder of contact hooks that can act inside them, and
// a component that offers a default collider outline.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace tb::test {

class ContactProbe : public Component {
 public:
  struct Hit {
    bool trigger;
    std::string otherTag;
    Handle otherObject;
    Handle ownCollider;
    std::uint64_t step;  // physics steps done when the hook ran
    Vec3 ownPosition;    // the object's transform in the hook
    bool ownRemoved;
  };
  std::vector<Hit> hits;
  std::function<void(ContactProbe&, const Contact&)> onHit;

  int count(bool trigger) const;
  void onTriggerEnter(const Contact& c) override { take(true, c); }
  void onCollisionEnter(const Contact& c) override { take(false, c); }

 private:
  void take(bool trigger, const Contact& c);
};

class OutlineSource : public Component {
 public:
  std::vector<Vec2> outline;
  bool defaultOutline(std::vector<Vec2>& out) const override {
    out = outline;
    return true;
  }
};

}  // namespace tb::test
