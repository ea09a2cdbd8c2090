/*
 * Ties the shop's entries to saved ownership by child index: the same number selects the button,
 * the lock, the picture and the progress record. At start it collects the buttons, attaches the
 * click handlers and then draws each entry from its saved state. Clicks go to SetPlayerSprite for
 * an entry and to TryPurchaseCharacter for its lock. A purchase pays at once, while the video path
 * only remembers the entry in index and leaves the unlocking to onFocus.
 */
#include "game/knife_throw/Shop_Manager.h"

#include <string>

#include "engine/core/World.h"
#include "game/ads/AdMobManager.h"
#include "game/knife_throw/Character_Shop.h"
#include "game/knife_throw/Counter.h"
#include "game/knife_throw/Game_Controller.h"
#include "game/knife_throw/Sounds_Manager.h"
#include "game/progress/Progress.h"

namespace tb {

TB_COMPONENT(Shop_Manager) {
  r.field("Player", &Shop_Manager::Player)
      .field("CharacterSprites", &Shop_Manager::CharacterSprites)
      .field("shopPreviewImage", &Shop_Manager::shopPreviewImage)
      .field("videoObj", &Shop_Manager::videoObj)
      .op("SetPlayerSprite", &Shop_Manager::SetPlayerSprite)
      .op("TryPurchaseCharacter", &Shop_Manager::TryPurchaseCharacter);
}

bool Shop_Manager::validate(LoadContext& ctx) const {
  bool ok = true;
  const std::string saved = ctx.field;
  // Callers pass the field with its leading dot, or an empty string when the problem lies in an
  // entry and not in a field.
  auto fail = [&](const char* field, const std::string& what) {
    ctx.field = std::string("Shop_Manager") + field;
    ok = ctx.fail(what);
  };
  if (!Player.isSet()) fail(".Player", "must name the player's SpriteRenderer");
  if (!shopPreviewImage.isSet()) fail(".shopPreviewImage", "must name the preview's Image");
  const std::size_t n = gameObject().childCount();
  if (CharacterSprites.size() < n)
    fail(".CharacterSprites", "needs a picture for each of the " + std::to_string(n) + " entries");
  for (std::size_t i = 0; i < n; ++i) {
    const GameObject& entry = *gameObject().child(i);
    const std::string name = "entry " + std::to_string(i) + " '" + entry.name() + "'";
    if (!entry.getComponent<Button>() || !entry.getComponent<Image>() || !entry.getComponent<Character_Shop>()) {
      fail("", name + " needs a Button, an Image and a Character_Shop");
      // Skips the remaining checks for this entry, since they build on the parts just found
      // missing.
      continue;
    }
    const GameObject* lock = entry.child(0);
    if (!lock || !lock->getComponent<Button>() || !lock->getComponent<Image>()) {
      fail("", name + ": its first child must be its lock button (a Button with an Image)");
      continue;
    }
    // The lock's child is tested before its Text is looked up, so a lock without children is
    // reported and not dereferenced.
    if (!lock->child(0) || !lock->child(0)->getComponent<Text>())
      fail("", name + ": the lock button's first child must be the price label (a Text)");
  }
  ctx.field = saved;
  return ok;
}

// Both lists get their full size first, because the three steps after it loop over those sizes.
// StoreButtons must then precede the other two, which would find only empty references.
void Shop_Manager::start() {
  const std::size_t n = gameObject().childCount();
  CharacterButtons.assign(n, {});
  LockButtons.assign(n, {});
  StoreButtons();
  AddListeners();
  LoadValues();
  if (SpriteRenderer* player = Player.get()) showPreview(player->sprite);
}

void Shop_Manager::StoreButtons() {
  for (std::size_t i = 0; i < CharacterButtons.size(); ++i)
    CharacterButtons[i] = gameObject().child(i)->getComponent<Button>();
  for (std::size_t i = 0; i < LockButtons.size(); ++i)
    if (GameObject* lock = gameObject().child(i)->child(0)) LockButtons[i] = lock->getComponent<Button>();
}

void Shop_Manager::AddListeners() {
  // The index is captured by value, as the loop variable is gone by the time a click arrives.
  for (std::size_t i = 0; i < CharacterButtons.size(); ++i)
    if (Button* b = CharacterButtons[i].get())
      b->addListener(guard([this, i = static_cast<int>(i)] { SetPlayerSprite(i); }));
  for (std::size_t i = 0; i < LockButtons.size(); ++i)
    if (Button* b = LockButtons[i].get())
      b->addListener(guard([this, i = static_cast<int>(i)] { TryPurchaseCharacter(i); }));
}

void Shop_Manager::LoadValues() {
  // Written before the loop reads any state, so that entry 0 comes up as owned even on a first run
  // with nothing saved.
  SaveButtonState(0);
  for (std::size_t i = 0; i < CharacterButtons.size(); ++i) {
    const int entry = static_cast<int>(i);
    if (LoadButtonState(entry) == 1) {
      if (Button* lock = LockButtons[i].get()) world().destroy(lock->gameObject());
      // Only an owned entry gets its character picture here; a locked one keeps the image the
      // scene gave it.
      if (i < CharacterSprites.size()) setButtonPicture(CharacterButtons[i], CharacterSprites[i]);
    } else {
      setButtonPicture(LockButtons[i], videoObj);
    }
  }
}

// Ownership is read from the saved progress at each click, so an entry unlocked a moment ago can
// be chosen without a reload. A locked or out-of-range index changes no picture, but the click
// sound is requested in either case.
void Shop_Manager::SetPlayerSprite(int i) {
  if (i >= 0 && static_cast<std::size_t>(i) < CharacterSprites.size() && LoadButtonState(i) == 1) {
    const SpriteAsset& picture = CharacterSprites[static_cast<std::size_t>(i)];
    if (SpriteRenderer* player = Player.get()) player->sprite = picture;
    showPreview(picture);
  }
  Sounds_Manager::playHitKnifeSound = true;
}

void Shop_Manager::TryPurchaseCharacter(int i) {
  // LockButtons has the same length as CharacterButtons, so this one check covers both. Before
  // start both are empty and the call does nothing.
  if (i < 0 || static_cast<std::size_t>(i) >= CharacterButtons.size()) return;
  const auto* entry = gameObject().child(static_cast<std::size_t>(i))->getComponent<Character_Shop>();
  const int price = entry ? entry->price : 0;
  // Having exactly the price is enough: with 50 coins and a price of 50 the test is false, and the
  // purchase leaves 0.
  if (Game_Controller::COINS < price) {
    index = i;
    // The callback only sets a flag. Without an ad manager nothing is shown, and the entry stays
    // locked.
    if (AdMobManager* ads = AdMobManager::_AdMobInstance.get())
      ads->showRewardVideoAction(guard([this] { isReward = true; }));
    return;
  }
  if (Button* lock = LockButtons[static_cast<std::size_t>(i)].get()) world().destroy(lock->gameObject());
  if (static_cast<std::size_t>(i) < CharacterSprites.size())
    setButtonPicture(CharacterButtons[static_cast<std::size_t>(i)], CharacterSprites[static_cast<std::size_t>(i)]);
  SaveButtonState(i);
  // The price is widened before it is negated, so the negation itself cannot overflow an int.
  Game_Controller::COINS = addClamped(Game_Controller::COINS, -static_cast<std::int64_t>(price));
  // Raised after the balance has changed, so that a save started by it sees the new amount.
  Game_Controller::saveTrigger = true;
}

// Lowering isReward before unlocking makes one reward count for one unlock; later focus gains find
// it false and return.
void Shop_Manager::onFocus(bool gained) {
  if (!gained || !isReward) return;
  isReward = false;
  unlock(index);
}

// Does what a purchase does to the entry, without touching the coins. A negative index wraps to a
// huge value in the cast, but the test on i itself turns it away before any list is read.
void Shop_Manager::unlock(int i) {
  const auto at = static_cast<std::size_t>(i);
  if (i < 0 || at >= CharacterButtons.size()) return;
  if (Button* lock = LockButtons[at].get()) world().destroy(lock->gameObject());
  if (at < CharacterSprites.size()) setButtonPicture(CharacterButtons[at], CharacterSprites[at]);
  SaveButtonState(i);
}

void Shop_Manager::SaveButtonState(int i) { progress::setShopOwned(i, 1); }

int Shop_Manager::LoadButtonState(int i) const { return progress::shopOwned(i); }

void Shop_Manager::setButtonPicture(const Ref<Button>& button, const SpriteAsset& picture) {
  if (Button* b = button.get())
    if (auto* image = b->getComponent<Image>()) image->sprite = picture;
}

// The picture goes in before SetNativeSize, so that the preview takes the size of the new picture
// and not of the previous one.
void Shop_Manager::showPreview(const SpriteAsset& picture) {
  if (Image* preview = shopPreviewImage.get()) {
    preview->sprite = picture;
    preview->SetNativeSize();
  }
}

}  // namespace tb
