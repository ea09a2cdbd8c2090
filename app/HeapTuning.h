#pragma once
// The allocator's settings for a long-running game process.

#include "engine/core/Module.h"

namespace tb {

// Pins glibc malloc's thresholds and keeps every thread in one arena (see
// HeapTuning.cpp for why). Called once, before the first scene loads and
// before any other thread starts; does nothing where the C library is not
// glibc.
void tuneHeap();

// Gives the whole pages of the heap's free memory back to the system: they
// stay the heap's, and are faulted in again only as they are used. Does
// nothing where the C library is not glibc.
void giveBackFreeHeap();

// Calls giveBackFreeHeap() once a scene has loaded: the old scene's objects,
// the new scene's parsed files and the work of building it have just been
// freed (see HeapTuning.cpp).
class HeapReturn : public Module {
 public:
  void sceneLoaded(World&) override { giveBackFreeHeap(); }
};

}  // namespace tb
