// When the heap trim runs: once a shown scene has settled, and not again for it.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/HeapTuning.h"

namespace tb {
namespace {

// Frames as (scene shown, seconds of play) and the trims expected after them:
// one per scene shown, once it has been shown for the settle time.
struct TrimCase {
  const char* name;
  std::vector<std::pair<int, double>> frames;
  int trims;
};

TEST(HeapTrim, TrimsOnceASceneHasSettled) {
  constexpr double s = HeapTrim::settleSeconds;
  const TrimCase cases[] = {
      {"not yet settled", {{0, 0.0}, {0, s - 0.1}}, 0},
      {"settled", {{0, 0.0}, {0, s}}, 1},
      {"only once a scene", {{0, 0.0}, {0, s}, {0, 2 * s}, {0, 10 * s}}, 1},
      {"a switch before settling starts again", {{0, 0.0}, {1, s - 1}, {1, s}, {1, 2 * s - 1.1}}, 0},
      {"every scene shown", {{0, 0.0}, {0, s}, {1, 2 * s}, {1, 3 * s}, {0, 4 * s}, {0, 5 * s}}, 3},
  };
  for (const TrimCase& c : cases) {
    HeapTrim trim;
    for (auto [scene, seconds] : c.frames) trim.afterFrame(scene, seconds);
    EXPECT_EQ(trim.trims(), c.trims) << c.name;
  }
}

}  // namespace
}  // namespace tb
