#pragma once
// The engine as game code sees it: it owns every object, runs the frame in its
// fixed order, keeps the clocks, the random generator and the input, and loads
// scenes by build index. One World is alive at a time (handles resolve
// through it). What the loader, the app and the engine's modules call besides
// is in WorldInternals.h. The order of the frame: FrameStep (Module.h).

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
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
#include "engine/core/SlotTable.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/UpdateList.h"

namespace tb {

namespace detail {
inline std::atomic<std::size_t> moduleSlots{0};
// A small number of its own for each module type that World::findModule is
// asked for, given at the first question.
template <class M>
std::size_t moduleSlot() {
  static const std::size_t slot = moduleSlots.fetch_add(1, std::memory_order_relaxed);
  return slot;
}
}  // namespace detail

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current() { return current_; }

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
  // The current scene file's blocks other than its objects ("physics", ...).
  const Value& sceneData() const { return sceneData_; }
  // The settings file, by block.
  const Value& settings() const { return settings_; }

  // ---- objects
  // A new active root (or child of `parent`) object, part of the scene at once.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  GameObject* object(Handle h) const {
    GameObject* o = objects_.find(h);
    return o && !o->removed_ ? o : nullptr;
  }
  Component* component(Handle h) const {
    Component* c = components_.find(h);
    return c && !c->removed_ ? c : nullptr;
  }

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
    visitActive([&](GameObject& o) {
      if (!found) found = o.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    visitActive([&](GameObject& o) {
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
  // The same with the visit inlined; false when a visit stopped the walk.
  template <class F>
  bool visitActive(F&& visit) const {
    for (GameObject* r : roots_)
      if (!visitActiveTree(*r, visit)) return false;
    return true;
  }
  // Visits every object of the scene, active or not.
  void forEachObject(const std::function<void(GameObject&)>& visit) const;

  // ---- scenes
  // Requests a load at the end of this frame. An index outside the build list is
  // logged at error level and changes nothing.
  bool loadScene(int index);
  int sceneIndex() const { return sceneIndex_; }

  // ---- modules
  // The first module that is an M, or null. The answer is kept in M's slot
  // (detail::moduleSlot) until a module is added: most callers ask every frame,
  // and the library's cast compares type names at every miss.
  template <class M>
  M* findModule() const {
    const std::size_t slot = detail::moduleSlot<M>();
    if (slot < moduleSlots_.size() && moduleSlots_[slot].known) return static_cast<M*>(moduleSlots_[slot].module);
    return static_cast<M*>(learnModule(slot, [](Module& m) -> void* { return dynamic_cast<M*>(&m); }));
  }
  // The module of type M, created on first use.
  template <class M>
  M& module() {
    if (M* m = findModule<M>()) return *m;
    return addNewModule<M>();
  }

  // A PNG of the latest frame. Without a renderer this logs why and returns false.
  bool captureScreen(const std::string& pngFile);

  // Thread-safe: runs `work` on the main thread in FrameStep::PlatformEvents of
  // the next frame. Work that touches a component is wrapped with its guard()
  // (Component.h).
  void post(std::function<void()> work);

  // The loader's, the app's and the engine modules' calls (WorldInternals.h).
  class Internals;

 private:
  struct PendingRemoval {
    Handle target;
    bool isComponent;
    double due;
  };
  using SceneBuilder = std::function<bool(World&, int index)>;
  using ScreenCapture = std::function<bool(const std::string& pngFile)>;

  void addModule(std::unique_ptr<Module> module);
  // module()'s first use, kept out of the callers' every-frame path.
  template <class M>
  [[gnu::noinline]] M& addNewModule() {
    auto owned = std::make_unique<M>();
    M& ref = *owned;
    addModule(std::move(owned));
    return ref;
  }
  // findModule's first question for a slot, out of line: `cast` is the
  // slot's type's dynamic_cast (null when the module is not one).
  void* learnModule(std::size_t slot, void* (*cast)(Module&)) const;
  static inline World* current_ = nullptr;
  template <class F>
  static bool visitActiveTree(GameObject& o, F& visit) {
    if (!o.activeInHierarchy_ || o.removed_) return true;
    if (!visit(o)) return false;
    for (GameObject* c : o.transform_.children_)
      if (!visitActiveTree(*c, visit)) return false;
    return true;
  }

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

  std::uint32_t firstGeneration_;
  SlotTable<std::unique_ptr<GameObject>> objects_;
  SlotTable<Component*> components_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> templates_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Handle> sweep_;  // objects with removed components still in their list

  UpdateList updates_;
  std::vector<Handle> pendingStart_;
  std::vector<Handle> focusList_;
  std::vector<Handle> guiList_;
  // guiList_'s components as found at resolve epoch guiSeenAt_ (null: gone),
  // so that a frame that changed no handle does not look them up again.
  std::vector<Component*> guiSeen_;
  std::uint64_t guiSeenAt_ = 0;
  std::vector<PendingRemoval> removals_;
  std::vector<PendingRemoval> dueRemovals_;  // a removal pass's due entries, kept for its capacity
  std::vector<GameObject*> teardownTree_;    // a teardown's objects, the same
  // No entry of removals_ is due before this: most frames only wait.
  double nextRemovalDue_ = std::numeric_limits<double>::infinity();
  // Counts released slots: the lists above that keep handles drop the dead
  // ones only in a frame after something was released, not in every frame.
  std::uint64_t releases_ = 0;
  std::uint64_t removalsSweptAt_ = 0;
  std::uint64_t hookListsSweptAt_ = 0;

  std::vector<std::string> buildList_;
  SceneBuilder sceneBuilder_;
  int sceneIndex_ = -1;
  int pendingScene_ = -1;
  float physicsAccumulator_ = 0;

  std::vector<std::unique_ptr<Module>> modules_;
  struct ModuleSlot {
    void* module = nullptr;  // findModule's answer for the slot's type, when known
    bool known = false;
  };
  mutable std::vector<ModuleSlot> moduleSlots_;  // by detail::moduleSlot
  // The modules still called in one step, in module order. The first
  // `settled` have been called in it and stayed: they override the step, and
  // are called without the test whether they leave it.
  struct StepList {
    std::vector<Module*> modules;
    std::size_t settled = 0;
  };
  // By FrameStep.
  using StepModules = std::array<StepList, static_cast<std::size_t>(FrameStep::EndFrame) + 1>;
  StepModules stepModules_;
  ScreenCapture capture_;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  std::atomic<bool> anyPosted_ = false;  // lets a frame with nothing posted skip the lock
};

}  // namespace tb
