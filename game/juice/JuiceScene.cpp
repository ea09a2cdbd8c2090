/*
 * Finds the main camera and wraps what the juice components do with it: reading and setting its
 * "Playable" parameter and playing its sound. The camera is searched anew on each call, so no
 * pointer can go stale, and a missing object or component makes a call do nothing or return null
 * or 0.
 */
#include "game/juice/JuiceScene.h"

#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/gfx/Camera.h"

namespace tb::juice {

GameObject* mainCamera(World& world) {
  GameObject* found = nullptr;
  world.visitActive([&](GameObject& o) {
    if (o.compareTag("MainCamera") && o.getComponent<Camera>()) found = &o;
    // Returning false ends the walk at the first match.
    return found == nullptr;
  });
  return found;
}

Animator* cameraAnimator(World& world) {
  GameObject* cam = mainCamera(world);
  return cam ? cam->getComponent<Animator>() : nullptr;
}

int cameraPlayable(World& world) {
  Animator* a = cameraAnimator(world);
  return a ? a->GetInteger("Playable") : 0;
}

void setCameraPlayable(World& world, int value) {
  if (Animator* a = cameraAnimator(world)) a->SetInteger("Playable", value);
}

void playSound(GameObject* object) {
  if (!object) return;
  if (auto* s = object->getComponent<AudioSource>()) s->Play();
}

void playCameraSound(World& world) { playSound(mainCamera(world)); }

void hideDrink(World& world) {
  if (GameObject* drink = world.find("Drink")) drink->setActive(false);
}

GameObject* ancestor(GameObject& o, int levels) {
  GameObject* p = &o;
  for (int i = 0; i < levels && p; ++i) p = p->parent();
  return p;
}

int entryNumber(std::string_view name) {
  int n = -1;
  // Six digits at most keep the value within an int: "12" gives 12, "1234567" gives -1.
  if (name.empty() || name.size() > 6) return -1;
  for (char c : name)
    if (c < '0' || c > '9') return -1;
  std::from_chars(name.data(), name.data() + name.size(), n);
  return n;
}

}  // namespace tb::juice
