#pragma once
// The character shop on the SHOP panel. Every child of this object is one
// entry (a button, its image and a Character_Shop); the entry's child 0 is its
// lock button, shown while the entry is locked, with the price label as its
// own child 0. Entry 0 is always owned. A locked entry is bought with the
// knife-throw coins at its price or, when they are short, unlocked by a
// rewarded video through the juice game's ad wrapper (applied at the next
// focus regain). Choosing an owned entry puts its picture on the player and
// the preview; the choice itself is not saved.

#include <vector>

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/gfx/SpriteAsset.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace tb {

class Shop_Manager : public Component {
 public:
  Ref<SpriteRenderer> Player;
  std::vector<SpriteAsset> CharacterSprites;  // by entry index
  Ref<Image> shopPreviewImage;
  SpriteAsset videoObj;  // the video sign on every locked entry's lock button

  void SetPlayerSprite(int i);
  void TryPurchaseCharacter(int i);

  void start() override;
  void onFocus(bool gained) override;
  bool validate(LoadContext& ctx) const override;

 private:
  void StoreButtons();
  void AddListeners();
  void LoadValues();
  void SaveButtonState(int i);
  int LoadButtonState(int i) const;
  void unlock(int i);
  static void setButtonPicture(const Ref<Button>& button, const SpriteAsset& picture);
  void showPreview(const SpriteAsset& picture);

  std::vector<Ref<Button>> CharacterButtons;
  std::vector<Ref<Button>> LockButtons;
  bool isReward = false;
  int index = 0;
};

}  // namespace tb
