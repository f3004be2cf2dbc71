#include "app/app.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "app/script.h"
#include "drawing/camera_control.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "platform/sdl/sdl_events.h"
#include "shell/canvas_scene.h"
#include "shell/widget_gallery.h"

namespace cb {

namespace {
void printError(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// Every camera follows the screen after a resize.
void refitCameras(World& world) {
  for (CameraControl* c : world.findObjectsOfType<CameraControl>())
    c->setCamera();
}
}  // namespace

int runApp(const AppOptions& options) {
  if (!options.data.empty()) setDataDirectory(options.data);
  if (!options.assets.empty()) resources().setRoot(options.assets);

  std::optional<ScriptPlayer> player;
  if (!options.script.empty()) {
    ScriptParse parsed = loadScript(options.script);
    if (!parsed.ok()) {
      for (const std::string& e : parsed.errors)
        printError(e);
      return 1;
    }
    player.emplace(std::move(parsed.script));
  }

  World world;
  world.device() = queryDeviceInfo();
  if (!options.language.empty()) world.device().language = languageFromName(options.language);

  std::unique_ptr<GraphicsDevice> device;
  if (options.headless) {
    const Screen defaults;
    device = GraphicsDevice::createHeadless(options.width > 0 ? options.width : defaults.width,
                                            options.height > 0 ? options.height : defaults.height);
  } else {
    WindowOptions w;
    if (options.width > 0) w.width = options.width;
    if (options.height > 0) w.height = options.height;
    device = GraphicsDevice::createWindow(w);
  }
  if (!device) {
    printError(options.headless ? "cannot create the headless screen"
                                : "cannot open a window (is there a display? try --headless)");
    return 1;
  }
  device->setFrameCache(options.frameCache);
  GraphicsDevice::setCurrent(device.get());
  world.setGraphics(device.get());

  std::optional<EventPump> pump;
  if (!options.headless) pump.emplace(*device);
  world.screen() = {device->width(), device->height(), pump ? pump->dpi() : options.dpi};

  StartRequest firstPage;
  firstPage.page = options.page;
  firstPage.blank = options.blank;
  firstPage.mystery = options.mystery;
  if (options.widgets) {
    buildWidgetGallery(world);
  } else {
    buildCanvasScene(world, firstPage);
  }

  const double start = pump ? EventPump::seconds() : 0;
  double last = start;
  while (!world.quitRequested()) {
    const double frameStart = pump ? EventPump::seconds() : 0;
    world.input().beginFrame();
    if (pump) {
      const Screen before = world.screen();
      pump->pump(world);
      if (world.screen().width != before.width || world.screen().height != before.height)
        refitCameras(world);
    }
    if (player) player->beginFrame(world);

    if (pump) {
      const double now = EventPump::seconds();
      world.step(now - last, now - start);
      last = now;
    } else {
      world.stepFixed();
    }
    device->renderFrame(world);
    if (player) player->afterRender(world);
    device->present();

    if (pump && world.targetFrameRate() > 0) {
      const double budget = 1.0 / world.targetFrameRate();
      EventPump::sleep(budget - (EventPump::seconds() - frameStart));
    }
  }

  // The objects go first: their textures free GPU copies through the device.
  world.destroyAll();
  world.setGraphics(nullptr);
  GraphicsDevice::setCurrent(nullptr);
  device.reset();
  // Drawings still being saved must be on disk before the process ends.
  waitForAllWrites();

  if (player && player->failed()) {
    printError(player->error());
    return 1;
  }
  return 0;
}

}  // namespace cb
