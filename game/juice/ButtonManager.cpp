/*
 * Carries out the juice scene's button clicks. The panel operations play the click, close a panel
 * found by tree position and, when a round is left, put mixer, knife and camera back. Knife
 * entries go from KnifeSelect through the saved ownership and selection to a new Check of the
 * entries, either at once or, after a rewarded video, through isReward and onFocus. Those flags
 * belong to one instance, while maxAds is shared by all of them. A missing knife, mixer, manager
 * or ad wrapper is skipped; validate checks at load the tree positions the clicks need.
 */
#include "game/juice/ButtonManager.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Viewport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMobManager.h"
#include "game/juice/CoinScript.h"
#include "game/juice/GameManager.h"
#include "game/juice/JuiceCoins.h"
#include "game/juice/JuiceScene.h"
#include "game/juice/KnifeScript.h"
#include "game/juice/KnifeSel.h"
#include "game/juice/MixerScript.h"
#include "game/progress/Progress.h"

namespace tb {

int ButtonManager::maxAds = 0;

// A friend of the class, because it names the private members knifeMenAct, isReward and maxAds.
void reflectButtonManager(Reflect<ButtonManager>& r) {
  r.field("KnifeSel", &ButtonManager::KnifeSel)
      .field("knifeMenAct", &ButtonManager::knifeMenAct)
      .field("isReward", &ButtonManager::isReward)
      .op("NoThanks", &ButtonManager::NoThanks)
      .op("WatchVideo", &ButtonManager::WatchVideo)
      .op("RewardVideo", &ButtonManager::RewardVideo)
      .op("NextLevel", &ButtonManager::NextLevel)
      .op("nextNoThanks", &ButtonManager::nextNoThanks)
      .op("autoLoadNext", &ButtonManager::autoLoadNext)
      .op("ExitNo", &ButtonManager::ExitNo)
      .op("ExitYes", &ButtonManager::ExitYes)
      .op("KnifeCustomize", &ButtonManager::KnifeCustomize)
      .op("KnifeCustomizeBack", &ButtonManager::KnifeCustomizeBack)
      .op("KnifeSelect", &ButtonManager::KnifeSelect)
      .classWide("maxAds", &ButtonManager::maxAds);
}

TB_COMPONENT(ButtonManager) { reflectButtonManager(r); }

namespace {
constexpr int knifePrice = 20;

AdMobManager* adWrapper() { return AdMobManager::_AdMobInstance.get(); }

void showKnife(World& world) {
  if (KnifeScript* knife = KnifeScript::sceneKnife(world))
    if (auto* picture = knife->getComponent<SpriteRenderer>()) picture->setEnabled(true);
}

// Takes null, since a parent or ancestor lookup can come up empty.
void deactivate(GameObject* o) {
  if (o) o->setActive(false);
}
}  // namespace

// ---- level-end panels and the exit menu

void ButtonManager::NoThanks() {
  GameObject& b = gameObject();
  juice::playSound(juice::ancestor(b, 2));
  deactivate(b.parent());
  juice::setCameraPlayable(world(), 0);
  juice::playCameraSound(world());
  juice::hideDrink(world());
  GameManager* gm = world().findObjectOfType<GameManager>();
  // The score goes back to 0 here and in ExitYes; nextNoThanks leaves it as it is.
  if (gm) {
    gm->SliderLoad();
    gm->ScoreCount = 0;
    gm->ScoreSet();
  }
  if (auto* mixer = world().findObjectOfType<MixerScript>()) mixer->DesFruitCon();
  if (KnifeScript* knife = KnifeScript::sceneKnife(world())) {
    knife->Playable = 0;
    knife->setBonusVisble(true);
  }
  showKnife(world());
  // Counting from 0, the first two presses give 1 and 2 and ask for nothing; the third gives 3,
  // which sets the count back to 0 and requests an interstitial. Being static, the count runs on
  // across buttons. It is reset even when there is no wrapper to ask.
  maxAds = maxAds + 1;
  if (maxAds > 2) {
    maxAds = 0;
    if (AdMobManager* ads = adWrapper()) ads->showInterstitial();
  }
  if (AdMobManager* ads = adWrapper()) ads->showBannerAdFlag();
}

void ButtonManager::WatchVideo() {
  juice::playSound(juice::ancestor(gameObject(), 2));
  if (AdMobManager* ads = adWrapper()) {
    // Both are set before the request, so the wrapper already knows the purpose and the button
    // when showRewardVideo runs. Without a wrapper the press only plays the click.
    ads->Revive = true;
    ads->BTN = Ref<Component>(this);
    ads->showRewardVideo();
  }
}

void ButtonManager::RewardVideo() {
  // Closes the panel with the round left standing: unlike NoThanks, it touches neither score,
  // mixer nor Playable.
  showKnife(world());
  deactivate(gameObject().parent());
}

void ButtonManager::nextNoThanks() {
  GameObject& b = gameObject();
  juice::hideDrink(world());
  juice::playSound(juice::ancestor(b, 2));
  juice::playCameraSound(world());
  deactivate(b.parent());
  if (auto* mixer = world().findObjectOfType<MixerScript>()) mixer->DesFruitCon();
  if (KnifeScript* knife = KnifeScript::sceneKnife(world())) {
    knife->Playable = 0;
    knife->setBonusVisble(true);
  }
  // The one place in these operations that raises the saved level. NextLevel gets its step from
  // here too, so a second increment there would skip a level.
  progress::setLevCount(progress::levCount() + 1);
  juice::setCameraPlayable(world(), 0);
  if (auto* gm = world().findObjectOfType<GameManager>()) gm->SliderLoad();
}

void ButtonManager::NextLevel() {
  // The panel is closed and the round cleared before the knife is told to load the next one.
  nextNoThanks();
  autoLoadNext();
}

void ButtonManager::autoLoadNext() {
  Log::info("-------autoLoadNext----");
  if (KnifeScript* knife = KnifeScript::sceneKnife(world())) knife->autoLoadNext();
}

// Resets the round much as NoThanks does, but from a button one level deeper in the tree, and
// without counting towards the interstitial in maxAds.
void ButtonManager::ExitYes() {
  GameObject& b = gameObject();
  juice::playSound(juice::ancestor(b, 3));
  deactivate(juice::ancestor(b, 2));
  if (auto* mixer = world().findObjectOfType<MixerScript>()) mixer->DesFruitCon();
  if (KnifeScript* knife = KnifeScript::sceneKnife(world())) {
    knife->Playable = 0;
    knife->setBonusVisble(true);
  }
  GameManager* gm = world().findObjectOfType<GameManager>();
  if (gm) gm->SliderLoad();
  juice::setCameraPlayable(world(), 0);
  if (gm) {
    gm->ScoreCount = 0;
    gm->ScoreSet();
  }
  if (AdMobManager* ads = adWrapper()) ads->showBannerAdFlag();
}

void ButtonManager::ExitNo() {
  GameObject& b = gameObject();
  juice::playSound(juice::ancestor(b, 3));
  deactivate(juice::ancestor(b, 2));
  if (AdMobManager* ads = adWrapper()) ads->showBannerAdFlag();
}

void ButtonManager::update() {
  const Input& in = world().input();
  // Acts only on an instance whose own knifeMenAct is set, as KnifeCustomize does on its button.
  // Clearing it here keeps a second press from triggering the animation again.
  if (in.backDown && knifeMenAct) {
    knifeMenAct = false;
    if (GameObject* back = world().find("BackBTN")) {
      if (GameObject* menu = back->parent())
        if (auto* anim = menu->getComponent<Animator>()) anim->SetTrigger("KnifeMenuBack");
      juice::playSound(back);
    }
  }
  if (in.deleteDown) progress::deleteAll();
}

// ---- the knife menu

void ButtonManager::KnifeCustomize() {
  juice::playSound(&gameObject());
  knifeMenAct = true;
  if (GameObject* menu = KnifeSel.get()) menu->setActive(true);
}

void ButtonManager::KnifeCustomizeBack() {
  juice::playSound(&gameObject());
  knifeMenAct = false;
  if (GameObject* menu = gameObject().parent())
    if (auto* anim = menu->getComponent<Animator>()) anim->SetTrigger("KnifeMenuBack");
}

// From entry E: P (the entries) is E's parent, Q P's parent, R Q's parent.
void ButtonManager::selectEntry() {
  // The entry's number, taken from its object name, is saved as the selection first; copying the
  // picture of child 0 to the preview is a separate step that is skipped if either Image is
  // missing.
  GameObject& e = gameObject();
  progress::setKnifeSel(juice::entryNumber(e.name()));
  // Before "::" the compiler looks only for types and namespaces, so KnifeSel means the class
  // here. Elsewhere in these methods the plain name is the member ObjectRef, which is why
  // getComponent needs tb::KnifeSel.
  GameObject* preview = KnifeSel::previewOf(e);
  auto* to = preview ? preview->getComponent<Image>() : nullptr;
  auto* from = e.childCount() > 0 ? e.child(0)->getComponent<Image>() : nullptr;
  if (to && from) to->sprite = from->sprite;
}

// Goes over all the siblings and not just this entry, because a new selection also concerns the
// entry that was selected before. Call it after the progress has been saved.
void ButtonManager::refreshEntries() {
  GameObject* entries = gameObject().parent();
  if (!entries) return;
  for (std::size_t i = 0; i < entries->childCount(); ++i)
    if (auto* entry = entries->child(i)->getComponent<tb::KnifeSel>()) entry->Check();
}

void ButtonManager::placeUnlockEffect() {
  GameObject* board = juice::ancestor(gameObject(), 2);
  if (!board || board->childCount() < 4) return;
  GameObject& effect = *board->child(3);
  effect.setActive(true);
  // The pointer's screen position in the canvas's reference pixels (y up),
  // which is where the board (a full-screen element) places its children.
  const Screen& s = world().screen();
  const Vec2 ref = referenceSize(s.orientation == Orientation::LandscapeLeft);
  const PixelRect box = letterbox(float(s.width), float(s.height), ref.x, ref.y);
  // k turns screen pixels into reference pixels, and the subtraction from ref.y flips y. With a
  // reference of 1080x1920 and a box at (0, 120) of 540x960, k is 2 and a pointer at (270, 600)
  // lands at (540, 960), the centre. A box without height falls back to 1 instead of dividing by
  // zero.
  const float k = box.h > 0 ? ref.y / box.h : 1;
  const Vec2 p = world().input().pointerPosition;
  effect.transform().setPosition({(p.x - box.x) * k, ref.y - (p.y - box.y) * k, 0});
}

void ButtonManager::KnifeSelect() {
  GameObject& e = gameObject();
  // An owned knife costs nothing more: it is only selected.
  if (progress::knifeOwned(e.name()) == 1) {
    selectEntry();
    juice::playSound(&e);
    refreshEntries();
    if (KnifeScript* knife = KnifeScript::sceneKnife(world())) knife->KnifeSpriteChange();
    return;
  }
  // A balance of 19 is turned down and offered a video; exactly 20 buys the knife and leaves 0.
  if (juice::coins() < knifePrice) {
    if (e.childCount() > 0) juice::playSound(e.child(0));
    if (GameObject* board = juice::ancestor(e, 2); board && board->childCount() > 2)
      if (auto* message = board->child(2)->getComponent<Text>()) message->text = "YOU NEED MORE ";
    // The callback only raises the flag; onFocus does the unlocking, and no coins are taken on
    // that path.
    if (AdMobManager* ads = adWrapper()) ads->showRewardVideoAction(guard([this] { isReward = true; }));
    return;
  }
  juice::playSound(e.parent());
  // Stored before cointest, which reads the balance back for its text: 25 coins show as 5.
  juice::setCoins(juice::coins() - knifePrice);
  if (auto* counter = world().findObjectOfType<CoinScript>()) counter->cointest();
  placeUnlockEffect();
  // Ownership and then selection are saved before the knife's sprite changes and the entries are
  // checked.
  progress::setKnifeOwned(e.name(), 1);
  selectEntry();
  if (KnifeScript* knife = KnifeScript::sceneKnife(world())) knife->KnifeSpriteChange();
  refreshEntries();
}

void ButtonManager::onFocus(bool gained) {
  if (!gained || !isReward) return;
  // Cleared first, so one video unlocks once. The rest repeats the purchase in KnifeSelect without
  // the payment.
  isReward = false;
  GameObject& e = gameObject();
  juice::playSound(e.parent());
  placeUnlockEffect();
  progress::setKnifeOwned(e.name(), 1);
  selectEntry();
  if (KnifeScript* knife = KnifeScript::sceneKnife(world())) knife->KnifeSpriteChange();
  refreshEntries();
}

// ---- load checks: the tree positions each bound operation relies on

bool ButtonManager::validate(LoadContext& ctx) const {
  bool ok = true;
  // need overwrites ctx.field to name the failing operation, so the caller's value is kept and put
  // back at the end.
  const std::string saved = ctx.field;
  const GameObject& b = gameObject();
  // Records a failure and lets the checks go on, so one load can report several problems.
  auto need = [&](bool present, const std::string& op, const std::string& what) {
    if (present) return;
    ctx.field = "ButtonManager." + op;
    ok = ctx.fail(what);
  };
  auto hasSound = [](const GameObject* o) { return o && o->getComponent<AudioSource>(); };
  auto* button = b.getComponent<Button>();
  if (button)
    for (const Binding& binding : button->onClick) {
      // A binding without a target counts as aimed at this button; one aimed at another object
      // isn't judged by this button's tree position.
      if (binding.target.isSet() && binding.target.get() != &b) continue;
      const std::string prefix = "ButtonManager.";
      if (binding.call.compare(0, prefix.size(), prefix) != 0) continue;
      // "ButtonManager.NoThanks" loses its 14-character prefix and leaves "NoThanks".
      const std::string op = binding.call.substr(prefix.size());
      GameObject* b2 = juice::ancestor(const_cast<GameObject&>(b), 2);
      GameObject* b3 = juice::ancestor(const_cast<GameObject&>(b), 3);
      if (op == "NoThanks" || op == "WatchVideo" || op == "nextNoThanks" || op == "NextLevel")
        need(b.parent() && hasSound(b2), op,
             "the button's parent must be its panel and its grandparent must carry the click's AudioSource");
      else if (op == "ExitYes" || op == "ExitNo")
        need(b2 && hasSound(b3), op,
             "the button's grandparent must be the exit menu and its great-grandparent must carry the click's "
             "AudioSource");
      else if (op == "KnifeCustomize") {
        need(hasSound(&b), op, "the button needs an AudioSource");
        GameObject* menu = KnifeSel.get();
        GameObject* back = nullptr;
        if (menu) {
          for (std::size_t i = 0; i < menu->childCount() && !back; ++i)
            if (menu->child(i)->name() == "BackBTN") back = menu->child(i);
        }
        need(menu && back, op, "KnifeSel must be the knife menu, with its back button \"BackBTN\" as a child");
        // Passes when back is null, which the check above has already reported. A found back
        // implies a menu, so the menu pointer can be used.
        need(!back || (hasSound(back) && menu->getComponent<Animator>()), op,
             "\"BackBTN\" needs an AudioSource and its parent an Animator (the trigger \"KnifeMenuBack\")");
      } else if (op == "KnifeCustomizeBack")
        need(b.name() == "BackBTN" && hasSound(&b) && b.parent() && b.parent()->getComponent<Animator>(), op,
             "the knife menu's back button must be named \"BackBTN\", carry an AudioSource and have the menu's "
             "Animator on its parent");
      else if (op == "KnifeSelect")
        need(b.getComponent<tb::KnifeSel>() != nullptr, op, "a knife entry needs a KnifeSel beside it");
    }
  ctx.field = saved;
  return ok;
}

}  // namespace tb
