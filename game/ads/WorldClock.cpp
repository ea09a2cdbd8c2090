/*
 * Reads the clock's answer in stages: JSON syntax, object, currentDateTime, then the whole record.
 * out is assigned only after the last stage, so a failed read leaves the caller's record as it
 * was.
 */
#include "game/ads/WorldClock.h"

#include "engine/core/FieldTraits.h"
#include "engine/io/Json.h"

namespace tb {

namespace {
// Plays the reader's part in WorldClock::fields, which calls it once per key; returning itself
// keeps that chain going.
struct KnownKeys {
  const Value& doc;
  Value out = Value::object();
  template <class M>
  KnownKeys& operator()(const char* name, M) {
    if (const Value* v = doc.find(name); v && !v->isNull()) out.set(name, *v);
    return *this;
  }
};
}  // namespace

bool readWorldClock(const std::string& text, WorldClock& out, std::string& error) {
  Value doc;
  std::string parseError;
  if (!parseJson(text, doc, parseError)) {
    error = "the answer is not JSON: " + parseError;
    return false;
  }
  if (!doc.isObject()) {
    error = "the answer is not a JSON object";
    return false;
  }
  const Value* dateTime = doc.find("currentDateTime");
  if (!dateTime || !dateTime->isString()) {
    error = "the answer has no currentDateTime text";
    return false;
  }
  // Only the record's own keys, and none that are null, go to the reader.
  KnownKeys known{doc};
  // From {"currentDateTime": "x", "utcOffset": null, "extra": 1} only currentDateTime reaches
  // known.out.
  WorldClock::fields(known);
  LoadContext ctx;
  ctx.file = "the answer";
  WorldClock read;
  if (!readRecord(known.out, read, ctx)) {
    error.clear();
    for (const auto& e : ctx.errors) error += (error.empty() ? "" : "; ") + e;
    return false;
  }
  out = std::move(read);
  return true;
}

}  // namespace tb
