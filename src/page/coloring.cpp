#include "page/coloring.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <regex>

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/fill_drawer.h"
#include "drawing/zoom_container.h"
#include "page/boundary_scan.h"
#include "page/line_art_converter.h"
#include "page/my_pages.h"
#include "platform/core/log.h"
#include "platform/formats/image_codec.h"
#include "platform/io/resources.h"

namespace cb {
namespace {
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

// The clock seeds the generator, so the mystery page picked differs from run to run.
Coloring::Coloring()
    : random(static_cast<std::mt19937::result_type>(
          std::chrono::steady_clock::now().time_since_epoch().count())) {}

void Coloring::canvasSizeChanged(int /*canvasHeight*/) {
  handleCanvasSizeChange();
}

void Coloring::handleCanvasSizeChange() {
  CanvasBackground* bg = parts.canvas.get();
  const size_t n = static_cast<size_t>(world().drawingScreen().width) *
                   static_cast<size_t>(bg != nullptr ? std::max(bg->canvasHeight, 0) : 0);
  boolReadingColor.assign(n, 0);
  readingColors.assign(n, Color32{255, 255, 255, 255});
}

// ---- the parts above ----

void Coloring::usageEvent(const std::string& kind, const std::string& value) {
  OnUsageEvent(kind, value);
}

void Coloring::showColoringCanvasBackground() {
  if (IScreenFlow* s = screens.get()) s->ShowColoringCanvasBackground(true);
}

void Coloring::switchToPage(ScreenType screen) {
  if (IScreenFlow* s = screens.get()) s->SwitchToPage(screen);
}

void Coloring::activateDrawingToolButton(const std::string& tool) {
  if (IScreenFlow* s = screens.get()) s->ActivateDrawingToolButton(tool, false);
}

void Coloring::resetColorBar() {
  if (IColorBars* c = colorBars.get()) c->ResetColorBar();
}

void Coloring::showColorScrollExample() {
  if (IColorBars* c = colorBars.get()) c->ShowColorScrollExample();
}

void Coloring::closeAllPopups() {
  if (IPopups* p = popups.get()) p->CloseAllPopups();
}

void Coloring::showZoomExplain() {
  if (IPopups* p = popups.get()) p->ShowZoomExplain(true);
}

void Coloring::captureCanvasClean() {
  if (IDrawingStore* store = drawingStore.get()) store->fetchTextureClean();
}

// ---- the page's sprites ----

void Coloring::hideLineCopies() {
  setActive(kleurplaatOffset1.get(), false);
  setActive(kleurplaatOffset2.get(), false);
}

void Coloring::removePageSprite() {
  if (SpriteRenderer* r = kleurplaatRenderer.get()) r->setSprite(nullptr);
}

// Takes over the sprite and colour the page has at this moment, so the page must already be placed
// and tinted. Later changes to the page do not reach the copy.
void Coloring::placeLineCopy(SpriteRenderer* copy, Vec3 offset) {
  SpriteRenderer* page = kleurplaatRenderer.get();
  if (copy == nullptr || page == nullptr) return;
  copy->setSprite(page->sprite());
  copy->setColor(page->color());
  copy->node().setLocalPosition(offset);
  copy->node().setActive(true);
}

void Coloring::setLoadedDrawingActive(bool on) {
  if (Node* loaded = loadedDrawingObject.get()) loaded->setActive(on);
}

// ---- from a tile of the index or the gallery ----

void Coloring::loadKleurplaatFromImage(IColoringPageThumbnail* KleurplaatTumbnail) {
  // Either flag blocks a new tile: the first covers the routine below, the second the placing of
  // the page, which goes on after that routine has ended.
  if (busyLoadingColoringPage || busyImportingColoringPage || KleurplaatTumbnail == nullptr) return;
  showColoringCanvasBackground();
  usageEvent("ContentSelection", KleurplaatTumbnail->objectName());
  startRoutine(loadFromThumbnailRoutine(KleurplaatTumbnail));
}

Routine Coloring::loadFromThumbnailRoutine(IColoringPageThumbnail* thumb) {
  busyLoadingColoringPage = true;
  activeColoringpageThumbnail = thumb;
  thumb->ShowClick();
  co_await NextFrame();

  clearCanvasForPage(thumb->isSavedDrawing() ? thumb->coloringPageName() : std::string());
  co_await NextFrame();

  // The advert moment: no advert is shown, so the flow goes on at once.
  log("Coloring: LoadKleurPlaat 1");
  name = thumb->coloringPageName();
  if (!thumb->isColoringPage() && thumb->isSavedDrawing()) {
    openSavedBlankDrawing(thumb);
  } else if (thumb->isSavedDrawing()) {
    openSavedDrawing(thumb);
  } else {
    openNewPage(thumb);
  }
  for (const auto* manager : {&stampManager, &textManager})
    if (ICanvasObjectManager* m = manager->get()) m->ShowContainer();
  usageEvent("StartColoring", name + " " + std::string(coloringPageTypeName(currentType)));
  busyLoadingColoringPage = false;
}

void Coloring::useDrawingSizeFor(const std::string& savedName) {
  CanvasBackground* bg = parts.canvas.get();
  if (bg == nullptr) return;
  IDrawingStore* store = drawingStore.get();
  const RectInt size =
      savedName.empty() || store == nullptr ? RectInt{} : store->SavedDrawingSize(savedName);
  if (size.width > 0 && size.height > 0)
    bg->UseDrawingSize(size.width, size.height);
  else
    bg->UseReferenceDrawingSize();
}

void Coloring::clearCanvasForPage(const std::string& savedName) {
  if (CanvasBackground* bg = parts.canvas.get()) bg->checkChangedScreenHeight();
  useDrawingSizeFor(savedName);
  if (DrawerMain* dm = parts.drawer.get()) dm->ClearCanvas();
  resetColorBar();
  showColorScrollExample();
  hideLineCopies();
}

// A drawing on a blank page: its picture is the whole drawing, no page is placed.
void Coloring::openSavedBlankDrawing(IColoringPageThumbnail* thumb) {
  log("Coloring: LoadKleurPlaat 3");
  DrawerMain* dm = parts.drawer.get();
  switchToPage(ScreenType::canvas);
  currentType = ColoringPageTypes::LoadedClearPage;
  removePageSprite();
  if (dm != nullptr) {
    dm->SetFloodfillEnabled(false);
    dm->DrawingEnabled(true);
  }
  if (IDrawingStore* store = drawingStore.get()) store->LoadSavedColoringPageWithStamps(name);
  if (dm != nullptr) {
    dm->DrawingEnabled(true);
    dm->SetFloodfillEnabled(false);
  }
  activateDrawingToolButton("Line");
  if (dm != nullptr) {
    dm->markLoaded();
  }
  showColorScrollExample();
  setLoadedDrawingActive(true);
  thumb->ResetClick();
  OnPageLoaded();
}

void Coloring::openSavedDrawing(IColoringPageThumbnail* thumb) {
  log("Coloring: LoadKleurPlaat 2");
  currentType = thumb->isCreatedMandala() ? ColoringPageTypes::ColoredLoadedMandala
                                          : ColoringPageTypes::LoadedColoringPage;
  loadKleurplaat(name, thumb->isMysteryColoringPage(), true, thumb->isCreatedMandala());
  if (DrawerMain* dm = parts.drawer.get()) {
    dm->markLoaded();
  }
}

void Coloring::openNewPage(IColoringPageThumbnail* thumb) {
  log("Coloring: LoadKleurPlaat 4");
  setLoadedDrawingActive(false);
  currentType = thumb->isCreatedMandala() ? ColoringPageTypes::CleanLoadedMandala
                                          : ColoringPageTypes::CleanColoringPage;
  loadKleurplaat(name, false, false, thumb->isCreatedMandala());
  if (DrawerMain* dm = parts.drawer.get()) {
    dm->markClear();
  }
}

// ---- placing a page ----

RoutineHandle Coloring::loadKleurplaat(const std::string& pageName, bool doMystery,
                                       bool doLoadSavedDrawing, bool isCreatedMandala) {
  return startRoutine(
      loadPageRoutine(pageName, doMystery, doLoadSavedDrawing, isCreatedMandala, nullptr));
}

RoutineHandle Coloring::loadPageTexture(TexturePtr texture, const std::string& pageName,
                                        bool doMystery) {
  name = pageName;
  return startRoutine(loadPageRoutine(pageName, doMystery, false, false, std::move(texture)));
}

Routine Coloring::loadPageRoutine(std::string pageName, bool doMystery, bool doLoadSavedDrawing,
                                  bool isCreatedMandala, TexturePtr given) {
  busyImportingColoringPage = true;
  // A new drawing is made on the reference screen; a saved one was sized before it was cleared.
  if (!doLoadSavedDrawing) useDrawingSizeFor({});
  switchToPage(ScreenType::canvas);
  co_await NextFrame();

  if (doLoadSavedDrawing)
    if (IColorBars* c = colorBars.get()) c->LoadColorHystory(pageName);
  if (ZoomContainer* zoom = parts.zoom.get()) zoom->ResetZoom();
  co_await NextFrame();

  DrawerMain* dm = parts.drawer.get();
  if (dm != nullptr) dm->DrawingEnabled(false);
  if (SpriteRenderer* page = kleurplaatRenderer.get()) page->setColor(Color::black());

  TexturePtr t;
  float scale = 1;
  if (isCreatedMandala) {
    t = createdMandalaTexture(pageName, doLoadSavedDrawing);
    // A design covers the canvas it was made on: it fits this one whole, unscaled when the two
    // are the same size.
    if (t) {
      CanvasBackground* bg = parts.canvas.get();
      const float ch = static_cast<float>(bg != nullptr ? bg->canvasHeight : screenHeight());
      const float cw = static_cast<float>(world().drawingScreen().width);
      scale = std::min(ch / static_cast<float>(t->height()), cw / static_cast<float>(t->width()));
    }
  } else {
    t = given ? given : GetTextureOfDeliveredColoringPage(pageName, doMystery, doLoadSavedDrawing);
    if (t) {
      CanvasBackground* bg = parts.canvas.get();
      const int canvasHeight = bg != nullptr ? bg->canvasHeight : screenHeight();
      scale = 0.9f * std::min(static_cast<float>(canvasHeight) / static_cast<float>(t->height()),
                              static_cast<float>(world().drawingScreen().width) /
                                  static_cast<float>(t->width()));
    }
  }
  if (!t) {
    // A created mandala whose picture is gone: the empty page stays and colouring goes on.
    logWarning("Coloring: no picture for " + pageName);
    removePageSprite();
    if (dm != nullptr) dm->DrawingEnabled(true);
    endPageLoad();
    OnPageLoaded();
    co_return;
  }
  placePage(t, scale, pageName);
  placeLineCopiesForScan(doMystery);
  ScanForFloodfill();
  placeLineCopiesAfterScan(doMystery);
  t->setFilterMode(FilterMode::Bilinear);
  t->setWrapMode(WrapMode::Clamp);
  if (doLoadSavedDrawing) {
    if (IDrawingStore* store = drawingStore.get()) store->LoadSavedColoringPageWithStamps(pageName);
    setLoadedDrawingActive(true);
  }
  endPageLoad();
}

// The line art of a created mandala, from the creator's folder. A coloured one is named after
// its folder "coloredMandala" and a timestamp; its line art lies under the creator's name.
TexturePtr Coloring::createdMandalaTexture(const std::string& pageName, bool doLoadSavedDrawing) {
  std::string file = pageName + ".png";
  if (doLoadSavedDrawing) {
    const std::string bare = removeTimestampFromFilename(pageName);
    file = "createdMandala" + (bare.size() > 14 ? bare.substr(14) : std::string()) + ".png";
  }
  IDrawingStore* store = drawingStore.get();
  TexturePtr picture = store != nullptr ? store->GetTextureFromDisk(file) : nullptr;
  if (!picture || picture->width() < 1 || picture->height() < 1) return nullptr;
  // Older designs were stored opaque, dark lines on white: their darkness becomes the alpha.
  return LineArtConverter::FromLineArt(*picture);
}

// Scaled so the page's height on screen is a whole number of pixels, and centred on the canvas.
void Coloring::placePage(const TexturePtr& t, float scale, const std::string& pageName) {
  const int w = world().drawingScreen().width;
  CanvasBackground* bg = parts.canvas.get();
  const int canvasHeight = bg != nullptr ? bg->canvasHeight : screenHeight();
  const float th = static_cast<float>(t->height()), tw = static_cast<float>(t->width());
  float a = std::floor(scale * th) / th;
  if (a <= 0) a = 1.0f / th;
  const int x0 = roundToInt((static_cast<float>(w) - a * tw) * 0.5f);
  const int y0 = roundToInt((static_cast<float>(canvasHeight) - a * th) * 0.5f);
  SpriteRenderer* page = kleurplaatRenderer.get();
  if (page == nullptr) return;
  auto sprite = Sprite::create(t, Rect{0, 0, tw, th}, {0, 0}, 1.0f / a, pageName);
  sprite->extrude = 1;
  page->setSprite(sprite);
  ZoomContainer* zoom = parts.zoom.get();
  const Vec3 z = zoom != nullptr ? zoom->node().localPosition() : Vec3{};
  page->node().setLocalPosition({static_cast<float>(x0) - z.x, static_cast<float>(y0) - z.y, 0});
}

// On mid-sized screens the scan sees the lines thickened by two sub-pixel copies.
void Coloring::placeLineCopiesForScan(bool doMystery) {
  const int h = screenHeight();
  // Both limits are exclusive: heights from 901 to 1199 get the copies, and 900 or 1200 do not.
  if (h <= 900 || h >= 1200) return;
  if (doMystery) {
    placeLineCopy(kleurplaatOffset1.get(), {0.15f, 0.15f, 0.1f});
    placeLineCopy(kleurplaatOffset2.get(), {-0.15f, 0.15f, 0.1f});
  } else {
    placeLineCopy(kleurplaatOffset1.get(), {0.08f, 0, 0});
    placeLineCopy(kleurplaatOffset2.get(), {0, -0.08f, 0});
  }
}

// After the scan the copies thicken the shown lines; a mystery page shows no lines at all.
void Coloring::placeLineCopiesAfterScan(bool doMystery) {
  if (doMystery) {
    hideLineCopies();
    // The white tint comes after the capture, so the lines vanish from view while the boundary map
    // still has them.
    if (SpriteRenderer* page = kleurplaatRenderer.get()) page->setColor(Color::white());
    closeAllPopups();
    return;
  }
  if (screenHeight() > 900) {
    placeLineCopy(kleurplaatOffset1.get(), {0.4f, 0.4f, 0});
    placeLineCopy(kleurplaatOffset2.get(), {-0.4f, 0.4f, 0});
  } else {
    placeLineCopy(kleurplaatOffset1.get(), {0.3f, 0.3f, 0});
  }
}

// Shared end of the success and the failure path. The tile pointer is null when the page was not
// opened from a tile.
void Coloring::endPageLoad() {
  if (activeColoringpageThumbnail != nullptr) activeColoringpageThumbnail->ResetClick();
  activeColoringpageThumbnail = nullptr;
  busyImportingColoringPage = false;
}

// Finds the picture of a page by file name. If there is none it warns and returns a 1 by 1 texture
// instead of null, so the placing routine carries on and the scan still ends by enabling drawing.
TexturePtr Coloring::GetTextureOfDeliveredColoringPage(const std::string& filenameColoringPage,
                                                       bool doMystery, bool doLoadSavedDrawing) {
  std::string file = filenameColoringPage;
  // A saved mystery drawing carries eight extra characters in front of the page's name; a name of
  // eight or fewer becomes empty.
  if (doMystery && doLoadSavedDrawing) file = file.size() > 8 ? file.substr(8) : std::string();
  file = removeTimestampFromFilename(file);
  // A page of the user's lies in the data directory, in the form of the shipped ones.
  if (MyPages::IsMyPage(file)) {
    IDrawingStore* store = drawingStore.get();
    TexturePtr own =
        store != nullptr ? store->GetTextureFromDisk(MyPages::PictureFile(file)) : nullptr;
    // A width of 1 counts as no picture.
    if (own && own->width() > 1) return own;
    logWarning("Coloring: no page named '" + file + "'");
    return Texture::create(1, 1, TextureFormat::Alpha8);
  }
  const std::string folder = screenHeight() < smallScreenHeight ? "/480/" : "/1024/";
  auto bytes = resources().bytes("ColoringPages" + folder + file);
  // Pages no longer in the main folder are still found here, so older drawings of them keep their
  // lines.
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

// The patterns only tell which form is present; the characters are then cut from the end, so the
// timestamp has to be the last part of the name. "page_01_02_03_04_05_06" gives "page".
std::string Coloring::removeTimestampFromFilename(const std::string& filename) {
  static const std::regex six("_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]");
  static const std::regex sixBare(
      "[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]");
  static const std::regex five("[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]_[0-9][0-9]");
  auto cut = [&](size_t n) {
    return filename.size() >= n ? filename.substr(0, filename.size() - n) : std::string();
  };
  // Tested from long to short, because the shorter patterns also match inside a longer timestamp
  // and would leave a piece of it behind. The lengths are 6 times 3, then 6 times 2 plus 5
  // underscores, then 5 times 2 plus 4.
  if (std::regex_search(filename, six)) return cut(18);
  if (std::regex_search(filename, sixBare)) return cut(17);
  if (std::regex_search(filename, five)) return cut(14);
  return filename;
}

// ---- the boundary scan ----

void Coloring::ScanForFloodfill() {
  captureCanvasClean();
  startRoutine(ProcessScanForFloodFillPhase2());
}

// Scans the capture already in the store; the caller must have taken it just before.
void Coloring::scanForFloodFillPhase2() {
  startRoutine(ProcessScanForFloodFillPhase2());
}

Routine Coloring::ProcessScanForFloodFillPhase2() {
  // Runs in the frame of the capture, before the mystery tint or a saved drawing change it.
  const IDrawingStore* store = drawingStore.get();
  TexturePtr capture = store != nullptr ? store->SavingTextureClean() : nullptr;
  if (capture && capture->width() * capture->height() == static_cast<int>(readingColors.size())) {
    readingColors = capture->getPixels32();
  } else {
    std::fill(readingColors.begin(), readingColors.end(), Color32{255, 255, 255, 255});
  }
  co_await NextFrame();
  BoundaryScan::markLines(readingColors, boolReadingColor);
  co_await NextFrame();
  const int w = world().drawingScreen().width;
  BoundaryScan::markRows(boolReadingColor, w);
  co_await NextFrame();
  BoundaryScan::markColumns(boolReadingColor, w);
  co_await NextFrame();
  FillDrawer* fill = fillDrawer.get();
  if (fill == nullptr) fill = world().findObjectOfType<FillDrawer>(true);
  if (fill != nullptr) {
    fill->BoundaryMapScanned();
    fill->ActivateDrawer();
  }
  if (DrawerMain* dm = parts.drawer.get()) {
    dm->DrawingEnabled(true);
    dm->SetFloodfillEnabled(true);
  }
  activateDrawingToolButton("Fill");
  showZoomExplain();
  OnPageLoaded();
}

RoutineHandle Coloring::ScanForFloodfillStepwise(bool useCreatedMandala) {
  return startRoutine(stepwiseRoutine(useCreatedMandala));
}

// Captures the canvas and then starts the scan. For a created mandala the camera shows only the
// default layer and the lines are narrowed, with a frame in between for this to take effect; both
// are put back straight after the capture.
Routine Coloring::stepwiseRoutine(bool useCreatedMandala) {
  Camera* cam = mainCam.get();
  const uint32_t mask = cam != nullptr ? cam->cullingMask() : render_layer::kEverything;
  if (useCreatedMandala) {
    if (cam != nullptr) cam->setCullingMask(layerBit(render_layer::Default));
    if (ICreatorCanvas* creator = mandalaCreator.get()) creator->setAllLinesToSmallerWidth();
    co_await NextFrame();
    captureCanvasClean();
    if (ICreatorCanvas* creator = mandalaCreator.get()) creator->setAllLinesToDefaultWidth();
    // The camera is fetched again because a frame has passed since the first lookup.
    if (Camera* c = mainCam.get()) c->setCullingMask(mask);
    co_await NextFrame();
  } else {
    co_await NextFrame();
    captureCanvasClean();
  }
  scanForFloodFillPhase2();
}

// ---- the index buttons ----

void Coloring::ShowClearCanvas() {
  usageEvent("BlankColoring");
  showColoringCanvasBackground();
  DrawerMain* dm = parts.drawer.get();
  useDrawingSizeFor({});
  if (dm != nullptr) dm->ClearCanvas();
  switchToPage(ScreenType::canvas);
  hideLineCopies();
  removePageSprite();
  if (dm != nullptr) dm->SetFloodfillEnabled(false);
  activateDrawingToolButton("Line");
  resetColorBar();
  showColorScrollExample();
  if (dm != nullptr) dm->DrawingEnabled(true);
  name = "clear";
  currentType = ColoringPageTypes::CleanClearPage;
  if (dm != nullptr) dm->markNothingToSave();
  usageEvent("ScreenView", "InGameBlankPage");
  OnPageLoaded();
}

void Coloring::ShowMysteryCanvas() {
  usageEvent("MysteryColoring");
  IColoringPageCatalogue* pages = catalogue.get();
  const std::vector<SpritePtr> sprites =
      pages != nullptr ? pages->ColoringPageSprites() : std::vector<SpritePtr>{};
  SpritePtr pick;
  for (int attempt = 0; attempt < 2 && !pick && !sprites.empty(); ++attempt) {
    std::uniform_int_distribution<size_t> d(0, sprites.size() - 1);
    pick = sprites[d(random)];
  }
  if (!pick) {
    closeAllPopups();
    return;
  }
  name = pick->name;
  showColoringCanvasBackground();
  DrawerMain* dm = parts.drawer.get();
  useDrawingSizeFor({});
  if (dm != nullptr) dm->ClearCanvas();
  switchToPage(ScreenType::canvas);
  if (dm != nullptr) {
    dm->DrawingEnabled(false);
    dm->markNothingToSave();
  }
  loadKleurplaat(name, true, false, false);
  activateDrawingToolButton("Fill");
  resetColorBar();
  currentType = ColoringPageTypes::CleanMysteryPage;
  hideLineCopies();
  usageEvent("ScreenView", "InGameMysteryPage");
}

void Coloring::ShowCreatorCanvas() {
  usageEvent("MandalaCreator");
  showColoringCanvasBackground();
  DrawerMain* dm = parts.drawer.get();
  useDrawingSizeFor({});
  if (dm != nullptr) dm->ClearCanvas();
  switchToPage(ScreenType::MandalCreator);
  removePageSprite();
  hideLineCopies();
  if (dm != nullptr) {
    dm->DrawingEnabled(true);
    dm->markNothingToSave();
  }
  name = "creator";
  currentType = ColoringPageTypes::CleanCreatedMandala;
  usageEvent("ScreenView", "MandalaCreator");
  showZoomExplain();
}

void Coloring::ShowColoringPageFromCreator() {
  showColoringCanvasBackground();
  if (ZoomContainer* zoom = parts.zoom.get()) zoom->ResetZoom();
  switchToPage(ScreenType::canvas);
  DrawerMain* dm = parts.drawer.get();
  if (dm != nullptr) {
    dm->SetFloodfillEnabled(true);
    // Until the scan's last frame: a tap before it would flood a half-made boundary map.
    dm->DrawingEnabled(false);
  }
  resetColorBar();
  showColorScrollExample();
  ScanForFloodfillStepwise(true);
  activateDrawingToolButton("Fill");
  currentType = ColoringPageTypes::CleanCreatedMandala;
  if (dm != nullptr) dm->clearUndoStack();
  usageEvent("ScreenView", "IngameColoring");
}

}  // namespace cb
