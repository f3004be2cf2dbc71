#include "objects/text_manager.h"

#include "platform/core/world.h"

namespace cb {

void TextManager::DeactivateTextEditMode(bool /*pTappedGreenButtonInToolset*/) {}

void TextManager::ToggleTextDragable(bool /*on*/) {}

void TextManager::DeactivateEditModeIfClickedOnNonUIObject() {}

void TextManager::SetPosition(Vec3 /*pPosition*/) {}

void TextManager::UndoCreate(Node* object) {
  // With no text to unsubscribe, undoing a creation only removes the object.
  if (object != nullptr) world().destroy(object);
}

void TextManager::UndoChange(const UndoStackObject& /*record*/) {}

void TextManager::ShowContainer() {}

}  // namespace cb
