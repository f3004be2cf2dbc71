// The colouring screen at the window sizes it is made for, and when the window changes size.
#include "shell/coloring_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/ui/toggle.h"
#include "shell/canvas_scene.h"
#include "temp_dir.h"

namespace cb {
namespace {

void frames(World& w, int n) {
  for (int i = 0; i < n; ++i) {
    w.input().beginFrame();
    w.stepFixed();
  }
}

Rect screenRectOf(World& w, const char* name) {
  Node* n = w.find(name);
  EXPECT_NE(n, nullptr) << name;
  return n != nullptr ? rectOf(*n).screenBounds() : Rect{};
}

TEST(ColoringScreen, FitsEveryWindowSizeAndRelaysWhenTheWindowChanges) {
  setLogEcho(false);
  TempDir dir("cb-screen");
  setDataDirectory(dir.path);
  resources().setRoot(CB_TEST_ASSET_DIR);
  World w;
  w.screen() = {1080, 1920, 0};
  buildCanvasScene(w, {"heart1"});
  frames(w, 100);  // the page is placed and the strip's scroll demonstration is over

  const int sizes[][2] = {{1080, 1920}, {720, 1280}, {480, 800}, {1280, 800},
                          {1920, 1080}, {700, 1000}, {360, 480}, {540, 960}};
  const char* const controls[] = {
      "LineButton",        "FillButton",  "StampButton",       "EraserButton", "TextButton",
      "BrushStylesButton", "TintsButton", "ColorPickerButton", "index",        "UndoButton",
      "RedoButton",        "ClearButton", "ShareButton"};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    w.screen().width = size[0];
    w.screen().height = size[1];
    frames(w, 3);
    const Rect screen{0, 0, static_cast<float>(size[0]), static_cast<float>(size[1])};
    const float minY = static_cast<float>(CanvasBackground::Instance()->viewMinY);
    // The band fills the screen below the canvas.
    const Rect band = screenRectOf(w, "SelectBarColoringTools");
    EXPECT_NEAR(band.y, 0, 1);
    EXPECT_NEAR(band.height, minY, 1);
    EXPECT_NEAR(band.width, screen.width, 1);
    for (const char* name : {"LineButton", "FillButton", "StampButton", "EraserButton",
                             "TextButton", "BrushStylesButton", "TintsButton", "ColorPickerButton",
                             "index", "UndoButton", "ClearButton", "ShareButton", "Pencil_Blue"}) {
      SCOPED_TRACE(name);
      const Rect r = screenRectOf(w, name);
      // Touch-sized wherever the layout is at its design size or larger; the smallest window
      // only has to keep them reachable.
      if (ColoringScreen::scaleFor(size[0], size[1]) >= 1) {
        EXPECT_GE(r.width, 47.5f);
        EXPECT_GE(r.height, 47.5f);
      }
      EXPECT_GE(r.x, -0.5f);
      EXPECT_LE(r.xMax(), screen.width + 0.5f);
    }
    // The tools sit in the band; the function bar at the top edge.
    EXPECT_LE(screenRectOf(w, "LineButton").yMax(), minY + 0.5f);
    // No control lies over another.
    for (size_t i = 0; i < std::size(controls); ++i)
      for (size_t j = i + 1; j < std::size(controls); ++j) {
        const Rect a = screenRectOf(w, controls[i]), b = screenRectOf(w, controls[j]);
        const float dx = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
        const float dy = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
        EXPECT_FALSE(dx > 0.5f && dy > 0.5f) << controls[i] << " over " << controls[j];
      }
    // The drawing keeps its size and shows whole in the band, centred, at one scale.
    const CanvasBackground* bg = CanvasBackground::Instance();
    EXPECT_EQ(w.drawingScreen().width, 1080);
    EXPECT_EQ(bg->canvasHeight, 1613);
    const Rect view = bg->viewRect;
    EXPECT_GE(view.x, -0.5f);
    EXPECT_LE(view.xMax(), screen.width + 0.5f);
    EXPECT_GE(view.y, minY - 0.5f);
    EXPECT_LE(view.yMax(), screen.height + 0.5f);
    EXPECT_NEAR(view.width / view.height, 1080.0f / 1613.0f, 1e-3f);
    EXPECT_TRUE(std::abs(view.width - screen.width) < 1 ||
                std::abs(view.height - (screen.height - minY)) < 1)
        << "fills the band's width or its height";
    EXPECT_NEAR(view.x, screen.width - view.xMax(), 1);
    const Vec2 corner = w.canvasToScreen({0, static_cast<float>(bg->canvasMinY)});
    EXPECT_NEAR(corner.x, view.x, 0.5f);
    EXPECT_NEAR(corner.y, view.y, 0.5f);
    EXPECT_NEAR(screenRectOf(w, "index").yMax(),
                screen.height - 8 * ColoringScreen::scaleFor(size[0], size[1]), 1);
  }
  preferences().deleteAll();
  setDataDirectory("");
}

TEST(ColoringScreen, ToolTogglesFollowTheModeFromAnyCaller) {
  setLogEcho(false);
  TempDir dir("cb-screen");
  setDataDirectory(dir.path);
  resources().setRoot(CB_TEST_ASSET_DIR);
  World w;
  w.screen() = {1080, 1920, 0};
  buildCanvasScene(w);
  frames(w, 5);
  auto on = [&](const char* name) { return w.find(name)->getComponent<Toggle>()->isOn(); };
  DrawerMain* dm = DrawerMain::Instance();
  // A blank page: the brush is on, and no fill tool is offered.
  EXPECT_TRUE(on("LineButton"));
  EXPECT_EQ(w.find("FillButton"), nullptr);
  w.find("EraserButton")->getComponent<Toggle>()->setIsOn(true);
  EXPECT_EQ(dm->activeDrawingMode, DrawingModes::erase);
  EXPECT_FALSE(on("LineButton"));
  // Picking a colour leaves the eraser for the brush, and the toggles show it.
  dm->ChangeCurColor(Color{1, 0, 0, 1});
  EXPECT_EQ(dm->activeDrawingMode, DrawingModes::line);
  EXPECT_TRUE(on("LineButton"));
  EXPECT_FALSE(on("EraserButton"));
  // The stamp toggle raises the stamp bar in place of the colours.
  w.find("StampButton")->getComponent<Toggle>()->setIsOn(true);
  EXPECT_EQ(dm->activeDrawingMode, DrawingModes::stamp);
  frames(w, 12);
  EXPECT_GT(rectOf(*w.find("StampBar")).anchoredPosition().y, -1);
  EXPECT_LT(rectOf(*w.find("ColorStrip")).anchoredPosition().y, -50);
  preferences().deleteAll();
  setDataDirectory("");
}

}  // namespace
}  // namespace cb
