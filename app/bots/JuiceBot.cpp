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

void JuiceBot::relist(GameObject& cluster) {
  cluster_ = cluster.handle();
  targets_.clear();
  for (std::size_t i = 0; i < cluster.childCount(); ++i) {
    GameObject& target = *cluster.child(i);
    targets_.push_back({target.handle(), target.getComponent<Collider2D>()});
  }
}

bool JuiceBot::seeTargets(World& world, GameObject& cluster, Vec3 centre) {
  seen_.clear();
  const std::size_t count = cluster.childCount();
  if (cluster.handle() != cluster_ || count != targets_.size()) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const GameObject& target = *cluster.child(i);
    if (target.handle() != targets_[i].object) return false;
    const Component* collider = world.component(targets_[i].collider.handle());
    if (!collider || !collider->isActiveAndEnabled()) continue;  // already cut
    const Vec3 p = target.transform().position();
    seen_.push_back({targets_[i].object, p.x - centre.x, p.y - centre.y, p.y});
  }
  return true;
}

float JuiceBot::angleOf(Seen& s) {
  if (!s.angled) {
    s.angle = std::atan2(s.dy, s.dx);
    s.angled = true;
  }
  return s.angle;
}

void JuiceBot::see(World& world, GameObject& cluster) {
  const Vec3 c = cluster.transform().position();
  seenX_ = c.x;
  seenDt_ = std::max(world.time().deltaTime, 1e-3f);
  seen_.swap(seenBefore_);
  // Another cluster or other children: find their colliders and look again.
  if (!seeTargets(world, cluster, c)) {
    relist(cluster);
    seeTargets(world, cluster, c);
  }
}

bool JuiceBot::throwWillCut() {
  const float dt = seenDt_;
  for (Seen& seen : seen_) {
    const float r = std::hypot(seen.dx, seen.dy);
    const float angle = angleOf(seen);
    float omega = 0;
    bool known = false;
    for (Seen& s : seenBefore_)
      if (s.target == seen.target) {
        omega = std::remainder(angle - angleOf(s), 2 * pi) / dt;
        known = true;
      }
    if (!known) continue;
    // Where the target stands when the blade gets to its height, and how near
    // the knife's line (x = 0) that is.
    const float t = reactionDelay + std::max(0.0f, (seen.y - fruitRadius - (knifeStartY + knifeReach)) / knifeSpeed);
    const float x = seenX_ + r * std::cos(angle + omega * t);
    if (std::abs(x) < aimTolerance) return true;
  }
  return false;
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
  // With one world at a time, a reference resolves in this one: read straight from it.
  auto object = [&](const ObjectRef& ref) { return world.object(ref.handle()); };
  auto* gm = static_cast<GameManager*>(world.component(gm_.handle()));
  if (!gm && now >= nextSearch_) {
    // The searches keep their rhythm where there is nothing to find, so that
    // the bot starts at the same moment whichever scene came before.
    if (sceneHasManager_) gm = world.findObjectOfType<GameManager>();
    gm_ = gm;
    nextSearch_ = now + 0.5;
  }
  if (!gm) return;  // not the juice scene
  auto* knife = static_cast<KnifeScript*>(world.component(knife_.handle()));
  // A thrown knife still in play stands until the next action: the scene-wide
  // search for the waiting one is only needed when the bot is about to act.
  const bool flying = knife && knife->thrown() && knife->gameObject().activeInHierarchy();
  if (!knife || (knife->thrown() && !flying)) {
    knife = KnifeScript::sceneKnife(world);
    knife_ = knife;
  }
  if (!knife || !world.overlays().screens.empty()) return;
  GameObject* cluster = object(gm->activeFruitCont);
  // Keep the targets' places fresh every frame, so that their turn is known.
  if (cluster) see(world, *cluster);
  if (now < nextAction_) return;
  if (flying) {
    knife = KnifeScript::sceneKnife(world);
    knife_ = knife;
  }

  const bool leaving = switchAfter_ > 0 && now - loadedAt_ >= switchAfter_;
  if (GameObject* panel = object(gm->LevComp); visible(panel)) {
    if (click(world, panel, leaving ? "ButtonManager.nextNoThanks" : "ButtonManager.NextLevel"))
      nextAction_ = now + 0.5;
    return;
  }
  if (GameObject* panel = object(gm->GameOver); visible(panel)) {
    if (click(world, panel, "ButtonManager.NoThanks")) nextAction_ = now + 0.5;
    return;
  }
  if (visible(object(gm->ExitMen))) return;  // never opened by the bot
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
  if (cluster && throwWillCut()) {
    tap(world);
    ++throws_;
    nextAction_ = now + 0.25;
  }
}

}  // namespace tb
