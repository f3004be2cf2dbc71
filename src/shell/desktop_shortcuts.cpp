#include "shell/desktop_shortcuts.h"

#include <algorithm>
#include <cmath>

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "drawing/zoom_container.h"
#include "shell/layout_values.h"
#include "shell/window_manager.h"

namespace cb {
namespace {
constexpr const char* kBrushes[8] = {"ThickLine", "spray", "glow",    "stripes",
                                     "hearts",    "stars", "circles", "slingers"};
constexpr int kSizeStep = 10, kMinSize = 20, kMaxSize = 300;
}  // namespace

void DesktopShortcuts::zoomAbout(Vec3 point, float factor) {
  ZoomContainer* zoom = ZoomContainer::Instance();
  if (zoom == nullptr || factor <= 0) return;
  const float d = 100;
  zoom->Zooming(true);
  zoom->SetStartMultitouchValues(point - Vec3{d, 0, 0}, point + Vec3{d, 0, 0});
  zoom->Zoom(point - Vec3{d * factor, 0, 0}, point + Vec3{d * factor, 0, 0});
  zoom->Zooming(false);
}

void DesktopShortcuts::start() {
  // The first colour, until the colour bar chooses one.
  if (DrawerMain* dm = DrawerMain::Instance()) dm->ChangeCurColor(layout::kShortcutPalette[0]);
}

void DesktopShortcuts::update() {
  const Input& in = world().input();
  DrawerMain* dm = DrawerMain::Instance();
  LineDrawer* brush = world().findObjectOfType<LineDrawer>(true);
  if (dm == nullptr) return;

  if (in.keyDown("z", true)) dm->UndoLastDraw();
  if (in.keyDown("b", false)) dm->ChangeDrawingModeToLine(true);
  if (in.keyDown("e", false)) dm->ChangeDrawingModeToEraser(true);
  if (in.keyDown("f", false) && dm->floodfillButton.get() != nullptr &&
      dm->floodfillButton.get()->activeSelf())
    dm->ChangeDrawingModeToFill(true);
  for (int i = 0; i < 8; ++i) {
    if (brush != nullptr && in.keyDown(std::to_string(i + 1))) {
      dm->ChangeDrawingModeToLine(true);
      brush->SetMaterial(kBrushes[i]);
    }
  }
  if (in.keyDown("r", false) && brush != nullptr) {
    dm->ActivateRainbow();
    dm->ChangeDrawingModeToLine(true);
    brush->ActivateRainbow();
  }
  if (in.keyDown("c", false)) {
    paletteIndex_ = (paletteIndex_ + 1) % layout::kShortcutPalette.size();
    dm->ChangeCurColor(layout::kShortcutPalette[paletteIndex_]);
  }
  WindowManager* wm = WindowManager::instance();
  if (wm != nullptr) {
    int size = wm->lineSizePercentage();
    if (in.keyDown("+") || in.keyDown("=") || in.keyDown("keypad +")) size += kSizeStep;
    if (in.keyDown("-") || in.keyDown("keypad -")) size -= kSizeStep;
    size = std::clamp(size, kMinSize, kMaxSize);
    if (size != wm->lineSizePercentage()) wm->SetLineSizePercentage(size);
  }
  if (in.wheelDelta() != 0) {
    const Vec3 p = in.mousePosition();
    CanvasBackground* bg = CanvasBackground::Instance();
    if (bg != nullptr && p.y >= static_cast<float>(bg->canvasMinY))
      zoomAbout(p, std::pow(1.15f, in.wheelDelta()));
  }
}

}  // namespace cb
