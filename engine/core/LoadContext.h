#pragma once
// The state of reading reflected fields from data: where we are (for error
// messages of the form "file: object/path: Component.field: what"), how
// references resolve, and the errors found so far.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace tb {

class GameObject;
class World;

class LoadContext {
 public:
  std::string file;
  std::string objectPath;
  std::string field;  // "Component.field" or a record's field name
  World* world = nullptr;
  // Records read from outside (web answers): a field absent from the data is an error.
  bool requireAllFields = false;
  // The file's root objects while validate() hooks run, for checks that span
  // the file (an entry's name against a list on another object).
  std::vector<GameObject*> roots;

  // Set by the scene loader. Without them, references in the data are errors.
  std::function<bool(const std::string& path, Handle& out, std::string& error)> resolveObject;
  std::function<bool(const std::string& name, Handle& out, std::string& error)> resolveTemplate;
  std::function<bool(const std::string& assetPath, std::string& error)> checkAsset;

  // Records an error at the current place; always returns false.
  bool fail(const std::string& what);
  std::string where() const;
  // Every error so far in one text, "; " between them.
  std::string joinedErrors() const;

  // Work that must wait until every object of the file exists (object paths).
  void defer(std::function<bool(LoadContext&)> step);
  bool runDeferred();

  std::vector<std::string> errors;

 private:
  struct Deferred {
    std::string objectPath;
    std::string field;
    std::function<bool(LoadContext&)> step;
  };
  std::vector<Deferred> deferred_;
};

}  // namespace tb
