#include "shell/window_manager.h"

#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"

namespace cb {

WindowManager* WindowManager::instance() {
  return cachedInstance<WindowManager>();
}

void WindowManager::ShowColoringCanvasBackground(bool /*PaintingCanvasEnabled*/) {}

void WindowManager::SwitchToPage(const std::string& /*screen*/) {}

void WindowManager::SetButtonbackgroundsOnWhiteColor(bool /*onWhite*/) {}

void WindowManager::ShowStampScrollExample() {}

void WindowManager::ShowTextScrollExample() {}

void WindowManager::ActivateDrawingToolButton(const std::string& ActiveTool,
                                              bool /*boolShowExtendBar*/) {
  DrawerMain* dm = DrawerMain::Instance();
  if (dm == nullptr) return;
  if (ActiveTool == "Line") dm->ChangeDrawingModeToLine(true);
  if (ActiveTool == "Fill") dm->ChangeDrawingModeToFill(true);
  if (ActiveTool == "Eraser") dm->ChangeDrawingModeToEraser(true);
}

void WindowManager::SetLineSizePercentage(int percentage) {
  lineSizePercentage_ = percentage;
  if (auto* brush = world().findObjectOfType<LineDrawer>(true))
    brush->LineThicknessRelativePercentage(percentage);
}

}  // namespace cb
