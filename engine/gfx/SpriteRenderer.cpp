/*
 * Registers the sprite with its world's RenderModule while enabled, and supplies the outline its
 * picture gives: the declared one, else a rectangle of the picture's size.
 */
#include "engine/gfx/SpriteRenderer.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/gfx/RenderModule.h"

namespace tb {

void SpriteRenderer::onEnable() { world().module<RenderModule>().add(*this); }
void SpriteRenderer::onDisable() { world().module<RenderModule>().remove(*this); }

void SpriteRenderer::describe(Value& entry) const {
  entry.set("sprite", FieldTraits<SpriteAsset>::write(sprite));
  entry.set("color", FieldTraits<Color>::write(color));
}

bool SpriteRenderer::defaultOutline(std::vector<Vec2>& outline) const {
  const PictureInfo* info = PictureLibrary::find(sprite);
  // An empty path or a failed load ends here, with `outline` left as it was.
  if (!info) return false;
  if (!info->outline.empty()) {
    outline = info->outline;
    return true;
  }
  // Half extents in world units, hence 200 rather than 100: a picture 300 pixels wide gives hw =
  // 1.5 and spans -1.5 to 1.5.
  float hw = float(info->width) / 200.0f, hh = float(info->height) / 200.0f;
  outline = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  return true;
}

}  // namespace tb

using tb::SpriteRenderer;
TB_COMPONENT(SpriteRenderer) {
  r.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .field("sortingLayer", &SpriteRenderer::sortingLayer)
      .field("sortingOrder", &SpriteRenderer::sortingOrder);
}
