// What the drawing core and the page loader ask of the screen flow: the screens, the tool
// buttons and their hints.
#pragma once

#include <string>

#include "drawing/screen_type.h"

namespace cb {

class IScreenFlow {
 public:
  virtual ~IScreenFlow() = default;
  virtual void ShowColoringCanvasBackground(bool paintingCanvasEnabled) = 0;
  virtual bool IsCanvasScreenShown() const = 0;
  virtual void SwitchToPage(ScreenType screen) = 0;
  virtual void ActivateDrawingToolButton(const std::string& activeTool, bool showExtendBar) = 0;
  virtual void SetButtonbackgroundsOnWhiteColor(bool onWhite) = 0;
  virtual void ShowStampScrollExample() = 0;
  virtual void ShowTextScrollExample() = 0;
};

}  // namespace cb
