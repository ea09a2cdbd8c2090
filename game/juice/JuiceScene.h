#pragma once
// What the juice game's components share about the scene: the main camera
// (the active object tagged "MainCamera" that carries a Camera; the top
// sensor shares the tag), its animator's "Playable" parameter that tells the
// menu view from the play view, and small lookups the components use.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace tb {
class Animator;
class LoadContext;
class World;
}  // namespace tb

namespace tb::juice {

GameObject* mainCamera(World& world);
Animator* cameraAnimator(World& world);
// The camera's "Playable" parameter; 0 without a camera animator.
int cameraPlayable(World& world);
void setCameraPlayable(World& world, int value);
// Plays the sound player on `object`, if there is one.
void playSound(GameObject* object);
void playCameraSound(World& world);
// Switches off the active object named "Drink", if there is one.
void hideDrink(World& world);

// The object `levels` steps up from `o` (0: `o`), or null.
GameObject* ancestor(GameObject& o, int levels);

// Load checks: the first component of type T anywhere in the file, or null.
template <class T>
T* findInFile(const LoadContext& ctx);

// A knife entry's name as its number: decimal digits only; -1 otherwise.
int entryNumber(std::string_view name);

}  // namespace tb::juice

#include "engine/core/LoadContext.h"

namespace tb::juice {
template <class T>
T* findInFile(const LoadContext& ctx) {
  for (GameObject* root : ctx.roots)
    if (T* t = root->getComponentInChildren<T>(true)) return t;
  return nullptr;
}
}  // namespace tb::juice
