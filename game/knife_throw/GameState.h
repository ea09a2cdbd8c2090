#pragma once
// The knife-throw game's state. Only GAME lets a knife be thrown; TUTORIAL and
// SHOP exist for the saved meaning of the numbers but are never entered (the
// shop panel runs in MENU).

#include <cstdint>
#include <span>

namespace tb {

enum class GameState : std::int32_t { MENU = 0, GAME = 1, GAMEOVER = 2, PAUSE = 3, TUTORIAL = 4, SHOP = 5 };

inline std::span<const char* const> enumNames(GameState*) {
  static const char* const names[] = {"MENU", "GAME", "GAMEOVER", "PAUSE", "TUTORIAL", "SHOP"};
  return names;
}

}  // namespace tb
