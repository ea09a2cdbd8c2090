// The memory log's schedule: one line at the first frame at or past each
// multiple of its period of play, one for several multiples a long frame
// passes, none when it is off; and the figure it logs is the process's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MemoryLog.h"
#include "engine/base/Log.h"

namespace tb {
namespace {

struct ScheduleCase {
  const char* name;
  double every;
  std::vector<double> frames;  // seconds of play after each frame
  std::vector<std::string> played;
};

TEST(MemoryLog, LogsAtTheFirstFramePastEachPeriodOfPlay) {
  const ScheduleCase cases[] = {
      {"off", 0, {0.5, 10, 20}, {}},
      {"steady frames", 2, {0.5, 1.9, 2.0, 2.1, 3.9, 4.05}, {"2.00", "4.05"}},
      {"a long frame passes two periods", 2, {1.0, 6.5, 7.9, 8.0}, {"6.50", "8.00"}},
  };
  for (const auto& c : cases) {
    Log::clear();
    MemoryLog log(c.every);
    for (double t : c.frames) log.afterFrame(t);
    std::vector<std::string> played;
    for (const auto& e : Log::entries()) {
      const auto at = e.message.find("memory: played ");
      if (at == std::string::npos) continue;
      const auto from = at + std::string("memory: played ").size();
      played.push_back(e.message.substr(from, e.message.find(' ', from) - from));
      EXPECT_NE(e.message.find(" kB"), std::string::npos) << c.name;
    }
    EXPECT_EQ(played, c.played) << c.name;
    EXPECT_EQ(log.lines() > 0, !c.played.empty()) << c.name;
  }
}

#if defined(__linux__)
TEST(MemoryLog, ResidentMemoryGrowsWithTouchedPages) {
  const auto before = residentKb();
  ASSERT_GT(before, 0);
  std::vector<char> block(16 << 20, 1);  // 16 MB, every page touched
  EXPECT_GE(residentKb(), before + 8 * 1024);
  EXPECT_EQ(block[block.size() - 1], 1);
}
#endif

}  // namespace
}  // namespace tb
