/*
 * Sizes an image's element to its picture and describes the image by sprite and colour. Without a
 * known picture or a RectTransform the element keeps its size.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/RectTransform.h"

namespace tb {

void Image::SetNativeSize() {
  const PictureInfo* info = PictureLibrary::find(sprite);
  auto* rt = getComponent<RectTransform>();
  if (!info || !rt) return;
  rt->sizeDelta = {float(info->width), float(info->height)};
  // With the anchors together their span is zero, so `sizeDelta` alone is the size.
  rt->anchorMax = rt->anchorMin;
}

void Image::describe(Value& entry) const {
  entry.set("sprite", FieldTraits<SpriteAsset>::write(sprite));
  entry.set("color", FieldTraits<Color>::write(color));
}

}  // namespace tb

using tb::Image;
TB_COMPONENT(Image) {
  r.field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("raycastTarget", &Image::raycastTarget)
      .op("SetNativeSize", &Image::SetNativeSize);
}
