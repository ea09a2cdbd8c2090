/*
 * Assembles a tree of Value nodes from a world: run-wide facts first, then class-wide fields,
 * objects and the log. Each object passes through describeObject, which reads its transform and,
 * through their reflected types, its components. Several sections are laid down empty as
 * placeholders. The modules write into the root last, so that step has to stay after the others.
 */
#include "engine/io/StateDump.h"

#include "engine/base/Log.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/WorldInternals.h"

namespace tb {

namespace {

Value vec3(Vec3 v) {
  Value a = Value::array();
  a.push(v.x);
  a.push(v.y);
  a.push(v.z);
  return a;
}

// Keeps -0 and float noise around whole degrees out of the dump.
float tidyAngle(float a) {
  float r = std::round(a * 1000.0f) / 1000.0f;
  // Rounding can reach a full turn: 359.9997 becomes 360 and is then written as 0, like an
  // unturned object.
  if (r >= 360.0f) r -= 360.0f;
  // -0.0002 rounds to -0, which compares equal to 0 and is replaced by a plain 0.
  return r == 0.0f ? 0.0f : r;
}

Value describeObject(const GameObject& o) {
  Value e = Value::object();
  e.set("path", o.path());
  e.set("active", o.activeSelf());
  e.set("activeInHierarchy", o.activeInHierarchy());
  e.set("tag", o.tag());
  e.set("layer", o.layer());
  e.set("position", vec3(o.transform().position()));
  Vec3 r = o.transform().eulerAngles();
  e.set("rotation", vec3({tidyAngle(r.x), tidyAngle(r.y), tidyAngle(r.z)}));
  e.set("scale", vec3(o.transform().lossyScale()));
  Value comps = Value::array();
  for (const auto& c : o.components()) {
    Value ce = Value::object();
    ce.set("type", c->type().name);
    ce.set("enabled", c->enabled());
    ce.set("fields", c->type().dumpFields(*c));
    comps.push(std::move(ce));
  }
  e.set("components", std::move(comps));
  // A second pass, so that each component's describe gets an entry whose common keys and
  // components list are already in place.
  for (const auto& c : o.components()) c->describe(e);
  return e;
}

}  // namespace

Value dumpState(const World& world) {
  Value root = Value::object();
  root.set("frame", static_cast<std::int64_t>(world.time().frameCount));
  root.set("time", world.time().unscaledTime);
  root.set("scene", world.sceneIndex());
  const Screen& screen = world.screen();
  root.set("orientation", FieldTraits<Orientation>::write(screen.orientation));
  Value window = Value::array();
  window.push(screen.width);
  window.push(screen.height);
  root.set("window", std::move(window));
  // Both maps exist even when no module fills them, as do the empty lists and the zero set after
  // the log.
  Value store = Value::object();
  store.set("ints", Value::object());
  store.set("texts", Value::object());
  root.set("store", std::move(store));

  Value classWide = Value::object();
  for (const auto& f : TypeRegistry::instance().classWide()) classWide.set(f.name, f.write());
  root.set("classWide", std::move(classWide));

  Value objects = Value::array();
  world.forEachObject([&](GameObject& o) { objects.push(describeObject(o)); });
  root.set("objects", std::move(objects));

  Value log = Value::array();
  for (const auto& entry : Log::entries()) {
    Value e = Value::object();
    // Any level other than Info is written as error.
    e.set("level", entry.level == LogLevel::Info ? "info" : "error");
    e.set("message", entry.message);
    log.push(std::move(e));
  }
  root.set("log", std::move(log));
  root.set("toasts", Value::array());
  root.set("sounds", Value::array());
  root.set("ads", Value::array());
  root.set("urls", Value::array());
  root.set("vibrations", 0);

  for (const auto& m : internals(world).modules()) m->dump(world, root);
  return root;
}

}  // namespace tb
