/*
 * Exposes Tally::Add to the component system under the operation name "Add".
 */
#include "tests/ui/Tally.h"

#include "engine/core/TypeInfo.h"

using tb::test::Tally;
TB_COMPONENT(Tally) { r.op("Add", &Tally::Add); }
