#include "app/bots/JuiceBot.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "game/juice/GameManager.h"
#include "game/juice/KnifeScript.h"

namespace tb {

namespace {
// The knife's flight as the scene sets it up: it waits at y -2.5 with its
// blade 1.15 above its centre and leaves at 1300 x 0.02 / 0.8 units per
// second, a frame and a physics step after the tap.
constexpr float knifeStartY = -2.5f, knifeReach = 1.15f, knifeSpeed = 32.5f, reactionDelay = 0.035f;
constexpr float fruitRadius = 0.6f, aimTolerance = 0.4f;
constexpr float pi = 3.14159265f;
// The menu's button to the knife-throw game.
constexpr const char* knifeGameButton = "Canvas/Menu/KnifeGameButton/Button";

bool visible(GameObject* o) { return o && o->activeInHierarchy(); }
}  // namespace

void JuiceBot::tap(World& world) {
  Input& in = world.input();
  in.pointerDown = true;
  in.pointerHeld = true;
  // The play area below the fruit, clear of every button in both views.
  in.pointerPosition = {world.screen().width * 0.5f, world.screen().height * 0.62f};
  releasePending_ = true;
}

bool JuiceBot::click(World& world, GameObject* panel, const char* call) {
  if (!panel) return false;
  for (std::size_t i = 0; i < panel->childCount(); ++i) {
    GameObject* b = panel->child(i);
    auto* button = b->getComponent<Button>();
    if (!button || !b->activeInHierarchy()) continue;
    for (const Binding& binding : button->onClick)
      if (binding.call == call) {
        world.input().scriptClicks.push_back(b->path());
        return true;
      }
  }
  return false;
}

const std::vector<JuiceBot::Target>& JuiceBot::targetsOf(GameObject& cluster) {
  bool same = cluster.handle() == cluster_ && cluster.childCount() == targets_.size();
  for (std::size_t i = 0; same && i < targets_.size(); ++i) same = cluster.child(i)->handle() == targets_[i].object;
  if (same) return targets_;
  cluster_ = cluster.handle();
  targets_.clear();
  for (std::size_t i = 0; i < cluster.childCount(); ++i) {
    GameObject& target = *cluster.child(i);
    targets_.push_back({target.handle(), target.getComponent<Collider2D>()});
  }
  return targets_;
}

bool JuiceBot::throwWillCut(World& world, GameObject& cluster) {
  const Vec3 c = cluster.transform().position();
  const float dt = std::max(world.time().deltaTime, 1e-3f);
  bool cut = false;
  seenNext_.clear();
  const std::vector<Target>& targets = targetsOf(cluster);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    GameObject& target = *cluster.child(i);
    Collider2D* collider = targets[i].collider.get();
    if (!collider || !collider->isActiveAndEnabled()) continue;  // already cut
    const Vec3 p = target.transform().position();
    const float r = std::hypot(p.x - c.x, p.y - c.y);
    const float angle = std::atan2(p.y - c.y, p.x - c.x);
    seenNext_.push_back({target.handle(), angle});
    float omega = 0;
    bool known = false;
    for (const Seen& s : seen_)
      if (s.target == target.handle()) {
        omega = std::remainder(angle - s.angle, 2 * pi) / dt;
        known = true;
      }
    if (!known) continue;
    // Where the target stands when the blade gets to its height, and how near
    // the knife's line (x = 0) that is.
    const float t = reactionDelay + std::max(0.0f, (p.y - fruitRadius - (knifeStartY + knifeReach)) / knifeSpeed);
    const float x = c.x + r * std::cos(angle + omega * t);
    if (std::abs(x) < aimTolerance) cut = true;
  }
  seen_.swap(seenNext_);
  return cut;
}

void JuiceBot::sceneLoaded(World& world) {
  loadedAt_ = world.time().unscaledTime;
  sceneHasManager_ = world.findObjectOfType<GameManager>() != nullptr;
}

void JuiceBot::platformEvents(World& world) {
  Input& in = world.input();
  if (releasePending_) {
    in.pointerUp = true;
    in.pointerHeld = false;
    releasePending_ = false;
  }
  const double now = world.time().unscaledTime;
  GameManager* gm = gm_.get();
  if (!gm && now >= nextSearch_) {
    // The searches keep their rhythm where there is nothing to find, so that
    // the bot starts at the same moment whichever scene came before.
    if (sceneHasManager_) gm = world.findObjectOfType<GameManager>();
    gm_ = gm;
    nextSearch_ = now + 0.5;
  }
  if (!gm) return;  // not the juice scene
  KnifeScript* knife = knife_.get();
  // A thrown knife still in play stands until the next action: the scene-wide
  // search for the waiting one is only needed when the bot is about to act.
  const bool flying = knife && knife->thrown() && knife->gameObject().activeInHierarchy();
  if (!knife || (knife->thrown() && !flying)) {
    knife = KnifeScript::sceneKnife(world);
    knife_ = knife;
  }
  if (!knife || !world.overlays().screens.empty()) return;
  GameObject* cluster = gm->activeFruitCont.get();
  // Keep the targets' angles fresh every frame, so that their turn is known.
  const bool aimed = cluster && throwWillCut(world, *cluster);
  if (now < nextAction_) return;
  if (flying) {
    knife = KnifeScript::sceneKnife(world);
    knife_ = knife;
  }

  const bool leaving = switchAfter_ > 0 && now - loadedAt_ >= switchAfter_;
  if (visible(gm->LevComp.get())) {
    if (click(world, gm->LevComp.get(), leaving ? "ButtonManager.nextNoThanks" : "ButtonManager.NextLevel"))
      nextAction_ = now + 0.5;
    return;
  }
  if (visible(gm->GameOver.get())) {
    if (click(world, gm->GameOver.get(), "ButtonManager.NoThanks")) nextAction_ = now + 0.5;
    return;
  }
  if (visible(gm->ExitMen.get())) return;  // never opened by the bot
  if (knife->Playable == 0) {
    if (leaving) {
      world.input().scriptClicks.push_back(knifeGameButton);
      nextAction_ = now + 1.0;
      return;
    }
    tap(world);
    nextAction_ = now + 1.0;
    return;
  }
  auto* picture = knife->getComponent<SpriteRenderer>();
  if (knife->thrown() || knife->cantPlay || !picture || !picture->isActiveAndEnabled()) return;
  if (aimed) {
    tap(world);
    ++throws_;
    nextAction_ = now + 0.25;
  }
}

}  // namespace tb
