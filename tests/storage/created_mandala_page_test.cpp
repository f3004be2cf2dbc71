// A created mandala's picture reaches the canvas through the drawing store, fresh from the
// creator and reopened from a coloured drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/fill_drawer.h"
#include "drawing/zoom_container.h"
#include "page/coloring.h"
#include "platform/formats/image_codec.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "platform/render/graphics.h"
#include "scene_wiring.h"
#include "storage/save_load.h"
#include "temp_dir.h"

namespace cb {
namespace {

struct MandalaScene {
  MandalaScene() {
    setDataDirectory(data.path);
    world.screen() = {200, 250, 0};
    device = GraphicsDevice::createHeadless(200, 250);
    world.setGraphics(device.get());
    Node* cam = world.createNode("Main Camera");
    cam->addComponent<Camera>()->setBackgroundColor(Color::white());
    cam->addComponent<CameraControl>();
    save = world.createNode("SaveLoad")->addComponent<SaveLoad>();
    coloring = world.createNode("Coloring")->addComponent<Coloring>();
    coloring->drawingStore = save;
    Node* frame = world.createNode("canvas");
    auto* bg = frame->addComponent<CanvasBackground>();
    bg->pageLoader = coloring;
    bg->drawingStore = save;
    Node* zoom = world.createNode("ZoomContainer", frame);
    zoom->addComponent<ZoomContainer>();
    Node* page = world.createNode("kleurplaat", zoom);
    coloring->kleurplaatRenderer = page->addComponent<SpriteRenderer>()->ref<SpriteRenderer>();
    world.createNode("fillDrawerObject")->addComponent<FillDrawer>()->boundaryMapSource = coloring;
    world.createNode("DrawerMain")->addComponent<DrawerMain>();
    wireCanvas(world);
    world.stepFixed();
  }
  ~MandalaScene() {
    world.setGraphics(nullptr);
    waitForAllWrites();
    setDataDirectory("");
  }
  // A created mandala's line art: a black ring on transparency.
  void writeMandala(const std::string& rel, int side) {
    Texture t(side, side, TextureFormat::RGBA32);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const int dx = x - side / 2, dy = y - side / 2, r2 = dx * dx + dy * dy;
        const bool ring = r2 > side * side / 9 && r2 < side * side / 5;
        t.setPixel32(x, y, {0, 0, 0, static_cast<uint8_t>(ring ? 255 : 0)});
      }
    const auto bytes = encodePng(t);
    std::filesystem::create_directories(std::filesystem::path(data / rel).parent_path());
    std::ofstream(data / rel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  // First member, so it is destroyed last, after the world and the device.
  TempDir data{"cb-mandala"};
  World world;
  std::unique_ptr<GraphicsDevice> device;
  SaveLoad* save;
  Coloring* coloring;
};

TEST(CreatedMandalaPage, ThePictureOnDiskIsPlacedAndScanned) {
  struct Case {
    const char* name;
    bool reopened;
  };
  for (const Case& c : {Case{"createdMandala/mandala_42", false},
                        Case{"coloredMandala/mandala_42_26_12_23_10_11_12", true}}) {
    MandalaScene s;
    s.writeMandala("createdMandala/mandala_42.png", 120);
    s.coloring->loadKleurplaat(c.name, false, c.reopened, true);
    for (int i = 0; i < 10 && s.coloring->BusyLoadingColoringPage(); ++i)
      s.world.stepFixed();
    ASSERT_FALSE(s.coloring->BusyLoadingColoringPage()) << c.name;
    const SpritePtr& sprite = s.coloring->kleurplaatRenderer->sprite();
    ASSERT_TRUE(sprite) << c.name;
    EXPECT_EQ(sprite->texture->width(), 120) << c.name;
    // Lines in the alpha, as the shipped pages hold theirs.
    EXPECT_EQ(sprite->texture->format(), TextureFormat::Alpha8) << c.name;
    // The ring's lines reach the boundary map once the scan has run.
    for (int i = 0; i < 6; ++i)
      s.world.stepFixed();
    const std::vector<uint8_t>* map = s.coloring->BoundaryMap();
    ASSERT_NE(map, nullptr);
    const int w = s.world.screen().width, h = static_cast<int>(map->size()) / w;
    int lines = 0;  // inside the border
    for (int y = 1; y < h - 1; ++y)
      for (int x = 1; x < w - 1; ++x)
        lines += (*map)[static_cast<size_t>(y * w + x)] != 0 ? 1 : 0;
    EXPECT_GT(lines, 1000) << c.name;
  }
}

// The file is not written on purpose. The load must still end: listeners are told once, the busy
// state clears and drawing is on, or the user would be stuck on a dead page.
TEST(CreatedMandalaPage, AMissingPictureEndsTheLoadWithDrawingOn) {
  MandalaScene s;
  int loaded = 0;
  s.coloring->OnPageLoaded.add([&] { ++loaded; });
  s.coloring->loadKleurplaat("createdMandala/mandala_gone", false, false, true);
  for (int i = 0; i < 5; ++i)
    s.world.stepFixed();
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(s.coloring->BusyLoadingColoringPage());
  EXPECT_TRUE(DrawerMain::Instance()->drawingEnabled);
  EXPECT_FALSE(s.coloring->kleurplaatRenderer->sprite());
}

}  // namespace
}  // namespace cb
