#include "shell/popup_manager.h"

#include "platform/core/singleton.h"

namespace cb {

PopupManager* PopupManager::instance() {
  return cachedInstance<PopupManager>();
}

void PopupManager::ShowColorPicker(bool /*show*/) {}

void PopupManager::ShowClearPopup(bool /*show*/) {}

void PopupManager::CloseAllPopups() {}

void PopupManager::ShowZoomExplain(bool /*show*/) {}

}  // namespace cb
