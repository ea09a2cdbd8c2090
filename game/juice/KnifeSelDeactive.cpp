/*
 * Registers Deact under the name by which it is called.
 */
#include "game/juice/KnifeSelDeactive.h"

namespace tb {

TB_COMPONENT(KnifeSelDeactive) { r.op("Deact", &KnifeSelDeactive::Deact); }

}  // namespace tb
