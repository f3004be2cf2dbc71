/*
 * Manages the numbered line sets behind a symmetry tool, one line per segment, all given the same
 * point list and turned about a common centre. One set is kept waiting: DrawStartLine places its
 * lines and opens the undo record, renderCurrent redraws them during the stroke, and finishStroke
 * turns them black, registers them with the creator and opens the next set.
 * CancelCurrentDrawingAction rebuilds the waiting set under its old number. Derived tools supply
 * the points through hooks such as drawnList, appendSetLists and takeStartPoint.
 */
#include "mandala/master_mandala_drawer.h"

#include "drawing/zoom_container.h"
#include "mandala/mandala_creator.h"
#include "mandala/rotation_center.h"

namespace cb {

// The segment count and the rotation frame are read before InitDrawer, which creates the first
// lines from both.
void MasterMandalaDrawer::AppStart() {
  if (MandalaCreator* c = MandalaCreator::Instance())
    numberOfSymmetrySegments = c->NumberOfSegments();
  if (RotationCenter* r = RotationCenter::Instance()) rotationFrame = r->node().ref();
  InitDrawer();
  subscribe();
}

// Runs once, so a repeated AppStart does not add the handlers twice. The handlers hold a reference
// and test it, so they do nothing once the drawer is gone.
void MasterMandalaDrawer::subscribe() {
  if (subscribed_) return;
  subscribed_ = true;
  if (ZoomContainer* zoom = ZoomContainer::Instance())
    zoom->OnZoomChanged.add([me = ref<MasterMandalaDrawer>()] {
      if (MasterMandalaDrawer* d = me.get()) d->HandleonZoomChanged();
    });
  if (MandalaCreator* c = MandalaCreator::Instance())
    c->OnChangeNumberOfSegements.add([me = ref<MasterMandalaDrawer>()](int n) {
      if (MasterMandalaDrawer* d = me.get()) d->HandleChangeInNumberOfSegments(n);
    });
}

Vec3 MasterMandalaDrawer::zoomPosition() const {
  ZoomContainer* zoom = ZoomContainer::Instance();
  return zoom != nullptr ? zoom->node().position() : Vec3{};
}

float MasterMandalaDrawer::zoomFactor() const {
  ZoomContainer* zoom = ZoomContainer::Instance();
  const float s = zoom != nullptr ? zoom->node().localScale().x : 1.0f;
  return s > 0 ? s : 1.0f;
}

// Grows with the zoom: a thickness of 3 is 6 at zoom 2.
float MasterMandalaDrawer::LineThickness() const {
  MandalaCreator* c = MandalaCreator::Instance();
  return (c != nullptr ? c->UnzoomedLineThickness() : 3.0f) * zoomFactor();
}

// DrawStartLine finds lines by this name, and the undo record carries its prefix, so the pattern
// must stay the same in all three places. Segment 0 of set 2 ends in "-2-0".
std::string MasterMandalaDrawer::lineName(int c, int i) const {
  return baseLineName + "-" + std::to_string(c) + "-" + std::to_string(i);
}

// Lines that no longer exist are left out, so the result can be shorter than the segment count.
std::vector<VectorLine*> MasterMandalaDrawer::linesOf(int c) const {
  std::vector<VectorLine*> out;
  if (c < 0 || c >= static_cast<int>(rendererLines.size())) return out;
  for (const Ref<VectorLine>& r : rendererLines[static_cast<size_t>(c)])
    if (VectorLine* l = r.get()) out.push_back(l);
  return out;
}

VectorLine::Points MasterMandalaDrawer::drawnList(int c) const {
  if (c < 0 || c >= static_cast<int>(linePoints.size())) return nullptr;
  return linePoints[static_cast<size_t>(c)];
}

void MasterMandalaDrawer::appendSetLists() {
  linePoints.push_back(
      std::make_shared<std::vector<Vec3>>(static_cast<size_t>(pointsPerSet()), Vec3{}));
}

// Puts a new list in place instead of zeroing the old one, so lines made before do not see the
// change through this slot.
void MasterMandalaDrawer::freshPointList() {
  if (lineCounter < 0 || lineCounter >= static_cast<int>(linePoints.size())) return;
  linePoints[static_cast<size_t>(lineCounter)] =
      std::make_shared<std::vector<Vec3>>(static_cast<size_t>(pointsPerSet()), Vec3{});
}

void MasterMandalaDrawer::createLinesOfCurrentSet() {
  if (lineCounter < 0 || lineCounter >= static_cast<int>(rendererLines.size())) return;
  auto& lines = rendererLines[static_cast<size_t>(lineCounter)];
  lines.clear();
  Node* parent = rotationFrame.get();
  const VectorLine::Points points = drawnList(lineCounter);
  for (int i = 0; i < numberOfSymmetrySegments; ++i) {
    VectorLine* line =
        VectorLine::create(world(), lineName(lineCounter, i), points, LineThickness(),
                           LineType::Continuous, Joins::Fill, parent);
    line->setDrawEnd(0);
    lines.push_back(line->ref<VectorLine>());
  }
}

// Empties the set but keeps its slot and lineCounter, so lines created next reuse the same number
// and names.
void MasterMandalaDrawer::destroyLinesOfCurrentSet() {
  VectorLine::destroy(currentLines());
  if (lineCounter >= 0 && lineCounter < static_cast<int>(rendererLines.size()))
    rendererLines[static_cast<size_t>(lineCounter)].clear();
}

void MasterMandalaDrawer::InitDrawer() {
  for (size_t c = 0; c < rendererLines.size(); ++c)
    VectorLine::destroy(linesOf(static_cast<int>(c)));
  linePoints.clear();
  rendererLines.clear();
  currentLineObjects.clear();
  pointCounter = 0;
  // InitObject counts up first, so -1 makes the first set number 0.
  lineCounter = -1;
  startLineDrawn = false;
  resetStrokeState();
  InitObject();
}

// The point list and the line slot must exist before the lines are created: creation reads the
// list through drawnList and returns early if the slot is missing.
void MasterMandalaDrawer::InitObject() {
  ++lineCounter;
  appendSetLists();
  rendererLines.emplace_back();
  createLinesOfCurrentSet();
  SetPropertiesOffCurrentLine();
}

void MasterMandalaDrawer::SetPropertiesOffCurrentLine() {
  MandalaCreator* c = MandalaCreator::Instance();
  for (VectorLine* line : currentLines()) {
    if (c != nullptr && c->lineTexture) line->setTexture(c->lineTexture);
    line->setEndCap(MandalaCreator::kEndCap);
    line->setTextureScale(1);
    line->setColor({0, 0, 1, 1});  // blue while it is being drawn
    line->setEndPointsUpdate(trailingSegmentsRedrawn());
  }
}

void MasterMandalaDrawer::ClearObjects() {
  // Finishing a stroke opens a further set, so at 0 none has been finished and the waiting set can
  // stay.
  if (lineCounter == 0) return;
  InitDrawer();
}

void MasterMandalaDrawer::HandleChangeInNumberOfSegments(int number) {
  MandalaCreator* c = MandalaCreator::Instance();
  if (c != nullptr && c->activeCreatorDrawingTool == this) ChangeNumberOfSegments(number);
}

// Rebuilds just the waiting set; finished strokes keep the count they were drawn with. The early
// return compares with the creator's count, so the creator must store the new number before
// raising its signal.
void MasterMandalaDrawer::ChangeNumberOfSegments(int number) {
  MandalaCreator* c = MandalaCreator::Instance();
  if (c != nullptr && numberOfSymmetrySegments == c->NumberOfSegments()) return;
  if (number < 1) return;
  destroyLinesOfCurrentSet();
  numberOfSymmetrySegments = number;
  createLinesOfCurrentSet();
  SetPropertiesOffCurrentLine();
}

// Finished lines keep their width; the current set alone follows the zoom.
void MasterMandalaDrawer::HandleonZoomChanged() {
  const float w = LineThickness();
  for (VectorLine* line : currentLines())
    line->setLineWidth(w);
}

void MasterMandalaDrawer::setLinesToCorrectPosition() {
  Node* frame = rotationFrame.get();
  if (frame == nullptr) return;
  for (const Ref<Node>& r : currentLineObjects) {
    Node* n = r.get();
    if (n == nullptr) continue;
    if (n->parent() != frame) n->setParent(frame, false);
    n->setLocalPosition({0, 0, 0});
  }
}

void MasterMandalaDrawer::DrawStartLine() {
  // If the first line of the waiting set is gone, a new set with the next number is opened, so the
  // stroke has lines to draw on.
  if (world().find(lineName(lineCounter, 0), true) == nullptr) InitObject();
  currentLineObjects.clear();
  // The points are in rotation space at this zoom; the frame zooms them from here on.
  const float s = zoomFactor();
  for (int i = 0; i < numberOfSymmetrySegments; ++i) {
    Node* n = world().find(lineName(lineCounter, i), true);
    if (n == nullptr) continue;
    n->setLocalRotation(static_cast<float>(i) * 360.0f /
                        static_cast<float>(numberOfSymmetrySegments));
    // At zoom 2 the scale is 0.5, so a point taken 200 from the centre counts as 100 inside the
    // frame and appears at 200 again once the frame is zoomed.
    n->setLocalScale({1 / s, 1 / s, 1});
    currentLineObjects.push_back(n->ref());
  }
  setLinesToCorrectPosition();
  ++pointCounter;
  takeStartPoint();
  // Comes before any grid marking, because it opens the cell list that adLinePoints fills.
  // undoCaller lets the creator recognise the mirrored pencil, which shares a list.
  if (MandalaCreator* c = MandalaCreator::Instance())
    c->addLineToUndoStackBeforeAddingPoints(baseLineName + "-" + std::to_string(lineCounter) + "-",
                                            numberOfSymmetrySegments, undoCaller());
  startLineDrawn = true;
}

void MasterMandalaDrawer::renderCurrent() {
  const std::vector<VectorLine*> lines = currentLines();
  for (VectorLine* line : lines)
    line->Draw();
  setLinesToCorrectPosition();
  for (VectorLine* line : lines) {
    line->setSortingLayerName("ColoringPage");
    line->setSortingOrder(2);  // above the finished lines
  }
}

// Gives a stroke two points and a draw range from 0 to 1. Longer lists keep their size and lose
// just their first two points.
void MasterMandalaDrawer::makeDot(Vec3 a, Vec3 b) {
  for (VectorLine* line : currentLines()) {
    std::vector<Vec3>& pts = line->pointList();
    if (pts.size() < 2) pts.resize(2);
    pts[0] = a;
    pts[1] = b;
    line->setDrawStart(0);
    line->setDrawEnd(1);
  }
}

void MasterMandalaDrawer::finishStroke() {
  // Taken before InitObject moves lineCounter on; the finished lines are still needed for
  // colouring and registering.
  const std::vector<VectorLine*> lines = currentLines();
  for (VectorLine* line : lines) {
    line->setColor({0, 0, 0, 1});
    line->Draw();
    line->setSortingLayerName("ColoringPage");
    line->setSortingOrder(1);
    line->node().setLayer(render_layer::CreatedColoringPage);
  }
  setLinesToCorrectPosition();
  pointCounter = 0;
  startLineDrawn = false;
  resetStrokeState();
  MandalaCreator* c = MandalaCreator::Instance();
  if (c != nullptr) c->registerNewMandalaLines(lines);
  InitObject();
  if (c != nullptr) c->SetOkButtonStatus(true);
}

// The order matters: the fresh list must be in place before the lines are created, since they take
// their points from it. lineCounter stays, so no number is used up.
void MasterMandalaDrawer::CancelCurrentDrawingAction() {
  destroyLinesOfCurrentSet();
  freshPointList();
  startLineDrawn = false;
  pointCounter = 0;
  resetStrokeState();
  createLinesOfCurrentSet();
  SetPropertiesOffCurrentLine();
}

}  // namespace cb
