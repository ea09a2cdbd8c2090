#include "app/bots/KnifeBot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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
// The most the log's turn per frame may change between two frames for a throw,
// in degrees: a flight of eight frames then strays from the steady turn's
// path by a few degrees at most, well inside safeDistance.
constexpr float steadyTurn = 0.1f;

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

// 2 atan2(y, x) in degrees, to within 1e-6 degrees (the series' remainder is
// below 3e-10 radians, double rounding far below that): atan of a ratio within
// 1, brought within tan 15 degrees by a turn of 30, then seven odd terms.
double twiceAtan2Degrees(double y, double x) {
  constexpr double pi = 3.14159265358979323846, root3 = 1.7320508075688772, tan15 = 0.2679491924311227;
  const double ax = std::fabs(x), ay = std::fabs(y);
  if (!(ax > 0 || ay > 0)) return std::numeric_limits<double>::quiet_NaN();
  const bool steep = ay > ax;
  double t = steep ? ax / ay : ay / ax, a = 0;
  if (t > tan15) {
    t = (t * root3 - 1) / (root3 + t);
    a = pi / 6;
  }
  const double t2 = t * t;
  a += t * (1 - t2 * (1.0 / 3 - t2 * (1.0 / 5 - t2 * (1.0 / 7 - t2 * (1.0 / 9 - t2 * (1.0 / 11 - t2 / 13))))));
  if (steep) a = pi / 2 - a;
  if (x < 0) a = pi - a;
  if (y < 0) a = -a;
  return a * (360 / pi);
}

// `degrees` less the nearest whole number of turns, within [-180, 180] (NaN when too large to tell).
double offTurn(double degrees) {
  if (!(std::fabs(degrees) < 1e9)) return std::numeric_limits<double>::quiet_NaN();
  const double turns = degrees / 360;
  const auto whole = static_cast<std::int64_t>(turns + (turns >= 0 ? 0.5 : -0.5));
  return degrees - 360.0 * static_cast<double>(whole);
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
  // With one world at a time, a reference resolves in this one; it keeps its
  // answer while no handle changed.
  const Game_Controller* game = game_.get();
  if (!game) return;
  // A full-screen ad takes every click: wait until it closes (autoplay closes it).
  if (world.overlays().covering()) return;
  play(world, *game);
}

float KnifeBot::exactAngle(Pose& pose) {
  if (!pose.exact) {
    pose.angle = eulerOf(pose.rotation).z;
    pose.exact = true;
  }
  return pose.angle;
}

double KnifeBot::estimatedDegrees(Quat q) {
  // eulerOf reads a turn about z alone straight off the quaternion; any other is left to the exact path.
  return std::fabs(q.x) < 1e-7f && std::fabs(q.y) < 1e-7f ? twiceAtan2Degrees(q.z, q.w)
                                                          : std::numeric_limits<double>::quiet_NaN();
}

double KnifeBot::estimatedAngle(Pose& pose) {
  if (!pose.estimated) {
    pose.estimate = estimatedDegrees(pose.rotation);
    pose.estimated = true;
  }
  return pose.estimate;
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

void KnifeBot::play(World& world, const Game_Controller& gameController) {
  const Game_Controller* game = &gameController;
  const double now = world.time().unscaledTime;
  // The log's turn in the frame just past.
  // The log stays the same for a level: look for another only once it is gone.
  GameObject* log = log_.get();
  if (!log) log = world.findWithTag("Trunk");
  bool turnKnown = false;
  if (log) {
    if (log->handle() == log_.handle() && logFrame_ == world.time().frameCount - 1) {
      // This frame's pose takes the oldest slot: the two frames before stay.
      now_ = (now_ + 1) % 3;
      turnKnown = true;
      ++logSeen_;
    } else {
      logSeen_ = 1;
    }
    logNow() = Pose{log->transform().rotation()};
    if (log->handle() != log_.handle()) log_ = log;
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
  if (leaving || throwIsSafe(world, *log)) {
    tap(world);
    nextActionAt_ = now + 0.05;
  }
}

bool KnifeBot::throwIsSafe(World& world, GameObject& log) {
  // The waiting knife: a knife of the supply that still has its controller and does not move yet.
  const Knife_Manager* supply = supply_.get();
  if (!supply) return false;
  const GameObject& from = supply->gameObject();
  const GameObject* knife = nullptr;
  const Knife_Controller* controller = nullptr;
  const Rigidbody2D* body = nullptr;
  const std::size_t children = from.childCount();
  if (supplied_.size() > children) supplied_.resize(children);
  for (std::size_t i = 0; i < children && !knife; ++i) {
    const GameObject* k = from.child(i);
    // A controller found before and still there is the one a search would find
    // (components are only added after it, or removed for good).
    const Knife_Controller* c = nullptr;
    if (i < supplied_.size() && supplied_[i].child == k->handle()) c = supplied_[i].controller.get();
    if (!c) {
      c = k->getComponent<Knife_Controller>();
      Supplied seen{k->handle(), {}};
      if (c) seen.controller.setHandle(c->handle());
      if (i < supplied_.size())
        supplied_[i] = seen;
      else
        supplied_.push_back(seen);
    }
    const Rigidbody2D* b = c ? c->thisRigidbody.get() : nullptr;
    if (b && glm::length(b->velocity()) < 0.01f) {
      knife = k;
      controller = c;
      body = b;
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
  // The rim as found before, while it is there, is the one a search would find.
  const CircleCollider2D* rim = nullptr;
  if (rimOf_ == log.handle()) rim = rim_.get();
  if (!rim) {
    rim = log.getComponent<CircleCollider2D>();
    rimOf_ = log.handle();
    rim_.setHandle(rim ? rim->handle() : Handle{});
  }
  if (!rim || controller->shootForce <= 0) return false;

  // Frames until the knife meets the log: the force acts in the next physics step,
  // then the knife flies the gap at its launch speed.
  const Vec3 centre = log.transform().position();
  const float radius = rim->radius * log.transform().lossyScale().x;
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

  // Knives in the log: angle from straight below, distance of their centre from the log's.
  {
    // Children come at the end (a knife that sticks) and go (the break, the log
    // removed): the same count and the same last child is the same set.
    const std::size_t count = log.childCount();
    if (log.handle() != onLogOf_ || count != onLog_.size() ||
        (count != 0 && onLog_.back().child != log.child(count - 1)->handle()))
      seeLog(log);
  }

  // Most frames are turned down by the gap tests below, which need the log's
  // angle and turn only to well within a degree. Here they are tried on
  // estimates first: the exact tests' floats (two atan2f, a few roundings
  // of angles under 1000 degrees, the turn times `frames`) stay within
  // 1e-3 + 4e-4 * frames degrees of the true angles, the estimates within
  // 1e-5, so a test passed or failed by more than `margin` ends the same
  // either way. Only a frame too close to call, or one that may throw, takes
  // the exact angles.
  const float widest = widestHalfGap_ - gapSlack;
  const bool patient = !(now - waitingSince_ > patience);
  const double angleNow = estimatedAngle(logNow());
  const double turn = offTurn(angleNow - estimatedAngle(logBefore()));
  // Near a half turn the exact turn may be taken the other way round.
  if (std::fabs(turn) < 179.0) {
    const double margin = 0.02 + 0.002 * static_cast<double>(frames);
    // Where the log's zero will be at the impact, from the impact point, in [0, 360).
    double zero = offTurn(angleNow + turn * static_cast<double>(frames) - impactAngle);
    if (zero < 0) zero += 360;
    const bool known = margin < 1.0 && zero >= 0 && zero < 360 && knivesAheadKnown_;
    double nearest = 180;
    for (std::size_t i = 0; known && i < knivesAhead_.size(); ++i) {
      double off = knivesAhead_[i] + zero;  // within [0, 720)
      off = std::fabs(off > 540 ? off - 720 : off > 180 ? off - 360 : off);
      if (off + margin < safeDistance) return false;
      nearest = std::min(nearest, off);
    }
    const bool anyKnife = !knivesAhead_.empty();
    if (known && anyKnife && patient && nearest - margin >= safeDistance && nearest + margin < widest) return false;
  }
  const float turnPerFrame = wrapDegrees(exactAngle(logNow()) - exactAngle(logBefore()));
  const float logAngle = exactAngle(logNow());
  const float turnUntilImpact = turnPerFrame * frames;
  // The gap test first: it is cheap and turns most frames down before the
  // sweep below, most of them at the first knife near the impact point.
  // `here` is the nearest knife to that point at the moment of impact.
  float here = 180;
  bool anyKnife = false;
  for (const OnLog& k : onLog_) {
    if (!k.knife) continue;
    anyKnife = true;
    const float angle = wrapDegrees(k.angle + logAngle) - impactAngle;
    const float atImpact = angle + impactAngle + turnUntilImpact;
    here = std::min(here, std::fabs(wrapDegrees(atImpact - impactAngle)));
    if (here < safeDistance) return false;
  }
  // Aim near the middle of the widest gap, so that later knives still find room;
  // a log that hardly turns is taken as it comes after a while.
  if (anyKnife && patient && !(here >= widest)) return false;
  // The knives are placed where a steady turn takes them. A segment of the
  // log's turn ends in a frame that does not turn it, and the next one eases
  // toward its speed: throw only while the turn holds from frame to frame.
  if (logSeen_ < 3 ||
      std::fabs(turnPerFrame - wrapDegrees(exactAngle(logBefore()) - exactAngle(logEarlier()))) > steadyTurn)
    return false;
  stuck_.clear();
  for (const OnLog& k : onLog_)
    if (k.knife) stuck_.push_back({wrapDegrees(k.angle + logAngle) - impactAngle, k.distance});
  // A knife in the log sweeps through the thrown knife's path before it reaches the rim
  // when the log turns fast: follow both, frame by frame, over the flight. The
  // physics steps fall five to six frames, so in a given frame the thrown knife
  // may be up to a frame's travel ahead of or behind its mean flight: its span
  // in frame j runs from its tail a frame behind to its tip a frame ahead. A
  // stuck knife is tried at each frame's angle, and its sides move by up to
  // half its turn between one frame's angle and the next's. Two knives side
  // by side touch closer than their half widths say (the guards, Box2D's
  // skins): `spare` keeps a throw off a gap that only just fits.
  const float knifeHalfWidth = 0.3f;
  const float spare = 0.1f;
  const float lead = speed * dt;
  const float turnRadians = std::fabs(glm::radians(turnPerFrame));
  for (int j = 0; j <= static_cast<int>(std::ceil(frames)); ++j) {
    const float travelled = speed * dt * static_cast<float>(std::max(j - 1, 0));
    const float tipY = std::min(y0 + half + travelled + lead, centre.y - radius);
    const float bottomY = y0 + half + std::max(travelled - lead, 0.0f) - 2 * half;
    for (const Stuck& k : stuck_) {
      const float a = glm::radians(k.angle + turnPerFrame * static_cast<float>(j));
      const float sinA = std::sin(a), cosA = std::cos(a);
      const float r0 = k.distance - half;
      const float rEnd = k.distance + half;
      const float clear = 2 * knifeHalfWidth + spare + 0.5f * turnRadians * rEnd;
      // |r sin a| only grows with r: a knife off to the side at its nearest point stays clear.
      if (r0 > 0 && r0 * std::fabs(sinA) >= clear) continue;
      // The height of a point on it only grows or only falls with r, to the
      // bit: one wholly above or below the thrown knife at both ends is clear.
      const float yAtR0 = centre.y - r0 * cosA, yAtEnd = centre.y - rEnd * cosA;
      if (std::min(yAtR0, yAtEnd) >= tipY + 0.1f || std::max(yAtR0, yAtEnd) <= bottomY - 0.1f) continue;
      for (float r = r0; r <= rEnd; r += 0.1f) {
        const float x = r * sinA, y = centre.y - r * cosA;
        if (std::fabs(x) < clear && y > bottomY - 0.1f && y < tipY + 0.1f) return false;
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
  const std::size_t count = log.childCount();
  std::size_t same = 0;
  while (same < count && same < onLog_.size() && onLog_[same].child == log.child(same)->handle()) ++same;
  onLog_.resize(same);
  // The children new since the last look, placed by one matrix, measured
  // against the log's angle of this frame.
  const Vec3 centre = log.transform().position();
  const glm::mat4 logToWorld = log.transform().localToWorld();
  for (std::size_t i = same; i < count; ++i) {
    const GameObject* k = log.child(i);
    OnLog entry{k->handle(), k->compareTag("Knife"), 0, 0};
    if (entry.knife) {
      const Vec3 d = Vec3(logToWorld * glm::vec4(k->transform().localPosition(), 1.0f)) - centre;
      entry.angle = glm::degrees(std::atan2(d.y, d.x)) - exactAngle(logNow());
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
  knivesAhead_.clear();
  knivesAheadKnown_ = true;
  for (const OnLog& k : onLog_) {
    if (!k.knife) continue;
    double a = std::fmod(static_cast<double>(k.angle), 360.0);
    if (a < 0) a += 360;
    knivesAheadKnown_ = knivesAheadKnown_ && a >= 0 && a < 360;
    knivesAhead_.push_back(a);
  }
}

}  // namespace tb
