// What the drawing store asks of the popups: a short notice, one about a file written with a
// way to its folder, and the wait panel.
#pragma once

#include <string>

namespace cb {

class ISaveNotices {
 public:
  virtual ~ISaveNotices() = default;
  virtual void ShowNotification(const std::string& NotificationString) = 0;
  // A notice that a file went into `folder`, which the notice offers to open.
  virtual void ShowFileNotice(const std::string& text, const std::string& folder) {
    (void)folder;
    ShowNotification(text);
  }
  virtual void ShowWait(bool Status) = 0;
};

}  // namespace cb
