#pragma once
// Scene and template files: reading, validation and building the objects.
//
// A scene file is {"objects": [...], plus optional blocks such as "physics"}.
// A template file (scenes/templates/NAME.json) is one object. Objects are
// {"name", "tag", "layer", "active", "position", "rotation", "scale",
//  "components": [{"type": T, "enabled": b, FIELD: VALUE...}], "children": [...]}.
// Every error is reported as "file: object/path: Component.field: what"; a
// file with any error builds nothing.

#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/Override.h"

namespace tb {

class SceneLoader {
 public:
  // `root` holds scenes/ and assets/.
  SceneLoader(World& world, std::string root);

  // Reads scenes/build.json into the world's build list and installs this
  // loader as the world's scene builder.
  bool loadBuildList(std::string& error);
  void setOverrides(std::vector<Override> overrides) { overrides_ = std::move(overrides); }
  bool overridesEmpty() const { return overrides_.empty(); }

  // Reads every scene of the build list (and the templates they use) without
  // keeping its objects; every error found is appended. Overrides that matched
  // nothing are errors too.
  bool validateAll(std::vector<std::string>& errors);
  // Builds and checks the scene of build index `index` without making it live:
  // the next load of that index (World's loadSceneNow) takes these objects
  // rather than reading the file again, so the start scene is built once.
  // With `checkAll` every other scene is checked too, as validateAll does.
  // Errors are appended; on any, nothing is kept.
  bool prepareScene(int index, bool checkAll, std::vector<std::string>& errors);
  // The errors of the latest scene load that failed, in play (a scene other
  // than the prepared one is checked as it loads); empty while none has.
  const std::vector<std::string>& failedLoad() const { return failedLoad_; }

  // Builds the objects of one file into the scene. `sceneFile` is relative to
  // the root (scenes/x.json). With keep = false the objects are checked and
  // thrown away.
  bool loadSceneFile(const std::string& sceneFile, std::vector<std::string>& errors, bool keep = true);
  // The template of that name, loaded on first use; null (with an error) when
  // it is missing or bad.
  GameObject* templateNamed(const std::string& name, std::string& error);

  // Builds one object definition (and its children) under `parent` as part of
  // the live scene. For tests and tools.
  GameObject* buildObject(const Value& def, GameObject* parent, std::vector<std::string>& errors,
                          const std::string& file = "<data>");

 private:
  struct FileLoad;
  bool buildDefs(FileLoad& load, const Value& defs, GameObject* parent, const std::string& parentPath,
                 std::vector<GameObject*>* out);
  GameObject* buildDef(FileLoad& load, const Value& def, GameObject* parent, const std::string& parentPath);
  bool readTransform(FileLoad& load, const Value& def, GameObject& o);
  void readComponent(FileLoad& load, const Value& def, GameObject& o, const std::string& path);
  bool finish(FileLoad& load, const std::vector<GameObject*>& roots);
  void prepareContext(FileLoad& load);

  struct Prepared {
    int index = -1;
    Value blocks;
    std::vector<GameObject*> roots;
  };
  // Builds the file staged and checked; on success its roots and blocks are in `out`.
  bool stageSceneFile(const std::string& sceneFile, std::vector<std::string>& errors, Prepared& out);
  bool overridesAllUsed(std::vector<std::string>& errors);

  World& world_;
  std::string root_;
  Prepared prepared_;
  std::vector<std::string> failedLoad_;
  std::vector<Override> overrides_;
  std::map<std::string, Handle> templates_;
  std::vector<std::string> loadingTemplates_;  // to refuse a template that contains itself
};

}  // namespace tb
