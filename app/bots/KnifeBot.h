#pragma once
// The knife-throw game's autoplay (--autoplay): it plays like a good player.
// While the knife-throw scene is loaded it reads the scene and presses what a
// player can press (a tap of the frame's pointer, or a click on a button by
// path, as a script does); it never changes game state itself.
//
// A throw is made only when no knife already in the log will be at the point
// of impact when the thrown knife arrives: the log's turn per frame is
// measured from its rotation, the flight time from the knife's force, mass and
// distance. On the game-over panel it restarts, or first tries a continue by
// video when the "knifeBot" settings block asks for it.

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Handle.h"
#include "engine/core/Module.h"
#include "engine/core/Refs.h"

namespace tb {

class CircleCollider2D;
class Game_Controller;
class Knife_Controller;
class Knife_Manager;

struct KnifeBotSettings {
  bool useContinue = false;  // on game over, try a continue by video before restarting

  template <class R>
  static void fields(R& r) {
    r("useContinue", &KnifeBotSettings::useContinue);
  }
};

class KnifeBot : public Module {
 public:
  // `switchAfter` > 0 (--autoplay-switch): that many seconds after the scene
  // loaded, the bot ends its run (it throws without aiming) and goes home to
  // the juice game (the game-over panel's menu button, then the menu's home
  // button) instead of playing on.
  explicit KnifeBot(double switchAfter = 0);
  void platformEvents(World& world) override;
  void sceneLoaded(World& world) override;

  // The log's angle as eulerOf(rotation).z gives it, estimated at a fraction
  // of the cost: within 1e-4 degrees of it (its own float rounding included),
  // give or take whole turns, for a turn about z alone, and NaN for any other
  // rotation. The bot's quick gap tests rely on that bound (their margin is
  // two hundred times wider).
  static double estimatedDegrees(Quat rotation);

 private:
  void play(World& world, const Game_Controller& game);
  bool throwIsSafe(World& world, GameObject& log);
  void tap(World& world);
  void click(World& world, const char* path);

  KnifeBotSettings settings_;
  double switchAfter_ = 0;
  double loadedAt_ = 0;  // unscaled seconds
  // The scene's controller and knife supply, found when a scene loads.
  Ref<Game_Controller> game_;
  Ref<Knife_Manager> supply_;
  bool release_ = false;
  double nextActionAt_ = 0;  // unscaled seconds: buttons are pressed one at a time
  // The log as last seen, to measure its turn per frame: its rotation in this
  // frame and the one before. Its exact angle (eulerOf's, an atan2) is made
  // only in a frame whose decision needs it; most are decided from a cheap
  // estimate with a margin wider than the two can ever differ by.
  struct Pose {
    Quat rotation{1, 0, 0, 0};
    float angle = 0;  // eulerOf(rotation).z once `exact`
    bool exact = false;
    double estimate = 0;  // the same angle in degrees, to within 1e-6, once `estimated`
    bool estimated = false;
  };
  static float exactAngle(Pose& pose);
  static double estimatedAngle(Pose& pose);
  ObjectRef log_;
  // The log's poses of this frame and of the two before, in a ring: a new
  // frame's pose takes the oldest slot.
  Pose poses_[3];
  unsigned now_ = 0;  // the slot of poses_ that holds this frame's pose
  Pose& logNow() { return poses_[now_]; }
  Pose& logBefore() { return poses_[(now_ + 2) % 3]; }
  Pose& logEarlier() { return poses_[(now_ + 1) % 3]; }
  int logSeen_ = 0;  // frames in a row the same log was seen, up to now
  std::int64_t logFrame_ = -1;
  // The log's rim collider as found for it: while it lives, a search would find it again.
  Handle rimOf_;
  Ref<CircleCollider2D> rim_;
  // The supply's children with their knife controller as last found, in order.
  struct Supplied {
    Handle child;
    Ref<Knife_Controller> controller;
  };
  std::vector<Supplied> supplied_;
  double waitingSince_ = -1;  // when the current waiting knife was first seen
  Handle knife_;
  float knifeTop_ = 1;  // the waiting knife's outline top, read when it is first seen
  // The waiting knife's height and vertical scale, as of its transform's stamp.
  Handle knifePlaced_;
  std::uint64_t knifeStamp_ = 0;
  float knifeY_ = 0, knifeScaleY_ = 1;
  bool continueTried_ = false;
  // The log's children as last seen: a stuck knife does not move on the log,
  // so its angle (from the log's own) and its distance from the log's centre
  // are measured once, when it is first seen there.
  struct OnLog {
    Handle child;
    bool knife;
    float angle, distance;
  };
  void seeLog(const GameObject& log);
  Handle onLogOf_;
  std::vector<OnLog> onLog_;
  // The angles of the knives in onLog_ taken into [0, 360), for the estimate;
  // `knivesAheadKnown_` while all are finite.
  std::vector<double> knivesAhead_;
  bool knivesAheadKnown_ = true;
  float widestHalfGap_ = 0;  // of the knives in onLog_, half the widest gap between neighbours (degrees)
  // Knives in the log, kept between frames for their storage: angle from
  // straight below and distance of their centre from the log's.
  struct Stuck {
    float angle, distance;
  };
  std::vector<Stuck> stuck_;
};

}  // namespace tb
