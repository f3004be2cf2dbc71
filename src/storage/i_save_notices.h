// What the drawing store asks of the popups: a short notice, and the wait panel.
#pragma once

#include <string>

namespace cb {

class ISaveNotices {
 public:
  virtual ~ISaveNotices() = default;
  virtual void ShowNotification(const std::string& NotificationString) = 0;
  virtual void ShowWait(bool Status) = 0;
};

}  // namespace cb
