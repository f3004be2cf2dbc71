// Region fill: a tap floods the closed region under the finger in the page's boundary map and
// turns it into a sprite over the region's bounding box; a later tap there only recolours it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/canvas_parts.h"
#include "drawing/flood_fill.h"
#include "drawing/gap_seal.h"
#include "drawing/i_boundary_map_source.h"
#include "drawing/i_drawer.h"
#include "platform/core/interface_ref.h"
#include "platform/core/singleton.h"
#include "platform/render/texture.h"

namespace cb {

class FillDrawer : public Singleton<FillDrawer>, public IDrawer {
 public:
  FillDrawer() = default;
  FillDrawer(const FillDrawer&) = default;

  Color curColor = Color::white();
  CanvasParts parts;
  Ref<Node> canvasObject;
  Ref<Node> selectBar;
  // The page loader, which scans the page into the boundary map.
  InterfaceRef<IBoundaryMapSource> boundaryMapSource;
  int canvasWidth = 0, canvasHeight = 0, canvasMinY = 0;
  Ref<Node> fillObjectTemplate;
  std::vector<Ref<Node>> fillObjects;
  std::vector<TexturePtr> fillTextures;
  std::vector<uint8_t> fillCanvasColors;
  std::vector<uint8_t> boolProcessColor;
  Color32 White32{255, 255, 255, 255};
  int fillObjectCounter = 0;
  int objectHeight = 0, objectWidth = 0;
  FloodFill flooder;  // the flood's queue, reused from tap to tap
  Vec3 touchPosition;
  int sortingOrder = 0;
  std::string sortingLayer = "Background";
  TexturePtr fillTexture;
  std::vector<int32_t> fillObjectForPixel;
  int fillObjectForBackground = 0;
  // Gap closing: 0 (off) or one of GapSeal::kSizes. The seal's regions for it are worked out
  // when the page is scanned or the size is chosen, not in the tap.
  int fillGapSize = 0;
  GapSeal gapSeal;
  bool boundaryMapScanned = false;          // since the last canvas-size change
  std::vector<uint8_t> fillObjectGapSizes;  // per object number − 1: the size it was flooded with

  // IDrawer.
  const std::string& SortingLayer() const override { return sortingLayer; }
  void SortingLayer(const std::string& layer) override { sortingLayer = layer; }
  void AppStart() override { InitDrawer(); }
  void InitObject() override {}
  void ActivateDrawer() override;
  void ClearObjects() override;
  void DrawBegin(Vec3 position, int order) override {
    touchPosition = position;
    sortingOrder = order;
  }
  void DrawMove(Vec3 position) override { touchPosition = position; }
  void DrawEnd() override;
  void CancelCurrentDrawingAction() override {}
  void ChangeColor() override;

  void InitDrawer();
  void handleCanvasSizeChange();
  void resetProcessColor();
  int SeekStartPixel(int startPixel) const;
  void drawerUpdate() {}
  void ShowPopup(bool /*doShow*/) {}

  int GapSize() const { return fillGapSize; }
  // The gap size the next taps flood with; a size that is not a choice turns it off. The flooded
  // marks are forgotten, as with a colour change.
  void SetGapSize(int size);
  // The page loader has scanned a new boundary map.
  void BoundaryMapScanned();

  // The canvas pixel under a screen position, through the current zoom.
  int pixelForTouch(Vec3 position) const;

 private:
  Node* makeFillObject();
  void buildObject(int minX, int maxX, int minY, int maxY);
  void prepareGapSeal();
  bool floodsAnew(int k) const;
};

}  // namespace cb
