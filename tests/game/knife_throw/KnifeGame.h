#pragma once
// The knife-throw scene run in-process through the app (every module, headless),
// with the game's class-wide state back at its start-up values, and helpers that
// press what a player presses.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/core/World.h"
#include "game/knife_throw/GameState.h"
#include "tests/support/TestWorld.h"

namespace tb {
inline void PrintTo(GameState s, std::ostream* os) { *os << enumNames(static_cast<GameState*>(nullptr))[int(s)]; }
}  // namespace tb

namespace tb::test {

class KnifeGame : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the app on the knife-throw scene with extra command-line arguments.
  void start(const std::vector<std::string>& args = {});
  World& world() { return app_->world(); }

  void frames(int n);
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // A click on a button by path (as a script does), and the frame it lands in.
  void click(const std::string& path);
  // A tap on empty space (the pointer goes down in one frame, up in the next).
  void tap();
  // Plays from the menu into a run, until the first knife waits.
  void play();
  // Taps and waits until the thrown knife has decided (stuck or fatal).
  void throwKnife();

  GameObject* log() { return world().findWithTag("Trunk"); }
  // The knife waiting at the marker (or flying): a child of the supply with its controller.
  GameObject* waitingKnife();
  float alpha(const std::string& panel);
  std::string text(const std::string& path);
  // The ads service's records of this ad unit and op ("request", "show", "hide", ...).
  int adsRecords(const std::string& unit, const std::string& op);

  TempDir dir_;
  std::unique_ptr<App> app_;
};

// Overrides that make the first log stand still (every knife lands at the
// same spot) or turn fast and evenly, and give each level `knives` knives.
std::vector<std::string> logTurning(float degreesPerFrame, int knives);

}  // namespace tb::test
