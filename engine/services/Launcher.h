#pragma once
// Starts a desktop helper (xdg-open) with an argument vector: no shell, so
// nothing in an argument is ever interpreted. Children are reaped without
// waiting; the app never blocks on them.

#include <string>
#include <vector>

namespace tb {

class Launcher {
 public:
  ~Launcher();
  // Returns false (having logged why) when the program cannot be started.
  bool start(const std::vector<std::string>& argv);
  // Collects children that have ended.
  void reap();

 private:
  std::vector<int> children_;
};

}  // namespace tb
