/*
 * Builds scene and template files into staged objects, which go live or become templates only once
 * their whole file has passed. A load has a fixed order: prepareContext() installs the lookups,
 * buildDef() walks the object tree and fills components, and finish() runs deferred work and
 * validates. Most errors are collected in the load's context instead of stopping it, so one run
 * can report many. A template can be requested while another file is being built, so each load has
 * a FileLoad of its own. A scene staged ahead by prepareScene() waits in prepared_ until the
 * builder installed by loadBuildList() takes it.
 */
#include "engine/io/SceneLoader.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/DataBlocks.h"
#include "engine/core/WorldInternals.h"
#include "engine/io/Json.h"

namespace tb {

namespace fs = std::filesystem;

// The state of one file's load. The lookups in `ctx` refer back to this struct, so it must stay at
// one address until finish() is done.
struct SceneLoader::FileLoad {
  std::string file;
  std::string overridePrefix;  // "" for scenes, "@" for templates
  LoadContext ctx;
  std::vector<GameObject*> roots;
  // In build order, parents before their children. Object references are looked up here, and
  // finish() walks it to validate.
  std::vector<std::pair<GameObject*, std::string>> objects;  // every built object with its path
};

SceneLoader::SceneLoader(World& world, std::string root) : world_(world), root_(std::move(root)) {}

bool SceneLoader::loadBuildList(std::string& error) {
  const std::string file = root_ + "/scenes/build.json";
  Value v;
  if (!readJsonFile(file, v, error)) return false;
  const Value* scenes = v.find("scenes");
  if (!scenes || !scenes->isArray() || scenes->size() == 0) {
    error = file + ": scenes: expected a non-empty array of scene file names";
    return false;
  }
  std::vector<std::string> list;
  // The order matters: a name's position in this list is the build index that the scene builder
  // and prepareScene() use.
  for (const Value& s : scenes->asArray()) {
    if (!s.isString() || s.asString().empty() || s.asString().find("..") != std::string::npos) {
      error = file + ": scenes: expected file names under scenes/";
      return false;
    }
    list.push_back(s.asString());
  }
  internals(world_).setBuildList(std::move(list));
  // The builder holds a pointer to this loader, so the loader must live as long as the world may
  // call it.
  internals(world_).setSceneBuilder([this](World& w, int index) {
    if (prepared_.index == index) {
      // Taken out and reset to index -1 before activation, so a prepared scene is used once and
      // the next load of that index reads the file.
      Prepared p = std::move(prepared_);
      prepared_ = {};
      internals(w).setSceneData(std::move(p.blocks));
      internals(w).activateStaged(p.roots);
      return true;
    }
    std::vector<std::string> errors;
    bool ok = loadSceneFile("scenes/" + internals(w).buildList()[static_cast<std::size_t>(index)], errors, true);
    for (const auto& e : errors) Log::error(e);
    // Replaced only by another failure; a later load that succeeds leaves the earlier errors in
    // place.
    if (!ok) failedLoad_ = errors;
    return ok;
  });
  return true;
}

void SceneLoader::prepareContext(FileLoad& load) {
  LoadContext& ctx = load.ctx;
  ctx.file = load.file;
  ctx.world = &world_;
  // Searches only the objects built so far, by their full path, and the first match wins. An
  // object further down the file is not found until it has been built, which is what deferring a
  // lookup to finish() allows for.
  ctx.resolveObject = [&load](const std::string& path, Handle& out, std::string& error) {
    for (const auto& [o, p] : load.objects)
      if (p == path) {
        out = o->handle();
        return true;
      }
    error = "no object at '" + path + "' in this file";
    return false;
  };
  // This may read and build the template's file on the spot, nested inside the current load.
  ctx.resolveTemplate = [this](const std::string& name, Handle& out, std::string& error) {
    GameObject* t = templateNamed(name, error);
    if (!t) return false;
    out = t->handle();
    return true;
  };
  // Checks only that the file exists, not what it holds. The error_code overload makes a file
  // system error count as a missing asset instead of throwing.
  ctx.checkAsset = [this](const std::string& assetPath, std::string& error) {
    std::error_code ec;
    if (fs::is_regular_file(root_ + "/assets/" + assetPath, ec)) return true;
    error = "no asset at assets/" + assetPath;
    return false;
  };
}

// Sets all three parts even when one is bad. buildDef() does not use the result, since the
// recorded error already makes finish() reject the file.
bool SceneLoader::readTransform(FileLoad& load, const Value& def, GameObject& o) {
  LoadContext& ctx = load.ctx;
  // A missing key gives the fallback, and a two-number array keeps the fallback's z: `"scale": [2,
  // 2]` gives (2, 2, 1). A single number fills every axis, except for rotation, where it is the z
  // angle: `"rotation": 90` gives (0, 0, 90).
  auto vec = [&](const char* key, Vec3 fallback, bool numberIsZ, Vec3& out) {
    out = fallback;
    const Value* v = def.find(key);
    if (!v) return true;
    ctx.field = key;
    if (v->isNumber()) {
      float f = static_cast<float>(v->asDouble());
      out = numberIsZ ? Vec3(0, 0, f) : Vec3(f, f, f);
      return true;
    }
    if (!v->isArray() || v->size() < 2 || v->size() > 3)
      return ctx.fail(std::string("expected a number or an array of 2 or 3 numbers"));
    for (std::size_t i = 0; i < v->size(); ++i) {
      if (!v->asArray()[i].isNumber()) return ctx.fail("expected an array of numbers");
      out[static_cast<int>(i)] = static_cast<float>(v->asArray()[i].asDouble());
    }
    return true;
  };
  Vec3 p, r, s;
  bool ok = vec("position", Vec3(0), false, p);
  // The call stands before `&& ok` so that it still runs, and reports its own error, after an
  // earlier key has failed.
  ok = vec("rotation", Vec3(0), true, r) && ok;
  ok = vec("scale", Vec3(1), false, s) && ok;
  ctx.field.clear();
  o.transform().setLocalPosition(p);
  o.transform().setLocalEulerAngles(r);
  o.transform().setLocalScale(s);
  return ok;
}

// Without a known type no component is added. Once it is added, a bad field is recorded and the
// loop goes on to the next, so one pass finds them all.
void SceneLoader::readComponent(FileLoad& load, const Value& def, GameObject& o, const std::string& path) {
  LoadContext& ctx = load.ctx;
  ctx.field.clear();
  if (!def.isObject()) {
    ctx.fail("expected a component object {\"type\": ...}");
    return;
  }
  const Value* typeName = def.find("type");
  if (!typeName || !typeName->isString()) {
    ctx.fail("a component without \"type\"");
    return;
  }
  const TypeInfo* type = TypeRegistry::instance().find(typeName->asString());
  if (!type) {
    ctx.fail("unknown component type '" + typeName->asString() + "'");
    return;
  }
  Component& c = internals(world_).addStagedComponent(o, *type);
  // The data with this component's overrides applied.
  Value fields = def;
  // Overrides go into a copy of the data before any field is read, so their values pass the same
  // checks as the file's. With prefix "@" and path "Knife/Blade" the match is "@Knife/Blade".
  // Every component of that type on the object gets the override.
  for (auto& ov : overrides_)
    if (ov.path == load.overridePrefix + path && ov.component == type->name) {
      fields.set(ov.field, ov.value);
      ov.used = true;
    }
  for (const auto& [key, value] : fields.asObject()) {
    if (key == "type") continue;
    ctx.field = type->name + "." + key;
    if (key == "enabled") {
      if (!value.isBool()) {
        ctx.fail("expected true or false");
        continue;
      }
      // Staged: no hooks run, so the flag is set directly.
      c.setEnabled(value.asBool());
      continue;
    }
    const FieldInfo* f = type->findField(key);
    if (!f) {
      ctx.fail("unknown field");
      continue;
    }
    f->read(c, value, ctx);
  }
  ctx.field.clear();
}

// Returns null only when the definition is not an object or has no usable name, and then nothing
// has been created. Any later error is recorded and the object still returned, so that its
// children are checked and finish() can discard the tree through its root.
GameObject* SceneLoader::buildDef(FileLoad& load, const Value& def, GameObject* parent, const std::string& parentPath) {
  LoadContext& ctx = load.ctx;
  // Stands in for the path in messages until the name is known.
  ctx.objectPath = parentPath.empty() ? "<object>" : parentPath + "/<object>";
  ctx.field.clear();
  if (!def.isObject()) {
    ctx.fail("expected an object definition");
    return nullptr;
  }
  const Value* name = def.find("name");
  // A slash is refused because paths are made by joining names with it.
  if (!name || !name->isString() || name->asString().empty() || name->asString().find('/') != std::string::npos) {
    ctx.fail("expected \"name\": a non-empty text without '/'");
    return nullptr;
  }
  const std::string path = parentPath.empty() ? name->asString() : parentPath + "/" + name->asString();
  ctx.objectPath = path;
  GameObject& o = internals(world_).createStaged(name->asString(), parent);
  // Listed before its components and children are read, so that they can already refer to it.
  load.objects.emplace_back(&o, path);

  // A key outside this list is an error, which catches misspellings. A new key must be added here
  // as well as read below.
  static const char* known[] = {"name",     "tag",   "layer",      "active",  "position",
                                "rotation", "scale", "components", "children"};
  // An init-capture: clang 14 cannot capture a structured binding itself.
  for (const auto& [key, value] : def.asObject()) {
    if (std::find_if(std::begin(known), std::end(known), [&field = key](const char* k) { return field == k; }) ==
        std::end(known)) {
      ctx.field = key;
      ctx.fail("unknown key of an object");
    }
  }
  ctx.field.clear();
  if (const Value* tag = def.find("tag")) {
    ctx.field = "tag";
    if (tag->isString())
      o.setTag(tag->asString());
    else
      ctx.fail("expected a text");
  }
  if (const Value* layer = def.find("layer")) {
    ctx.field = "layer";
    if (layer->isInt() && layer->asInt() >= 0 && layer->asInt() <= 31)
      o.setLayer(static_cast<int>(layer->asInt()));
    else
      ctx.fail("expected a physics layer number 0..31");
  }
  if (const Value* active = def.find("active")) {
    ctx.field = "active";
    if (active->isBool())
      o.setActive(active->asBool());
    else
      ctx.fail("expected true or false");
  }
  ctx.field.clear();
  readTransform(load, def, o);
  if (const Value* comps = def.find("components")) {
    if (!comps->isArray()) {
      ctx.field = "components";
      ctx.fail("expected an array");
    } else {
      for (const Value& c : comps->asArray()) {
        ctx.objectPath = path;
        readComponent(load, c, o, path);
      }
    }
  }
  if (const Value* children = def.find("children")) {
    if (!children->isArray()) {
      ctx.objectPath = path;
      ctx.field = "children";
      ctx.fail("expected an array");
    } else {
      // No list is asked for: children are attached to `o`, and only roots need to be handed on.
      buildDefs(load, *children, &o, path, nullptr);
    }
  }
  return &o;
}

// `defs` must be an array, which callers check first. A definition that fails does not stop its
// siblings; its error is in the context, where finish() finds it.
bool SceneLoader::buildDefs(FileLoad& load, const Value& defs, GameObject* parent, const std::string& parentPath,
                            std::vector<GameObject*>* out) {
  bool ok = true;
  for (const Value& d : defs.asArray()) {
    GameObject* o = buildDef(load, d, parent, parentPath);
    if (!o)
      ok = false;
    else if (out)
      out->push_back(o);
  }
  return ok;
}

// Ends a load after the whole tree exists. On true the staged roots are still the caller's to
// activate, keep or discard; on false they are already discarded and must not be used.
bool SceneLoader::finish(FileLoad& load, const std::vector<GameObject*>& roots) {
  LoadContext& ctx = load.ctx;
  // Deferred work runs before validation, so that validate() sees its results.
  ctx.runDeferred();
  ctx.roots = roots;
  for (const auto& [o, path] : load.objects)
    for (const auto& c : o->components()) {
      ctx.objectPath = path;
      ctx.field = c->type().name;
      c->validate(ctx);
    }
  ctx.objectPath.clear();
  ctx.field.clear();
  // Covers errors from the whole load, those recorded while building included, not just the ones
  // validation adds.
  if (!ctx.errors.empty()) {
    for (GameObject* r : roots) internals(world_).discardStaged(*r);
    return false;
  }
  return true;
}

// Errors are appended, and `out` is filled only on success, so after a failure the caller has no
// roots to discard.
bool SceneLoader::stageSceneFile(const std::string& sceneFile, std::vector<std::string>& errors, Prepared& out) {
  FileLoad load;
  load.file = sceneFile;
  prepareContext(load);
  Value doc;
  std::string error;
  if (!readJsonFile(root_ + "/" + sceneFile, doc, error)) {
    errors.push_back(sceneFile + ": " + error.substr(error.find(": ") + 2));
    return false;
  }
  if (!doc.isObject()) {
    errors.push_back(sceneFile + ": expected an object with \"objects\"");
    return false;
  }
  Value blocks = Value::object();
  const Value* objects = nullptr;
  for (const auto& [key, value] : doc.asObject()) {
    if (key == "objects") {
      // Only remembered here and built after the loop, so every block is checked before any object
      // is built, whatever the order of keys.
      objects = &value;
      continue;
    }
    if (key == "name") continue;
    load.ctx.field = key;
    if (const BlockChecker* check = findBlock(BlockKind::Scene, key)) {
      (*check)(value, load.ctx);
      blocks.set(key, value);
    } else {
      load.ctx.fail("unknown block of a scene file");
    }
  }
  load.ctx.field.clear();
  // No object has been created yet, so this can return without finish().
  if (!objects || !objects->isArray()) {
    load.ctx.fail("expected \"objects\": an array");
    errors.insert(errors.end(), load.ctx.errors.begin(), load.ctx.errors.end());
    return false;
  }
  std::vector<GameObject*> roots;
  buildDefs(load, *objects, nullptr, "", &roots);
  load.roots = roots;
  if (!finish(load, roots)) {
    errors.insert(errors.end(), load.ctx.errors.begin(), load.ctx.errors.end());
    return false;
  }
  out.blocks = std::move(blocks);
  out.roots = std::move(roots);
  return true;
}

// Staging does the full check in either case; `keep` only decides whether the roots are activated
// or discarded afterwards.
bool SceneLoader::loadSceneFile(const std::string& sceneFile, std::vector<std::string>& errors, bool keep) {
  Prepared staged;
  if (!stageSceneFile(sceneFile, errors, staged)) return false;
  if (!keep) {
    for (GameObject* r : staged.roots) internals(world_).discardStaged(*r);
    return true;
  }
  internals(world_).setSceneData(std::move(staged.blocks));
  internals(world_).activateStaged(staged.roots);
  return true;
}

GameObject* SceneLoader::templateNamed(const std::string& name, std::string& error) {
  // The cache holds handles, not pointers. If the object is gone from the world, the template is
  // read again.
  if (auto it = templates_.find(name); it != templates_.end()) {
    if (GameObject* t = world_.object(it->second)) return t;
  }
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    error = "bad template name '" + name + "'";
    return nullptr;
  }
  // Catches cycles: if A uses B and B uses A, the second request for A finds it still on this
  // stack. The cache cannot tell, as it holds only finished templates.
  if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), name) != loadingTemplates_.end()) {
    error = "template '" + name + "' contains itself";
    return nullptr;
  }
  const std::string file = "scenes/templates/" + name + ".json";
  Value def;
  std::string readError;
  if (!readJsonFile(root_ + "/" + file, def, readError)) {
    std::error_code ec;
    error = fs::exists(root_ + "/" + file, ec) ? readError : "no template '" + name + "' (" + file + ")";
    return nullptr;
  }
  loadingTemplates_.push_back(name);
  FileLoad load;
  load.file = file;
  load.overridePrefix = "@";
  prepareContext(load);
  GameObject* root = buildDef(load, def, nullptr, "");
  std::vector<GameObject*> roots;
  if (root) roots.push_back(root);
  bool ok = root && finish(load, roots);
  // Popped only after finish(), so that template requests made by deferred work or validation are
  // covered too.
  loadingTemplates_.pop_back();
  if (!ok) {
    error = "template '" + name + "' is bad:";
    for (const auto& e : load.ctx.errors) error += "\n  " + e;
    return nullptr;
  }
  internals(world_).keepAsTemplate(*root);
  // Reached only on success. A bad template is not remembered, so each further request reads the
  // file and reports again.
  templates_[name] = root->handle();
  return root;
}

// Under a parent the new objects are listed by their full path, so a reference inside `def` to its
// own object B under A must say "A/B". Objects outside `def` are not found. On success the result
// goes live at once.
GameObject* SceneLoader::buildObject(const Value& def, GameObject* parent, std::vector<std::string>& errors,
                                     const std::string& file) {
  FileLoad load;
  load.file = file;
  prepareContext(load);
  GameObject* root = buildDef(load, def, parent, parent ? parent->path() : "");
  std::vector<GameObject*> roots;
  if (root) roots.push_back(root);
  if (!root || !finish(load, roots)) {
    errors.insert(errors.end(), load.ctx.errors.begin(), load.ctx.errors.end());
    return nullptr;
  }
  internals(world_).activateStaged(roots);
  return root;
}

// The flags are set as components are read, so the answer counts only after every scene of the
// build list has been built. prepareScene() therefore asks only with `checkAll`.
bool SceneLoader::overridesAllUsed(std::vector<std::string>& errors) {
  bool ok = true;
  for (const auto& ov : overrides_)
    if (!ov.used) {
      errors.push_back("--set " + ov.text + ": no object '" + ov.path + "' with a " + ov.component +
                       " in any scene or template");
      ok = false;
    }
  return ok;
}

bool SceneLoader::validateAll(std::vector<std::string>& errors) {
  bool ok = true;
  // The load comes before `&& ok`, so one bad scene does not keep the rest from being checked.
  for (const auto& scene : internals(world_).buildList()) ok = loadSceneFile("scenes/" + scene, errors, false) && ok;
  return overridesAllUsed(errors) && ok;
}

bool SceneLoader::prepareScene(int index, bool checkAll, std::vector<std::string>& errors) {
  const auto& scenes = internals(world_).buildList();
  bool ok = true;
  Prepared staged;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (static_cast<int>(i) == index)
      ok = stageSceneFile("scenes/" + scenes[i], errors, staged) && ok;
    else if (checkAll)
      ok = loadSceneFile("scenes/" + scenes[i], errors, false) && ok;
  }
  if (checkAll) ok = overridesAllUsed(errors) && ok;
  // An error in any checked scene, or an unused override, also throws away the requested scene,
  // even if that one was good. If it failed itself, its list of roots is empty.
  if (!ok) {
    for (GameObject* r : staged.roots) internals(world_).discardStaged(*r);
    return false;
  }
  staged.index = index;
  prepared_ = std::move(staged);
  return true;
}

}  // namespace tb
