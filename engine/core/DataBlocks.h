#pragma once
// Named blocks of scene files ("physics", ...) and of the settings file
// ("ads", "web", ...). The module that reads a block registers its checker, so
// that a bad or unknown block is reported before the first frame.

#include <functional>
#include <string>
#include <string_view>

namespace tb {

class LoadContext;
class Value;

using BlockChecker = std::function<bool(const Value& block, LoadContext& ctx)>;

enum class BlockKind { Scene, Settings };

bool registerBlock(BlockKind kind, std::string name, BlockChecker checker);
// Null when no module reads a block of that name.
const BlockChecker* findBlock(BlockKind kind, std::string_view name);

}  // namespace tb
