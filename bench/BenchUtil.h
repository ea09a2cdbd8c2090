#pragma once
// Shared bits of the benchmark programs: --quick, timing by repeated trials
// (the median of per-trial minima), medians, and the RESULT line.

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

// The middle value of `v` (the upper one of an even count); 0 when empty.
double median(std::vector<double> v);

// Prints "RESULT name=value ..." as the last line.
void printResult(const std::vector<std::pair<std::string, double>>& values);

}  // namespace tb::bench
