/*
 * Checks that the camera is placed so one world unit equals one screen pixel, with the world
 * origin at the bottom left of the screen. The screen size is set first, then a camera is created,
 * then CameraControl, which fits the camera as soon as it is added; later size changes need a call
 * to setCamera. The last test renders a sprite headlessly and compares pixels, which ties the
 * camera numbers to what is drawn.
 */
#include "drawing/camera_control.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "platform/render/render.h"

namespace cb {
namespace {

// The size is half the height as a float, while camX is half the width in whole pixels, so 1081
// gives 540 and a width of 1 gives 0.
struct ScreenCase {
  int w, h;
  float ortho, camX, camY;
};

TEST(CameraControl, FitsTheCameraToTheScreen) {
  const ScreenCase cases[] = {
      {1080, 1920, 960, 540, 960},
      {1080, 1081, 540.5f, 540, 540.5f},  // odd height keeps the half
      {1081, 1920, 960, 540, 960},        // odd width: integer division
      {1, 1, 0.5f, 0, 0.5f},
  };
  for (const auto& c : cases) {
    World world;
    world.screen().width = c.w;
    world.screen().height = c.h;
    Node* camNode = world.createNode("Main Camera");
    auto* cam = camNode->addComponent<Camera>();
    // The camera must already exist, because no step or further call follows before its values are
    // read.
    world.createNode("Layout")->addComponent<CameraControl>();
    const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_EQ(cam->orthographicSize(), c.ortho) << where;
    EXPECT_EQ(camNode->position(), Vec3(c.camX, c.camY, -10)) << where;
  }
}

TEST(CameraControl, PrefersItsOwnCameraAndFollowsLaterLayouts) {
  World world;
  world.screen() = {200, 100, 0};
  auto* mainCam = world.createNode("Main Camera")->addComponent<Camera>();
  Node* own = world.createNode("Capture camera");
  auto* ownCam = own->addComponent<Camera>();
  auto* control = own->addComponent<CameraControl>();
  EXPECT_EQ(ownCam->orthographicSize(), 50);
  // 5 is the size a Camera has before anything fits it, so the main camera was passed over.
  EXPECT_EQ(mainCam->orthographicSize(), 5);  // untouched

  world.screen() = {300, 401, 0};
  control->setCamera();
  EXPECT_EQ(ownCam->orthographicSize(), 200.5f);
  EXPECT_EQ(own->position(), Vec3(150, 200.5f, -10));
}

TEST(CameraControl, WithoutACameraItOnlyLogs) {
  World world;
  LogCapture logs;
  auto* control = world.createNode("Layout")->addComponent<CameraControl>();
  control->setCamera();
  EXPECT_TRUE(logs.contains("CameraControl: no camera"));
}

// A sprite of W × H texels, pivot bottom-left, one texel per unit, at integer world (x, y)
// covers exactly screen pixels x..x+W−1, y..y+H−1, texel for pixel.
TEST(CameraControl, SpritesLandTexelForPixel) {
  // Both parities are needed on each axis. At width 63 the camera stands at x = 31 while half the
  // view is 31.5, so whole world units fall half a pixel off the pixel edges, and the sprite must
  // still cover exact pixels.
  const int sizes[][2] = {{64, 48}, {63, 47}, {64, 47}, {63, 48}};
  for (const auto& s : sizes) {
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
      World world;
      world.screen() = {s[0], s[1], 0};
      auto device = GraphicsDevice::createHeadless(s[0], s[1]);
      ASSERT_TRUE(device);
      auto* cam = world.createNode("Main Camera")->addComponent<Camera>();
      cam->setBackgroundColor({0, 0, 0, 1});
      world.createNode("Layout")->addComponent<CameraControl>();

      // The texel colours formed from x and y are all different and stay within a byte (at most
      // 170 and 130), so a shift, flip or blend shows up as a wrong value.
      const int tw = 5, th = 3;
      auto tex = Texture::create(tw, th);
      tex->setFilterMode(filter);
      for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
          tex->setPixel32(
              x, y,
              {static_cast<uint8_t>(40 * x + 10), static_cast<uint8_t>(60 * y + 10), 200, 255});
      Node* n = world.createNode("sprite");
      n->setPosition({7, 9, 0});
      n->addComponent<SpriteRenderer>()->setSprite(Sprite::create(tex, {0, 0}));

      device->renderFrame(world);
      TexturePtr screen = device->readScreen();
      const std::string where = std::to_string(s[0]) + "x" + std::to_string(s[1]) +
                                (filter == FilterMode::Point ? " point" : " bilinear");
      // Scans a border of two pixels around the sprite as well, x 5 to 13 and y 7 to 13, so an
      // extra row or a bilinear edge bleeding into the black background fails too.
      for (int y = 7; y < 9 + th + 2; ++y) {
        for (int x = 5; x < 7 + tw + 2; ++x) {
          const bool inside = x >= 7 && x < 7 + tw && y >= 9 && y < 9 + th;
          const Color32 want = inside ? tex->getPixel32(x - 7, y - 9) : Color32{0, 0, 0, 255};
          ASSERT_EQ(screen->getPixel32(x, y), want) << where << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace cb
