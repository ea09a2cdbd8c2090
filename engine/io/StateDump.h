#pragma once
// The state dump: one JSON object describing the world at a moment (frame,
// time, scene, the screen's orientation and window size, store, class-wide
// fields, every object, the log, and what the modules add: toasts, sounds,
// ads, urls, vibrations, the UI elements' screen rectangles, ...).

#include "engine/base/Value.h"

namespace tb {

class World;

Value dumpState(const World& world);

}  // namespace tb
