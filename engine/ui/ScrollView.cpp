/*
 * Registers the scroll view's content and position fields for scene data.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/TypeInfo.h"

using tb::ScrollView;
TB_COMPONENT(ScrollView) {
  r.field("content", &ScrollView::content).field("verticalNormalizedPosition", &ScrollView::verticalNormalizedPosition);
}
