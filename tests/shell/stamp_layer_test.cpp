// Stamps in the colouring scene: drawn over the page and under the interface.
#include <gtest/gtest.h>

#include "drawing/canvas_background.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "shell/canvas_scene.h"
#include "temp_dir.h"

namespace cb {
namespace {

TEST(StampLayer, AStampShowsOverThePageUnderTheToolBandAndRetiredPicturesStillLoad) {
  setLogEcho(false);
  TempDir dir("cb-stamp-layer");
  setDataDirectory(dir.path);
  resources().setRoot(CB_TEST_ASSET_DIR);
  World w;
  w.screen() = {1080, 1920, 0};
  auto device = GraphicsDevice::createHeadless(1080, 1920);
  GraphicsDevice::setCurrent(device.get());
  buildCanvasScene(w, {"heart1"});
  for (int i = 0; i < 30; ++i) {
    w.input().beginFrame();
    w.stepFixed();
  }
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
  GraphicsDevice::setCurrent(nullptr);
  preferences().deleteAll();
  setDataDirectory("");
}

}  // namespace
}  // namespace cb
