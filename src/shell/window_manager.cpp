#include "shell/window_manager.h"

#include "drawing/line_drawer.h"
#include "platform/world.h"

namespace cb {

WindowManager* WindowManager::instance() {
  static Ref<WindowManager> cached;
  if (WindowManager* w = cached.get()) return w;
  if (!World::exists()) return nullptr;
  WindowManager* found = World::current().findObjectOfType<WindowManager>(true);
  if (found != nullptr) cached = found->ref<WindowManager>();
  return found;
}

void WindowManager::SetLineSizePercentage(int percentage) {
  lineSizePercentage_ = percentage;
  if (auto* brush = world().findObjectOfType<LineDrawer>(true))
    brush->LineThicknessRelativePercentage(percentage);
}

}  // namespace cb
