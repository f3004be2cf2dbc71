// Puts a page on the canvas (a shipped page, a saved drawing, a mystery page, a blank page,
// the creator's canvas, a page made from a mandala) and turns its line art into the boundary
// map that region fill floods.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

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

class Coloring : public Singleton<Coloring> {
 public:
  Coloring();
  Coloring(const Coloring&) = default;

  Ref<Node> loadedDrawingObject;
  Ref<Camera> mainCam;
  Ref<FillDrawer> fillDrawer;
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

  // Steps.
  RoutineHandle loadKleurplaat(const std::string& naam, bool doMystery, bool doLoadSavedDrawing,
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

  void awake() override;

 private:
  Routine loadFromThumbnailRoutine(IColoringPageThumbnail* thumb);
  Routine loadKleurplaatRoutine(std::string naam, bool doMystery, bool doLoadSavedDrawing,
                                bool isCreatedMandala, TexturePtr given);
  Routine ProcessScanForFloodFillPhase2();
  Routine stepwiseRoutine(bool useCreatedMandala);
  void hideLineCopies();
  void removePageSprite();
  void placeLineCopy(SpriteRenderer* copy, Vec3 offset);
  int screenHeight() const { return world().screen().height; }
};

}  // namespace cb
