/*
 * Collects the falling pieces, fills the mixer layer by layer and replaces the cluster once enough
 * have arrived. placeCluster() sets TotalFruit, onTriggerEnter() counts FruitCount up to it, and
 * FruitDesIns() follows 0.8 s later with the next cluster and an emptied mixer. The current
 * cluster is kept in GameManager's activeFruitCont, so start() must have found the manager before
 * a cluster can be placed or removed.
 */
#include "game/juice/MixerScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/gfx/ParticleEffect.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/juice/GameManager.h"
#include "game/juice/JuiceScene.h"
#include "game/juice/KnifeScript.h"
#include "game/juice/RandomDrinkSprite.h"

namespace tb {

void reflectMixerScript(Reflect<MixerScript>& r) {
  r.field("FruitCount", &MixerScript::FruitCount)
      .field("TotalFruit", &MixerScript::TotalFruit)
      .op("InsFruitCon", &MixerScript::InsFruitCon)
      .op("DesFruitCon", &MixerScript::DesFruitCon)
      .op("FruitDesIns", &MixerScript::FruitDesIns);
}

TB_COMPONENT(MixerScript) { reflectMixerScript(r); }

void MixerScript::start() {
  gm = world().findObjectOfType<GameManager>();
  hideLayers();
}

void MixerScript::hideLayers() {
  if (transform().childCount() == 0) return;
  Transform& fill = *transform().child(0);
  for (std::size_t i = 0; i < fill.childCount(); ++i) fill.child(i)->gameObject().setActive(false);
}

void MixerScript::placeCluster() {
  GameManager* g = gm.get();
  if (!g) return;
  // The old cluster goes first, so there is never more than one current cluster.
  if (GameObject* old = g->activeFruitCont.get()) world().destroy(*old);
  GameObject* storage = g->FruitStorage.get();
  if (!storage || storage->childCount() == 0) return;
  const int n = static_cast<int>(storage->childCount());
  // Picks a template index: three templates give 0 to 2. The check above keeps n at 1 or more, so
  // the bounds stay valid.
  const int r = world().random().range(n - 1, 0);
  GameObject* cluster = world().instantiate(*storage->child(static_cast<std::size_t>(r)), {0, 1.8f, 0});
  if (!cluster) return;
  g->activeFruitCont = cluster;
  cluster->setActive(true);
  // Each direct child of the cluster stands for one counted piece: five children need five pieces
  // tagged "Cutted".
  TotalFruit = static_cast<int>(cluster->childCount());
}

void MixerScript::InsFruitCon() { placeCluster(); }

void MixerScript::splash(GameObject& piece, Vec3 at) {
  if (piece.childCount() > 0) {
    GameObject& drop = *piece.child(0);
    drop.setActive(true);
    drop.transform().setPosition(at);
    drop.transform().setRotation(Quat(1, 0, 0, 0));
    world().destroy(drop, 1.0f);
    // The drop must leave the piece before the piece is destroyed 0.02 s later, or it would go
    // with it instead of lasting its full second.
    drop.transform().setParent(nullptr, true);
  }
  world().destroy(piece, 0.02f);
}

void MixerScript::onTriggerEnter(const Contact& contact) {
  GameObject* piece = world().object(contact.otherObject);
  if (!piece) return;
  if (piece->compareTag("Cutted")) {
    if (transform().childCount() > 0) {
      Transform& fill = *transform().child(0);
      // The count before this piece is the index of the next layer: with two pieces in, layer 2,
      // the third, lights up. Pieces beyond the last layer still count but show nothing.
      if (FruitCount >= 0 && static_cast<std::size_t>(FruitCount) < fill.childCount()) {
        GameObject& layer = fill.child(static_cast<std::size_t>(FruitCount))->gameObject();
        layer.setActive(true);
        // The colour is read before splash() detaches child 0 from the piece.
        auto* effect = piece->childCount() > 0 ? piece->child(0)->getComponent<ParticleEffect>() : nullptr;
        if (auto* picture = layer.getComponent<SpriteRenderer>(); picture && effect)
          picture->color = effect->startColor;
      }
    }
    if (auto* anim = getComponent<Animator>()) anim->SetTrigger("FruitHit");
    splash(*piece, {-1.8f, -1.8f, 0});
    FruitCount = FruitCount + 1;
    // Pieces of an earlier cluster still falling count towards the current
    // one; should they carry the count past its size, an equality test would
    // never hold again and the level would stall with no cluster to cut. A
    // count that reaches or passes the size completes the cluster (none
    // completes while no cluster is placed).
    if (TotalFruit > 0 && FruitCount >= TotalFruit) {
      // Blocks taps until FruitDesIns() lifts the block.
      if (KnifeScript* knife = KnifeScript::sceneKnife(world())) knife->cantPlay = true;
      juice::playSound(&gameObject());
      // Reset at once, not in FruitDesIns(), so pieces landing during the 0.8 s count towards the
      // next cluster.
      FruitCount = 0;
      invoke("FruitDesIns", 0.8f);
    }
  }
  // This second kind of piece splashes but adds neither a layer nor to the count.
  if (piece->compareTag("CuttedExtra")) splash(*piece, {-1.8f, -1.6f, 0});
}

void MixerScript::FruitDesIns() {
  // Comes before the early return below; otherwise leaving play during the delay would keep taps
  // blocked.
  if (KnifeScript* knife = KnifeScript::sceneKnife(world())) knife->cantPlay = false;
  // Play may have ended during the delay, and then no new cluster is wanted.
  if (juice::cameraPlayable(world()) != 1) return;
  placeCluster();
  // The finished drink appears as the layers in the mixer are hidden.
  if (GameObject* parent = gameObject().parent(); parent && parent->childCount() > 0) parent->child(0)->setActive(true);
  hideLayers();
}

void MixerScript::DesFruitCon() {
  FruitCount = 0;
  if (GameManager* g = gm.get())
    if (GameObject* cluster = g->activeFruitCont.get()) world().destroy(*cluster);
  // A total of 0 switches the completion test off, so pieces still falling cannot complete a
  // removed cluster.
  TotalFruit = 0;
  hideLayers();
}

bool MixerScript::validate(LoadContext& ctx) const {
  bool ok = true;
  const std::string saved = ctx.field;
  ctx.field = "MixerScript";
  if (!getComponent<Collider2D>()) ok = ctx.fail("the mixer needs a trigger collider (the region pieces fall into)");
  if (transform().childCount() == 0 || transform().child(0)->childCount() == 0)
    ok = ctx.fail("child 0 must be the fill container, with the fill layers as its children");
  GameObject* parent = gameObject().parent();
  GameObject* drink = parent && parent->childCount() > 0 ? parent->child(0) : nullptr;
  // The name matters as well as the place: FruitDesIns() takes the drink by position, hideDrink()
  // finds it by name.
  if (!drink || drink->name() != "Drink" || !drink->getComponent<RandomDrinkSprite>())
    ok = ctx.fail(
        "the first child of the mixer's parent must be the drink: an object named \"Drink\" with a "
        "RandomDrinkSprite");
  ctx.field = saved;
  return ok;
}

}  // namespace tb
