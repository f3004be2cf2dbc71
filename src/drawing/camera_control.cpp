#include "drawing/camera_control.h"

#include "drawing/canvas_background.h"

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

void CameraControl::update() {
  const Screen& s = world().screen();
  if (s.width != placedWidth_ || s.height != placedHeight_) setCamera();
}

Camera* CameraControl::findCamera() const {
  if (auto* own = node().getComponent<Camera>()) return own;
  if (Node* main = world().find("Main Camera", true)) return main->getComponent<Camera>();
  return nullptr;
}

void CameraControl::aimAtScreen(Camera& cam, int w, int h) {
  // H / 2 with integer division, plus a half for an odd height: exactly half the height.
  const float halfHeight = static_cast<float>(h / 2) + (h % 2 != 0 ? 0.5f : 0.0f);
  cam.setOrthographicSize(halfHeight);
  cam.node().setPosition({static_cast<float>(w / 2), halfHeight, -10});
}

void CameraControl::setCamera() {
  Camera* cam = findCamera();
  if (cam == nullptr) {
    logWarning("CameraControl: no camera to set");
    return;
  }
  const Screen& screen = world().screen();
  placedWidth_ = screen.width;
  placedHeight_ = screen.height;
  if (!followsDrawing) {
    aimAtScreen(*cam, screen.width, screen.height);
    placed_ = true;
    return;
  }
  // Looked up, never made: the camera may come before the layout.
  const CanvasBackground* bg = cachedInstance<CanvasBackground>();
  const Screen& drawing = world().drawingScreen();
  const bool fitted = bg != nullptr && bg->viewRect.width > 0 && bg->viewRect.height > 0;
  if (!fitted ||
      (drawing.width == screen.width && drawing.height == screen.height && bg->viewScale == 1)) {
    aimAtScreen(*cam, screen.width, screen.height);
  } else {
    // The drawing's canvas band onto the window's view rectangle: its centre on the
    // rectangle's centre, one drawing pixel on viewScale screen pixels.
    const float k = bg->viewScale;
    const Vec2 drawingCentre{
        static_cast<float>(drawing.width) * 0.5f,
        static_cast<float>(bg->canvasMinY) + static_cast<float>(bg->canvasHeight) * 0.5f};
    const Vec2 viewCentre{bg->viewRect.x + bg->viewRect.width * 0.5f,
                          bg->viewRect.y + bg->viewRect.height * 0.5f};
    const Vec2 screenCentre{static_cast<float>(screen.width) * 0.5f,
                            static_cast<float>(screen.height) * 0.5f};
    cam->setOrthographicSize(static_cast<float>(screen.height) / (2 * k));
    const Vec2 at = drawingCentre - (viewCentre - screenCentre) * (1 / k);
    cam->node().setPosition({at.x, at.y, -10});
  }
  if (cam->targetTexture() == nullptr)
    world().setCanvasView(cam->worldToPixels(screen.width, screen.height));
  placed_ = true;
}

}  // namespace cb
