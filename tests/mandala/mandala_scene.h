// The creator with its drawers over a canvas 1500 high on a 1000 × 1875 screen (zoom container
// at the canvas centre), headless, with a camera that sees the finished lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "mandala/diamond_mandala_drawer.h"
#include "mandala/ellipse_mandala_drawer.h"
#include "mandala/freehand_mandala_drawer.h"
#include "mandala/mandala_creator.h"
#include "mandala/mirrored_mandala_drawer.h"
#include "mandala/rotation_center.h"
#include "mandala/straight_line_mandala_drawer.h"
#include "mandala/triangle_mandala_drawer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "scene_wiring.h"

namespace cb {

struct MandalaScene : ::testing::Test {
  MandalaScene() : device(GraphicsDevice::createHeadless(1000, 1875)) {
    setLogEcho(false);
    w.screen() = {1000, 1875, 0};
    w.setGraphics(device.get());
    Node* cam = w.createNode("Main Camera");
    cam->addComponent<Camera>()->setBackgroundColor(Color::white());
    cam->addComponent<CameraControl>();
    Node* frame = w.createNode("canvas");
    auto* bg = frame->addComponent<CanvasBackground>();
    zoom = w.createNode("ZoomContainer", frame)->addComponent<ZoomContainer>();
    centre = w.createNode("RotationCenter")->addComponent<RotationCenter>();
    creator = w.createNode("MandalaCreator")->addComponent<MandalaCreator>();
    dm = w.createNode("DrawerMain")->addComponent<DrawerMain>();
    bg->mandalaCreator = creator;
    bg->rotationCenter = centre;
    dm->mandalaCreator = creator;
    wireCanvas(w);
    w.stepFixed();
  }
  ~MandalaScene() override {
    w.destroyAll();
    w.setGraphics(nullptr);
  }

  // Screen position of a rotation-space point at the current zoom.
  Vec3 at(float x, float y) const { return zoom->node().position() + Vec3{x, y, 0}; }
  // Spreads the moves evenly, the last one landing on `to`: with 3 moves they fall at 1/3, 2/3 and
  // the end. The points are meant in rotation space, and at() turns them into screen positions.
  void stroke(IDrawer& tool, Vec3 from, Vec3 to, int moves) {
    tool.DrawBegin(at(from.x, from.y), 0);
    for (int i = 1; i <= moves; ++i) {
      const Vec3 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
      tool.DrawMove(at(p.x, p.y));
    }
    tool.DrawEnd();
  }
  // Chooses the tool the way its toggle does, with N copies.
  template <class T>
  T& use(T* tool, int n) {
    // The count comes first and the event last, so the chosen tool is already active when it is
    // told to prepare its waiting set of n copies.
    creator->NumberOfSegments(n);
    creator->activeCreatorDrawingTool = tool;
    creator->OnChangeNumberOfSegements(n);
    return *tool;
  }
  // The second argument includes nodes that are switched off, so undone lines can still be looked
  // up.
  Node* line(const std::string& name) { return w.find(name, true); }
  VectorLine* vline(const std::string& name) {
    Node* n = line(name);
    return n != nullptr ? n->getComponent<VectorLine>() : nullptr;
  }
  // Visits all 1000 × 1500 cells, so tests keep a result in a variable when they need it again.
  int cellsSet() const {
    int n = 0;
    for (int x = 0; x < creator->gridWidth(); ++x)
      for (int y = 0; y < creator->gridHeight(); ++y)
        n += creator->gridCell(x, y) ? 1 : 0;
    return n;
  }

  World w;
  std::unique_ptr<GraphicsDevice> device;
  ZoomContainer* zoom;
  RotationCenter* centre;
  MandalaCreator* creator;
  DrawerMain* dm;
};

}  // namespace cb
