/*
 * Finds component types, fields and operations by name with linear scans that return null for an
 * unknown one, and runs the per-field functions that copy, dump, capture and reset values.
 */
#include "engine/core/TypeInfo.h"

#include "engine/base/Log.h"
#include "engine/base/ProgrammerError.h"

namespace tb {

const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::findOp(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

void TypeInfo::copyFields(const Component& from, Component& to) const {
  for (const auto& f : fields) f.copy(from, to);
}

Value TypeInfo::dumpFields(const Component& c) const {
  Value out = Value::object();
  for (const auto& f : fields) out.set(f.name, f.write(c));
  return out;
}

// Created on first use, so registrations run by static initialisers in other files find it
// whatever their order.
TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::add(std::unique_ptr<TypeInfo> type) {
  for (const auto& t : types_)
    if (t->name == type->name) {
      Log::error("component type registered twice: " + type->name);
      return;
    }
  // The registry holds pointers, so a registered TypeInfo keeps its address as the vector grows
  // and references from typeOf stay good.
  types_.push_back(std::move(type));
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

void detail::unregisteredType(const char* typeidName) {
  const std::string name = readableTypeName(typeidName);
  // Cuts after the last "::", so "tb::Rotate" gives "Rotate" and a name without one stays whole.
  const std::string shortName = name.substr(name.rfind("::") == std::string::npos ? 0 : name.rfind("::") + 2);
  programmerError("typeOf<" + name + ">(): the type has no reflection list; add TB_COMPONENT(" + shortName +
                  ") { ... } to its .cpp");
}

void detail::unlistedOperation(const TypeInfo& type, const char* memberTypeidName) {
  programmerError(type.name + ": invoke, cancelInvoke or isInvoking by member pointer (" +
                  readableTypeName(memberTypeidName) + ") names a member function that is not an operation of " +
                  type.name + "; list it with r.op(\"Name\", &" + type.name + "::Name) in TB_COMPONENT(" + type.name +
                  ")");
}

// A field keeps its first captured value, so calling this again only picks up fields added since.
void TypeRegistry::captureClassWide() const {
  for (const auto& f : classWide_) f.capture();
}

void TypeRegistry::resetClassWide() const {
  captureClassWide();  // a reset before any world leaves every value as it is
  for (const auto& f : classWide_) f.reset();
}

}  // namespace tb
