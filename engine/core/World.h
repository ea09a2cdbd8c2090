#pragma once
// The engine: it owns every object, runs the frame in its fixed order, keeps
// the clocks, the random generator and the input, and loads scenes by build
// index. One World is alive at a time (handles resolve through it).
//
// Frame order (tests rely on it):
//   1 platform events, queued main-thread work   6 per-frame hooks
//   2 focus hooks                                 7 scheduled calls, routines
//   3 UI events, debug GUI                        8 animators, particles, shake
//   4 start hooks                                 9 render
//   5 physics fixed steps                        10 removals, then a scene load

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/DeviceClock.h"
#include "engine/base/Random.h"
#include "engine/core/DebugGui.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Module.h"
#include "engine/core/Overlays.h"
#include "engine/core/Refs.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  DeviceClock& clock() { return clock_; }
  DebugGui& debugGui() { return debugGui_; }
  Overlays& overlays() { return overlays_; }
  const Overlays& overlays() const { return overlays_; }
  Scheduler& scheduler() { return scheduler_; }

  // Where scenes/ and assets/ live.
  const std::string& dataRoot() const { return dataRoot_; }
  void setDataRoot(std::string root) { dataRoot_ = std::move(root); }
  // The current scene file's blocks other than its objects ("physics", ...).
  const Value& sceneData() const { return sceneData_; }
  void setSceneData(Value v) { sceneData_ = std::move(v); }
  // The settings file, by block.
  const Value& settings() const { return settings_; }
  void setSettings(Value v) { settings_ = std::move(v); }

  // ---- objects
  // A new active root (or child of `parent`) object, part of the scene at once.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  GameObject* object(Handle h) const;
  Component* component(Handle h) const;

  // A copy of `original` (a template or a live object) at a world position
  // with no rotation, optionally under a parent. Reflected fields are copied,
  // references inside the copied tree point at the copies, creation and enable
  // hooks run now, start before the copy's first frame.
  GameObject* instantiate(const GameObject& original, Vec3 position, GameObject* parent = nullptr);
  // The same from a reference (a template field): an empty or destroyed
  // reference gives no copy (null) and logs an error. Component::instantiate
  // names the calling component in that error.
  GameObject* instantiate(const ObjectRef& original, Vec3 position, GameObject* parent = nullptr);

  // Removal takes effect at the end of the frame (or `delay` scaled seconds later).
  void destroy(GameObject& object, float delay = 0);
  void destroy(Component& component, float delay = 0);
  // Removal at once: the object gets no further hook (its start included) and
  // its handles read empty now; its disable and destroy hooks run now.
  void destroyNow(GameObject& object);
  void destroyNow(Component& component);
  // Keeps a root object (and its tree) through scene loads.
  void dontDestroyOnLoad(GameObject& object);

  // ---- lookups (active objects of the scene, in tree order)
  template <class T>
  T* findObjectOfType() const {
    T* found = nullptr;
    forEachActive([&](GameObject& o) {
      if (!found) found = o.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    forEachActive([&](GameObject& o) {
      for (T* t : o.getComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // A name finds any active object with that name; "A/B" is a path from a root.
  GameObject* find(std::string_view nameOrPath) const;
  // Any object of the scene (active or not) by its path from a root.
  GameObject* findByPath(std::string_view path) const;
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Visits active objects in tree order while `visit` returns true.
  void forEachActive(const std::function<bool(GameObject&)>& visit) const;
  // Visits every object of the scene, active or not.
  void forEachObject(const std::function<void(GameObject&)>& visit) const;

  // ---- scenes
  void setBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  // Builds the objects of build index i; returns false (having logged why) on bad data.
  using SceneBuilder = std::function<bool(World&, int index)>;
  void setSceneBuilder(SceneBuilder b) { sceneBuilder_ = std::move(b); }
  // Requests a load at the end of this frame. An index outside the build list is
  // logged at error level and changes nothing.
  bool loadScene(int index);
  // Loads now (before the first frame): removes what does not survive, builds.
  bool loadSceneNow(int index);
  int sceneIndex() const { return sceneIndex_; }
  bool sceneLoadPending() const { return pendingScene_ >= 0; }

  // ---- staging, for the loader: objects built without hooks, then made live
  GameObject& createStaged(std::string name, GameObject* parent);
  Component& addStagedComponent(GameObject& object, const TypeInfo& type);
  // The roots join the scene together, then their creation and enable hooks run,
  // so that every object of a file can be found from any creation hook.
  void activateStaged(const std::vector<GameObject*>& roots);
  void discardStaged(GameObject& root);   // gone without any hook
  void keepAsTemplate(GameObject& root);  // stays staged for good: a template to copy

  // ---- modules
  void addModule(std::unique_ptr<Module> module);
  void forEachModule(const std::function<void(Module&)>& step);
  template <class M>
  M* findModule() const {
    for (const auto& m : modules_)
      if (auto* t = dynamic_cast<M*>(m.get())) return t;
    return nullptr;
  }
  // The module of type M, created on first use.
  template <class M>
  M& module() {
    if (M* m = findModule<M>()) return *m;
    auto owned = std::make_unique<M>();
    M& ref = *owned;
    addModule(std::move(owned));
    return ref;
  }
  const std::vector<std::unique_ptr<Module>>& modules() const { return modules_; }

  // A PNG of the latest frame. The renderer installs the capture; without one
  // this logs why and returns false.
  using ScreenCapture = std::function<bool(const std::string& pngFile)>;
  void setScreenCapture(ScreenCapture capture) { capture_ = std::move(capture); }
  bool captureScreen(const std::string& pngFile);

  // Thread-safe: runs `work` on the main thread in step 1 of the next frame.
  // Work that touches a component is wrapped with its guard() (Component.h).
  void post(std::function<void()> work);

  // ---- the frame
  void frame(float realDelta);
  // A normal end: modules shut down (the store writes out).
  void shutdown();

  // For the engine's own modules.
  void dispatchFocus(bool gained);
  void runGuiPass();

  // Called by GameObject/Component; not for game code.
  void setActiveImpl(GameObject& o, bool active);
  void setEnabledImpl(Component& c, bool on);
  Component& addComponentImpl(GameObject& o, const TypeInfo& type);
  void reparentImpl(GameObject& o, GameObject* newParent);

 private:
  struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    std::uint32_t generation = 1;
  };
  struct ComponentSlot {
    Component* component = nullptr;
    std::uint32_t generation = 1;
  };
  struct PendingRemoval {
    Handle target;
    bool isComponent;
    double due;
  };

  Handle allocObject(std::unique_ptr<GameObject> o);
  Handle allocComponent(Component* c);
  void releaseComponentSlot(Component& c);
  void refreshActive(GameObject& o, bool parentActive);
  void refreshActive(const std::vector<GameObject*>& roots, const std::vector<bool>& parentActive);
  void markActive(GameObject& o, bool parentActive, std::vector<GameObject*>& changed);
  void runActivationHooks(GameObject& o);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void teardown(GameObject& o);
  void teardownComponent(Component& c);
  void sweepComponents();
  void addToUpdateList(Component& c);
  void removeFromUpdateList(Component& c);
  void detach(GameObject& o);
  void runStarts();
  void runUpdates();
  void processRemovals();
  GameObject* copyTree(const GameObject& src, GameObject* parent, RefRemap& remap,
                       std::vector<std::pair<const Component*, Component*>>& pairs);

  Time time_;
  Random random_;
  Input input_;
  Screen screen_;
  DeviceClock clock_;
  DebugGui debugGui_;
  Overlays overlays_;
  Scheduler scheduler_;
  std::string dataRoot_ = ".";
  Value sceneData_ = Value::object();
  Value settings_ = Value::object();

  std::uint32_t firstGeneration_ = 1;
  std::vector<ObjectSlot> objects_;
  std::vector<std::uint32_t> freeObjects_;
  std::vector<ComponentSlot> components_;
  std::vector<std::uint32_t> freeComponents_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> templates_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Handle> sweep_;  // objects with removed components still in their list

  static constexpr std::int32_t notInUpdateList = -1;
  static constexpr std::int32_t joiningUpdateList = -2;
  std::vector<Component*> updateList_;
  std::vector<Component*> updateJoiners_;  // enabled while the per-frame loop runs
  bool updating_ = false;
  bool updateListHoles_ = false;
  std::vector<Handle> pendingStart_;
  std::vector<Handle> focusList_;
  std::vector<Handle> guiList_;
  std::vector<PendingRemoval> removals_;

  std::vector<std::string> buildList_;
  SceneBuilder sceneBuilder_;
  int sceneIndex_ = -1;
  int pendingScene_ = -1;
  float physicsAccumulator_ = 0;

  std::vector<std::unique_ptr<Module>> modules_;
  ScreenCapture capture_;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace tb
