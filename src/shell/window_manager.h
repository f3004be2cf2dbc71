// The screen flow controller. For now it carries what the drawing tools need of it; the
// screens, the back key and the navigation come with the app shell.
#pragma once

#include <string>

#include "platform/core/node.h"

namespace cb {

class WindowManager : public Component {
 public:
  WindowManager() = default;
  WindowManager(const WindowManager&) = default;

  // The live one, found on first use and kept.
  static WindowManager* instance();

  // Shows which tool is active; until the tool bar exists it switches the tool itself.
  void ActivateDrawingToolButton(const std::string& ActiveTool, bool boolShowExtendBar);

  // Scales the line-width previews and passes the percentage to the brush.
  void SetLineSizePercentage(int percentage);
  int lineSizePercentage() const { return lineSizePercentage_; }

  void awake() override;

 private:
  int lineSizePercentage_ = 100;
};

}  // namespace cb
