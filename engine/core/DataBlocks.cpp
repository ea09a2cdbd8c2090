/*
 * Keeps one table of checkers per block kind, so a scene block and a settings block may share a
 * name.
 */
#include "engine/core/DataBlocks.h"

#include <map>

namespace tb {

namespace {
std::map<std::string, BlockChecker, std::less<>>& table(BlockKind kind) {
  // Built on first use, so registration during static initialisation finds a ready table.
  static std::map<std::string, BlockChecker, std::less<>> scene, settings;
  return kind == BlockKind::Scene ? scene : settings;
}
}  // namespace

bool registerBlock(BlockKind kind, std::string name, BlockChecker checker) {
  // A second registration of a name replaces the first.
  table(kind)[std::move(name)] = std::move(checker);
  return true;
}

const BlockChecker* findBlock(BlockKind kind, std::string_view name) {
  auto& t = table(kind);
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second;
}

}  // namespace tb
