#pragma once
// Animation for the whole app: the world's parsed controllers, by asset
// path, and the animators that are switched on, stepped in the late-update
// step of the frame with scaled time.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/core/Module.h"

namespace tb {

class Animator;

class AnimationModule : public Module {
 public:
  // `asset` is a path under <root>/assets/. Null, with `error` saying what to
  // fix ("assets/animations/x.json: Idle.tracks[0].keys[1]: ..."), on a bad file.
  std::shared_ptr<const AnimationController> controller(const std::string& root, const std::string& asset,
                                                        std::string& error);

  void add(Animator& animator);
  void remove(Animator& animator);

  void lateUpdate(World& world) override;

 private:
  std::map<std::string, std::shared_ptr<const AnimationController>> controllers_;
  // Removal during a step leaves a hole, closed after the step.
  std::vector<Animator*> animators_;
  bool holes_ = false;
  bool stepping_ = false;
  void compact();
};

}  // namespace tb
