/*
 * Keeps a camera listed with the render module only while it is enabled, and registers its size
 * and background colour as reflected fields.
 */
#include "engine/gfx/Camera.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/gfx/RenderModule.h"

namespace tb {

void Camera::onEnable() { world().module<RenderModule>().add(*this); }
void Camera::onDisable() { world().module<RenderModule>().remove(*this); }

}  // namespace tb

using tb::Camera;
TB_COMPONENT(Camera) { r.field("size", &Camera::size).field("backgroundColor", &Camera::backgroundColor); }
