// Every widget on one screen, rendered headless and written to ui-widgets.png in the build
// directory, to be looked at; the test checks that the screen was drawn.
#include "shell/widget_gallery.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/files.h"
#include "platform/render/graphics.h"

namespace cb {
namespace {

TEST(WidgetGallery, RendersEveryWidgetToAScreenshot) {
  World world;
  world.screen() = {1080, 1920, 0};
  auto device = GraphicsDevice::createHeadless(1080, 1920);
  ASSERT_NE(device, nullptr);
  world.setGraphics(device.get());
  buildWidgetGallery(world);
  for (int i = 0; i < 20; ++i) {
    world.input().beginFrame();
    world.stepFixed();
  }
  device->renderFrame(world);
  TexturePtr screen = device->readScreen();
  ASSERT_NE(screen, nullptr);
  // Spots that must show: the app bar's purple, the background, a white card.
  auto near = [](Color32 a, Color b) {
    const Color32 c = b.to32();
    return std::abs(a.r - c.r) < 12 && std::abs(a.g - c.g) < 12 && std::abs(a.b - c.b) < 12;
  };
  EXPECT_TRUE(near(screen->getPixel32(60, 1630), {0.48f, 0.40f, 0.86f, 1}));
  EXPECT_TRUE(near(screen->getPixel32(20, 20), {0.98f, 0.96f, 0.93f, 1}));
  EXPECT_TRUE(near(screen->getPixel32(1000, 1140), Color::white()));
  const auto png = encodePng(*screen);
  ASSERT_FALSE(png.empty());
  std::string out = CB_TEST_ASSET_DIR;
  out = out.substr(0, out.rfind('/') + 1) + "ui-widgets.png";
  EXPECT_TRUE(writeFileAtomic(out, png)) << out;
  world.destroyAll();
  world.setGraphics(nullptr);
}

}  // namespace
}  // namespace cb
