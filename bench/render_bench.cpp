// Headless rendering on a 1080 × 1920 screen: composing the canvas and reading it back.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "platform/render/render.h"

namespace {

// Measures two costs of headless drawing: composing a full scene into a frame, and copying the
// canvas part of a rendered picture into memory. Both build the same Scene, with four layers of
// line art and 200 small fills. The first draws to the device's screen in each iteration; the
// second renders once into an offscreen target and then only reads it. The canvas starts at y =
// 384, which leaves it 1536 of the 1920 rows.
constexpr int kW = 1080, kH = 1920, kCanvasMinY = 384, kCanvasH = kH - kCanvasMinY;

// Members are destroyed in reverse order, so the device goes while the world still exists.
struct Scene {
  cb::World world;
  std::unique_ptr<cb::GraphicsDevice> device = cb::GraphicsDevice::createHeadless(kW, kH);
  cb::Camera* camera = nullptr;

  Scene() {
    cb::setLogEcho(false);
    cb::Node* camNode = world.createNode("Main Camera");
    camera = camNode->addComponent<cb::Camera>();
    // The orthographic size is half the visible height, here 960, so one world unit is one pixel;
    // centring the camera at (540, 960) puts the world's origin in a corner of the screen.
    camera->setOrthographicSize(kH / 2.0f);
    camNode->setPosition({kW / 2.0f, kH / 2.0f, -10});
    camera->setBackgroundColor(cb::Color::white());

    // The page: line art over the whole canvas, as alpha, tinted black, plus three copies
    // shifted by fractions of a pixel.
    auto page = cb::Texture::create(kW, kCanvasH, cb::TextureFormat::Alpha8);
    auto& px = page->mutableData();
    for (int y = 0; y < kCanvasH; ++y)
      for (int x = 0; x < kW; ++x)
        px[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] =
            (x % 97 < 3 || y % 89 < 3) ? 255 : 0;
    auto pageSprite = cb::Sprite::create(page, {0, 0});
    const cb::Vec2 shifts[4] = {{0, 0}, {0.4f, 0.4f}, {-0.4f, 0.4f}, {0.08f, 0}};
    for (const cb::Vec2 s : shifts) {
      cb::Node* n = world.createNode("page");
      n->setPosition({s.x, kCanvasMinY + s.y, 0});
      auto* r = n->addComponent<cb::SpriteRenderer>();
      r->setSprite(pageSprite);
      r->setColor(cb::Color::black());
      r->setSortingLayer(cb::sorting_layer::ColoringPage);
    }

    // 200 small fills in their own colours.
    auto fill = cb::Texture::create(48, 48);
    fill->fill({255, 255, 255, 255});
    auto fillSprite = cb::Sprite::create(fill, {0, 0});
    for (int i = 0; i < 200; ++i) {
      cb::Node* n = world.createNode("fillObject_" + std::to_string(i));
      // Taking the remainder by the canvas size less 48 leaves room for the whole square. Fill 20
      // lands at (28, 1516).
      n->setPosition({static_cast<float>((i * 53) % (kW - 48)),
                      static_cast<float>(kCanvasMinY + (i * 131) % (kCanvasH - 48)), 0});
      auto* r = n->addComponent<cb::SpriteRenderer>();
      r->setSprite(fillSprite);
      r->setColor({(i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f, 1});
      r->setSortingLayer(cb::sorting_layer::Background);
      // A distinct order for each fill settles which one covers the other where they overlap.
      r->setSortingOrder(i);
    }
  }
};

// Arg: frame cache on (1: nothing changes, so a frame is the kept copy) or off.
void BM_ComposeFrame(benchmark::State& state) {
  Scene scene;
  scene.device->setFrameCache(state.range(0) != 0);
  scene.device->renderFrame(scene.world);  // uploads the textures once
  for (auto _ : state) {
    scene.device->renderFrame(scene.world);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadBackCanvas(benchmark::State& state) {
  Scene scene;
  auto target = cb::RenderTarget::create(kW, kH);
  scene.camera->setTargetTexture(target);
  scene.device->renderCamera(scene.world, *scene.camera);
  // Only as tall as the canvas: the rectangle read starts at row 384 but is stored from row 0.
  cb::Texture dst(kW, kCanvasH, cb::TextureFormat::RGB24);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        scene.device->readPixels(target.get(), {0, kCanvasMinY, kW, kCanvasH}, dst, 0, 0));
  }
}
BENCHMARK(BM_ReadBackCanvas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
