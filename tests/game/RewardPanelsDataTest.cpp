// Scene data the reward panels rely on is checked when it loads: a missing
// reference, an entry template without its entry component, or a canvas that
// holds the panel itself (hiding it would switch the panel off).

#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// The name becomes the suffix of the generated test's name, so it has to be unique among the cases
// and limited to letters, digits and underscores. The expected text is only a part of the report,
// found by substring search.
struct BadPanel {
  const char* name;
  const char* json;
  const char* expected;
};

class RewardPanelData : public ::testing::TestWithParam<BadPanel> {};

// The parse is asserted first, so a typing error in a case's JSON stops the test there and can't
// pass for a refusal by the loader. The loader has to do both things: return null for the whole
// object and explain why.
TEST_P(RewardPanelData, IsReportedWithTheObjectAndTheField) {
  TestWorld tw;
  Value def;
  std::string error;
  ASSERT_TRUE(parseJson(GetParam().json, def, error)) << error;
  std::vector<std::string> errors;
  EXPECT_EQ(tw.loader().buildObject(def, nullptr, errors), nullptr);
  // One definition can break several rules: the timedTemplate case, for example, leaves out
  // buttonClaim as well. Searching the joined text finds the expected message wherever it stands
  // in the list.
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
}

// The two canvas cases differ in distance: in timedCanvasHoldsIt the canvas C is the parent of
// panel P, while in dailyCanvasIsItsOwn the canvas is P itself. Both have to be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardPanelData,
    ::testing::Values(BadPanel{"timedMissing", R"({"name": "P", "components": [{"type": "TimedRewardsInterface"}]})",
                               "P: TimedRewardsInterface.buttonClaim: required"},
                      BadPanel{"timedTemplate", R"({"name": "P", "components": [{"type": "TimedRewardsInterface",
                   "rewardPrefab": {"template": "DayEntry"}}]})",
                               "TimedRewardsInterface.rewardPrefab: the entry template needs a TimedRewardUI"},
                      BadPanel{"timedCanvasHoldsIt", R"({"name": "C", "children": [{"name": "P", "components": [
                   {"type": "TimedRewardsInterface", "canvas": "C"}]}]})",
                               "TimedRewardsInterface.canvas: must not hold the panel"},
                      BadPanel{"dailyMissing", R"({"name": "P", "components": [{"type": "DailyRewardsInterface"}]})",
                               "P: DailyRewardsInterface.textTimeDue: required"},
                      BadPanel{"dailyTemplate", R"({"name": "P", "components": [{"type": "DailyRewardsInterface",
                   "dailyRewardPrefab": {"template": "RewardEntry"}}]})",
                               "DailyRewardsInterface.dailyRewardPrefab: the entry template needs a DailyRewardUI"},
                      BadPanel{"dailyCanvasIsItsOwn", R"({"name": "P", "components": [{"type": "Canvas"},
                   {"type": "DailyRewardsInterface", "canvas": "P"}]})",
                               "DailyRewardsInterface.canvas: must not hold the panel"},
                      BadPanel{"entryWithoutButton", R"({"name": "E", "components": [{"type": "TimedRewardUI"}]})",
                               "E: TimedRewardUI.button: a list entry needs its button"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tb::test
