#include "drawing/eraser_drawer.h"

#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "platform/io/resources.h"

namespace cb {

namespace {

// A window's renderer filters the stroke's texture linearly: at the band's edge it mixes in the
// transparent texels, which a PNG stores black, and white paper gets a grey rim. The brush
// textures are white wherever they show, so the transparent ones are made white as well.
void whitenUnderAlpha(Texture& t) {
  std::vector<Color32> px = t.getPixels32();
  bool changed = false;
  for (Color32& c : px)
    if (c.r != 255 || c.g != 255 || c.b != 255) {
      c = {255, 255, 255, c.a};
      changed = true;
    }
  if (changed) t.setPixels32(px);
}

}  // namespace

void EraserDrawer::awake() {
  // Fixed at creation: the brush-size control does not change the eraser.
  lineThickness = 0.02f * static_cast<float>(world().drawingScreen().height);
}

float EraserDrawer::clock() const {
  return static_cast<float>(world().time().realtimeSinceStartup);
}

void EraserDrawer::AppStart() {
  lineTexture = resources().texture("LineTextures/Thickline");
  lineCap = resources().texture("LinecapTextures/Thickline");
  if (!lineTexture) {
    lineTexture = Texture::create(1, 1);
    lineTexture->fill({255, 255, 255, 255});
  }
  if (!lineCap) lineCap = lineTexture;
  whitenUnderAlpha(*lineTexture);
  whitenUnderAlpha(*lineCap);
  lineTexture->setWrapMode(WrapMode::Repeat);
  VectorLine::setEndCap("RoundedEnd_Eraser", EndCap::Mirror, lineTexture, lineCap);
  currentEndCap = "RoundedEnd_Eraser";
  currentJoinType = Joins::Weld;
  InitDrawer();
}

VectorLine* EraserDrawer::makeLine(int index) {
  // A fraction of the drawing's screen: a drawing of another size than the first gets its own.
  lineThickness = 0.02f * static_cast<float>(world().drawingScreen().height);
  auto slots = std::make_shared<std::vector<Vec3>>(static_cast<size_t>(kSlots), Vec3{});
  VectorLine* line = VectorLine::create(world(), "MyLineEraser-" + std::to_string(index), slots,
                                        lineThickness, LineType::Continuous, Joins::Weld);
  line->setMaxWeldDistance(maxWeldDistanceAsFactorOfLineThickness * lineThickness);
  line->setTexture(lineTexture);
  line->setEndCap(currentEndCap);
  line->setTextureScale(1);
  line->setColor(curColor);
  line->setEndPointsUpdate(numberOfSegmentsBetweenPoints * (noOfPointsForSplineCalculation + 1));
  line->setDrawEnd(0);
  const size_t i = static_cast<size_t>(index);
  if (linePoints.size() <= i) linePoints.resize(i + 1);
  if (splinePoints.size() <= i) splinePoints.resize(i + 1);
  if (rendererLines.size() <= i) rendererLines.resize(i + 1);
  linePoints[i].clear();
  splinePoints[i] = slots;
  rendererLines[i] = line->ref<VectorLine>();
  return line;
}

void EraserDrawer::InitObject() {
  ++lineCounter;
  makeLine(lineCounter);
}

void EraserDrawer::InitDrawer() {
  for (auto& l : rendererLines)
    VectorLine::destroy(l.get());
  rendererLines.clear();
  linePoints.clear();
  splinePoints.clear();
  pointCounter = 0;
  // InitObject increments before it builds, so -1 makes the first line number 0.
  lineCounter = -1;
  InitObject();
}

void EraserDrawer::DrawBegin(Vec3 touchPosition, int sortingOrder) {
  timeStartTouch = clock();
  pointStartTouch = touchPosition;
  sortingOrderStartTouch = sortingOrder;
  DrawerMain* dm = parts.drawer.get();
  if (dm == nullptr || dm->DragTarget() == nullptr) eraseLine = true;
}

void EraserDrawer::DrawStartLine() {
  Node* obj = world().find("MyLineEraser-" + std::to_string(lineCounter), true);
  currentLineObject = obj != nullptr ? obj->ref() : Ref<Node>();
  linePoints[static_cast<size_t>(lineCounter)].push_back(pointStartTouch);
  prevPoint = pointStartTouch;
  ++pointCounter;
  if (DrawerMain* dm = parts.drawer.get())
    dm->addToUndoStack(UndoStackObject(obj, UndoAction::CreateObject));
  startLineDrawn = true;
}

void EraserDrawer::DrawMove(Vec3 touchPosition) {
  // A full line is closed and the next begins at the last point, so the stroke continues from
  // there.
  if (lineFull()) {
    DrawEnd();
    DrawBegin(prevPoint, sortingOrderStartTouch);
  }
  if (clock() - timeStartTouch > timeTresholdClickOrDrag) {
    // Not a tap any more: paint from where the finger is now.
    if (!eraseLine) pointStartTouch = touchPosition;
    eraseLine = true;
  } else if (!eraseLine) {
    return;
  }
  if (!startLineDrawn) DrawStartLine();
  VectorLine* line = currentLine();
  if (line == nullptr || !acceptPoint(touchPosition)) return;
  drawAcceptedPoint(*line);
}

void EraserDrawer::DrawEnd() {
  DrawerMain* dm = parts.drawer.get();
  if (!eraseLine && clock() - timeStartTouch < timeTresholdClickOrDrag) {
    if (Node* target = dm != nullptr ? dm->DragTarget() : nullptr) {
      target->setActive(false);
      dm->addToUndoStack(UndoStackObject(target, UndoAction::RemoveStamp, target->localPosition()));
    }
    eraseLine = false;
    startLineDrawn = false;
    currentLineOrderSet = false;
    return;
  }
  if (!startLineDrawn) DrawStartLine();
  VectorLine* line = currentLine();
  if (line != nullptr && pointCounter < 2) {
    std::vector<Vec3>& slots = line->pointList();
    slots[0] = pointStartTouch + Vec3{1, 0, 0};
    slots[1] = pointStartTouch;
    line->setDrawEnd(1);
    line->Draw();
    applySorting(*line);
  }
  Node* obj = currentLineObject.get();
  ZoomContainer* zoom = parts.zoom.get();
  if (obj != nullptr && zoom != nullptr) obj->setParent(&zoom->node(), true);
  pointCounter = 0;
  splineStartIndex = 0;
  InitObject();
  eraseLine = false;
  startLineDrawn = false;
  currentLineOrderSet = false;
}

void EraserDrawer::CancelCurrentDrawingAction() {
  VectorLine::destroy(currentLine());
  // Rebuilds under the same number, so lineCounter names an empty line again and no index is
  // skipped.
  if (lineCounter >= 0) makeLine(lineCounter);
  pointCounter = 0;
  splineStartIndex = 0;
  startLineDrawn = false;
  currentLineOrderSet = false;
  eraseLine = false;
}

}  // namespace cb
