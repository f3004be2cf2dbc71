// Native alert dialogs: in the window the system's message box, with one OK button; headless
// only the log line. Every alert is logged and kept in a list tests read.
#pragma once

#include <string>
#include <vector>

namespace cb {

struct AlertShown {
  std::string title, message;
};

class NativeAlert {
 public:
  static void Show(const std::string& title, const std::string& message);
  // This run's alerts, oldest first.
  static const std::vector<AlertShown>& Shown();
  static void ClearShown();
  // The system's message box; the platform backend (platform/sdl) supplies it.
  static void ShowSystemMessageBox(const std::string& title, const std::string& message);
};

}  // namespace cb
