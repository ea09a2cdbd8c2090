#pragma once
// The calls on a World that game code never makes: the loader builds scenes
// staged and sets the build list, the app drives the frame and installs the
// modules, the engine's modules install the screen capture and read the module
// list, and GameObject, Component and Transform route their changes here.
//
//   internals(world).frame(dt);
//
// Internals is a view: it holds nothing but the world, and is made for a call.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace tb {

class RefRemap;

class World::Internals {
 public:
  explicit Internals(World& world) : w_(world) {}

  // ---- data the app and the loader hand over
  void setDataRoot(std::string root) { w_.dataRoot_ = std::move(root); }
  void setSceneData(Value v) { w_.sceneData_ = std::move(v); }
  void setSettings(Value v) { w_.settings_ = std::move(v); }

  // ---- scenes
  void setBuildList(std::vector<std::string> scenes) { w_.buildList_ = std::move(scenes); }
  const std::vector<std::string>& buildList() const { return w_.buildList_; }
  // Builds the objects of build index i; returns false (having logged why) on bad data.
  using SceneBuilder = World::SceneBuilder;
  void setSceneBuilder(SceneBuilder b) { w_.sceneBuilder_ = std::move(b); }
  // Loads now (before the first frame): removes what does not survive, builds.
  bool loadSceneNow(int index);
  bool sceneLoadPending() const { return w_.pendingScene_ >= 0; }

  // ---- staging, for the loader: objects built without hooks, then made live
  GameObject& createStaged(std::string name, GameObject* parent);
  Component& addStagedComponent(GameObject& object, const TypeInfo& type);
  // The roots join the scene together, then their creation and enable hooks run,
  // so that every object of a file can be found from any creation hook.
  void activateStaged(const std::vector<GameObject*>& roots);
  void discardStaged(GameObject& root);   // gone without any hook
  void keepAsTemplate(GameObject& root);  // stays staged for good: a template to copy

  // ---- modules
  void addModule(std::unique_ptr<Module> module) { w_.addModule(std::move(module)); }
  void forEachModule(const std::function<void(Module&)>& step);
  const std::vector<std::unique_ptr<Module>>& modules() const { return w_.modules_; }

  // The renderer installs what World::captureScreen calls.
  using ScreenCapture = World::ScreenCapture;
  void setScreenCapture(ScreenCapture capture) { w_.capture_ = std::move(capture); }

  // ---- the frame, in the order of FrameStep (Module.h)
  void frame(float realDelta);
  // A normal end: modules shut down (the store writes out).
  void shutdown();
  void dispatchFocus(bool gained);
  void runGuiPass();

  // ---- what GameObject, Component and Transform route here
  void setActive(GameObject& o, bool active);
  void setEnabled(Component& c, bool on);
  Component& addComponent(GameObject& o, const TypeInfo& type);
  void reparent(GameObject& o, GameObject* newParent);

 private:
  friend class World;

  // handles (World.cpp)
  void releaseObjectSlot(GameObject& o);
  void releaseComponentSlot(Component& c);
  // activation (WorldActivation.cpp)
  void refreshActive(GameObject& o, bool parentActive);
  void refreshActive(const std::vector<GameObject*>& roots, const std::vector<bool>& parentActive);
  void markActive(GameObject& o, bool parentActive, std::vector<GameObject*>& changed);
  void runActivationHooks(GameObject& o);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void detach(GameObject& o);
  void runStarts();
  // copies (WorldCopies.cpp)
  GameObject* copyTree(const GameObject& src, GameObject* parent, RefRemap& remap,
                       std::vector<std::pair<const Component*, Component*>>& pairs);
  // removal (WorldRemoval.cpp)
  void teardown(GameObject& o);
  void teardownComponent(Component& c);
  void sweepComponents();
  void processRemovals();
  // Frees part of what the removals left (see WorldRemoval.cpp).
  void freeRemoved();

  World& w_;
};

inline World::Internals internals(World& world) { return World::Internals(world); }
// Only the const calls: a view of a world the caller may only read.
inline const World::Internals internals(const World& world) { return World::Internals(const_cast<World&>(world)); }

}  // namespace tb
