/*
 * Brings one knife entry into line with the saved selection and ownership. The entry's object name
 * links it to both: as a number it is compared with the selected knife, as text it is the key for
 * ownership. Check() reads everything afresh and sets each mark both ways, so it can be run again
 * after a change, on every entry whose state may differ.
 */
#include "game/juice/KnifeSel.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/juice/ButtonManager.h"
#include "game/juice/JuiceScene.h"
#include "game/juice/KnifeScript.h"
#include "game/progress/Progress.h"

namespace tb {

TB_COMPONENT(KnifeSel) { r.op("Check", &KnifeSel::Check); }

GameObject* KnifeSel::previewOf(GameObject& entry) {
  // Three steps up from the entry is the menu itself; a shorter tree or too few children gives
  // null.
  GameObject* r = juice::ancestor(entry, 3);
  return r && r->childCount() > 2 ? r->child(2) : nullptr;
}

void KnifeSel::start() { Check(); }

void KnifeSel::Check() {
  GameObject& e = gameObject();
  // Written before ownership is read below, so entry "0" shows as owned even with a new save.
  progress::setKnifeOwned(0, 1);
  auto* picture = e.childCount() > 0 ? e.child(0)->getComponent<Image>() : nullptr;
  const bool selected = progress::knifeSel() == juice::entryNumber(e.name());
  if (auto* outline = e.getComponent<Outline>()) outline->SetOn(selected);
  // Only the selected entry writes the shared preview, so the order in which entries run does not
  // matter.
  if (selected)
    if (GameObject* preview = previewOf(e))
      if (auto* image = preview->getComponent<Image>(); image && picture) image->sprite = picture->sprite;
  const bool owned = progress::knifeOwned(e.name()) == 1;
  if (picture) picture->color = owned ? Color(1, 1, 1, 1) : Color(0, 0, 0, 1);
  // Entry "0" is left alone, as it may have no lock mark.
  if (e.name() != "0" && e.childCount() > 1) e.child(1)->setActive(!owned);
}

bool KnifeSel::validate(LoadContext& ctx) const {
  bool ok = true;
  const std::string saved = ctx.field;
  ctx.field = "KnifeSel";
  GameObject& e = gameObject();
  const int number = juice::entryNumber(e.name());
  const KnifeScript* knife = juice::findInFile<KnifeScript>(ctx);
  if (number < 0)
    ok = ctx.fail("a knife entry is named with its knife number in decimal, not '" + e.name() + "'");
  else if (knife && static_cast<std::size_t>(number) >= knife->Knifes.size())
    ok = ctx.fail("entry '" + e.name() + "' names no picture of KnifeScript.Knifes (it has " +
                  std::to_string(knife->Knifes.size()) + ")");
  if (!e.getComponent<ButtonManager>() || !e.getComponent<Outline>() || !e.getComponent<AudioSource>())
    ok = ctx.fail("a knife entry needs a ButtonManager, an Outline and an AudioSource beside its KnifeSel");
  if (e.childCount() == 0 || !e.child(0)->getComponent<Image>() || !e.child(0)->getComponent<AudioSource>())
    ok = ctx.fail("child 0 must be the knife's Image with the short-coins AudioSource");
  if (number != 0 && e.childCount() < 2) ok = ctx.fail("child 1 must be the lock mark");
  // Each level is fetched separately, so a missing parent also leaves those above it null and each
  // gets its own message.
  GameObject* p = e.parent();
  GameObject* q = p ? p->parent() : nullptr;
  GameObject* r = q ? q->parent() : nullptr;
  if (!p || !p->getComponent<AudioSource>()) ok = ctx.fail("the entries' parent must carry the unlock AudioSource");
  // One child without a KnifeSel is enough to fail the load.
  if (p)
    for (std::size_t i = 0; i < p->childCount(); ++i)
      if (!p->child(i)->getComponent<KnifeSel>())
        ok = ctx.fail("every child of the entries' parent must be a knife entry; '" + p->child(i)->name() +
                      "' has no KnifeSel");
  if (!q || q->childCount() < 4 || !q->child(2)->getComponent<Text>())
    ok = ctx.fail("the entries' grandparent needs the message Text as child 2 and the unlock effect as child 3");
  if (!r || r->childCount() < 3 || !r->child(2)->getComponent<Image>())
    ok = ctx.fail("the menu (the entries' great-grandparent) needs the preview Image as child 2");
  ctx.field = saved;
  return ok;
}

}  // namespace tb
