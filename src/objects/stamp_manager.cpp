#include "objects/stamp_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace cb {

void StampManager::PrepareSpawnGrid() {
  if (spawnGridPrepared_) return;
  spawnGridPrepared_ = true;
  const Screen& screen = world().screen();
  spawnGridEdges = spawnGridEdges * static_cast<float>(screen.width);
  const float cell = 0.1f * static_cast<float>(screen.height);
  const float columns = cell > 0 ? (spawnGridEdges.y - spawnGridEdges.x) / cell : 0.0f;
  // At least one column, so a narrow window still places stamps.
  maxStampsOnEachAxis = {std::max(1.0f, std::trunc(columns)), 2};
}

Vec3 StampManager::GetNextPositionOnSpawnGrid() {
  PrepareSpawnGrid();
  const Screen& screen = world().screen();
  const float w = static_cast<float>(screen.width);
  const float c = 0.1f * static_cast<float>(screen.height);
  const float m = maxStampsOnEachAxis.x;
  const float col = stampSpawnIndex.x;
  const float row = stampSpawnIndex.y;
  const Vec3 position{w / 2 - m * c / 2 + c * col + c / 2,
                      static_cast<float>(2 * (screen.height / 3)) + c * (1 - row), -2};
  stampSpawnIndex.x += 1;
  if (stampSpawnIndex.x >= m) {
    stampSpawnIndex.x = 0;
    stampSpawnIndex.y += 1;
  }
  if (stampSpawnIndex.y > 2) stampSpawnIndex = {0, 0};
  return position;
}

void StampManager::DeactivateStampEditMode(bool /*pTappedGreenButtonInToolset*/) {}

void StampManager::DeactivateEditModeIfClickedOnNonUIObject() {}

void StampManager::SetPosition(Vec3 /*pPosition*/) {}

void StampManager::UndoCreate(Node* object) {
  // With no stamp to unsubscribe, undoing a creation only removes the object.
  if (object != nullptr) world().destroy(object);
}

void StampManager::UndoChange(const UndoStackObject& /*record*/) {}

void StampManager::ShowContainer() {}

}  // namespace cb
