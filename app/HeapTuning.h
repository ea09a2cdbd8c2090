#pragma once
// The allocator's settings for a long-running game process.

namespace tb {

// Pins glibc malloc's thresholds and keeps every thread in one arena (see
// HeapTuning.cpp for why). Called once, before the first scene loads and
// before any other thread starts; does nothing where the C library is not
// glibc.
void tuneHeap();

}  // namespace tb
