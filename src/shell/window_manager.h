// The screen flow controller. For now it carries what the drawing tools need of it; the
// screens, the back key and the navigation come with the app shell: until then the screen
// operations do nothing and the canvas screen is never shown.
#pragma once

#include <string>

#include "drawing/i_screen_flow.h"
#include "platform/core/node.h"

namespace cb {

class WindowManager : public Component, public IScreenFlow {
 public:
  WindowManager() = default;
  WindowManager(const WindowManager&) = default;

  // The live one of the current world, found on first use and kept.
  static WindowManager* instance();

  // Shows which tool is active; until the tool bar exists it switches the tool itself.
  void ActivateDrawingToolButton(const std::string& ActiveTool, bool boolShowExtendBar) override;
  void ShowColoringCanvasBackground(bool PaintingCanvasEnabled) override;
  bool IsCanvasScreenShown() const override { return false; }
  void SwitchToPage(const std::string& screen) override;
  void SetButtonbackgroundsOnWhiteColor(bool onWhite) override;
  void ShowStampScrollExample() override;
  void ShowTextScrollExample() override;

  // Scales the line-width previews and passes the percentage to the brush.
  void SetLineSizePercentage(int percentage);
  int lineSizePercentage() const { return lineSizePercentage_; }

 private:
  int lineSizePercentage_ = 100;
};

}  // namespace cb
