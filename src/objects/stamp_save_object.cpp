/*
 * Fills the saved record of a stamp, tests or repairs its numbers, and turns a saved size into the
 * size at zoom 1. Repaired() works on a copy, so the damaged record itself stays as it was.
 */
#include "objects/stamp_save_object.h"

#include <cmath>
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

namespace {
bool finite(std::optional<float> v) {
  return !v.has_value() || std::isfinite(*v);
}
float finiteOr0(float v) {
  return std::isfinite(v) ? v : 0.0f;
}
// An absent value stays absent. For rotZ this matters: its absence marks an older record, and a 0
// in its place would make LoadedSizeDelta() skip the rescaling.
std::optional<float> finiteOr0(std::optional<float> v) {
  return v.has_value() ? std::optional<float>(finiteOr0(*v)) : v;
}
}  // namespace

bool StampSaveObject::IsWellFormed() const {
  return std::isfinite(posX) && std::isfinite(posY) && std::isfinite(width) &&
         std::isfinite(height) && finite(rotZ) && finite(flipX) && finite(flipY);
}

StampSaveObject StampSaveObject::Repaired() const {
  StampSaveObject r = *this;
  r.posX = finiteOr0(posX);
  r.posY = finiteOr0(posY);
  r.width = finiteOr0(width);
  r.height = finiteOr0(height);
  r.rotZ = finiteOr0(rotZ);
  r.flipX = finiteOr0(flipX);
  r.flipY = finiteOr0(flipY);
  return r;
}

Vec2 StampSaveObject::LoadedSizeDelta(float screenHeight) const {
  if (!FromOlderVersion()) return {width, height};
  // On a screen 1000 high the factor is 2 * (0.5 + 1) = 3, so an old width of 100 becomes 300.
  const float factor = 2.0f * (screenHeight / 2000.0f + 1.0f);
  return {width * factor, height * factor};
}

}  // namespace cb
