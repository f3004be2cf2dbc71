/*
 * Decides whether a promotion popup may appear and records what later offers depend on: a per-type
 * refusal flag and one time stamp shared by the promotion popups of a world. Starting a popup
 * loads both from the preferences. Showing it renews the stamp, and refusing it writes the flag
 * and takes the type off the popup manager's list.
 */
#include "shell/promo_popup_screen.h"

#include <chrono>

#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/preferences.h"
#include "shell/popup_manager.h"

namespace cb {
namespace {

constexpr const char* kSecondsLastPromoKey = "SecondsLastPromo";

struct PromoState {
  int32_t secondsLastPromo = 0;
};

PromoState& state() {
  return World::currentState<PromoState>();
}

}  // namespace

// The count fits 32 bits until early 2083. Because the origin is local midnight, a change of time
// zone shifts the result.
int32_t PromoPopupScreen::SecondClockNow() {
  using namespace std::chrono;
  const std::optional<SystemTime> origin = fromLocalDateTime(2015, 1, 1, 0, 0, 0);
  if (!origin) return 0;
  const auto seconds = duration_cast<std::chrono::seconds>(systemNow() - *origin).count();
  return static_cast<int32_t>(seconds);
}

// Zero in the shared state means "not read yet", so the preferences are consulted until a positive
// value is held.
int32_t PromoPopupScreen::SecondsLastPromo() {
  PromoState& s = state();
  if (s.secondsLastPromo == 0) {
    s.secondsLastPromo = preferences().getInt(kSecondsLastPromoKey, 0);
    // Absent: the wait between promotions counts from the very first start.
    if (s.secondsLastPromo < 1) SetSecondsLastPromo(SecondClockNow());
  }
  return s.secondsLastPromo;
}

void PromoPopupScreen::SetSecondsLastPromo(int32_t seconds) {
  state().secondsLastPromo = seconds;
  preferences().setInt(kSecondsLastPromoKey, seconds);
}

// Until this has run, dontAsk has its default false, so Show would not yet know of a stored
// refusal. A missing key reads as 0, which permits the popup.
void PromoPopupScreen::loadStored() {
  if (loaded_) return;
  loaded_ = true;
  dontAsk = preferences().getInt(popupTypeName(Type), 0) == 1;
  SecondsLastPromo();
}

void PromoPopupScreen::start() {
  PopupScreen::start();
  loadStored();
}

void PromoPopupScreen::Show() {
  if (dontAsk) return;
  showNow();
}

void PromoPopupScreen::ForceShow() {
  showNow();
}

// The early return comes before the time stamp, so a suppressed invitation does not restart the
// wait. It applies to ForceShow as well.
void PromoPopupScreen::showNow() {
  if (Type == PopupType::FacebookShareApp && !SocialAppInstalled()) return;
  PopupScreen::Show();
  SetSecondsLastPromo(SecondClockNow());
}

void PromoPopupScreen::SetDontAsk(bool value) {
  dontAsk = value;
  preferences().setInt(popupTypeName(Type), value ? 1 : 0);
  if (!value) return;
  // A failed save is only logged; the popup still leaves the available list for this run.
  if (!preferences().save()) logWarning("PromoPopupScreen: the choice is not stored yet");
  if (PopupManager* popups = PopupManager::instance()) popups->RemovePromoFromAvailableList(Type);
}

}  // namespace cb
