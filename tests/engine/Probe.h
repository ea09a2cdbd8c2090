#pragma once
// A test component that records every hook it receives.

#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Refs.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace tb::test {

class Probe : public Component {
 public:
  static std::vector<std::string> events;  // "label:hook"

  std::string label;
  int count = 0;
  ObjectRef target;
  Ref<Probe> peer;
  std::vector<ObjectRef> list;
  AssetPath picture;
  static int pings;

  int working = 0;  // not reflected: starts fresh in a copy

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    note("update");
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onFocus(bool gained) override { note(gained ? "focus+" : "focus-"); }

  void Ping() {
    ++pings;
    note("ping");
  }
  void Add(int n) { count += n; }

  int updates = 0;

 private:
  void note(const char* hook) { events.push_back(label + ":" + hook); }
};

// Counts per-frame steps only (no event text), for the hot-path tests.
class Ticker : public Component {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
};

std::vector<std::string> eventsOf(const std::string& label);

}  // namespace tb::test
