#include "drawing/fill_drawer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/ui/image.h"

namespace cb {
namespace {

// The canvas zoom as it stands: the container's position and uniform scale, and the point
// of the drawing that the container's origin shows.
struct ZoomTransform {
  ZoomContainer* container = nullptr;
  Vec3 offset{0, 0, 0};
  Vec3 start{0, 0, 0};
  float scale = 1;

  static ZoomTransform of(ZoomContainer* container) {
    ZoomTransform t;
    t.container = container;
    if (t.container != nullptr) {
      t.offset = t.container->node().position();
      t.scale = t.container->node().localScale().x;
      t.start = t.container->StartPosition();
    }
    return t;
  }

  // A touch on the screen to a point of the drawing; a collapsed zoom counts as none.
  Vec2 toDrawing(Vec3 screen) const {
    const float s = scale == 0 ? 1 : scale;
    return {(screen.x - offset.x) / s + start.x, (screen.y - offset.y) / s + start.y};
  }

  Vec3 toScreen(Vec3 drawing) const { return (drawing - start) * scale + offset; }
};

}  // namespace

void FillDrawer::InitDrawer() {
  if (boolProcessColor.empty()) handleCanvasSizeChange();
  fillObjects.clear();
  fillTextures.clear();
  fillObjectCounter = 0;
  White32 = {255, 255, 255, 255};
}

void FillDrawer::handleCanvasSizeChange() {
  CanvasBackground* bg = parts.canvas.get();
  canvasWidth = world().drawingScreen().width;
  canvasHeight = bg != nullptr ? bg->canvasHeight : 0;
  canvasMinY = bg != nullptr ? bg->canvasMinY : 0;
  const size_t n = static_cast<size_t>(std::max(canvasWidth, 0)) *
                   static_cast<size_t>(std::max(canvasHeight, 0));
  boolProcessColor.assign(n, 0);
  fillCanvasColors.assign(n, 0);
  fillObjectForPixel.assign(n, 0);
  gapSeal.clear();
  boundaryMapScanned = false;
}

// Restores the bare boundary map, dropping the marks of earlier floods. fillObjectForPixel is left
// alone, so taps on existing fills still find their objects. With no map of the right size, every
// pixel counts as fillable.
void FillDrawer::resetProcessColor() {
  const IBoundaryMapSource* source = boundaryMapSource.get();
  const std::vector<uint8_t>* map = source != nullptr ? source->BoundaryMap() : nullptr;
  if (map == nullptr || map->size() != boolProcessColor.size()) {
    std::fill(boolProcessColor.begin(), boolProcessColor.end(), 0);
    return;
  }
  std::copy(map->begin(), map->end(), boolProcessColor.begin());
}

void FillDrawer::ActivateDrawer() {
  if (DrawerMain* dm = parts.drawer.get()) curColor = dm->CurColor();
  resetProcessColor();
}

void FillDrawer::ChangeColor() {
  if (DrawerMain* dm = parts.drawer.get()) curColor = dm->CurColor();
  resetProcessColor();
}

void FillDrawer::ClearObjects() {
  for (Node* n : world().findAllWithTag("FillObject"))
    world().destroy(n);
  // The tag search sees active objects only; hidden (undone) fills are in the list.
  for (Ref<Node>& r : fillObjects)
    if (Node* n = r.get()) world().destroy(n);
  fillObjects.clear();
  fillTextures.clear();
  fillObjectCounter = 0;
  fillObjectGapSizes.clear();
  resetProcessColor();
  std::fill(fillObjectForPixel.begin(), fillObjectForPixel.end(), 0);
}

void FillDrawer::SetGapSize(int size) {
  if (!GapSeal::isSize(size)) size = 0;
  if (size == fillGapSize) return;
  fillGapSize = size;
  log("FillDrawer: gap size " + std::to_string(size));
  // An undone fill may now have to be flooded again, and its old marks would make DrawEnd stop as
  // if the tap were on a line.
  resetProcessColor();
  // Worked out now rather than in the next tap; before any page there is nothing to work out.
  if (boundaryMapScanned) prepareGapSeal();
}

void FillDrawer::BoundaryMapScanned() {
  boundaryMapScanned = true;
  // prepareGapSeal compares only gap size and map size, so a new page of the same dimensions would
  // keep the old page's regions without this clear.
  gapSeal.clear();
  prepareGapSeal();
}

void FillDrawer::prepareGapSeal() {
  if (fillGapSize == 0) {
    gapSeal.clear();
    return;
  }
  const IBoundaryMapSource* source = boundaryMapSource.get();
  const std::vector<uint8_t>* map = source != nullptr ? source->BoundaryMap() : nullptr;
  if (map == nullptr || map->size() != boolProcessColor.size()) {
    gapSeal.clear();
    return;
  }
  if (gapSeal.gap() == fillGapSize && gapSeal.mapSize() == map->size()) return;
  const double t0 = monotonicSeconds();
  gapSeal.build(*map, canvasWidth, fillGapSize);
  log("FillDrawer: " + std::to_string(gapSeal.regionCount()) + " regions with gaps up to " +
      std::to_string(fillGapSize) + " closed, in " + std::to_string(monotonicSeconds() - t0) +
      " s");
}

bool FillDrawer::floodsAnew(int k) const {
  // An undone fill flooded with another gap size: the tap floods with the size chosen now.
  const Node* o = fillObjects[static_cast<size_t>(k - 1)].get();
  if (o == nullptr || o->activeSelf()) return false;
  const auto i = static_cast<size_t>(k - 1);
  // A fill with no recorded size counts as flooded with gap closing off.
  return (i < fillObjectGapSizes.size() ? fillObjectGapSizes[i] : 0) != fillGapSize;
}

Node* FillDrawer::makeFillObject() {
  Node* n = nullptr;
  if (Node* t = fillObjectTemplate.get()) {
    n = world().instantiate(*t);
  } else {
    n = world().createNode("");
    n->addComponent<SpriteRenderer>();
  }
  n->setName("fillObject_" + std::to_string(fillObjectCounter));
  n->setTag("FillObject");
  n->setActive(true);
  fillObjects.push_back(n->ref());
  return n;
}

int FillDrawer::pixelForTouch(Vec3 position) const {
  const Vec2 p = ZoomTransform::of(parts.zoom.get()).toDrawing(position);
  const int c = static_cast<int>(p.x);
  const int d = static_cast<int>(p.y - static_cast<float>(canvasMinY));
  return canvasWidth * d + c;
}

// Moves a tap that hit a line to a nearby pixel that is fillable or already belongs to a fill,
// trying right, left, one row up and one row down at distances 1 to 4. If right and left are the
// only ways off a line and the first free pixel is two to the right, p + 2 is returned. When
// nothing is found, p comes back and DrawEnd ignores the tap.
int FillDrawer::SeekStartPixel(int p) const {
  const int size = static_cast<int>(boolProcessColor.size());
  // The margin of five rows exceeds the search reach of four, so the rows tried above and below
  // stay inside the map.
  if (p < 5 * canvasWidth || p > size - 5 * canvasWidth) return p;
  if (p < 0 || p >= size) return p;
  if (!boolProcessColor[static_cast<size_t>(p)] || fillObjectForPixel[static_cast<size_t>(p)] >= 1)
    return p;
  for (int k = 1; k <= 4; ++k) {
    for (int q : {p + k, p - k, p + k * canvasWidth, p - k * canvasWidth}) {
      if (q < 0 || q >= size) continue;
      if (!boolProcessColor[static_cast<size_t>(q)] ||
          fillObjectForPixel[static_cast<size_t>(q)] > 0)
        return q;
    }
  }
  return p;
}

void FillDrawer::DrawEnd() {
  if (fillObjects.empty()) makeFillObject();
  const int p = SeekStartPixel(pixelForTouch(touchPosition));
  if (p < 1 || p > canvasWidth * canvasHeight - 1) return;
  if (p >= static_cast<int>(fillObjectForPixel.size())) return;

  const int k = fillObjectForPixel[static_cast<size_t>(p)];
  if (k >= 1 && k <= static_cast<int>(fillObjects.size()) && !floodsAnew(k)) {
    Node* o = fillObjects[static_cast<size_t>(k - 1)].get();
    SpriteRenderer* sr = o != nullptr ? o->getComponent<SpriteRenderer>() : nullptr;
    if (sr == nullptr) return;
    DrawerMain* dm = parts.drawer.get();
    if (o->activeSelf() && sr->color() == curColor) {
      sr->setSortingOrder(sortingOrder);
      return;
    }
    if (o->activeSelf()) {
      if (dm != nullptr)
        dm->addToUndoStack(UndoStackObject(o, UndoAction::ChangeColorOfObject, sr->color()));
    } else {
      o->setActive(true);
      if (dm != nullptr) dm->addToUndoStack(UndoStackObject(o, UndoAction::CreateFloodfillObject));
    }
    sr->setColor(curColor);
    sr->setSortingOrder(sortingOrder);
    if (k == fillObjectForBackground)
      if (Node* bar = selectBar.get())
        if (auto* image = bar->getComponent<Image>()) image->setColor(curColor);
    return;
  }
  if (boolProcessColor[static_cast<size_t>(p)]) return;  // on a line

  const double t0 = monotonicSeconds();
  if (fillGapSize > 0) prepareGapSeal();
  // Without a seal of this size for the pixel (no page scanned), the plain flood.
  const bool sealed = fillGapSize > 0 && gapSeal.gap() == fillGapSize && gapSeal.regionOf(p) >= 0;
  const FloodBox box = sealed ? flooder.fillRegion(gapSeal, boolProcessColor, fillCanvasColors, p)
                              : flooder.flood(boolProcessColor, fillCanvasColors, canvasWidth, p);
  log("Totale tijd scan = " + std::to_string(monotonicSeconds() - t0));
  buildObject(box.minX, box.maxX, box.minY, box.maxY);
}

void FillDrawer::buildObject(int minX, int maxX, int minY, int maxY) {
  const int left = minX < 3 ? minX - 1 : minX - 3;
  const int bottom = minY < 3 ? minY - 1 : minY - 3;
  const int right = maxX + 3 > canvasWidth ? maxX + 1 : maxX + 3;
  const int top = maxY + 3 > canvasHeight ? maxY + 1 : maxY + 3;
  objectWidth = std::max(right - left, 1);
  objectHeight = std::max(top - bottom, 1);
  const int cx = left + objectWidth / 2;
  const int cy = bottom + canvasMinY + objectHeight / 2;

  Node* object = fillObjects.back().get();
  if (object == nullptr) object = makeFillObject();
  const ZoomTransform zoom = ZoomTransform::of(parts.zoom.get());
  const Vec3 point{static_cast<float>(cx) + 0.4f, static_cast<float>(cy) + 0.3f, 0};
  object->setPosition(zoom.toScreen(point));
  if (zoom.container != nullptr) object->setParent(&zoom.container->node(), true);
  object->setLocalScale({1, 1, 1});

  fillTexture = Texture::create(objectWidth, objectHeight, TextureFormat::RGBA32);
  fillTexture->setWrapMode(WrapMode::Clamp);
  fillTexture->setFilterMode(FilterMode::Point);
  fillTextures.push_back(fillTexture);
  auto* sr = object->getComponent<SpriteRenderer>();
  if (sr == nullptr) sr = object->addComponent<SpriteRenderer>();
  sr->setSprite(Sprite::create(fillTexture, {0.5f, 0.5f}, 1, object->name()));
  sr->setColor(curColor);
  sr->setSortingLayerName(sortingLayer);
  sr->setSortingOrder(sortingOrder);

  const double t0 = monotonicSeconds();
  FloodFill::buildMask(fillCanvasColors, canvasWidth, canvasHeight, left, bottom, *fillTexture);
  FloodFill::claimPixels(fillCanvasColors, canvasWidth, canvasHeight, left, bottom, objectWidth,
                         objectHeight, static_cast<int32_t>(fillObjects.size()),
                         fillObjectForPixel);
  log("FillDrawer: mask built in " + std::to_string(monotonicSeconds() - t0) + " s");
  const size_t number = fillObjects.size();
  if (fillObjectGapSizes.size() < number) fillObjectGapSizes.resize(number, 0);
  fillObjectGapSizes[number - 1] = static_cast<uint8_t>(fillGapSize);

  if (DrawerMain* dm = parts.drawer.get())
    dm->addToUndoStack(UndoStackObject(object, UndoAction::CreateFloodfillObject));
  ++fillObjectCounter;
  makeFillObject();
  flooder.clearMask(fillCanvasColors);
}

}  // namespace cb
