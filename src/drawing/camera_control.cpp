#include "drawing/camera_control.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render.h"

namespace cb {

void CameraControl::awake() {
  setCamera();
}

// The camera may be added after this component; try once more before the first frame.
void CameraControl::start() {
  if (!placed_) setCamera();
}

Camera* CameraControl::findCamera() const {
  if (auto* own = node().getComponent<Camera>()) return own;
  if (Node* main = world().find("Main Camera", true)) return main->getComponent<Camera>();
  return nullptr;
}

void CameraControl::setCamera() {
  Camera* cam = findCamera();
  if (cam == nullptr) {
    logWarning("CameraControl: no camera to set");
    return;
  }
  const int w = world().screen().width;
  const int h = world().screen().height;
  // H / 2 with integer division, plus a half for an odd height: exactly half the height.
  const float halfHeight = static_cast<float>(h / 2) + (h % 2 != 0 ? 0.5f : 0.0f);
  cam->setOrthographicSize(halfHeight);
  cam->node().setPosition({static_cast<float>(w / 2), halfHeight, -10});
  placed_ = true;
}

}  // namespace cb
