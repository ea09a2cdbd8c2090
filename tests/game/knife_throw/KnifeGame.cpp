/*
 * Runs the whole app from a made-up command line and steps it by hand at 60 frames a second. SetUp
 * clears the log and the class-wide state, start creates the app, and the helpers after it work on
 * that app's world, so start has to come first. The input helpers write to the world's input and
 * then run the frames that take it up. The others read the result from objects found by path or
 * type, or from the state dump.
 */
#include "tests/game/knife_throw/KnifeGame.h"

#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"
#include "engine/io/StateDump.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "game/knife_throw/Knife_Controller.h"
#include "game/knife_throw/Knife_Manager.h"

namespace tb::test {

void KnifeGame::SetUp() {
  Log::setEcho(false);
  Log::clear();
  TypeRegistry::instance().resetClassWide();
}

void KnifeGame::TearDown() {
  // The app goes first, so its objects are gone before the class-wide state is put back. A test
  // may call TearDown and SetUp itself to start afresh.
  app_.reset();
  TypeRegistry::instance().resetClassWide();
}

void KnifeGame::start(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"twinblade",  "--headless", "--scene", "knife",
                                   "--data-dir", dir_.path(),  "--root",  TB_SOURCE_ROOT};
  argv.insert(argv.end(), args.begin(), args.end());
  // These pointers lead into the strings of argv, which must not change until the options are
  // parsed.
  std::vector<const char*> raw;
  for (const auto& a : argv) raw.push_back(a.c_str());
  Options options;
  std::string error;
  ASSERT_TRUE(parseOptions(static_cast<int>(raw.size()), raw.data(), options, error)) << error;
  app_ = std::make_unique<App>(options);
  ASSERT_EQ(app_->init(), App::exitOk);
}

void KnifeGame::frames(int n) {
  for (int i = 0; i < n; ++i) internals(world()).frame(1.0f / 60.0f);
}

void KnifeGame::click(const std::string& path) {
  world().input().scriptClicks.push_back(path);
  frames(1);
}

void KnifeGame::tap() {
  Input& in = world().input();
  in.pointerDown = in.pointerHeld = true;
  in.pointerPosition = Vec2(world().screen().width * 0.5f, world().screen().height * 0.62f);
  frames(1);
  in.pointerUp = true;
  in.pointerHeld = false;
  frames(1);
}

void KnifeGame::play() {
  frames(2);
  click("Canvas/Menu/Play");
  frames(2);
  ASSERT_NE(waitingKnife(), nullptr);
}

void KnifeGame::throwKnife() {
  tap();
  // A throw takes a fraction of a second.
  frames(20);
}

GameObject* KnifeGame::waitingKnife() {
  auto* supply = world().findObjectOfType<Knife_Manager>();
  if (!supply) return nullptr;
  for (std::size_t i = 0; i < supply->gameObject().childCount(); ++i)
    if (supply->gameObject().child(i)->getComponent<Knife_Controller>()) return supply->gameObject().child(i);
  return nullptr;
}

float KnifeGame::alpha(const std::string& panel) {
  GameObject* o = world().findByPath("Canvas/" + panel);
  // A missing panel gives -1, which no real alpha has, so it cannot pass for a hidden one.
  return o && o->getComponent<PanelGroup>() ? o->getComponent<PanelGroup>()->alpha : -1;
}

std::string KnifeGame::text(const std::string& path) {
  GameObject* o = world().findByPath(path);
  return o && o->getComponent<Text>() ? o->getComponent<Text>()->text : "<no text at " + path + ">";
}

int KnifeGame::adsRecords(const std::string& unit, const std::string& op) {
  Value dump = dumpState(world());
  int n = 0;
  for (const Value& r : dump.find("ads")->asArray())
    if (r.find("unit")->asString() == unit && r.find("op")->asString() == op) ++n;
  return n;
}

std::vector<std::string> logTurning(float degreesPerFrame, int knives) {
  // Equal lowest and highest speeds leave the log a single speed to turn at; 0 makes it stand
  // still.
  const std::string s = std::to_string(degreesPerFrame);
  return {"--set", "@KT_Log0:Trunk_Behavior.minRotationSpeed=" + s,
          "--set", "@KT_Log0:Trunk_Behavior.maxRotationSpeed=" + s,
          "--set", "@KT_Log0:Trunk_Behavior.maxAcceleration=1",
          "--set", "Knife Manager:Knife_Manager.knivesPerLevel=" + std::to_string(knives)};
}

}  // namespace tb::test
