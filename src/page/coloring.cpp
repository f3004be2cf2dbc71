#include "page/coloring.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <regex>

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/fill_drawer.h"
#include "drawing/shell_hooks.h"
#include "drawing/zoom_container.h"
#include "page/boundary_scan.h"
#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "platform/io/resources.h"

namespace cb {
namespace {
ShellHooks& hooks() {
  return ShellHooks::get();
}

void setActive(SpriteRenderer* r, bool on) {
  if (r != nullptr) r->node().setActive(on);
}
}  // namespace

std::string_view coloringPageTypeName(ColoringPageTypes t) {
  switch (t) {
    case ColoringPageTypes::CleanColoringPage:
      return "CleanColoringPage";
    case ColoringPageTypes::LoadedColoringPage:
      return "LoadedColoringPage";
    case ColoringPageTypes::CleanClearPage:
      return "CleanClearPage";
    case ColoringPageTypes::LoadedClearPage:
      return "LoadedClearPage";
    case ColoringPageTypes::CleanMysteryPage:
      return "CleanMysteryPage";
    case ColoringPageTypes::LoadedMysteryPage:
      return "LoadedMysteryPage";
    case ColoringPageTypes::CleanCreatedMandala:
      return "CleanCreatedMandala";
    case ColoringPageTypes::CleanLoadedMandala:
      return "CleanLoadedMandala";
    case ColoringPageTypes::ColoredLoadedMandala:
      return "ColoredLoadedMandala";
  }
  return "CleanColoringPage";
}

Coloring::Coloring()
    : random(static_cast<std::mt19937::result_type>(
          std::chrono::steady_clock::now().time_since_epoch().count())) {}

void Coloring::awake() {
  hooks().coloringCanvasSizeChanged = [] {
    if (Coloring* c = Coloring::Instance()) c->handleCanvasSizeChange();
  };
  hooks().boundaryMap = []() -> const std::vector<uint8_t>* {
    Coloring* c = Coloring::Instance();
    return c != nullptr ? &c->boolReadingColor : nullptr;
  };
}

void Coloring::handleCanvasSizeChange() {
  CanvasBackground* bg = CanvasBackground::Instance();
  const size_t n = static_cast<size_t>(world().screen().width) *
                   static_cast<size_t>(bg != nullptr ? std::max(bg->canvasHeight, 0) : 0);
  boolReadingColor.assign(n, 0);
  readingColors.assign(n, Color32{255, 255, 255, 255});
}

void Coloring::hideLineCopies() {
  setActive(kleurplaatOffset1.get(), false);
  setActive(kleurplaatOffset2.get(), false);
}

void Coloring::removePageSprite() {
  if (SpriteRenderer* r = kleurplaatRenderer.get()) r->setSprite(nullptr);
}

void Coloring::placeLineCopy(SpriteRenderer* copy, Vec3 offset) {
  SpriteRenderer* page = kleurplaatRenderer.get();
  if (copy == nullptr || page == nullptr) return;
  copy->setSprite(page->sprite());
  copy->setColor(page->color());
  copy->node().setLocalPosition(offset);
  copy->node().setActive(true);
}

// ---- from a tile of the index or the gallery ----

void Coloring::loadKleurplaatFromImage(IColoringPageThumbnail* KleurplaatTumbnail) {
  if (busyLoadingColoringPage || busyImportingColoringPage || KleurplaatTumbnail == nullptr) return;
  callHook(hooks().showColoringCanvasBackground, true);
  callHook(hooks().usageEvent, std::string("ContentSelection"), KleurplaatTumbnail->objectName());
  startRoutine(loadFromThumbnailRoutine(KleurplaatTumbnail));
}

Routine Coloring::loadFromThumbnailRoutine(IColoringPageThumbnail* thumb) {
  busyLoadingColoringPage = true;
  activeColoringpageThumbnail = thumb;
  thumb->ShowClick();
  co_await NextFrame();

  if (CanvasBackground* bg = CanvasBackground::Instance()) bg->checkChangedScreenHeight();
  DrawerMain* dm = DrawerMain::Instance();
  if (dm != nullptr) dm->ClearCanvas();
  callHook(hooks().resetColorBar);
  callHook(hooks().showColorScrollExample);
  hideLineCopies();
  co_await NextFrame();

  // The advert moment: no advert is shown, so the flow goes on at once.
  log("Coloring: LoadKleurPlaat 1");
  name = thumb->coloringPageName();
  Node* loaded = loadedDrawingObject.get();
  if (!thumb->isColoringPage() && thumb->isSavedDrawing()) {
    log("Coloring: LoadKleurPlaat 3");
    callHook(hooks().switchToPage, std::string("canvas"));
    currentType = ColoringPageTypes::LoadedClearPage;
    removePageSprite();
    if (dm != nullptr) {
      dm->SetFloodfillEnabled(false);
      dm->drawingEnabled = true;
    }
    callHook(hooks().loadSavedColoringPageWithStamps, name);
    if (dm != nullptr) {
      dm->drawingEnabled = true;
      dm->SetFloodfillEnabled(false);
    }
    callHook(hooks().activateDrawingToolButton, std::string("Line"), false);
    if (dm != nullptr) {
      dm->boolCanvasClear = false;
      dm->boolSaveNecessary = false;
    }
    callHook(hooks().showColorScrollExample);
    if (loaded != nullptr) loaded->setActive(true);
    thumb->ResetClick();
  } else if (thumb->isSavedDrawing()) {
    log("Coloring: LoadKleurPlaat 2");
    currentType = thumb->isCreatedMandala() ? ColoringPageTypes::ColoredLoadedMandala
                                            : ColoringPageTypes::LoadedColoringPage;
    loadKleurplaat(name, thumb->isMysteryColoringPage(), true, thumb->isCreatedMandala());
    if (dm != nullptr) {
      dm->boolCanvasClear = false;
      dm->boolSaveNecessary = false;
    }
  } else {
    log("Coloring: LoadKleurPlaat 4");
    if (loaded != nullptr) loaded->setActive(false);
    currentType = thumb->isCreatedMandala() ? ColoringPageTypes::CleanLoadedMandala
                                            : ColoringPageTypes::CleanColoringPage;
    loadKleurplaat(name, false, false, thumb->isCreatedMandala());
    if (dm != nullptr) {
      dm->boolCanvasClear = true;
      dm->boolSaveNecessary = false;
    }
  }
  callHook(hooks().showObjectContainers);
  callHook(hooks().usageEvent, std::string("StartColoring"),
           name + " " + std::string(coloringPageTypeName(currentType)));
  busyLoadingColoringPage = false;
}

// ---- placing a page ----

RoutineHandle Coloring::loadKleurplaat(const std::string& naam, bool doMystery,
                                       bool doLoadSavedDrawing, bool isCreatedMandala) {
  return startRoutine(
      loadKleurplaatRoutine(naam, doMystery, doLoadSavedDrawing, isCreatedMandala, nullptr));
}

RoutineHandle Coloring::loadPageTexture(TexturePtr texture, const std::string& pageName,
                                        bool doMystery) {
  name = pageName;
  return startRoutine(loadKleurplaatRoutine(pageName, doMystery, false, false, std::move(texture)));
}

Routine Coloring::loadKleurplaatRoutine(std::string naam, bool doMystery, bool doLoadSavedDrawing,
                                        bool isCreatedMandala, TexturePtr given) {
  busyImportingColoringPage = true;
  callHook(hooks().switchToPage, std::string("canvas"));
  co_await NextFrame();

  if (doLoadSavedDrawing) callHook(hooks().loadColorHystory, naam);
  ZoomContainer* zoom = ZoomContainer::Instance();
  if (zoom != nullptr) zoom->ResetZoom();
  co_await NextFrame();

  DrawerMain* dm = DrawerMain::Instance();
  if (dm != nullptr) dm->drawingEnabled = false;
  SpriteRenderer* page = kleurplaatRenderer.get();
  if (page != nullptr) page->setColor(Color::black());

  const int w = world().screen().width;
  CanvasBackground* bg = CanvasBackground::Instance();
  const int canvasHeight = bg != nullptr ? bg->canvasHeight : screenHeight();
  TexturePtr t;
  float a = 1;
  if (isCreatedMandala) {
    std::string file = naam + ".png";
    if (doLoadSavedDrawing) {
      const std::string bare = removeTimestampFromFilename(naam);
      file = "createdMandala" + (bare.size() > 14 ? bare.substr(14) : std::string()) + ".png";
    }
    t = hooks().textureFromDisk ? hooks().textureFromDisk(file) : nullptr;
  } else {
    t = given ? given : GetTextureOfDeliveredColoringPage(naam, doMystery, doLoadSavedDrawing);
    if (t) {
      a = 0.9f * std::min(static_cast<float>(canvasHeight) / static_cast<float>(t->height()),
                          static_cast<float>(w) / static_cast<float>(t->width()));
    }
  }
  if (!t) {
    // A created mandala whose picture is gone: the empty page stays and colouring goes on.
    logWarning("Coloring: no picture for " + naam);
    removePageSprite();
    if (dm != nullptr) dm->drawingEnabled = true;
    if (activeColoringpageThumbnail != nullptr) activeColoringpageThumbnail->ResetClick();
    activeColoringpageThumbnail = nullptr;
    busyImportingColoringPage = false;
    co_return;
  }
  const float th = static_cast<float>(t->height()), tw = static_cast<float>(t->width());
  a = std::floor(a * th) / th;
  if (a <= 0) a = 1.0f / th;
  const int x0 = roundToInt((static_cast<float>(w) - a * tw) * 0.5f);
  const int y0 = roundToInt((static_cast<float>(canvasHeight) - a * th) * 0.5f);

  if (page != nullptr) {
    auto sprite = Sprite::create(t, Rect{0, 0, tw, th}, {0, 0}, 1.0f / a, naam);
    sprite->extrude = 1;
    page->setSprite(sprite);
    const Vec3 z = zoom != nullptr ? zoom->node().localPosition() : Vec3{};
    page->node().setLocalPosition({static_cast<float>(x0) - z.x, static_cast<float>(y0) - z.y, 0});
  }
  const int h = screenHeight();
  if (h > 900 && h < 1200) {
    if (doMystery) {
      placeLineCopy(kleurplaatOffset1.get(), {0.15f, 0.15f, 0.1f});
      placeLineCopy(kleurplaatOffset2.get(), {-0.15f, 0.15f, 0.1f});
    } else {
      placeLineCopy(kleurplaatOffset1.get(), {0.08f, 0, 0});
      placeLineCopy(kleurplaatOffset2.get(), {0, -0.08f, 0});
    }
  }
  ScanForFloodfill();
  if (!doMystery) {
    if (h > 900) {
      placeLineCopy(kleurplaatOffset1.get(), {0.4f, 0.4f, 0});
      placeLineCopy(kleurplaatOffset2.get(), {-0.4f, 0.4f, 0});
    } else {
      placeLineCopy(kleurplaatOffset1.get(), {0.3f, 0.3f, 0});
    }
  } else {
    hideLineCopies();
    if (page != nullptr) page->setColor(Color::white());
    callHook(hooks().closeAllPopups);
  }
  t->setFilterMode(FilterMode::Bilinear);
  t->setWrapMode(WrapMode::Clamp);
  if (doLoadSavedDrawing) {
    callHook(hooks().loadSavedColoringPageWithStamps, naam);
    if (Node* loaded = loadedDrawingObject.get()) loaded->setActive(true);
  }
  if (activeColoringpageThumbnail != nullptr) activeColoringpageThumbnail->ResetClick();
  activeColoringpageThumbnail = nullptr;
  busyImportingColoringPage = false;
}

TexturePtr Coloring::GetTextureOfDeliveredColoringPage(const std::string& filenameColoringPage,
                                                       bool doMystery, bool doLoadSavedDrawing) {
  std::string file = filenameColoringPage;
  if (doMystery && doLoadSavedDrawing) file = file.size() > 8 ? file.substr(8) : std::string();
  file = removeTimestampFromFilename(file);
  const std::string folder = screenHeight() < smallScreenHeight ? "/480/" : "/1024/";
  auto bytes = resources().bytes("ColoringPages" + folder + file);
  if (!bytes) bytes = resources().bytes("DeprecatedColoringPages" + folder + file);
  auto t = Texture::create(1, 1, TextureFormat::Alpha8);
  if (bytes) {
    t->setFilterMode(FilterMode::Point);
    std::string error;
    if (!decodeImageInto(*t, *bytes, &error))
      logError("Coloring: page '" + file + "' cannot be read: " + error);
  } else {
    logWarning("Coloring: no page named '" + file + "'");
  }
  return t;
}

std::string Coloring::removeTimestampFromFilename(const std::string& filename) {
  static const std::regex six("_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]");
  static const std::regex sixBare(
      "[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]");
  static const std::regex five("[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]");
  auto cut = [&](size_t n) {
    return filename.size() >= n ? filename.substr(0, filename.size() - n) : std::string();
  };
  if (std::regex_search(filename, six)) return cut(18);
  if (std::regex_search(filename, sixBare)) return cut(17);
  if (std::regex_search(filename, five)) return cut(14);
  return filename;
}

// ---- the boundary scan ----

void Coloring::ScanForFloodfill() {
  callHook(hooks().captureCanvasClean);
  startRoutine(ProcessScanForFloodFillPhase2());
}

void Coloring::scanForFloodFillPhase2() {
  startRoutine(ProcessScanForFloodFillPhase2());
}

Routine Coloring::ProcessScanForFloodFillPhase2() {
  // Runs in the frame of the capture, before the mystery tint or a saved drawing change it.
  TexturePtr capture = hooks().savingTextureClean ? hooks().savingTextureClean() : nullptr;
  if (capture && capture->width() * capture->height() == static_cast<int>(readingColors.size())) {
    readingColors = capture->getPixels32();
  } else {
    std::fill(readingColors.begin(), readingColors.end(), Color32{255, 255, 255, 255});
  }
  co_await NextFrame();
  BoundaryScan::markLines(readingColors, boolReadingColor);
  co_await NextFrame();
  const int w = world().screen().width;
  BoundaryScan::markRows(boolReadingColor, w);
  co_await NextFrame();
  BoundaryScan::markColumns(boolReadingColor, w);
  co_await NextFrame();
  FillDrawer* fill = fillDrawer.get();
  if (fill == nullptr) fill = world().findObjectOfType<FillDrawer>(true);
  if (fill != nullptr) fill->ActivateDrawer();
  if (DrawerMain* dm = DrawerMain::Instance()) {
    dm->drawingEnabled = true;
    dm->SetFloodfillEnabled(true);
  }
  callHook(hooks().activateDrawingToolButton, std::string("Fill"), false);
  callHook(hooks().showZoomExplain, true);
}

RoutineHandle Coloring::ScanForFloodfillStepwise(bool useCreatedMandala) {
  return startRoutine(stepwiseRoutine(useCreatedMandala));
}

Routine Coloring::stepwiseRoutine(bool useCreatedMandala) {
  Camera* cam = mainCam.get();
  const uint32_t mask = cam != nullptr ? cam->cullingMask() : render_layer::kEverything;
  if (useCreatedMandala) {
    if (cam != nullptr) cam->setCullingMask(layerBit(render_layer::Default));
    callHook(hooks().setAllLinesToSmallerWidth);
    co_await NextFrame();
    callHook(hooks().captureCanvasClean);
    callHook(hooks().setAllLinesToDefaultWidth);
    if (Camera* c = mainCam.get()) c->setCullingMask(mask);
    co_await NextFrame();
  } else {
    co_await NextFrame();
    callHook(hooks().captureCanvasClean);
  }
  scanForFloodFillPhase2();
}

// ---- the index buttons ----

void Coloring::ShowClearCanvas() {
  callHook(hooks().usageEvent, std::string("BlankColoring"), std::string());
  callHook(hooks().showColoringCanvasBackground, true);
  DrawerMain* dm = DrawerMain::Instance();
  if (dm != nullptr) dm->ClearCanvas();
  callHook(hooks().switchToPage, std::string("canvas"));
  hideLineCopies();
  removePageSprite();
  if (dm != nullptr) dm->SetFloodfillEnabled(false);
  callHook(hooks().activateDrawingToolButton, std::string("Line"), false);
  callHook(hooks().resetColorBar);
  callHook(hooks().showColorScrollExample);
  if (dm != nullptr) dm->drawingEnabled = true;
  name = "clear";
  currentType = ColoringPageTypes::CleanClearPage;
  if (dm != nullptr) dm->boolSaveNecessary = false;
  callHook(hooks().usageEvent, std::string("ScreenView"), std::string("InGameBlankPage"));
}

void Coloring::ShowMysteryCanvas() {
  callHook(hooks().usageEvent, std::string("MysteryColoring"), std::string());
  const std::vector<SpritePtr> pages =
      hooks().coloringPageResources ? hooks().coloringPageResources() : std::vector<SpritePtr>{};
  SpritePtr pick;
  for (int attempt = 0; attempt < 2 && !pick && !pages.empty(); ++attempt) {
    std::uniform_int_distribution<size_t> d(0, pages.size() - 1);
    pick = pages[d(random)];
  }
  if (!pick) {
    callHook(hooks().closeAllPopups);
    return;
  }
  name = pick->name;
  callHook(hooks().showColoringCanvasBackground, true);
  DrawerMain* dm = DrawerMain::Instance();
  if (dm != nullptr) dm->ClearCanvas();
  callHook(hooks().switchToPage, std::string("canvas"));
  if (dm != nullptr) {
    dm->drawingEnabled = false;
    dm->boolSaveNecessary = false;
  }
  loadKleurplaat(name, true, false, false);
  callHook(hooks().activateDrawingToolButton, std::string("Fill"), false);
  callHook(hooks().resetColorBar);
  currentType = ColoringPageTypes::CleanMysteryPage;
  hideLineCopies();
  callHook(hooks().usageEvent, std::string("ScreenView"), std::string("InGameMysteryPage"));
}

void Coloring::ShowCreatorCanvas() {
  callHook(hooks().usageEvent, std::string("MandalaCreator"), std::string());
  callHook(hooks().showColoringCanvasBackground, true);
  DrawerMain* dm = DrawerMain::Instance();
  if (dm != nullptr) dm->ClearCanvas();
  callHook(hooks().switchToPage, std::string("MandalCreator"));
  removePageSprite();
  hideLineCopies();
  if (dm != nullptr) {
    dm->drawingEnabled = true;
    dm->boolSaveNecessary = false;
  }
  name = "creator";
  currentType = ColoringPageTypes::CleanCreatedMandala;
  callHook(hooks().usageEvent, std::string("ScreenView"), std::string("MandalaCreator"));
  callHook(hooks().showZoomExplain, true);
}

void Coloring::ShowColoringPageFromCreator() {
  callHook(hooks().showColoringCanvasBackground, true);
  if (ZoomContainer* zoom = ZoomContainer::Instance()) zoom->ResetZoom();
  callHook(hooks().switchToPage, std::string("canvas"));
  DrawerMain* dm = DrawerMain::Instance();
  if (dm != nullptr) dm->SetFloodfillEnabled(true);
  callHook(hooks().resetColorBar);
  callHook(hooks().showColorScrollExample);
  ScanForFloodfillStepwise(true);
  callHook(hooks().activateDrawingToolButton, std::string("Fill"), false);
  currentType = ColoringPageTypes::CleanCreatedMandala;
  if (dm != nullptr) dm->clearUndoStack();
  callHook(hooks().usageEvent, std::string("ScreenView"), std::string("IngameColoring"));
}

}  // namespace cb
