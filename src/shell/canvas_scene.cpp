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

}  // namespace

void buildCanvasScene(World& world, const StartRequest& start) {
  // Start counters, and the remote settings with the services' start-up (their defaults hold
  // until a fetch brings values).
  world.createNode("AppSettings")->addComponent<AppSettings>();
  world.createNode("SetPerformance")->addComponent<SetPerformance>();
  world.createNode("ServicesStartUp")->addComponent<ServicesStartUp>();
  world.createNode("RemoteSettings")->addComponent<RemoteSettings>();
  world.createNode("SettingsLocale")->addComponent<SettingsLocale>();

  // The drawing store: it answers the capture the page loader asks for.
  auto* saveLoad = world.createNode("SaveLoad")->addComponent<SaveLoad>();
  auto* coloring = world.createNode("Coloring")->addComponent<Coloring>();

  // The canvas camera shows the drawing fitted into the window; the interface camera draws the
  // screens over it, one unit on one screen pixel.
  Node* camNode = world.createNode("Main Camera");
  auto* cam = camNode->addComponent<Camera>();
  cam->setBackgroundColor(Color::white());
  cam->setCullingMask(render_layer::kEverything & ~layerBit(render_layer::UI));
  auto* camControl = camNode->addComponent<CameraControl>();
  Node* uiCamNode = world.createNode("UI Camera");
  auto* uiCam = uiCamNode->addComponent<Camera>();
  uiCam->setCullingMask(layerBit(render_layer::UI));
  uiCam->setClearFlags(CameraClear::Nothing);
  uiCam->setDepth(1);
  uiCamNode->addComponent<CameraControl>()->followsDrawing = false;

  // The canvas frame; created first so it lays out before the tools start.
  Node* frame = world.createNode("CanvasBackground");
  auto* background = frame->addComponent<CanvasBackground>();
  background->bottomPercentageFree = layout::kBottomPercentageFree;
  background->referenceScreenWidth = layout::kReferenceScreenWidth;
  background->referenceScreenHeight = layout::kReferenceScreenHeight;
  // Before the tools: they size themselves to the drawing as they are made.
  world.setDrawingScreen({layout::kReferenceScreenWidth, layout::kReferenceScreenHeight, 0});
  background->cameraControl = camControl->ref<CameraControl>();
  Node* white = world.createNode("WhiteBackground", frame);
  auto* whiteSprite = white->addComponent<SpriteRenderer>();
  whiteSprite->setSprite(Sprite::create(whitePixel()));
  whiteSprite->setSortingLayer(sorting_layer::Default);
  whiteSprite->setSortingOrder(-32768);
  background->whiteBackground = white->ref();
  Node* zoom = world.createNode("ZoomContainer", frame);
  zoom->addComponent<ZoomContainer>();

  // The clean image of a reopened drawing, under every fill and stroke made after it.
  Node* loaded = world.createNode("LoadedDrawing", zoom);
  auto* loadedRenderer = loaded->addComponent<SpriteRenderer>();
  loadedRenderer->setSortingLayer(sorting_layer::Background);
  loadedRenderer->setSortingOrder(-32768);
  loaded->setActive(false);
  saveLoad->loadedDrawingRenderer = loadedRenderer->ref<SpriteRenderer>();
  coloring->loadedDrawingObject = loaded->ref();

  // The page's line art and its two sub-pixel copies.
  Node* page = world.createNode("kleurplaat", zoom);
  auto* pageRenderer = page->addComponent<SpriteRenderer>();
  pageRenderer->setSortingLayer(sorting_layer::ColoringPage);
  coloring->kleurplaatRenderer = pageRenderer->ref<SpriteRenderer>();
  for (auto* slot : {&coloring->kleurplaatOffset1, &coloring->kleurplaatOffset2}) {
    Node* copy = world.createNode("kleurplaatOffset", page);
    auto* r = copy->addComponent<SpriteRenderer>();
    r->setSortingLayer(sorting_layer::ColoringPage);
    *slot = r->ref<SpriteRenderer>();
    copy->setActive(false);
  }
  coloring->mainCam = cam->ref<Camera>();

  // The layer that stamps and texts share, above the page and below the interface; it
  // moves and scales with the page.
  Node* objectLayer = world.createNode("StampContainerParent", zoom);
  // Not the interface's layer: the saved share image shows the stamps and texts.
  objectLayer->setLayer(render_layer::Stamp);
  auto* objectCanvas = objectLayer->addComponent<UICanvas>();
  objectCanvas->setSortingLayer(sorting_layer::Stamps);
  objectCanvas->setWorldSpace(true);

  addTool<LineDrawer>(world, "lineDrawerObject");
  world.createNode("stampDrawerObject")->addComponent<StampDrawer>();
  world.createNode("textDrawerObject")->addComponent<TextDrawer>();
  addTool<EraserDrawer>(world, "eraserDrawerObject");
  auto* fill = world.createNode("fillDrawerObject")->addComponent<FillDrawer>();
  coloring->fillDrawer = fill->ref<FillDrawer>();
  // Mystery pages are drawn from the catalogue's sprites.
  auto* catalogue =
      world.createNode("InitColoringpageIndex")->addComponent<InitColoringpageIndex>();
  catalogue->coloringPageNames.assign(kAllColoringPages.begin(), kAllColoringPages.end());

  // The user interface: its event system, with the drag threshold from the screen density.
  world.createNode("EventSystem")->addComponent<EventSystem>();
  world.createNode("SetDragTreshold")->addComponent<SetDragTreshold>();
  world.createNode("Canvas")->addComponent<UICanvas>();

  Node* controller = world.createNode("DrawerMain");
  auto* dm = controller->addComponent<DrawerMain>();
  controller->addComponent<DesktopShortcuts>();
  controller->addComponent<WindowManager>();
  // The parts above the drawing core and the page loader, and what those two call of them.
  auto* stamps = world.createNode("StampManager")->addComponent<StampManager>();
  auto* texts = world.createNode("TextManager")->addComponent<TextManager>();
  auto* colorBars =
      world.createNode("MainColorBarController")->addComponent<MainColorBarController>();
  auto* extendBar = world.createNode("ShowExtendBar")->addComponent<ShowExtendBar>();
  auto* creator = world.createNode("MandalaCreator")->addComponent<MandalaCreator>();
  auto* rotationCenter = world.createNode("RotationCenter")->addComponent<RotationCenter>();
  auto* popups = world.createNode("PopupManager")->addComponent<PopupManager>();
  auto* advertising = world.createNode("AdvertisingManager")->addComponent<AdvertisingManager>();
  auto* analytics = world.createNode("AnalyticsHandler")->addComponent<AnalyticsHandler>();
  auto* screens = controller->getComponent<WindowManager>();
  auto* zoomContainer = zoom->getComponent<ZoomContainer>();

  background->pageLoader = coloring;
  background->mandalaCreator = creator;
  background->drawingStore = saveLoad;
  background->advertising = advertising;
  background->rotationCenter = rotationCenter;
  background->screens = screens;
  zoomContainer->popups = popups;
  fill->boundaryMapSource = coloring;
  stamps->stampContainerParent = objectLayer->ref();
  texts->textContainerParent = objectLayer->ref();
  texts->colorBars = colorBars;
  dm->loadedDrawingObject = loaded->ref();
  dm->stampManager = stamps;
  dm->textManager = texts;
  dm->colorBars = colorBars;
  dm->screens = screens;
  dm->popups = popups;
  dm->mandalaCreator = creator;
  coloring->drawingStore = saveLoad;
  saveLoad->screens = screens;
  saveLoad->notices = popups;
  // Each save puts its drawing first in the gallery.
  saveLoad->OnColoringSaved.add(
      [c = catalogue->ref<InitColoringpageIndex>()](const std::string& name, ColoringPageTypes kind,
                                                    SpritePtr sprite) {
        if (InitColoringpageIndex* index = c.get())
          index->OnColoringSaved(name, kind, std::move(sprite));
      });
  // A stored design stands first among the pages.
  saveLoad->OnCreatedMandalaSaved.add(
      [c = catalogue->ref<InitColoringpageIndex>()](const std::string& name, SpritePtr sprite) {
        if (InitColoringpageIndex* index = c.get())
          index->AddCreatedMandalaToIndex(name, std::move(sprite));
      });
  // Leaving the canvas saves the drawing, before anything on the screen changes.
  screens->OnBeforeScreenChange.add(
      [s = saveLoad->ref<SaveLoad>()](ScreenType from, ScreenType to) {
        if (SaveLoad* store = s.get()) store->OnBeforeScreenChange(from, to);
      });
  saveLoad->save_as_raw = RemoteSettings::Settings().save_as_raw;
  RemoteSettings::OnRemoteSettingsApplied().add([s = saveLoad->ref<SaveLoad>()] {
    if (SaveLoad* store = s.get()) store->save_as_raw = RemoteSettings::Settings().save_as_raw;
  });
  // Sharing: the canvas share hands its capture to the intent layer, which asks the popups.
  auto* sharePopups = world.createNode("SharePopups")->addComponent<SharePopups>();
  auto* social = world.createNode("SocialManager")->addComponent<SocialManager>();
  social->shareSentence = SettingsLocale::ShareMessage();
  social->storeIdentifier = SettingsTheme::AppHttpUrl();
  social->popups = sharePopups;
  world.createNode("Puzzle")->addComponent<Puzzle>()->popups = sharePopups;
  saveLoad->sharing = social;
  saveLoad->popups = popups;
  coloring->catalogue = catalogue;
  coloring->colorBars = colorBars;
  coloring->screens = screens;
  coloring->popups = popups;
  coloring->mandalaCreator = creator;
  coloring->stampManager = stamps;
  coloring->textManager = texts;
  analytics->listenTo(dm, zoomContainer, coloring, extendBar);
  texts->OnUsageEvent.add([a = analytics->ref<AnalyticsHandler>()](const std::string& kind,
                                                                   const std::string& key,
                                                                   const std::string& value) {
    if (AnalyticsHandler* h = a.get()) h->LogEvent(kind, key + ": " + value);
  });
  stamps->OnUsageEvent.add(
      [a = analytics->ref<AnalyticsHandler>()](const std::string& kind, const std::string& value) {
        if (AnalyticsHandler* h = a.get()) h->LogEvent(kind, value);
      });
  creator->OnUsageEvent.add(
      [a = analytics->ref<AnalyticsHandler>()](const std::string& kind, const std::string& value) {
        if (AnalyticsHandler* h = a.get()) h->LogEvent(kind, value);
      });
  // Reminder notifications, in the theme's title and the language's texts.
  auto* reminders =
      world.createNode("LocalNotificationManager")->addComponent<LocalNotificationManager>();
  reminders->contentSource = [] {
    return LocalNotificationManager::Content{SettingsTheme::AppName(), SettingsLocale::PushText1(),
                                             SettingsLocale::PushTextNew(),
                                             SettingsTheme::DaysBeforeReleaseBatchOffColoringPages};
  };
  reminders->OnUsageEvent.add([a = analytics->ref<AnalyticsHandler>()](const std::string& kind,
                                                                       const std::string& key,
                                                                       const std::string& value) {
    if (AnalyticsHandler* h = a.get()) h->LogEvent(kind, key.empty() ? value : key + ": " + value);
  });

  // The colouring screen's bars and popups, on the controllers above.
  ColoringScreen* coloringScreen = ColoringScreen::build(world);
  screens->ColoringGUICanvas = coloringScreen->node().ref();
  // The creator's bars share the colouring screen's canvas, its scale and its fade.
  CreatorScreen::build(world, &coloringScreen->node(), creator);
  IndexScreen::build(world);
  PageChooserScreen::build(world);
  PictureImportScreen::build(world);
  buildNavigation(world, *screens);
  WaitPanel::build(world);
  FPSHud::build(world);
  // Last: its start tells the parts above to fill the first screens.
  world.createNode("SplashLoader")->addComponent<SplashLoader>();

  world.createNode("StartPage")->addComponent<StartPage>()->request = start;
}

}  // namespace cb
