/*
 * Reports scene data errors through failAt, which the other two checks share.
 */
#include "game/ads/PanelChecks.h"

#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"

namespace tb {

bool failAt(LoadContext& ctx, const char* field, const std::string& what) {
  const std::string base = ctx.field;
  // The field path is extended only for this one message and then put back, so later checks start
  // from the same base.
  ctx.field = base + "." + field;
  ctx.fail(what);
  ctx.field = base;
  return false;
}

bool checkRequired(LoadContext& ctx, std::initializer_list<RequiredField> fields) {
  bool ok = true;
  // Goes on after a failure so that each missing field is reported.
  for (const RequiredField& f : fields)
    if (!f.set) ok = failAt(ctx, f.name, "required");
  return ok;
}

bool checkCanvasApart(LoadContext& ctx, const char* field, const GameObject* canvas, const GameObject& panel) {
  if (!canvas) return true;
  for (const GameObject* o = &panel; o; o = o->parent())
    if (o == canvas) return failAt(ctx, field, "must not hold the panel (hiding it would switch the panel off)");
  return true;
}

}  // namespace tb
