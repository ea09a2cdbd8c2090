/*
 * Turns handles into objects and paths, and reads the fields that need more than a type check:
 * colours, asset paths and references. A reference written as an object path is resolved in a
 * deferred step, because the object it names may not exist yet when the field is read. A template
 * reference is resolved at once. Bad data is reported through ctx.fail, whose result the readers
 * return.
 */
#include "engine/core/FieldTraits.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/World.h"

namespace tb {

GameObject* resolveObject(Handle h) {
  World* w = World::current();
  return w && h.isSet() ? w->object(h) : nullptr;
}

Component* resolveComponent(Handle h) {
  World* w = World::current();
  return w && h.isSet() ? w->component(h) : nullptr;
}

ObjectRef::ObjectRef(const GameObject* object) : HandleRef(object ? object->handle() : Handle{}) {}

std::string objectPathOf(Handle object) {
  GameObject* o = resolveObject(object);
  if (!o) return {};
  std::string path = o->path();
  // The '@' tells a template's path from that of an object in the scene.
  if (o->isTemplate()) path.insert(path.begin(), '@');
  return path;
}

std::string componentPathOf(Handle component) {
  Component* c = resolveComponent(component);
  if (!c) return {};
  return objectPathOf(c->gameObject().handle()) + ":" + c->type().name;
}

template <>
bool VecTraits<4>::readHex(const std::string& s, Vec4& out, LoadContext& ctx) {
  auto bad = [&] { return ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\""); };
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return bad();
  unsigned vals[4] = {0, 0, 0, 255};
  // Each pass reads one pair of digits after the '#'. "#ff8000" gives 255, 128 and 0 at i = 0, 2
  // and 4, and alpha keeps its preset 255.
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    char buf[3] = {s[i + 1], s[i + 2], 0};
    char* end = nullptr;
    unsigned long n = std::strtoul(buf, &end, 16);
    // Parsing that stops early, as at the g of "1g", rejects the text; out is written only after
    // all pairs have passed.
    if (end != buf + 2) return bad();
    vals[i / 2] = static_cast<unsigned>(n);
  }
  out = Vec4(float(vals[0]), float(vals[1]), float(vals[2]), float(vals[3])) / 255.0f;
  return true;
}

bool FieldTraits<AssetPath>::read(const Value& v, AssetPath& out, LoadContext& ctx) {
  if (v.isNull()) {
    out.path.clear();
    return true;
  }
  if (!v.isString()) return ctx.fail(std::string("expected an asset path, got ") + v.kindName());
  const std::string& p = v.asString();
  // Two dots are refused anywhere in the path, even inside a file name.
  if (p.find("..") != std::string::npos || (!p.empty() && p[0] == '/'))
    return ctx.fail("asset path '" + p + "' must stay under assets/");
  std::string error;
  // A context without checkAsset accepts the path unchecked.
  if (ctx.checkAsset && !ctx.checkAsset(p, error)) return ctx.fail(error);
  out.path = p;
  return true;
}

bool FieldTraits<ObjectRef>::read(const Value& v, ObjectRef& out, LoadContext& ctx) {
  if (v.isNull()) {
    out.reset();
    return true;
  }
  // Only an object whose single entry is a "template" string counts as a template reference; other
  // objects fall through to the error below.
  if (const Value* t = v.find("template"); t && v.size() == 1 && t->isString()) {
    if (!ctx.resolveTemplate) return ctx.fail("template references are not allowed here");
    Handle h;
    std::string error;
    if (!ctx.resolveTemplate(t->asString(), h, error)) return ctx.fail(error);
    out.setHandle(h);
    return true;
  }
  if (!v.isString()) return ctx.fail("expected an object path, {\"template\": name} or null");
  if (!ctx.resolveObject) return ctx.fail("object references are not allowed here");
  std::string path = v.asString();
  // The path is copied, but out is captured by reference, so the field must stay at the same
  // address until the deferred step has run.
  ctx.defer([&out, path](LoadContext& c) {
    Handle h;
    std::string error;
    if (!c.resolveObject(path, h, error)) return c.fail(error);
    out.setHandle(h);
    return true;
  });
  return true;
}

Value FieldTraits<ObjectRef>::write(const ObjectRef& r) {
  std::string p = objectPathOf(r.handle());
  return p.empty() ? Value() : Value(p);
}

namespace {
std::string readableTypeName(const char* mangled) {
  int status = 0;
  // The demangler returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : mangled;
  if (name.rfind("tb::", 0) == 0) name = name.substr(4);
  return name;
}
}  // namespace

bool readComponentRef(const Value& v, LoadContext& ctx, const char* typeName, bool (*accepts)(const Component&),
                      std::function<void(Handle)> assign) {
  if (v.isNull()) {
    assign({});
    return true;
  }
  if (!v.isString() && !v.find("template"))
    return ctx.fail("expected the path of an object carrying a " + readableTypeName(typeName) + ", or null");
  Value target = v;
  std::string wanted = readableTypeName(typeName);
  // Everything is captured by value because the deferred step runs after this call has returned.
  // The first component that accepts() approves wins, and an object that is gone gives the same
  // error as one without a match.
  auto finish = [accepts, assign, wanted](LoadContext& c, Handle objectHandle, const std::string& shown) {
    GameObject* o = c.world ? c.world->object(objectHandle) : nullptr;
    if (o)
      for (const auto& comp : o->components())
        if (accepts(*comp)) {
          assign(comp->handle());
          return true;
        }
    return c.fail("'" + shown + "' has no " + wanted);
  };
  if (v.isString()) {
    if (!ctx.resolveObject) return ctx.fail("object references are not allowed here");
    std::string path = v.asString();
    ctx.defer([path, finish](LoadContext& c) {
      Handle h;
      std::string error;
      if (!c.resolveObject(path, h, error)) return c.fail(error);
      return finish(c, h, path);
    });
    return true;
  }
  // Not null here: a value that is not a string got past the first check only by having this
  // entry.
  const Value* t = v.find("template");
  if (!t->isString() || !ctx.resolveTemplate) return ctx.fail("expected {\"template\": name}");
  Handle h;
  std::string error;
  if (!ctx.resolveTemplate(t->asString(), h, error)) return ctx.fail(error);
  return finish(ctx, h, "@" + t->asString());
}

}  // namespace tb
