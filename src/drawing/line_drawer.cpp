#include "drawing/line_drawer.h"

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "platform/io/resources.h"

namespace cb {
namespace {
// The glow's bright centre: a copy of the line this much narrower, its colour this near white.
constexpr float kGlowCoreWidth = 0.4f;
constexpr float kGlowCoreWhiten = 0.3f;
}  // namespace

// AppStart loads lineTextures_ in this order and SetMaterial looks textures up by the same index,
// so moving a row also moves its texture; AppStart's default, index 2, must stay the glow row.
// Brushes with the flag false get their end cap on dots only.
const LineDrawer::Brush LineDrawer::kBrushes[8] = {
    {"ThickLine", "RoundedEnd_Thick", "LineTextures/thickline", "LinecapTextures/thickLine", true,
     Joins::Fill},
    {"spray", "RoundedEnd_spray", "LineTextures/spray", "LinecapTextures/spray", true, Joins::Weld},
    {"glow", "RoundedEnd_glow", "LineTextures/glow", "LinecapTextures/glow", true, Joins::Weld},
    {"stripes", "RoundedEnd_stripes", "LineTextures/stripes", "LinecapTextures/stripes", true,
     Joins::Weld},
    {"hearts", "RoundedEnd_hearts", "LineTextures/hearts", "LinecapTextures/hearts", false,
     Joins::Weld},
    {"stars", "RoundedEnd_stars", "LineTextures/stars", "LinecapTextures/stars", false,
     Joins::Weld},
    {"circles", "RoundedEnd_circles", "LineTextures/circles", "LinecapTextures/circles", false,
     Joins::Weld},
    {"slingers", "RoundedEnd_slingers", "LineTextures/slingers", "LinecapTextures/slingers", false,
     Joins::Weld},
};

void LineDrawer::awake() {
  lineThickness = 0.02f * static_cast<float>(world().drawingScreen().height);
}

void LineDrawer::AppStart() {
  rainbowColors.assign(static_cast<size_t>(maxNumberOffPointsPerLine - 1), Color32{0, 0, 0, 0});
  lineTextures_.clear();
  for (const Brush& b : kBrushes) {
    TexturePtr line = resources().textureOrWhite(b.lineTexture);
    line->setWrapMode(WrapMode::Repeat);
    lineTextures_.push_back(line);
    VectorLine::setEndCap(b.endCap, EndCap::Mirror, line, resources().textureOrWhite(b.capTexture));
  }
  useEndcap = true;
  currentEndCap = "RoundedEnd_glow";
  currentLineTexture = lineTextures_[2];
  glowCore_ = true;
  currentJoinType = Joins::Weld;
  InitDrawer();
  SetThickness();
  if (ZoomContainer* zoom = parts.zoom.get()) zoomContainerFrame = zoom->node().ref();
}

void LineDrawer::createLine() {
  ++lineCounter;
  linePoints.emplace_back();
  // The full number of points is allocated up front and shared with the line; a draw end of 0
  // keeps the unused ones from being drawn as a stroke.
  auto slots =
      std::make_shared<std::vector<Vec3>>(static_cast<size_t>(maxNumberOffPointsPerLine), Vec3{});
  splinePoints.push_back(slots);
  VectorLine* line = VectorLine::create(world(), "MyLine-" + std::to_string(lineCounter), slots,
                                        lineThickness, LineType::Continuous, currentJoinType);
  line->setDrawEnd(0);
  rendererLines.push_back(line->ref<VectorLine>());
}

void LineDrawer::InitObject() {
  if (busyWithDrawing) DrawEnd();
  createLine();
  SetPropertiesOffCurrentLine(false);
}

void LineDrawer::SetPropertiesOffCurrentLine(bool recreate) {
  if (recreate) {
    createLine();
    if (lineCounter >= 1)
      VectorLine::destroy(rendererLines[static_cast<size_t>(lineCounter - 1)].get());
  }
  VectorLine* line = currentLine();
  if (line == nullptr) return;
  line->setTexture(currentLineTexture);
  if (useEndcap) line->setEndCap(currentEndCap);
  line->setTextureScale(1);
  line->setCore(glowCore_ ? kGlowCoreWidth : 0, kGlowCoreWhiten);
  if (useRainbow) {
    line->setColors(rainbowColors);
    line->setSmoothColor(true);
  } else {
    line->setSmoothColor(false);
    line->setColor(curColor);
  }
  line->setLineWidth(lineThickness);
  line->setEndPointsUpdate(numberOfSegmentsBetweenPoints * (noOfPointsForSplineCalculation + 1));
  line->setMaxWeldDistance(maxWeldDistanceAsFactorOfLineThickness * lineThickness);
}

void LineDrawer::InitDrawer() {
  for (auto& l : rendererLines)
    VectorLine::destroy(l.get());
  rendererLines.clear();
  linePoints.clear();
  splinePoints.clear();
  pointCounter = 0;
  // createLine increments first, so -1 gives the first line index 0.
  lineCounter = -1;
  busyWithDrawing = false;
  // The routine calls InitDrawer again when it finishes; the two flags stop that call from
  // starting another warm-up.
  if (!RendererWarmUpDone && !warmUpStarted_) {
    warmUpStarted_ = true;
    startRoutine(warmUp());
  }
  InitObject();
}

Routine LineDrawer::warmUp() {
  co_await NextFrame();
  InitObject();
  const float w = static_cast<float>(world().drawingScreen().width);
  const float h = static_cast<float>(world().drawingScreen().height);
  for (int i = 0; i < 5; ++i) {
    DrawBegin({10, w / 2, 0}, 10);
    DrawMove({0.5f * h, w / 2, 0});
    DrawMove({0.5f * h, 10, 0});
    DrawEnd();
  }
  RendererWarmUpDone = true;
  co_await NextFrame();
  InitDrawer();
}

void LineDrawer::ActivateDrawer() {
  if (DrawerMain* dm = parts.drawer.get())
    if (!(curColor == dm->CurColor())) ChangeColor();
}

void LineDrawer::DrawBegin(Vec3 touchPosition, int sortingOrder) {
  pointStartTouch = touchPosition;
  sortingOrderStartTouch = sortingOrder;
}

void LineDrawer::ChangeColor() {
  if (DrawerMain* dm = parts.drawer.get()) curColor = dm->CurColor();
  if (lineCounter >= 0)
    if (VectorLine* line = currentLine()) line->setColor(curColor);
  useRainbow = false;
}

void LineDrawer::SetMaterial(const std::string& materialName) {
  for (size_t i = 0; i < std::size(kBrushes); ++i) {
    const Brush& b = kBrushes[i];
    if (materialName != b.material) continue;
    currentEndCap = b.endCap;
    if (i < lineTextures_.size()) currentLineTexture = lineTextures_[i];
    useEndcap = b.caps;
    currentJoinType = b.join;
    glowCore_ = materialName == "glow";
  }
  SetPropertiesOffCurrentLine(true);
}

void LineDrawer::ActivateRainbow() {
  useRainbow = true;
  currentJoinType = Joins::Weld;
  SetPropertiesOffCurrentLine(false);
}

void LineDrawer::LineThicknessPromilOffScreenHeight(int v) {
  lineThicknessPromilOffScreenHeight = v;
  SetThickness();
}

void LineDrawer::LineThicknessRelativePercentage(int v) {
  lineThicknessRelativePercentage = v;
  SetThickness();
}

void LineDrawer::SetThickness() {
  CanvasBackground* bg = parts.canvas.get();
  const float canvasHeight = bg != nullptr ? static_cast<float>(bg->canvasHeight) : 0.0f;
  lineThickness = static_cast<float>(
      roundToInt(static_cast<double>(lineThicknessPromilOffScreenHeight) / 1000.0 * canvasHeight *
                 lineThicknessRelativePercentage / 100.0));
  if (currentLine() != nullptr) SetPropertiesOffCurrentLine(false);
}

// ---- rainbow ----

Color LineDrawer::nextRainbowHue(Color c) {
  const Color red{1, 0, 0, 1}, yellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1}, green{0, 1, 0, 1},
      blue{0, 0, 1, 1}, magenta{1, 0, 1, 1};
  // The comparison is exact. It works because takeNextRainbowColor stores these same constants; a
  // colour that is even slightly off restarts at red.
  if (c == red) return yellow;
  if (c == yellow) return green;
  if (c == green) return blue;
  if (c == blue) return magenta;
  return red;  // magenta, and any other hue
}

Color LineDrawer::takeNextRainbowColor() {
  rainbowColor = nextRainbowHue(rainbowColor);
  return rainbowColor;
}

void LineDrawer::setRainbow(size_t index, Color c) {
  // Out-of-range indices are dropped, including negative ones, which become huge as size_t.
  // Callers may therefore run past the end of the line.
  if (index < rainbowColors.size()) rainbowColors[index] = c.to32();
}

void LineDrawer::setNextRainbowColor(int startID, int noOfSegmentsTillNextPoint,
                                     int noOfSegmentsTotal) {
  const Color a = rainbowColor;
  const Color b = takeNextRainbowColor();
  const int n = std::max(noOfSegmentsTillNextPoint, 1);
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    setRainbow(static_cast<size_t>(startID + i - 1),
               {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t});
  }
  for (int j = n; j <= noOfSegmentsTotal; ++j)
    setRainbow(static_cast<size_t>(startID) + static_cast<size_t>(j), b);
}

// ---- strokes ----

void LineDrawer::DrawStartLine() {
  if (busyWithDrawing) DrawEnd();
  busyWithDrawing = true;
  Node* obj = world().find("MyLine-" + std::to_string(lineCounter), true);
  currentLineObject = obj != nullptr ? obj->ref() : Ref<Node>();
  linePoints[static_cast<size_t>(lineCounter)].push_back(pointStartTouch);
  ++pointCounter;
  prevPoint = pointStartTouch;
  if (DrawerMain* dm = parts.drawer.get())
    dm->addToUndoStack(UndoStackObject(obj, UndoAction::CreateObject));
  startLineDrawn = true;
  if (useRainbow) setRainbow(0, takeNextRainbowColor());
}

void LineDrawer::DrawMove(Vec3 touchPosition) {
  // A full line is finished and the stroke goes on in a new one starting at prevPoint, so the two
  // join up. DrawEnd cleared startLineDrawn, so the new line is started below and gets its own
  // undo record.
  if (lineFull()) {
    DrawEnd();
    pointStartTouch = prevPoint;
  }
  if (!startLineDrawn) DrawStartLine();
  VectorLine* line = currentLine();
  if (line == nullptr || !acceptPoint(touchPosition)) return;
  drawAcceptedPoint(*line);
}

void LineDrawer::colourFewPoints(VectorLine& line) {
  if (!useRainbow) return;
  // Uses the current hue without advancing it, unlike colourSplinePiece, which moves to the next
  // hue on each call.
  setRainbow(static_cast<size_t>(pointCounter - 1), rainbowColor);
  line.setColors(rainbowColors);
}

void LineDrawer::colourSplinePiece(VectorLine& line, int start, int segmentsToNext,
                                   int segmentsTotal) {
  if (!useRainbow) return;
  setNextRainbowColor(start, segmentsToNext, segmentsTotal);
  line.setColors(rainbowColors);
}

void LineDrawer::DrawEnd() {
  if (!startLineDrawn) DrawStartLine();
  VectorLine* line = currentLine();
  // A tap has only its start point. Two points 0.001 apart give the line a length and direction,
  // and the end cap is set even for brushes that otherwise go without, so a dot shows.
  if (line != nullptr && pointCounter < 2) {
    std::vector<Vec3>& slots = line->pointList();
    slots[0] = pointStartTouch - Vec3{0.001f, 0, 0};
    slots[1] = pointStartTouch;
    line->setDrawStart(0);
    line->setDrawEnd(1);
    if (!useEndcap) line->setEndCap(currentEndCap);
    if (useRainbow) {
      const Color hue = takeNextRainbowColor();
      setRainbow(0, hue);
      setRainbow(1, hue);
      line->setColors(rainbowColors);
    }
    line->Draw();
    applySorting(*line);
  }
  Node* obj = currentLineObject.get();
  Node* zoom = zoomContainerFrame.get();
  if (obj != nullptr && zoom != nullptr) obj->setParent(zoom, true);
  // The stroke state must be reset before InitObject, which would call DrawEnd again while
  // busyWithDrawing is set.
  pointCounter = 0;
  splineStartIndex = 0;
  currentLineOrderSet = false;
  busyWithDrawing = false;
  startLineDrawn = false;
  InitObject();
}

void LineDrawer::CancelCurrentDrawingAction() {
  pointCounter = 0;
  splineStartIndex = 0;
  currentLineOrderSet = false;
  busyWithDrawing = false;
  startLineDrawn = false;
  // The cancelled line is destroyed but its index is not reused; InitObject moves on to the next
  // one.
  VectorLine::destroy(currentLine());
  InitObject();
}

}  // namespace cb
