// Opening a link with the desktop's browser. Every link is logged ("OpenUrl: " and the link) and
// kept in a list tests read; only the window hands it to the system, headless runs start
// nothing.
#pragma once

#include <string>
#include <vector>

namespace cb {

class UrlOpener {
 public:
  static void Open(const std::string& url);
  // This run's links, oldest first.
  static const std::vector<std::string>& Opened();
  static void ClearOpened();
  // The system's browser; the platform backend (platform/sdl) supplies it. False when the
  // system could not open the link.
  static bool OpenWithSystem(const std::string& url);
};

}  // namespace cb
