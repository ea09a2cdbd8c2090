#pragma once
// Shared bits of the benchmark programs: --quick, timing by repeated trials
// (the median of per-trial minima), and the RESULT line.

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tb::bench {

bool quickMode(int argc, char** argv);

// Nanoseconds per call of `body`, the median over `trials` trials of
// `iterations` calls each.
double nsPerCall(const std::function<void()>& body, int iterations, int trials);

// Prints "RESULT name=value ..." as the last line.
void printResult(const std::vector<std::pair<std::string, double>>& values);

}  // namespace tb::bench
