#include "shell/popup_manager.h"

#include "platform/core/log.h"
#include "platform/core/singleton.h"
#include "shell/popup_screen.h"

namespace cb {

PopupManager* PopupManager::instance() {
  return cachedInstance<PopupManager>();
}

void PopupManager::start() {
  registerPanels();
}

void PopupManager::registerPanels() {
  for (PopupScreen* p : world().findObjectsOfType<PopupScreen>(true)) {
    if (AllPopupScreens.contains(p->Type) && AllPopupScreens[p->Type].get() != p)
      logError("PopupManager: two panels for " + popupTypeName(p->Type));
    AllPopupScreens[p->Type] = p->ref<PopupScreen>();
  }
}

PopupScreen* PopupManager::panel(PopupType type) {
  auto it = AllPopupScreens.find(type);
  if (it == AllPopupScreens.end() || it->second.get() == nullptr) registerPanels();
  it = AllPopupScreens.find(type);
  return it != AllPopupScreens.end() ? it->second.get() : nullptr;
}

PopupType PopupManager::OpenPopupType() const {
  return PopupScreen::CurrentlyOpenPopup();
}

bool PopupManager::IsPopupOpen() const {
  return OpenPopupType() != PopupType::none;
}

void PopupManager::OpenPopup(PopupType type, std::function<void()> actionAfterPopupClosing) {
  OnPopupClosed = std::move(actionAfterPopupClosing);
  if (type == OpenPopupType()) return;
  // The action just attached runs now, as the open popup closes.
  if (IsPopupOpen()) ClosePopup(OpenPopupType());
  PopupScreen* p = panel(type);
  if (p == nullptr) {
    logError("PopupManager: no panel for " + popupTypeName(type));
    return;
  }
  OnPopupOpened(popupTypeName(type));
  p->Show();
}

bool PopupManager::handlePromoPopupMoment(PromoMoment /*moment*/,
                                          std::function<void()> /*actionAfterPopupClosing*/) {
  return false;
}

void PopupManager::runAfterClose() {
  if (OnPopupClosed) {
    auto action = std::move(OnPopupClosed);
    OnPopupClosed = nullptr;
    action();
  }
  afterClosePopup();
}

void PopupManager::ClosePopup(PopupType type) {
  if (type != PopupType::none && type == OpenPopupType())
    if (PopupScreen* p = panel(type)) p->Hide();
  runAfterClose();
}

void PopupManager::CloseAllPopups() {
  if (IsPopupOpen())
    if (PopupScreen* p = panel(OpenPopupType())) p->Hide();
  runAfterClose();
}

void PopupManager::ShowNotification(const std::string& NotificationString) {
  log("PopupManager: notice: " + NotificationString);
  CloseAllPopups();
  OpenPopup(PopupType::Notification);
}

void PopupManager::ShowWait(bool Status) {
  if (Node* w = waitPanel.get()) w->setActive(Status);
}

void PopupManager::ShowColorPicker(bool show) {
  if (show)
    OpenPopup(PopupType::ColorPicker);
  else
    ClosePopup(PopupType::ColorPicker);
}

void PopupManager::ShowClearPopup(bool show) {
  if (show)
    OpenPopup(PopupType::ClearDrawing);
  else
    ClosePopup(PopupType::ClearDrawing);
}

void PopupManager::ShowDeleteDrawingFromGallery(bool show) {
  if (show)
    OpenPopup(PopupType::DeleteDrawingFromGallery);
  else
    ClosePopup(PopupType::DeleteDrawingFromGallery);
}

void PopupManager::ShowDeleteCreatedMandala(bool show) {
  if (show)
    OpenPopup(PopupType::DeleteCreatedMandala);
  else
    ClosePopup(PopupType::DeleteCreatedMandala);
}

// The zoom explanation has no panel yet.
void PopupManager::ShowZoomExplain(bool /*show*/) {}

}  // namespace cb
