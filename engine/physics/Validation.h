#pragma once
// Reporting bad component data as "file: object: Type.field: what".

#include <string>

#include "engine/core/LoadContext.h"

namespace tb {

inline bool failField(LoadContext& ctx, const std::string& type, const char* field, const std::string& what) {
  std::string saved = ctx.field;
  ctx.field = type + "." + field;
  ctx.fail(what);
  ctx.field = saved;
  return false;
}

}  // namespace tb
