// A world with a screen-sized canvas and an event system, and helpers to press and drag.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace cb::test {

class UiWorld : public ::testing::Test {
 protected:
  UiWorld() {
    setLogEcho(false);
    world.screen().width = 1080;
    world.screen().height = 1920;
    root = world.createNode("Canvas");
    canvas = root->addComponent<UICanvas>();
    events = world.createNode("EventSystem")->addComponent<EventSystem>();
  }

  // A node with an image under `parent`: anchors at the parent's bottom-left, pivot at its
  // own bottom-left, so `r` is in the parent's pixels.
  Node* box(const char* name, Rect r, Node* parent = nullptr) {
    Node* n = world.createNode(name, parent != nullptr ? parent : root);
    n->addComponent<Image>();
    rectOf(*n).set({0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    return n;
  }

  void frame() {
    world.input().beginFrame();
    world.stepFixed();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      frame();
  }
  // A finger down at p for one frame, then moved along the points, one frame each, then up.
  void down(Vec2 p, int finger = 0) {
    world.input().beginFrame();
    world.input().touchDown(finger, p);
    world.stepFixed();
  }
  void move(Vec2 p, int finger = 0) {
    world.input().beginFrame();
    world.input().touchMove(finger, p);
    world.stepFixed();
  }
  void up(int finger = 0) {
    world.input().beginFrame();
    world.input().touchUp(finger);
    world.stepFixed();
  }
  void tap(Vec2 p) {
    down(p);
    up();
  }

  World world;
  Node* root = nullptr;
  UICanvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace cb::test
