/*
 * Keeps one process-wide list of loaded SVG pictures, in which a picture's id is its index.
 * Reading a sprite field loads the picture at once and turns a failure into a load error; a sprite
 * built from a path alone has id -1 until find() runs the same load() and stores the id in it.
 * After that find() goes straight to the list, so ids hold only until forget() empties it.
 */
#include "engine/gfx/SpriteAsset.h"

#include <SDL_image.h>

#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/SvgSize.h"
#include "engine/io/Json.h"

namespace tb {

namespace {

struct Library {
  std::deque<PictureInfo> pictures;  // stable addresses
  std::unordered_map<std::string, int> byFile;
  std::unordered_set<std::string> reported;
};

Library& library() {
  static Library lib;
  return lib;
}

// A missing sidecar succeeds with `out` untouched. A malformed one fails and may leave `out`
// partly filled, which load() drops along with its local PictureInfo.
bool readOutline(const std::string& file, std::vector<Vec2>& out, std::string& error) {
  std::string text;
  if (!readTextFile(file, text)) return true;  // no sidecar: bounds are the outline
  Value doc;
  if (!parseJson(text, doc, error)) return false;
  const Value* pts = doc.find("outline");
  if (!pts || !pts->isArray() || pts->size() < 3) {
    error = file + ": expected {\"outline\": [[x, y], ...]} with at least 3 points";
    return false;
  }
  for (const Value& p : pts->asArray()) {
    if (!p.isArray() || p.size() != 2 || !p.asArray()[0].isNumber() || !p.asArray()[1].isNumber()) {
      error = file + ": an outline point is [x, y]";
      return false;
    }
    out.emplace_back(float(p.asArray()[0].asDouble()), float(p.asArray()[1].asDouble()));
  }
  return true;
}

}  // namespace

int PictureLibrary::load(const std::string& root, const std::string& path, std::string& error) {
  Library& lib = library();
  const std::string file = root + "/assets/" + path;
  // Keyed by the full file name, so the same path under two roots makes two pictures.
  if (auto it = lib.byFile.find(file); it != lib.byFile.end()) return it->second;
  PictureInfo info;
  info.file = file;
  if (!readTextFile(file, info.bytes)) {
    error = "no asset at assets/" + path;
    return -1;
  }
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".svg") != 0) {
    error = "assets/" + path + " is not an SVG picture";
    return -1;
  }
  if (const auto size = svgDeclaredSize(info.bytes)) {
    info.width = size->first;
    info.height = size->second;
  } else {
    // Without a declared size, SDL_image rasterises the text just to measure it. The stream only
    // borrows info.bytes and IMG_LoadSVG_RW leaves it open, so it is closed here whatever the
    // outcome.
    SDL_RWops* rw = SDL_RWFromConstMem(info.bytes.data(), static_cast<int>(info.bytes.size()));
    SDL_Surface* s = rw && IMG_isSVG(rw) ? IMG_LoadSVG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s || s->w <= 0 || s->h <= 0) {
      if (s) SDL_FreeSurface(s);
      error = "assets/" + path + " does not parse as SVG";
      return -1;
    }
    info.width = s->w;
    info.height = s->h;
    SDL_FreeSurface(s);
  }
  // The suffix check above guarantees the four characters cut here: knife.svg becomes
  // knife.outline.json.
  std::string outlineFile = file.substr(0, file.size() - 4) + ".outline.json";
  if (!readOutline(outlineFile, info.outline, error)) return -1;
  // Registered only once every check has passed, so a failed load leaves no entry and the next
  // call reads the file again.
  lib.pictures.push_back(std::move(info));
  int id = static_cast<int>(lib.pictures.size() - 1);
  lib.byFile.emplace(file, id);
  return id;
}

const PictureInfo* PictureLibrary::find(const SpriteAsset& sprite) {
  if (sprite.path.empty()) return nullptr;
  if (sprite.id >= 0) return &get(sprite.id);
  World* w = World::current();
  std::string error;
  int id = load(w ? w->dataRoot() : ".", sprite.path, error);
  if (id < 0) {
    // The sprite's id stays -1, so later calls try again; `reported` keeps them from logging the
    // path each time.
    if (library().reported.insert(sprite.path).second) Log::error("sprite: " + error);
    return nullptr;
  }
  sprite.id = id;
  return &get(id);
}

const PictureInfo& PictureLibrary::get(int id) { return library().pictures[static_cast<std::size_t>(id)]; }

void PictureLibrary::forget() {
  Library& lib = library();
  lib.pictures.clear();
  lib.byFile.clear();
  lib.reported.clear();
}

bool FieldTraits<SpriteAsset>::read(const Value& v, SpriteAsset& out, LoadContext& ctx) {
  AssetPath asset;
  if (!FieldTraits<AssetPath>::read(v, asset, ctx)) return false;
  out = SpriteAsset(asset.path);
  if (out.empty()) return true;
  std::string error;
  out.id = PictureLibrary::load(ctx.world ? ctx.world->dataRoot() : ".", out.path, error);
  if (out.id < 0) return ctx.fail(error);
  return true;
}

}  // namespace tb
