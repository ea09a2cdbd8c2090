#pragma once
// One entry of the knife menu: shows whether its knife is owned (white
// picture, no lock) or locked (black silhouette, lock mark), and outlines
// the selected one. Knife 0 is always owned.
//
// The menu's tree, from an entry E (named with its knife number, "0", "1",
// ...; a ButtonManager, an Outline and the select sound beside this):
//   E child 0: the knife's Image, with the short-coins sound; E child 1: the lock;
//   P = E's parent: the entries (all with a KnifeSel), with the unlock sound;
//   Q = P's parent: child 2 the message Text, child 3 the unlock effect;
//   R = Q's parent: child 2 the preview Image of the selected knife.

#include "engine/core/TypeInfo.h"

namespace tb {

class KnifeSel : public Component {
 public:
  void start() override;
  bool validate(LoadContext& ctx) const override;

  void Check();

  // R's child 2 from an entry, or null.
  static GameObject* previewOf(GameObject& entry);
};

}  // namespace tb
