#include "objects/stamp_save_object.h"

#include <utility>

namespace cb {

StampSaveObject::StampSaveObject(float pPosX, float pPosY, float pWidth, float pHeight,
                                 std::optional<float> pRotZ, std::optional<float> pFlipX,
                                 std::optional<float> pFlipY, std::string pSpriteName,
                                 int32_t pSortingOrder) {
  posX = pPosX;
  posY = pPosY;
  width = pWidth;
  height = pHeight;
  rotZ = pRotZ;
  flipX = pFlipX;
  flipY = pFlipY;
  spriteName = std::move(pSpriteName);
  sortingOrder = pSortingOrder;
}

Vec2 StampSaveObject::LoadedSizeDelta(float screenHeight) const {
  if (!FromOlderVersion()) return {width, height};
  const float factor = 2.0f * (screenHeight / 2000.0f + 1.0f);
  return {width * factor, height * factor};
}

}  // namespace cb
