/*
 * Opens an SDL window with its render target, then turns queued SDL events into the world's input
 * state. open() comes first; until it has made a window, platformEvents() returns at once. Each
 * later call matches the window to the screen's orientation, refreshes the screen size and then
 * drains the queue, in that order because touch positions are scaled by that size. Mouse and touch
 * share one pointer, and the destructor undoes whatever part of open() succeeded.
 */
#include "engine/gfx/WindowModule.h"

#include <SDL.h>

#include <utility>

#include "engine/core/World.h"
#include "engine/gfx/RenderSettings.h"

namespace tb {

WindowModule::WindowModule() = default;

// The target goes before the window it draws in, and the video subsystem goes last.
WindowModule::~WindowModule() {
  target_.reset();
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowModule::open(World& world, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the display: ") + SDL_GetError();
    return false;
  }
  // Set before a later step can fail, so the destructor balances the init even when open() returns
  // false.
  video_ = true;
  Screen& s = world.screen();
  orientation_ = s.orientation;
  SDL_Window* w = SDL_CreateWindow("Twinblade", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  window_ = w;
  target_ = RenderTarget::forWindow(w, world.dataRoot());
  if (!target_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  renderSettings(world).apply(*target_);
  // The system may grant another size than asked for. This one is in window units, as mouse events
  // are, not the drawable's size on a high-density display.
  SDL_GetWindowSize(w, &s.width, &s.height);
  return true;
}

void WindowModule::platformEvents(World& world) {
  auto* window = static_cast<SDL_Window*>(window_);
  if (!window) return;
  Input& in = world.input();
  Screen& screen = world.screen();
  if (screen.orientation != orientation_) {
    // Keep the window's sides, turned.
    orientation_ = screen.orientation;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    bool landscape = orientation_ == Orientation::LandscapeLeft;
    // The sides are swapped only when they disagree with the orientation: 540 x 960 turned to
    // landscape becomes 960 x 540.
    if (landscape != (w > h)) SDL_SetWindowSize(window, h, w);
  }
  SDL_GetWindowSize(window, &screen.width, &screen.height);

  auto press = [&](Vec2 p) {
    in.pointerDown = in.pointerHeld = true;
    in.pointerPosition = p;
  };
  // Leaves pointerDown as it is, so a tap that begins and ends within one drain shows both
  // pointerDown and pointerUp, with pointerHeld false.
  auto release = [&](Vec2 p) {
    in.pointerUp = true;
    in.pointerHeld = false;
    in.pointerPosition = p;
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        in.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          in.focusChanges.push_back(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          in.focusChanges.push_back(false);
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          SDL_GetWindowSize(window, &screen.width, &screen.height);
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
          in.backDown = true;
        else if (e.key.keysym.sym == SDLK_DELETE)
          in.deleteDown = true;
        break;
      // A touch also arrives as a mouse event marked SDL_TOUCH_MOUSEID: the touch is taken, its echo dropped.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          press({float(e.button.x), float(e.button.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          release({float(e.button.x), float(e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) in.pointerPosition = {float(e.motion.x), float(e.motion.y)};
        break;
      case SDL_FINGERDOWN:
        // One finger drives the pointer; others are ignored until it lifts and finger_ is -1
        // again. Touch positions come as fractions of the window, so 0.5 across a width of 1080 is
        // 540.
        if (finger_ < 0) {
          finger_ = e.tfinger.fingerId;
          press({e.tfinger.x * float(screen.width), e.tfinger.y * float(screen.height)});
        }
        break;
      case SDL_FINGERMOTION:
        if (e.tfinger.fingerId == finger_)
          in.pointerPosition = {e.tfinger.x * float(screen.width), e.tfinger.y * float(screen.height)};
        break;
      case SDL_FINGERUP:
        if (e.tfinger.fingerId == finger_) {
          finger_ = -1;
          release({e.tfinger.x * float(screen.width), e.tfinger.y * float(screen.height)});
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace tb
