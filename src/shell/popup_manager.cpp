#include "shell/popup_manager.h"

#include <algorithm>

#include "platform/core/device_memory.h"
#include "platform/core/log.h"
#include "platform/core/singleton.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/os/process_launcher.h"
#include "platform/text/translate.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/url_opener.h"
#include "services/remote_settings.h"
#include "shell/coloring_screen.h"
#include "shell/promo_popup_screen.h"
#include "shell/settings_locale.h"
#include "shell/settings_theme.h"
#include "shell/window_manager.h"

namespace cb {
namespace {

// Empty parts are kept: "a,,b" gives three entries, and an empty list gives one empty entry, not
// none.
std::vector<std::string> splitAtCommas(const std::string& list) {
  std::vector<std::string> out;
  size_t from = 0;
  while (true) {
    const size_t comma = list.find(',', from);
    out.push_back(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) return out;
    from = comma + 1;
  }
}

// Strips spaces and no other blanks: " ab " has its first letter at 1 and its last at 2, so two
// characters are taken. A text of spaces alone becomes empty.
std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

PopupManager* PopupManager::instance() {
  return cachedInstance<PopupManager>();
}

void PopupManager::start() {
  Preferences& prefs = preferences();
  // Counts this run too, so the very first start is number 1; the start limits for promotions rely
  // on that.
  startNumber_ = prefs.getInt("startnumber", 0) + 1;
  prefs.setInt("startnumber", startNumber_);
  firstStartSecond_ = prefs.getInt("firstStartSecond", 0);
  // Below 1 means that no first start was noted yet. Once written it stays, as the wait before the
  // first promotion is measured from it.
  if (firstStartSecond_ < 1) {
    firstStartSecond_ = PromoPopupScreen::SecondClockNow();
    prefs.setInt("firstStartSecond", firstStartSecond_);
  }
  // The click is kept in the preferences, so a return from an ad is recognised even when the app
  // was ended in between.
  if (prefs.getInt("AdClicked", 0) == 1) adClicked_ = true;
  registerPanels();
  for (auto& [type, screen] : AllPopupScreens)
    if (auto* promo = dynamic_cast<PromoPopupScreen*>(screen.get())) {
      // The stored answer has to be loaded before dontAsk is read, or a refused promotion would be
      // listed again.
      promo->loadStored();
      if (!promo->dontAsk) AllPromoScreens[type] = promo->ref<PromoPopupScreen>();
    }
  // Too little memory for the rating dialog and the social network's share.
  const int memory = DeviceMemory::SystemMemorySize();
  if (memory < RemoteSettings::Settings().min_memory_for_review) {
    log("PopupManager: " + std::to_string(memory) + " MB: no rating request");
    RemovePromoFromAvailableList(PopupType::Review);
    RemovePromoFromAvailableList(PopupType::FacebookShareApp);
  }
  // Comes after the list is filled, since it may take SpecificApp out, and before the first moment
  // that could choose it.
  SetSpecificAppPopup();
  // Two flags differ by one capital: appStartHandled says that start is done, appStarthandled that
  // the AppStart moment was offered. Focus events before this line are turned away, so one is
  // reported by hand.
  appStartHandled = true;
  onApplicationFocus(true);
}

void PopupManager::update() {
  UICanvas* c = promoCanvas.get();
  const Screen& s = world().screen();
  if (c == nullptr || (s.width == canvasWidth_ && s.height == canvasHeight_)) return;
  canvasWidth_ = s.width;
  canvasHeight_ = s.height;
  c->setScaleFactor(ColoringScreen::scaleFor(s.width, s.height));
}

void PopupManager::onApplicationFocus(bool focused) {
  // Any change of focus takes the wait panel down, even before start is done.
  ShowWait(false);
  if (!appStartHandled || !focused) return;
  // A return from an ad goes before the app start, whose moment then waits for the next focus.
  if (adClicked_) {
    handlePromoPopupMoment(PromoMoment::BackFromOpenedAd, {});
    SetAdClicked(false);
  } else if (!appStarthandled) {
    appStarthandled = true;
    handlePromoPopupMoment(PromoMoment::AppStart, {});
  }
}

void PopupManager::SetAdClicked(bool value) {
  adClicked_ = value;
  preferences().setInt("AdClicked", value ? 1 : 0);
}

// May run again at any time: a panel already known replaces itself, and a dead reference is
// overwritten quietly. Of two live panels for one type, the one found later is kept after the
// error.
void PopupManager::registerPanels() {
  for (PopupScreen* p : world().findObjectsOfType<PopupScreen>(true)) {
    if (AllPopupScreens.contains(p->Type) && AllPopupScreens[p->Type].get() != p &&
        AllPopupScreens[p->Type].get() != nullptr)
      logError("PopupManager: two panels for " + popupTypeName(p->Type));
    AllPopupScreens[p->Type] = p->ref<PopupScreen>();
  }
}

bool PopupManager::IsPromoAvailable(PopupType type) const {
  auto it = AllPromoScreens.find(type);
  return it != AllPromoScreens.end() && it->second.get() != nullptr;
}

void PopupManager::RemovePromoFromAvailableList(PopupType type) {
  AllPromoScreens.erase(type);
}

// Reaches the promotion through the available list, so it does nothing once the entry is gone.
// Callers use it before they close the popup, because closing erases that entry.
void PopupManager::SetDontAsk(PopupType type) {
  auto it = AllPromoScreens.find(type);
  if (it == AllPromoScreens.end()) return;
  if (PromoPopupScreen* promo = it->second.get()) promo->SetNoMore();
}

void PopupManager::shuffle(std::vector<std::string>& entries) {
  // With no entries, size() - 1 would wrap round to a huge number, so short lists leave early.
  if (entries.size() < 2) return;
  std::uniform_int_distribution<size_t> pick(0, entries.size() - 1);
  for (size_t i = 0; i < entries.size(); ++i)
    std::swap(entries[i], entries[pick(random)]);
}

// A promotion that is no longer available is passed over, but the first available one settles the
// matter: if it may not be shown, the answer is null and the rest are not tried. With Review
// removed and OtherApps left, a list of the two yields OtherApps in either order.
PromoPopupScreen* PopupManager::choosePromo(const std::string& list) {
  std::vector<std::string> entries = splitAtCommas(list);
  shuffle(entries);
  for (const std::string& entry : entries) {
    const std::optional<PopupType> type = parsePopupType(trimmed(entry));
    // A name that is no popup ends the attempt.
    if (!type) return nullptr;
    if (!IsPromoAvailable(*type)) continue;
    PromoPopupScreen* promo = AllPromoScreens[*type].get();
    if (promo->dontAsk) return nullptr;
    if (*type == PopupType::FacebookShareApp && !PromoPopupScreen::SocialAppInstalled())
      return nullptr;
    return promo;
  }
  return nullptr;
}

// A missing or dead entry starts a new search of the world, so panels made after start are found
// on first use. Callers must still expect null.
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
  // Asking for the popup that is already open just swaps its closing action; the earlier one is
  // dropped without running.
  if (type == OpenPopupType()) {
    OnPopupClosed = std::move(actionAfterPopupClosing);
    return;
  }
  // The open popup closes first with its own action; the new one's waits for its own closing.
  if (IsPopupOpen()) ClosePopup(OpenPopupType());
  // Set after the close above, which runs and empties this member: an action stored sooner would
  // go off straight away.
  OnPopupClosed = std::move(actionAfterPopupClosing);
  PopupScreen* p = panel(type);
  if (p == nullptr) {
    logError("PopupManager: no panel for " + popupTypeName(type));
    return;
  }
  OnPopupOpened(popupTypeName(type));
  // Scripts wait for this line before they press an answer.
  log("PopupManager: opens " + popupTypeName(type));
  p->Show();
}

// Returns true when a promotion opened. On false the action is dropped without running, so the
// caller has to carry on by itself.
bool PopupManager::handlePromoPopupMoment(PromoMoment moment,
                                          std::function<void()> actionAfterPopupClosing) {
  const RemoteDefinitions& settings = RemoteSettings::Settings();
  const std::string* list = nullptr;
  switch (moment) {
    case PromoMoment::AppStart:
      list = &settings.popup_at_start;
      break;
    case PromoMoment::AppClose:
      list = &settings.popup_at_app_close;
      // Makes the next ClosePopup ask for the app to quit; CloseAllPopups takes it back.
      appExitByBackButtonTried = true;
      break;
    case PromoMoment::BackToCanvas:
      list = &settings.popup_at_back_to_index;
      break;
    case PromoMoment::InterstitialClose:
      list = &settings.popup_at_interstitial_close;
      break;
    case PromoMoment::BackFromOpenedAd:
      list = &settings.popup_at_back_from_opened_ad;
      SetAdClicked(false);
      break;
    default:
      return false;
  }
  // A click not yet dealt with outranks the moment's own list. The start count below still goes by
  // the moment that was passed in.
  if (adClicked_) {
    list = &settings.popup_at_back_from_opened_ad;
    SetAdClicked(false);
  }
  PromoPopupScreen* promo = choosePromo(*list);
  if (promo == nullptr) return false;
  const int64_t now = PromoPopupScreen::SecondClockNow();
  // Both minimums must be exceeded: with 60 seconds set, a gap of 60 is refused and 61 passes.
  if (now - firstStartSecond_ <= settings.min_seconds_before_first_promoscreen ||
      now - PromoPopupScreen::SecondsLastPromo() <= settings.min_seconds_between_promoscreens)
    return false;
  if (moment == PromoMoment::AppStart) {
    if (startNumber_ <= settings.start_delay) return false;
    // k is 0 at the first start past the delay. A delay of 3 and a frequency of 2 make starts 4, 6
    // and 8 due; frequency 0 allows start 4 alone, and -1 each start from 4 on. Zero is handled
    // apart because k % 0 is undefined.
    const int64_t k = startNumber_ - settings.start_delay - 1;
    const int64_t freq = settings.start_freq;
    const bool due = freq == -1 || (freq == 0 ? k == 0 : k % freq == 0);
    if (!due) return false;
  }
  log("PopupManager: promotion " + popupTypeName(promo->Type));
  OpenPopup(promo->Type, std::move(actionAfterPopupClosing));
  return true;
}

// Takes the first shuffled package that has an icon of exactly its name, so the popup is not shown
// without a picture. If none has one, the promotion is withdrawn for this run.
void PopupManager::SetSpecificAppPopup() {
  std::vector<std::string> entries =
      splitAtCommas(RemoteSettings::Settings().specific_app_packagename);
  shuffle(entries);
  const std::vector<SpritePtr> icons = resources().sheet("OtherAppIcons/iconsheet");
  for (const std::string& entry : entries) {
    auto icon = std::find_if(icons.begin(), icons.end(),
                             [&](const SpritePtr& s) { return s && s->name == entry; });
    if (icon == icons.end()) continue;
    specificAppPackageName = entry;
    if (Image* img = SpecificAppIcon.get()) img->setSprite(*icon);
    const std::string text = SettingsLocale::GetOtherAppPromoText(entry);
    // A text of exactly two spaces counts as no text, and the label keeps what it had.
    if (Label* label = SpecificAppText.get(); label != nullptr && text != "  ") {
      label->setText(text);
      // The popups' face lacks these scripts.
      const SystemLanguage language = SettingsLocale::language();
      if (language == SystemLanguage::Chinese || language == SystemLanguage::Russian)
        label->setFont("Arial.ttf");
    }
    return;
  }
  RemovePromoFromAvailableList(PopupType::SpecificApp);
}

void PopupManager::openUrl(const std::string& url) {
  if (WindowManager* wm = WindowManager::instance()) {
    wm->OpenUrl(url);
    return;
  }
  CloseAllPopups();
  UrlOpener::Open(url);
}

void PopupManager::ShowReviewPopup(bool show) {
  if (show)
    OpenPopup(PopupType::Review);
  else
    ClosePopup(PopupType::Review);
}

// Goes straight to its panel, past OpenPopup: no open popup is closed, and a waiting closing
// action stays for the next close.
void PopupManager::ShowReviewClean() {
  OnPopupOpened("ReviewCleanPopup");
  log("PopupManager: opens ReviewClean");
  if (PopupScreen* p = panel(PopupType::ReviewClean)) p->Show();
}

void PopupManager::ShowFacebookPopup(bool show) {
  if (show)
    OpenPopup(PopupType::FacebookShareApp);
  else
    ClosePopup(PopupType::FacebookShareApp);
}

void PopupManager::ShowMorePopup(bool show) {
  if (show)
    OpenPopup(PopupType::OtherApps);
  else
    ClosePopup(PopupType::OtherApps);
}

void PopupManager::ShowSpecificAppPopup(bool show) {
  if (show)
    OpenPopup(PopupType::SpecificApp);
  else
    ClosePopup(PopupType::SpecificApp);
}

void PopupManager::AcceptReviewPopup() {
  // The desktop's rating dialog is the app's page in the software centre.
  UrlOpener::Open(SettingsTheme::ReviewUrl());
  log("PopupManager: don't ask again: Review");
  SetDontAsk(PopupType::Review);
  ClosePopup(PopupType::Review);
}

void PopupManager::DontAskReviewPopup() {
  log("PopupManager: don't ask again: Review");
  SetDontAsk(PopupType::Review);
  ClosePopup(PopupType::Review);
}

void PopupManager::DoRate() {
  if (IsPromoAvailable(PopupType::Review)) SetDontAsk(PopupType::Review);
  log("PopupManager: rate this app");
  preferences().setInt("NumberRatingsDone", preferences().getInt("NumberRatingsDone", 0) + 1);
  openUrl(SettingsTheme::AppMarketUrl());
}

void PopupManager::OpenSpecificAppUrl() {
  const std::string package = specificAppPackageName;
  openUrl(SettingsTheme::OtherAppUrl(package, "SpecificAppPopup"));
  log("PopupManager: store page of " + package);
}

void PopupManager::OpenOtherAppUrl(const std::string& package) {
  openUrl(SettingsTheme::OtherAppUrl(package, "OtherAppsPopup"));
  log("PopupManager: store page of " + package);
}

void PopupManager::DontAskFacebook() {
  log("PopupManager: don't ask again: Facebook");
  SetDontAsk(PopupType::FacebookShareApp);
  CloseAllPopups();
}

void PopupManager::BannerOpened() {
  handlePromoPopupMoment(PromoMoment::BackFromOpenedAd, {});
}

void PopupManager::runAfterClose() {
  if (OnPopupClosed) {
    // Taken out of the member before it is called, because the action may open another popup and
    // store that one's action here; clearing afterwards would lose it.
    auto action = std::move(OnPopupClosed);
    OnPopupClosed = nullptr;
    action();
  }
  afterClosePopup();
}

void PopupManager::ClosePopup(PopupType type) {
  if (type != PopupType::none && type == OpenPopupType()) {
    log("PopupManager: closes " + popupTypeName(type));
    if (PopupScreen* p = panel(type)) p->Hide();
    // A promotion is offered at most once per run, answered or not.
    RemovePromoFromAvailableList(type);
  }
  runAfterClose();
  if (appExitByBackButtonTried) {
    log("PopupManager: the app-close popup closed: quitting");
    world().requestQuit();
  }
}

void PopupManager::CloseAllPopups() {
  appExitByBackButtonTried = false;
  if (IsPopupOpen()) {
    const PopupType open = OpenPopupType();
    log("PopupManager: closes " + popupTypeName(open));
    RemovePromoFromAvailableList(open);
    if (PopupScreen* p = panel(open)) p->Hide();
  }
  runAfterClose();
}

void PopupManager::ShowNotification(const std::string& NotificationString) {
  showNotice(NotificationString, "");
}

void PopupManager::ShowFileNotice(const std::string& text, const std::string& folder) {
  showNotice(text, folder);
}

void PopupManager::showNotice(const std::string& text, const std::string& folder) {
  log("PopupManager: notice: " + text);
  CloseAllPopups();
  noticeFolder_ = folder;
  // Notices come in English from below and are shown in the user's language.
  if (Label* l = NotificationText.get()) l->setText(tr(text.c_str()));
  // With a folder to open the two buttons stand side by side, else OK alone in the middle.
  const bool withFolder = !folder.empty();
  if (Node* b = NotificationFolderButton.get()) b->setActive(withFolder);
  if (Node* ok = NotificationOkButton.get())
    if (auto* r = ok->getComponent<RectTransform>())
      r->setAnchoredPosition({withFolder ? kNoticeOkBesideX : kNoticeOkAloneX, kNoticeButtonY});
  OpenPopup(PopupType::Notification);
}

void PopupManager::OpenNoticeFolder() {
  const std::string folder = noticeFolder_;
  if (folder.empty()) return;
  if (!ProcessLauncher::Start("xdg-open", {folder})) {
    // The notice stays: its text still says where the file is.
    if (Label* l = NotificationText.get())
      l->setText(fill(tr("No program could open the folder {0}."), {folder}));
    return;
  }
  ClosePopup(PopupType::Notification);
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

void PopupManager::ShowZoomExplain(bool show) {
  Preferences& prefs = preferences();
  // Shown once across all runs, noted on opening and not on an answer. A later request to show it
  // becomes a close, which still runs a waiting action.
  if (!show || prefs.getInt("ZoomExplainShown", 0) == 1) {
    ClosePopup(PopupType::ZoomExplain);
    return;
  }
  OpenPopup(PopupType::ZoomExplain);
  prefs.setInt("ZoomExplainShown", 1);
}

void PopupManager::ShowMysteryPopup(bool show) {
  if (show)
    OpenPopup(PopupType::MysteryQuestion);
  else
    ClosePopup(PopupType::MysteryQuestion);
}

void PopupManager::ShowExampleYoutubePopup(bool show) {
  if (show)
    OpenPopup(PopupType::ExampleYoutube);
  else
    ClosePopup(PopupType::ExampleYoutube);
}

void PopupManager::OpenExampleYoutube() {
  openUrl(kExampleVideoUrl);
}

// Sets no text of its own, so it shows whatever the label holds, such as the last notice.
void PopupManager::ShowNotificationPopup(bool show) {
  if (show)
    OpenPopup(PopupType::Notification);
  else
    ClosePopup(PopupType::Notification);
}

void PopupManager::DeleteAllPreferences() {
  log("PopupManager: every stored preference deleted");
  // Values that start already read into members, such as the start number, are left as they are
  // here.
  preferences().deleteAll();
  preferences().save();
}

}  // namespace cb
