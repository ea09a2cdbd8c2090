// The world's construction, handles, modules, posting and the frame. The
// other parts of the object model live beside it: WorldCreation.cpp,
// WorldActivation.cpp, WorldCopies.cpp, WorldRemoval.cpp, WorldLookups.cpp and
// WorldScenes.cpp.

#include <cassert>

#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"

namespace tb {

namespace {
// Each world's slots start at a generation of their own, so that a handle kept
// from an earlier world (a class-wide field in a test run) never names an
// object of this one.
std::uint32_t nextFirstGeneration() {
  static std::uint32_t worlds = 0;
  return (++worlds << 16) | 1u;
}
}  // namespace

World::World()
    : firstGeneration_(nextFirstGeneration()),
      objects_(firstGeneration_),
      components_(firstGeneration_),
      updates_([](Component& c) -> std::int32_t& { return c.updateIndex_; }) {
  assert(current_ == nullptr && "one World at a time");
  current_ = this;
  detail::handlesChanged();
  TypeRegistry::instance().captureClassWide();
}

World::~World() {
  scheduler_.clear();
  // Tear down without hooks: the app is gone, no game code may run now.
  objects_.forEach([](GameObject& o) { o.removed_ = true; });
  detail::handlesChanged();
  moduleSlots_.clear();
  modules_.clear();
  current_ = nullptr;
  detail::handlesChanged();
}

// ---------------------------------------------------------------- handles

void World::Internals::releaseObjectSlot(GameObject& o) {
  w_.graveyard_.push_back(w_.objects_.release(o.handle_));  // freed from the end of the frame on
  ++w_.releases_;
  detail::handlesChanged();
}

void World::Internals::releaseComponentSlot(Component& c) {
  if (w_.components_.find(c.handle_) != &c) return;  // released already
  w_.components_.release(c.handle_);
  ++w_.releases_;
  detail::handlesChanged();
}

// ---------------------------------------------------------------- modules, posting

void World::addModule(std::unique_ptr<Module> module) {
  moduleSlots_.clear();
  for (auto& list : stepModules_) list.modules.push_back(module.get());
  modules_.push_back(std::move(module));
}

void* World::learnModule(std::size_t slot, void* (*cast)(Module&)) const {
  void* found = nullptr;
  for (const auto& m : modules_)
    if ((found = cast(*m))) break;
  if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1);
  moduleSlots_[slot] = {found, true};
  return found;
}

void World::Internals::forEachModule(const std::function<void(Module&)>& step) {
  // By index: a step may create a module on first use, which grows the list.
  for (std::size_t i = 0; i < w_.modules_.size(); ++i) step(*w_.modules_[i]);
}

bool World::captureScreen(const std::string& pngFile) {
  if (!capture_) {
    Log::error("screenshot: nothing can draw the frame to " + pngFile);
    return false;
  }
  return capture_(pngFile);
}

void World::post(std::function<void()> work) {
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(work));
  anyPosted_.store(true, std::memory_order_release);
}

// ---------------------------------------------------------------- the frame

namespace {
// Calls `call` on every module of `step`'s list, by index: a call may add a
// module, which joins at the end and is called in this step too. A module
// whose call reached the base's empty hook leaves the list; one that stayed
// through a call overrides the step, so its later calls skip that test.
template <class Call>
void runStep(std::vector<Module*>& modules, std::size_t& settled, FrameStep step, Call&& call) {
  std::size_t i = 0;
  for (; i < settled; ++i) call(*modules[i]);
  while (i < modules.size()) {
    Module& m = *modules[i];
    call(m);
    if (m.leaves(step))
      modules.erase(modules.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  settled = modules.size();
}
}  // namespace

void World::Internals::dispatchFocus(bool gained) {
  forEachModule([&](Module& m) { m.focusChanged(w_, gained); });
  // By index over the entries present now: hooks may add to the list.
  for (std::size_t i = 0, n = w_.focusList_.size(); i < n; ++i)
    if (Component* c = w_.component(w_.focusList_[i]); c && c->live_) c->onFocus(gained);
}

void World::Internals::runGuiPass() {
  w_.debugGui_.begin(w_.input_);
  // By index over the entries present now: hooks may add to the list. The
  // list only grows with a new slot and only loses entries after a release,
  // both of which move the resolve epoch, so an answer kept under the current
  // epoch is the lookup's; a hook that moves it sends the rest to the lookup.
  const std::size_t n = w_.guiList_.size();
  if (n == 0) return;
  const std::uint64_t epoch = detail::resolveEpoch;
  if (w_.guiSeenAt_ != epoch || w_.guiSeen_.size() != n) {
    w_.guiSeen_.resize(n);
    for (std::size_t i = 0; i < n; ++i) w_.guiSeen_[i] = w_.component(w_.guiList_[i]);
    w_.guiSeenAt_ = epoch;
  }
  std::size_t i = 0;
  for (; i < n && detail::resolveEpoch == epoch; ++i)
    if (Component* c = w_.guiSeen_[i]; c && c->live_) c->onGui();
  for (; i < n; ++i)
    if (Component* c = w_.component(w_.guiList_[i]); c && c->live_) c->onGui();
}

void World::Internals::frame(float realDelta) {
  auto run = [&](FrameStep step, auto&& call) {
    auto& list = w_.stepModules_[static_cast<std::size_t>(step)];
    runStep(list.modules, list.settled, step, call);
  };
  Time& time = w_.time_;
  time.advance(realDelta);
  w_.clock_.advance(time.unscaledDeltaTime);

  // FrameStep::PlatformEvents
  run(FrameStep::PlatformEvents, [&](Module& m) { m.platformEvents(w_); });
  if (w_.anyPosted_.load(std::memory_order_acquire)) {
    std::vector<std::function<void()>> work;
    {
      std::lock_guard lock(w_.postMutex_);
      work.swap(w_.posted_);
      w_.anyPosted_.store(false, std::memory_order_relaxed);
    }
    for (auto& job : work) job();
  }
  // FrameStep::Focus
  if (!w_.input_.focusChanges.empty()) {
    auto focus = w_.input_.focusChanges;  // a hook may add to the list
    for (bool gained : focus) dispatchFocus(gained);
  }
  // FrameStep::UiEvents
  run(FrameStep::UiEvents, [&](Module& m) { m.uiEvents(w_); });
  runGuiPass();
  // FrameStep::Starts
  // The steps below that usually have nothing to do are tested here: a call
  // costs more than the test (each saves its registers before its own).
  if (!w_.pendingStart_.empty()) runStarts();
  // FrameStep::FixedSteps
  if (time.timeScale > 0) {
    w_.physicsAccumulator_ += time.deltaTime;
    // The tolerance keeps float drift from skipping a step at a whole multiple.
    while (w_.physicsAccumulator_ >= Time::fixedDeltaTime - 1e-6f) {
      w_.physicsAccumulator_ -= Time::fixedDeltaTime;
      run(FrameStep::FixedSteps, [&](Module& m) { m.fixedStep(w_, Time::fixedDeltaTime); });
    }
  }
  // FrameStep::Updates
  w_.updates_.visit();
  // FrameStep::Scheduled
  w_.scheduler_.run(w_);
  // FrameStep::LateUpdate
  run(FrameStep::LateUpdate, [&](Module& m) { m.lateUpdate(w_); });
  // FrameStep::Render
  run(FrameStep::Render, [&](Module& m) { m.render(w_); });
  // FrameStep::EndFrame
  // The removal queue is entered when an entry is due or a release since the
  // last sweep may have made one name nothing (processRemovals' own tests).
  if ((!w_.removals_.empty() && !(w_.nextRemovalDue_ > time.time)) || w_.removalsSweptAt_ != w_.releases_)
    processRemovals();
  if (!w_.sweep_.empty()) sweepComponents();
  if (!w_.graveyard_.empty()) freeRemoved();
  w_.updates_.compact();
  if (w_.hookListsSweptAt_ != w_.releases_) {
    w_.hookListsSweptAt_ = w_.releases_;
    std::erase_if(w_.focusList_, [&](Handle h) { return w_.component(h) == nullptr; });
    std::erase_if(w_.guiList_, [&](Handle h) { return w_.component(h) == nullptr; });
  }
  run(FrameStep::EndFrame, [&](Module& m) { m.endFrame(w_); });
  // The UI and the services take the clicks they know; what is left names nothing.
  for (const auto& path : w_.input_.scriptClicks) Log::error("click: no button at '" + path + "'");
  w_.input_.endFrame();
  if (w_.pendingScene_ >= 0) loadSceneNow(w_.pendingScene_);
}

void World::Internals::shutdown() {
  forEachModule([&](Module& m) { m.shutdown(w_); });
}

}  // namespace tb
