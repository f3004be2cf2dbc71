// The one entry point to the popups: opens and closes them by type, one at a time, runs the
// action attached to the open popup when it closes, and shows the wait panel. The promotion
// moments, the notification texts and the companion-app offer come with their popups.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "drawing/i_popups.h"
#include "platform/core/node.h"
#include "platform/core/signal.h"
#include "shell/popup_type.h"
#include "storage/i_gallery_popups.h"
#include "storage/i_save_notices.h"

namespace cb {

class Image;
class Label;
class PopupScreen;
class PromoPopupScreen;
class UICanvas;

class PopupManager : public Component, public IPopups, public ISaveNotices, public IGalleryPopups {
 public:
  // The example video: how a mandala is drawn.
  static constexpr const char* kExampleVideoUrl =
      "https://www.youtube.com/results?search_query=how+to+draw+a+mandala";
  // The notice's buttons in its panel's units: OK alone in the middle, or beside the folder
  // button, which stands on the left.
  static constexpr float kNoticeOkAloneX = 116, kNoticeOkBesideX = 208, kNoticeFolderX = 24,
                         kNoticeButtonY = 24;

  PopupManager() = default;
  PopupManager(const PopupManager&) = default;

  // The live one of the current world, found on first use and kept.
  static PopupManager* instance();

  std::map<PopupType, Ref<PopupScreen>> AllPopupScreens;
  // The promotions still available in this run: it only ever shrinks.
  std::map<PopupType, Ref<PromoPopupScreen>> AllPromoScreens;
  std::function<void()> OnPopupClosed;
  // The flags of the start: `appStarthandled` once the start moment ran, `appStartHandled`
  // once the start step ended (focus changes before it are not acted on).
  bool appStarthandled = false;
  bool appStartHandled = false;
  // The app-close moment is under way: closing its popup quits the app.
  bool appExitByBackButtonTried = false;
  std::string specificAppPackageName;
  Ref<Node> waitPanel;
  Ref<Image> SpecificAppIcon;
  Ref<Label> SpecificAppText;
  // The canvas the popups offered at any screen lie on; it follows the screen's size.
  Ref<UICanvas> promoCanvas;
  // The notice popup's text, its OK button and the button that opens a saved file's folder.
  Ref<Label> NotificationText;
  Ref<Node> NotificationOkButton, NotificationFolderButton;
  // Shuffles the remote lists; tests seed it.
  std::mt19937 random{std::random_device{}()};
  // After any popup closed.
  Signal<> afterClosePopup;
  // Screen views and opened popups, by type name.
  Signal<const std::string&> OnPopupOpened;

  void OpenPopup(PopupType type, std::function<void()> actionAfterPopupClosing = {});
  void ClosePopup(PopupType type);
  void ShowWait(bool Status) override;
  // Closes every popup and shows the text in the notification popup.
  void ShowNotification(const std::string& NotificationString) override;
  // The same, with a button that opens `folder` in the desktop's file manager.
  void ShowFileNotice(const std::string& text, const std::string& folder) override;
  // The notice's folder button: the folder opens and the notice closes.
  void OpenNoticeFolder();
  PopupType OpenPopupType() const;
  // Offers the promotion due at this moment, with the action to run when it closes; true when
  // one opened. When none is due the caller goes on at once.
  virtual bool handlePromoPopupMoment(PromoMoment moment,
                                      std::function<void()> actionAfterPopupClosing);
  bool IsPromoAvailable(PopupType type) const;
  void RemovePromoFromAvailableList(PopupType type);
  void SetDontAsk(PopupType type);
  // Picks the companion app with an icon that the companion-app popup offers.
  void SetSpecificAppPopup();

  int StartNumber() const { return startNumber_; }
  int FirstStartSecond() const { return firstStartSecond_; }
  bool AdClicked() const { return adClicked_; }
  void SetAdClicked(bool value);

  // The promotions' buttons.
  void ShowReviewPopup(bool show);
  void ShowReviewClean();
  void ShowFacebookPopup(bool show);
  void ShowMorePopup(bool show);
  void ShowSpecificAppPopup(bool show);
  void AcceptReviewPopup();
  void DontAskReviewPopup();
  void DoRate();
  void OpenSpecificAppUrl();
  void DontAskFacebook();
  // The maker's other app `package`, from the other-apps popup.
  void OpenOtherAppUrl(const std::string& package);
  // The explanations: mystery pages, the example video (its link opens in the browser).
  void ShowMysteryPopup(bool show);
  void ShowExampleYoutubePopup(bool show);
  void OpenExampleYoutube();
  void ShowNotificationPopup(bool show);
  // Debug: forgets every stored preference, counters and don't-ask answers included.
  void DeleteAllPreferences();
  // An advert was opened by the user; a banner brings the user back.
  void InterstitialOpened() { SetAdClicked(true); }
  void BannerOpened();

  bool IsPopupOpen() const override;
  void ShowColorPicker(bool show) override;
  void ShowClearPopup(bool show) override;
  void CloseAllPopups() override;
  // Opens the explanation of zooming once per installation; false, or any later call, closes
  // it.
  void ShowZoomExplain(bool show) override;
  // The gallery's delete confirmations.
  void ShowDeleteDrawingFromGallery(bool show) override;
  void ShowDeleteCreatedMandala(bool show) override;

  void start() override;
  void update() override;
  // A share sheet or another app took the focus, or gave it back: the wait is over. Coming
  // back runs the start moment once, or the moment after an opened advert.
  void onApplicationFocus(bool focused) override;

 private:
  void registerPanels();
  PopupScreen* panel(PopupType type);
  void runAfterClose();
  void openUrl(const std::string& url);
  void shuffle(std::vector<std::string>& entries);
  void showNotice(const std::string& text, const std::string& folder);
  // The promotion of `list` to offer now, if any.
  PromoPopupScreen* choosePromo(const std::string& list);

  int startNumber_ = 0;
  int firstStartSecond_ = 0;
  bool adClicked_ = false;
  int canvasWidth_ = 0, canvasHeight_ = 0;
  std::string noticeFolder_;
};

}  // namespace cb
