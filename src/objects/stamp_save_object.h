// The save record of one placed stamp, with the rules for bringing it back to life.
#pragma once

#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/formats/save_records.h"

namespace cb {

struct StampSaveObject : StampSaveRecord {
  StampSaveObject() = default;
  StampSaveObject(float pPosX, float pPosY, float pWidth, float pHeight, std::optional<float> pRotZ,
                  std::optional<float> pFlipX, std::optional<float> pFlipY, std::string pSpriteName,
                  int32_t pSortingOrder);
  explicit StampSaveObject(const StampSaveRecord& record) : StampSaveRecord(record) {}

  // Every number is finite (a damaged file may hold NaN or infinities).
  bool IsWellFormed() const;
  // The same record with every number that is not finite set to 0.
  StampSaveObject Repaired() const;

  // Only an explicit -1 flips; 1 and an absent value leave the axis as it is.
  bool FlipXOnLoad() const { return flipX.has_value() && *flipX == -1.0f; }
  bool FlipYOnLoad() const { return flipY.has_value() && *flipY == -1.0f; }
  // Older versions wrote no rotation, and sizes on another scale.
  bool FromOlderVersion() const { return !rotZ.has_value(); }
  float LoadedRotationZ() const { return rotZ.value_or(0.0f); }
  // The size the stamp takes at zoom 1, before its size limits, on a screen this high.
  Vec2 LoadedSizeDelta(float screenHeight) const;
  // Where the container goes: the saved position, behind the page's own depth.
  Vec3 LoadedPosition() const { return {posX, posY, -2.0f}; }
};

}  // namespace cb
