// The colouring scene as the app builds it, headless at 1080 × 1920 on heart1, placed and
// scanned: the fixture of the tests of what lies on the drawing (stamps, texts). The zoom
// explanation counts as seen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "shell/canvas_scene.h"
#include "shell/window_manager.h"
#include "temp_dir.h"

namespace cb {

class ColouringScene : public ::testing::Test {
 protected:
  explicit ColouringScene(const std::string& folder)
      : dir(folder), device(GraphicsDevice::createHeadless(1080, 1920)) {
    setLogEcho(false);
    setDataDirectory(dir.path);
    // Seen already: the zoom explanation would lie over the page these tests touch.
    preferences().setInt("ZoomExplainShown", 1);
    resources().setRoot(CB_TEST_ASSET_DIR);
    w.screen() = {1080, 1920, 0};
    w.setGraphics(device.get());
    buildCanvasScene(w, {"heart1"});
    frames(30);
    // The bars' scroll hints would move the buttons the tests press.
    if (auto* screens = w.findObjectOfType<WindowManager>(true))
      screens->StampScrollShown = screens->TextScrollShown = true;
  }
  ~ColouringScene() override {
    w.destroyAll();
    w.setGraphics(nullptr);
    preferences().deleteAll();
    setDataDirectory("");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      w.input().beginFrame();
      w.stepFixed();
    }
  }

  TempDir dir;
  World w;
  std::unique_ptr<GraphicsDevice> device;
};

}  // namespace cb
