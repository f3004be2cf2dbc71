#include "drawing/zoom_container.h"

#include "drawing/canvas_background.h"

namespace cb {
namespace {
Vec3 midpoint(Vec3 a, Vec3 b) {
  return (a + b) * 0.5f;
}
}  // namespace

// Without a popup source the answer is false, so gestures go on working.
bool ZoomContainer::popupOpen() const {
  const IPopups* p = popups.get();
  return p != nullptr && p->IsPopupOpen();
}

float ZoomContainer::screenWidth() const {
  return static_cast<float>(world().drawingScreen().width);
}

float ZoomContainer::canvasHeight() const {
  const CanvasBackground* bg = canvasBackground.get();
  return bg != nullptr ? static_cast<float>(bg->canvasHeight) : 0.0f;
}

float ZoomContainer::canvasMinY() const {
  const CanvasBackground* bg = canvasBackground.get();
  return bg != nullptr ? static_cast<float>(bg->canvasMinY) : 0.0f;
}

void ZoomContainer::Zooming(bool on) {
  zooming = on;
  if (on) OnZoomUsed();
}

void ZoomContainer::ResetZoom() {
  node().setLocalPosition({screenWidth() * 0.5f, canvasHeight() * 0.5f, 0});
  node().setLocalScale({1, 1, 1});
  // Read after the move, so OffsetToStartPosition is zero right after a reset.
  startPosition = node().position();
  OnZoomChanged();
}

// Compares exactly, without tolerance. The last test also fails when the node's world position has
// changed since startPosition was recorded.
bool ZoomContainer::AtRest() const {
  return node().localPosition() == Vec3{screenWidth() * 0.5f, canvasHeight() * 0.5f, 0} &&
         node().localScale() == Vec3{1, 1, 1} && startPosition == node().position();
}

// Finger positions are lowered by canvasMinY to match the frame's coordinates; Zoom must do the
// same, or the frame would jump on the first move.
void ZoomContainer::SetStartMultitouchValues(Vec3 finger1, Vec3 finger2) {
  startZoomContainerScale = node().localScale();
  startDistanceBetweenFingers = Vec3::distance(finger1, finger2);
  startAverageFingerPosition = midpoint(finger1, finger2) - Vec3{0, canvasMinY(), 0};
  startVectorFingersToZoomContainerPosition = node().localPosition() - startAverageFingerPosition;
}

// Fingers going from 200 to 300 apart give k = 1.5, so a start scale of 2 becomes 3. The start
// distance is the divisor, so SetStartMultitouchValues must have run with the fingers apart.
void ZoomContainer::Zoom(Vec3 finger1, Vec3 finger2) {
  if (!zooming || popupOpen()) return;
  const float k = Vec3::distance(finger1, finger2) / startDistanceBetweenFingers;
  node().setLocalScale({k * startZoomContainerScale.x, k * startZoomContainerScale.y, 1});
  if (node().localScale().x < 1) {
    node().setLocalScale({1, 1, 1});
  } else if (node().localScale().x > 6) {
    node().setLocalScale({6, 6, 1});
    // Starting afresh at the limit makes a closing pinch shrink the frame at once, instead of
    // first undoing the excess spread. The position below then comes out unchanged, because a is
    // 1.
    SetStartMultitouchValues(finger1, finger2);
  }
  // Uses the clamped scale, not k, so the vector from the fingers' midpoint to the frame's centre
  // grows exactly as the frame does. This keeps the canvas point under the midpoint in place.
  const float a = node().localScale().x / startZoomContainerScale.x;
  node().setLocalPosition(midpoint(finger1, finger2) - Vec3{0, canvasMinY(), 0} +
                          startVectorFingersToZoomContainerPosition * a);
  KeepWithinScreenBorders();
  OnZoomChanged();
}

// Stored as finger minus frame, the opposite direction to the pinch vector, hence the subtraction
// in HandleSingleFingerDraging.
void ZoomContainer::SetStartDragingPosition(Vec3 fingerPosition) {
  startVectorSingleFingerToZoomContainerPosition = fingerPosition - node().localPosition();
}

void ZoomContainer::HandleSingleFingerDraging(Vec3 fingerPosition) {
  if (popupOpen()) return;
  node().setLocalPosition(fingerPosition - startVectorSingleFingerToZoomContainerPosition);
  KeepWithinScreenBorders();
  OnZoomChanged();
}

float ZoomContainer::zoomContainerMinX() const {
  return node().localPosition().x - screenWidth() / 2 * node().localScale().x;
}
float ZoomContainer::zoomContainerMaxX() const {
  return node().localPosition().x + screenWidth() / 2 * node().localScale().x;
}
float ZoomContainer::zoomContainerMinY() const {
  // The x scale serves for the height too, as Zoom and ResetZoom give both axes the same scale.
  return node().localPosition().y - canvasHeight() / 2 * node().localScale().x;
}
float ZoomContainer::zoomContainerMaxY() const {
  return node().localPosition().y + canvasHeight() / 2 * node().localScale().x;
}

// With width 1000 and scale 2, the centre's x is held between 0 and 1000: at 1100 the left edge
// would stand at 100, so x goes back to 1000. The scale must be at least 1; below that the frame
// cannot cover both edges.
void ZoomContainer::KeepWithinScreenBorders() {
  const float s = node().localScale().x;
  const float w = screenWidth();
  const float ch = canvasHeight();
  Vec3 p = node().localPosition();
  if (zoomContainerMinX() > 0) {
    p.x = s * w * 0.5f;
    node().setLocalPosition(p);
  }
  if (zoomContainerMinY() > 0) {
    p.y = s * ch * 0.5f;
    p.z = startPosition.z;
    node().setLocalPosition(p);
  }
  if (zoomContainerMaxX() < w) {
    p.x = w - s * w * 0.5f;
    node().setLocalPosition(p);
  }
  if (zoomContainerMaxY() < ch) {
    p.y = ch - s * ch * 0.5f;
    p.z = startPosition.z;
    node().setLocalPosition(p);
  }
}

}  // namespace cb
