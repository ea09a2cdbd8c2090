/*
 * Binds CoinDes as an operation that has the world destroy its owner.
 */
#include "game/juice/CoinDestroy.h"

#include "engine/core/World.h"

namespace tb {

TB_COMPONENT(CoinDestroy) { r.op("CoinDes", &CoinDestroy::CoinDes); }

void CoinDestroy::CoinDes() { world().destroy(gameObject()); }

}  // namespace tb
