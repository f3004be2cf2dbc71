// The frame holding the page, the fills and the finished strokes: pinch zoom and one-finger
// pan, always clamped so the canvas area stays covered.
#pragma once

#include "drawing/i_popups.h"
#include "platform/core/interface_ref.h"
#include "platform/core/signal.h"
#include "platform/core/singleton.h"

namespace cb {

class ZoomContainer : public Singleton<ZoomContainer> {
 public:
  ZoomContainer() = default;
  ZoomContainer(const ZoomContainer&) = default;

  Vec3 startPosition;
  Vec3 startZoomContainerScale{1, 1, 1};
  Vec3 startAverageFingerPosition;
  Vec3 startVectorFingersToZoomContainerPosition;
  Vec3 startVectorSingleFingerToZoomContainerPosition;
  float startDistanceBetweenFingers = 0;
  bool zooming = false;
  // Run after every reset, zoom or pan.
  Signal<> OnZoomChanged;
  // Raised when a pinch starts (usage analytics).
  Signal<> OnZoomUsed;
  // Pinch and pan wait while a popup is open.
  InterfaceRef<IPopups> popups;
  // The canvas layout it keeps covered.
  Ref<class CanvasBackground> canvasBackground;

  bool Zooming() const { return zooming; }
  void Zooming(bool on);
  Vec3 StartPosition() const { return startPosition; }
  Vec3 OffsetToStartPosition() const { return node().position() - startPosition; }

  void ResetZoom();
  // Whether the frame is where ResetZoom puts it (a reset would change nothing).
  bool AtRest() const;
  void SetStartMultitouchValues(Vec3 finger1, Vec3 finger2);
  void Zoom(Vec3 finger1, Vec3 finger2);
  void SetStartDragingPosition(Vec3 fingerPosition);
  void HandleSingleFingerDraging(Vec3 fingerPosition);
  void KeepWithinScreenBorders();
  float zoomContainerMinX() const;
  float zoomContainerMinY() const;
  float zoomContainerMaxX() const;
  float zoomContainerMaxY() const;

  void start() override { ResetZoom(); }

 private:
  bool popupOpen() const;
  float screenWidth() const;
  float canvasHeight() const;
  float canvasMinY() const;
};

}  // namespace cb
