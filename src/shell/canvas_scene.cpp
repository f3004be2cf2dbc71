#include "shell/canvas_scene.h"

#include "colour/main_color_bar_controller.h"
#include "colour/show_extend_bar.h"
#include "colour/show_select_bar.h"
#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/eraser_drawer.h"
#include "drawing/fill_drawer.h"
#include "drawing/line_drawer.h"
#include "drawing/set_drag_treshold.h"
#include "drawing/zoom_container.h"
#include "mandala/mandala_creator.h"
#include "mandala/rotation_center.h"
#include "objects/stamp_drawer.h"
#include "objects/stamp_manager.h"
#include "objects/text_drawer.h"
#include "objects/text_manager.h"
#include "page/coloring.h"
#include "platform/core/world.h"
#include "platform/io/resources.h"
#include "platform/render/render.h"
#include "platform/ui/animator.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_canvas.h"
#include "services/advertising_manager.h"
#include "services/analytics_handler.h"
#include "services/local_notification_manager.h"
#include "services/remote_settings.h"
#include "services/services_start_up.h"
#include "sharing/puzzle.h"
#include "sharing/social_manager.h"
#include "shell/coloring_page_lists.h"
#include "shell/coloring_screen.h"
#include "shell/creator_screen.h"
#include "shell/desktop_shortcuts.h"
#include "shell/fps_hud.h"
#include "shell/index_screen.h"
#include "shell/layout_values.h"
#include "shell/page_chooser_screen.h"
#include "shell/picture_import_screen.h"
#include "shell/popup_manager.h"
#include "shell/set_performance.h"
#include "shell/settings_locale.h"
#include "shell/settings_theme.h"
#include "shell/share_popups.h"
#include "shell/splash_loader.h"
#include "shell/wait_panel.h"
#include "shell/window_manager.h"
#include "storage/app_settings.h"
#include "storage/init_coloringpage_index.h"
#include "storage/save_load.h"

namespace cb {

namespace {
// The screens' navigation: the screen switched to fades in over a quarter of a second. Its
// controls take presses meanwhile, so nobody waits for it.
void buildNavigation(World& world, WindowManager& screens) {
  auto* nav = world.createNode("Navigation")->addComponent<Animator>();
  const auto fadeIn = [&](const char* state, const char* trigger, Node* screen) {
    if (screen == nullptr) return;
    auto* group = screen->getComponent<CanvasGroup>();
    if (group == nullptr) group = screen->addComponent<CanvasGroup>();
    nav->addState({state, 0.25f, Ease::OutQuad, [g = group->ref<CanvasGroup>()](float t) {
                     if (CanvasGroup* c = g.get()) c->alpha = t;
                   }});
    nav->addTransition("Any", state, {{trigger}});
  };
  fadeIn("Index", "trgShowIndex", screens.indexScreen.get());
  fadeIn("Canvas", "trgShowCanvas", screens.ColoringGUICanvas.get());
  fadeIn("Coloringpages", "trgShowColoringpages", screens.coloringPagesScreen.get());
  screens.navigation = nav->ref<Animator>();
}
}  // namespace
namespace {

TexturePtr whitePixel() {
  auto t = Texture::create(1, 1);
  t->fill({255, 255, 255, 255});
  t->setFilterMode(FilterMode::Point);
  return t;
}

template <class Tool>
Tool* addTool(World& world, const char* name) {
  Tool* tool = world.createNode(name)->addComponent<Tool>();
  tool->numberOfSegmentsBetweenPoints = layout::kNumberOfSegmentsBetweenPoints;
  tool->numberOfSegmentsBetweenPointsOnOptimizedCorner =
      layout::kNumberOfSegmentsBetweenPointsOnOptimizedCorner;
  tool->maxWeldDistanceAsFactorOfLineThickness = layout::kMaxWeldDistanceAsFactorOfLineThickness;
  tool->minLineSegmentLengthAsFactorOfThickness = layout::kMinLineSegmentLengthAsFactorOfThickness;
  tool->minOptimizationAngle = layout::kMinOptimizationAngle;
  tool->maxOptimizationAngle = layout::kMaxOptimizationAngle;
  return tool;
}

// The parts of the canvas scene, as the builders below make them (in this order: the parts
// start and update in the order they were made) and the wiring hands them to each other.
struct CanvasScene {
  SaveLoad* saveLoad = nullptr;
  Coloring* coloring = nullptr;
  Camera* cam = nullptr;
  CameraControl* camControl = nullptr;
  CanvasBackground* background = nullptr;
  ZoomContainer* zoom = nullptr;
  Node* loaded = nullptr;
  Node* objectLayer = nullptr;
  LineDrawer* line = nullptr;
  StampDrawer* stampDrawer = nullptr;
  TextDrawer* textDrawer = nullptr;
  EraserDrawer* eraser = nullptr;
  FillDrawer* fill = nullptr;
  InitColoringpageIndex* catalogue = nullptr;
  DrawerMain* dm = nullptr;
  WindowManager* screens = nullptr;
  StampManager* stamps = nullptr;
  TextManager* texts = nullptr;
  MainColorBarController* colorBars = nullptr;
  ShowExtendBar* extendBar = nullptr;
  MandalaCreator* creator = nullptr;
  RotationCenter* rotationCenter = nullptr;
  PopupManager* popups = nullptr;
  AdvertisingManager* advertising = nullptr;
  AnalyticsHandler* analytics = nullptr;
  SocialManager* social = nullptr;
};

// Start counters, and the remote settings with the services' start-up (their defaults hold
// until a fetch brings values).
void buildStartServices(World& world) {
  world.createNode("AppSettings")->addComponent<AppSettings>();
  world.createNode("SetPerformance")->addComponent<SetPerformance>();
  world.createNode("ServicesStartUp")->addComponent<ServicesStartUp>();
  world.createNode("RemoteSettings")->addComponent<RemoteSettings>();
  world.createNode("SettingsLocale")->addComponent<SettingsLocale>();
}

// The canvas camera shows the drawing fitted into the window; the interface camera draws the
// screens over it, one unit on one screen pixel.
void buildCameras(World& world, CanvasScene& s) {
  Node* camNode = world.createNode("Main Camera");
  s.cam = camNode->addComponent<Camera>();
  s.cam->setBackgroundColor(Color::white());
  s.cam->setCullingMask(render_layer::kEverything & ~layerBit(render_layer::UI));
  s.camControl = camNode->addComponent<CameraControl>();
  Node* uiCamNode = world.createNode("UI Camera");
  auto* uiCam = uiCamNode->addComponent<Camera>();
  uiCam->setCullingMask(layerBit(render_layer::UI));
  uiCam->setClearFlags(CameraClear::Nothing);
  uiCam->setDepth(1);
  uiCamNode->addComponent<CameraControl>()->followsDrawing = false;
}

// The canvas frame with its white background and the zoom container; made before the tools so
// it lays out before they start.
void buildCanvasFrame(World& world, CanvasScene& s) {
  Node* frame = world.createNode("CanvasBackground");
  s.background = frame->addComponent<CanvasBackground>();
  s.background->bottomPercentageFree = layout::kBottomPercentageFree;
  s.background->referenceScreenWidth = layout::kReferenceScreenWidth;
  s.background->referenceScreenHeight = layout::kReferenceScreenHeight;
  // Before the tools: they size themselves to the drawing as they are made.
  world.setDrawingScreen({layout::kReferenceScreenWidth, layout::kReferenceScreenHeight, 0});
  s.background->cameraControl = s.camControl->ref<CameraControl>();
  Node* white = world.createNode("WhiteBackground", frame);
  auto* whiteSprite = white->addComponent<SpriteRenderer>();
  whiteSprite->setSprite(Sprite::create(whitePixel()));
  whiteSprite->setSortingLayer(sorting_layer::Default);
  whiteSprite->setSortingOrder(-32768);
  s.background->whiteBackground = white->ref();
  s.zoom = world.createNode("ZoomContainer", frame)->addComponent<ZoomContainer>();
}

// Inside the zoom: the clean image of a reopened drawing (under every fill and stroke made
// after it), the page's line art with its two sub-pixel copies, and the layer of the stamps
// and texts.
void buildPageLayers(World& world, CanvasScene& s) {
  Node* zoom = &s.zoom->node();
  s.loaded = world.createNode("LoadedDrawing", zoom);
  auto* loadedRenderer = s.loaded->addComponent<SpriteRenderer>();
  loadedRenderer->setSortingLayer(sorting_layer::Background);
  loadedRenderer->setSortingOrder(-32768);
  s.loaded->setActive(false);
  s.saveLoad->loadedDrawingRenderer = loadedRenderer->ref<SpriteRenderer>();
  s.coloring->loadedDrawingObject = s.loaded->ref();

  Node* page = world.createNode("kleurplaat", zoom);
  auto* pageRenderer = page->addComponent<SpriteRenderer>();
  pageRenderer->setSortingLayer(sorting_layer::ColoringPage);
  s.coloring->kleurplaatRenderer = pageRenderer->ref<SpriteRenderer>();
  for (auto* slot : {&s.coloring->kleurplaatOffset1, &s.coloring->kleurplaatOffset2}) {
    Node* copy = world.createNode("kleurplaatOffset", page);
    auto* r = copy->addComponent<SpriteRenderer>();
    r->setSortingLayer(sorting_layer::ColoringPage);
    *slot = r->ref<SpriteRenderer>();
    copy->setActive(false);
  }
  s.coloring->mainCam = s.cam->ref<Camera>();

  // Above the page and below the interface; it moves and scales with the page.
  s.objectLayer = world.createNode("StampContainerParent", zoom);
  // Not the interface's layer: the saved share image shows the stamps and texts.
  s.objectLayer->setLayer(render_layer::Stamp);
  auto* objectCanvas = s.objectLayer->addComponent<UICanvas>();
  objectCanvas->setSortingLayer(sorting_layer::Stamps);
  objectCanvas->setWorldSpace(true);
}

// The drawing tools, and the catalogue whose sprites mystery pages are drawn from.
void buildTools(World& world, CanvasScene& s) {
  s.line = addTool<LineDrawer>(world, "lineDrawerObject");
  s.stampDrawer = world.createNode("stampDrawerObject")->addComponent<StampDrawer>();
  s.textDrawer = world.createNode("textDrawerObject")->addComponent<TextDrawer>();
  s.eraser = addTool<EraserDrawer>(world, "eraserDrawerObject");
  s.fill = world.createNode("fillDrawerObject")->addComponent<FillDrawer>();
  s.coloring->fillDrawer = s.fill->ref<FillDrawer>();
  s.catalogue = world.createNode("InitColoringpageIndex")->addComponent<InitColoringpageIndex>();
  s.catalogue->coloringPageNames.assign(kAllColoringPages.begin(), kAllColoringPages.end());
}

// The user interface's event system (with the drag threshold from the screen density), the
// drawing controller with the screens, and the parts above the drawing core.
void buildControllers(World& world, CanvasScene& s) {
  world.createNode("EventSystem")->addComponent<EventSystem>();
  world.createNode("SetDragTreshold")->addComponent<SetDragTreshold>();
  world.createNode("Canvas")->addComponent<UICanvas>();

  Node* controller = world.createNode("DrawerMain");
  s.dm = controller->addComponent<DrawerMain>();
  controller->addComponent<DesktopShortcuts>();
  s.screens = controller->addComponent<WindowManager>();
  s.stamps = world.createNode("StampManager")->addComponent<StampManager>();
  s.texts = world.createNode("TextManager")->addComponent<TextManager>();
  s.colorBars = world.createNode("MainColorBarController")->addComponent<MainColorBarController>();
  s.extendBar = world.createNode("ShowExtendBar")->addComponent<ShowExtendBar>();
  s.creator = world.createNode("MandalaCreator")->addComponent<MandalaCreator>();
  s.rotationCenter = world.createNode("RotationCenter")->addComponent<RotationCenter>();
  s.popups = world.createNode("PopupManager")->addComponent<PopupManager>();
  s.advertising = world.createNode("AdvertisingManager")->addComponent<AdvertisingManager>();
  s.analytics = world.createNode("AnalyticsHandler")->addComponent<AnalyticsHandler>();
}

// What the canvas's parts call of each other: the drawing core's parts, the object links and
// the colour links. The colour bar itself is made with the colouring screen, which completes
// the colour links.
struct CanvasLinks {
  CanvasParts parts;
  CanvasObjectLinks objects;
  ColourBarLinks colours;
};

CanvasLinks wireCanvasParts(const CanvasScene& s) {
  const CanvasParts parts{s.dm->ref<DrawerMain>(), s.zoom->ref<ZoomContainer>(),
                          s.background->ref<CanvasBackground>()};
  s.background->zoomContainer = parts.zoom;
  s.zoom->canvasBackground = parts.canvas;
  s.dm->zoomContainer = parts.zoom;
  s.dm->canvasBackground = parts.canvas;
  s.line->parts = parts;
  s.eraser->parts = parts;
  s.fill->parts = parts;
  s.coloring->parts = parts;
  const CanvasObjectLinks objects{parts, s.stamps->ref<StampManager>(),
                                  s.texts->ref<TextManager>()};
  s.stamps->links = objects;
  s.texts->links = objects;
  s.stampDrawer->links = objects;
  s.textDrawer->links = objects;
  const ColourBarLinks colours{parts.drawer, {}, s.extendBar->ref<ShowExtendBar>()};
  s.colorBars->links = colours;
  return {parts, objects, colours};
}

// The canvas layout, the drawing controller and the page loader, to the parts above them.
void wireControllers(const CanvasScene& s) {
  s.background->pageLoader = s.coloring;
  s.background->mandalaCreator = s.creator;
  s.background->drawingStore = s.saveLoad;
  s.background->advertising = s.advertising;
  s.background->rotationCenter = s.rotationCenter;
  s.background->screens = s.screens;
  s.zoom->popups = s.popups;
  s.fill->boundaryMapSource = s.coloring;
  s.stamps->stampContainerParent = s.objectLayer->ref();
  s.texts->textContainerParent = s.objectLayer->ref();
  s.texts->colorBars = s.colorBars;
  s.dm->loadedDrawingObject = s.loaded->ref();
  s.dm->stampManager = s.stamps;
  s.dm->textManager = s.texts;
  s.dm->colorBars = s.colorBars;
  s.dm->screens = s.screens;
  s.dm->popups = s.popups;
  s.dm->mandalaCreator = s.creator;
  s.coloring->drawingStore = s.saveLoad;
  s.saveLoad->screens = s.screens;
  s.saveLoad->notices = s.popups;
}

// The drawing store's signals: a save puts its drawing first in the gallery, a stored design
// stands first among the pages, and leaving the canvas saves before anything changes.
void wireDrawingStore(const CanvasScene& s) {
  s.saveLoad->OnColoringSaved.add(
      [c = s.catalogue->ref<InitColoringpageIndex>()](const std::string& name,
                                                      ColoringPageTypes kind, SpritePtr sprite) {
        if (InitColoringpageIndex* index = c.get())
          index->OnColoringSaved(name, kind, std::move(sprite));
      });
  s.saveLoad->OnCreatedMandalaSaved.add(
      [c = s.catalogue->ref<InitColoringpageIndex>()](const std::string& name, SpritePtr sprite) {
        if (InitColoringpageIndex* index = c.get())
          index->AddCreatedMandalaToIndex(name, std::move(sprite));
      });
  s.screens->OnBeforeScreenChange.add(
      [store = s.saveLoad->ref<SaveLoad>()](ScreenType from, ScreenType to) {
        if (SaveLoad* saveLoad = store.get()) saveLoad->OnBeforeScreenChange(from, to);
      });
  s.saveLoad->save_as_raw = RemoteSettings::Settings().save_as_raw;
  RemoteSettings::OnRemoteSettingsApplied().add([store = s.saveLoad->ref<SaveLoad>()] {
    if (SaveLoad* saveLoad = store.get())
      saveLoad->save_as_raw = RemoteSettings::Settings().save_as_raw;
  });
}

// Sharing: the canvas share hands its capture to the intent layer, which asks the popups.
void buildSharing(World& world, CanvasScene& s) {
  auto* sharePopups = world.createNode("SharePopups")->addComponent<SharePopups>();
  s.social = world.createNode("SocialManager")->addComponent<SocialManager>();
  s.social->shareSentence = SettingsLocale::ShareMessage();
  s.social->storeIdentifier = SettingsTheme::AppHttpUrl();
  s.social->popups = sharePopups;
  world.createNode("Puzzle")->addComponent<Puzzle>()->popups = sharePopups;
}

// The page loader's and the drawing store's remaining links.
void wirePageLoader(const CanvasScene& s) {
  s.saveLoad->sharing = s.social;
  s.saveLoad->popups = s.popups;
  s.coloring->catalogue = s.catalogue;
  s.coloring->colorBars = s.colorBars;
  s.coloring->screens = s.screens;
  s.coloring->popups = s.popups;
  s.coloring->mandalaCreator = s.creator;
  s.coloring->stampManager = s.stamps;
  s.coloring->textManager = s.texts;
}

// Usage events of the controllers, the texts, the stamps and the creator, to the analytics.
void wireAnalytics(const CanvasScene& s) {
  auto a = s.analytics->ref<AnalyticsHandler>();
  s.analytics->listenTo(s.dm, s.zoom, s.coloring, s.extendBar);
  s.texts->OnUsageEvent.add(
      [a](const std::string& kind, const std::string& key, const std::string& value) {
        if (AnalyticsHandler* h = a.get()) h->LogEvent(kind, key + ": " + value);
      });
  s.stamps->OnUsageEvent.add([a](const std::string& kind, const std::string& value) {
    if (AnalyticsHandler* h = a.get()) h->LogEvent(kind, value);
  });
  s.creator->OnUsageEvent.add([a](const std::string& kind, const std::string& value) {
    if (AnalyticsHandler* h = a.get()) h->LogEvent(kind, value);
  });
}

// Reminder notifications, in the theme's title and the language's texts.
void buildReminders(World& world, const CanvasScene& s) {
  auto* reminders =
      world.createNode("LocalNotificationManager")->addComponent<LocalNotificationManager>();
  reminders->contentSource = [] {
    return LocalNotificationManager::Content{SettingsTheme::AppName(), SettingsLocale::PushText1(),
                                             SettingsLocale::PushTextNew(),
                                             SettingsTheme::DaysBeforeReleaseBatchOffColoringPages};
  };
  reminders->OnUsageEvent.add([a = s.analytics->ref<AnalyticsHandler>()](const std::string& kind,
                                                                         const std::string& key,
                                                                         const std::string& value) {
    if (AnalyticsHandler* h = a.get()) h->LogEvent(kind, key.empty() ? value : key + ": " + value);
  });
}

// The screens, on the controllers above, and the navigation between them.
void buildScreens(World& world, const CanvasScene& s, const CanvasLinks& links) {
  ColoringScreen* coloringScreen = ColoringScreen::build(world, links.objects, links.colours);
  s.screens->ColoringGUICanvas = coloringScreen->node().ref();
  // The creator's bars share the colouring screen's canvas, its scale and its fade.
  CreatorScreen::build(world, &coloringScreen->node(), s.creator);
  IndexScreen::build(world);
  PageChooserScreen::build(world);
  PictureImportScreen::build(world);
  buildNavigation(world, *s.screens);
  WaitPanel::build(world);
  FPSHud::build(world);
}

}  // namespace

void buildCanvasScene(World& world, const StartRequest& start) {
  buildStartServices(world);
  CanvasScene s;
  // The drawing store answers the capture the page loader asks for.
  s.saveLoad = world.createNode("SaveLoad")->addComponent<SaveLoad>();
  s.coloring = world.createNode("Coloring")->addComponent<Coloring>();
  buildCameras(world, s);
  buildCanvasFrame(world, s);
  buildPageLayers(world, s);
  buildTools(world, s);
  buildControllers(world, s);

  const CanvasLinks links = wireCanvasParts(s);
  wireControllers(s);
  wireDrawingStore(s);
  buildSharing(world, s);
  wirePageLoader(s);
  wireAnalytics(s);
  buildReminders(world, s);

  buildScreens(world, s, links);
  // Last: its start tells the parts above to fill the first screens.
  world.createNode("SplashLoader")->addComponent<SplashLoader>();
  world.createNode("StartPage")->addComponent<StartPage>()->request = start;
}

}  // namespace cb
