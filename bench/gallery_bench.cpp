// The app's first screens headless at 1080 × 1920: start-up to the first frame of the index
// with every page tile of the chooser made, with an empty data folder and with 1,000 saved
// drawings; and the gallery's first frame with 1,000 drawings, then the frames until the
// pictures of the tiles on screen are in, and what the pictures hold after a scroll to the end.
// Memory is given as the bytes of the tiles' pictures and as the process's resident set.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/formats/image_codec.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/render/graphics.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "shell/canvas_scene.h"
#include "shell/window_manager.h"
#include "storage/coloring_page_thumbnail.h"
#include "storage/gallery_thumbnail_loader.h"
#include "storage/init_coloringpage_index.h"

namespace cb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double residentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

// A data folder holding `drawings` saved drawings (their half-size gallery pictures, 540 × 960
// JPEGs with a few coloured bands, and their clean images' place taken by nothing).
struct DataFolder {
  explicit DataFolder(int drawings) {
    const fs::path p =
        fs::temp_directory_path() / ("cb-bench-gallery-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    dir = p.string();
    Texture picture(540, 960);
    picture.fill({255, 255, 255, 255});
    for (int y = 0; y < 960; ++y)
      for (int x = 0; x < 540; ++x)
        if ((x / 40 + y / 60) % 5 == 0) picture.setPixel32(x, y, {230, 60, 60, 255});
    const std::vector<uint8_t> jpeg = encodeJpeg(picture, 75);
    for (int i = 0; i < drawings; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "heart124_%02d_%02d_10_%02d_00_total.jpg", 1 + i / 600,
                    1 + (i / 60) % 10, i % 60);
      std::ofstream(p / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(jpeg.data()),
                 static_cast<std::streamsize>(jpeg.size()));
    }
    setDataDirectory(dir);
  }
  ~DataFolder() {
    preferences().deleteAll();
    waitForAllWrites();
    setDataDirectory("");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string dir;
};

// The whole app, starting on its index.
struct App {
  App() {
    setLogEcho(false);
    device = GraphicsDevice::createHeadless(1080, 1920);
    world.screen() = {1080, 1920, 0};
    world.setGraphics(device.get());
    world.setGraphics(device.get());
    buildCanvasScene(world, StartRequest{});
  }
  ~App() {
    world.destroyAll();
    world.setGraphics(nullptr);
  }
  void frame() {
    world.input().beginFrame();
    world.stepFixed();
    device->renderFrame(world);
    device->present();
  }
  InitColoringpageIndex* catalogue() { return world.findObjectOfType<InitColoringpageIndex>(true); }
  GalleryThumbnailLoader* loader() { return world.findObjectOfType<GalleryThumbnailLoader>(true); }
  // The bytes of the page tiles' pictures (each texture once).
  size_t pageTileBytes() {
    std::set<const Texture*> seen;
    size_t bytes = 0;
    for (const auto& [name, tile] : catalogue()->coloringThumbNails)
      if (ColoringPageThumbnail* t = tile.get())
        if (const Image* p = t->thumbnail.get(); p != nullptr && p->sprite())
          if (const Texture* tex = p->sprite()->texture.get(); tex && seen.insert(tex).second)
            bytes += tex->data().size();
    return bytes;
  }

  World world;
  std::unique_ptr<GraphicsDevice> device;
};

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Start-up: the scene made, then frames until the chooser's tiles are all made and drawn.
void BM_IndexFirstFrame(benchmark::State& state) {
  const DataFolder data(static_cast<int>(state.range(0)));
  int frames = 0;
  size_t tileBytes = 0, drawings = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto app = std::make_unique<App>();
    frames = 0;
    do {
      app->frame();
      ++frames;
    } while (!app->catalogue()->thumbnailsLoaded() && frames < 100);
    state.SetIterationTime(ms(Clock::now() - start) / 1000);
    tileBytes = app->pageTileBytes();
    drawings = app->catalogue()->savedDrawingThumbnails.size();
    state.counters["rss_MB"] = residentMB();
    app.reset();
  }
  state.counters["frames"] = frames;
  state.counters["page_tiles_MB"] = static_cast<double>(tileBytes) / (1024.0 * 1024.0);
  state.counters["drawings"] = static_cast<double>(drawings);
}
BENCHMARK(BM_IndexFirstFrame)->Arg(0)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The gallery tab pressed with 1,000 drawings listed: its first frame, then the frames until
// the pictures on screen are in; then a scroll to the end and what the pictures hold there.
void BM_GalleryFirstFrame(benchmark::State& state) {
  const DataFolder data(static_cast<int>(state.range(0)));
  double untilPictures = 0, heldMB = 0, heldAtEndMB = 0, pictures = 0, picturesAtEnd = 0, rss = 0,
         framesUntilPictures = 0, stillFrame = 0, movingFrame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto app = std::make_unique<App>();
    for (int i = 0; i < 5; ++i)
      app->frame();
    WindowManager* screens = app->world.findObjectOfType<WindowManager>(true);
    GalleryThumbnailLoader* loader = app->loader();
    state.ResumeTiming();

    const auto start = Clock::now();
    screens->SwitchToPage("selectsaveddrawingpage");
    app->frame();
    state.SetIterationTime(ms(Clock::now() - start) / 1000);
    int frames = 1;
    do {
      app->frame();
      ++frames;
    } while ((loader->pending() > 0 || loader->picturesHeld() == 0) && frames < 100);
    untilPictures = ms(Clock::now() - start);
    framesUntilPictures = frames;
    // A frame of the gallery at rest, and one while it scrolls.
    const auto still = Clock::now();
    app->frame();
    stillFrame = ms(Clock::now() - still);
    ScrollView* scroll = app->catalogue()->savedDrawingsScrollRect.get();
    const auto moving = Clock::now();
    scroll->setVerticalNormalizedPosition(scroll->verticalNormalizedPosition() - 0.001f);
    app->frame();
    movingFrame = ms(Clock::now() - moving);
    heldMB = static_cast<double>(loader->bytesHeld()) / (1024.0 * 1024.0);
    pictures = static_cast<double>(loader->picturesHeld());
    rss = residentMB();

    state.PauseTiming();
    app->catalogue()->savedDrawingsScrollRect.get()->setVerticalNormalizedPosition(0);
    for (int i = 0; i < 10; ++i)
      app->frame();
    heldAtEndMB = static_cast<double>(loader->bytesHeld()) / (1024.0 * 1024.0);
    picturesAtEnd = static_cast<double>(loader->picturesHeld());
    app.reset();
    state.ResumeTiming();
  }
  state.counters["pictures_in_ms"] = untilPictures;
  state.counters["pictures_in_frames"] = framesUntilPictures;
  state.counters["pictures"] = pictures;
  state.counters["pictures_MB"] = heldMB;
  state.counters["at_end_pictures"] = picturesAtEnd;
  state.counters["at_end_MB"] = heldAtEndMB;
  state.counters["rss_MB"] = rss;
  state.counters["still_frame_ms"] = stillFrame;
  state.counters["moving_frame_ms"] = movingFrame;
}
BENCHMARK(BM_GalleryFirstFrame)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cb

BENCHMARK_MAIN();
