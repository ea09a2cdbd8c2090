/*
 * Reads the parts of a controller file that need their own readers: keys, integers and states.
 * ctx.field names the entry being read in messages, so the loops change it per entry and put it
 * back before returning.
 */
#include "engine/anim/ControllerRecords.h"

namespace tb {

bool FieldTraits<KeyRecord>::read(const Value& v, KeyRecord& out, LoadContext& ctx) {
  if (!v.isArray() || v.size() != 2 || !v.asArray()[0].isNumber()) return ctx.fail("expected [time, value]");
  out.time = static_cast<float>(v.asArray()[0].asDouble());
  out.value = v.asArray()[1];
  return true;
}

bool FieldTraits<IntegerRecords>::read(const Value& v, IntegerRecords& out, LoadContext& ctx) {
  if (!v.isObject()) return ctx.fail("expected {\"name\": default value}");
  const std::string base = ctx.field;
  bool ok = true;
  for (const auto& [name, start] : v.asObject()) {
    ctx.field = base + "." + name;
    auto& entry = out.entries.emplace_back(name, 0);
    // The read stands before "&& ok" so that it still runs after an earlier entry failed, and its
    // errors are reported too.
    ok = FieldTraits<int>::read(start, entry.second, ctx) && ok;
  }
  ctx.field = base;
  return ok;
}

bool FieldTraits<StateRecords>::read(const Value& v, StateRecords& out, LoadContext& ctx) {
  if (!v.isArray()) return ctx.fail("expected a non-empty array of states");
  const std::string base = ctx.field;
  bool ok = true;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Value& state = v.asArray()[i];
    const Value* name = state.find("name");
    if (!state.isObject() || !name || !name->isString() || name->asString().empty()) {
      // Without a usable name, the message can only point to the entry by its index.
      ctx.field = base + "[" + std::to_string(i) + "]";
      ok = ctx.fail("expected a state object with a \"name\"");
      continue;
    }
    ctx.field = name->asString();
    ok = FieldTraits<StateRecord>::read(state, out.list.emplace_back(), ctx) && ok;
  }
  ctx.field = base;
  return ok;
}

}  // namespace tb
