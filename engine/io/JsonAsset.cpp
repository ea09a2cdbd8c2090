/*
 * Hands an asset's parsed document to a callback and succeeds only if the callback returns true
 * and has also recorded no errors in the context.
 */
#include "engine/io/JsonAsset.h"

#include "engine/io/Json.h"

namespace tb {

bool parseAssetJson(const std::string& root, const std::string& asset,
                    const std::function<bool(const Value&, LoadContext&)>& parse, std::string& error) {
  Value doc;
  if (!readAssetJson(root, asset, doc, error)) return false;
  LoadContext ctx;
  ctx.file = "assets/" + asset;
  if (parse(doc, ctx) && ctx.errors.empty()) return true;
  error = ctx.joinedErrors();
  return false;
}

}  // namespace tb
