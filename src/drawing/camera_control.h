// Puts the canvas camera over the screen: one world unit on one screen pixel, origin at the
// bottom-left corner.
#pragma once

#include "platform/core/node.h"

namespace cb {

class Camera;

class CameraControl : public Component {
 public:
  CameraControl() = default;
  CameraControl(const CameraControl&) = default;

  void awake() override;
  void start() override;

  // Fits the camera to the current screen size; run again after every layout.
  void setCamera();

 private:
  Camera* findCamera() const;
  bool placed_ = false;
};

}  // namespace cb
