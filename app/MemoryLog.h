#pragma once
// Resident memory logged at fixed points of play, for long-play checks.
//
// A probe from outside the process samples it at moments of the wall clock,
// which fall at a different point of play in every run (headless, a faster
// build plays more per second), and the process's memory moves within a
// scene as its pictures come and go. Logged by the game after a frame, every
// sample of a run falls at the same point of play, and after the frame's
// scratch surfaces are freed.

#include <cstdint>

namespace tb {

// The process's resident set, in kB; -1 where it cannot be read.
std::int64_t residentKb();

class MemoryLog {
 public:
  // Every `every` seconds of play (<= 0: never), the first frame at or past
  // each multiple logs "memory: played T s, resident N kB".
  explicit MemoryLog(double every = 0) : every_(every) {}
  void afterFrame(double seconds);
  int lines() const { return lines_; }

 private:
  double every_;
  int lines_ = 0;
};

}  // namespace tb
