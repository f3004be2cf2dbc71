#include "objects/canvas_object.h"

#include <cmath>

#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "objects/page_area.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/tween.h"

namespace cb {

bool CanvasObject::nearlyEqual(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

RectTransform& CanvasObject::rect() const {
  return rectOf(node());
}

float CanvasObject::ContainerRectRotationZ() const {
  const float r = std::fmod(node().localRotation(), 360.0f);
  return r < 0 ? r + 360.0f : r;
}

float CanvasObject::ContainerRectSizeDeltaX() const {
  return rect().sizeDelta().x;
}

float CanvasObject::ContainerRectSizeDeltaY() const {
  return rect().sizeDelta().y;
}

float CanvasObject::zoomScale() const {
  ZoomContainer* zoom = links.parts.zoom.get();
  const float z = zoom != nullptr ? zoom->node().localScale().x : 1.0f;
  return z > 0 ? z : 1.0f;
}

Vec3 CanvasObject::zoomPosition() const {
  ZoomContainer* zoom = links.parts.zoom.get();
  return zoom != nullptr ? zoom->node().position() : Vec3();
}

void CanvasObject::followZoom() {
  if (ZoomContainer* zoom = links.parts.zoom.get())
    zoomListener_ = zoom->OnZoomChanged.add([this] { OnZoomContainerChanged(); });
}

void CanvasObject::stopZoomNotifications() {
  if (zoomListener_ == 0) return;
  if (ZoomContainer* zoom = links.parts.zoom.get()) zoom->OnZoomChanged.remove(zoomListener_);
  zoomListener_ = 0;
}

bool CanvasObject::pressSelects(DrawingModes own, DrawingModes other) {
  if (world().input().touchCount() > 1) return false;
  DrawerMain* dm = links.parts.drawer.get();
  if (dm == nullptr) return false;
  if (dm->ActiveDrawingMode() == other && !selectOtherKindUnderPointer()) {
    if (own == DrawingModes::stamp)
      dm->ChangeDrawingModeToStamp(true);
    else
      dm->ChangeDrawingModeToText(true);
  }
  return dm->ActiveDrawingMode() == own;
}

void CanvasObject::UpdateColoringPageBorder() {
  const Screen& screen = world().drawingScreen();
  coloringPageBorder = PageAreaAround(zoomPosition(), zoomScale(), static_cast<float>(screen.width),
                                      static_cast<float>(screen.height), pageAreaMargin_);
}

std::array<Vec2, 4> CanvasObject::borderDetectors() const {
  return rect().worldCorners();
}

Vec2 CanvasObject::vectorToPointer() const {
  return world().screenToCanvas(world().input().mousePosition().xy()) - node().position().xy();
}

bool CanvasObject::turnWithHandle(float handleAngle) {
  if (!usingRotateResizeTool || world().input().touchCount() > 1) return false;
  const Vec2 v = vectorToPointer();
  node().setLocalRotation(std::atan2(v.y, v.x) * RadiansToDegrees - handleAngle);
  onTurned();
  resizeDifference = v;
  return !nearlyEqual(Vec3(v), Vec3(clickDifference)) && IsMouseWithinResizeBoundaries();
}

void CanvasObject::SetContainerPosition(Vec3 pPosition, bool pUsingFinger) {
  if (world().input().touchCount() > 1) return;
  const Vec3 prev = node().position();
  previousContainerPosition = prev;
  Vec3 p = pPosition;
  if (pUsingFinger) {
    p.x += fingerAndContainerDifference.x;
    p.y += fingerAndContainerDifference.y;
  }
  UpdateColoringPageBorder();
  node().setPosition(MoveWithinPageArea(prev, p, borderDetectors(), coloringPageBorder));
}

void CanvasObject::DoDeselectAnimation() {
  Node* target = wobbleNode();
  if (target == nullptr) return;
  StopDeselectAnimation();
  const Vec3 own = wobbleReference().localScale();
  tween::punchScale(*target, {-own.x * punchAmount.x, -own.y * punchAmount.y, 0}, punchDuration,
                    punchVibrato, punchElasticity);
}

void CanvasObject::StopDeselectAnimation() {
  if (Node* target = wobbleNode()) tween::kill(*target, true);
}

Routine CanvasObject::CreateUndoStackObject() {
  const Vec3 noted = node().localPosition();
  for (int i = 0; i < settleFrames_; ++i)
    co_await NextFrame();
  snapshot_ = snapshotStep(noted);
}

Routine CanvasObject::CreateUndoStackObjectAndSetAsLastSibling(bool pInstantiating) {
  const Vec3 noted = node().localPosition();
  for (int i = 0; i < settleFrames_; ++i)
    co_await NextFrame();
  // A new object's creation is its undo step already.
  if (!pInstantiating) snapshot_ = snapshotStep(noted);
  if (Node* layer = node().parent()) SortingOrder(static_cast<int>(layer->childCount()) - 1);
}

bool CanvasObject::KeepUndoStackObject() {
  // An object whose snapshot was never taken has nothing to compare with.
  if (!snapshot_) return false;
  const UndoStackObject& s = *snapshot_;
  const Vec3 now = node().localPosition();
  const Node* scaled = recordedScaleNode();
  const Vec3 scale = scaled != nullptr ? scaled->localScale() : Vec3{1, 1, 1};
  const Vec2 size = rect().sizeDelta();
  const bool same = s.prevPosition.x == now.x && s.prevPosition.y == now.y &&
                    s.prevRotationZ == node().localRotation() &&
                    nearlyEqual(s.containerScale, scale) &&
                    nearlyEqual(Vec3(s.containerSize), Vec3(size)) &&
                    s.sortingOrder == SortingOrder() && ownPartsUnchanged(s);
  if (same) return false;
  if (DrawerMain* dm = links.parts.drawer.get()) dm->addToUndoStack(s);
  return true;
}

void CanvasObject::ApplyUndoChange(const UndoStackObject& r) {
  StopDeselectAnimation();
  node().setLocalPosition(r.prevPosition);
  if (Node* scaled = recordedScaleNode()) scaled->setLocalScale(r.containerScale);
  rect().setSizeDelta(r.containerSize);
  node().setLocalRotation(r.prevRotationZ);
  SortingOrder(r.sortingOrder);
  applyOwnUndoChange(r);
}

}  // namespace cb
