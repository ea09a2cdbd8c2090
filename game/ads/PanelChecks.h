#pragma once
// Load-time checks of the reward panels' scene data, reported at the field:
// "file: object: Type.field: what".

#include <initializer_list>
#include <string>

namespace tb {

class GameObject;
class LoadContext;

struct RequiredField {
  const char* name;
  bool set;
};

// Fails at `field` of the component being checked.
bool failAt(LoadContext& ctx, const char* field, const std::string& what);
// Fails "required" for each field that is not set; true when all are.
bool checkRequired(LoadContext& ctx, std::initializer_list<RequiredField> fields);
// Fails when `canvas` is the panel's object or one of its ancestors: hiding
// the canvas would switch the panel off with it.
bool checkCanvasApart(LoadContext& ctx, const char* field, const GameObject* canvas, const GameObject& panel);

}  // namespace tb
