/*
 * Times a callable over several trials, keeps the middle of the per-trial averages, and prints
 * named figures on one RESULT line.
 */
#include "bench/BenchUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tb::bench {

bool quickMode(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--quick") == 0) return true;
  return false;
}

double nsPerCall(const std::function<void()>& body, int iterations, int trials) {
  std::vector<double> samples;
  for (int t = 0; t < trials; ++t) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) body();
    auto end = std::chrono::steady_clock::now();
    // A sample is the trial's mean, with the loop and std::function call included.
    samples.push_back(std::chrono::duration<double, std::nano>(end - start).count() / iterations);
  }
  return median(std::move(samples));
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // Four values give index 4 / 2 = 2, the third smallest.
  return v.empty() ? 0 : v[v.size() / 2];
}

void printResult(const std::vector<std::pair<std::string, double>>& values) {
  std::printf("RESULT");
  for (const auto& [name, v] : values) std::printf(" %s=%.4g", name.c_str(), v);
  std::printf("\n");
}

}  // namespace tb::bench
