// What sharing asks of the popups: notices (one about a file written, with its folder), the wait
// panel, the puzzle app's download offer, the desktop's own chooser for a picture, and the store
// page in the browser.
#pragma once

#include <string>

namespace cb {

class ISharePopups {
 public:
  virtual ~ISharePopups() = default;
  virtual void ShowNotification(const std::string& NotificationString) = 0;
  // A notice that a file went into `folder`, which the notice offers to open.
  virtual void ShowFileNotice(const std::string& text, const std::string& folder) {
    (void)folder;
    ShowNotification(text);
  }
  virtual void ShowWait(bool Status) = 0;
  virtual void ShowPuzzleAskDownload(bool show) = 0;
  virtual void ShowShareChooser(bool show) = 0;
  virtual void OpenStorePage(const std::string& package) = 0;
  // Takes the promotion that asks to share the app itself off this run's promotions.
  virtual void RemoveAppSharePromotion() = 0;
};

}  // namespace cb
