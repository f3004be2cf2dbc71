// Puts a page on the canvas (a shipped page, a saved drawing, a mystery page, a blank page,
// the creator's canvas, a page made from a mandala) and turns its line art into the boundary
// map that region fill floods.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "drawing/canvas_parts.h"
#include "drawing/i_boundary_map_source.h"
#include "drawing/i_canvas_object_manager.h"
#include "drawing/i_canvas_size_listener.h"
#include "drawing/i_color_bars.h"
#include "drawing/i_creator_canvas.h"
#include "drawing/i_popups.h"
#include "drawing/i_screen_flow.h"
#include "page/i_coloring_page_catalogue.h"
#include "page/i_drawing_store.h"
#include "platform/core/interface_ref.h"
#include "platform/core/signal.h"
#include "platform/core/singleton.h"
#include "platform/render/render.h"

namespace cb {

class FillDrawer;

enum class ColoringPageTypes : int32_t {
  CleanColoringPage = 0,
  LoadedColoringPage = 1,
  CleanClearPage = 2,
  LoadedClearPage = 3,
  CleanMysteryPage = 4,
  LoadedMysteryPage = 5,
  CleanCreatedMandala = 6,
  CleanLoadedMandala = 7,
  ColoredLoadedMandala = 8,
};
std::string_view coloringPageTypeName(ColoringPageTypes t);

// What a page tile of the index or the gallery tells the loader.
class IColoringPageThumbnail {
 public:
  virtual ~IColoringPageThumbnail() = default;
  virtual std::string coloringPageName() const = 0;
  virtual bool isColoringPage() const = 0;
  virtual bool isSavedDrawing() const = 0;
  virtual bool isMysteryColoringPage() const = 0;
  virtual bool isCreatedMandala() const = 0;
  virtual std::string objectName() const = 0;
  virtual void ShowClick() = 0;
  virtual void ResetClick() = 0;
};

class Coloring : public Singleton<Coloring>, public ICanvasSizeListener, public IBoundaryMapSource {
 public:
  Coloring();
  Coloring(const Coloring&) = default;

  Ref<Node> loadedDrawingObject;
  Ref<Camera> mainCam;
  Ref<FillDrawer> fillDrawer;
  CanvasParts parts;
  Ref<SpriteRenderer> kleurplaatRenderer;
  std::vector<Color32> readingColors;
  std::vector<uint8_t> boolReadingColor;
  bool busyLoadingColoringPage = false;
  bool busyImportingColoringPage = false;
  std::string name;
  ColoringPageTypes currentType = ColoringPageTypes::CleanColoringPage;
  Ref<SpriteRenderer> kleurplaatOffset1, kleurplaatOffset2;
  std::mt19937 random;
  IColoringPageThumbnail* activeColoringpageThumbnail = nullptr;

  // The parts above page loading that it calls; each answers neutrally while unset.
  InterfaceRef<IDrawingStore> drawingStore;
  InterfaceRef<IColoringPageCatalogue> catalogue;
  InterfaceRef<IColorBars> colorBars;
  InterfaceRef<IScreenFlow> screens;
  InterfaceRef<IPopups> popups;
  InterfaceRef<ICreatorCanvas> mandalaCreator;
  InterfaceRef<ICanvasObjectManager> stampManager, textManager;

  // Usage events: a kind ("StartColoring", "ScreenView", ...) and a value.
  Signal<const std::string&, const std::string&> OnUsageEvent;
  // A page is on the canvas and takes input: after its boundary scan, or at once for a page
  // without lines (a blank page, a reopened blank drawing, a created mandala without picture).
  Signal<> OnPageLoaded;

  static constexpr int smallScreenHeight = 900;

  bool BusyLoadingColoringPage() const {
    return busyLoadingColoringPage || busyImportingColoringPage;
  }
  const std::string& Name() const { return name; }
  void Name(std::string n) { name = std::move(n); }
  ColoringPageTypes CurrentType() const { return currentType; }
  void CurrentType(ColoringPageTypes t) { currentType = t; }

  // Entry points. The thumbnail must stay alive until the load ends (tiles live as long as
  // their screen does).
  void loadKleurplaatFromImage(IColoringPageThumbnail* KleurplaatTumbnail);
  void ShowClearCanvas();
  void ShowMysteryCanvas();
  void ShowCreatorCanvas();
  void ShowColoringPageFromCreator();
  void handleCanvasSizeChange();
  void canvasSizeChanged(int canvasHeight) override;
  const std::vector<uint8_t>* BoundaryMap() const override { return &boolReadingColor; }

  // Steps.
  RoutineHandle loadKleurplaat(const std::string& pageName, bool doMystery, bool doLoadSavedDrawing,
                               bool isCreatedMandala);
  TexturePtr GetTextureOfDeliveredColoringPage(const std::string& filenameColoringPage,
                                               bool doMystery, bool doLoadSavedDrawing);
  static std::string removeTimestampFromFilename(const std::string& filename);
  void ScanForFloodfill();
  RoutineHandle ScanForFloodfillStepwise(bool useCreatedMandala);
  void scanForFloodFillPhase2();

  // Places a texture as the page (the scale and centring rules of a shipped page) and scans
  // it; used for pages that do not come from the resources (a picture file of the user's).
  RoutineHandle loadPageTexture(TexturePtr texture, const std::string& pageName, bool doMystery);

 private:
  Routine loadFromThumbnailRoutine(IColoringPageThumbnail* thumb);
  void clearCanvasForPage(const std::string& savedName);
  // A saved drawing keeps the size of its picture; anything else is a new drawing.
  void useDrawingSizeFor(const std::string& savedName);
  void openSavedBlankDrawing(IColoringPageThumbnail* thumb);
  void openSavedDrawing(IColoringPageThumbnail* thumb);
  void openNewPage(IColoringPageThumbnail* thumb);

  Routine loadPageRoutine(std::string pageName, bool doMystery, bool doLoadSavedDrawing,
                          bool isCreatedMandala, TexturePtr given);
  TexturePtr createdMandalaTexture(const std::string& pageName, bool doLoadSavedDrawing);
  void placePage(const TexturePtr& t, float scale, const std::string& pageName);
  void placeLineCopiesForScan(bool doMystery);
  void placeLineCopiesAfterScan(bool doMystery);
  void endPageLoad();
  void setLoadedDrawingActive(bool on);

  void usageEvent(const std::string& kind, const std::string& value = std::string());
  void showColoringCanvasBackground();
  void switchToPage(ScreenType screen);
  void activateDrawingToolButton(const std::string& tool);
  void resetColorBar();
  void showColorScrollExample();
  void closeAllPopups();
  void showZoomExplain();
  void captureCanvasClean();
  Routine ProcessScanForFloodFillPhase2();
  Routine stepwiseRoutine(bool useCreatedMandala);
  void hideLineCopies();
  void removePageSprite();
  void placeLineCopy(SpriteRenderer* copy, Vec3 offset);
  int screenHeight() const { return world().drawingScreen().height; }
};

}  // namespace cb
