// A popup that is offered at the moments of the app's life rather than opened by a button: the
// rating request, the companion-app offers and a few notices. Once declined or accepted it is
// never offered again; the choice is stored under the popup's type name.
#pragma once

#include <cstdint>

#include "shell/popup_screen.h"

namespace cb {

class PromoPopupScreen : public PopupScreen {
 public:
  PromoPopupScreen() = default;
  PromoPopupScreen(const PromoPopupScreen&) = default;

  bool dontAsk = false;

  // Shows the panel unless it was declined, or it invites to share on a social network this
  // device lacks; a shown promotion restarts the wait before the next one.
  void Show() override;
  // The same, also when declined.
  void ForceShow();
  bool DontAsk() const { return dontAsk; }
  // Stored at once; true also takes it off this run's available promotions. False makes it
  // available again only at the next start.
  void SetDontAsk(bool value);
  void SetNoMore() { SetDontAsk(true); }
  void SetAgain() { SetDontAsk(false); }

  // The second clock of the last promotion shown; the first panel that needs it reads it from
  // storage, and the very first start sets it to now.
  static int32_t SecondsLastPromo();
  static void SetSecondsLastPromo(int32_t seconds);
  // Whole seconds from 1 January 2015, 00:00 local time, to now.
  static int32_t SecondClockNow();
  // The desktop has no social-network app to hand an invitation to.
  static bool SocialAppInstalled() { return false; }

  // Reads the stored choice and the last promotion's time; once, whichever asks first.
  void loadStored();
  void start() override;

 private:
  void showNow();
  bool loaded_ = false;
};

}  // namespace cb
