// The headless screen changing size between frames: what the old renderer held (uploaded
// textures, targets, frame-cache checkpoints) is made again, and the pixels are those of a
// screen made at the new size.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/camera_view.h"
#include "platform/render/graphics.h"
#include "platform/render/render.h"

namespace cb {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

class HeadlessResize : public ::testing::Test {
 protected:
  void SetUp() override {
    Node* n = world.createNode("Main Camera");
    camera = n->addComponent<Camera>();
    camera->setBackgroundColor(Color::white());
    addSprite("page", 2, 3, 14, 9, kRed);
    // A turned sprite goes through the triangle paths, not the upright-quad one.
    addSprite("turned", 20, 5, 6, 6, kGreen)->node().setRotation(30);
    fitTo(40, 30);
  }

  // World (x, y) is pixel (x, y), as the app's cameras fit a new screen.
  void fitTo(int w, int h) {
    camera->setOrthographicSize(static_cast<float>(h) / 2);
    camera->node().setPosition({static_cast<float>(w) / 2, static_cast<float>(h) / 2, -10});
  }

  SpriteRenderer* addSprite(const char* name, int x, int y, int w, int h, Color32 c) {
    auto tex = Texture::create(w, h);
    tex->fill(c);
    tex->setPixel32(1, 1, {0, 0, 255, 255});
    Node* n = world.createNode(name);
    n->setPosition({static_cast<float>(x), static_cast<float>(y), 0});
    auto* r = n->addComponent<SpriteRenderer>();
    r->setSprite(Sprite::create(tex, {0, 0}));
    return r;
  }

  std::vector<Color32> frame(GraphicsDevice& d) {
    d.renderFrame(world);
    return d.readScreen()->getPixels32();
  }

  World world;
  Camera* camera = nullptr;
};

TEST_F(HeadlessResize, TheNewScreenDrawsAsOneMadeAtItsSize) {
  for (const bool smooth : {false, true}) {
    auto device = GraphicsDevice::createHeadless(40, 30);
    ASSERT_TRUE(device);
    device->setAntiAliasing(smooth);
    fitTo(40, 30);
    // Frames enough for the frame cache to keep checkpoints of the old size.
    for (int i = 0; i < 4; ++i)
      frame(*device);

    ASSERT_TRUE(device->resize(64, 24));
    EXPECT_EQ(device->width(), 64);
    EXPECT_EQ(device->height(), 24);
    fitTo(64, 24);
    auto fresh = GraphicsDevice::createHeadless(64, 24);
    fresh->setAntiAliasing(smooth);
    const std::vector<Color32> want = frame(*fresh);
    ASSERT_EQ(want.size(), 64u * 24u);
    EXPECT_EQ(frame(*device), want) << "smooth " << smooth;
    EXPECT_EQ(frame(*device), want) << "from the frame cache, smooth " << smooth;
    // Back to the first size: no checkpoint of the second is taken for one of it.
    ASSERT_TRUE(device->resize(40, 30));
    fitTo(40, 30);
    auto first = GraphicsDevice::createHeadless(40, 30);
    first->setAntiAliasing(smooth);
    EXPECT_EQ(frame(*device), frame(*first)) << "smooth " << smooth;
  }
}

TEST_F(HeadlessResize, SizesAreClampedAndTheSameSizeChangesNothing) {
  auto device = GraphicsDevice::createHeadless(40, 30);
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->resize(40, 30));
  EXPECT_EQ(device->width(), 40);
  EXPECT_TRUE(device->resize(0, -7));
  EXPECT_EQ(device->width(), 1);
  EXPECT_EQ(device->height(), 1);
  EXPECT_EQ(device->readScreen()->width(), 1);
  // Headless there is no display to fill.
  EXPECT_FALSE(device->setFullscreen(true));
  EXPECT_FALSE(device->fullscreen());
}

TEST_F(HeadlessResize, TargetsAreMadeAgainAndOffscreenRendersGoOn) {
  auto device = GraphicsDevice::createHeadless(40, 30);
  ASSERT_TRUE(device);
  auto target = RenderTarget::create(40, 30);
  camera->setTargetTexture(target);
  device->renderCamera(world, *camera);
  Texture read(1, 1);
  ASSERT_TRUE(device->readPixels(target.get(), {5, 6, 1, 1}, read, 0, 0));
  EXPECT_EQ(read.getPixel32(0, 0), kRed);

  std::vector<OffscreenPass> passes;
  for (int i = 0; i < 8; ++i)
    passes.push_back({CameraView::take(world, *camera, 40, 30), {0, 0, 40, 30}, 40, 30});
  const OffscreenPictures pictures = device->renderOffscreen(std::move(passes));
  // While those may still be drawing.
  ASSERT_TRUE(device->resize(50, 20));

  // The target's pixels lived in the old renderer: it is new again, and draws as before.
  ASSERT_TRUE(device->readPixels(target.get(), {5, 6, 1, 1}, read, 0, 0));
  EXPECT_EQ(read.getPixel32(0, 0), Color32(0, 0, 0, 0));
  device->renderCamera(world, *camera);
  ASSERT_TRUE(device->readPixels(target.get(), {5, 6, 1, 1}, read, 0, 0));
  EXPECT_EQ(read.getPixel32(0, 0), kRed);

  const std::vector<TexturePtr>& got = pictures.get();
  ASSERT_EQ(got.size(), 8u);
  for (const TexturePtr& p : got) {
    EXPECT_EQ(p->getPixel32(5, 6), kRed);
    EXPECT_EQ(p->getPixel32(0, 0), Color32(255, 255, 255, 255));
  }
}

}  // namespace
}  // namespace cb
