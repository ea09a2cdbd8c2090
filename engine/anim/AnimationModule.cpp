/*
 * Hands out parsed controllers from a cache and steps the registered animators once per late
 * update. An animator's slot_ is its index in animators_, or -1 when unlisted, so removal needs no
 * search. Stepping can add or remove animators, which is why the list keeps its length and order
 * until compact closes the holes.
 */
#include "engine/anim/AnimationModule.h"

#include "engine/anim/Animator.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "engine/io/JsonAsset.h"

namespace tb {

std::shared_ptr<const AnimationController> AnimationModule::controller(const std::string& root,
                                                                       const std::string& asset, std::string& error) {
  if (auto it = controllers_.find(asset); it != controllers_.end()) return it->second;
  auto c = std::make_shared<AnimationController>();
  c->asset = asset;
  auto parse = [&](const Value& doc, LoadContext& ctx) { return parseAnimationController(doc, *c, ctx); };
  // A failed parse is not cached, so the next request for this asset reads the file again.
  if (!parseAssetJson(root, asset, parse, error)) return nullptr;
  controllers_[asset] = c;
  return c;
}

void AnimationModule::add(Animator& a) {
  if (a.slot_ >= 0) return;
  a.slot_ = static_cast<std::int32_t>(animators_.size());
  animators_.push_back(&a);
}

void AnimationModule::remove(Animator& a) {
  if (a.slot_ < 0) return;
  animators_[static_cast<std::size_t>(a.slot_)] = nullptr;
  a.slot_ = -1;
  holes_ = true;
  if (!stepping_) compact();
}

void AnimationModule::compact() {
  if (!holes_) return;
  std::size_t out = 0;
  // Moves entries down in place, keeping their order: [A, null, B] becomes [A, B] and B's slot_
  // goes from 2 to 1.
  for (Animator* a : animators_)
    if (a) {
      a->slot_ = static_cast<std::int32_t>(out);
      animators_[out++] = a;
    }
  animators_.resize(out);
  holes_ = false;
}

void AnimationModule::lateUpdate(World& world) {
  const float dt = world.time().deltaTime;
  stepping_ = true;
  // Animators switched on by an event wait for the next frame.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Animator* a = animators_[i]) a->step(dt);
  stepping_ = false;
  compact();
}

}  // namespace tb
