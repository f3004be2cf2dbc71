// The one entry point to the popups: opens and closes them by type, one at a time, runs the
// action attached to the open popup when it closes, and shows the wait panel. The promotion
// moments, the notification texts and the companion-app offer come with their popups.
#pragma once

#include <functional>
#include <map>

#include "drawing/i_popups.h"
#include "platform/core/node.h"
#include "platform/core/signal.h"
#include "shell/popup_type.h"
#include "storage/i_gallery_popups.h"
#include "storage/i_save_notices.h"

namespace cb {

class PopupScreen;

class PopupManager : public Component, public IPopups, public ISaveNotices, public IGalleryPopups {
 public:
  PopupManager() = default;
  PopupManager(const PopupManager&) = default;

  // The live one of the current world, found on first use and kept.
  static PopupManager* instance();

  std::map<PopupType, Ref<PopupScreen>> AllPopupScreens;
  std::function<void()> OnPopupClosed;
  Ref<Node> waitPanel;
  // After any popup closed.
  Signal<> afterClosePopup;
  // Screen views and opened popups, by type name.
  Signal<const std::string&> OnPopupOpened;

  void OpenPopup(PopupType type, std::function<void()> actionAfterPopupClosing = {});
  void ClosePopup(PopupType type);
  void ShowWait(bool Status) override;
  // Closes every popup and shows the text in the notification popup.
  void ShowNotification(const std::string& NotificationString) override;
  PopupType OpenPopupType() const;
  // Offers the promotion due at this moment, with the action to run when it closes; true when
  // one opened. The promotions come with their panels: until then none is due, and the caller
  // goes on at once.
  virtual bool handlePromoPopupMoment(PromoMoment moment,
                                      std::function<void()> actionAfterPopupClosing);

  bool IsPopupOpen() const override;
  void ShowColorPicker(bool show) override;
  void ShowClearPopup(bool show) override;
  void CloseAllPopups() override;
  void ShowZoomExplain(bool show) override;
  // The gallery's delete confirmations.
  void ShowDeleteDrawingFromGallery(bool show) override;
  void ShowDeleteCreatedMandala(bool show) override;

  void start() override;
  // A share sheet or another app took the focus, or gave it back: the wait is over.
  void onApplicationFocus(bool /*focused*/) override { ShowWait(false); }

 private:
  void registerPanels();
  PopupScreen* panel(PopupType type);
  void runAfterClose();
};

}  // namespace cb
