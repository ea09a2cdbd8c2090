#pragma once
// The saved-progress store as game code sees it: the current world's store.
// An absent key reads 0 / the empty text; a set is seen by every later get at
// once, in any scene. Writing to the device happens behind, by itself.

#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

class Store;

class Prefs {
 public:
  static std::int32_t getInt(std::string_view key);
  static void setInt(std::string_view key, std::int32_t value);
  static std::string getText(std::string_view key);
  static void setText(std::string_view key, std::string_view value);
  static bool holdsText(std::string_view key, std::string_view value);
  // Store::revision() of the current world's store.
  static std::uint64_t revision();
  static void deleteKey(std::string_view key);
  static void deleteAll();

  // The current world's store (a memory-only one made on first use when the
  // app did not add the file-backed one).
  static Store& store();
};

}  // namespace tb
