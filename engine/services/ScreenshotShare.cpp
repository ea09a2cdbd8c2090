/*
 * Lets a scene object reach the share button by operation name: both operations forward to the
 * button owned by the world's services module, so the component keeps no state.
 */
#include "engine/services/ScreenshotShare.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/services/ServicesModule.h"

namespace tb {

TB_COMPONENT(ScreenshotShare) {
  r.op("TakeScreenshot", &ScreenshotShare::TakeScreenshot).op("OpenShareButton", &ScreenshotShare::OpenShareButton);
}

void ScreenshotShare::TakeScreenshot() { world().module<ServicesModule>().share().takeScreenshot(world()); }

void ScreenshotShare::OpenShareButton() { world().module<ServicesModule>().share().open(); }

}  // namespace tb
