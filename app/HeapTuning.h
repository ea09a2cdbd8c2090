#pragma once
// The allocator's settings for a long-running game process.

namespace tb {

// Pins glibc malloc's thresholds (see HeapTuning.cpp for why). Called once,
// before the first scene loads; does nothing where the C library is not glibc.
void tuneHeap();

}  // namespace tb
