#include "mandala/mandala_creator.h"

#include <cmath>

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "mandala/diamond_mandala_drawer.h"
#include "mandala/ellipse_mandala_drawer.h"
#include "mandala/freehand_mandala_drawer.h"
#include "mandala/mirrored_mandala_drawer.h"
#include "mandala/straight_line_mandala_drawer.h"
#include "mandala/triangle_mandala_drawer.h"
#include "platform/io/resources.h"
#include "platform/ui/image.h"

namespace cb {

// Finds the node by name and reuses the component already on it, so a tool placed in the layout
// keeps its settings; a component is added where there is none.
template <class T>
T* MandalaCreator::findTool(const char* name) {
  Node* n = world().find(name, true);
  // Without a layout object the tool gets one of its own under the creator.
  if (n == nullptr) n = world().createNode(name, &node());
  T* tool = n->getComponent<T>();
  return tool != nullptr ? tool : n->addComponent<T>();
}

void MandalaCreator::start() {
  if (started_) return;
  started_ = true;
  NumberOfSegments(16);
  const float h = static_cast<float>(world().drawingScreen().height);
  unzoomedLineThickness = std::max(lineThicknessFactorOfScreenHieght * h, 3.0f);
  lineTexture = resources().textureOrWhite("LineTextures/Thickline");
  lineTexture->setWrapMode(WrapMode::Repeat);
  lineCap = resources().textureOrWhite("LinecapTextures/Thickline");
  VectorLine::setEndCap(kEndCap, EndCap::Mirror, lineTexture, lineCap);
  distanceForLineSnap = roundToInt(static_cast<double>(h) * 0.008);
  changeCanvasSize();

  freehandMandalaDrawer = findTool<FreehandMandalaDrawer>("FreehandMandalaDrawer");
  straightLineMandalaDrawer = findTool<StraightLineMandalaDrawer>("StraightLineMandalaDrawer");
  ellipseMandalaDrawer = findTool<EllipseMandalaDrawer>("EllipseMandalaDrawer");
  triangleMandalaDrawer = findTool<TriangleMandalaDrawer>("TriangleMandalaDrawer");
  diamondMandalaDrawer = findTool<DiamondMandalaDrawer>("DiamondMandalaDrawer");
  mirroredMandalaDrawer = findTool<MirroredMandalaDrawer>("MirroredDrawer");
  activeCreatorDrawingTool = mirroredMandalaDrawer;
  for (MasterMandalaDrawer* d : std::initializer_list<MasterMandalaDrawer*>{
           freehandMandalaDrawer, straightLineMandalaDrawer, ellipseMandalaDrawer,
           triangleMandalaDrawer, diamondMandalaDrawer, mirroredMandalaDrawer}) {
    d->AppStart();
    d->SortingLayer("Background");
  }
  SetOkButtonStatus(false);
}

// Changes the creator's own count and the guide spokes. The drawers keep their old count until
// OnChangeNumberOfSegements is raised.
void MandalaCreator::NumberOfSegments(int n) {
  // N = 0 or less would leave a stroke without copies.
  numberOfSegments = std::max(n, 1);
  setHelperLines();
}

void MandalaCreator::SetNumberOfSegmentsFromSlider(float number) {
  NumberOfSegments(roundToInt(number));
  paintHelperLines(higlightedHelperlineColor);
}

// Raises the signal once per drag, so line sets are not rebuilt for each slider step. Just the
// active tool reacts to it; the others catch up in selectTool.
void MandalaCreator::SetNumberOfSegmentsFromSliderEndDrag() {
  OnChangeNumberOfSegements(numberOfSegments);
  paintHelperLines(passiveHelperLineColor);
  OnUsageEvent("SegmentsChanged", std::to_string(numberOfSegments));
}

// Rebuilds the spokes from scratch. The old ones go even when the count is below two or a node is
// missing, which leaves the list empty.
void MandalaCreator::setHelperLines() {
  for (Ref<Node>& line : helperLines)
    if (Node* n = line.get()) {
      n->setActive(false);
      world().destroy(n);
    }
  helperLines.clear();
  Node* parent = helperLinesParent.get();
  Node* master = helperLineMaster.get();
  if (numberOfSegments < 2 || parent == nullptr || master == nullptr) return;
  for (int i = 0; i < numberOfSegments; ++i) {
    // The template stands at the parent's origin; its copies keep that place.
    Node* copy = world().instantiate(*master, parent);
    copy->setLocalScale({1, 1, 1});
    // With 16 segments the spokes stand 22.5 degrees apart, the first unrotated.
    copy->setLocalRotation(static_cast<float>(i) * 360.0f / static_cast<float>(numberOfSegments));
    copy->setActive(true);
    helperLines.push_back(copy->ref());
  }
  paintHelperLines(passiveHelperLineColor);
}

void MandalaCreator::paintHelperLines(Color c) {
  if (numberOfSegments < 2) return;
  for (Ref<Node>& line : helperLines)
    if (Node* n = line.get())
      if (auto* img = n->getComponent<Image>()) img->setColor(c);
}

void MandalaCreator::ShowHelperLines(bool show) {
  if (Node* p = helperLinesParent.get()) p->setActive(show);
}

void MandalaCreator::ShowMakeColoringPage() {
  if (!isMandalaAvailableForColoring) return;
  if (ICreatorScreen* s = screens.get()) s->AskMakeColoringPage();
}

void MandalaCreator::CreateColoringPage() {
  if (ZoomContainer* zoom = ZoomContainer::Instance()) zoom->ResetZoom();
  const Node* ok = activeOkButton.get();
  // Without the two looks the OK state alone tells whether there is something to colour.
  const bool shown = ok != nullptr ? ok->activeSelf() : isMandalaAvailableForColoring;
  if (!shown) return;
  if (ICreatorScreen* s = screens.get()) s->ShowColoringPageFromCreator();
}

// With no DrawerMain there is nothing to ask about, so that case goes home directly, like a clear
// canvas.
void MandalaCreator::handleHomeButtonWhenCreating() {
  ICreatorScreen* s = screens.get();
  if (s == nullptr) return;
  DrawerMain* dm = DrawerMain::Instance();
  if (dm == nullptr || dm->boolCanvasClear) {
    s->SwitchToIndex();
    return;
  }
  s->AskSaveGoingHome();
}

void MandalaCreator::handleYesButtonOnSavePopup() {
  ICreatorScreen* s = screens.get();
  if (s == nullptr) return;
  s->CloseAllPopups();
  s->SaveCreatedMandala();
  s->SwitchToIndex();
  if (DrawerMain* dm = DrawerMain::Instance()) dm->markNothingToSave();
}

void MandalaCreator::handleNoButtonOnSavePopup() {
  ICreatorScreen* s = screens.get();
  if (s == nullptr) return;
  s->CloseAllPopups();
  s->SwitchToIndex();
}

IDrawer* MandalaCreator::ActiveCreatorDrawingTool() {
  return activeCreatorDrawingTool;
}

// The active tool is set before the signal is raised, because a drawer ignores the signal unless
// it is the active one. This is how a tool picks up a count that changed while another was in use;
// if its count already matches, it keeps its lines.
void MandalaCreator::selectTool(bool toggleOn, MasterMandalaDrawer* tool, const char* usageName) {
  if (!toggleOn || tool == nullptr) return;
  activeCreatorDrawingTool = tool;
  OnChangeNumberOfSegements(numberOfSegments);
  if (DrawerMain* dm = DrawerMain::Instance()) dm->ChangeDrawingModeToMandalaCreator(true);
  OnUsageEvent("CreatorTool", usageName);
}

void MandalaCreator::setDrawerToFreehand(bool on) {
  selectTool(on, freehandMandalaDrawer, "Freehand");
}
void MandalaCreator::setDrawerToStraight(bool on) {
  selectTool(on, straightLineMandalaDrawer, "StraightLines");
}
void MandalaCreator::setDrawerToEllipse(bool on) {
  selectTool(on, ellipseMandalaDrawer, "Elipse");
}
void MandalaCreator::setDrawerToSquare(bool on) {
  selectTool(on, diamondMandalaDrawer, "Square");
}
void MandalaCreator::setDrawerToTriangle(bool on) {
  selectTool(on, triangleMandalaDrawer, "Triangle");
}
void MandalaCreator::setDrawerToSymmetry(bool on) {
  selectTool(on, mirroredMandalaDrawer, "Symmetry");
}

// The result is above zero even without a zoom container or with a zero scale, so callers may
// divide by it.
float MandalaCreator::zoomFactor() const {
  ZoomContainer* zoom = ZoomContainer::Instance();
  const float s = zoom != nullptr ? zoom->node().localScale().x : 1.0f;
  return s > 0 ? s : 1.0f;
}

// Rotation space has its origin at the centre, the grid at a corner: on a 1920 by 1080 grid the
// point (0, 0) becomes (960, 540). Zoom is not handled here; callers divide by it first.
Vec3 MandalaCreator::RotationToCanvasSpace(Vec3 p) const {
  return {p.x + static_cast<float>(gridW_) * 0.5f, p.y + static_cast<float>(gridH_) * 0.5f, p.z};
}

Vec3 MandalaCreator::CanvasToRotationSpace(Vec3 p) const {
  return {p.x - static_cast<float>(gridW_) * 0.5f, p.y - static_cast<float>(gridH_) * 0.5f, p.z};
}

// Cells outside the grid read as empty, so callers may probe past the edge. The grid is stored
// column by column, and every access must use the same x * gridH_ + y index.
bool MandalaCreator::gridCell(int x, int y) const {
  if (x < 0 || y < 0 || x >= gridW_ || y >= gridH_) return false;
  return grid_[static_cast<size_t>(x) * static_cast<size_t>(gridH_) + static_cast<size_t>(y)];
}

void MandalaCreator::changeCanvasSize() {
  CanvasBackground* bg = CanvasBackground::Instance();
  gridW_ = world().drawingScreen().width;
  gridH_ = bg != nullptr ? bg->canvasHeight : 0;
  if (gridH_ <= 0) gridH_ = world().drawingScreen().height;
  grid_.assign(static_cast<size_t>(gridW_) * static_cast<size_t>(gridH_), false);
}

// ---- the snapping grid ----

void MandalaCreator::addLineToUndoStackBeforeAddingPoints(const std::string& baseLineName,
                                                          int numberOffSymSegments,
                                                          const MasterMandalaDrawer* caller) {
  // The null test matters: mirrorPencil_ is null until one is set, and a call without a caller
  // would otherwise count as mirrored. A mirrored call keeps the current number, so its cells join
  // the list already open and are undone with it.
  const bool mirrored = caller != nullptr && caller == mirrorPencil_;
  if (!mirrored) {
    ++undoCounterForPointsInLines;
    undoLinepointerPoints[undoCounterForPointsInLines].clear();
  }
  if (DrawerMain* dm = DrawerMain::Instance())
    dm->addToUndoStack(UndoStackObject(UndoAction::RemoveSymmetryLines, baseLineName,
                                       numberOffSymSegments, undoCounterForPointsInLines,
                                       mirrored));
}

void MandalaCreator::adLinePoints(const std::vector<Vec3>& linePoints) {
  adLinePoints(linePoints, 0, static_cast<int>(linePoints.size()));
}

void MandalaCreator::adLinePoints(const std::vector<Vec3>& linePoints, int startIndex,
                                  int endIndex) {
  std::vector<Vec2>& cells = undoLinepointerPoints[undoCounterForPointsInLines];
  const float s = zoomFactor();
  const int n = numberOfSegments;
  const int last = static_cast<int>(linePoints.size()) - 1;
  for (int i = std::max(startIndex, 0); i < endIndex - 1 && i < last; ++i) {
    const Vec3 p = linePoints[static_cast<size_t>(i)];
    const Vec3 q = linePoints[static_cast<size_t>(i) + 1];
    if (q.x == 0 && q.y == 0) break;  // the empty tail of a point list
    for (int j = 0; j < n; ++j) {
      const double a = static_cast<double>(j) / n * 2.0 * 3.14159265358979323846;
      const float c = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
      const Vec3 pr{(p.x * c - p.y * sn) / s, (p.x * sn + p.y * c) / s, p.z / s};
      const Vec3 qr{(q.x * c - q.y * sn) / s, (q.x * sn + q.y * c) / s, q.z / s};
      const Vec3 d = qr - pr;
      const int count = roundToInt(std::max(std::fabs(d.x), std::fabs(d.y)));
      if (count == 0) continue;
      const Vec3 origin = RotationToCanvasSpace(pr);
      for (int k = 0; k <= count; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(count);
        const int x = roundToInt(origin.x + d.x * f);
        const int y = roundToInt(origin.y + d.y * f);
        if (x < 1 || x >= gridW_ || y < 1 || y >= gridH_) continue;
        const size_t cell =
            static_cast<size_t>(x) * static_cast<size_t>(gridH_) + static_cast<size_t>(y);
        if (grid_[cell]) continue;
        grid_[cell] = true;
        cells.push_back({static_cast<float>(x), static_cast<float>(y)});
      }
    }
  }
}

// Walks outward from the point one step at a time, testing ahead and then behind at each distance,
// so the nearer line wins and ahead wins a tie. A reach of 9 tests the distances 1 to 8. The
// source comes back unchanged when the reach is below 2, the direction has no usable length or no
// mark is found.
Vec3 MandalaCreator::NearestLinePointInDirection(Vec3 source, Vec3 direction) const {
  const float s = zoomFactor();
  const Vec3 v = RotationToCanvasSpace(source / s);
  const float len = direction.length();
  if (distanceForLineSnap < 2 || !(len > 0) || !std::isfinite(len)) return source;
  const float ux = direction.x / len, uy = direction.y / len;
  const float w = static_cast<float>(gridW_), h = static_cast<float>(gridH_);
  // Here b is x and a is y. Besides the probed cell, its neighbours at x + 1 and y + 1 are tried,
  // so a thin diagonal line is less easily stepped over. The hit is converted back to rotation
  // space at the current zoom, with z at 0.
  auto hit = [&](float b, float a, Vec3& out) {
    if (!(b < w - 5 && a > 1 && b > 1 && a < h - 5)) return false;
    const float tries[3][2] = {{b, a}, {b + 1, a}, {b, a + 1}};
    for (const auto& t : tries) {
      if (gridCell(roundToInt(t[0]), roundToInt(t[1]))) {
        out = CanvasToRotationSpace({t[0], t[1], 0}) * s;
        out.z = 0;
        return true;
      }
    }
    return false;
  };
  for (int i = 1; i < distanceForLineSnap; ++i) {
    const float fi = static_cast<float>(i);
    Vec3 out;
    if (hit(v.x + ux * fi, v.y + uy * fi, out)) return out;
    // Behind the point the offset is rounded to whole cells: direction (0.6, 0.8) at step 3 gives
    // (1.8, 2.4), so (2, 2) is subtracted.
    if (hit(v.x - static_cast<float>(roundToInt(ux * fi)),
            v.y - static_cast<float>(roundToInt(uy * fi)), out))
      return out;
  }
  return source;
}

// Erases the list along with the marks, so a caller that wants to redo must fetch linePointsOf
// first. A second call with the same number does nothing.
void MandalaCreator::undoLastLinePoints(int undoPointer) {
  auto it = undoLinepointerPoints.find(undoPointer);
  if (it == undoLinepointerPoints.end()) return;
  for (const Vec2& c : it->second) {
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    // The grid may have changed size since the cells were noted, so each one is checked against
    // the present bounds.
    if (x >= 0 && x < gridW_ && y >= 0 && y < gridH_)
      grid_[static_cast<size_t>(x) * static_cast<size_t>(gridH_) + static_cast<size_t>(y)] = false;
  }
  undoLinepointerPoints.erase(it);
}

std::vector<Vec2> MandalaCreator::linePointsOf(int undoPointer) const {
  const auto it = undoLinepointerPoints.find(undoPointer);
  return it != undoLinepointerPoints.end() ? it->second : std::vector<Vec2>{};
}

// Keeps the cells under their old number again, so the stroke can be undone once more.
void MandalaCreator::redoLastLinePoints(int undoPointer, const std::vector<Vec2>& cells) {
  for (const Vec2& c : cells) {
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    if (x >= 0 && x < gridW_ && y >= 0 && y < gridH_)
      grid_[static_cast<size_t>(x) * static_cast<size_t>(gridH_) + static_cast<size_t>(y)] = true;
  }
  undoLinepointerPoints[undoPointer] = cells;
}

// ---- finished lines ----

void MandalaCreator::registerNewMandalaLines(const std::vector<VectorLine*>& inputList) {
  // The width noted here is the one setAllLinesToDefaultWidth restores. A line registered twice
  // gets its width refreshed instead of a second entry.
  for (VectorLine* line : inputList) {
    if (line == nullptr) continue;
    bool found = false;
    for (auto& [ref, width] : allMandalaLines_) {
      if (ref.get() == line) {
        width = line->lineWidth();
        found = true;
      }
    }
    if (!found) allMandalaLines_.emplace_back(line->ref<VectorLine>(), line->lineWidth());
  }
}

void MandalaCreator::setAllLinesToSmallerWidth() {
  for (auto& [ref, width] : allMandalaLines_) {
    if (VectorLine* line = ref.get()) {
      // Computed from the noted width, not the current one, so repeated calls do not shrink a line
      // further. At thickness 3, a line of width 3 gets max(2.2, 1.8) = 2.2; at thickness 5, a
      // line of width 5 gets max(2.2, 3) = 3.
      line->setLineWidth(std::max(width / unzoomedLineThickness * 2.2f, width * 0.6f));
      line->Draw();
    }
  }
}

void MandalaCreator::setAllLinesToDefaultWidth() {
  for (auto& [ref, width] : allMandalaLines_) {
    if (VectorLine* line = ref.get()) {
      line->setLineWidth(width);
      line->Draw();
    }
  }
}

// Keeps the flag, both button looks and the signal's listeners in step, so change the state
// through here rather than by setting the flag.
void MandalaCreator::SetOkButtonStatus(bool active) {
  isMandalaAvailableForColoring = active;
  if (Node* b = activeOkButton.get()) b->setActive(active);
  if (Node* b = inactiveOkButton.get()) b->setActive(!active);
  OnOkButtonStatusChanged(active);
}

void MandalaCreator::ClearObjects() {
  // While a page made here is being coloured, its lines stay.
  if (ICreatorScreen* s = screens.get())
    if (s->IsColoringScreenActive()) return;
  // The tools are null until start() has run, hence the test in the loop.
  for (MasterMandalaDrawer* d : std::initializer_list<MasterMandalaDrawer*>{
           freehandMandalaDrawer, straightLineMandalaDrawer, ellipseMandalaDrawer,
           diamondMandalaDrawer, triangleMandalaDrawer, mirroredMandalaDrawer})
    if (d != nullptr) d->ClearObjects();
  // Emptying the grid keeps new strokes from snapping to lines that are gone. The cell lists and
  // their numbering restart with it.
  changeCanvasSize();
  allMandalaLines_.clear();
  undoLinepointerPoints.clear();
  undoCounterForPointsInLines = 0;
  SetOkButtonStatus(false);
}

}  // namespace cb
