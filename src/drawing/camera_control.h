// Puts the canvas camera over the screen. The world is the drawing's: one unit is one pixel of
// the drawing's screen, origin at its bottom-left corner; the camera shows the drawing's canvas
// band in the window's view rectangle (one unit on one screen pixel when they are the same).
#pragma once

#include "platform/core/node.h"

namespace cb {

class Camera;

class CameraControl : public Component {
 public:
  CameraControl() = default;
  CameraControl(const CameraControl&) = default;

  // Off: the camera covers the screen one unit to one pixel (the interface's camera).
  bool followsDrawing = true;

  void awake() override;
  void start() override;
  // Follows a resize of the window.
  void update() override;

  // Fits the camera to the current screen size; run again after every layout.
  void setCamera();
  // One world unit on one pixel of a screen of this size, origin at its bottom-left corner.
  static void aimAtScreen(Camera& camera, int width, int height);

 private:
  Camera* findCamera() const;
  bool placed_ = false;
  int placedWidth_ = 0, placedHeight_ = 0;
};

}  // namespace cb
