#include "app/bots/KnifeBot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/services/SettingsBlock.h"
#include "engine/ui/PanelGroup.h"
#include "game/knife_throw/Game_Controller.h"
#include "game/knife_throw/Knife_Controller.h"
#include "game/knife_throw/Knife_Manager.h"

namespace tb {

namespace {
[[maybe_unused]] const bool registered = registerSettingsRecord<KnifeBotSettings>("knifeBot");

// Where a thrown knife meets the log: straight below its centre.
constexpr float impactAngle = -90.0f;
// Knives closer than this (degrees, at the log's rim) to the impact point touch the thrown one.
constexpr float safeDistance = 19.0f;
// How close to the middle of the widest gap a throw aims, and how long it waits for that.
constexpr float gapSlack = 5.0f;
constexpr double patience = 1.5;

// std::fmod(x, 360) by subtraction, which is exact here (360 is whole and the
// result is smaller than x): the same value at a fraction of the cost.
float mod360(float x) {
  if (!(std::fabs(x) < 1440.0f)) return std::fmod(x, 360.0f);
  float r = x;
  if (r >= 0)
    while (r >= 360.0f) r -= 360.0f;
  else
    while (r <= -360.0f) r += 360.0f;
  return r == 0 ? std::copysign(0.0f, x) : r;
}

float wrapDegrees(float a) {
  // Within a turn and a half either way one step of 360, exact there, is the
  // whole of it (the same value; only -360 gives +0 for -0).
  if (std::fabs(a) < 540.0f) return a > 180 ? a - 360 : a <= -180 ? a + 360 : a;
  a = mod360(a);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

bool shown(const Ref<PanelGroup>& group) { return group && group->alpha > 0.5f && group->interactable; }

// The knife's tip above its centre in its picture's declared outline, before scaling.
float outlineTop(const GameObject& knife) {
  float top = 1.0f;
  if (auto* sprite = knife.getComponent<SpriteRenderer>())
    if (const PictureInfo* info = PictureLibrary::find(sprite->sprite))
      for (Vec2 p : info->outline) top = std::max(top, p.y);
  return top;
}
}  // namespace

KnifeBot::KnifeBot(double switchAfter) : switchAfter_(switchAfter) {
  if (World* w = World::current()) settings_ = readSettingsBlock<KnifeBotSettings>(*w, "knifeBot");
}

void KnifeBot::platformEvents(World& world) {
  Input& in = world.input();
  if (release_) {
    in.pointerUp = true;
    in.pointerHeld = false;
    release_ = false;
  }
  if (!game_) return;
  // A full-screen ad takes every click: wait until it closes (autoplay closes it).
  if (world.overlays().covering()) return;
  play(world);
}

void KnifeBot::sceneLoaded(World& world) {
  game_ = world.findObjectOfType<Game_Controller>();
  supply_ = world.findObjectOfType<Knife_Manager>();
  // A player sees the scene before pressing anything: nothing before its start step has run.
  nextActionAt_ = world.time().unscaledTime + 0.5;
  loadedAt_ = world.time().unscaledTime;
}

void KnifeBot::tap(World& world) {
  Input& in = world.input();
  in.pointerDown = true;
  in.pointerHeld = true;
  // Low in the middle of the screen, where no button of the game panel lies.
  in.pointerPosition = Vec2(world.screen().width * 0.5f, world.screen().height * 0.62f);
  release_ = true;
}

void KnifeBot::click(World& world, const char* path) {
  world.input().scriptClicks.emplace_back(path);
  nextActionAt_ = world.time().unscaledTime + 0.4;
}

void KnifeBot::play(World& world) {
  const Game_Controller* game = game_.get();
  const double now = world.time().unscaledTime;
  // The log's turn in the frame just past.
  // The log stays the same for a level: look for another only once it is gone.
  GameObject* log = world.object(log_);
  if (!log) log = world.findWithTag("Trunk");
  float turn = 0;
  bool turnKnown = false;
  if (log) {
    const float angle = log->transform().eulerAngles().z;
    if (log->handle() == log_ && logFrame_ == world.time().frameCount - 1) {
      turn = wrapDegrees(angle - logAngle_);
      turnKnown = true;
    }
    log_ = log->handle();
    logAngle_ = angle;
    logFrame_ = world.time().frameCount;
  }
  if (now < nextActionAt_) return;

  const bool leaving = switchAfter_ > 0 && now - loadedAt_ >= switchAfter_;
  switch (Game_Controller::gameState) {
    case GameState::MENU:
      if (shown(game->MENU)) click(world, leaving ? "Canvas/Menu/Home" : "Canvas/Menu/Play");
      if (shown(game->SHOP)) click(world, "Canvas/Shop/Panel/Back");
      return;
    case GameState::PAUSE:
      click(world, "Canvas/Pause/Panel/Resume");
      return;
    case GameState::GAMEOVER:
      if (!shown(game->GAMEOVER)) return;
      if (leaving) {
        click(world, "Canvas/Gameover/Panel/Menu");
        return;
      }
      if (settings_.useContinue && !continueTried_) {
        continueTried_ = true;
        click(world, "Canvas/Gameover/Panel/Continue");
        nextActionAt_ = now + 3.0;  // a video that shows keeps the panel away until it pays
        return;
      }
      continueTried_ = false;
      click(world, "Canvas/Gameover/Panel/Restart");
      return;
    default:
      break;
  }
  continueTried_ = false;
  if (Game_Controller::settingGameOver || !log || !turnKnown) return;
  // Leaving, it throws without aiming until the run ends, then goes home
  // from the game-over panel (the pause panel's way to the menu would end
  // the run as well, without the game-over screenshot its share button shows).
  if (leaving || throwIsSafe(world, turn)) {
    tap(world);
    nextActionAt_ = now + 0.05;
  }
}

bool KnifeBot::throwIsSafe(World& world, float turnPerFrame) {
  // The waiting knife: a knife of the supply that still has its controller and does not move yet.
  const Knife_Manager* supply = supply_.get();
  if (!supply) return false;
  const GameObject* knife = nullptr;
  const Knife_Controller* controller = nullptr;
  for (std::size_t i = 0; i < supply->gameObject().childCount() && !knife; ++i) {
    const GameObject* k = supply->gameObject().child(i);
    const auto* c = k->getComponent<Knife_Controller>();
    const auto* body = c ? c->thisRigidbody.get() : nullptr;
    if (body && glm::length(body->velocity()) < 0.01f) {
      knife = k;
      controller = c;
    }
  }
  if (!knife) {
    waitingSince_ = -1;
    return false;
  }
  const double now = world.time().unscaledTime;
  if (knife->handle() != knife_) {
    knife_ = knife->handle();
    knifeTop_ = outlineTop(*knife);
    waitingSince_ = now;
  }
  GameObject* log = world.object(log_);
  const auto* rim = log ? log->getComponent<CircleCollider2D>() : nullptr;
  const Rigidbody2D* body = controller->thisRigidbody.get();
  if (!rim || !body || controller->shootForce <= 0) return false;

  // Frames until the knife meets the log: the force acts in the next physics step,
  // then the knife flies the gap at its launch speed.
  const Vec3 centre = log->transform().position();
  const float radius = rim->radius * log->transform().lossyScale().x;
  // The waiting knife stands still: its pose is read again only once it has been written.
  const Transform& placed = knife->transform();
  if (placed.worldStamp() != knifeStamp_ || knife_ != knifePlaced_) {
    knifePlaced_ = knife_;
    knifeStamp_ = placed.worldStamp();
    knifeY_ = placed.position().y;
    // Its scale as lossyScale() makes it, without making its whole world pose.
    knifeScaleY_ = placed.parent() ? placed.parent()->lossyScale().y * placed.localScale().y : placed.localScale().y;
  }
  const float half = knifeTop_ * knifeScaleY_;  // its tip above its centre
  const float y0 = knifeY_;
  const float gap = (centre.y - radius) - (y0 + half);
  const float speed = controller->shootForce * Time::fixedDeltaTime / std::max(body->mass, 1e-3f);
  const float dt = std::max(world.time().deltaTime, 1e-3f);
  const float frames = 1.0f + std::max(gap, 0.0f) / speed / dt;
  const float turnUntilImpact = turnPerFrame * frames;

  // Knives in the log: angle from straight below, distance of their centre from the log's.
  seeLog(*log);
  // The gap test first: it is cheap and turns most frames down before the
  // sweep below, most of them at the first knife near the impact point.
  // `here` is the nearest knife to that point at the moment of impact.
  float here = 180;
  bool anyKnife = false;
  for (const OnLog& k : onLog_) {
    if (!k.knife) continue;
    anyKnife = true;
    const float angle = wrapDegrees(k.angle + logAngle_) - impactAngle;
    const float atImpact = angle + impactAngle + turnUntilImpact;
    here = std::min(here, std::fabs(wrapDegrees(atImpact - impactAngle)));
    if (here < safeDistance) return false;
  }
  // Aim near the middle of the widest gap, so that later knives still find room;
  // a log that hardly turns is taken as it comes after a while.
  if (anyKnife && !(now - waitingSince_ > patience || here >= widestHalfGap_ - gapSlack)) return false;
  stuck_.clear();
  for (const OnLog& k : onLog_)
    if (k.knife) stuck_.push_back({wrapDegrees(k.angle + logAngle_) - impactAngle, k.distance});
  // A knife in the log sweeps through the thrown knife's path before it reaches the rim
  // when the log turns fast: follow both, frame by frame, over the flight.
  const float knifeHalfWidth = 0.3f;
  for (int j = 0; j <= static_cast<int>(std::ceil(frames)); ++j) {
    const float travelled = speed * dt * static_cast<float>(std::max(j - 1, 0));
    const float tipY = std::min(y0 + half + travelled, centre.y - radius);
    const float bottomY = tipY - 2 * half;
    for (const Stuck& k : stuck_) {
      const float a = glm::radians(k.angle + turnPerFrame * static_cast<float>(j));
      const float sinA = std::sin(a), cosA = std::cos(a);
      const float r0 = k.distance - half;
      // |r sin a| only grows with r: a knife off to the side at its nearest point stays clear.
      if (r0 > 0 && r0 * std::fabs(sinA) >= 2 * knifeHalfWidth) continue;
      for (float r = r0; r <= k.distance + half; r += 0.1f) {
        const float x = r * sinA, y = centre.y - r * cosA;
        if (std::fabs(x) < 2 * knifeHalfWidth && y > bottomY - 0.1f && y < tipY + 0.1f) return false;
      }
    }
  }
  return true;
}

void KnifeBot::seeLog(const GameObject& log) {
  if (log.handle() != onLogOf_) {
    onLogOf_ = log.handle();
    onLog_.clear();
  }
  // Children come at the end (a knife that sticks) and go (the break, the log
  // removed): the same count and the same last child is the same set.
  const std::size_t count = log.childCount();
  if (count == onLog_.size() && (count == 0 || onLog_.back().child == log.child(count - 1)->handle())) return;
  std::size_t same = 0;
  while (same < count && same < onLog_.size() && onLog_[same].child == log.child(same)->handle()) ++same;
  onLog_.resize(same);
  // The children new since the last look, placed by one matrix, measured
  // against the log's angle of this frame (logAngle_).
  const Vec3 centre = log.transform().position();
  const glm::mat4 logToWorld = log.transform().localToWorld();
  for (std::size_t i = same; i < count; ++i) {
    const GameObject* k = log.child(i);
    OnLog entry{k->handle(), k->compareTag("Knife"), 0, 0};
    if (entry.knife) {
      const Vec3 d = Vec3(logToWorld * glm::vec4(k->transform().localPosition(), 1.0f)) - centre;
      entry.angle = glm::degrees(std::atan2(d.y, d.x)) - logAngle_;
      entry.distance = glm::length(Vec2(d));
    }
    onLog_.push_back(entry);
  }
  // The gaps turn with the log: their widths are the log's own.
  widestHalfGap_ = 0;
  for (const OnLog& a : onLog_) {
    if (!a.knife) continue;
    float widest = 360;
    for (const OnLog& b : onLog_) {
      const float ahead = mod360(b.angle - a.angle + 720.0f);
      if (b.knife && ahead > 1e-3f) widest = std::min(widest, ahead);
    }
    widestHalfGap_ = std::max(widestHalfGap_, widest / 2);
  }
}

}  // namespace tb
