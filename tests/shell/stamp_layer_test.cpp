// Stamps in the colouring scene: drawn over the page and under the interface.
#include <gtest/gtest.h>

#include <memory>

#include "drawing/canvas_background.h"
#include "objects/stamp_drawer.h"
#include "objects/stamp_lists.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "platform/ui/rect_transform.h"
#include "shell/canvas_scene.h"
#include "shell/window_manager.h"
#include "temp_dir.h"

namespace cb {
namespace {

// The colouring scene at 1080 × 1920 on heart1, placed and scanned.
class StampLayer : public ::testing::Test {
 protected:
  StampLayer() : dir("cb-stamp-layer"), device(GraphicsDevice::createHeadless(1080, 1920)) {
    setLogEcho(false);
    setDataDirectory(dir.path);
    resources().setRoot(CB_TEST_ASSET_DIR);
    w.screen() = {1080, 1920, 0};
    GraphicsDevice::setCurrent(device.get());
    buildCanvasScene(w, {"heart1"});
    frames(30);
  }
  ~StampLayer() override {
    w.destroyAll();
    GraphicsDevice::setCurrent(nullptr);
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

TEST_F(StampLayer, AStampShowsOverThePageUnderTheToolBandAndRetiredPicturesStillLoad) {
  auto red = Texture::create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      red->setPixel32(x, y, {255, 0, 0, 255});
  StampManager* stamps = StampManager::Instance();
  ASSERT_NE(stamps, nullptr);
  const float bandTop = static_cast<float>(CanvasBackground::Instance()->canvasMinY);
  stamps->InstantiateStamp(Sprite::create(red, {0.5f, 0.5f}, 1, "red"), {540, 1000, 0});
  stamps->InstantiateStamp(Sprite::create(red, {0.5f, 0.5f}, 1, "red"), {540, bandTop - 40, 0});
  stamps->DeactivateStampEditMode(false);
  w.input().beginFrame();
  w.stepFixed();
  device->renderFrame(w);
  TexturePtr shot = device->readScreen();
  EXPECT_EQ(shot->getPixel32(540, 1000), (Color32{255, 0, 0, 255}));
  EXPECT_NE(shot->getPixel32(540, static_cast<int>(bandTop) - 60), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(shot->getPixel32(540, static_cast<int>(bandTop) + 30), (Color32{255, 0, 0, 255}));
  // A retired picture still comes back for a saved stamp that uses it.
  EXPECT_NE(stamps->InstantiateStamp(StampSaveObject(100, 1000, 100, 100, 0.0f, 1.0f, 1.0f,
                                                     "General stamps_flowers_3", 0)),
            nullptr);
  EXPECT_EQ(stamps->InstantiateStamp(
                StampSaveObject(100, 1000, 100, 100, 0.0f, 1.0f, 1.0f, "General stamps_none", 0)),
            nullptr);
}

// The bar holds one button per shipped stamp, named after its picture: the sorted names first,
// then the rest in load order; the first is the stamp tool's chosen stamp, and a tap on a
// button places that stamp.
TEST_F(StampLayer, TheStampBarLeadsWithTheSortedStampsAndATapPlacesOne) {
  StampManager* stamps = StampManager::Instance();
  ASSERT_NE(stamps, nullptr);
  Node* panel = stamps->stampsPanel.get();
  ASSERT_NE(panel, nullptr);
  const std::vector<Node*> buttons = panel->children();
  const size_t shipped =
      resources().sheet("Stampsheet/Theme").size() + resources().sheet("Stampsheet/Common").size();
  ASSERT_EQ(buttons.size(), shipped);
  ASSERT_GE(buttons.size(), kSortedStamps.size());
  for (size_t i = 0; i < kSortedStamps.size(); ++i)
    EXPECT_EQ(buttons[i]->name(), kSortedStamps[i]) << i;
  auto* drawer = w.findObjectOfType<StampDrawer>(true);
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->StampTemplate(), buttons[0]);

  // A press and a release on the first button: the stamp lands on the grid's first cell.
  w.findObjectOfType<WindowManager>(true)->ActivateDrawingToolButton("Stamp", false);
  frames(10);
  const Rect r = rectOf(*buttons[0]).screenBounds();
  const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  for (int step = 0; step < 4; ++step) {
    w.input().beginFrame();
    if (step == 0) w.input().touchDown(0, at);
    if (step == 2) w.input().touchUp(0);
    w.stepFixed();
  }
  ASSERT_NE(stamps->StampInEditMode(), nullptr);
  EXPECT_EQ(stamps->StampInEditMode()->SpriteName(), kSortedStamps[0]);
}

}  // namespace
}  // namespace cb
