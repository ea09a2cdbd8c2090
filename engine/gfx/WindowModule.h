#pragma once
// The window and its input: a resizable, high-density-aware SDL window
// (portrait 9:16, or 16:9 when the screen orientation asks for landscape),
// whose mouse and touch events feed one primary pointer in window pixels from
// the top-left, Escape and the Android back key the back key, Delete the
// delete key, focus changes the focus hooks, and whose closing asks the app
// to end normally. Only the windowed app creates it: headless runs never
// start SDL's video subsystem.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Module.h"
#include "engine/gfx/RenderTarget.h"

namespace tb {

class WindowModule : public Module {
 public:
  WindowModule();
  ~WindowModule() override;

  // Opens the window at the screen's size; false (with `error`) when SDL cannot.
  bool open(World& world, std::string& error);
  RenderTarget* target() { return target_.get(); }

  void platformEvents(World& world) override;

 private:
  void* window_ = nullptr;  // SDL_Window*
  std::unique_ptr<RenderTarget> target_;
  Orientation orientation_ = Orientation::Portrait;
  std::int64_t finger_ = -1;  // the touch that is the primary pointer
  bool video_ = false;
};

}  // namespace tb
