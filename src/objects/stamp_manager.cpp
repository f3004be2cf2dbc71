#include "objects/stamp_manager.h"

#include "platform/core/world.h"

namespace cb {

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
