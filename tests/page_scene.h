// The canvas as the app builds it for a page, headless: a camera, the page renderer with its two
// line copies, the canvas layout and zoom, the tools, and the drawing store's capture read back
// from the renderer. Page tests, the fill's golden results and its benchmark share it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas_wiring.h"
#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/fill_drawer.h"
#include "drawing/zoom_container.h"
#include "page/coloring.h"
#include "page/i_drawing_store.h"
#include "platform/core/node.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "platform/render/render.h"

namespace cb {

// The screen as rendered, cut to the canvas band.
struct HeadlessCapture : Component, IDrawingStore {
  World* world = nullptr;
  GraphicsDevice* device = nullptr;
  TexturePtr capture;
  std::function<void()> beforeCapture;
  std::vector<std::string> reopened;

  void fetchTextureClean() override {
    if (beforeCapture) beforeCapture();
    device->renderFrame(*world);
    auto* canvas = CanvasBackground::Instance();
    capture = Texture::create(world->screen().width, canvas->canvasHeight, TextureFormat::RGB24);
    device->readPixels(nullptr,
                       {0, canvas->canvasMinY, world->screen().width, canvas->canvasHeight},
                       *capture, 0, 0);
  }
  TexturePtr SavingTextureClean() const override { return capture; }
  TexturePtr GetTextureFromDisk(const std::string&) override { return nullptr; }
  void LoadSavedColoringPageWithStamps(const std::string& name) override {
    reopened.push_back(name);
  }
};

struct PageScene {
  PageScene(int w, int h, float percentFree = 20) {
    world.screen() = {w, h, 0};
    device = GraphicsDevice::createHeadless(w, h);
    world.setGraphics(device.get());
    Node* cam = world.createNode("Main Camera");
    cam->addComponent<Camera>()->setBackgroundColor(Color::white());
    cam->addComponent<CameraControl>();
    store = world.createNode("SaveLoad")->addComponent<HeadlessCapture>();
    store->world = &world;
    store->device = device.get();
    coloring = world.createNode("Coloring")->addComponent<Coloring>();
    coloring->drawingStore = store;
    Node* frame = world.createNode("canvas");
    bg = frame->addComponent<CanvasBackground>();
    bg->pageLoader = coloring;
    bg->bottomPercentageFree = percentFree;
    zoom = world.createNode("ZoomContainer", frame)->addComponent<ZoomContainer>();
    Node* page = world.createNode("kleurplaat", &zoom->node());
    coloring->kleurplaatRenderer = page->addComponent<SpriteRenderer>()->ref<SpriteRenderer>();
    for (auto* slot : {&coloring->kleurplaatOffset1, &coloring->kleurplaatOffset2}) {
      Node* copy = world.createNode("copy", page);
      *slot = copy->addComponent<SpriteRenderer>()->ref<SpriteRenderer>();
      copy->setActive(false);
    }
    fill = world.createNode("fillDrawerObject")->addComponent<FillDrawer>();
    fill->boundaryMapSource = coloring;
    dm = world.createNode("DrawerMain")->addComponent<DrawerMain>();
    coloring->parts = wireDrawing(world);
    world.stepFixed();
    dm->ClearObjects();
  }
  ~PageScene() {
    world.destroyAll();
    world.setGraphics(nullptr);
  }
  PageScene(const PageScene&) = delete;
  PageScene& operator=(const PageScene&) = delete;

  void frames(int n) {
    for (int i = 0; i < n; ++i)
      world.stepFixed();
  }
  // Steps frames until the page is placed and scanned (true), or gives up after 30.
  bool settle() {
    for (int i = 0; i < 30; ++i) {
      if (!coloring->BusyLoadingColoringPage() && dm->drawingEnabled) return true;
      world.stepFixed();
    }
    return false;
  }
  SpriteRenderer* copy(int i) const {
    return (i == 1 ? coloring->kleurplaatOffset1 : coloring->kleurplaatOffset2).get();
  }

  World world;
  std::unique_ptr<GraphicsDevice> device;
  HeadlessCapture* store;
  Coloring* coloring;
  CanvasBackground* bg;
  ZoomContainer* zoom;
  FillDrawer* fill;
  DrawerMain* dm;
};

}  // namespace cb
