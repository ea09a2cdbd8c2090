/*
 * Stores each contact hook as a Hit with the state at that moment.
 */
#include "tests/physics/ContactProbe.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"

namespace tb::test {

int ContactProbe::count(bool trigger) const {
  int n = 0;
  for (const Hit& h : hits) n += h.trigger == trigger;
  return n;
}

void ContactProbe::take(bool trigger, const Contact& c) {
  // Recorded before onHit runs, because the callback may destroy or reparent this object and would
  // change what is stored.
  hits.push_back({trigger, c.otherTag, c.otherObject, c.ownCollider, world().module<PhysicsModule>().stepCount(),
                  transform().position(), gameObject().isRemoved()});
  if (onHit) onHit(*this, c);
}

}  // namespace tb::test

using tb::test::ContactProbe;
using tb::test::OutlineSource;
TB_COMPONENT(ContactProbe) {}
TB_COMPONENT(OutlineSource) {}
