/*
 * Creates two nodes in the given world: a camera that clears to solid white and carries its
 * control component, and a touch-mark node.
 */
#include "app/start_scene.h"

#include "app/touch_marks.h"
#include "drawing/camera_control.h"
#include "platform/render.h"
#include "platform/world.h"

namespace cb {

void buildStartScene(World& world) {
  Node* cam = world.createNode("Main Camera");
  auto* camera = cam->addComponent<Camera>();
  camera->setBackgroundColor(Color::white());
  camera->setClearFlags(CameraClear::SolidColor);
  cam->addComponent<CameraControl>();

  world.createNode("Touch Marks")->addComponent<TouchMarks>();
}

}  // namespace cb
