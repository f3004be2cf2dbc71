// The colouring scene at 1080 × 1920 on heart1 for the benchmarks of what lies on a drawing:
// frames, taps, and stamps and texts placed in a spread over the page.
#pragma once

#include <memory>
#include <string>

#include "objects/stamp_manager.h"
#include "objects/text_manager.h"
#include "objects/text_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "shell/canvas_scene.h"
#include "shell/popup_manager.h"
#include "shell/window_manager.h"

namespace cb {

struct BenchCanvas {
  BenchCanvas() {
    setLogEcho(false);
    device = GraphicsDevice::createHeadless(1080, 1920);
    world.screen() = {1080, 1920, 0};
    world.setGraphics(device.get());
    world.setGraphics(device.get());
    buildCanvasScene(world, {"heart1"});
    steps(30);
    // The zoom explanation of a first run would take the taps meant for the page.
    if (auto* popups = world.findObjectOfType<PopupManager>(true)) popups->CloseAllPopups();
    steps(10);
  }
  ~BenchCanvas() {
    world.destroyAll();
    world.setGraphics(nullptr);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      world.input().beginFrame();
      world.stepFixed();
    }
  }
  void tap(Vec2 at) {
    for (int step = 0; step < 3; ++step) {
      world.input().beginFrame();
      if (step == 0) world.input().touchDown(0, at);
      if (step == 1) world.input().touchUp(0);
      world.stepFixed();
    }
  }
  void tool(const char* name) {
    world.findObjectOfType<WindowManager>(true)->ActivateDrawingToolButton(name, false);
    steps(2);
  }
  // `count` shipped stamps spread over the page, none left in edit mode.
  void placeStamps(int count) {
    StampManager* stamps = StampManager::Instance();
    const auto pictures = resources().sheet("Stampsheet/Common");
    for (int i = 0; i < count && !pictures.empty(); ++i) {
      stamps->InstantiateStamp(pictures[static_cast<size_t>(i) % pictures.size()],
                               {100.0f + static_cast<float>((i * 131) % 880),
                                500.0f + static_cast<float>((i * 71) % 1200), 0});
      steps(1);
      stamps->DeactivateStampEditMode(false);
    }
  }
  // `count` short texts spread over the page, none left in edit mode; the wobbles end.
  void placeTexts(int count) {
    tool("Text");
    TextManager* texts = TextManager::Instance();
    for (int i = 0; i < count; ++i) {
      TextObject* t = texts->InstantiateText({200.0f + static_cast<float>((i * 113) % 680),
                                              500.0f + static_cast<float>((i * 89) % 1200), 0},
                                             Color::black(), nullptr);
      t->Text("Text number " + std::to_string(i));
      steps(4);
      texts->DeactivateTextEditMode(false);
    }
    steps(20);
  }

  World world;
  std::unique_ptr<GraphicsDevice> device;
};

}  // namespace cb
