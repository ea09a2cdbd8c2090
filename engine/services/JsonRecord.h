#pragma once
// Reads JSON text (a web answer) into a record by field name. Every field the
// record lists must be present with its type; extra keys are ignored. A
// failure is an error text, never an exception or a crash.
//
//   struct WorldClock { std::string currentDateTime; ...
//     template <class R> static void fields(R& r) { r("currentDateTime", &WorldClock::currentDateTime); } };
//   WorldClock clock; std::string error;
//   if (!readJsonRecord(request.text(), clock, error)) Log::error(error);

#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/io/Json.h"

namespace tb {

template <class R>
bool readJsonRecord(const std::string& text, R& out, std::string& error) {
  Value doc;
  std::string parseError;
  if (!parseJson(text, doc, parseError)) {
    error = "the answer is not JSON: " + parseError;
    return false;
  }
  LoadContext ctx;
  ctx.file = "the answer";
  ctx.requireAllFields = true;
  R read;
  if (!readRecord(doc, read, ctx)) {
    error = ctx.joinedErrors();
    if (error.empty()) error = "the answer is not a JSON object";
    return false;
  }
  out = std::move(read);
  return true;
}

}  // namespace tb
