#pragma once
// The juice game's autoplay: a module that plays like a competent player
// while the juice scene is shown. It only reads the scene and presses what a
// player can press: it taps (this frame's pointer input) to start a level
// and to throw when the knife will meet a fruit target on its way up, and it
// clicks the level-complete panel's next-level button and the game-over
// panel's give-up button. It never changes game state itself, and it waits
// while a full-screen ad is open (autoplay closes those by themselves).

#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Handle.h"
#include "engine/core/Module.h"
#include "engine/core/Refs.h"

namespace tb {

class Collider2D;
class GameManager;
class GameObject;
class KnifeScript;

class JuiceBot : public Module {
 public:
  // `switchAfter` > 0 (--autoplay-switch): that many seconds after the scene
  // loaded, the bot goes to the knife-throw game (the level-complete panel's
  // menu button, then the menu's knife-game button) instead of playing on.
  explicit JuiceBot(double switchAfter = 0) : switchAfter_(switchAfter) {}
  void platformEvents(World& world) override;
  void sceneLoaded(World& world) override;

  int throws() const { return throws_; }

 private:
  // An uncut target as seen in one frame, from the cluster's centre. Its
  // angle about the centre (radians, the atan2 of `dy`, `dx`) is made only
  // when a throw is weighed: most frames only keep the targets' places so
  // that their turn is known when one is.
  struct Seen {
    Handle target;
    float dx, dy, y;  // y: the target's own height
    float angle = 0;
    bool angled = false;
  };
  static float angleOf(Seen& s);
  void tap(World& world);
  bool click(World& world, GameObject* panel, const char* call);
  // Notes where the uncut targets of `cluster` stand in this frame.
  void see(World& world, GameObject& cluster);
  // True when a throw made now meets an uncut target of the cluster seen
  // in this frame (see() came first).
  bool throwWillCut();

  // Found once and kept: a scene-wide search every frame would cost more than
  // the rest of the bot. Searched again when gone, at most twice a second, in
  // a scene that had one when it loaded (none in the knife-throw scene).
  Ref<GameManager> gm_;
  bool sceneHasManager_ = true;
  Ref<KnifeScript> knife_;
  double nextSearch_ = 0;
  bool releasePending_ = false;
  double nextAction_ = 0;  // unscaled seconds
  int throws_ = 0;
  double switchAfter_ = 0;
  double loadedAt_ = 0;  // unscaled seconds
  // The targets seen in the latest frame that saw the cluster, and in the one before.
  std::vector<Seen> seen_, seenBefore_;
  float seenX_ = 0, seenDt_ = 1;  // that frame's cluster centre x and time step
  // The cluster's targets and their colliders, looked up again only when the
  // cluster or its children change: a component search per target every
  // frame would cost more than the aim itself.
  struct Target {
    Handle object;
    Ref<Collider2D> collider;
  };
  void relist(GameObject& cluster);
  // see()'s look at the targets as listed; false, with seen_ unfinished,
  // when the list is not the cluster's.
  bool seeTargets(World& world, GameObject& cluster, Vec3 centre);
  Handle cluster_;
  std::vector<Target> targets_;
};

}  // namespace tb
