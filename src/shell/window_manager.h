// The screen flow controller. For now it carries what the drawing tools need of it; the
// screens, the back key and the navigation come with the app shell.
#pragma once

#include "platform/node.h"

namespace cb {

class WindowManager : public Component {
 public:
  WindowManager() = default;
  WindowManager(const WindowManager&) = default;

  // The live one, found on first use and kept.
  static WindowManager* instance();

  // Scales the line-width previews and passes the percentage to the brush.
  void SetLineSizePercentage(int percentage);
  int lineSizePercentage() const { return lineSizePercentage_; }

 private:
  int lineSizePercentage_ = 100;
};

}  // namespace cb
