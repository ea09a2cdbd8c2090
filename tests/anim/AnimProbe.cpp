/*
 * Sets up a temporary data root for animator tests and registers the probe's fields and operations
 * under the names that controller JSON uses. animated() writes the controller before it builds the
 * object, since the Animator refers to that file.
 */
#include "tests/anim/AnimProbe.h"

#include <filesystem>

#include "engine/io/Json.h"

namespace tb::test {

// The folders come first: controller() writes into one of them, and the world is opened on this
// root.
AnimFixture::AnimFixture() {
  std::filesystem::create_directories(dir.file("assets/animations"));
  std::filesystem::create_directories(dir.file("scenes"));
  tw = std::make_unique<TestWorld>(dir.path());
}

void AnimFixture::controller(const std::string& name, const std::string& json) {
  writeTextFile(dir.file("assets/animations/" + name + ".json"), json);
}

// Each call overwrites c.json. The comma before `extra` is added here, so pass it without one.
GameObject& AnimFixture::animated(const std::string& json, const std::string& extra) {
  controller("c", json);
  return tw->build(R"({"name": "Obj", "components": [{"type": "AnimProbe"},
      {"type": "Animator", "controller": "animations/c.json"}])" +
                   (extra.empty() ? "" : ", " + extra) + "}");
}

}  // namespace tb::test

using tb::test::AnimProbe;

// coins and added stay unregistered; tests read them straight from the object.
TB_COMPONENT(AnimProbe) {
  r.field("tint", &AnimProbe::tint)
      .field("alpha", &AnimProbe::alpha)
      .field("lit", &AnimProbe::lit)
      .field("weight", &AnimProbe::weight)
      .field("offset", &AnimProbe::offset)
      .field("drift", &AnimProbe::drift)
      .field("level", &AnimProbe::level)
      .field("label", &AnimProbe::label)
      .op("Coins", &AnimProbe::Coins)
      .op("Add", &AnimProbe::Add)
      .op("Deactive", &AnimProbe::Deactive);
}
