#include <gtest/gtest.h>

#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/zoom_container.h"
#include "platform/core/log.h"
#include "platform/render/graphics.h"
#include "storage/save_load.h"

namespace cb {
namespace {

struct CaptureScene {
  CaptureScene(int w, int h, float percentFree) {
    world.screen() = {w, h, 0};
    device = GraphicsDevice::createHeadless(w, h);
    world.setGraphics(device.get());
    Node* cam = world.createNode("Main Camera");
    cam->addComponent<Camera>()->setBackgroundColor(Color::white());
    cam->addComponent<CameraControl>();
    save = world.createNode("SaveLoad")->addComponent<SaveLoad>();
    Node* frame = world.createNode("canvas");
    bg = frame->addComponent<CanvasBackground>();
    bg->bottomPercentageFree = percentFree;
    bg->drawingStore = save;
    zoom = world.createNode("ZoomContainer", frame)->addComponent<ZoomContainer>();
    world.stepFixed();
  }
  ~CaptureScene() { world.setGraphics(nullptr); }
  World world;
  std::unique_ptr<GraphicsDevice> device;
  SaveLoad* save;
  CanvasBackground* bg;
  ZoomContainer* zoom;
};

TEST(CanvasCapture, RectanglesOfAPhoneScreen) {
  LogCapture cap;
  CaptureScene s(1080, 1920, 20);
  // The bottom 20 percent of 1920 rows stays free: 384, which leaves 1920 − 384 = 1536 rows of
  // canvas.
  EXPECT_EQ(s.bg->canvasMinY, 384);
  EXPECT_EQ(s.save->CanvasRectangle, (Rect{0, 384, 1080, 1536}));
  // The shared picture starts on the same row as the canvas but is 43 columns and 52 rows smaller.
  EXPECT_EQ(s.save->CanvasShareRectangle, (Rect{22, 384, 1037, 1484}));
  EXPECT_EQ(s.save->savingTextureClean->width(), 1080);
  EXPECT_EQ(s.save->savingTextureClean->height(), 1536);
  EXPECT_EQ(s.save->savingTextureClean->format(), TextureFormat::RGB24);
  EXPECT_EQ(s.save->sharingTexture->width(), 1037);
  EXPECT_EQ(s.save->sharingTexture->height(), 1484);
  EXPECT_TRUE(cap.has("SaveLoad: handleCanvasSizeChange"));
}

TEST(CanvasCapture, ThreePuzzleRules) {
  struct Case {
    int w, h;
    float free;
    Rect puzzle;
  };
  const Case cases[] = {
      // Wider than high: m = min(0.02 × 1000, 0.5 × (1000 − 480)) = 20.
      {1000, 600, 20, {20, 120, 960, 480}},
      // Less than 5 % higher than wide: 1020 / 1000; m = min(0.02 × 1275, 20) = 20.
      {1000, 1275, 20, {0, 255, 1000, 1000}},
      // Taller: (0, minY + 0.01 H, W, canvas height − 0.04 H).
      {1080, 1920, 20, {0, 384 + 19, 1080, 1536 - 77}},
  };
  for (const Case& c : cases) {
    CaptureScene s(c.w, c.h, c.free);
    EXPECT_EQ(s.save->CanvasPuzzleRectangle, c.puzzle) << c.w << "x" << c.h;
    // The texture must follow the rectangle, or a captured puzzle picture would not fit it.
    EXPECT_EQ(s.save->puzzleTexture->width(), static_cast<int>(c.puzzle.width));
  }
}

TEST(CanvasCapture, CapturesTheCanvasWithinTheCall) {
  CaptureScene s(200, 250, 20);  // canvas 200 × 200 from y = 50
  // One black 10 × 10 texture serves both sprites, so layer and place are all that set them apart.
  auto tex = Texture::create(10, 10);
  tex->fill({0, 0, 0, 255});
  Node* n = s.world.createNode("black", &s.zoom->node());
  auto* r = n->addComponent<SpriteRenderer>();
  r->setSprite(Sprite::create(tex, {0, 0}));
  // Screen row 60 is canvas row 10, as the canvas starts at y = 50.
  n->setPosition({30, 60, 0});  // canvas pixels (30..39, 10..19)
  Node* ui = s.world.createNode("ui");
  ui->setLayer(render_layer::UI);
  ui->addComponent<SpriteRenderer>()->setSprite(Sprite::create(tex, {0, 0}));
  ui->setPosition({100, 100, 0});  // the user interface is left out
  // No step runs between this call and the reads below, so the capture has to be complete on
  // return.
  s.save->fetchTextureClean();
  const Texture& clean = *s.save->SavingTextureClean();
  // The first and last pixel of the square are black and the neighbours just outside are white, so
  // a shift by one pixel would fail.
  EXPECT_EQ(clean.getPixel32(30, 10), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(clean.getPixel32(39, 19), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(clean.getPixel32(40, 19), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(clean.getPixel32(29, 10), (Color32{255, 255, 255, 255}));
  // Where the interface sprite would start: screen (100, 100) is canvas (100, 50).
  EXPECT_EQ(clean.getPixel32(100, 50), (Color32{255, 255, 255, 255}));
}

}  // namespace
}  // namespace cb
