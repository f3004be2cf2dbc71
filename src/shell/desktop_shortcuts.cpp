#include "shell/desktop_shortcuts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/line_drawer.h"
#include "drawing/zoom_container.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/toggle.h"
#include "shell/layout_values.h"
#include "shell/popup_manager.h"
#include "shell/share_popups.h"
#include "shell/window_manager.h"
#include "storage/save_load.h"

namespace cb {
namespace {
constexpr const char* kBrushes[8] = {"ThickLine", "spray", "glow",    "stripes",
                                     "hearts",    "stars", "circles", "slingers"};
// The sizes + and - step through: about a fifth apart, so both ends take a few presses.
constexpr int kKeySizes[] = {20,  25,  30,  40,  50,  60,  70,  85,  100, 120,
                             140, 170, 200, 250, 300, 360, 430, 500, 600};

Toggle* toggleNamed(const std::string& name) {
  Node* n = World::current().find(name);
  return n != nullptr ? n->getComponent<Toggle>() : nullptr;
}

}  // namespace

int DesktopShortcuts::stepSize(int percentage, int direction) {
  if (direction > 0) {
    const int* up = std::upper_bound(std::begin(kKeySizes), std::end(kKeySizes), percentage);
    return up != std::end(kKeySizes) ? *up : percentage;
  }
  if (direction < 0) {
    const int* down = std::lower_bound(std::begin(kKeySizes), std::end(kKeySizes), percentage);
    return down != std::begin(kKeySizes) ? *(down - 1) : percentage;
  }
  return percentage;
}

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
  // Most frames bring no key and no wheel: nothing to look up then.
  if (in.keysDown().empty() && in.wheelDelta() == 0) return;
  DrawerMain* dm = DrawerMain::Instance();
  LineDrawer* brush = world().findObjectOfType<LineDrawer>(true);
  if (dm == nullptr) return;
  // Keys typed into a text are not shortcuts.
  if (OnScreenKeyboard::current(world()) != nullptr) return;
  // A popup asks for an answer first: nothing under it changes meanwhile.
  if (PopupManager* popups = PopupManager::instance(); popups != nullptr && popups->IsPopupOpen())
    return;

  // Tools and brushes go through the tool bar, so its toggles always show the active one.
  WindowManager* wm = WindowManager::instance();
  auto tool = [&](const char* name) {
    if (wm != nullptr) wm->ActivateDrawingToolButton(name, false);
  };
  if (in.keyDown("z", true)) dm->UndoLastDraw();
  if (in.keyDown("z", true, true) || in.keyDown("y", true)) dm->RedoLastDraw();
  // Ctrl+S puts a picture of the drawing into the pictures folder (it saves itself anyway).
  if (in.keyDown("s", true))
    if (auto* store = world().findObjectOfType<SaveLoad>(true)) store->MakeScreenshotToGallery();
  if (in.keyDown("p", true))
    if (SharePopups* share = SharePopups::instance()) share->PrintCanvas(false);
  if (in.keyDown("b", false)) tool("Line");
  if (in.keyDown("e", false)) tool("Eraser");
  if (in.keyDown("f", false) && dm->FloodfillButton() != nullptr &&
      dm->FloodfillButton()->activeSelf())
    tool("Fill");
  for (int i = 0; i < 8; ++i) {
    if (brush == nullptr || !in.keyDown(std::to_string(i + 1))) continue;
    if (auto* t = toggleNamed(std::string("Brush_") + kBrushes[i])) {
      t->setIsOn(true);
    } else {
      tool("Line");
      brush->SetMaterial(kBrushes[i]);
    }
  }
  if (in.keyDown("r", false) && brush != nullptr) {
    tool("Line");
    Node* rainbow = world().find("RainbowBackground");
    if (auto* b = rainbow != nullptr ? rainbow->getComponent<Button>() : nullptr) {
      b->press();
    } else {
      dm->ActivateRainbow();
      brush->ActivateRainbow();
    }
  }
  if (in.keyDown("c", false)) {
    // The strip's next fixed pencil when there is a strip, so that pencil stands up.
    std::vector<Button*> pencils;
    if (Node* strip = world().find("coloringPencilsContainer"))
      for (Node* n : strip->children())
        if (n->name().starts_with("Pencil_"))
          if (auto* b = n->getComponent<Button>()) pencils.push_back(b);
    if (!pencils.empty()) {
      paletteIndex_ = (paletteIndex_ + 1) % pencils.size();
      pencils[paletteIndex_]->press();
    } else {
      paletteIndex_ = (paletteIndex_ + 1) % layout::kShortcutPalette.size();
      dm->ChangeCurColor(layout::kShortcutPalette[paletteIndex_]);
    }
  }
  if (wm != nullptr) {
    const int now = wm->lineSizePercentage();
    int size = now;
    if (in.keyDown("+") || in.keyDown("=") || in.keyDown("keypad +")) size = stepSize(size, 1);
    if (in.keyDown("-") || in.keyDown("keypad -")) size = stepSize(size, -1);
    if (size != now) wm->SetLineSizePercentage(size);
  }
  if (in.wheelDelta() != 0) {
    // The zoom works on the drawing, about the drawing's point under the pointer.
    const Vec3 p = world().screenToCanvas(in.mousePosition());
    CanvasBackground* bg = CanvasBackground::Instance();
    if (bg != nullptr && p.y >= static_cast<float>(bg->canvasMinY))
      zoomAbout(p, std::pow(1.15f, in.wheelDelta()));
  }
}

}  // namespace cb
