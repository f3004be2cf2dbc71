// The drawing store's capture as the page loader needs it, read back from the headless renderer:
// the canvas band of a whole frame, without the capture layer's own camera.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "drawing/canvas_background.h"
#include "page/i_drawing_store.h"
#include "platform/core/node.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"

namespace cb {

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

}  // namespace cb
