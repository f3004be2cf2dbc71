// The whole app's scene with categories on: a tall screen and three pages in two categories,
// for the tests of the categories the user fills ("My Designs", "My pages").
#pragma once

#include <memory>

#include "platform/core/world.h"
#include "platform/io/preferences.h"
#include "platform/render/graphics.h"
#include "shell/canvas_scene.h"
#include "shell/settings_theme.h"
#include "storage/init_coloringpage_index.h"
#include "storage/persistive_settings.h"

namespace cb {

struct CategoryScene {
  CategoryScene() {
    preferences().setInt("UseCategories", 1);
    SettingsTheme::ColoringPagesInCategory() = {
        {"heart1", "Hearts"}, {"heart2", "Hearts"}, {"owl", "Animals"}};
    w.screen() = {1080, 1920, 0};
    // The switch's inputs belong to the world: a tall screen and the table above.
    PersistiveSettings::setInputsSource([] {
      CatalogueSwitchInputs in;
      in.screenHeight = 1920;
      in.pagesInCategories = 3;
      return in;
    });
    device = GraphicsDevice::createHeadless(1080, 1920);
    w.setGraphics(device.get());
    buildCanvasScene(w, {});
    catalogue = InitColoringpageIndex::instance();
  }
  ~CategoryScene() {
    PersistiveSettings::setInputsSource({});
    w.destroyAll();
    w.setGraphics(nullptr);
  }
  CategoryScene(const CategoryScene&) = delete;
  CategoryScene& operator=(const CategoryScene&) = delete;

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      w.input().beginFrame();
      w.stepFixed();
    }
  }

  World w;
  std::unique_ptr<GraphicsDevice> device;
  InitColoringpageIndex* catalogue = nullptr;
};

}  // namespace cb
