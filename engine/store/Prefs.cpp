#include "engine/store/Prefs.h"

#include "engine/core/World.h"
#include "engine/store/StoreModule.h"

namespace tb {

Store& Prefs::store() {
  if (World* world = World::current()) return world->module<StoreModule>().store();
  // Outside any world (nothing of the game runs there): a store that keeps
  // nothing beyond the process, rather than a crash.
  static Store orphan;
  return orphan;
}

std::int32_t Prefs::getInt(std::string_view key) { return store().getInt(key); }
void Prefs::setInt(std::string_view key, std::int32_t value) { store().setInt(key, value); }
std::string Prefs::getText(std::string_view key) { return store().getText(key); }
void Prefs::setText(std::string_view key, std::string_view value) { store().setText(key, value); }
bool Prefs::holdsText(std::string_view key, std::string_view value) { return store().holdsText(key, value); }
std::uint64_t Prefs::revision() { return store().revision(); }
void Prefs::deleteKey(std::string_view key) { store().deleteKey(key); }
void Prefs::deleteAll() { store().deleteAll(); }

}  // namespace tb
