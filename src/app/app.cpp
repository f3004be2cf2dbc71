#include "app/app.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/script.h"
#include "drawing/camera_control.h"
#include "drawing/drawer_main.h"
#include "page/coloring.h"
#include "platform/core/app_version.h"
#include "platform/core/log.h"
#include "platform/core/stop_signal.h"
#include "platform/core/world.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "platform/io/photo_gallery.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/net/remote_config.h"
#include "platform/os/instance_channel.h"
#include "platform/os/intent_service.h"
#include "platform/os/process_launcher.h"
#include "platform/render/graphics.h"
#include "platform/sdl/sdl_events.h"
#include "platform/text/translate.h"
#include "platform/ui/keyboard_focus.h"
#include "shell/canvas_scene.h"
#include "shell/set_performance.h"
#include "shell/settings_theme.h"
#include "shell/start_page.h"
#include "shell/widget_gallery.h"
#include "shell/window_manager.h"
#include "storage/day_tool.h"
#include "storage/drawing_file_set.h"
#include "storage/gallery_thumbnail_loader.h"
#include "storage/init_coloringpage_index.h"
#include "storage/save_load.h"
#include "storage/zerori_path.h"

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

// The screen may change between frames (the window resized, maximised, made fullscreen or
// moved to another display; a script's resize): the cameras fit it before the world steps.
// Those who drive the app from outside wait for the line.
void followScreen(World& world, const Screen& before) {
  const Screen& now = world.screen();
  if (now.width != before.width || now.height != before.height) {
    log("Screen: resized to " + std::to_string(now.width) + "x" + std::to_string(now.height));
  } else if (now.dpi != before.dpi) {
    log("Screen: density now " + std::to_string(static_cast<int>(std::lround(now.dpi))) + " dpi");
  } else {
    return;
  }
  refitCameras(world);
}

// The facts the rest of the run reads fixed: today's day number and the saving path.
void startStores(World& world) {
  // A run that ended in the middle of a write left its temporary files behind.
  DrawingFileSet::TidyAtStart(processStartTime());
  DayTool::Instance();
  Node* paths = world.createNode("ZeroriPath");
  paths->setPersistent(true);
  paths->addComponent<ZeroriPath>();
}

bool pageOpened(const World& world) {
  const auto* start = world.findObjectOfType<StartPage>(true);
  return start != nullptr && start->opened();
}

// The screen shown, by its name, once it takes input: the canvas once drawing is on and no
// load or scan is busy; the index and the page chooser once their tiles are made; the gallery
// once it is filled. Empty while none is. Those who drive the app from outside (tests,
// scripts of a window) wait for the log line this gives.
std::string readyScreen(const World& world) {
  auto* windows = world.findObjectOfType<WindowManager>(true);
  if (windows == nullptr || windows->isNavigating()) return {};
  const auto* drawer = world.findObjectOfType<DrawerMain>(true);
  const auto* coloring = world.findObjectOfType<Coloring>(true);
  const auto* catalogue = world.findObjectOfType<InitColoringpageIndex>(true);
  using S = WindowManager::ScreenType;
  const S s = windows->ActiveScreen;
  bool ready = false;
  switch (s) {
    case S::canvas:
    case S::MandalCreator:
      ready = drawer != nullptr && drawer->drawingEnabled && coloring != nullptr &&
              !coloring->BusyLoadingColoringPage();
      break;
    case S::index:
    case S::selectcoloringpage:
      ready = catalogue != nullptr && catalogue->thumbnailsLoaded();
      break;
    case S::selectsaveddrawingpage: {
      // With the pictures on the screen in place.
      const GalleryThumbnailLoader* pictures =
          catalogue != nullptr ? catalogue->thumbnailLoader.get() : nullptr;
      ready = catalogue != nullptr && catalogue->savedDrawingsLoaded &&
              (pictures == nullptr || pictures->pending() == 0);
      break;
    }
  }
  return ready ? std::string(WindowManager::screenTypeName(s)) : std::string();
}

void logReady(const std::string& screen) {
  if (screen == "canvas")
    log("App: the canvas is ready for input");
  else
    log("App: the " + screen + " screen is ready");
}

// A path as the desktop hands it over (a file: URI or a path relative to here) made absolute,
// for an app that may run in another folder.
std::string absoluteFilePath(const std::string& given) {
  std::string path = given.starts_with("file://") ? IntentService::PathForUri(given) : given;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

// A window needs a desktop to show on: without one SDL would run on its offscreen driver, where
// nobody sees the window. A video driver the user names is taken as it is.
bool hasDisplay() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(var); v != nullptr && *v != '\0') return true;
  return false;
}

// The screen the run draws on: a headless one of the size asked, or a window the desktop links
// to its launcher. Nothing, with a line on stderr, when neither can be made.
std::unique_ptr<GraphicsDevice> makeDevice(const AppOptions& options) {
  std::unique_ptr<GraphicsDevice> device;
  if (options.headless) {
    const Screen defaults;
    device = GraphicsDevice::createHeadless(options.width > 0 ? options.width : defaults.width,
                                            options.height > 0 ? options.height : defaults.height);
  } else {
    // The desktop links the window to its launcher by the window's class (X11) or its app id
    // (Wayland): both are the menu entry's id. One the user set is left alone.
    const std::string appId(SettingsTheme::packageName);
    ::setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
    WindowOptions w;
    w.title = tr("Coloring Book");
    if (options.width > 0) w.width = options.width;
    if (options.height > 0) w.height = options.height;
    device = GraphicsDevice::createWindow(w);
  }
  if (!device)
    printError(options.headless ? "cannot create the headless screen"
                                : "cannot open a window (is there a display? try --headless)");
  return device;
}

// The stores, then the first screen: the widget gallery, or the app on the page asked for.
void buildScene(World& world, const AppOptions& options) {
  // Headless screenshots stay exact: the post effect is off there unless asked for.
  if (options.fxaa == "on" || options.fxaa == "off")
    SetPerformance::forcePostEffect(options.fxaa == "on");
  else if (options.fxaa.empty() && options.headless)
    SetPerformance::forcePostEffect(false);
  startStores(world);
  StartRequest firstPage;
  firstPage.page = options.page;
  // A saved drawing opens over a blank page, straight on the canvas.
  firstPage.blank = options.blank || !options.open.empty();
  firstPage.mystery = options.mystery;
  if (options.widgets)
    buildWidgetGallery(world);
  else
    buildCanvasScene(world, firstPage);
}

// What the frame loop drives besides the world.
struct RunParts {
  GraphicsDevice& device;
  std::optional<EventPump>& pump;
  std::optional<ScriptPlayer>& player;
  InstanceChannel* channel;
  std::vector<std::string> files;  // to open once a screen takes input
  std::string toReopen;            // a saved drawing to open over the first page
};

// The cap is the performance settings' (SetPerformance sets the world's target rate). Frames
// keep to deadlines a budget apart, so the sleep's rounding does not add up; a loop more than
// a frame behind (or a new cap) starts the deadlines afresh.
void keepPace(const World& world, double& nextFrameAt) {
  if (world.targetFrameRate() <= 0) return;
  const double budget = 1.0 / world.targetFrameRate();
  nextFrameAt += budget;
  const double now = EventPump::seconds();
  if (nextFrameAt < now - budget || nextFrameAt > now + budget)
    nextFrameAt = now;
  else if (nextFrameAt > now)
    EventPump::sleep(nextFrameAt - now);
}

// Runs frames until the app ends; the stop signal that ended it, or 0.
int runFrames(World& world, RunParts& run) {
  const Ref<KeyboardFocus> focus = KeyboardFocus::build(world)->ref<KeyboardFocus>();
  const double start = run.pump ? EventPump::seconds() : 0;
  double last = start;
  double nextFrameAt = start;
  std::string ready;  // the screen last said to be ready
  while (!world.quitRequested()) {
    if (const int stopSignal = StopSignal::received(); stopSignal != 0) {
      log(std::string("App: ") + StopSignal::name(stopSignal) + " received, stopping");
      return stopSignal;
    }
    world.input().beginFrame();
    const Screen before = world.screen();
    if (run.pump) run.pump->pump(world);
    if (run.player) run.player->beginFrame(world);
    // Files from the command line and from later starts come in as dropped ones, once a screen
    // takes input.
    if (!ready.empty()) {
      if (run.channel != nullptr)
        for (std::string& f : run.channel->received())
          run.files.push_back(std::move(f));
      for (std::string& f : run.files)
        world.input().dropFile(std::move(f));
      run.files.clear();
    }
    followScreen(world, before);
    if (KeyboardFocus* f = focus.get()) f->takeKeys();

    if (run.pump) {
      const double now = EventPump::seconds();
      world.step(now - last, now - start);
      last = now;
    } else {
      world.stepFixed();
    }
    run.device.renderFrame(world);
    if (run.player) run.player->afterRender(world);
    run.device.present();
    if (!run.toReopen.empty() && pageOpened(world)) {
      if (SaveLoad* store = cachedInstance<SaveLoad>()) store->OpenSavedDrawing(run.toReopen);
      run.toReopen.clear();
    }
    // Each screen says so once it is ready, every time it is entered.
    if (const std::string now = run.toReopen.empty() ? readyScreen(world) : ""; now != ready) {
      if (!now.empty()) logReady(now);
      ready = now;
    }
    if (world.input().keyDown("q", true)) {
      log("App: Ctrl+Q, stopping");
      world.requestQuit();
    }
    if (run.pump) keepPace(world, nextFrameAt);
  }
  return 0;
}

// The end in order: the drawing saved unless a script ran to its end, the objects, the device,
// the writes still under way, the fetch, then the preferences.
void shutDown(World& world, std::unique_ptr<GraphicsDevice>& device, bool scriptFinished,
              int stopSignal) {
  if (!scriptFinished) {
    if (SaveLoad* store = cachedInstance<SaveLoad>()) store->SaveBeforeQuit();
  }
  // The objects go first: their textures free GPU copies through the device.
  world.destroyAll();
  world.setGraphics(nullptr);
  device.reset();
  // Drawings still being saved must be on disk before the process ends; the preferences go
  // last, as the objects' ends may still set some.
  waitForAllWrites();
  // A fetch under way is cancelled here rather than in the process's own end.
  setRemoteConfig(nullptr);
  closePreferences();
  if (stopSignal != 0) log("App: stopped in order: writes finished, preferences closed");
}

}  // namespace

int runApp(const AppOptions& options) {
  // A window run is quiet unless asked: its log is for those who drive or debug it.
  if (!options.headless && options.script.empty() && !options.verbose)
    setLogEchoLevel(LogLevel::Warning);
  if (!options.data.empty()) setDataDirectory(options.data);
  // Files for the app already running on this data folder go to it, and this start ends
  // (it needs no window for that).
  std::vector<std::string> files;
  for (const std::string& f : options.files)
    files.push_back(absoluteFilePath(f));
  if (!files.empty() && InstanceChannel::handOver(dataDirectory(), files)) {
    log("App: the files went to the app already running on " + dataDirectory());
    return 0;
  }
  if (!options.headless && !hasDisplay()) {
    printError("no display: set DISPLAY or WAYLAND_DISPLAY, or use --headless");
    return 1;
  }
  // Before the window: SDL then leaves SIGTERM and SIGINT to us.
  StopSignal::install();
  const std::unique_ptr<InstanceChannel> channel = InstanceChannel::listen(dataDirectory());
  if (!options.assets.empty()) resources().setRoot(options.assets);
  log("App: " + appVersion() + ", resources in " + resources().root());
  if (!options.pictures.empty()) PhotoGallery::SetPicturesFolder(options.pictures);
  ProcessLauncher::SetLaunchHeadless(options.launchPrograms);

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
  world.device().language = options.language.empty() ? chooseLanguage(desktopLanguages(std::getenv))
                                                     : languageFromName(options.language);
  useLanguage(world.device().language, findLocaleDirectory(resources().root()));

  std::unique_ptr<GraphicsDevice> device = makeDevice(options);
  if (!device) return 1;
  device->setFrameCache(options.frameCache);
  world.setGraphics(device.get());
  std::optional<EventPump> pump;
  if (!options.headless) pump.emplace(*device);
  world.screen() = {device->width(), device->height(), pump ? pump->dpi() : options.dpi};

  buildScene(world, options);
  RunParts run{*device, pump, player, channel.get(), std::move(files), options.open};
  const int stopSignal = runFrames(world, run);
  // The user's ways out (the window's close, Ctrl+Q, a stop signal) save the drawing first; a
  // script that ran to its end does not.
  shutDown(world, device, player && player->finished(), stopSignal);

  if (player && player->failed()) {
    printError(player->error());
    return 1;
  }
  return 0;
}

}  // namespace cb
