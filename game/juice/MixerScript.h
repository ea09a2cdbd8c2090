#pragma once
// The mixer: it places the fruit clusters and counts the pieces that fall into
// its trigger region. Each counted piece ("Cutted") shows one more fill layer
// (child 0's children, in order) tinted with the piece's juice colour; the
// other pieces ("CuttedExtra") only splash. When the cluster's last counted
// piece arrives, taps pause for 0.8 s, then (still in the play view) the next
// cluster is placed, the drink (the first child of the mixer's parent) is
// shown and the mixer is emptied.

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class GameManager;

class MixerScript : public Component {
 public:
  void start() override;
  void onTriggerEnter(const Contact& contact) override;
  bool validate(LoadContext& ctx) const override;

  void InsFruitCon();
  void DesFruitCon();
  void FruitDesIns();

  int fruitCount() const { return FruitCount; }
  int totalFruit() const { return TotalFruit; }

 private:
  friend void reflectMixerScript(Reflect<MixerScript>&);
  void placeCluster();
  void hideLayers();
  void splash(GameObject& piece, Vec3 at);

  int FruitCount = 0;
  int TotalFruit = 0;
  Ref<GameManager> gm;
};

}  // namespace tb
