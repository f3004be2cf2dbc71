#include "shell/window_manager.h"

#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "drawing/shell_hooks.h"
#include "platform/core/world.h"

namespace cb {

WindowManager* WindowManager::instance() {
  static Ref<WindowManager> cached;
  if (WindowManager* w = cached.get()) return w;
  if (!World::exists()) return nullptr;
  WindowManager* found = World::current().findObjectOfType<WindowManager>(true);
  if (found != nullptr) cached = found->ref<WindowManager>();
  return found;
}

void WindowManager::awake() {
  ShellHooks::get().activateDrawingToolButton = [](const std::string& tool, bool showExtendBar) {
    if (WindowManager* wm = WindowManager::instance())
      wm->ActivateDrawingToolButton(tool, showExtendBar);
  };
}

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
